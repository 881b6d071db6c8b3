/*
 * Reads camera RAW files in two independent ways. GetThumbnail works with a decoder of its own,
 * while Open, Decode and GetImage run in that order and share m_decoder and m_image.
 */
#include "externals/imaging/media/RawReader.h"

#include "externals/imaging/codecs/RawDecoder.h"
#include "externals/imaging/media/MediaFrameImage.h"
#include "externals/imaging/pixels/SrgbLinear.h"

// Defined here because the header only declares RawDecoder, and unique_ptr needs the complete type
// to delete it.
RawReader::RawReader() = default;
RawReader::~RawReader() = default;

bool RawReader::GetThumbnail(const QString& path, IVEKMediaDataPtr& media) {
  media.reset();
  vek::RawDecoder decoder;
  if (decoder.Open(path) != vek::DecodeStatus::Ok) return false;
  const QImage preview = decoder.Preview(0);
  if (preview.isNull()) return false;
  media = vek::FrameFromImage(preview);
  return media != nullptr;
}

// Closing first means a failed open leaves no file and no picture behind, and the size reads 0 x
// 0.
bool RawReader::Open(const QString& path) {
  Close();
  auto decoder = std::make_unique<vek::RawDecoder>();
  if (decoder->Open(path) != vek::DecodeStatus::Ok) return false;
  m_decoder = std::move(decoder);
  return true;
}

void RawReader::Close() {
  m_decoder.reset();
  m_image = QImage();
}

int RawReader::GetWidth() const { return m_decoder ? m_decoder->UprightSize().width() : 0; }
int RawReader::GetHeight() const { return m_decoder ? m_decoder->UprightSize().height() : 0; }

bool RawReader::Decode(bool halfSize) {
  // Cleared first, so that GetImage cannot hand out the previous picture after a failed decode.
  m_image = QImage();
  if (!m_decoder) return false;
  cv::Mat linear;
  if (m_decoder->Decode(halfSize, linear) != vek::DecodeStatus::Ok) return false;
  m_image = vek::LinearToImage8(linear);
  return !m_image.isNull();
}

// The decoded picture stays in place, so repeated calls each give a new frame.
bool RawReader::GetImage(IVEKMediaDataPtr& media) {
  media.reset();
  if (m_image.isNull()) return false;
  media = vek::FrameFromImage(m_image);
  return media != nullptr;
}
