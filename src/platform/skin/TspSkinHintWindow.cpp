/*
 * Measures, places and paints a tip window from one set of margins, so a text fits the rectangle
 * computed for it. ChangeSkinData decides the look by filling or clearing m_hint, which the
 * margins and UseSkinImage then consult. The caller is expected to pass CalcHintRect's size, moved
 * to its screen position, to ActivateHint. The text is part of the control image, so a new text
 * needs a repaint.
 */
#include "platform/skin/TspSkinHintWindow.h"

#include <QPainter>

#include "platform/WindowPlacement.h"
#include "platform/skin/SkinSections.h"

namespace {

constexpr int kDefaultMargin = 3;

}  // namespace

TspSkinHintWindow::TspSkinHintWindow(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      TspSkinnable(this, QString()) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_TranslucentBackground);
  setFocusPolicy(Qt::NoFocus);
}

void TspSkinHintWindow::ChangeSkinData() {
  TspSkinnable::ChangeSkinData();
  // Read into a fresh object, so nothing of the previous skin's section lingers. It is kept only
  // if the section was read, its picture exists and its art rectangle is not empty; a set m_hint
  // therefore vouches for all three.
  auto hint = std::make_unique<TspDataSkinLabelControl>(SkinSections::kHint);
  const bool usable = SkinSections::Read(SkinData(), *hint) && !Picture(hint->PictureIndex).isNull() &&
                      !hint->SkinRect.IsEmpty();
  m_hint = usable ? std::move(hint) : nullptr;
  ApplySkinFont(m_hint.get());
  RePaint();
}

bool TspSkinHintWindow::UseSkinImage() const { return m_hint != nullptr; }

QMargins TspSkinHintWindow::TextMargins() const {
  if (!m_hint) return QMargins(kDefaultMargin + 1, kDefaultMargin, kDefaultMargin + 1, kDefaultMargin);
  const TRect& client = m_hint->ClRect;
  // The right and bottom margins are distances from the art's far edges: art 40 wide with a client
  // right of 36 leaves 4.
  return QMargins(client.Left, client.Top, m_hint->SkinRect.Width() - client.Right,
                  m_hint->SkinRect.Height() - client.Bottom);
}

TRect TspSkinHintWindow::CalcHintRect(int maxWidth, const QString& text) const {
  const QMargins m = TextMargins();
  // At least 1, even when the margins use up maxWidth. With the default margins a maxWidth of 200
  // wraps at 192, and a text measuring 100 by 15 gives a rectangle of 108 by 21.
  const int textWidth = qMax(1, maxWidth - m.left() - m.right());
  const QRect bounds = fontMetrics().boundingRect(QRect(0, 0, textWidth, 100000), Qt::TextWordWrap | Qt::AlignLeft, text);
  return TRect(0, 0, bounds.width() + m.left() + m.right(), bounds.height() + m.top() + m.bottom());
}

void TspSkinHintWindow::ActivateHint(const TRect& rect, const QString& text) {
  if (m_text != text) {
    m_text = text;
    RePaint();
  }
  // Under Wayland the tip is placed relative to its control's window only while that window is its parent: a tip
  // first created before that window would be a window of its own, placed wherever the compositor likes.
  WindowPlacement::KeepAtOwnersPlace(this, parentWidget());
  WindowPlacement::HideToMove(this, rect.ToQRect().topLeft());
  setGeometry(rect.ToQRect());
  show();
  raise();
}

void TspSkinHintWindow::ReleaseHandle() { hide(); }

bool TspSkinHintWindow::event(QEvent* event) {
  if (HandleSkinEvent(event)) return true;
  return QWidget::event(event);
}

void TspSkinHintWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Source mode replaces the window's pixels, alpha included, so transparent parts of the image
  // stay transparent instead of blending with what was there.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(0, 0, ControlImage(quint32(qHash(m_text))));
}

void TspSkinHintWindow::DrawText(QPainter& painter, const QColor& color) const {
  painter.setFont(font());
  painter.setPen(color);
  painter.drawText(rect().marginsRemoved(TextMargins()), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, m_text);
}

// Dereferences m_hint unchecked, so it may run only while UseSkinImage returns true.
void TspSkinHintWindow::CreateControlSkinImage(QImage& image) {
  QPainter p(&image);
  DrawPart(p, Picture(m_hint->PictureIndex), m_hint.get(), TRect::FromQRect(rect()), m_hint->SkinRect);
  DrawText(p, ToQColor(m_hint->FontColor));
}

void TspSkinHintWindow::CreateControlDefaultImage(QImage& image) {
  QPainter p(&image);
  const TspSkinColors colors = DefaultColors();
  p.fillRect(rect(), colors.InfoBack);
  p.setPen(colors.Shadow);
  // A one-pixel outline reaches one pixel beyond the rectangle's width and height; the reduction
  // keeps its right and bottom edges inside the window.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  DrawText(p, colors.InfoText);
}
