/*
 * Stacks rollouts on an inner panel and scrolls by sliding that panel up behind the holder's edge.
 * UpdateRollouts places the rollouts in list order and sizes the panel; OnPanelResize then fits
 * the scroll bar to it and moves the panel to minus the bar's position. Rollouts report their own
 * changes through OnRolloutChange, which ignores them during a layout or an open BeginUpdate. The
 * list and each rollout's m_holder are changed together.
 */
#include "controls/jix/TJIXRolloutHolder.h"

#include <QWheelEvent>

#include "controls/jix/TJIXRollout.h"
#include "platform/skin/TspSkinPanel.h"
#include "platform/skin/TspSkinScrollBar.h"

TJIXRolloutHolder::TJIXRolloutHolder(QWidget* parent)
    : TspSkinControl(parent, QStringLiteral("panel")),
      m_panel(new TspSkinPanel(this)),
      m_scrollBar(new TspSkinScrollBar(sbVertical, this)) {
  setFocusPolicy(Qt::ClickFocus);
  m_panel->SetBorderStyle(bvNone);
  m_panel->move(0, 0);
  m_scrollBar->SetSkinDataName(QStringLiteral("vscrollbar"));
  m_scrollBar->SetRange(0, 0, 0, 0);
  m_scrollBar->setEnabled(false);
  m_scrollBar->setCursor(Qt::PointingHandCursor);
  m_scrollBar->OnChange = [this](QObject*) { OnScroll(); };
  UpdateRollouts();
}

TJIXRolloutHolder::~TJIXRolloutHolder() {
  // The rollouts are children of the inner panel and are destroyed after this body has run; with
  // the pointer cleared, their destructors do not call back into the holder.
  for (TJIXRollout* rollout : m_rollouts) rollout->m_holder = nullptr;
  m_rollouts.clear();
}

void TJIXRolloutHolder::SetSkinData(TspSkinData* value) {
  TspSkinControl::SetSkinData(value);
  m_scrollBar->SetSkinData(value);
  m_panel->SetSkinData(value);
}

// ---- the list

void TJIXRolloutHolder::InsertRollout(TJIXRollout* rollout) {
  if (!rollout || m_rollouts.contains(rollout)) return;
  m_rollouts.append(rollout);
  rollout->m_holder = this;
  rollout->setParent(m_panel);
  rollout->setVisible(rollout->LaidOutVisible());
  UpdateRollouts();
}

void TJIXRolloutHolder::ExtractRollout(TJIXRollout* rollout) { Extract(rollout, true); }

void TJIXRolloutHolder::Extract(TJIXRollout* rollout, bool reparent) {
  if (m_rollouts.isEmpty() || !m_rollouts.removeOne(rollout)) return;
  rollout->m_holder = nullptr;
  if (reparent) {
    // Read before setParent, because Qt hides a widget that it reparents and the wanted visibility
    // has to survive that.
    const bool visible = rollout->LaidOutVisible();
    rollout->setParent(parentWidget());
    rollout->setVisible(visible);
  }
  UpdateRollouts();
}

bool TJIXRolloutHolder::SetRolloutIndex(TJIXRollout* rollout, int index) {
  const int from = m_rollouts.indexOf(rollout);
  if (from < 0 || index < 0 || index >= m_rollouts.size()) return false;
  // The index is the place after the move: in A, B, C, D, moving A to 2 gives B, C, A, D.
  m_rollouts.move(from, index);
  UpdateRollouts();
  update();
  return true;
}

int TJIXRolloutHolder::GetRolloutIndex(const TJIXRollout* rollout) const {
  return m_rollouts.indexOf(const_cast<TJIXRollout*>(rollout));
}

TJIXRollout* TJIXRolloutHolder::GetRollout(int index) const {
  return index >= 0 && index < m_rollouts.size() ? m_rollouts[index] : nullptr;
}

// ---- layout

void TJIXRolloutHolder::EndUpdate() {
  // A call without a matching BeginUpdate does nothing, so the count cannot go below zero.
  if (m_updateCount <= 0) return;
  --m_updateCount;
  UpdateRollouts();
}

void TJIXRolloutHolder::OnRolloutChange() {
  if (!m_layingOut && m_updateCount == 0) UpdateRollouts();
}

void TJIXRolloutHolder::UpdateRollouts() {
  // setGeometry sends resize events that come back through OnRolloutChange; the flag keeps them
  // from starting a layout inside this one.
  m_layingOut = true;
  const int rolloutWidth = width() - kScrollBarWidth - 1;
  // The bottom starts at the holder's height, so the panel fills the page even with few rollouts.
  // Heights of 100 and 50 land at y 0 and 101 and end at 151, which needs the scroll bar when the
  // holder is 120 high.
  int y = 0, bottom = height();
  for (TJIXRollout* rollout : m_rollouts) {
    if (!rollout->LaidOutVisible()) continue;
    rollout->setGeometry(0, y, std::max(0, rolloutWidth), rollout->height());
    y += rollout->height() + 1;
    bottom = std::max(bottom, rollout->y() + rollout->height());
  }
  m_panel->resize(std::max(0, width() - kScrollBarWidth), bottom);
  m_layingOut = false;
  OnPanelResize();
}

void TJIXRolloutHolder::OnPanelResize() {
  const int inner = m_panel->height(), page = height();
  if (inner > page) {
    m_scrollBar->setEnabled(true);
    // The column keeps its scroll position across a layout and is pulled back when the contents
    // have become too short for it.
    const int position = std::min(m_scrollBar->Position(), inner - page - 1);
    m_scrollBar->SetRange(0, inner - 1, page, std::max(0, position));
    m_panel->move(0, -m_scrollBar->Position());
  } else {
    m_scrollBar->SetRange(0, 0, 0, 0);
    m_scrollBar->setEnabled(false);
    m_panel->move(0, 0);
  }
}

void TJIXRolloutHolder::OnScroll() { m_panel->move(0, -m_scrollBar->Position()); }

void TJIXRolloutHolder::resizeEvent(QResizeEvent* event) {
  TspSkinControl::resizeEvent(event);
  m_scrollBar->setGeometry(width() - kScrollBarWidth, 0, kScrollBarWidth, height());
  UpdateRollouts();
}

void TJIXRolloutHolder::wheelEvent(QWheelEvent* event) {
  // Accepted even when nothing scrolls, so the wheel does not move a parent instead.
  event->accept();
  if (!m_scrollBar->isEnabled()) return;
  bool accept = true;
  if (OnMouseWheel) OnMouseWheel(this, accept);
  if (!accept) return;
  // Qt reports 120 units for a usual wheel notch, positive when turned away from the user: one
  // such notch takes position 50 to 40.
  const int notches = event->angleDelta().y() / 120;
  m_scrollBar->SetPosition(m_scrollBar->Position() - notches * kWheelStep);
}

// Brings a rollout that was just rolled down into view: its bottom when it fits the page, else its caption.
void TJIXRolloutHolder::ScrollAfterExpand(const TJIXRollout* rollout) {
  if (!AutoScrollAfterExpand || !m_scrollBar->isEnabled()) return;
  const int page = m_scrollBar->PageSize();
  // The scroll position that puts the rollout's bottom at the page's bottom. With y 400, height
  // 150 and page 300 it is 250; with height 350 the rollout does not fit, so the position becomes
  // 400, its top. A position already at or past this value is left alone.
  const int e = rollout->y() + rollout->height() - page;
  if (m_scrollBar->Position() < e) m_scrollBar->SetPosition(page >= rollout->height() ? e : rollout->y());
}
