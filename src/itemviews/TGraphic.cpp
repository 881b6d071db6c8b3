/*
 * Implements drawing and resizing for the three kinds of picture. Each resize goes through
 * Resampled, which paints the old picture stretched into a new image, so repeated resizing works
 * on already resampled pixels. The bitmap and PNG kinds then report the change, while the owning
 * kind swaps its pointer silently.
 */
#include "itemviews/TGraphic.h"

#include <QPainter>

namespace {
QImage Resampled(const QImage& source, int width, int height) {
  QImage result(width, height, QImage::Format_ARGB32);
  // A QImage created by size has undefined pixels, so it is cleared first; an empty source thus
  // yields a transparent picture.
  result.fill(Qt::transparent);
  if (width > 0 && height > 0 && !source.isNull()) {
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRect(0, 0, width, height), source);
  }
  return result;
}
}  // namespace

void TBitmapGraphic::Draw(QPainter& painter, const TRect& rect) const {
  if (!GetEmpty()) painter.drawImage(rect.ToQRect(), m_image);
}

void TBitmapGraphic::SetWidth(int width) {
  if (width < 0 || width == m_image.width()) return;
  m_image = Resampled(m_image, width, m_image.height());
  Changed();
}

void TBitmapGraphic::SetHeight(int height) {
  if (height < 0 || height == m_image.height()) return;
  m_image = Resampled(m_image, m_image.width(), height);
  Changed();
}

void TBitmapGraphic::Assign(const QImage& image) {
  m_image = image;
  Changed();
}

void TPngGraphic::SetWidth(int width) {
  // Unlike TBitmapGraphic, an unchanged width is still resampled and reported.
  if (width < 0) return;
  m_png.Assign(Resampled(m_png.Image(), width, m_png.Height()));
  Changed();
}

void TPngGraphic::SetHeight(int height) {
  if (height < 0) return;
  m_png.Assign(Resampled(m_png.Image(), m_png.Width(), height));
  Changed();
}

TGdiplusGraphic::~TGdiplusGraphic() { delete m_bitmap; }

bool TGdiplusGraphic::GetEmpty() const { return !m_bitmap || m_bitmap->width() == 0 || m_bitmap->height() == 0; }

void TGdiplusGraphic::Draw(QPainter& painter, const TRect& rect) const {
  if (GetEmpty()) return;
  painter.drawImage(rect.ToQRectF(), *m_bitmap);
}

void TGdiplusGraphic::Resample(int width, int height) {
  // The new image is finished before SetGdiplusBitmap deletes the old one it was read from.
  // Callers have checked that m_bitmap is not null.
  SetGdiplusBitmap(new QImage(Resampled(*m_bitmap, width, height)));
}

void TGdiplusGraphic::SetWidth(int width) {
  if (!m_bitmap || width < 0) return;
  Resample(width, m_bitmap->height());
}

void TGdiplusGraphic::SetHeight(int height) {
  if (!m_bitmap || height < 0) return;
  Resample(m_bitmap->width(), height);
}

void TGdiplusGraphic::SetGdiplusBitmap(QImage* bitmap) {
  // Without this check, passing the held bitmap again would delete it and keep a dangling pointer.
  if (bitmap == m_bitmap) return;
  delete m_bitmap;
  m_bitmap = bitmap;
}
