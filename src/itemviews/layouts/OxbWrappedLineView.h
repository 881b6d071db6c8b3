#pragma once

#include <cstdint>

#include "itemviews/OxbGroupedView.h"

struct OxbGroupedLayout;

// The grid: cells of one size left to right, wrapping into rows that scroll vertically. The auto-size rule
// stretches either the cells or the gaps so that the rows fill the width, within AutoSizeRange. Only four
// effective values (s, l, w, h) govern the layout; they are derived from the published ones on every
// recomputation of the viewport. Drawing, hit test and scroll step are arithmetic on rows and columns, so their
// cost follows the visible cells, not the number of items.
class OxbWrappedLineView : public OxbGroupedView {
  Q_OBJECT
 public:
  enum OxbAutoSizeKind : std::uint8_t {
    askNone = 0,
    askResizeItems = 1,
    askResizeSpacings = 2,
    askResizeItemsProportional = 3,
    askResizeSpacingsProportional = 4,
  };

  explicit OxbWrappedLineView(QObject* parent = nullptr);

  bool ShowInGroups() const { return m_showInGroups; }
  void SetShowInGroups(bool value);
  int GroupHeaderHeight() const { return m_groupHeaderHeight; }
  void SetGroupHeaderHeight(int value);
  int GroupBeforeSpacing() const { return m_groupBeforeSpacing; }
  void SetGroupBeforeSpacing(int value);
  int GroupAfterSpacing() const { return m_groupAfterSpacing; }
  void SetGroupAfterSpacing(int value);
  int ItemSpacing() const { return m_itemSpacing; }
  void SetItemSpacing(int value);
  int LineSpacing() const { return m_lineSpacing; }
  void SetLineSpacing(int value);
  int ItemWidth() const { return m_itemWidth; }
  void SetItemWidth(int value);
  int ItemHeight() const { return m_itemHeight; }
  void SetItemHeight(int value);
  int AutoSizeRange() const { return m_autoSizeRange; }
  void SetAutoSizeRange(int value);
  OxbAutoSizeKind AutoSizeKind() const { return m_autoSizeKind; }
  void SetAutoSizeKind(OxbAutoSizeKind value);

  // The effective values.
  int EffectiveItemSpacing() const { return m_s; }
  int EffectiveLineSpacing() const { return m_l; }
  int EffectiveItemWidth() const { return m_w; }
  int EffectiveItemHeight() const { return m_h; }

  OxbGroup* GetGroupAt(int X, int Y, bool headerOnly, TRect& rect) override;
  void MakeVisibleGrouped(OxbGroupedItemInfo pair, bool smooth) override;
  OxbGroupedItemInfo GetItemAtGrouped(int X, int Y, TRect* cell) override;
  TRect GetItemRectGrouped(OxbGroupedItemInfo pair) override;
  void DispatchMouseDblClick(TMouseButton button, TShiftState shift, int X, int Y) override;

  OxbItem* GetItemAt(int X, int Y, TRect* cell) override;
  TRect GetItemRect(int index) override;
  void MakeVisible(int index, bool smooth) override;
  int GetScrollIncrementSizeY(bool forward, int position) override;
  virtual int ComputeItemsInLineCount() const;
  int GetItemPosition(int index) const;
  int GetItemPositionGrouped(OxbGroupedItemInfo pair) const;
  int GetGroupOffset(int index) const;
  void ItemShiftSelectionGrouped(OxbGroupedItemInfo pair);
  // The grouped rows as this grid lays them out (no groups without a grouped collection).
  OxbGroupedLayout GroupedLayout() const;
  virtual void UpdateAutoSize();
  void ItemShiftSelectionSimple(int index);

 protected:
  enum OxbGroupDrawingMode : std::uint8_t { gdmAll = 0, gdmItems = 1, gdmAfterItems = 2 };
  void DrawItems(OxbDrawDescriptor* descriptor) override;
  void DrawAfterItems(OxbDrawDescriptor* descriptor) override;
  // Rows of cells from the top; groups draw headers between them and fill at once.
  bool FillsBackgroundByRows() const override { return !m_showInGroups; }
  virtual void DrawItemsGrouped(OxbDrawDescriptor* descriptor, OxbGroupDrawingMode mode);
  void UpdateVisibleItemsRect() override;
  TRect ComputeBackgroundRect() override;
  TRect ComputeVisibleArea() override { return ComputeBackgroundRect(); }
  TRect ComputeVisibleItemsRect() override;
  TSize ComputeItemsBound() override;
  void MakeFocusedVisible(OxbEventDescription* description) override;
  bool IsActiveItemChanged(int X, int Y) override;
  void MouseClick(TMouseButton button, TShiftState shift, int X, int Y) override;
  void AfterMouseDown(TMouseButton button, TShiftState shift, int X, int Y) override;
  void KeyDown(int key, bool& handled) override;
  void AreaSelectionSelectItems() override;
  virtual void ProcessArrowKey(int key, bool& handled);
  virtual void ProcessNavigateKey(int key, bool& handled);
  virtual void ProcessHotKey(int key, bool& handled);

 private:
  void DrawOne(OxbDrawDescriptor* descriptor, int index);
  bool Grouped() const { return m_showInGroups && GroupedCollection(); }
  // The column at horizontal offset dx from the items' left, or -1 in a gap or past the last column.
  int ColumnAt(int dx) const;
  int RowPitch() const { return m_h + m_l; }
  int ColumnPitch() const { return m_w + m_s; }
  // Runs a property change inside the update bracket, recomputing the effective values when asked.
  template <class T>
  void Change(T& field, T value, bool autoSize);

  int m_itemSpacing = 0, m_lineSpacing = 0, m_itemWidth = 50, m_itemHeight = 50, m_autoSizeRange = 10;
  OxbAutoSizeKind m_autoSizeKind = askNone;
  bool m_showInGroups = false;
  int m_groupHeaderHeight = 20, m_groupBeforeSpacing = 10, m_groupAfterSpacing = 10;
  int m_s = 0, m_l = 0, m_w = 50, m_h = 50;
};
