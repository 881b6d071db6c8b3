#pragma once

#include <QList>

#include "GalleryPages.h"

// Pages of the application's own controls (numeric sliders, chart, rollouts, busy indicator, GIF view), with
// demo data, in the same two looks as the pack's pages.
namespace ControlPages {

QList<GalleryPages::Page> All();

}  // namespace ControlPages
