#pragma once

#include <QList>
#include <QPointer>
#include <functional>

#include "platform/skin/TspPNGImageList.h"
#include "platform/skin/TspSkinPopupMenu.h"

class QAction;
class QGridLayout;
class QToolButton;

// The pack's images menu: a skinned pop-up of pictures of an image list laid
// out in ColumnsCount columns, one cell per item, the item at ItemIndex shown
// checked. Clicking a cell makes it the item index, calls OnItemClick with it
// and closes the menu.
class TspSkinImagesMenu : public TspSkinPopupMenu {
  Q_OBJECT
 public:
  explicit TspSkinImagesMenu(QWidget* parent = nullptr);

  void SetImages(TspPNGImageList* value);
  // Adds an item showing picture imageIndex of Images, hint as its tool tip;
  // returns the item's action.
  QAction* AddItem(int imageIndex, const QString& hint);
  const QList<QAction*>& Items() const { return m_items; }
  // The cell that shows item index.
  QToolButton* ItemButton(int index) const;

  int ColumnsCount() const { return m_columns; }
  void SetColumnsCount(int value);
  int ItemIndex() const { return m_itemIndex; }
  void SetItemIndex(int value);

  std::function<void(int)> OnItemClick;

 private:
  void ItemClicked(int index);
  void PlaceItems();

  QPointer<TspPNGImageList> m_images;
  QWidget* m_cells = nullptr;
  QGridLayout* m_grid = nullptr;
  QList<QAction*> m_items;
  QList<QToolButton*> m_buttons;
  int m_columns = 1;
  int m_itemIndex = -1;
};
