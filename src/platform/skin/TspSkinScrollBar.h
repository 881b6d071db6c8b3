#pragma once

#include <QScrollBar>
#include <QTimer>

#include "platform/skin/TspSkinTypes.h"
#include "platform/skin/TspSkinnable.h"

class TspDataSkinScrollBarControl;

// The pack's scroll bar, drawn from a scroll-bar entry ("vscrollbar" or "hscrollbar" by Kind). It is a real
// QScrollBar, so Qt's scroll areas can use it as theirs, and it speaks the class library's range as well:
//
//   Min, Max      the range of the content; Position runs from Min to Max - PageSize + 1 (Max without a page),
//   PageSize      the visible part, which also sizes the thumb,
//   SmallChange   the arrow buttons' step, LargeChange the step of a click on the track (0: a page).
//
// In Qt's terms minimum() is Min, maximum() is the last position and pageStep() is PageSize. A position set out of
// range is clamped, and OnChange follows every change of the position, from the user or from code.
//
// The arrow at the end (bottom or right) is the "up" button: it moves the position forward; the one at the start
// is the "down" button. When OnUpButtonClick or OnDownButtonClick is set, a press (and its auto-repeat) raises it
// in place of the bar's own step, for owners that step by their own increments.
//
// Skin geometry: "skinrect" stretched over the bar; "trackarea" (relative to it) is where the thumb runs, and the
// margins before and after it hold the two buttons; the thumb picture stretches along the bar between
// "thumboffset1" and "thumboffset2". In Both mode a horizontal bar keeps a square at its right end free for the
// corner where it meets a vertical bar, and draws from BothSkinDataName's entry ("bothhscrollbar").
class TspSkinScrollBar : public QScrollBar, public TspSkinnable {
  Q_OBJECT
 public:
  explicit TspSkinScrollBar(QWidget* parent = nullptr);
  explicit TspSkinScrollBar(TScrollBarKind kind, QWidget* parent = nullptr);

  TScrollBarKind Kind() const { return orientation() == Qt::Vertical ? sbVertical : sbHorizontal; }
  void SetKind(TScrollBarKind value);
  int Min() const { return minimum(); }
  void SetMin(int value);
  int Max() const;
  void SetMax(int value);
  int PageSize() const { return pageStep(); }
  void SetPageSize(int value);
  int Position() const { return value(); }
  void SetPosition(int value) { setValue(value); }
  int SmallChange() const { return singleStep(); }
  void SetSmallChange(int value) { setSingleStep(qMax(1, value)); }
  int LargeChange() const { return m_largeChange; }
  void SetLargeChange(int value) { m_largeChange = qMax(0, value); }
  // Sets position, range and page at once; OnChange only when the position changed.
  void SetRange(int min, int max, int pageSize, int position);

  bool Both() const { return m_both; }
  void SetBoth(bool value);
  QString BothSkinDataName() const { return m_bothSkinDataName; }
  void SetBothSkinDataName(const QString& value);
  // The bar's thickness without a skin (0: the style's); with a skin the entry's picture decides.
  int DefaultWidth() const { return m_defaultWidth; }
  void SetDefaultWidth(int value);
  int DefaultHeight() const { return m_defaultHeight; }
  void SetDefaultHeight(int value);

  void ChangeSkinData() override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  TNotifyEvent OnChange, OnUpButtonClick, OnDownButtonClick;

  // The parts of the bar, in client coordinates.
  enum class Part { None, DownButton, UpButton, TrackBefore, TrackAfter, Thumb };
  QRect PartRect(Part part) const;
  Part PartAt(const QPoint& point) const;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void sliderChange(SliderChange change) override;
  bool UseSkinImage() const override;
  void CreateControlSkinImage(QImage& image) override;
  void CreateControlDefaultImage(QImage& image) override;

 private:
  const TspDataSkinScrollBarControl* BarEntry() const;
  int Thickness() const;
  // Along the bar: where the track starts and ends, and the thumb's position and length.
  void TrackSpan(int& start, int& end) const;
  QRect ThumbRect() const;
  QRect CornerRect() const;
  int ValueAt(int pixel) const;
  void StepAction(Part part);
  void RepeatStep();
  void Init();

  int m_largeChange = 0;
  bool m_both = false;
  QString m_bothSkinDataName = QStringLiteral("bothhscrollbar");
  int m_defaultWidth = 0, m_defaultHeight = 0;
  Part m_hot = Part::None, m_pressed = Part::None;
  int m_grabOffset = 0;
  QPoint m_pressPoint;
  QTimer m_repeat;
};
