/*
 * Draws a colour swatch in place of the button's glyph and can let the user pick the colour. On a
 * click the dialog runs first, so OnChangeColor comes before OnClick and the modal result.
 */
#include "platform/skin/TspSkinColorButton.h"

#include <QPainter>

#include "platform/skin/TspSkinColorDialog.h"

TspSkinColorButton::TspSkinColorButton(QWidget* parent) : TspSkinButton(parent, QStringLiteral("resizebutton")) {
  SetUseSkinSize(false);
}

void TspSkinColorButton::SetColorValue(TColor value) {
  m_color = value;
  RePaint();
  FireEvent(OnChangeColor, this);
}

void TspSkinColorButton::Click() {
  if (AutoDialog) {
    TspSkinColorDialog dialog;
    dialog.SetSkinData(SkinData());
    dialog.Color = m_color;
    if (dialog.Execute(window())) SetColorValue(dialog.Color);
  }
  TspSkinButton::Click();
}

QImage TspSkinColorButton::CurrentGlyph() const {
  // At height 25 the swatch is 14 high, and 22 wide beside a caption.
  const int h = qBound(4, height() - 10, 14);
  const int w = text().isEmpty() ? qMax(h, width() - 16) : h + 8;
  QImage swatch(w, h, QImage::Format_ARGB32_Premultiplied);
  swatch.fill(isEnabled() ? ToQColor(m_color) : DefaultColors().GrayText);
  QPainter p(&swatch);
  p.setPen(DefaultColors().Shadow);
  p.drawRect(0, 0, w - 1, h - 1);
  return swatch;
}

// Mixes in the colour, which the base key does not know.
quint32 TspSkinColorButton::StateKey() const { return TspSkinButton::StateKey() ^ quint32(m_color); }
