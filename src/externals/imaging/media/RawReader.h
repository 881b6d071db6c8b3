#pragma once

// The camera RAW reader of the media components: the embedded preview (IImageRaw3Thumbnail) and a full decode
// (IImageRaw3: Open, Decode, GetImage). Frames are BGRA, rows bottom-up, upright.
//
// GetThumbnail is stateless and may be called from several threads at once. The IImageRaw3 side holds the opened
// file: use one RawReader per thread for it.

#include "externals/activexctrls/VEKImageRaw3.h"

#include <QImage>

#include <memory>

namespace vek {
class RawDecoder;
}

class RawReader : public IImageRaw3Thumbnail, public IImageRaw3 {
 public:
  RawReader();
  ~RawReader() override;

  bool GetThumbnail(const QString& path, IVEKMediaDataPtr& media) override;

  bool Open(const QString& path) override;
  void Close() override;
  int GetWidth() const override;
  int GetHeight() const override;
  bool Decode(bool halfSize) override;
  bool GetImage(IVEKMediaDataPtr& media) override;

 private:
  std::unique_ptr<vek::RawDecoder> m_decoder;
  QImage m_image;
};
