#pragma once

// 24-megapixel test pictures made on the fly into a temporary folder (no big files in the repository).

#include "externals/imaging/codecs/JpegCodec.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

namespace bench {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// Smooth shapes plus sensor-like noise: compresses like a photo (about 1 byte per pixel at quality 90).
inline QImage PhotoLikePicture(int width, int height, std::uint32_t seed) {
  QImage image(width, height, QImage::Format_RGB32);
  std::uint32_t state = seed * 2654435761u + 1;
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      state = state * 1664525u + 1013904223u;
      const int noise = int(state >> 28) - 8;
      const int r = (x * 255 / width + noise) & 0xFF;
      const int g = ((y * 255 / height) ^ (x / 97)) + noise / 2;
      const int b = (((x + y) / 31) % 200) + noise;
      row[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
    }
  }
  return image;
}

inline QString WriteJpeg(const QTemporaryDir& dir, const QString& name, std::uint32_t seed) {
  QByteArray bytes;
  vek::EncodeJpeg(PhotoLikePicture(kWidth, kHeight, seed), {90, false, false}, bytes);
  const QString path = dir.filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
  return path;
}

// A field of /proc/self/status in kB ("VmRSS:", "VmHWM:"), 0 when it is not there.
inline long ReadStatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
  return 0;
}

}  // namespace bench
