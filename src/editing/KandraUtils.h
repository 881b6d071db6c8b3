#pragma once

// Pictures of the imaging components as bitmaps the windows draw.

#include "externals/activexctrls/VEKMediaCore3.h"

#include <QImage>

namespace EditorUtils {

// What a receiver of selection changes on the picture implements. Nothing reports through it yet; the image
// viewer frame carries it so that selection tools can be wired to it without changing the frame's type.
class ISelectionEventsReceiver {
 public:
  virtual ~ISelectionEventsReceiver() = default;
  virtual void OnSelectionChanged() {}
};

}  // namespace EditorUtils

// The media object as a 32-bit ARGB bitmap, top row first, alpha as the picture has it (in memory each pixel is
// blue, green, red, alpha, as in the frame). False, and `bitmap` untouched, when the object cannot be turned into
// 32-bit pixels. The media object is only read. Reentrant: the photo collection's worker thread calls it.
bool MediaDataToGdiplusBitmap(const IVEKMediaDataPtr& media, QImage& bitmap);
