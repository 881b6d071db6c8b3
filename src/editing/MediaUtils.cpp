/*
 * Converts between media frames, raw BGRA bytes and QImage, builds silent audio, and estimates
 * disc sizes and bitrates. Reading goes through VideoDataToBGRAVideoData, then
 * VideoDataToByteArray, which checks the layout, then MediaDataToGdiplusBitmap, which flips the
 * rows for VideoDataToBitmap. Writing goes from BitmapToVideoData into ByteArrayToVideoData. The
 * functions that make frames or audio work on local objects and assign the output after the last
 * check, so a failure leaves it empty. The estimates are plain arithmetic, with each bitrate
 * function solving its size function backwards.
 */
#include "editing/MediaUtils.h"
#include "editing/Truncation.h"

#include "editing/KandraUtils.h"

#include "externals/imaging/media/CVEKAudioData.h"
#include "externals/imaging/media/CVEKUncompressedVideoFrame.h"
#include "externals/imaging/media/CVEKVideoFormat.h"
#include "externals/imaging/media/CVEKVideoFrameTransform.h"
#include "shell/VEKGraphics.h"

#include <QtEndian>
#include <cmath>
#include <cstring>
#include <limits>

namespace Dax3 {

namespace {

// The header fields take 2 + 2 + 4 + 4 + 2 + 2 + 2 bytes, and the samples start right after them.
constexpr int kWaveHeaderSize = 18;
constexpr double kOneBy184 = 0.005434782608695652;

bool IsBgra(quint32 colorSpace) { return VEKBaseColorSpace(colorSpace) == VEKColorSpace::BGRA; }

// Byte count of a packed BGRA picture; 0 when the size is not positive or does not fit.
qint64 BgraSize(int width, int height) {
  if (width < 1 || height < 1) return 0;
  // The product is formed in 64 bits because 30000 × 20000 pixels need 2,400,000,000 bytes, more
  // than an int holds; that size yields 0, which callers treat as failure.
  const qint64 size = qint64(width) * 4 * height;
  return size <= std::numeric_limits<int>::max() ? size : 0;
}

double FiniteOrZero(double value) { return std::isfinite(value) ? value : 0.0; }

// The audio part of the Blu-ray estimates: bytes of the audio stream's transport packets.
double BluRayAudio(int bits, int second, int third) {
  // 20-bit samples are counted as 24 bits. For 16, 48000 and 2, the next line gives 960, and the
  // result is (980 / 184 + 1) × 38400, about 242,922.
  const qint64 b = bits == 20 ? 24 : bits;
  const qint64 a = b * second * third * 240 / 8 / 48000;
  return ((double(a) + 20) * kOneBy184 + 1) * 192 * 200;
}

}  // namespace

bool TransformVideoData(int width, int height, int aspectX, int aspectY, quint32 colorSpace,
                        IVEKVideoFrameTransform& transform, const IVEKMediaDataPtr& source, IVEKMediaDataPtr& result) {
  const auto format = CVEKVideoFormat::Create();
  format->Reset();
  format->SetWidth(width);
  format->SetHeight(height);
  format->SetAspectX(aspectX);
  format->SetAspectY(aspectY);
  format->SetColorSpace(colorSpace);
  transform.SetTargetFormat(*format);
  return transform.Convert(source, result);
}

bool TransformVideoData(int width, int height, IImageTransform3& transform, const IVEKMediaDataPtr& source,
                        IVEKMediaDataPtr& result) {
  IVEKMediaDataPtr previous;
  transform.SetSource(source, previous);
  previous.reset();
  return transform.GetResult(width, height, result, 0, 257);
}

bool VideoDataToBGRAVideoData(const IVEKMediaDataPtr& source, MediaFramePtr& frame) {
  frame.reset();
  const MediaFramePtr sourceFrame = QueryFrame(source);
  if (!sourceFrame) return false;
  const auto transform = CVEKVideoFrameTransform::Create();
  // Size and aspect ratio are passed on unchanged, so the conversion asks for a different colour
  // space alone.
  const int aspectY = sourceFrame->GetAspectY(), aspectX = sourceFrame->GetAspectX();
  const int height = sourceFrame->GetHeight(), width = sourceFrame->GetWidth();
  IVEKMediaDataPtr result;
  if (!TransformVideoData(width, height, aspectX, aspectY, OwnBgraColorSpace, *transform, source, result)) return false;
  frame = QueryFrame(result);
  return frame != nullptr;
}

bool VideoDataToByteArray(const IVEKMediaDataPtr& source, MediaFramePtr& frame, const uchar*& buffer, int& width,
                          int& height) {
  buffer = nullptr;
  width = height = 0;
  MediaFramePtr converted;
  if (!VideoDataToBGRAVideoData(source, converted)) {
    frame.reset();
    return false;
  }
  const int w = converted->GetWidth(), h = converted->GetHeight();
  const qint64 size = BgraSize(w, h);
  const uchar* pixels = std::as_const(*converted).GetBuffer(0);
  // The converted frame is trusted only as far as its own description agrees with its buffer.
  if (!IsBgra(converted->GetColorSpace()) || size == 0 || converted->GetStride(0) != w * 4 ||
      converted->GetBufferSize(0) != size || !pixels) {
    frame.reset();
    return false;
  }
  // Moving the pointer hands over ownership without moving the pixels, so the address taken
  // earlier stays valid for the caller.
  frame = std::move(converted);
  buffer = pixels;
  width = w;
  height = h;
  return true;
}

bool CreateVideoData(int width, int height, int aspectX, int aspectY, MediaFramePtr& frame) {
  frame.reset();
  const auto created = CVEKUncompressedVideoFrame::Create();
  created->SetWidth(width);
  created->SetHeight(height);
  created->SetAspectX(aspectX);
  created->SetAspectY(aspectY);
  created->SetColorSpace(OwnBgraColorSpace);
  // The layout is updated after size and colour space are set and before the buffer is allocated.
  // No byte count is computed here, unlike in ByteArrayToVideoData.
  created->UpdateLayout();
  // A frame without pixels is no frame: the caller would write into nothing.
  if (!created->AllocateBuffer(-1)) return false;
  frame = created;
  return true;
}

bool CreateAudioData(int samplesPerSecond, int bitsPerSample, int channels, double durationMs,
                     IVEKAudioDataPtr& audio) {
  audio.reset();
  const double samples = double(samplesPerSecond) * durationMs * 0.001;
  // The finite test must come before the cast below: NaN would pass both range comparisons, and
  // converting it to an integer is undefined.
  if (samplesPerSecond < 0 || bitsPerSample < 0 || channels < 0 || !std::isfinite(samples) || samples < 0 ||
      samples > double(std::numeric_limits<int>::max()))
    return false;
  // A fraction of a sample is dropped: 0.5 ms at 44100 per second is 22.05, so 22 samples. The
  // duration stored later is still the requested 0.5 ms.
  const qint64 count = qint64(samples);
  const qint64 blockAlign = qint64(channels) * (bitsPerSample / 8);
  const qint64 sampleBytes = count * blockAlign;
  // The block alignment has to fit its 16-bit header field.
  if (blockAlign > std::numeric_limits<quint16>::max() || sampleBytes > std::numeric_limits<int>::max()) return false;

  const auto created = CVEKAudioData::Create();
  if (!created->AllocateBuffer(sampleBytes + kWaveHeaderSize) || !created->GetBuffer()) return false;
  created->SetDuration(durationMs);
  uchar* header = created->GetBuffer();
  // Fields are written byte by byte in little-endian order, whatever the host's order. For 44100
  // samples per second, 16 bits and 2 channels, the block alignment is 4 and the bytes per second
  // are 176400.
  qToLittleEndian<quint16>(1, header);
  qToLittleEndian<quint16>(quint16(channels), header + 2);
  qToLittleEndian<quint32>(quint32(samplesPerSecond), header + 4);
  qToLittleEndian<quint32>(quint32(qint64(samplesPerSecond) * blockAlign), header + 8);
  qToLittleEndian<quint16>(quint16(blockAlign), header + 12);
  qToLittleEndian<quint16>(quint16(bitsPerSample), header + 14);
  qToLittleEndian<quint16>(0, header + 16);
  std::memset(header + kWaveHeaderSize, 0, std::size_t(sampleBytes));
  audio = created;
  return true;
}

bool SetTimeData(const IVEKMediaDataPtr& media, double timeStamp, double duration) {
  if (!media) return false;
  media->SetTimeStamp(timeStamp);
  // A negative duration, or NaN, leaves the stored one as it was.
  if (duration >= 0) media->SetDuration(duration);
  return true;
}

bool ByteArrayToVideoData(const uchar* bytes, int width, int height, MediaFramePtr& frame, bool ownFrame) {
  frame.reset();
  const qint64 size = BgraSize(width, height);
  if (size == 0) return false;
  const auto created = CVEKUncompressedVideoFrame::Create();
  created->SetWidth(width);
  created->SetHeight(height);
  // The aspect ratio is simply width to height, which amounts to square pixels.
  created->SetAspectX(width);
  created->SetAspectY(height);
  created->SetColorSpace(ownFrame ? OwnBgraColorSpace : VEKColorSpace::BGRA);
  created->SetInterlace(0);
  created->SetStride(0, width * 4);
  if (!created->AllocateBuffer(size) || created->GetBufferSize(0) != size || !created->GetBuffer(0)) return false;
  // `bytes` must hold at least width × height × 4 bytes. When it is null nothing is written here,
  // so the zeroed pixels depend on what AllocateBuffer provides.
  if (bytes) std::memcpy(created->GetBuffer(0), bytes, std::size_t(size));
  frame = created;
  return true;
}

bool VideoDataToBitmap(const IVEKMediaDataPtr& media, QImage& bitmap) {
  QImage image;
  // The conversion goes into a local image, so `bitmap` keeps its old content on failure.
  if (!MediaDataToGdiplusBitmap(media, image)) return false;
  image.convertTo(QImage::Format_RGB32);  // sets every fourth byte to 0xFF: a bitmap without alpha
  bitmap = std::move(image);
  return true;
}

bool BitmapToVideoData(const QImage& bitmap, MediaFramePtr& frame, bool ownFrame, bool keepAlpha) {
  frame.reset();
  if (bitmap.width() < 1 || bitmap.height() < 1) return false;
  QByteArray bytes = VEKUTILS::BitmapToByteArray(bitmap);
  // The byte count must match exactly, since ByteArrayToVideoData receives a bare pointer and
  // cannot check the length itself.
  if (bytes.size() != BgraSize(bitmap.width(), bitmap.height())) return false;
  if (!keepAlpha)
    for (qsizetype i = 3; i < bytes.size(); i += 4) bytes[i] = char(0xFF);
  return ByteArrayToVideoData(reinterpret_cast<const uchar*>(bytes.constData()), bitmap.width(), bitmap.height(), frame,
                              ownFrame);
}

bool FillMediaDataByColor(quint32 color, const IVEKMediaDataPtr& source, MediaFramePtr& frame) {
  frame.reset();
  MediaFramePtr converted;
  // The conversion supplies a new frame of the right size; its pixels are then overwritten, and
  // the source keeps its own.
  if (!VideoDataToBGRAVideoData(source, converted)) return false;
  uchar* pixels = converted->GetBuffer(0);
  const qint64 size = converted->GetBufferSize(0);
  const qint64 needed = qint64(converted->GetStride(0)) * converted->GetHeight();
  if (!pixels || converted->GetStride(0) < converted->GetWidth() * 4 || size < needed) return false;
  // Red is in the lowest byte of the colour but third in memory: 0x80FF0010 is stored as FF 00 10
  // 80.
  const uchar bgra[4] = {uchar(color >> 16), uchar(color >> 8), uchar(color), uchar(color >> 24)};
  for (int row = 0; row < converted->GetHeight(); ++row) {
    // Rows are stepped by the stride, so padding after a row is skipped and left unchanged.
    uchar* pixel = pixels + qint64(converted->GetStride(0)) * row;
    for (int x = 0; x < converted->GetWidth(); ++x, pixel += 4) std::memcpy(pixel, bgra, 4);
  }
  frame = std::move(converted);
  return true;
}

double EstimateDVDSize(int i1, int i2, double r1, double r2) {
  // Converting i1 to double first keeps the sum from overflowing int. With i1 + i2 = 8000, r1 = 30
  // and r2 = 1000, the result is 1017.89 + 4096, about 5113.89.
  return FiniteOrZero(r2 * 0.001 *
                      ((double(i1) + i2) * 1.0178926441351888 * 0.125 + 2048 * r1 * 0.06666666666666667));
}

int EstimateDVDVideoBitrate(double r1, double r2, double r3, int i1) {
  // Solves EstimateDVDSize for its i2, with r1 as the size, r2 as its r1 and r3 as its r2. The
  // factor 0.982421875 is the reciprocal of 1.0178926441351888, so change the two together.
  return TruncToInt(((1000 / r3) * r1 - 2048 * r2 * 0.06666666666666667) * 8 * 0.982421875 - i1);
}

double EstimateBluRaySize(int i1, double r1, int i2, int i3, int i4, double r2) {
  const double audio = BluRayAudio(i2, i3, i4);
  // For i1 = 4,000,000 and r1 = 25 this is (20020 / 184 + 1) × 4800, about 527,061. A zero r1
  // leads to NaN, which FiniteOrZero turns into 0.
  const double video = ((i1 / r1 * 0.125 + 20) * kOneBy184 + 1) * 192 * r1;
  return FiniteOrZero((video + audio + (audio + video) * 2 * 0.001) * r2 * 0.001);
}

int EstimateBluRayVideoBitrate(double r1, double r2, double r3, int i1, int i2, int i3) {
  const double audio = BluRayAudio(i1, i2, i3);
  // Undoes EstimateBluRaySize step by step, where r1 is the size, r2 its r2 and r3 its r1. The
  // constants are 1 / 1.002 and 1 / 192, cancelling the 0.2 percent addition and the factor 192
  // there; both functions must keep matching values.
  const double x = (r1 * 1000 / r2 - 1.002 * audio) * 0.998003992015968 * 0.005208333333333333 / r3 - 1;
  return TruncToInt((x * 184 - 20) * r3 * 8);
}

}  // namespace Dax3
