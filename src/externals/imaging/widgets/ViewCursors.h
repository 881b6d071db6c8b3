#pragma once

#include <QCursor>

namespace vek::editor::ViewCursors {

// Turning the picture (dragging outside the crop rectangle): a circular arrow drawn once.
QCursor Rotate();

}  // namespace vek::editor::ViewCursors
