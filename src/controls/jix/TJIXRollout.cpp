/*
 * Adds caption clicks and membership of a holder to the skin panel. The rollout reports its size
 * and visibility changes to the holder, which lays the column out again, and asks it to scroll
 * after a click has rolled the panel down. Rollout and holder point at each other, so both sides
 * have to change together when one joins or leaves.
 */
#include "controls/jix/TJIXRollout.h"

#include <QMouseEvent>

#include "controls/jix/TJIXRolloutHolder.h"
#include "platform/skin/TspSkinScrollBar.h"

TJIXRollout::TJIXRollout(QWidget* parent) : TspSkinExPanel(parent) {
  // A rollout made without a parent counts as visible before it is shown, so a holder it joins
  // lays it out.
  m_laidOutVisible = !isHidden() || !parent;
  setMouseTracking(true);
}

TJIXRollout::~TJIXRollout() {
  // Without reparenting: the holder just forgets a widget that is being destroyed.
  if (m_holder) m_holder->Extract(this, false);
}

void TJIXRollout::SetRolloutHolder(TJIXRolloutHolder* holder) {
  if (holder == m_holder) return;
  // Leaving first takes the rollout off the old holder's list, which InsertRollout does not do.
  if (m_holder) m_holder->ExtractRollout(this);
  m_holder = holder;
  if (holder) holder->InsertRollout(this);
}

int TJIXRollout::GetIndex() const { return m_holder ? m_holder->GetRolloutIndex(this) : -1; }

void TJIXRollout::SetIndex(int index) {
  if (m_holder) m_holder->SetRolloutIndex(this, index);
}

void TJIXRollout::SetBoldHeader(bool value) {
  m_boldHeader = value;
  ApplyBoldHeader();
  RePaint();
}

void TJIXRollout::ApplyBoldHeader() {
  QFont bold = font();
  bold.setBold(m_boldHeader);
  setFont(bold);
}

bool TJIXRollout::IsPointOnCaption(int x, int y) const {
  return x >= 0 && x <= width() && y >= 0 && y <= GetRollHeight();
}

void TJIXRollout::SetRollState(bool value) {
  TspSkinExPanel::SetRollState(value);
  RePaint();
}

void TJIXRollout::ChangeSkinData() {
  TspSkinExPanel::ChangeSkinData();
  // After the base class, so the bold setting has the last word on the font.
  ApplyBoldHeader();
}

// The holder lays out with the coming visibility, before the change takes effect.
void TJIXRollout::setVisible(bool visible) {
  m_laidOutVisible = visible;
  if (m_holder) m_holder->OnRolloutChange();
  TspSkinExPanel::setVisible(visible);
}

void TJIXRollout::resizeEvent(QResizeEvent* event) {
  TspSkinExPanel::resizeEvent(event);
  if (m_holder) m_holder->OnRolloutChange();
}

void TJIXRollout::mouseMoveEvent(QMouseEvent* event) {
  TspSkinExPanel::mouseMoveEvent(event);
  const bool onStrip = event->position().y() <= GetRollHeight() && ShowRollButton();
  setCursor(onStrip ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TJIXRollout::mousePressEvent(QMouseEvent* event) {
  TspSkinExPanel::mousePressEvent(event);
  // The holder takes the focus so that the wheel reaches it.
  if (m_holder && m_holder->focusPolicy() != Qt::NoFocus && !m_holder->hasFocus()) m_holder->setFocus();
  const QPoint point = event->position().toPoint();
  m_pressedOnCaption = IsPointOnCaption(point.x(), point.y());
}

void TJIXRollout::mouseReleaseEvent(QMouseEvent* event) {
  const bool before = RollState();
  TspSkinExPanel::mouseReleaseEvent(event);
  const QPoint point = event->position().toPoint();
  // If the base class has already toggled the panel, the state differs from before, and a second
  // toggle would undo it. Press and release must both lie on the caption.
  if (ShowRollButton() && RollState() == before && m_pressedOnCaption && IsPointOnCaption(point.x(), point.y()))
    SetRollState(!before);
  if (before && !RollState() && m_holder) m_holder->ScrollAfterExpand(this);
  m_pressedOnCaption = false;
}
