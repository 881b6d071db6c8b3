#include "platform/skin/TspPNGImageList.h"

#include <QBuffer>
#include <QPainter>

TspPNGImageList::TspPNGImageList(QObject* owner) : QObject(owner) {}

void TspPNGImageList::SetSize(int width, int height) {
  width = qMax(1, width);
  height = qMax(1, height);
  if (width == m_width && height == m_height) return;
  m_width = width;
  m_height = height;
  NotifyChange();
}

int TspPNGImageList::AddPng(const QByteArray& data) {
  QImage image = QImage::fromData(data);
  if (image.isNull()) return -1;
  m_items.append({data, image.convertToFormat(QImage::Format_ARGB32_Premultiplied)});
  NotifyChange();
  return int(m_items.size()) - 1;
}

int TspPNGImageList::Add(const QImage& image) {
  if (image.isNull()) return -1;
  // Encoded when first asked for: forms fill their lists with drawn pictures while the program starts, and hardly
  // any is ever handed on.
  m_items.append({QByteArray(), image.convertToFormat(QImage::Format_ARGB32_Premultiplied)});
  NotifyChange();
  return int(m_items.size()) - 1;
}

bool TspPNGImageList::Delete(int index) {
  if (index < 0 || index >= m_items.size()) return false;
  m_items.removeAt(index);
  NotifyChange();
  return true;
}

void TspPNGImageList::Clear() {
  if (m_items.isEmpty()) return;
  m_items.clear();
  NotifyChange();
}

QImage TspPNGImageList::Image(int index) const {
  return index >= 0 && index < m_items.size() ? m_items[index].image : QImage();
}

QByteArray TspPNGImageList::PngData(int index) const {
  if (index < 0 || index >= m_items.size()) return {};
  const Item& item = m_items[index];
  if (item.png.isEmpty()) {
    QBuffer buffer(&item.png);
    buffer.open(QIODevice::WriteOnly);
    item.image.save(&buffer, "PNG");
  }
  return item.png;
}

void TspPNGImageList::Draw(QPainter& painter, int x, int y, int index, bool enabled) const {
  const QImage image = Image(index);
  if (image.isNull()) return;
  const QRect target(x, y, m_width, m_height);
  // The list holds art of one size: on a scaled screen it is smoothed up, not shown in blocks of pixels.
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if (enabled) {
    painter.drawImage(target, image);
    painter.restore();
    return;
  }
  QImage grey = image.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // Grey conversion drops alpha: put the picture's own alpha back.
  for (int row = 0; row < grey.height(); ++row) {
    auto* out = reinterpret_cast<QRgb*>(grey.scanLine(row));
    const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(row));
    for (int col = 0; col < grey.width(); ++col) {
      const int a = qAlpha(in[col]);
      const int g = qRed(out[col]) * a / 255;
      out[col] = qRgba(g, g, g, a);
    }
  }
  painter.setOpacity(painter.opacity() * 0.5);
  painter.drawImage(target, grey);
  painter.restore();
}

void TspPNGImageList::NotifyChange() {
  emit Changed();
  FireEvent(OnChange, this);
}
