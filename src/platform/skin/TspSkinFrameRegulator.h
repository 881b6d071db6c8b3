#pragma once

#include "platform/skin/TspSkinCustomControl.h"

// The pack's round regulator ("frameregulator" by default): a dial whose pointer shows an integer Value between
// MinValue and MaxValue as a turn, the minimum at the top, going clockwise, the maximum one step short of a full
// turn. It spins past its ends: dragging the pointer round, the wheel and the arrow keys go from the maximum on to
// the minimum and back. A value set from code outside the range or equal to the current one is ignored; any
// other change, from code or the user, raises OnChange.
// No Q_OBJECT: it adds no signals or properties, and its events are plain members.
class TspSkinFrameRegulator : public TspSkinCustomControl {
 public:
  explicit TspSkinFrameRegulator(QWidget* parent = nullptr);

  int MinValue() const { return m_min; }
  int MaxValue() const { return m_max; }
  // Both ends at once; the value is pulled into the new range without an event.
  void SetRange(int minValue, int maxValue);
  int Value() const { return m_value; }
  void SetValue(int value);
  // The value that lies `steps` away, going round past the ends.
  int ValueAfter(int steps) const;
  // The value the pointer shows when it points at a client position.
  int ValueAt(const QPoint& point) const;

  QSize sizeHint() const override;

  TNotifyEvent OnChange;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void CreateControlSkinImage(QImage& image) override;
  void CreateControlDefaultImage(QImage& image) override;

 private:
  int Count() const { return m_max - m_min + 1; }
  void DrawDial(QImage& image) const;

  int m_min = 0, m_max = 35, m_value = 0;
  bool m_dragging = false;
};
