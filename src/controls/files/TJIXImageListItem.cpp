#include "controls/files/TJIXImageListItem.h"

namespace {
// The size that keeps the picture's aspect inside width x height, raised to minSize on the short side when the
// area allows it.
QSize FitSize(const QSize& source, int width, int height, int minSize) {
  const double r = double(source.height()) / source.width();
  const double R = double(height) / width;
  if (R >= r) {
    int h = static_cast<int>(width * r);
    if (height >= minSize && h < minSize) h = minSize;
    return {width, h};
  }
  int w = static_cast<int>(height / r);
  if (width >= minSize && w < minSize) w = minSize;
  return {w, height};
}
}  // namespace

void TJIXImageListItem::SetSourcePicture(const QImage& picture) {
  m_source = picture;
  int w = 0, h = 0, minSize = 0;
  if (Notify) {
    Notify(this, 1, &w, &h);
    Notify(this, 11, &minSize, nullptr);
  }
  if (w > 0 && h > 0)
    ScaleImage(w, h, minSize, true);
  else
    m_needsRescaling = true;
}

void TJIXImageListItem::SetCaption(const QString& value) {
  if (value == m_caption) return;
  m_caption = value;
  if (Notify) Notify(this, 2, nullptr, nullptr);
}

void TJIXImageListItem::SetCanResizeImage(bool value) {
  if (value == m_canResizeImage) return;
  m_canResizeImage = value;
  if (!value) m_source = QImage();  // the scaled picture is all the item keeps
}

void TJIXImageListItem::ScaleImage(int width, int height, int minSize, bool force) {
  m_needsRescaling = false;
  const QImage& current = m_scaled.GetBitmap();
  if (!current.isNull() && current.width() == width && current.height() == height && !force) return;
  if (m_source.isNull() || width <= 0 || height <= 0) {
    m_scaled.SetBitmap(QImage());
    return;
  }
  const QSize target = FitSize(m_source.size(), width, height, minSize);
  if (!current.isNull() && !force && current.size() == target) return;
  if (m_source.width() < target.width() && m_source.height() < target.height()) {
    m_scaled.SetBitmap(m_source);  // a picture that fits whole is not enlarged
    return;
  }
  if (target.width() < 1 || target.height() < 1) {
    m_scaled.SetBitmap(QImage());
    return;
  }
  m_scaled.SetBitmap(m_source.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}
