/*
 * Keeps a composed picture of one percentage and copies it into the control's image at each paint.
 * A new value, skin or size runs BuildImage first and RePaint after it, so the paint hooks find
 * m_picture up to date. PieEntry decides the look: a usable skin entry gives two layers cut from
 * its picture, otherwise BuildImage draws a plain bar as large as the widget.
 */
#include "controls/files/TJIXDiskInfoView.h"

#include <QPainter>

#include <cmath>

#include "controls/skindata/ViewSkinData.h"
#include "platform/Color.h"
#include "platform/Geometry.h"

TJIXDiskInfoView::TJIXDiskInfoView(QWidget* parent)
    : TspSkinCustomControl(parent, QStringLiteral("JIXDiskInfoView")) {
  BuildImage();
}

void TJIXDiskInfoView::SetValue(double value) {
  if (value == m_value) return;
  if (!(value >= 0)) value = 0;  // also catches a value that is not a number
  if (value > 100) value = 100;
  m_value = value;
  BuildImage();
  RePaint();
}

void TJIXDiskInfoView::SetSkinData(TspSkinData* value) {
  TspSkinCustomControl::SetSkinData(value);
  BuildImage();
  RePaint();
}

void TJIXDiskInfoView::ChangeSkinData() {
  TspSkinCustomControl::ChangeSkinData();
  BuildImage();
  RePaint();
}

void TJIXDiskInfoView::resizeEvent(QResizeEvent* event) {
  TspSkinCustomControl::resizeEvent(event);
  BuildImage();
  RePaint();
}

const TJIXDiskInfoViewSkinData* TJIXDiskInfoView::PieEntry() const {
  // An entry without the free picture has no pie to show.
  const auto* entry = UsableEntry<TJIXDiskInfoViewSkinData>();
  return entry && !entry->FreeRect.IsEmpty() ? entry : nullptr;
}

void TJIXDiskInfoView::BuildImage() {
  const TJIXDiskInfoViewSkinData* entry = PieEntry();
  if (!entry) {
    // At least one pixel each way, since a QImage of zero size is null and cannot be painted on.
    m_picture = QImage(qMax(1, width()), qMax(1, height()), QImage::Format_ARGB32_Premultiplied);
    m_picture.fill(Qt::transparent);
    const int w = width(), h = height();
    // Whole percents only: 37.9 in a width of 200 counts as 37 and splits at 74. The outline adds
    // a pixel, hence the widths less one below.
    const int split = MulDiv(w, static_cast<int>(m_value), 100);
    QPainter p(&m_picture);
    p.setPen(Qt::black);
    p.setBrush(ToQColor(clGreen));
    if (split > 0) p.drawRect(0, 0, split - 1, h - 1);
    p.setBrush(ToQColor(clRed));
    if (w - split > 0) p.drawRect(split, 0, w - split - 1, h - 1);
    return;
  }
  const QImage picture = Picture(entry->PictureIndex);
  const QSize size = entry->FreeRect.ToQRect().size();
  m_picture = picture.copy(entry->FreeRect.ToQRect()).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // Only the corner comes from UsedRect; the size is that of FreeRect, so both layers and the mask
  // line up.
  QImage used = picture.copy(QRect(entry->UsedRect.ToQRect().topLeft(), size))
                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QImage mask(size, QImage::Format_ARGB32_Premultiplied);
  mask.fill(Qt::transparent);
  {
    // Qt counts angles in sixteenths of a degree and a negative span runs clockwise: 25 percent is
    // 90 degrees, a span of -1440.
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // From 9 o'clock, clockwise.
    p.drawPie(QRectF(0, 0, size.width(), size.height()), 180 * 16, -qRound(m_value * 3.6 * 16));
  }
  {
    QPainter p(&used);
    // Keeps the used picture in proportion to the mask's alpha, so the pie's edge stays smooth.
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, mask);
  }
  QPainter p(&m_picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.drawImage(0, 0, used);
}

void TJIXDiskInfoView::DrawPicture(QImage& image) {
  if (m_picture.isNull()) BuildImage();
  QPainter p(&image);
  p.drawImage(0, 0, m_picture);
}

void TJIXDiskInfoView::CreateControlSkinImage(QImage& image) {
  TspSkinCustomControl::CreateControlSkinImage(image);
  DrawPicture(image);
}

void TJIXDiskInfoView::CreateControlDefaultImage(QImage& image) {
  TspSkinCustomControl::CreateControlDefaultImage(image);
  DrawPicture(image);
}
