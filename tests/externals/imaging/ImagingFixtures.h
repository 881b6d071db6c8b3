#pragma once

// Small pictures made by the tests themselves, and helpers to compare them.

#include <QImage>
#include <QString>

#include <opencv2/core.hpp>

#include "common/PictureDifference.h"

namespace fixtures {

// Every pixel different: red grows to the right, green downwards, blue along the diagonal.
inline QImage Gradient(int width, int height, QImage::Format format = QImage::Format_RGB32) {
  QImage image(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.setPixel(x, y, qRgba(x * 255 / std::max(1, width - 1), y * 255 / std::max(1, height - 1),
                                 (x + y) * 255 / std::max(1, width + height - 2), 255));
  return image.convertToFormat(format);
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace fixtures
