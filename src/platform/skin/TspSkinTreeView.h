#pragma once

#include <QStandardItemModel>
#include <functional>

#include "platform/skin/TspSkinCustomTreeView.h"

// The pack's tree view with items of its own (a QStandardItemModel): nodes are QStandardItems. OnChange follows a
// change of the selected node; OnExpanding and OnCollapsing come before a node opens or closes and may refuse it
// (AllowExpansion, AllowCollapse); OnExpanded and OnCollapsed come after. A node added with HasChildren shows an
// expand button before its children exist, so OnExpanding can fill it on demand.
class TspSkinTreeView : public TspSkinCustomTreeView {
  Q_OBJECT
 public:
  using TNodeEvent = std::function<void(QObject* Sender, QStandardItem* Node)>;
  using TNodeAllowEvent = std::function<void(QObject* Sender, QStandardItem* Node, bool& Allow)>;

  explicit TspSkinTreeView(QWidget* parent = nullptr);

  QStandardItemModel* Items() const { return m_model; }
  // Adds a node under parent (at the top level without one) and returns it.
  QStandardItem* AddItem(QStandardItem* parent, const QString& text, bool hasChildren = false);
  void Clear();
  QStandardItem* Selected() const;
  void SetSelected(QStandardItem* node);
  bool Expanded(QStandardItem* node) const;
  void SetExpanded(QStandardItem* node, bool value);
  // Whether the node shows an expand button before its children exist (set by AddItem, cleared when it opens
  // empty); also for nodes made by the caller and appended in bulk.
  static bool HasChildren(const QStandardItem* node);
  static void SetHasChildren(QStandardItem* node, bool value);

  TNodeEvent OnChange, OnExpanded, OnCollapsed;
  TNodeAllowEvent OnExpanding, OnCollapsing;

 private:
  QStandardItem* ItemOf(const QModelIndex& index) const { return m_model->itemFromIndex(index); }

  QStandardItemModel* m_model;
  bool m_reverting = false;
};
