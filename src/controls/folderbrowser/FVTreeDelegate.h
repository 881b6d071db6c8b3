#pragma once

#include <QColor>
#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>

class TspPNGImageList;

// How the browser's tree draws its rows: the text black on the selected row and white elsewhere; with advanced
// drawing the selected row filled with the selected colour, odd visible rows with the second colour, and, when an
// expand-mark image list of at least two pictures is given, the node's own expand mark (picture 0 open, 1 closed)
// on a box of the row's colour left of its icon. Renaming a node goes to OnEdited instead of the model.
class FVTreeDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  struct Look {
    bool advanced = false;
    QColor second, selected;
    QPointer<TspPNGImageList> marks;
  };

  explicit FVTreeDelegate(QObject* parent = nullptr);

  // The row's fill: none keeps the tree's background.
  static std::optional<QColor> RowFill(const Look& look, bool selected, int visibleIndex);
  static QColor FontColor(bool selected) { return selected ? Qt::black : Qt::white; }

  Look look;
  // The visible index of a row (counted from 0) and whether the node is expanded.
  std::function<int(const QModelIndex&)> VisibleIndex;
  std::function<bool(const QModelIndex&)> IsExpanded;
  std::function<bool(const QModelIndex&)> HasChildren;
  std::function<void(const QModelIndex&, const QString&)> OnEdited;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // The tree's item height when it sets one.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};
