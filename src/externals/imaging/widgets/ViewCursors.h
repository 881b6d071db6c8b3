#pragma once

#include <QCursor>

namespace vek::editor::ViewCursors {

// Turning the picture (dragging outside the crop rectangle): a circular arrow drawn once for each device-pixel ratio.
QCursor Rotate(qreal ratio);

}  // namespace vek::editor::ViewCursors
