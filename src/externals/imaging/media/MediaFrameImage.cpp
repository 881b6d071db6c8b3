/*
 * Copies pixels between QImage and frames, turning the row order over in both directions.
 * FillFrame writes into a frame the caller owns, and FrameFromImage wraps it for a new one.
 * ImageFromFrame reads tightly packed BGRA directly and sends any other frame through
 * CVEKVideoFrameTransform first.
 */
#include "externals/imaging/media/MediaFrameImage.h"

#include "externals/imaging/media/CVEKUncompressedVideoFrame.h"
#include "externals/imaging/media/CVEKVideoFrameTransform.h"

#include <cstring>

namespace vek {

bool FillFrame(CVEKUncompressedVideoFrame& frame, const QImage& input, bool ownFrame) {
  if (input.isNull()) return false;
  // Only these two formats have the byte layout the row copy expects; others, premultiplied ones
  // included, are converted, keeping alpha where the picture has it.
  const QImage image = input.format() == QImage::Format_ARGB32 || input.format() == QImage::Format_RGB32
                           ? input
                           : input.convertToFormat(input.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                           : QImage::Format_RGB32);
  if (image.isNull()) return false;
  frame.SetWidth(image.width());
  frame.SetHeight(image.height());
  frame.SetAspectX(image.width());
  frame.SetAspectY(image.height());
  frame.SetColorSpace(VEKColorSpace::BGRA | (ownFrame ? kVEKOwnFrameFlag : 0u));
  frame.UpdateLayout();
  if (!frame.AllocateUninitialisedBuffer(-1)) return false;
  const int stride = frame.GetStride(0);
  // The fourth byte of Format_RGB32 carries no alpha, so it is set to 255 in the frame rather than
  // trusted.
  const bool opaque = image.format() == QImage::Format_RGB32;
  // Rows are turned over: with a height of 3, picture row 0 lands in frame row 2.
  for (int y = 0; y < image.height(); ++y) {
    // Memory order of ARGB32 on little-endian machines is B, G, R, A: rows copy as they are.
    // The base class's own buffer: a frame that makes its pixels on first read would come back here.
    uchar* row = frame.CVEKUncompressedVideoFrame::GetBuffer(0) + qint64(image.height() - 1 - y) * stride;
    std::memcpy(row, image.constScanLine(y), std::size_t(stride));
    if (opaque)
      for (int x = 0; x < image.width(); ++x) row[4 * x + 3] = 255;
  }
  return true;
}

MediaFramePtr FrameFromImage(const QImage& image, bool ownFrame) {
  auto frame = CVEKUncompressedVideoFrame::Create();
  return FillFrame(*frame, image, ownFrame) ? frame : nullptr;
}

QImage ImageFromFrame(const IVEKMediaDataPtr& media) {
  const MediaFramePtr frame = QueryFrame(media);
  if (!frame) return {};
  IVEKMediaDataPtr converted = media;
  // The copy at the end steps by width * 4, so BGRA rows with another stride are converted too.
  if (VEKBaseColorSpace(frame->GetColorSpace()) != VEKColorSpace::BGRA ||
      frame->GetStride(0) != frame->GetWidth() * 4) {
    CVEKVideoFrameTransform transform;
    CVEKVideoFormat format;
    // Convert does not scale and refuses a different size, so the target takes the frame's own.
    format.SetWidth(frame->GetWidth());
    format.SetHeight(frame->GetHeight());
    format.SetColorSpace(VEKColorSpace::BGRA);
    transform.SetTargetFormat(format);
    if (!transform.Convert(media, converted)) return {};
  }
  const MediaFramePtr bgra = QueryFrame(converted);
  const int width = bgra->GetWidth(), height = bgra->GetHeight();
  // A frame that skipped the conversion has not been through Convert's checks, so its size and
  // buffer are checked here before the rows are read.
  if (width < 1 || height < 1 || !bgra->GetBuffer(0) || bgra->GetBufferSize(0) < qint64(width) * 4 * height)
    return {};
  QImage image(width, height, QImage::Format_ARGB32);
  if (image.isNull()) return {};
  for (int y = 0; y < height; ++y)
    std::memcpy(image.scanLine(y), bgra->GetBuffer(0) + qint64(height - 1 - y) * width * 4, std::size_t(width) * 4);
  return image;
}

}  // namespace vek
