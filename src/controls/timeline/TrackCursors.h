#pragma once

// The program's own cursors of the trim bar and the track canvas, which share their numbers, so either control may
// register them first.
void RegisterTrackCursors();
