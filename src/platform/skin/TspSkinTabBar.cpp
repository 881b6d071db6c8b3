/*
 * Draws a QTabBar from a skin entry and lets a callback veto switches made by the user. The mouse,
 * key and wheel handlers each work out the tab the input leads to, ask Allowed, and pass the event
 * on to QTabBar only if it agrees; QTabBar then does the switching. Changes made by calling
 * setCurrentIndex do not pass through these handlers and so are not asked about. Hover is tracked
 * in m_hotTab, which only painting reads.
 */
#include "platform/skin/TspSkinTabBar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "platform/skin/SkinDefaultLook.h"
#include "platform/skin/SkinDrawing.h"
#include "platform/skin/TspDataSkinPackTypes.h"

TspSkinTabBar::TspSkinTabBar(QWidget* parent) : QTabBar(parent), TspSkinnable(this, QStringLiteral("tab")) {
  setDrawBase(false);
  // Move events without a pressed button are needed to follow the hot tab.
  setMouseTracking(true);
  setExpanding(false);
  setElideMode(Qt::ElideRight);
}

const TspDataSkinTabControl* TspSkinTabBar::TabEntry() const { return UsableEntry<TspDataSkinTabControl>(); }

void TspSkinTabBar::ChangeSkinData() {
  TspSkinnable::ChangeSkinData();
  ApplySkinFont(Entry<TspDataSkinTabControl>());
  // Both the font and the height of the entry's tab picture feed tabSizeHint, so the strip must be
  // measured again.
  updateGeometry();
}

QSize TspSkinTabBar::tabSizeHint(int index) const {
  const QSize text = fontMetrics().size(Qt::TextShowMnemonic, tabText(index));
  int height = text.height() + 8;
  // The skin's tab picture sets a minimum height, so it is not squeezed vertically; a larger font
  // can still make the tab taller.
  if (const TspDataSkinTabControl* entry = TabEntry(); entry && !entry->TabRect.IsEmpty())
    height = qMax(height, entry->TabRect.Height());
  int width = text.width() + 20;
  // A fixed width never pushes the last tab behind scroll arrows: the tabs share a narrower control's width.
  if (m_tabWidth > 0) width = parentWidget() ? qMin(m_tabWidth, parentWidget()->width() / count()) : m_tabWidth;
  return QSize(width, height);
}

void TspSkinTabBar::SetTabWidth(int value) {
  value = qMax(0, value);
  if (m_tabWidth == value) return;
  m_tabWidth = value;
  // Setting a tab's text lays the tabs out again.
  for (int i = 0; i < count(); ++i) setTabText(i, tabText(i));
  updateGeometry();
}

bool TspSkinTabBar::event(QEvent* event) {
  // Hover is updated before HandleSkinEvent, which may end the handling of the event. A repaint is
  // asked for only when the hot tab really changes, not on every mouse move.
  if (event->type() == QEvent::Leave && m_hotTab != -1) {
    m_hotTab = -1;
    update();
  }
  if (event->type() == QEvent::MouseMove) {
    const int hot = tabAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    if (hot != m_hotTab) {
      m_hotTab = hot;
      update();
    }
  }
  if (HandleSkinEvent(event)) return true;
  return QTabBar::event(event);
}

void TspSkinTabBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && !Allowed(tabAt(event->position().toPoint()))) return;
  QTabBar::mousePressEvent(event);
}

void TspSkinTabBar::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // For any other key this stays the current tab, which Allowed accepts without calling CanChange,
  // so the key goes straight to QTabBar.
  int next = currentIndex();
  if (key == Qt::Key_Left || key == Qt::Key_Up) next = qMax(0, next - 1);
  if (key == Qt::Key_Right || key == Qt::Key_Down) next = qMin(count() - 1, next + 1);
  if (!Allowed(next)) return;
  QTabBar::keyPressEvent(event);
}

void TspSkinTabBar::wheelEvent(QWheelEvent* event) {
  // Turning the wheel away from the user (a positive delta) goes to the previous tab. At either
  // end the bound gives the current tab again, and no question is asked.
  const int next = qBound(0, currentIndex() + (event->angleDelta().y() > 0 ? -1 : 1), count() - 1);
  if (!Allowed(next)) return;
  QTabBar::wheelEvent(event);
}

// Tabs change with every click and hover, and their number is small: they are drawn directly, without the
// off-screen picture.
void TspSkinTabBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const TspDataSkinTabControl* entry = TabEntry();
  const TspSkinColors colors = DefaultColors();
  for (int i = 0; i < count(); ++i) {
    const QRect r = tabRect(i);
    const bool current = i == currentIndex();
    const bool hot = i == m_hotTab && !current;
    QColor textColor;
    if (entry) {
      const TRect* art = &entry->TabRect;
      TColor color = entry->FontColor;
      // The order matters: a focused current tab without a focus picture falls through to the
      // active picture, and a state without any picture of its own keeps the ordinary tab picture.
      // Picture and text colour are switched together.
      if (current && hasFocus() && !entry->FocusTabRect.IsEmpty()) {
        art = &entry->FocusTabRect;
        color = entry->FocusFontColor;
      } else if (current && !entry->ActiveTabRect.IsEmpty()) {
        art = &entry->ActiveTabRect;
        color = entry->ActiveFontColor;
      } else if (hot && !entry->MouseInTabRect.IsEmpty()) {
        art = &entry->MouseInTabRect;
        color = entry->MouseInFontColor;
      }
      DrawSkinPicture(p, TRect::FromQRect(r), Picture(entry->PictureIndex), *art,
                      TspSkinSlices::FromCorners(entry->TabLTPoint, entry->TabRBPoint));
      textColor = ToQColor(color);
    } else {
      using SkinDefaultLook::FaceState;
      // Tabs other than the current one start 2 pixels lower, so the current tab stands out above
      // them.
      SkinDefaultLook::ButtonFace(p, current ? r : r.adjusted(0, 2, 0, 0), colors,
                                  current ? FaceState::Normal : hot ? FaceState::Hot : FaceState::Down,
                                  current && hasFocus());
      textColor = colors.Text;
    }
    // Comes after the state colours so that a disabled strip or tab is gray in either look.
    if (!isEnabled() || !isTabEnabled(i)) textColor = colors.GrayText;
    p.setPen(textColor);
    p.setFont(font());
    const QRect textRect = r.adjusted(8, 0, -8, 0);
    p.drawText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic,
               p.fontMetrics().elidedText(tabText(i), Qt::ElideRight, textRect.width()));
  }
}
