#pragma once

#include <QPointer>

#include "itemviews/OxbGroupHeaderView.h"
#include "itemviews/OxbGroups.h"
#include "itemviews/OxbView.h"


// The layout view of grouped collections: the view's selection, hover, click, double-click, hint, key and cursor
// rules applied to (position, group) pairs, with input offered to an optional group-header painter before the
// items see it. Concrete layouts supply where groups and items lie. A layout that also has an ungrouped form
// calls the OxbView forms of the overridden rules while it shows no groups.
class OxbGroupedView : public OxbView {
  Q_OBJECT
 public:
  explicit OxbGroupedView(QObject* parent = nullptr);
  ~OxbGroupedView() override;

  // The group whose header band (headerOnly) or whole band contains the point, with that band; null and the
  // rectangle untouched when none.
  virtual OxbGroup* GetGroupAt(int X, int Y, bool headerOnly, TRect& rect) = 0;
  virtual void MakeVisibleGrouped(OxbGroupedItemInfo pair, bool smooth) = 0;
  // The item cell at the point; item position -1 on a header, in a gap or outside.
  virtual OxbGroupedItemInfo GetItemAtGrouped(int X, int Y, TRect* cell) = 0;
  virtual TRect GetItemRectGrouped(OxbGroupedItemInfo pair) = 0;

  virtual OxbGroupedItemInfo GetActiveItemIndexGrouped(TRect* cell);
  virtual bool IsItemActiveGrouped(OxbGroupedItemInfo pair, const TRect& cell);
  virtual OxbItemView::OxbItemStateFlags GetItemStateGrouped(OxbGroupedItemInfo pair, const TRect& cell);
  OxbGroupHeaderView* GroupHeaderView() const { return m_groupHeaderView; }
  virtual void SetGroupHeaderView(OxbGroupHeaderView* value);
  // The nearest earlier / later group that is visible, expanded and not empty; -1 when none.
  virtual int FindPrevGroupIndex(int index);
  virtual int FindNextGroupIndex(int index);
  virtual bool GroupHitTest(int X, int Y, const TRect& rect, OxbGroup* group);

  int GetCursorAt(int X, int Y, bool& handled) override;
  void SetSkinData(TspSkinData* value) override;
  void ChangeSkinData() override;

  void DispatchMouseDown(TMouseButton button, TShiftState shift, int X, int Y) override;
  void DispatchMouseMove(TShiftState shift, int X, int Y) override;
  void DispatchMouseUp(TMouseButton button, TShiftState shift, int X, int Y) override;
  void DispatchMouseDblClick(TMouseButton button, TShiftState shift, int X, int Y) override;
  void DispatchMouseEnter(int X, int Y) override;
  void DispatchMouseLeave() override;
  void DispatchShowHint(int X, int Y) override;
  void DispatchKeyDown(int key, bool& handled) override;
  void DispatchKeyUp(int key, bool& handled) override;
  void DispatchKeyPress(int key, bool& handled) override;
  void DispatchKillFocus() override;

  // The grouped collection of the container, or null.
  OxbGroupedCollection* GroupedCollection() const;
  // The item a pair names, or null.
  OxbItem* ItemOfPair(OxbGroupedItemInfo pair) const;

 protected:
  OxbSelectedItems* CreateSelectedItems() override;
  void MakeFocusedVisible(OxbEventDescription* description) override;
  bool IsActiveItemChanged(int X, int Y) override;
  void AfterMouseDown(TMouseButton button, TShiftState shift, int X, int Y) override;
  void MouseClick(TMouseButton button, TShiftState shift, int X, int Y) override;
  // The header painter, when it is the view's focus target.
  OxbGroupHeaderView* FocusedHeader() const;

 private:
  // The pair under a point that the item painter accepts, else (-1, -1).
  OxbGroupedItemInfo AcceptedPairAt(TPoint p);
  bool IsNavigable(OxbGroup* group) const;

  QPointer<OxbGroupHeaderView> m_groupHeaderView;
};
