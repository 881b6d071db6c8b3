/*
 * Keeps a list view's rows in a QStandardItemModel that the view owns and shows. The image index
 * of a row sits as data on its first cell, and the icons are derived from it, so they can be
 * rebuilt whenever the image lists change.
 */
#include "platform/skin/TspSkinListView.h"

#include <QHeaderView>

#include "platform/skin/TspSkinHeaderControl.h"

namespace {

constexpr int kImageIndexRole = Qt::UserRole + 0x7e2;

}  // namespace

TspSkinListView::TspSkinListView(QWidget* parent) : TspSkinCustomListView(parent), m_items(new QStandardItemModel(this)) {
  SetModel(m_items);
}

int TspSkinListView::AddColumn(const QString& caption, int width) {
  const int column = m_items->columnCount();
  m_items->setColumnCount(column + 1);
  m_items->setHeaderData(column, Qt::Horizontal, caption);
  // The section exists only once the column count has grown, so the width comes last.
  Header()->resizeSection(column, width);
  return column;
}

int TspSkinListView::AddItem(const QString& caption, const QStringList& subItems, int imageIndex) {
  QList<QStandardItem*> row;
  auto* first = new QStandardItem(caption);
  first->setData(imageIndex, kImageIndexRole);
  row << first;
  for (const QString& text : subItems) row << new QStandardItem(text);
  for (QStandardItem* item : row) item->setEditable(false);
  m_items->appendRow(row);
  // Goes over every row again, not just the new one.
  UpdateIcons();
  return m_items->rowCount() - 1;
}

void TspSkinListView::Clear() { m_items->removeRows(0, m_items->rowCount()); }

QString TspSkinListView::Caption(int item) const {
  const QStandardItem* first = m_items->item(item, 0);
  return first ? first->text() : QString();
}

void TspSkinListView::UpdateIcons() {
  // Icon view falls back to the small images when it has no large ones. With neither list, the
  // icons already set stay.
  TspPNGImageList* images = ViewStyle() == vsIcon && LargeImages() ? LargeImages() : SmallImages();
  if (!images) return;
  for (int row = 0; row < m_items->rowCount(); ++row) {
    QStandardItem* item = m_items->item(row, 0);
    const int index = item->data(kImageIndexRole).toInt();
    const QImage image = images->Image(index);
    item->setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
  }
}
