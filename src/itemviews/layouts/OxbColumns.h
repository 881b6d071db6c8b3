#pragma once

#include <QCursor>
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

#include "itemviews/OxbEventDescription.h"
#include "platform/Geometry.h"
#include "platform/VirtualKeys.h"

class OxbColumn;
class OxbDrawDescriptor;
class OxbLayoutSkinPainter;
class OxbStackView;

enum TSectionTrackState : int { tsTrackBegin = 0, tsTrackMove = 1, tsTrackEnd = 2 };

// The column list changed: insertion (-1, i), removal (i, -1), move (i, j).
class OxbColumnsChangeEventDesc : public OxbEventDescription {
 public:
  OxbColumnsChangeEventDesc(int oldIndex, int newIndex) : OldIndex(oldIndex), NewIndex(newIndex) {}
  int OldIndex;
  int NewIndex;
};

// The columns of a stack view and their header row: drawing it, the hot and pressed cells, resizing a column by
// dragging its right divider, clicks on a cell and the sort state the program reads. The view creates it, owns it
// and routes the header's mouse input to it.
class OxbColumns : public QObject {
  Q_OBJECT
 public:
  explicit OxbColumns(OxbStackView* view);
  ~OxbColumns() override;

  virtual int IndexOf(const OxbColumn* column) const;
  virtual void DrawHeaderCaption(OxbDrawDescriptor* descriptor, int index);
  virtual void DrawHeader(OxbDrawDescriptor* descriptor);
  virtual int GetColumnAt(int X, int Y);
  virtual OxbColumn* GetItem(int index) const;
  // The widths of the visible columns before index summed; 0 outside the list.
  virtual int GetColumnPosition(int index) const;
  virtual int GetCount() const { return int(m_columns.size()); }
  virtual bool GetIsColumnTracking() const { return m_trackingColumn >= 0; }
  virtual bool PointInHeaderArea(int X, int Y) const;
  virtual void ColumnChanged(OxbEventDescription* description);
  virtual void ColumnsChanged(OxbEventDescription* description);
  virtual void SetCapture();
  virtual void ReleaseCapture();
  virtual void MouseDown(TMouseButton button, TShiftState shift, int X, int Y);
  virtual void MouseMove(TShiftState shift, int X, int Y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int X, int Y);
  virtual void MouseDblClick(TMouseButton, TShiftState, int, int) {}
  virtual void MouseEnter(int, int) {}
  virtual void MouseLeave();
  virtual QString GetHintText(int X, int Y);
  virtual void DoShowHint(int X, int Y);

  void SetDragCursor(bool on);
  bool ForwardSort() const { return m_forwardSort; }
  void SetForwardSort(bool value);
  int SortedColumn() const { return m_sortedColumn; }
  void SetSortedColumn(int value);
  int MinColumnWidth() const { return m_minColumnWidth; }
  void SetMinColumnWidth(int value);
  const TRect& HeaderArea() const { return m_headerArea; }
  void SetHeaderArea(const TRect& value) { m_headerArea = value; }
  int Add(OxbColumn* column);
  void Insert(int index, OxbColumn* column);
  void Delete(int index);
  void Clear();
  void Move(int current, int newIndex);
  int FindFirstVisibleColumnIndex() const;
  int FindNextVisibleColumnIndex(int index) const;
  int FindPrevVisibleColumnIndex(int index) const;

  OxbStackView* View() const { return m_view; }
  OxbLayoutSkinPainter* LayoutPainter() const { return m_layoutPainter.get(); }
  int PressedColumn() const { return m_pressedColumn; }
  int HotColumn() const { return m_hotColumn; }
  int DividerColumn() const { return m_dividerColumn; }
  int TrackingColumn() const { return m_trackingColumn; }

  bool AllowColumnsDestroying = false;
  bool AllowColumnResize = true;
  int DeviderInterval = 7;
  std::function<void(QObject* Sender, int Section, int Width, TSectionTrackState State)> OnColumnTrack;
  std::function<void(QObject* Sender, int ColumnIndex)> OnClick;

 private:
  // The right divider within DeviderInterval of x, the rightmost such; -1 when none.
  int DividerAt(int X) const;
  void SetHotColumn(int value);
  void DrawHeaderSkinned(OxbDrawDescriptor* descriptor);
  void DrawHeaderPlain(OxbDrawDescriptor* descriptor);
  // The left edge of the visible columns in view coordinates (the items' left less the horizontal offset).
  int ColumnsLeft() const;
  void Repaint();

  OxbStackView* m_view;
  std::vector<OxbColumn*> m_columns;
  bool m_forwardSort = true;
  int m_sortedColumn = -1;
  int m_minColumnWidth = 10;
  int m_pressedColumn = -1;
  int m_hotColumn = -1;
  int m_dividerColumn = -1;
  int m_trackingColumn = -1;
  int m_dragStartX = 0;
  int m_dragStartWidth = 0;
  TRect m_headerArea;
  QCursor m_savedCursor;
  std::unique_ptr<OxbLayoutSkinPainter> m_layoutPainter;
};
