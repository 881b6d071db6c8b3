#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "itemviews/OxbGroupedView.h"

class OxbColumns;
struct OxbGroupedLayout;

// The list: one item per row, rows stacked from the top, each as wide as the view (or as its columns), scrolling
// vertically and, when the rows are wider than the view, horizontally. It lays out with its published values
// directly: row pitch ItemHeight + LineSpacing, one item per row.
class OxbStackView : public OxbGroupedView {
  Q_OBJECT
 public:
  explicit OxbStackView(QObject* parent = nullptr);
  ~OxbStackView() override;

  bool UseColumns() const { return m_useColumns; }
  void SetUseColumns(bool value);
  bool ShowColumnHeader() const { return m_showColumnHeader; }
  void SetShowColumnHeader(bool value);
  int ColumnHeaderHeight() const { return m_columnHeaderHeight; }
  void SetColumnHeaderHeight(int value);
  bool ShowInGroups() const { return m_showInGroups; }
  void SetShowInGroups(bool value);
  int GroupHeaderHeight() const { return m_groupHeaderHeight; }
  void SetGroupHeaderHeight(int value);
  int GroupBeforeSpacing() const { return m_groupBeforeSpacing; }
  void SetGroupBeforeSpacing(int value);
  int GroupAfterSpacing() const { return m_groupAfterSpacing; }
  void SetGroupAfterSpacing(int value);
  int LineSpacing() const { return m_lineSpacing; }
  void SetLineSpacing(int value);
  int ItemHeight() const { return m_itemHeight; }
  void SetItemHeight(int value);
  int ItemWidth() const { return m_itemWidth; }
  void SetItemWidth(int value);
  bool AutoItemWidth() const { return m_autoItemWidth; }
  void SetAutoItemWidth(bool value);
  bool AutoItemWidthByColumns() const { return m_autoItemWidthByColumns; }
  void SetAutoItemWidthByColumns(bool value);

  // Asked when the sorted column or its direction changes; the handler sets accept to allow a direction change.
  std::function<void(QObject* Sender, int ColumnIndex, bool& Accept)> OnSortColumn;
  // Asked for a column's best width on a double click on its divider.
  std::function<void(QObject* Sender, int ColumnIndex, int& NewWidth)> OnColumnFitSizeRequest;

  // The row width: the visible-items width, ItemWidth, or the columns' width.
  virtual int GetItemWidth();
  // The column set, made on first use.
  virtual OxbColumns* GetColumns();
  int GetColumnsWidth();
  // The left edge of a column in view coordinates; 0 outside the set.
  virtual int GetColumnOffset(int index);
  virtual void OnColumnChanged(OxbEventDescription* description);
  virtual void OnColumnsChanged(OxbEventDescription* description);
  bool MouseInHeader() const { return m_mouseInHeader; }

  void SetSkinData(TspSkinData* value) override;
  void SetSkinDataName(const QString& value) override;
  void ChangeSkinData() override;
  void UpdateViewportParams() override;
  void DispatchMouseDown(TMouseButton button, TShiftState shift, int X, int Y) override;
  void DispatchMouseMove(TShiftState shift, int X, int Y) override;
  void DispatchMouseUp(TMouseButton button, TShiftState shift, int X, int Y) override;
  void DispatchMouseEnter(int X, int Y) override;
  void DispatchMouseLeave() override;
  void DispatchShowHint(int X, int Y) override;
  int GetItemPosition(int index) const { return index * RowPitch(); }
  int GetItemPositionGrouped(OxbGroupedItemInfo pair) const;
  int GetGroupOffset(int index) const;
  void ItemShiftSelectionSimple(int index);
  void ItemShiftSelectionGrouped(OxbGroupedItemInfo pair);
  // The grouped rows as this view lays them out (no groups without a grouped collection).
  OxbGroupedLayout GroupedLayout() const;

  OxbItem* GetItemAt(int X, int Y, TRect* cell) override;
  TRect GetItemRect(int index) override;
  void MakeVisible(int index, bool smooth) override;
  int GetScrollIncrementSizeY(bool forward, int position) override;
  OxbGroup* GetGroupAt(int X, int Y, bool headerOnly, TRect& rect) override;
  void MakeVisibleGrouped(OxbGroupedItemInfo pair, bool smooth) override;
  OxbGroupedItemInfo GetItemAtGrouped(int X, int Y, TRect* cell) override;
  TRect GetItemRectGrouped(OxbGroupedItemInfo pair) override;
  void DispatchMouseDblClick(TMouseButton button, TShiftState shift, int X, int Y) override;

 protected:
  void DrawItems(OxbDrawDescriptor* descriptor) override;
  void DrawAfterItems(OxbDrawDescriptor* descriptor) override;
  virtual OxbColumns* CreateColumns();
  virtual void DrawItemsSimple(OxbDrawDescriptor* descriptor);
  enum OxbGroupDrawingMode : std::uint8_t { gdmAll = 0, gdmItems = 1, gdmAfterItems = 2 };
  virtual void DrawItemsGrouped(OxbDrawDescriptor* descriptor, OxbGroupDrawingMode mode);
  virtual TSize ComputeItemsBoundGrouped();
  virtual int ComputeGroupHeight(OxbGroup* group);
  virtual int GetScrollIncrementSizeYGrouped(bool forward, int position);
  virtual void AreaSelectionSelectItemsGrouped();
  virtual void ProcessArrowKeyGrouped(int key, bool& handled);
  virtual void ProcessNavigateKeyGrouped(int key, bool& handled);
  virtual TRect ComputeHeaderArea();
  TRect ComputeBackgroundRect() override;
  TRect ComputeVisibleArea() override { return ComputeBackgroundRect(); }
  TRect ComputeVisibleItemsRect() override;
  TSize ComputeItemsBound() override;
  virtual TSize ComputeItemsBoundSimple();
  virtual int GetScrollIncrementSizeYSimple(bool forward, int position);
  void MakeFocusedVisible(OxbEventDescription* description) override;
  bool IsActiveItemChanged(int X, int Y) override;
  void MouseClick(TMouseButton button, TShiftState shift, int X, int Y) override;
  void AfterMouseDown(TMouseButton button, TShiftState shift, int X, int Y) override;
  void KeyDown(int key, bool& handled) override;
  void AreaSelectionSelectItems() override;
  virtual void AreaSelectionSelectItemsSimple();
  virtual void ProcessArrowKey(int key, bool& handled);
  virtual void ProcessArrowKeySimple(int key, bool& handled);
  virtual void ProcessNavigateKey(int key, bool& handled);
  virtual void ProcessNavigateKeySimple(int key, bool& handled);
  virtual void ProcessHotKey(int key, bool& handled);

  int RowPitch() const { return m_itemHeight + m_lineSpacing; }

 private:
  void DrawOne(OxbDrawDescriptor* descriptor, int index);
  void DrawOneGrouped(OxbDrawDescriptor* descriptor, OxbGroupedItemInfo pair);
  bool Grouped() const { return m_showInGroups && GroupedCollection(); }
  // The header row is shown and takes the mouse.
  bool HeaderActive() const { return m_useColumns && m_showColumnHeader; }
  bool ColumnVisibleInView(int position, int width);
  // The area frame's top and bottom in content positions; false when the frame misses the rows.
  bool ContentFrame(int& top, int& bottom);
  template <class T>
  void Change(T& field, T value);

  bool m_useColumns = false;
  bool m_showColumnHeader = false;
  int m_columnHeaderHeight = 20;
  bool m_showInGroups = false;
  int m_groupHeaderHeight = 20, m_groupBeforeSpacing = 10, m_groupAfterSpacing = 10;
  int m_lineSpacing = 5;
  int m_itemHeight = 20;
  int m_itemWidth = 20;
  bool m_autoItemWidth = true;
  bool m_autoItemWidthByColumns = true;
  bool m_mouseInHeader = false;
  // While a divider drag narrows the columns short of the right edge, the bars stay as they are.
  bool m_lightRecompute = false;
  std::unique_ptr<OxbColumns> m_columns;
};
