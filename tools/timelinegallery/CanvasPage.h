#pragma once

#include "TimelinePage.h"

namespace GalleryPages {

// The track canvas on its own: a dozen rows in three groups (one of them collapsed) holding a few hundred clips,
// a pinned first row, a play cursor and a vertical scroll bar. Drag clips, rows, groups and row edges.
Page CanvasPage();

}  // namespace GalleryPages
