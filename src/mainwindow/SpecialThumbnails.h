#pragma once

#include <QImage>
#include <QString>

// Thumbnails of the files the photo collection's own decoding cannot read. PCX, Targa and Sun raster files go to
// the engine's file reader; every other file is taken for a camera file and gives its embedded preview. Runs on the
// collection's worker thread: it reads only its arguments and makes its readers for the one call.
class SpecialThumbnails {
 public:
  // True with the picture in `bitmap` (32-bit ARGB, top row first); false, and `bitmap` untouched, when the file
  // gives no picture.
  static bool Load(const QString& fileName, QImage& bitmap);

  // The photo collection's OnLoadThumb answer: a new bitmap in `image` (the caller owns it) when the file gave
  // one; `image` stays null otherwise. The default-loading flag is left as it is.
  static void LoadThumb(QObject* sender, const QString& fileName, QImage*& image, bool& defaultLoading);

  // True for the extensions the file reader takes (lower-cased, with the dot).
  static bool IsFileReaderFormat(const QString& lowerExtension);
};
