#pragma once

// The file reader of the imaging components: decodes a picture file of any supported format into a media object
// (32-bit BGRA frame, rows bottom-up, upright and colour-managed; camera RAW files rendered as the editor shows
// them before any edit). Safe to use from worker threads; one reader may serve several threads at once.
// Implementation: externals/imaging/media/ImageFileReader.

#include "externals/activexctrls/VEKMediaCore3.h"

#include <QString>

class IImageFile3 {
 public:
  virtual ~IImageFile3() = default;
  // True with a new frame in `media`; false (media cleared) when the file cannot be decoded.
  virtual bool LoadImage2(const QString& path, IVEKMediaDataPtr& media) = 0;
};
