#pragma once

// The file reader of the media components (IImageFile3): any supported picture file to a BGRA frame, rows
// bottom-up, upright, colour-managed. Camera RAW files are rendered as the editor shows them before any edit.
// Stateless: one reader may serve any number of threads.

#include "externals/activexctrls/VEKImageFile3.h"

class ImageFileReader : public IImageFile3 {
 public:
  bool LoadImage2(const QString& path, IVEKMediaDataPtr& media) override;
};
