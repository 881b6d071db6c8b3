/*
 * Keeps a list of pictures, each with its PNG bytes, and draws them at one common size. Pictures
 * arrive as encoded data or as images, are held in premultiplied form ready for drawing, and are
 * addressed by position. Changes to the size or the contents end in NotifyChange, which emits the
 * signal and then fires OnChange.
 */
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
  // The bytes are stored as received, so PngData returns them without encoding again.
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
  // Later pictures move down by one, so indexes held elsewhere past this point no longer fit.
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
  // Empty bytes mark a picture that came in through Add. The encoded result stays in the item for
  // later calls.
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
  painter.drawImage(target, enabled ? image : DisabledLook(image));
  painter.restore();
}

QImage TspPNGImageList::DisabledLook(const QImage& image) {
  if (image.isNull()) return {};
  const QImage source = image.convertToFormat(QImage::Format_ARGB32);
  QImage faint(source.size(), QImage::Format_ARGB32_Premultiplied);
  for (int row = 0; row < source.height(); ++row) {
    const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(row));
    auto* out = reinterpret_cast<QRgb*>(faint.scanLine(row));
    for (int col = 0; col < source.width(); ++col) {
      const int alpha = qAlpha(in[col]) / 2;
      // The target format is premultiplied, so the grey is scaled by the halved alpha. Opaque
      // white becomes 127 in all four channels; opaque red has a grey of 87 and becomes 43 with an
      // alpha of 127.
      const int grey = qGray(in[col]) * alpha / 255;
      out[col] = qRgba(grey, grey, grey, alpha);
    }
  }
  // A new image starts with a ratio of 1, so the source's ratio has to be copied.
  faint.setDevicePixelRatio(image.devicePixelRatio());
  return faint;
}

void TspPNGImageList::NotifyChange() {
  emit Changed();
  FireEvent(OnChange, this);
}
