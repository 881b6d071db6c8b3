/*
 * Draws the panel and keeps its contents margins in step with the drawing. PanelEntry decides
 * between the skinned and the plain look, and both UpdateMargins and DrawPanel ask it afresh, so
 * frame and margins agree. Caption, border style and skin all feed the margins, so a change to one
 * of them runs UpdateMargins, while the alignment just repaints. A press sets a flag that the
 * release turns into OnClick.
 */
#include "platform/skin/TspSkinPanel.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "platform/skin/SkinDefaultLook.h"
#include "platform/skin/TspDataSkinPanelControl.h"

TspSkinPanel::TspSkinPanel(QWidget* parent) : TspSkinCustomControl(parent, QStringLiteral("panel")) {
  UpdateMargins();
}

void TspSkinPanel::SetCaption(const QString& value) {
  if (m_caption == value) return;
  m_caption = value;
  UpdateMargins();
  RePaint();
}

void TspSkinPanel::SetAlignment(TAlignment value) {
  if (m_alignment == value) return;
  m_alignment = value;
  RePaint();
}

void TspSkinPanel::SetBorderStyle(TspSkinBorderStyle value) {
  if (m_borderStyle == value) return;
  m_borderStyle = value;
  UpdateMargins();
  RePaint();
}

const TspDataSkinPanelControl* TspSkinPanel::PanelEntry() const { return UsableEntry<TspDataSkinPanelControl>(); }

bool TspSkinPanel::UseSkinImage() const { return PanelEntry() != nullptr; }

void TspSkinPanel::ChangeSkinData() {
  TspSkinCustomControl::ChangeSkinData();
  ApplySkinFont(PanelEntry());
  UpdateMargins();
}

// Zero without a usable entry, with an empty caption, or when the entry's CaptionRect has no
// height. In that last case DrawPanel places the caption in the client area instead.
int TspSkinPanel::CaptionStripHeight() const {
  const TspDataSkinPanelControl* entry = PanelEntry();
  return entry && !m_caption.isEmpty() ? entry->CaptionRect.Height() : 0;
}

TRect TspSkinPanel::GetSkinClientRect() const {
  const QMargins m = contentsMargins();
  return TRect(m.left(), m.top(), width() - m.right(), height() - m.bottom());
}

// The right and bottom margins are the distances from the client rectangle to the far edges of
// SkinRect: 100 wide with ClRect.Right at 94 gives 6. They keep that size however large the panel
// grows.
void TspSkinPanel::UpdateMargins() {
  QMargins margins;
  if (const TspDataSkinPanelControl* entry = PanelEntry()) {
    const TRect& client = entry->ClRect;
    margins = QMargins(client.Left, client.Top, entry->SkinRect.Width() - client.Right,
                       entry->SkinRect.Height() - client.Bottom);
    // The larger of the two, not their sum, since the strip is drawn from the panel's top edge
    // over the frame: a client top of 4 and a strip of 22 give 22.
    margins.setTop(qMax(margins.top(), CaptionStripHeight()));
  } else if (m_borderStyle != bvNone) {
    margins = QMargins(1, 1, 1, 1);
  }
  if (margins != contentsMargins()) setContentsMargins(margins);
}

void TspSkinPanel::DrawCaption(QPainter& painter, const QRect& area, const QColor& color) const {
  if (m_caption.isEmpty() || area.isEmpty()) return;
  int align = Qt::AlignVCenter | Qt::TextShowMnemonic;
  align |= m_alignment == taLeftJustify ? Qt::AlignLeft : m_alignment == taRightJustify ? Qt::AlignRight : Qt::AlignHCenter;
  painter.setFont(font());
  painter.setPen(color);
  painter.drawText(area.adjusted(4, 0, -4, 0), align, m_caption);
}

void TspSkinPanel::DrawPanel(QPainter& p) {
  const TspDataSkinPanelControl* entry = PanelEntry();
  if (!entry) {
    const TspSkinColors colors = DefaultColors();
    using SkinDefaultLook::Edge;
    const Edge edge = m_borderStyle == bvRaised    ? Edge::Raised
                      : m_borderStyle == bvLowered ? Edge::Lowered
                      : m_borderStyle == bvFrame   ? Edge::Frame
                                                   : Edge::None;
    SkinDefaultLook::Panel(p, rect(), colors.Face, colors, edge);
    DrawCaption(p, GetSkinClientRect().ToQRect(), isEnabled() ? colors.Text : colors.GrayText);
    return;
  }
  DrawEntryPart(p, TRect::FromQRect(rect()), entry->SkinRect);
  const TRect client = GetSkinClientRect();
  const QImage background = Picture(entry->BGPictureIndex);
  // Painted after the face, so it covers the middle and leaves the frame showing. A panel too
  // small to have a client area skips it.
  if (!background.isNull() && !client.IsEmpty()) p.fillRect(client.ToQRect(), QBrush(background));
  const QColor text = isEnabled() ? ToQColor(entry->FontColor) : DefaultColors().GrayText;
  if (const int strip = CaptionStripHeight(); strip > 0) {
    const QRect stripRect(0, 0, width(), strip);
    DrawEntryPart(p, TRect::FromQRect(stripRect), entry->CaptionRect);
    DrawCaption(p, stripRect, text);
  } else {
    DrawCaption(p, client.ToQRect(), text);
  }
}

void TspSkinPanel::CreateControlSkinImage(QImage& image) {
  QPainter p(&image);
  DrawPanel(p);
}

void TspSkinPanel::CreateControlDefaultImage(QImage& image) {
  QPainter p(&image);
  DrawPanel(p);
}

void TspSkinPanel::paintEvent(QPaintEvent* event) {
  if (!DrawsStraight()) {
    TspSkinCustomControl::paintEvent(event);
    return;
  }
  PaintExposed(event, [this](QPainter& painter) { DrawPanel(painter); });
}

void TspSkinPanel::mousePressEvent(QMouseEvent* event) {
  // Another button pressed while the left one is held clears the flag, and that gesture ends
  // without a click.
  m_pressed = event->button() == Qt::LeftButton;
  TspSkinCustomControl::mousePressEvent(event);
}

void TspSkinPanel::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  // Cleared on the release of any button and before the handler runs, so one press gives at most
  // one click.
  m_pressed = false;
  TspSkinCustomControl::mouseReleaseEvent(event);
  if (click) FireEvent(OnClick, this);
}
