/*
 * Draws a push button inside a layout cell and turns mouse calls into events. Draw works out the
 * state from hover and press, paints the background, and then places icon and caption in the
 * content rectangle the background leaves. Skin rectangles are looked up by names that contain the
 * state words, so each state can have its own picture. The mouse methods pass everything through
 * Raise, and MouseUp adds a click when IsClick agrees.
 */
#include "itemviews/OxbScButton.h"

#include <QFontMetrics>
#include <QPainter>

#include "itemviews/OxbDrawDescriptor.h"
#include "itemviews/OxbGraphicContainer.h"
#include "itemviews/OxbSkinPainter.h"
#include "shell/VEKStrings.h"

const QString OxbScButton::DefaultSkinPrefix = QStringLiteral("DefaultButton");

// Background and icon have separate painters because each is pointed at its own rectangle name
// during a single Draw.
OxbScButton::OxbScButton()
    : m_backgroundPainter(std::make_unique<OxbSkinPainter>()), m_iconPainter(std::make_unique<OxbSkinPainter>()) {
  CapturesLeftButton = true;
  CapturesRightButton = true;
  AcceptsDblClick = false;
  SkinPrefix = DefaultSkinPrefix;
  m_backgroundPainter->SetRgbaModeEnabled(true);
  m_iconPainter->SetRgbaModeEnabled(true);
}

// Gives back the reference held on the graphic.
OxbScButton::~OxbScButton() { SetGraphicContainer(nullptr); }

QString OxbScButton::BackgroundName(const QString& skinPrefix, OxbStateFlags states) {
  // Each state word ends in a dot, so the parts join without gaps: "DefaultButton" when hovered
  // and pressed ends in ".Common.DefaultButton.Activated.Pressed.Solid", and without states in
  // ".Common.DefaultButton.Solid".
  return OxbScLayouts::GlobalSkinPrefix + ".Common." + skinPrefix + '.' + OxbStateToNamePrefix(states) + "Solid";
}

QString OxbScButton::IconRectName(const QString& iconName, OxbStateFlags states) {
  return OxbScLayouts::GlobalSkinPrefix + '.' + OxbScLayouts::IconsSkinPrefix + '.' + iconName + '.' +
         OxbStateToNamePrefix(states) + "Solid";
}

void OxbScButton::SetGraphicContainer(OxbGraphicContainer* holder) {
  // Setting the same holder must do nothing: releasing it first could drop the last reference
  // before AddRef runs. Otherwise the button holds one reference for as long as the pointer is
  // set.
  if (holder == m_graphic) return;
  if (m_graphic) m_graphic->Release();
  m_graphic = holder;
  if (m_graphic) m_graphic->AddRef();
}

void OxbScButton::UpdateSkinData() {
  OxbScLayouts* layouts = Layouts();
  // Outside a layout there is no skin to take, and the painters keep what they had.
  if (!layouts) return;
  for (OxbSkinPainter* painter : {m_backgroundPainter.get(), m_iconPainter.get()}) {
    painter->SetSkinData(layouts->SkinData());
    painter->SetSkinDataName(layouts->SkinDataName());
    painter->ChangeSkinData();
  }
}

OxbStateFlags OxbScButton::StateFor(const TRect& r) const {
  // Disabled hides every other state. A press shows only while the pointer is over the button, so
  // dragging off it returns the normal look and dragging back the pressed one.
  if (!Enabled) return osDisabled;
  const bool hovered = IsActive(r);
  const bool pressed = IsLeftDown(r) || IsRightDown(r);
  if (!hovered) return 0;
  return pressed ? osActivated | osPressed : osActivated;
}

void OxbScButton::Draw(OxbDrawDescriptor* descriptor) {
  if (!descriptor || descriptor->DrawRect().Width() < 1 || descriptor->DrawRect().Height() < 1) return;
  const TRect r = GetControlRect(descriptor->DrawRect());
  const OxbStateFlags states = StateFor(r);
  // DrawBackground may shrink this to the area inside the skin's border; it starts as the full
  // button.
  TRect content = r;
  descriptor->PushState();
  descriptor->GetDrawRect() = r;
  DrawBackground(descriptor, states, content);
  descriptor->PopState();
  descriptor->PushState();
  descriptor->GetDrawRect() = content;
  DrawContent(descriptor, states);
  descriptor->PopState();
}

void OxbScButton::DrawBackground(OxbDrawDescriptor* descriptor, OxbStateFlags states, TRect& content) {
  m_backgroundPainter->SetRectName(BackgroundName(SkinPrefix, states));
  // Without a skin picture, the button falls back to a grey box with a black frame.
  if (m_backgroundPainter->DrawSkinRect(descriptor, &content)) return;
  QPainter& painter = *descriptor->Painter();
  const TRect& d = descriptor->DrawRect();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(d.ToQRect(), QColor(128, 128, 128));
  painter.setPen(QPen(Qt::black, 1));
  // A one-pixel pen covers one pixel more than the rectangle's size, so 1 is taken off to keep the
  // frame inside the cell.
  painter.drawRect(QRect(d.Left, d.Top, d.Width() - 1, d.Height() - 1));
  painter.restore();
  // The plain box has no border to respect, so the content gets the whole rectangle, whatever the
  // failed skin call left there.
  content = d;
}

void OxbScButton::DrawContent(OxbDrawDescriptor* descriptor, OxbStateFlags states) {
  QPainter& painter = *descriptor->Painter();
  const TRect c = descriptor->DrawRect();
  const int w = c.Width();
  const int h = c.Height();
  const bool hasIcon = m_graphic || !IconName.isEmpty();
  TSize icon;
  // A graphic takes precedence over a named icon.
  if (m_graphic) {
    icon = {m_graphic->GetGraphic()->GetWidth(), m_graphic->GetGraphic()->GetHeight()};
  } else if (!IconName.isEmpty()) {
    m_iconPainter->SetRectName(IconRectName(IconName, states));
    icon = m_iconPainter->GetSkinRectBounds();
  }
  const QFontMetrics metrics(painter.font());
  const int textWidth = Caption.isEmpty() ? 0 : metrics.horizontalAdvance(Caption);
  // An icon counts Spacing even without a caption, as the skins were drawn for.
  const int total = textWidth + (hasIcon ? Spacing + icon.cx : 0);
  // Alignment 2 centres, 1 moves to the right, and other values stay left. With w = 100, a caption
  // of 40, an icon of 16 and Spacing 4, the total is 60, so x0 is 20 when centred and 40 at the
  // right. Content that does not fit starts at the left, so the end of the caption is what gets
  // lost.
  int x0 = 0;
  if (total < w) {
    if (Alignment == 2) x0 = (w - total) / 2;
    else if (Alignment == 1) x0 = w - total;
  }
  if (hasIcon) {
    const TRect iconRect = Bounds(c.Left + x0, c.Top + (h - icon.cy) / 2, icon.cx, icon.cy);
    if (m_graphic) {
      m_graphic->GetGraphic()->Draw(painter, iconRect);
    } else if (icon.cx > 0 && icon.cy > 0) {
      descriptor->PushState();
      descriptor->GetDrawRect() = iconRect;
      m_iconPainter->DrawSkinRect(descriptor);
      descriptor->PopState();
    }
    // The caption starts after the icon and the gap; in the centred example above that is 20 + 4 +
    // 16 = 40.
    x0 += Spacing + icon.cx;
  }
  if (x0 >= w || Caption.isEmpty()) return;
  QString text = Caption;
  // Only a caption wider than the remaining room is shortened.
  if (textWidth > w - x0) text = VEKUTILS::ClipString(Caption, &painter, w - x0);
  painter.save();
  // Intersecting keeps any clip already set on the painter, so the text cannot leave that area
  // either.
  painter.setClipRect(c.ToQRect(), Qt::IntersectClip);
  painter.setBackgroundMode(Qt::TransparentMode);
  const int y = c.Top + (h - metrics.height()) / 2;
  // drawText expects the baseline, so the ascent is added to the top of the centred line.
  painter.drawText(c.Left + x0, y + metrics.ascent(), text);
  painter.restore();
}

void OxbScButton::Raise(OxbScMouseEventDescription::EventKind kind, TMouseButton button, TShiftState shift, int x,
                        int y) {
  // The event lives on the stack, so handlers must not keep its address.
  OxbScMouseEventDescription d(this, kind, button, shift, x, y);
  HandleEvent(&d);
}

bool OxbScButton::IsClick() const {
  OxbScLayouts* layouts = Layouts();
  if (!layouts) return false;
  const TRect& active = layouts->ActiveRect();
  // The button must belong to the active layout, whose rectangle is the one its own position is
  // computed from.
  if (layouts->GetLayout(layouts->ActiveLayout()) != Owner() || active.Width() <= 0 || active.Height() <= 0)
    return false;
  const TRect r = GetControlRect(active);
  // The press must still be on record when MouseUp runs; if it were cleared earlier, no click
  // would be raised. Releasing outside the button is no click either.
  return IsActive(r) && (IsLeftDown(r) || IsRightDown(r));
}

void OxbScButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  Raise(OxbScMouseEventDescription::ekMouseDown, button, shift, x, y);
  Invalidate();
}

void OxbScButton::MouseMove(TShiftState shift, int x, int y) {
  // Moves, enters and leaves involve no button, so mbLeft only fills the argument. A move inside
  // the button does not change its look and needs no repaint.
  Raise(OxbScMouseEventDescription::ekMouseMove, TMouseButton::mbLeft, shift, x, y);
}

void OxbScButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  Raise(OxbScMouseEventDescription::ekMouseUp, button, shift, x, y);
  // Handlers see ekMouseUp first, then ekClick if the release counts as one.
  if (IsClick()) Raise(OxbScMouseEventDescription::ekClick, button, shift, x, y);
  Invalidate();
}

void OxbScButton::MouseDblClick(TMouseButton button, TShiftState shift, int x, int y) {
  Raise(OxbScMouseEventDescription::ekDblClick, button, shift, x, y);
  Invalidate();
}

void OxbScButton::MouseEnter(int x, int y) {
  Raise(OxbScMouseEventDescription::ekMouseEnter, TMouseButton::mbLeft, 0, x, y);
  // Hover is part of the drawn state, so entering and leaving both repaint.
  Invalidate();
}

void OxbScButton::MouseLeave() {
  // There is no pointer position to report on leaving, so both coordinates are -1.
  Raise(OxbScMouseEventDescription::ekMouseLeave, TMouseButton::mbLeft, 0, -1, -1);
  Invalidate();
}
