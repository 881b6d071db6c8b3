#pragma once

#include "TimelinePage.h"

namespace GalleryPages {

// The whole timeline: a ruler with markers and areas over a dozen rows in three groups holding a few hundred clips,
// head buttons and scroll bars, editable with the mouse.
Page FullTimelinePage();

// Time rulers alone: time captions with ticks at the top, numbered captions with a unit and ticks at the bottom,
// and a small thumb with the move cursor shown.
Page RulerPage();

}  // namespace GalleryPages
