/*
 * Draws a panel with a caption strip and a button that rolls it up to that strip and back, along
 * its height or, when Horizontal() holds, its width. The roll state, the saved open size and the
 * content margins depend on one another: SetRollState changes them in a fixed order, and
 * resizeEvent records new sizes only while the panel is open. StripRect and RollButtonRect supply
 * the geometry to both painting and mouse handling, so what is drawn and what reacts to a click
 * agree. Drawing follows the skin entry when there is one and the default look otherwise.
 */
#include "platform/skin/TspSkinExPanel.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/skin/SkinDefaultLook.h"
#include "platform/skin/SkinDrawing.h"
#include "platform/skin/TspDataSkinPackTypes.h"

namespace {

// The gap in pixels between the button and the end of the strip: the right end normally, the top
// when the strip stands on its side.
constexpr int kButtonMargin = 5;
// Used without an entry, or when the entry has no picture for the button's current state.
constexpr int kDefaultButtonSize = 12;

}  // namespace

TspSkinExPanel::TspSkinExPanel(QWidget* parent) : TspSkinCustomControl(parent, QStringLiteral("expanel")) {
  // Without tracking, move events would arrive only while a mouse button is held, and the roll
  // button could not light up under the pointer.
  setMouseTracking(true);
  UpdateMargins();
}

const TspDataSkinExPanelControl* TspSkinExPanel::ExPanelEntry() const {
  return UsableEntry<TspDataSkinExPanelControl>();
}

bool TspSkinExPanel::UseSkinImage() const { return ExPanelEntry() != nullptr; }

void TspSkinExPanel::SetCaption(const QString& value) {
  if (m_caption == value) return;
  m_caption = value;
  RePaint();
}

void TspSkinExPanel::SetShowRollButton(bool value) {
  if (m_showRollButton == value) return;
  m_showRollButton = value;
  RePaint();
}

void TspSkinExPanel::SetRollKind(TspRollKind value) {
  if (m_rollKind == value) return;
  const bool rolled = m_rollState;
  // The panel is opened under the old kind first, so that the saved size returns to the side it
  // was taken from. Take 300 x 200 rolled by height to a 20 pixel strip: it goes back to 300 x
  // 200, then a horizontal roll saves 300 and leaves 20 x 200. OnChangeRollState fires for both
  // steps.
  if (rolled) SetRollState(false);
  m_rollKind = value;
  UpdateMargins();
  if (rolled) SetRollState(true);
  RePaint();
}

void TspSkinExPanel::SetDefaultCaptionHeight(int value) {
  value = qMax(0, value);
  if (m_defaultCaptionHeight == value) return;
  m_defaultCaptionHeight = value;
  // The strip height feeds the margins and the rolled-up size, and ChangeSkinData recomputes both.
  ChangeSkinData();
}

// The thickness of the strip, which is a width when a horizontal panel is rolled up. The entry's
// explicit caption height comes first, then the height of its caption picture, then the default.
int TspSkinExPanel::GetRollHeight() const {
  if (const TspDataSkinExPanelControl* entry = ExPanelEntry()) {
    if (entry->CaptionHeight > 0) return entry->CaptionHeight;
    if (!entry->CaptionRect.IsEmpty()) return entry->CaptionRect.Height();
  }
  return m_defaultCaptionHeight;
}

void TspSkinExPanel::SetRealHeight(int value) {
  value = qMax(0, value);
  m_realSize = value;
  // While rolled up the value is only remembered, and SetRollState(false) applies it later. On a
  // horizontal panel it is the width.
  if (m_rollState) return;
  if (Horizontal())
    resize(value, height());
  else
    resize(width(), value);
}

void TspSkinExPanel::SetRollState(bool value) {
  if (m_rollState == value) return;
  // The open size is saved before the flag changes, and the flag changes before the resize.
  // Otherwise resizeEvent would take the strip's thickness for the open size and the panel could
  // not return to it.
  if (value) m_realSize = Horizontal() ? width() : height();
  m_rollState = value;
  UpdateMargins();
  const int size = value ? GetRollHeight() : m_realSize;
  if (Horizontal())
    resize(size, height());
  else
    resize(width(), size);
  updateGeometry();
  RePaint();
  // Fired last, so a handler finds the new state, margins and size in place.
  FireEvent(OnChangeRollState, this);
}

QSize TspSkinExPanel::sizeHint() const {
  QSize hint = TspSkinCustomControl::sizeHint();
  // Without a usable hint from the base the current size stands in, and rolling up replaces only
  // the side that shrinks.
  if (!hint.isValid()) hint = size();
  if (m_rollState) {
    if (Horizontal())
      hint.setWidth(GetRollHeight());
    else
      hint.setHeight(GetRollHeight());
  }
  return hint;
}

QSize TspSkinExPanel::minimumSizeHint() const {
  if (!m_rollState) return TspSkinCustomControl::minimumSizeHint();
  // Keeps a layout from squeezing the rolled-up panel below its strip, while the other side may
  // shrink freely.
  return Horizontal() ? QSize(GetRollHeight(), 0) : QSize(0, GetRollHeight());
}

void TspSkinExPanel::ChangeSkinData() {
  TspSkinCustomControl::ChangeSkinData();
  ApplySkinFont(ExPanelEntry());
  UpdateMargins();
  if (m_rollState) {
    // The strip may have another thickness in the new skin.
    if (Horizontal())
      resize(GetRollHeight(), height());
    else
      resize(width(), GetRollHeight());
  }
}

void TspSkinExPanel::UpdateMargins() {
  QMargins margins(1, 1, 1, 1);
  if (const TspDataSkinExPanelControl* entry = ExPanelEntry()) {
    // The client rectangle is measured from the skin rectangle's corner. With a 100 x 80 skin and
    // a client area from (4, 24) to (96, 76) the margins are 4, 24, 4 and 4; a strip of 30 then
    // raises the top to 30, so child widgets do not cover it.
    const TRect& client = entry->ClRect;
    margins = QMargins(client.Left, client.Top, entry->SkinRect.Width() - client.Right,
                       entry->SkinRect.Height() - client.Bottom);
  }
  // The strip lies across the top, except on a horizontal panel rolled up to its left edge.
  if (Horizontal() && m_rollState)
    margins.setLeft(qMax(margins.left(), GetRollHeight()));
  else
    margins.setTop(qMax(margins.top(), GetRollHeight()));
  if (margins != contentsMargins()) setContentsMargins(margins);
}

QRect TspSkinExPanel::StripRect() const {
  if (Horizontal() && m_rollState) return QRect(0, 0, GetRollHeight(), height());
  return QRect(0, 0, width(), GetRollHeight());
}

QRect TspSkinExPanel::RollButtonRect() const {
  // A null rectangle contains no point, so the mouse handlers need no test of their own for a
  // hidden button.
  if (!m_showRollButton) return {};
  QSize size(kDefaultButtonSize, kDefaultButtonSize);
  if (const TspDataSkinExPanelControl* entry = ExPanelEntry()) {
    const TRect& art = m_rollState ? entry->RestoreButtonRect : entry->RollButtonRect;
    if (!art.IsEmpty()) size = QSize(art.Width(), art.Height());
  }
  const QRect strip = StripRect();
  if (Horizontal() && m_rollState)
    return QRect(strip.left() + (strip.width() - size.width()) / 2, kButtonMargin, size.width(), size.height());
  // QRect::right() is one less than the edge, hence the + 1. In a strip 200 wide and 20 high, a 12
  // pixel button lands at x = 200 - 5 - 12 = 183 and y = (20 - 12) / 2 = 4.
  return QRect(strip.right() + 1 - kButtonMargin - size.width(), strip.top() + (strip.height() - size.height()) / 2,
               size.width(), size.height());
}

void TspSkinExPanel::DrawCaptionText(QPainter& painter, const QColor& color) const {
  if (m_caption.isEmpty()) return;
  const QRect strip = StripRect();
  const QRect button = RollButtonRect();
  painter.setFont(font());
  painter.setPen(color);
  if (Horizontal() && m_rollState) {
    // A strip standing on its side: the caption reads bottom to top.
    painter.save();
    // With the origin at the bottom left and a turn of -90 degrees, x runs up the strip and y runs
    // across it. For a strip 200 high with a button ending at row 16, top is 17 and the text gets
    // 200 - 8 - 17 = 175 pixels, stopping just below the button.
    painter.translate(strip.left(), strip.bottom() + 1);
    painter.rotate(-90);
    const int top = button.isNull() ? 0 : button.bottom() + 1;
    painter.drawText(QRect(8, 0, strip.height() - 8 - top, strip.width()), Qt::AlignLeft | Qt::AlignVCenter, m_caption);
    painter.restore();
    return;
  }
  const int right = button.isNull() ? strip.right() - 4 : button.left() - 4;
  const QRect text(strip.left() + 8, strip.top(), right - strip.left() - 8, strip.height());
  painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   painter.fontMetrics().elidedText(m_caption, Qt::ElideRight, text.width()));
}

void TspSkinExPanel::CreateControlSkinImage(QImage& image) {
  QPainter painter(&image);
  DrawSkinned(painter);
}

void TspSkinExPanel::CreateControlDefaultImage(QImage& image) {
  QPainter painter(&image);
  DrawDefault(painter);
}

// The entry is used without a null test, so call this only while UseSkinImage() is true, as
// paintEvent does.
void TspSkinExPanel::DrawSkinned(QPainter& p) {
  const TspDataSkinExPanelControl* entry = ExPanelEntry();
  const QImage picture = Picture(entry->PictureIndex);
  const TspSkinSlices captionSlices = TspSkinSlices::FromCorners(entry->CaptionLTPoint, entry->CaptionRBPoint);
  auto drawStrip = [&](const TRect& art, const QRect& target) {
    if (art.IsEmpty()) return;
    if (Horizontal() && m_rollState) {
      // The strip's art is horizontal: draw it turned.
      p.save();
      p.translate(target.left(), target.bottom() + 1);
      p.rotate(-90);
      // Width and height are swapped because the painter is already turned.
      DrawSkinPicture(p, TRect(0, 0, target.height(), target.width()), picture, art, captionSlices);
      p.restore();
      return;
    }
    DrawSkinPicture(p, TRect::FromQRect(target), picture, art, captionSlices);
  };
  if (m_rollState) {
    drawStrip(entry->RolledSkinRect.IsEmpty() ? entry->CaptionRect : entry->RolledSkinRect, StripRect());
  } else {
    // The body goes first and the strip over it. When rolled up, the strip fills the whole panel
    // and no body is drawn.
    DrawEntryPart(p, TRect::FromQRect(rect()), entry->SkinRect);
    drawStrip(entry->CaptionRect, StripRect());
  }
  DrawCaptionText(p, ToQColor(isEnabled() ? entry->FontColor : entry->DisabledFontColor));
  const QRect button = RollButtonRect();
  if (!button.isNull()) {
    const TRect& normal = m_rollState ? entry->RestoreButtonRect : entry->RollButtonRect;
    const TRect& active = m_rollState ? entry->ActiveRestoreButtonRect : entry->ActiveRollButtonRect;
    // A pressed button keeps its active picture even if the pointer slides off it; an entry
    // without an active picture shows the normal one.
    const TRect& art = (m_buttonHot || m_buttonPressed) && !active.IsEmpty() ? active : normal;
    if (entry->ButtonsTransparent)
      TransparentBlt(p, TRect::FromQRect(button), picture, art, entry->ButtonsTransparentColor);
    else
      DrawEntryGlyph(p, button, art);
  }
}

void TspSkinExPanel::DrawDefault(QPainter& p) {
  const TspSkinColors colors = DefaultColors();
  using SkinDefaultLook::Edge;
  if (!m_rollState) SkinDefaultLook::Panel(p, rect(), colors.Face, colors, Edge::Frame);
  // The strip is lightened on a dark face and darkened on a light one, so it stands out in either
  // scheme.
  const QColor strip = colors.Face.lightness() < 128 ? colors.Face.lighter(130) : colors.Face.darker(110);
  SkinDefaultLook::Panel(p, StripRect(), strip, colors, Edge::Raised);
  DrawCaptionText(p, isEnabled() ? colors.Text : colors.GrayText);
  const QRect button = RollButtonRect();
  if (!button.isNull()) {
    const Qt::ArrowType arrow = m_rollState ? (Horizontal() ? Qt::DownArrow : Qt::RightArrow) : Qt::DownArrow;
    SkinDefaultLook::Arrow(p, button, arrow, m_buttonHot ? colors.Highlight : colors.Text);
  }
}

void TspSkinExPanel::SetButtonHot(bool hot) {
  if (m_buttonHot == hot) return;
  m_buttonHot = hot;
  RePaint();
}

void TspSkinExPanel::mousePressEvent(QMouseEvent* event) {
  m_buttonPressed = event->button() == Qt::LeftButton && RollButtonRect().contains(event->position().toPoint());
  if (m_buttonPressed) RePaint();
  TspSkinCustomControl::mousePressEvent(event);
}

void TspSkinExPanel::mouseMoveEvent(QMouseEvent* event) {
  SetButtonHot(RollButtonRect().contains(event->position().toPoint()));
  TspSkinCustomControl::mouseMoveEvent(event);
}

void TspSkinExPanel::mouseReleaseEvent(QMouseEvent* event) {
  // The panel toggles only when press and release both fall on the button, so sliding off before
  // letting go cancels the click. The result is worked out before the pressed flag is cleared, and
  // applied after the base class has finished with the event.
  const bool toggle = m_buttonPressed && event->button() == Qt::LeftButton &&
                      RollButtonRect().contains(event->position().toPoint());
  m_buttonPressed = false;
  RePaint();
  TspSkinCustomControl::mouseReleaseEvent(event);
  if (toggle) SetRollState(!m_rollState);
}

void TspSkinExPanel::leaveEvent(QEvent* event) {
  // No move event follows once the pointer is outside, so the highlight has to be removed here.
  SetButtonHot(false);
  TspSkinCustomControl::leaveEvent(event);
}

void TspSkinExPanel::resizeEvent(QResizeEvent* event) {
  // A resize of the open panel by a layout or by code becomes the size it returns to after rolling
  // up.
  if (!m_rollState) m_realSize = Horizontal() ? width() : height();
  UpdateMargins();
  TspSkinCustomControl::resizeEvent(event);
}

void TspSkinExPanel::paintEvent(QPaintEvent* event) {
  if (DrawsStraight()) {
    PaintExposed(event, [this](QPainter& painter) { UseSkinImage() ? DrawSkinned(painter) : DrawDefault(painter); });
    return;
  }
  QPainter painter(this);
  // The three states form one number for the requested image: rolled up is 1, hot 2 and pressed 4,
  // so rolled up and hot gives 3. A further state that alters the drawing would need a bit of its
  // own.
  painter.drawImage(0, 0, ControlImage(quint32(m_rollState) | quint32(m_buttonHot) << 1 | quint32(m_buttonPressed) << 2));
}
