#pragma once

#include <QStandardItemModel>

#include "platform/skin/TspSkinCustomListView.h"

// The pack's list view with items of its own: columns with captions and widths, and items with a caption, the
// texts of the further columns and an image of the image lists.
class TspSkinListView : public TspSkinCustomListView {
  Q_OBJECT
 public:
  explicit TspSkinListView(QWidget* parent = nullptr);

  QStandardItemModel* Items() const { return m_items; }
  int AddColumn(const QString& caption, int width = 100);
  // Adds an item and returns its index.
  int AddItem(const QString& caption, const QStringList& subItems = {}, int imageIndex = -1);
  void Clear();
  int Count() const { return m_items->rowCount(); }
  QString Caption(int item) const;

 protected:
  void ImagesChanged() override { UpdateIcons(); }

 private:
  void UpdateIcons();

  QStandardItemModel* m_items;
};
