#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include "platform/Geometry.h"

class QPainter;

// A PNG picture with its alpha, as the skin pack's PNG class: loaded from a file or from bytes, drawn scaled, and
// saved as PNG. An empty picture (0 x 0) is valid and draws nothing.
class TspPngImage {
 public:
  TspPngImage() = default;

  bool LoadFromFile(const QString& fileName);
  bool LoadFromStream(const QByteArray& data);
  QByteArray SaveToStream() const;
  bool SaveToFile(const QString& fileName) const;

  bool Empty() const { return m_image.isNull(); }
  int Width() const { return m_image.width(); }
  int Height() const { return m_image.height(); }
  // A new transparent picture of that size (0 x 0 empties it).
  void SetSize(int width, int height);

  const QImage& Image() const { return m_image; }
  void Assign(const QImage& image);
  void Draw(QPainter& painter, const TRect& rect) const;

 private:
  QImage m_image;
};
