#pragma once

#include <vector>

#include "itemviews/OxbCollectionEvents.h"
#include "itemviews/OxbEventDescription.h"

class OxbCollection;
class OxbItem;
class OxbView;

// Which items are selected, as item indices in the order they were selected, plus the focused index.
//
// Two forms: the collection's own selection (the dispatcher, always global) and one per view. A global view
// selection keeps nothing of its own: queries and changes go to the dispatcher of the collection its view shows,
// and the dispatcher reports every change to all global view selections of that collection. So several views
// share one selection, while a private view selection belongs to its view alone.
class OxbSelectedItems : public OxbCollectionEvents {
 public:
  explicit OxbSelectedItems(OxbView* ownerView);
  explicit OxbSelectedItems(OxbCollection* ownerCollection);
  ~OxbSelectedItems() override;

  virtual void Select(int index);
  virtual void Deselect(int index);
  virtual bool IsSelected(int index);
  virtual void SelectAll();
  virtual void Clear();
  virtual void DoOnChange(OxbEventDescription* d);
  virtual void OnCollectionConnected();
  void OnCollectionBeginUpdate() override {}
  void OnCollectionEndUpdate() override {}
  void OnCollectionChange(OxbEventDescription* d) override;
  virtual int GetItemIndex(int position);
  virtual OxbItem* GetItem(int position);
  virtual OxbItem* GetFirstSelectedItem();
  virtual int GetCount();
  virtual int Find(int index) const;
  virtual void RemoveAt(int position);
  bool IsDispatcher() const { return m_ownerCollection != nullptr; }
  virtual bool GetMultiSelect();
  virtual void SetMultiSelect(bool value);
  bool Global() const { return m_global; }
  virtual void SetGlobal(bool value);
  int FocusedItemIndex() const { return m_focusedItemIndex; }
  virtual void SetFocusedItemIndex(int index);

  void BeginChange();
  void EndChange();
  bool IsChanging() const { return m_changeCount > 0; }

  // The dispatcher a global view selection acts on, or null when a link is missing.
  OxbSelectedItems* EffectiveDispatcher() const;
  OxbView* OwnerView() const { return m_ownerView; }
  OxbCollection* OwnerCollection() const { return m_ownerCollection; }

 protected:
  virtual void SelectionBeginChange() {}
  virtual void SelectionEndChange() {}
  // The collection whose items this selection indexes, or null.
  OxbCollection* IndexedCollection() const;
  // Reports a change with a description made here and dropped when the report returns.
  void Report(int index, OxbSelectionChangeKind kind);
  bool Delegates() const { return m_global && !IsDispatcher(); }
  void ShiftFocusedIndex(const OxbCollectionEventDesc& change);
  // True when this selection keeps no index that a change of the collection would shift or remove.
  virtual bool HoldsNoIndexes() const { return m_items.empty(); }

  std::vector<int> m_items;
  bool m_global = false;
  bool m_multiSelect = false;

 private:
  int m_focusedItemIndex = -1;
  int m_changeCount = 0;
  OxbView* m_ownerView = nullptr;
  OxbCollection* m_ownerCollection = nullptr;
};
