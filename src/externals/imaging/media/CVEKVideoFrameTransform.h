#pragma once

// Converts frames between the colour spaces of VEKMediaCore3.h (Gray8, RGB24, BGRA, RGBA64) at the same size.
// Rows keep their order (bottom-up in, bottom-up out). Reentrant; one transform may convert on several threads
// once its target is set.

#include "externals/activexctrls/VEKMediaCore3.h"
#include "externals/imaging/media/CVEKVideoFormat.h"

class CVEKVideoFrameTransform : public IVEKVideoFrameTransform {
 public:
  static std::shared_ptr<CVEKVideoFrameTransform> Create() { return std::make_shared<CVEKVideoFrameTransform>(); }

  bool SetTargetFormat(const IVEKVideoFormat& format) override;
  bool Convert(const IVEKMediaDataPtr& source, IVEKMediaDataPtr& result) override;

 private:
  CVEKVideoFormat m_target;
};
