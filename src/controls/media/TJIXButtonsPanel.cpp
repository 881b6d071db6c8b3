/*
 * Keeps one child button per collection entry and lays the buttons out as a wrapping grid. The
 * collection's callbacks drive it: an added entry gets a button, a removed one loses it, and the
 * two Redraw overloads copy one entry's values to its button or place the whole grid. m_buttons
 * pairs an entry's ID with its button, and lookups between the two go through that ID. Mouse
 * events arrive through callbacks set in CreateButton and end in OnButtonClick or in a swap of two
 * entries. The dragged button is held once for all panels, so a drop may land on another panel
 * than the one where the drag began.
 */
#include "controls/media/TJIXButtonsPanel.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

// Set from the move that starts a drag until the left button is released. The QPointer turns null
// by itself if the button is deleted in between.
QPointer<TJIXDragButton> g_dragged;

// Null for no button and for a button whose parent is not a buttons panel; the drag code refuses
// both.
TJIXButtonsPanel* PanelOf(const QWidget* button) {
  return button ? qobject_cast<TJIXButtonsPanel*>(button->parentWidget()) : nullptr;
}

}  // namespace

// Over a gap between buttons the widget found is the panel itself, so the cast gives null and
// nothing is dropped.
std::function<TJIXDragButton*(const QPoint&)> TJIXButtonsPanel::DropTargetAt = [](const QPoint& globalPos) {
  return qobject_cast<TJIXDragButton*>(QApplication::widgetAt(globalPos));
};

TJIXButtonsPanel::TJIXButtonsPanel(QWidget* parent) : TspSkinPanel(parent) {
  m_items.OnItemChange = [this](TJIXButtonItem* item, TCollectionNotification action) { ItemChange(item, action); };
  m_items.OnUpdate = [this](TJIXButtonItem* item) {
    if (item)
      Redraw(item);
    else
      Redraw();
  };
}

TJIXButtonsPanel::~TJIXButtonsPanel() {
  // Clears while the callbacks can still reach m_buttons: that vector is declared after m_items
  // and is therefore destroyed before it.
  m_items.Clear();
  m_destroying = true;
}

void TJIXButtonsPanel::ItemChange(TJIXButtonItem* item, TCollectionNotification action) {
  if (action == TCollectionNotification::cnAdded) {
    AddButton(item);
    Redraw(item);
  } else {
    // Extracting and deleting both come here; should both be reported for one entry, the second
    // finds no button and changes nothing.
    DeleteButton(item);
  }
  Redraw();
}

void TJIXButtonsPanel::AddButton(TJIXButtonItem* item) { m_buttons.emplace_back(item->ID(), CreateButton(item)); }

TJIXDragButton* TJIXButtonsPanel::CreateButton(TJIXButtonItem*) {
  auto* button = new TJIXDragButton(this);
  button->SetUseSkinSize(false);
  button->setFocusPolicy(Qt::NoFocus);
  button->SetLayout(blGlyphTop);
  button->OnButtonMouseDown = [this](TJIXDragButton* b, QMouseEvent* e) { ButtonMouseDown(b, e); };
  button->OnButtonMouseUp = [this](TJIXDragButton* b, QMouseEvent* e) { ButtonMouseUp(b, e); };
  button->OnButtonMouseMove = [this](TJIXDragButton* b, QMouseEvent* e) { ButtonMouseMove(b, e); };
  // Qt leaves a child added to an already visible parent hidden until it is shown.
  button->show();
  return button;
}

void TJIXButtonsPanel::DeleteButton(TJIXButtonItem* item) {
  for (auto it = m_buttons.begin(); it != m_buttons.end(); ++it) {
    if (it->first != item->ID()) continue;
    delete it->second;
    m_buttons.erase(it);
    return;
  }
}

TJIXDragButton* TJIXButtonsPanel::ButtonOf(int itemId) const {
  for (const auto& [id, button] : m_buttons)
    if (id == itemId) return button;
  return nullptr;
}

TJIXDragButton* TJIXButtonsPanel::Button(int position) const {
  return position >= 0 && position < ButtonCount() ? m_buttons[static_cast<size_t>(position)].second : nullptr;
}

TJIXButtonItem* TJIXButtonsPanel::ItemAtPosition(int position) const {
  if (position < 0 || position >= ButtonCount()) return nullptr;
  // A position counts buttons while Item(i) counts entries; matching by ID avoids assuming that
  // both run in the same order.
  const int id = m_buttons[static_cast<size_t>(position)].first;
  for (int i = 0; i < m_items.Count(); ++i)
    if (m_items.Item(i)->ID() == id) return m_items.Item(i);
  return nullptr;
}

void TJIXButtonsPanel::Redraw(TJIXButtonItem* item) {
  if (m_destroying || !item) return;
  TJIXDragButton* button = ButtonOf(item->ID());
  if (!button) return;
  // The panel's skin name goes in first, so an entry without its own name falls back to it; an
  // entry's own name replaces it below.
  button->SetSkinDataName(m_buttonSkinName);
  button->resize(m_buttonWidth, m_buttonHeight);
  button->SetGroupIndex(m_groupStyle ? kGroupIndex : 0);
  button->SetAction(item->Action());
  button->SetImageIndex(item->ImageIndex());
  if (!item->SkinDataName().isEmpty()) button->SetSkinDataName(item->SkinDataName());
  button->SetImageList(m_imageList);
  button->SetSkinData(SkinData());
}

void TJIXButtonsPanel::Redraw() {
  if (m_destroying) return;
  const int n = CalcButtonsCountInRow();
  // A panel too narrow for one button leaves the buttons where they are, and the division by n
  // below is never reached with zero.
  if (n <= 0) return;
  for (int i = 0; i < m_items.Count(); ++i) {
    TJIXDragButton* button = ButtonOf(m_items.Item(i)->ID());
    if (!button) continue;
    // With the default sizes and 4 buttons to a row, entry 5 lands in column 1, row 1: x = 1 * 58
    // + 4 = 62, y = 1 * 56 + 4 = 60.
    button->move((i % n) * (m_buttonWidth + m_buttonMargin) + m_margin,
                 (i / n) * (m_buttonHeight + m_buttonMargin) + m_margin);
  }
}

int TJIXButtonsPanel::CalcButtonsCountInRow() const {
  // A row of n buttons has n - 1 gaps, so one gap is added before dividing. With the defaults and
  // a width of 240, (240 - 8 + 2) / 58 gives 4, and these take 4 * 56 + 3 * 2 + 8 = 238.
  return (width() - 2 * m_margin + m_buttonMargin) / (m_buttonWidth + m_buttonMargin);
}

int TJIXButtonsPanel::CalcButtonsCountInCol() const {
  return (height() - 2 * m_margin + m_buttonHeight) / (m_buttonHeight + m_buttonMargin);
}

void TJIXButtonsPanel::resizeEvent(QResizeEvent* event) {
  TspSkinPanel::resizeEvent(event);
  Redraw();
}

void TJIXButtonsPanel::SetImageList(TspPNGImageList* value) {
  if (value == m_imageList) return;
  m_imageList = value;
  for (const auto& entry : m_buttons) entry.second->SetImageList(value);
}

void TJIXButtonsPanel::SetButtonWidth(int value) {
  // A width of at least 6 and a margin that is never negative keep the divisor in
  // CalcButtonsCountInRow above zero.
  if (value == m_buttonWidth || value < 6) return;
  m_buttonWidth = value;
  for (const auto& entry : m_buttons) entry.second->resize(value, m_buttonHeight);
  Redraw();
}

void TJIXButtonsPanel::SetButtonHeight(int value) {
  if (value == m_buttonHeight || value < 6) return;
  m_buttonHeight = value;
  for (const auto& entry : m_buttons) entry.second->resize(m_buttonWidth, value);
  Redraw();
}

void TJIXButtonsPanel::SetButtonMargin(int value) {
  if (value == m_buttonMargin || value < 0) return;
  m_buttonMargin = value;
  Redraw();
}

void TJIXButtonsPanel::SetMargin(int value) {
  if (value == m_margin || value < 0) return;
  m_margin = value;
  Redraw();
}

void TJIXButtonsPanel::SetSkinData(TspSkinData* value) {
  for (const auto& entry : m_buttons) entry.second->SetSkinData(value);
  TspSkinPanel::SetSkinData(value);
}

int TJIXButtonsPanel::IndexAt(int x, int y) const {
  if (x <= 0 || x >= width() || y <= 0 || y >= height()) return -1;
  for (int i = 0; i < ButtonCount(); ++i)
    if (Button(i)->geometry().contains(x, y)) return i;
  return -1;
}

int TJIXButtonsPanel::IndexOf(const TJIXDragButton* button) const {
  for (int i = 0; i < ButtonCount(); ++i)
    if (Button(i) == button) return i;
  return -1;
}

int TJIXButtonsPanel::IndexOf(const QAction* action) const {
  for (int i = 0; i < ButtonCount(); ++i)
    if (action && Button(i)->Action() == action) return i;
  return -1;
}

void TJIXButtonsPanel::SetGroupStyle(bool value) {
  if (value == m_groupStyle) return;
  m_groupStyle = value;
  for (const auto& entry : m_buttons) entry.second->SetGroupIndex(value ? kGroupIndex : 0);
  // Switching the style on selects the first entry at once, which also runs its action, if it has
  // one, and calls OnButtonClick.
  if (value && ButtonCount() > 0) SetItemIndex(0);
}

int TJIXButtonsPanel::ItemIndex() const {
  if (!m_groupStyle) return -1;
  for (int i = 0; i < ButtonCount(); ++i)
    if (Button(i)->Down()) return i;
  return -1;
}

// An index out of range, such as -1, clears the selection without running an action or calling
// OnButtonClick. A position whose button has no action is left alone.
void TJIXButtonsPanel::SetItemIndex(int value) {
  if (!m_groupStyle) return;
  if (value < 0 || value >= ButtonCount()) {
    for (const auto& entry : m_buttons) {
      TJIXDragButton* button = entry.second;
      if (!button->Action()) continue;
      button->Action()->setChecked(false);
      if (button->Down()) {
        // Exclusive buttons refuse to be raised one by one.
        button->setAutoExclusive(false);
        button->SetDown(false);
        button->setAutoExclusive(true);
      }
    }
    return;
  }
  TJIXDragButton* button = Button(value);
  QAction* action = button->Action();
  if (!action) return;
  action->setCheckable(true);
  action->setChecked(true);
  if (!button->Down()) button->SetDown(true);
  TJIXDragButton::Execute(action);
  if (OnButtonClick) OnButtonClick(this, value);
}

void TJIXButtonsPanel::ButtonMouseDown(TJIXDragButton* button, QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  m_pressed = true;
  m_pressPoint = event->position().toPoint();
  m_pressedPosition = IndexOf(button);
}

void TJIXButtonsPanel::ButtonMouseUp(TJIXDragButton* button, QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (g_dragged == button) {
    g_dragged = nullptr;
    button->unsetCursor();
    TJIXDragButton* target = DropTargetAt ? DropTargetAt(event->globalPosition().toPoint()) : nullptr;
    if (ButtonDragOver(target, button)) ButtonDragDrop(target, button);
  } else {
    // The event's point is relative to the button, while IndexAt expects panel coordinates. A
    // release over another position than the pressed one reports no click.
    const QPoint point = button->mapToParent(event->position().toPoint());
    if (IndexAt(point.x(), point.y()) == m_pressedPosition && OnButtonClick) OnButtonClick(this, m_pressedPosition);
  }
  // The press ends with the release, a drag's included, so a later plain move is never taken for a drag.
  m_pressed = false;
}

void TJIXButtonsPanel::ButtonMouseMove(TJIXDragButton* button, QMouseEvent* event) {
  if (g_dragged == button) {
    // Qt keeps sending moves to the pressed button while the mouse is held, so the button under
    // the pointer has to be found by its screen position.
    TJIXDragButton* target = DropTargetAt ? DropTargetAt(event->globalPosition().toPoint()) : nullptr;
    button->setCursor(ButtonDragOver(target, button) ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
    return;
  }
  if (!m_pressed || !DragButtons) return;
  const QPoint delta = event->position().toPoint() - m_pressPoint;
  // Exceeding the threshold on one axis is enough: an offset of (6, 0) starts a drag, (5, 5) does
  // not.
  if (std::abs(delta.x()) <= kDragThreshold && std::abs(delta.y()) <= kDragThreshold) return;
  m_pressPoint = QPoint(0, 0);
  g_dragged = button;
  button->setDown(false);  // the drag, not a click, ends this press
  update();
}

TJIXDragButton* TJIXButtonsPanel::DraggedButton() { return g_dragged; }

bool TJIXButtonsPanel::ButtonDragOver(TJIXDragButton* target, TJIXDragButton* source) {
  if (!target || !source || target == source) return false;
  const TJIXButtonsPanel* targetPanel = PanelOf(target);
  // Only the target panel's DragButtons is asked here; ButtonMouseMove has checked the source
  // panel's before the drag started.
  return PanelOf(source) && targetPanel && targetPanel->DragButtons;
}

void TJIXButtonsPanel::ButtonDragDrop(TJIXDragButton* target, TJIXDragButton* source) {
  TJIXButtonsPanel* sourcePanel = PanelOf(source);
  TJIXButtonsPanel* targetPanel = PanelOf(target);
  if (!sourcePanel || !targetPanel) return;
  TJIXButtonItem* sourceItem = sourcePanel->ItemAtPosition(sourcePanel->IndexOf(source));
  TJIXButtonItem* targetItem = targetPanel->ItemAtPosition(targetPanel->IndexOf(target));
  if (!sourceItem || !targetItem) return;
  // The entries keep their places, IDs and buttons; only action and picture change hands. The
  // source's values are saved because the next two calls overwrite them.
  QAction* const savedAction = sourceItem->Action();
  const int savedImage = sourceItem->ImageIndex();
  sourceItem->SetAction(targetItem->Action());
  sourceItem->SetImageIndex(targetItem->ImageIndex());
  sourcePanel->Redraw(sourceItem);
  source->update();
  targetItem->SetAction(savedAction);
  targetItem->SetImageIndex(savedImage);
  targetPanel->Redraw(targetItem);
  // A selected position that received another action runs it: dropping position 0 on the selected
  // position 2 runs the action that came from 0. Outside group style ItemIndex is -1, which
  // matches no entry found above, so nothing runs.
  if (sourcePanel->ItemIndex() == sourcePanel->Items()->IndexOf(sourceItem) && source->Action())
    TJIXDragButton::Execute(source->Action());
  if (targetPanel->ItemIndex() == targetPanel->Items()->IndexOf(targetItem) && targetItem->Action())
    TJIXDragButton::Execute(targetItem->Action());
}
