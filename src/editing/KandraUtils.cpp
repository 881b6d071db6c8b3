/*
 * Turns a media object into a top-down QImage, using VideoDataToByteArray for conversion and
 * checks.
 */
#include "editing/KandraUtils.h"

#include "editing/MediaUtils.h"

#include <cstring>

bool MediaDataToGdiplusBitmap(const IVEKMediaDataPtr& media, QImage& bitmap) {
  MediaFramePtr frame;  // owns the pixels until the copy is done
  const uchar* pixels = nullptr;
  int width = 0, height = 0;
  if (!Dax3::VideoDataToByteArray(media, frame, pixels, width, height)) return false;
  QImage image(width, height, QImage::Format_ARGB32);
  if (image.isNull()) return false;
  // Source rows have no padding and run bottom-up: at height 3, image row 0 takes source row 2.
  const std::size_t rowBytes = std::size_t(width) * 4;
  for (int row = 0; row < height; ++row)
    std::memcpy(image.scanLine(row), pixels + rowBytes * std::size_t(height - 1 - row), rowBytes);
  bitmap = std::move(image);
  return true;
}
