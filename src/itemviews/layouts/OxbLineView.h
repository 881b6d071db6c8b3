/*
 * Declares a single-line item view whose layout is fully described by an orientation, a cell size,
 * a spacing and a button size. The small private helpers translate these into distances along the
 * line, so that most code can be written once for both directions. The public part sets the layout
 * and scrolls; the protected overrides are where the base view asks for geometry, drawing and
 * input handling.
 */
#pragma once

#include <cstdint>

#include "itemviews/OxbView.h"

class OxbScButton;

// The filmstrip: one row (or column) of equal cells with a skinned scroll button at each end that scrolls while
// held. The container's scroll bar of the line's direction stays as a thin track; its own arrows are pushed
// outside the container so that only the line's buttons show.
class OxbLineView : public OxbView {
  Q_OBJECT
 public:
  enum OxbLineKind : std::uint8_t { lkHorizontal = 0, lkVertical = 1 };

  static const QString ScrollButtonLeftIconPrefix;
  static const QString ScrollButtonRightIconPrefix;
  static const QString ScrollButtonTopIconPrefix;
  static const QString ScrollButtonBottomIconPrefix;

  explicit OxbLineView(QObject* parent = nullptr);
  ~OxbLineView() override;

  OxbLineKind Orientation() const { return m_orientation; }
  void SetOrientation(OxbLineKind value);
  int ItemWidth() const { return m_itemWidth; }
  void SetItemWidth(int value);
  int ItemHeight() const { return m_itemHeight; }
  void SetItemHeight(int value);
  int ItemSpacing() const { return m_itemSpacing; }
  void SetItemSpacing(int value);
  bool AutoItemSize() const { return m_autoItemSize; }
  void SetAutoItemSize(bool value);
  int ButtonSize() const { return m_buttonSize; }
  void SetButtonSize(int value);
  int ArrowScrollDelay() const { return m_arrowScrollDelay; }
  void SetArrowScrollDelay(int value);
  int ArrowScrollSpeed() const { return m_arrowScrollSpeed; }
  void SetArrowScrollSpeed(int value);

  OxbScButton* GetScrollButtonLeft() const { return m_left; }
  OxbScButton* GetScrollButtonRight() const { return m_right; }
  OxbScButton* GetScrollButtonTop() const { return m_top; }
  OxbScButton* GetScrollButtonBottom() const { return m_bottom; }
  OxbAnimation& StartArrowScrollAnimation() { return m_startArrowScroll; }
  OxbAnimation& ArrowScrollAnimation() { return m_arrowScroll; }

  OxbItem* GetItemAt(int X, int Y, TRect* cell) override;
  TRect GetItemRect(int index) override;
  void MakeVisible(int index, bool smooth) override;
  void SetContainer(OxbContainer* value) override;
  void ChangeSkinData() override;
  // The bars keep their places along the sides when the container changes size.
  void OnResize() override;
  // Deliberately without effect: the mode chosen in the constructor stays in force for the life of
  // the view.
  void SetUpdateScrollMode(OxbUpdateScrollMode) override {}
  int GetScrollIncrementSizeX(bool forward, int position) override;
  int GetScrollIncrementSizeY(bool forward, int position) override;
  // A position in scroll coordinates, without leading offset or range check: index 3 with a step
  // of 55 gives 165.
  int GetItemPosition(int index) const { return index * Step(); }
  bool CanScrolling() const;
  TRect GetFirstButtonRect() const;
  TRect GetSecondButtonRect() const;
  void ItemShiftSelection(int index);
  // Called on a change of container, skin or size. An override must cope with a null container,
  // since detaching calls it too.
  virtual void UpdateScrollBarsPosition();

 protected:
  void DrawItems(OxbDrawDescriptor* descriptor) override;
  void DrawAfterItems(OxbDrawDescriptor* descriptor) override;
  virtual void DrawButtons(OxbDrawDescriptor* descriptor);
  TRect ComputeBackgroundRect() override;
  TRect ComputeVisibleArea() override { return ComputeBackgroundRect(); }
  TRect ComputeVisibleItemsRect() override;
  TSize ComputeItemsBound() override;
  void AfterMouseDown(TMouseButton button, TShiftState shift, int X, int Y) override;
  void KeyDown(int key, bool& handled) override;
  void AreaSelectionSelectItems() override;
  int SubControlsGetActiveLayoutAt(const TPoint& point, TRect& rect) override;
  void SubControlsOnEvent(OxbScEventDescription* description) override;
  virtual void ProcessArrowKey(int key, bool& handled);
  virtual void ProcessNavigateKey(int key, bool& handled);
  virtual void ProcessHotKey(int key, bool& handled);
  virtual void OnStartArrowScrollTick(OxbAnimation* sender);
  virtual void OnArrowScrollTick(OxbAnimation* sender);

 private:
  bool Horizontal() const { return m_orientation == lkHorizontal; }
  // The distance between the starts of neighbouring cells, 50 + 5 = 55 by default. It is used as a
  // divisor, so any new way of setting sizes must keep it above zero.
  int Step() const { return (Horizontal() ? m_itemWidth : m_itemHeight) + m_itemSpacing; }
  int ItemLength() const { return Horizontal() ? m_itemWidth : m_itemHeight; }
  int Offset() const { return Horizontal() ? ScrollOffsetX() : ScrollOffsetY(); }
  // Writing "class" here also declares the scroll bar type, so this header needs no include for
  // it.
  class TspSkinScrollBar* Bar() const;
  // The start and extent of the cells across the line.
  void AcrossSpan(int& start, int& extent);
  // Defined in the source file, so it can be used only there.
  template <class T>
  void Change(T& field, T value);

  OxbLineKind m_orientation = lkHorizontal;
  int m_itemWidth = 50, m_itemHeight = 50, m_itemSpacing = 5;
  bool m_autoItemSize = true;
  int m_buttonSize = 20;
  // Direction of the current hold, stored at the press and read by each repeat tick.
  bool m_arrowForward = true;
  int m_arrowScrollDelay = 200, m_arrowScrollSpeed = 100;
  // Used one after the other: the first waits out the delay, the second repeats the scrolling.
  // Both must be stopped to end a hold.
  OxbAnimation m_startArrowScroll, m_arrowScroll;
  // The view keeps these to recognise the sender of an event: m_right and m_bottom mean forward,
  // the other two backward.
  OxbScButton *m_left = nullptr, *m_right = nullptr, *m_top = nullptr, *m_bottom = nullptr;
};
