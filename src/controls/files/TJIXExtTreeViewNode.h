#pragma once

#include "controls/files/TJIXExtTreeSubItems.h"
#include "platform/Color.h"
#include "platform/Geometry.h"

#include <QString>

#include <cstdint>
#include <memory>

class QObject;
class TJIXExtTreeView;
class TJIXExtTreeViewNodes;

// Check state of a node. Mixed is computed for a parent whose leaves disagree and is never set directly.
enum TJIXCheckState : std::uint8_t { csUnchecked = 0, csChecked = 1, csMixed = 2 };
// Where MoveTo places a node relative to its destination.
enum TNodeAttachMode : int { naAdd, naAddFirst, naAddChild, naAddChildFirst, naInsert };
// The parts of a row DisplayRect answers for.
enum TDisplayCode : int { drBounds, drIcon, drLabel, drSelectBounds };

// One node of a tree view. The children form a doubly linked list entered at the parent's first child; the
// collection owns every node and creates them. A node asks its tree view to repaint or to lay out again after a
// change it makes.
class TJIXExtTreeViewNode {
 public:
  explicit TJIXExtTreeViewNode(TJIXExtTreeViewNodes* owner);
  ~TJIXExtTreeViewNode();
  TJIXExtTreeViewNode(const TJIXExtTreeViewNode&) = delete;
  TJIXExtTreeViewNode& operator=(const TJIXExtTreeViewNode&) = delete;

  // Fields.
  const QString& Text() const { return m_text; }
  void SetText(const QString& value);
  int ImageIndex() const { return m_imageIndex; }
  void SetImageIndex(int value);
  int SelectedIndex() const { return m_selectedIndex; }
  void SetSelectedIndex(int value);
  TColor BGColor() const { return m_bgColor; }
  void SetBGColor(TColor value);
  bool UseBGColor() const { return m_useBGColor; }
  void SetUseBGColor(bool value);
  TJIXExtTreeSubItems& SubItems() { return *m_subItems; }
  const TJIXExtTreeSubItems& SubItems() const { return *m_subItems; }
  TJIXExtTreeView* TreeView() const { return m_treeView; }
  TJIXExtTreeViewNodes* Owner() const { return m_owner; }
  void* Data = nullptr;  // the host's; never read or freed by the tree
  void ItemChange(QObject* sender);

  // Structure.
  TJIXExtTreeViewNode* Parent() const { return m_parent; }
  TJIXExtTreeViewNode* GetFirstChild() const { return m_firstChild; }
  TJIXExtTreeViewNode* GetLastChild() const { return m_lastChild; }
  TJIXExtTreeViewNode* GetNextSibling() const { return m_next; }
  TJIXExtTreeViewNode* GetPrevSibling() const { return m_prev; }
  TJIXExtTreeViewNode* GetNextChild(const TJIXExtTreeViewNode* child) const;
  TJIXExtTreeViewNode* GetPrevChild(const TJIXExtTreeViewNode* child) const;
  TJIXExtTreeViewNode* GetNext() const;
  TJIXExtTreeViewNode* GetNextVisible() const;
  TJIXExtTreeViewNode* GetPrev() const;
  TJIXExtTreeViewNode* GetPrevVisible() const;
  TJIXExtTreeViewNode* GetChildItem(int index) const;
  bool GetVisible() const;
  int GetIndex() const;
  int GetCount() const;
  bool GetHasChildren() const { return m_firstChild != nullptr; }
  int GetLevel() const;
  int GetAbsoluteIndex() const;
  bool IsFirstNode() const { return !m_parent && !m_prev; }
  bool HasAsParent(const TJIXExtTreeViewNode* node) const { return node && m_parent == node; }
  int IndexOf(const TJIXExtTreeViewNode* child) const;
  // True when node is this one or lies below it.
  bool Contains(const TJIXExtTreeViewNode* node) const;

  // Checks.
  TJIXCheckState Checked() const { return m_checked; }
  void SetChecked(TJIXCheckState value);
  void SetCheckChild(TJIXCheckState value);
  TJIXCheckState GetState() const;

  // Expansion and selection.
  bool Expanded() const { return m_expanded; }
  void SetExpanded(bool value);
  void Expand(bool recurse);
  void Collapse(bool recurse);
  bool Selected() const { return m_selected; }
  void SetSelected(bool value);

  void Delete();
  void DeleteChildren();
  void MakeVisible();
  void MoveTo(TJIXExtTreeViewNode* destination, TNodeAttachMode mode);
  void EditText();
  TRect DisplayRect(TDisplayCode code) const;

 private:
  friend class TJIXExtTreeViewNodes;
  friend class TJIXExtTreeView;

  void Repaint() const;
  void RepaintWhenVisible() const;
  // Stores GetState in every ancestor without notifications.
  void RecomputeAncestorStates();

  TJIXExtTreeViewNode* m_prev = nullptr;
  TJIXExtTreeViewNode* m_next = nullptr;
  TJIXExtTreeViewNode* m_parent = nullptr;
  TJIXExtTreeViewNode* m_firstChild = nullptr;
  TJIXExtTreeViewNode* m_lastChild = nullptr;  // kept so that appending costs no walk
  TColor m_bgColor = clWhite;
  TJIXCheckState m_checked = csUnchecked;
  bool m_expanded = false;
  TJIXExtTreeView* m_treeView = nullptr;
  int m_imageIndex = -1;
  TJIXExtTreeViewNodes* m_owner = nullptr;
  bool m_selected = false;
  int m_selectedIndex = -1;
  std::unique_ptr<TJIXExtTreeSubItems> m_subItems;
  QString m_text;
  bool m_useBGColor = false;
  mutable int m_row = -1;  // place in the tree view's row cache while visible
};
