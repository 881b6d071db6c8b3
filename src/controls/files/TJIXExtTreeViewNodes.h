#pragma once

#include "controls/files/TJIXExtTreeViewNode.h"

#include <QString>

#include <memory>
#include <vector>

// The nodes of a tree view (its Items). The flat list owns every node; a node's place in it is its absolute
// index. Adding, deleting and moving lay the tree out again unless an update is in progress.
class TJIXExtTreeViewNodes {
 public:
  explicit TJIXExtTreeViewNodes(TJIXExtTreeView* owner) : m_treeView(owner) {}
  ~TJIXExtTreeViewNodes();
  TJIXExtTreeViewNodes(const TJIXExtTreeViewNodes&) = delete;
  TJIXExtTreeViewNodes& operator=(const TJIXExtTreeViewNodes&) = delete;

  TJIXExtTreeView* TreeView() const { return m_treeView; }
  TJIXExtTreeViewNode* GetItem(int index) const;
  int GetItemsCount() const { return static_cast<int>(m_items.size()); }
  TJIXExtTreeViewNode* GetFirstNode() const { return m_first; }
  TJIXExtTreeViewNode* GetLastTopNode() const { return m_last; }
  int IndexOf(const TJIXExtTreeViewNode* node) const;

  TJIXExtTreeViewNode* Add(TJIXExtTreeViewNode* sibling, const QString& text);
  TJIXExtTreeViewNode* AddFirst(TJIXExtTreeViewNode* sibling, const QString& text);
  TJIXExtTreeViewNode* AddChild(TJIXExtTreeViewNode* parent, const QString& text);
  TJIXExtTreeViewNode* AddChildFirst(TJIXExtTreeViewNode* parent, const QString& text);
  TJIXExtTreeViewNode* Insert(TJIXExtTreeViewNode* sibling, const QString& text);
  void Delete(TJIXExtTreeViewNode* node);
  void Clear();

  // Updates nest: only the outermost EndUpdate lays the tree out.
  void BeginUpdate() { ++m_updating; }
  void EndUpdate();
  bool Updating() const { return m_updating > 0; }

 private:
  friend class TJIXExtTreeViewNode;
  friend class TJIXExtTreeView;

  TJIXExtTreeViewNode* AddNode(TJIXExtTreeViewNode* parent, TJIXExtTreeViewNode* before, const QString& text);
  // Links node in before `before` among parent's children (or the top-level nodes); at the end without one.
  void LinkBefore(TJIXExtTreeViewNode* node, TJIXExtTreeViewNode* before, TJIXExtTreeViewNode* parent);
  // Takes node out of its sibling list and clears its sibling links; its subtree stays with it.
  void Unlink(TJIXExtTreeViewNode* node);
  // Relinks the children of parent (the top level without one) in the given order.
  void Relink(TJIXExtTreeViewNode* parent, const std::vector<TJIXExtTreeViewNode*>& order);
  void Relayout() const;
  void UpdateHasChildNodes() const;
  // Puts the flat list in display order of the whole tree, so that it follows a move.
  void ReorderFlatList();

  std::vector<std::unique_ptr<TJIXExtTreeViewNode>> m_items;
  TJIXExtTreeViewNode* m_first = nullptr;  // first and last top-level nodes
  TJIXExtTreeViewNode* m_last = nullptr;
  int m_updating = 0;
  TJIXExtTreeView* m_treeView;
};
