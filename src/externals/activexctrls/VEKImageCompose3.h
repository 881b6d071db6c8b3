#pragma once

// Declared beside the media components and not used by the system: an image transform that takes a source media
// object and hands out a result of a requested size. No implementation is provided.

#include "externals/activexctrls/VEKMediaCore3.h"

class IImageTransform3 {
 public:
  virtual ~IImageTransform3() = default;
  // Takes the source; any object the transform held for the caller is released into `previous` (cleared).
  virtual bool SetSource(const IVEKMediaDataPtr& source, IVEKMediaDataPtr& previous) = 0;
  // The result at width × height; `mode` and `flags` are transform-specific.
  virtual bool GetResult(int width, int height, IVEKMediaDataPtr& result, int mode, int flags) = 0;
};
