/*
 * Builds and places the drop-down panel that holds a tree inside the skin's borders. The caller
 * sets the panel's width and the tree's height first; ShowPopup then derives the panel's height
 * and the tree's width from them. Focus is refused by the window flags, by the focus policies and
 * in event().
 */
#include "controls/files/TJIXPopupTreeView.h"

#include "controls/files/TJIXExtTreeView.h"
#include "platform/WindowPlacement.h"
#include "platform/skin/TspDataSkinPanelControl.h"

#include <QEvent>

TJIXPopupTreeView::TJIXPopupTreeView(QWidget* owner) : TspSkinPanel(owner) {
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint);
  WindowPlacement::KeepAtOwnersPlace(this, owner);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setObjectName(QStringLiteral("TJIXPopupTreeView"));
  hide();
  m_tree = new TJIXExtTreeView(this);
  m_tree->setFocusPolicy(Qt::NoFocus);
  m_tree->SetShowHeader(false);
  m_tree->SetShowHScroll(false);
  m_tree->SetMultiSelect(false);
}

TJIXPopupTreeView::~TJIXPopupTreeView() = default;

bool TJIXPopupTreeView::event(QEvent* event) {
  // The popup never takes the focus away from its combo.
  if (event->type() == QEvent::FocusIn) return true;
  return TspSkinPanel::event(event);
}

void TJIXPopupTreeView::SetTreeHeight(int height) { m_tree->resize(m_tree->width(), height); }

// The right and bottom borders are what remains beyond RBPoint: a skin 100 wide with RBPoint.X at
// 95 gives 5. Without a skin entry the borders are zero.
QMargins TJIXPopupTreeView::Borders() const {
  const auto* entry = Entry<TspDataSkinPanelControl>();
  if (!entry || entry->SkinRect.IsEmpty()) return {};
  return {entry->LTPoint.X, entry->LTPoint.Y, entry->SkinRect.Width() - entry->RBPoint.X,
          entry->SkinRect.Height() - entry->RBPoint.Y};
}

int TJIXPopupTreeView::PopupHeight() const {
  const QMargins b = Borders();
  return m_tree->height() + b.top() + b.bottom();
}

void TJIXPopupTreeView::ShowPopup(int x, int y) {
  // Comes first because the borders measured next are read from the skin entry.
  ChangeSkinData();
  const QMargins b = Borders();
  resize(width(), PopupHeight());
  setContentsMargins(0, 0, 0, 0);
  m_tree->setGeometry(b.left(), b.top(), width() - b.left() - b.right(), m_tree->height());
  m_tree->setToolTipDuration(-1);
  // Follows setGeometry, so the single section gets the tree's new width.
  m_tree->SetSectionWidth(0, m_tree->width());
  WindowPlacement::HideToMove(this, QPoint(x, y));
  move(x, y);
  show();
  raise();
}

void TJIXPopupTreeView::HidePopup() { hide(); }
