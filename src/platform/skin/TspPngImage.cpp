/*
 * Decodes pictures from a file or from bytes, holds them as premultiplied 32-bit ARGB, and encodes
 * them as PNG on saving. Both loaders decode into a local image and reach Assign only on success,
 * so a failed load keeps the previous picture.
 */
#include "platform/skin/TspPngImage.h"

#include "platform/SaveFileCommit.h"

#include <QBuffer>
#include <QPainter>
#include <QSaveFile>

bool TspPngImage::LoadFromFile(const QString& fileName) {
  QImage image(fileName);
  if (image.isNull()) return false;
  Assign(image);
  return true;
}

bool TspPngImage::LoadFromStream(const QByteArray& data) {
  QImage image = QImage::fromData(data);
  if (image.isNull()) return false;
  Assign(image);
  return true;
}

QByteArray TspPngImage::SaveToStream() const {
  QByteArray png;
  if (m_image.isNull()) return png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  m_image.save(&buffer, "PNG");
  return png;
}

bool TspPngImage::SaveToFile(const QString& fileName) const {
  QSaveFile file(fileName);
  if (m_image.isNull() || !file.open(QIODevice::WriteOnly)) return false;
  // The PNG goes into QSaveFile's temporary file; when encoding fails the commit is skipped, and
  // an existing file of that name stays as it was.
  return m_image.save(&file, "PNG") && CommitSaveFile(file);
}

void TspPngImage::SetSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    m_image = QImage();
    return;
  }
  m_image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
  m_image.fill(Qt::transparent);
}

void TspPngImage::Assign(const QImage& image) {
  m_image = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void TspPngImage::Draw(QPainter& painter, const TRect& rect) const {
  if (!m_image.isNull() && !rect.IsEmpty()) painter.drawImage(rect.ToQRectF(), m_image);
}
