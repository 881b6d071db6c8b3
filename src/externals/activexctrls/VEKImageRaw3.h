#pragma once

// The camera RAW reader of the imaging components. Frames are 32-bit BGRA, rows bottom-up, upright.
// Implementation: externals/imaging/media/RawReader (one object may serve several threads; every call opens its
// own LibRaw instance).

#include "externals/activexctrls/VEKMediaCore3.h"

#include <QString>

// The embedded preview of a camera file: fast, no RAW processing.
class IImageRaw3Thumbnail {
 public:
  virtual ~IImageRaw3Thumbnail() = default;
  // True with the preview in `media`; false (media cleared) when the file has none or is not a camera file.
  virtual bool GetThumbnail(const QString& path, IVEKMediaDataPtr& media) = 0;
};

// A full RAW decode: Open, then Decode, then GetImage.
class IImageRaw3 {
 public:
  virtual ~IImageRaw3() = default;
  virtual bool Open(const QString& path) = 0;
  virtual void Close() = 0;
  virtual int GetWidth() const = 0;   // of the opened file, upright; 0 before Open
  virtual int GetHeight() const = 0;
  // Renders the opened file (at half size when asked: four times faster, enough for previews).
  virtual bool Decode(bool halfSize) = 0;
  // The rendered picture; false and no media before a successful Decode.
  virtual bool GetImage(IVEKMediaDataPtr& media) = 0;
};
