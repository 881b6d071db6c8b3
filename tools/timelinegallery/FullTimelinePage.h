#pragma once

#include "TimelinePage.h"

namespace GalleryPages {

// The whole timeline: a ruler with markers and areas over a dozen rows in three groups holding a few hundred clips,
// head buttons and scroll bars, editable with the mouse.
Page FullTimelinePage();

}  // namespace GalleryPages
