/*
 * Paints a two-tone line, box or frame, from skin pictures or plain colours. The skin and the
 * default painter only choose the colours and the entry; both hand over to DrawShape, which maps
 * style to tone order and shape to geometry. Changing shape or style repaints only when the value
 * differs.
 */
#include "platform/skin/TspSkinBevel.h"

#include <QPainter>

#include "platform/skin/TspDataSkinPackTypes.h"

TspSkinBevel::TspSkinBevel(QWidget* parent) : TspGraphicSkinControl(parent, QStringLiteral("bevel")) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TspSkinBevel::SetShape(TBevelShape value) {
  if (m_shape == value) return;
  m_shape = value;
  RePaint();
}

void TspSkinBevel::SetStyle(TBevelStyle value) {
  if (m_style == value) return;
  m_style = value;
  RePaint();
}

// The bevel's colours alone make a usable entry: the divider pictures are optional.
bool TspSkinBevel::UseSkinImage() const { return Entry<TspDataSkinBevel>() != nullptr; }

// A null entry is allowed and means no pictures. Each line shape checks its own divider rectangle,
// so an entry with just one of the two still draws the other direction as two one-pixel tones.
void TspSkinBevel::DrawShape(QPainter& p, const QColor& dark, const QColor& light, const TspDataSkinBevel* entry) {
  const QColor first = m_style == bsLowered ? dark : light;
  const QColor second = m_style == bsLowered ? light : dark;
  const int w = width(), h = height();
  const bool pictures = entry && !Picture(entry->PictureIndex).isNull();
  auto across = [&](int y) {
    if (pictures && !entry->DividerRect.IsEmpty()) {
      DrawEntryPart(p, TRect(0, y, w, y + entry->DividerRect.Height()), entry->DividerRect);
      return;
    }
    p.fillRect(QRect(0, y, w, 1), first);
    p.fillRect(QRect(0, y + 1, w, 1), second);
  };
  auto down = [&](int x) {
    if (pictures && !entry->VertDividerRect.IsEmpty()) {
      DrawEntryPart(p, TRect(x, 0, x + entry->VertDividerRect.Width(), h), entry->VertDividerRect);
      return;
    }
    p.fillRect(QRect(x, 0, 1, h), first);
    p.fillRect(QRect(x + 1, 0, 1, h), second);
  };
  switch (m_shape) {
    case bsTopLine: across(0); break;
    // The plain line is two pixels thick: at height 10 it fills rows 8 and 9.
    case bsBottomLine: across(h - 2); break;
    case bsLeftLine: down(0); break;
    case bsRightLine: down(w - 2); break;
    case bsBox:
      p.setPen(first);
      p.drawLine(0, 0, w - 1, 0);
      p.drawLine(0, 0, 0, h - 1);
      p.setPen(second);
      p.drawLine(0, h - 1, w - 1, h - 1);
      p.drawLine(w - 1, 0, w - 1, h - 1);
      break;
    case bsFrame:
      p.setPen(first);
      // With a one-pixel pen, drawRect reaches x + width. At w = 10 this outline covers columns 0
      // to 8 and the second 1 to 9, so the second must come last to lie over the first where they
      // cross.
      p.drawRect(0, 0, w - 2, h - 2);
      p.setPen(second);
      p.drawRect(1, 1, w - 2, h - 2);
      break;
    case bsSpacer: break;
  }
}

void TspSkinBevel::CreateControlSkinImage(QImage& image) {
  // The entry is used without a null check, so this may run only while UseSkinImage holds.
  const TspDataSkinBevel* entry = Entry<TspDataSkinBevel>();
  QPainter p(&image);
  DrawShape(p, ToQColor(entry->DarkColor), ToQColor(entry->LightColor), entry);
}

void TspSkinBevel::CreateControlDefaultImage(QImage& image) {
  QPainter p(&image);
  const TspSkinColors colors = DefaultColors();
  DrawShape(p, colors.Shadow, colors.Light, nullptr);
}
