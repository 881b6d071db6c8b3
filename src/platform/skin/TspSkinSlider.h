#pragma once

#include <QAbstractSlider>

#include "platform/skin/TspSkinnable.h"

class TspDataSkinSlider;

// The pack's slider ("slider" by default; the adjustment sliders use entries whose track shows the effect): an
// integer Value between MinValue and MaxValue (0..100 to start with). A value set from code is clamped into the
// range, and OnChange follows a change of the value only when it really changed, from the user or from code.
// It is a QAbstractSlider: the arrow keys step by Step, Page Up and Down by PageSize, Home and End go to the ends,
// the wheel steps (after OnMouseWheelUp and OnMouseWheelDown, which can take the wheel for themselves). A press on
// the track jumps the thumb there and drags it from there.
//
// Skin geometry: "skinrect" stretched along the slider; the thumb's centre runs along "trackarea" (relative to
// it); "progressrect" fills the track from the origin (0 when the range holds it, else the minimum) to the thumb.
// The thumb shows "activethumbrect" while hot or focused, "downthumbrect" while dragged. A vertical slider shows
// the same pictures turned, its minimum at the bottom.
class TspSkinSlider : public QAbstractSlider, public TspSkinnable {
  Q_OBJECT
 public:
  explicit TspSkinSlider(QWidget* parent = nullptr);

  int MinValue() const { return minimum(); }
  void SetMinValue(int value) { setMinimum(value); }
  int MaxValue() const { return maximum(); }
  void SetMaxValue(int value) { setMaximum(value); }
  int Value() const { return value(); }
  void SetValue(int value) { setValue(value); }
  int Step() const { return singleStep(); }
  void SetStep(int value) { setSingleStep(value); }
  int PageSize() const { return pageStep(); }
  void SetPageSize(int value) { setPageStep(value); }
  bool Vertical() const { return orientation() == Qt::Vertical; }
  void SetVertical(bool value);
  bool UseSkinSize() const { return m_useSkinSize; }
  void SetUseSkinSize(bool value);

  void ChangeSkinData() override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // The thumb's rectangle and the value at a point, in client coordinates.
  QRect ThumbRect() const;
  int ValueAt(const QPoint& point) const;

  TNotifyEvent OnChange;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void CalcSize(int& width, int& height) override;
  bool UseSkinImage() const override;
  void CreateControlSkinImage(QImage& image) override;
  void CreateControlDefaultImage(QImage& image) override;

 private:
  const TspDataSkinSlider* SliderEntry() const;
  // Positions along the slider's own axis (turned for a vertical slider): where the thumb centre runs.
  void TravelSpan(int& start, int& end) const;
  int Length() const { return Vertical() ? height() : width(); }
  int Cross() const { return Vertical() ? width() : height(); }
  int CentreOf(int value) const;
  QSize ThumbSize() const;
  // Maps a rectangle in the slider's own (horizontal) axis to client coordinates.
  QRect ToClient(const QRect& along) const;
  void DrawHorizontal(QPainter& painter, const TspDataSkinSlider* entry);

  bool m_useSkinSize = true;
  bool m_thumbHot = false;
  int m_grabOffset = 0;
};
