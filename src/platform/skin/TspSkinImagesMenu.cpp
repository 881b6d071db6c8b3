/*
 * Shows a grid of checkable picture buttons inside a popup menu, held by a single widget action.
 * Each item is an action with a button at the same position in a parallel list, and that position
 * serves as its index for selection, lookup and the click callback. Adding an item or changing the
 * column count lays the grid out again.
 */
#include "platform/skin/TspSkinImagesMenu.h"

#include <QAction>
#include <QGridLayout>
#include <QPixmap>
#include <QToolButton>
#include <QWidgetAction>

TspSkinImagesMenu::TspSkinImagesMenu(QWidget* parent) : TspSkinPopupMenu(parent) {
  m_cells = new QWidget(this);
  m_grid = new QGridLayout(m_cells);
  m_grid->setContentsMargins(2, 2, 2, 2);
  m_grid->setSpacing(2);
  // The cells' own look: the pictures are light strokes, which the style's light checked fill would swallow.
  m_cells->setStyleSheet(QStringLiteral(
      "QToolButton { border: 1px solid transparent; border-radius: 2px; background: transparent; padding: 2px; }"
      "QToolButton:hover { background: rgba(255, 255, 255, 28); }"
      "QToolButton:checked { background: rgba(90, 140, 200, 90); border-color: rgba(140, 180, 230, 160); }"));
  auto* holder = new QWidgetAction(this);
  holder->setDefaultWidget(m_cells);
  addAction(holder);
}

// Affects only items added later: AddItem takes the icon and its size from the list at that
// moment.
void TspSkinImagesMenu::SetImages(TspPNGImageList* value) { m_images = value; }

QAction* TspSkinImagesMenu::AddItem(int imageIndex, const QString& hint) {
  const int index = int(m_items.size());
  auto* item = new QAction(hint, this);
  item->setCheckable(true);
  item->setChecked(index == m_itemIndex);
  item->setData(index);
  if (m_images && imageIndex >= 0 && imageIndex < m_images->Count())
    item->setIcon(QPixmap::fromImage(m_images->Image(imageIndex)));
  auto* button = new QToolButton(m_cells);
  button->setDefaultAction(item);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  if (m_images) button->setIconSize(QSize(m_images->Width(), m_images->Height()));
  // The index is captured for good, so items must keep their positions.
  connect(item, &QAction::triggered, this, [this, index] { ItemClicked(index); });
  m_items.append(item);
  m_buttons.append(button);
  PlaceItems();
  return item;
}

QToolButton* TspSkinImagesMenu::ItemButton(int index) const {
  return index >= 0 && index < m_buttons.size() ? m_buttons[index] : nullptr;
}

void TspSkinImagesMenu::SetColumnsCount(int value) {
  m_columns = qMax(1, value);
  PlaceItems();
}

void TspSkinImagesMenu::SetItemIndex(int value) {
  // An index outside the list becomes -1, which leaves all items unchecked.
  m_itemIndex = value >= 0 && value < m_items.size() ? value : -1;
  for (int i = 0; i < m_items.size(); ++i) m_items[i]->setChecked(i == m_itemIndex);
}

void TspSkinImagesMenu::ItemClicked(int index) {
  // A click toggles a checkable action, so clicking the current item would uncheck it; this sets
  // the check again. The callback then sees the new selection, and the menu closes after it.
  SetItemIndex(index);
  if (OnItemClick) OnItemClick(index);
  close();
}

void TspSkinImagesMenu::PlaceItems() {
  for (QToolButton* button : m_buttons) m_grid->removeWidget(button);
  // With 3 columns, item 7 goes to row 2, column 1, both counted from 0. SetColumnsCount keeps its
  // divisor at 1 or more.
  for (int i = 0; i < m_buttons.size(); ++i) m_grid->addWidget(m_buttons[i], i / m_columns, i % m_columns);
  m_cells->adjustSize();
}
