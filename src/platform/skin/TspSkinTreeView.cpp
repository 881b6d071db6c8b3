/*
 * Builds a tree of standard items whose children can be added as late as the moment a node is
 * opened. A flag stored on the item makes the model report children before there are any, so the
 * view offers the expand button. Qt's expanded and collapsed signals are turned into a question
 * that may be refused, followed by a notice.
 */
#include "platform/skin/TspSkinTreeView.h"

namespace {

// A node that may have children before it has any carries this flag; the view shows its expand button.
constexpr int kHasChildrenRole = Qt::UserRole + 0x7e1;

class LazyTreeModel : public QStandardItemModel {
 public:
  using QStandardItemModel::QStandardItemModel;
  bool hasChildren(const QModelIndex& parent) const override {
    // The flag can only add children to the answer; without it the real rows decide.
    if (parent.isValid() && data(parent, kHasChildrenRole).toBool()) return true;
    return QStandardItemModel::hasChildren(parent);
  }
};

}  // namespace

TspSkinTreeView::TspSkinTreeView(QWidget* parent) : TspSkinCustomTreeView(parent), m_model(new LazyTreeModel(this)) {
  setModel(m_model);
  SetReadOnly(true);
  // Connected after setModel, which gives the view a new selection model.
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { FireEvent(OnChange, this, ItemOf(current)); });
  connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
    if (m_reverting) return;
    bool allow = true;
    // The node is already open when the signal arrives, so a refusal closes it again, with
    // m_reverting keeping the collapse handler from raising its own events. The handler may add
    // the children here, before the row count is tested below.
    if (OnExpanding) OnExpanding(this, ItemOf(index), allow);
    if (!allow) {
      m_reverting = true;
      collapse(index);
      m_reverting = false;
      return;
    }
    // A node that turned out empty loses its button.
    if (QStandardItem* item = ItemOf(index); item && item->rowCount() == 0) item->setData(false, kHasChildrenRole);
    FireEvent(OnExpanded, this, ItemOf(index));
  });
  connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
    if (m_reverting) return;
    bool allow = true;
    if (OnCollapsing) OnCollapsing(this, ItemOf(index), allow);
    if (!allow) {
      m_reverting = true;
      expand(index);
      m_reverting = false;
      return;
    }
    FireEvent(OnCollapsed, this, ItemOf(index));
  });
}

QStandardItem* TspSkinTreeView::AddItem(QStandardItem* parent, const QString& text, bool hasChildren) {
  auto* item = new QStandardItem(text);
  item->setEditable(false);
  if (hasChildren) item->setData(true, kHasChildrenRole);
  (parent ? parent : m_model->invisibleRootItem())->appendRow(item);
  return item;
}

// Deletes the items, so node pointers obtained earlier must not be used afterwards.
void TspSkinTreeView::Clear() { m_model->clear(); }

QStandardItem* TspSkinTreeView::Selected() const { return ItemOf(currentIndex()); }

void TspSkinTreeView::SetSelected(QStandardItem* node) {
  setCurrentIndex(node ? node->index() : QModelIndex());
  if (node) scrollTo(node->index());
}

bool TspSkinTreeView::Expanded(QStandardItem* node) const { return node && isExpanded(node->index()); }

void TspSkinTreeView::SetExpanded(QStandardItem* node, bool value) {
  // Raises the same view signals as a click, so OnExpanding and OnCollapsing can refuse this
  // change too.
  if (node) setExpanded(node->index(), value);
}

bool TspSkinTreeView::HasChildren(const QStandardItem* node) {
  return node && (node->data(kHasChildrenRole).toBool() || node->rowCount() > 0);
}

void TspSkinTreeView::SetHasChildren(QStandardItem* node, bool value) {
  // Clearing the flag does not hide existing rows: a node that has some still reports children.
  if (node) node->setData(value, kHasChildrenRole);
}
