#include "mainwindow/SpecialThumbnails.h"

#include "editing/KandraUtils.h"
#include "externals/imaging/media/ImageFileReader.h"
#include "externals/imaging/media/RawReader.h"
#include "mainwindow/SupportedFiles.h"

namespace {

bool Convert(IVEKMediaDataPtr& media, QImage& bitmap) {
  if (!media) return false;
  const bool converted = MediaDataToGdiplusBitmap(media, bitmap);
  media.reset();
  return converted;
}

bool LoadWithFileReader(const QString& fileName, QImage& bitmap) {
  ImageFileReader reader;
  IVEKMediaDataPtr media;
  reader.LoadImage2(fileName, media);  // the media object, when there is one, is what counts
  return Convert(media, bitmap);
}

bool LoadCameraPreview(const QString& fileName, QImage& bitmap) {
  RawReader thumbnailReader;
  IVEKMediaDataPtr media;
  thumbnailReader.GetThumbnail(fileName, media);
  if (media) return Convert(media, bitmap);
  // A reader that was never given the file: a file without an embedded preview gets no thumbnail, as a full RAW
  // decode on the thumbnail thread would hold up every other thumbnail of the folder.
  RawReader pictureReader;
  pictureReader.GetImage(media);
  return Convert(media, bitmap);
}

}  // namespace

bool SpecialThumbnails::IsFileReaderFormat(const QString& lowerExtension) {
  return lowerExtension == QLatin1String(".pcx") || lowerExtension == QLatin1String(".tga") ||
         lowerExtension == QLatin1String(".ras");
}

bool SpecialThumbnails::Load(const QString& fileName, QImage& bitmap) {
  if (IsFileReaderFormat(SupportedFiles::LowerExtension(fileName))) return LoadWithFileReader(fileName, bitmap);
  return LoadCameraPreview(fileName, bitmap);
}

void SpecialThumbnails::LoadThumb(QObject*, const QString& fileName, QImage*& image, bool&) {
  QImage bitmap;
  if (Load(fileName, bitmap) && !bitmap.isNull()) image = new QImage(std::move(bitmap));
}
