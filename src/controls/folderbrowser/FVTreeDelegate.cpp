/*
 * Paints tree rows with optional fills and expand marks, and routes a finished edit to a callback.
 * paint() asks RowFill for a colour, covers the whole row, lets the base class draw icon and text
 * over it, and then redraws or replaces the expand button that the fill has hidden. Callbacks
 * supply what the tree knows; where they are unset, a row counts as index 0, closed and childless.
 */
#include "controls/folderbrowser/FVTreeDelegate.h"

#include "platform/skin/TspPNGImageList.h"
#include "platform/skin/TspSkinCustomTreeView.h"

#include <QLineEdit>
#include <QPainter>
#include <QTreeView>

FVTreeDelegate::FVTreeDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

std::optional<QColor> FVTreeDelegate::RowFill(const Look& look, bool selected, int visibleIndex) {
  if (!look.advanced) return std::nullopt;
  if (selected) return look.selected;
  // Counting starts at 0, so row 0 keeps the background, row 1 gets the second colour and row 2
  // the background again.
  if (visibleIndex % 2 == 1) return look.second;
  return std::nullopt;
}

void FVTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const bool selected = option.state & QStyle::State_Selected;
  const int visible = VisibleIndex ? VisibleIndex(index) : 0;
  QStyleOptionViewItem own = option;
  const std::optional<QColor> fill = RowFill(look, selected, visible);
  if (fill) {
    // The whole row, the indentation included.
    painter->fillRect(QRect(0, option.rect.top(), option.rect.right() + 1, option.rect.height()), *fill);
    // Left on, this state would make the style paint its own selection over the fill.
    own.state &= ~QStyle::State_Selected;
  }
  // Both roles are set because the style picks one by the selected state, which may just have been
  // cleared.
  own.palette.setColor(QPalette::Text, FontColor(selected));
  own.palette.setColor(QPalette::HighlightedText, FontColor(selected));
  QStyledItemDelegate::paint(painter, own, index);

  const bool children = HasChildren && HasChildren(index);
  const bool marks = look.advanced && look.marks && look.marks->Count() >= 2;
  const auto* tree = qobject_cast<const QTreeView*>(option.widget);
  if (fill && children && !marks && tree) {
    // The fill covered the tree's own expand button: draw it again on top.
    QStyleOption branch;
    branch.initFrom(tree);
    branch.rect = QRect(option.rect.left() - tree->indentation(), option.rect.top(), tree->indentation(), option.rect.height());
    branch.state = QStyle::State_Item | QStyle::State_Children;
    if (IsExpanded && IsExpanded(index)) branch.state |= QStyle::State_Open;
    tree->style()->drawPrimitive(QStyle::PE_IndicatorBranch, &branch, painter, tree);
  }
  if (!marks || !children) return;
  // The box sits where the tree draws its own expand button, in the indentation left of the icon.
  const QRect box(option.rect.left() - 20, option.rect.top(), 19, option.rect.height());
  // Covers the tree's own button, so that two marks do not overlap.
  painter->fillRect(box, fill ? *fill : option.palette.color(QPalette::Base));
  const int picture = IsExpanded && IsExpanded(index) ? 0 : 1;
  // Centred in the first 16 of the box's 19 pixels: a mark 10 wide starts 3 pixels in.
  const int x = box.left() + (16 - look.marks->Width()) / 2;
  const int y = box.top() + (box.height() - look.marks->Height()) / 2;
  look.marks->Draw(*painter, x, y, picture);
}

void FVTreeDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  auto* line = qobject_cast<QLineEdit*>(editor);
  if (!line || !OnEdited) {
    QStyledItemDelegate::setModelData(editor, model, index);
    return;
  }
  OnEdited(index, line->text());
}

QSize FVTreeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  // A height of 0 leaves the base class's hint in force.
  if (const int height = TspSkinCustomTreeView::ItemHeightOf(option.widget)) size.setHeight(height);
  return size;
}
