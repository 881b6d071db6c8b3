#pragma once

#include <vector>

#include "itemviews/OxbGroups.h"
#include "itemviews/OxbSelectedItems.h"

class OxbSelectionChangeEventDescGrouped : public OxbEventDescription {
 public:
  OxbSelectionChangeEventDescGrouped(OxbGroupedItemInfo item, OxbSelectionChangeKind kind) : Item(item), Kind(kind) {}
  OxbGroupedItemInfo Item;
  OxbSelectionChangeKind Kind;
};

// The selection of a grouped collection: besides the selected global indices, the selected (position, group)
// pairs and a focused pair, kept consistent with each other. Selecting an index selects every occurrence of its
// item; selecting a pair selects its index; the last occurrence deselected deselects the index.
class OxbSelectedItemsGrouped : public OxbSelectedItems {
 public:
  using OxbSelectedItems::OxbSelectedItems;

  using OxbSelectedItems::Deselect;
  using OxbSelectedItems::Find;
  using OxbSelectedItems::IsSelected;
  using OxbSelectedItems::Select;
  void Select(int index) override;
  void Deselect(int index) override;
  void SelectAll() override { SelectAll(false); }
  void Clear() override;
  void OnCollectionChange(OxbEventDescription* d) override;
  void SetMultiSelect(bool value) override;
  void SetGlobal(bool value) override;
  void SetFocusedItemIndex(int index) override;

  virtual void Select(OxbGroupedItemInfo pair);
  virtual void Deselect(OxbGroupedItemInfo pair);
  virtual bool IsSelected(OxbGroupedItemInfo pair);
  virtual void SelectAll(bool shownOnly);
  virtual int Find(OxbGroupedItemInfo pair) const;
  virtual void RemoveGroupedAt(int position);
  virtual int GetCountGrouped();
  virtual void SetFocusedItemIndexGrouped(OxbGroupedItemInfo pair);
  virtual OxbGroupedItemInfo GetItemIndexGrouped(int position);
  virtual OxbItem* GetItemGrouped(int position);
  virtual OxbItem* GetFirstSelectedItemGrouped();
  OxbGroupedItemInfo FocusedItemIndexGrouped() const { return m_focusedPair; }

  OxbGroupedCollection* GetGroupedCollection() const;

 protected:
  bool HoldsNoIndexes() const override { return OxbSelectedItems::HoldsNoIndexes() && m_pairs.empty(); }

 private:
  OxbSelectedItemsGrouped* GroupedDispatcher() const;
  std::vector<OxbGroupedItemInfo> Occurrences(int global) const;
  void ReportGrouped(OxbGroupedItemInfo pair, OxbSelectionChangeKind kind);
  void DeselectAllPairsBackwards(size_t keep);
  void ShiftPairsInGroup(const OxbGroupEventDesc& d);
  void ShiftPairGroups(const OxbGroupsEventDesc& d);

  OxbGroupedItemInfo m_focusedPair;
  std::vector<OxbGroupedItemInfo> m_pairs;
};
