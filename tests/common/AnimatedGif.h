#pragma once

#include <QFile>
#include <QString>

#include <gif_lib.h>

namespace fixtures {

// Writes a square GIF of `frames` frames, red and blue in turn, the first red. False when it cannot be written.
inline bool WriteAnimatedGif(const QString& path, int frames, int size = 4) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(QFile::encodeName(path).constData(), false, &error);
  if (!gif) return false;
  GifColorType colours[2] = {{255, 0, 0}, {0, 0, 255}};
  ColorMapObject* map = GifMakeMapObject(2, colours);
  bool written = EGifPutScreenDesc(gif, size, size, 1, 0, map) == GIF_OK;
  for (int frame = 0; frame < frames && written; ++frame) {
    written = EGifPutImageDesc(gif, 0, 0, size, size, false, nullptr) == GIF_OK;
    for (int y = 0; y < size && written; ++y)
      for (int x = 0; x < size && written; ++x) written = EGifPutPixel(gif, GifPixelType(frame % 2)) == GIF_OK;
  }
  written = EGifCloseFile(gif, &error) == GIF_OK && written;
  GifFreeMapObject(map);
  return written;
}

}  // namespace fixtures
