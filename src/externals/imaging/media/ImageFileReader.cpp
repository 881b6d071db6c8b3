/*
 * Decodes a picture file without its metadata and copies the pixels into a new frame; when either
 * step fails, `media` is left null.
 */
#include "externals/imaging/media/ImageFileReader.h"

#include "externals/imaging/codecs/ImageDecoder.h"
#include "externals/imaging/media/MediaFrameImage.h"

bool ImageFileReader::LoadImage2(const QString& path, IVEKMediaDataPtr& media) {
  media.reset();
  vek::DecodeOptions options;
  options.readMetadata = false;
  const QImage image = vek::DecodeDisplayImage(path, options);
  if (image.isNull()) return false;
  media = vek::FrameFromImage(image);
  return media != nullptr;
}
