#pragma once

#include <QTimer>

#include "platform/skin/TspSkinCustomControl.h"
#include "platform/skin/TspSkinTypes.h"

class TspDataSkinUpDownControl;

// The pack's up-down buttons ("vupdown" or "hupdown" by Orientation): two buttons that step Position between Min
// and Max by Increment, at every press and again while held (Wrap goes round at the ends). The "up" button raises
// the position: the top one of a vertical pair, the right one of a horizontal pair. OnUpButtonClick and
// OnDownButtonClick follow each step of their button, OnChange each change of Position (also from code). The
// wheel steps as well. Like the class library's, it never takes the focus.
class TspSkinUpDown : public TspSkinCustomControl {
  Q_OBJECT
 public:
  explicit TspSkinUpDown(QWidget* parent = nullptr);

  int Min() const { return m_min; }
  void SetMin(int value);
  int Max() const { return m_max; }
  void SetMax(int value);
  int Position() const { return m_position; }
  void SetPosition(int value);
  int Increment() const { return m_increment; }
  void SetIncrement(int value) { m_increment = qMax(1, value); }
  bool Wrap() const { return m_wrap; }
  void SetWrap(bool value) { m_wrap = value; }
  TUDOrientation Orientation() const { return m_orientation; }
  void SetOrientation(TUDOrientation value);

  QRect UpButtonRect() const;
  QRect DownButtonRect() const;
  QSize sizeHint() const override;

  TNotifyEvent OnChange, OnUpButtonClick, OnDownButtonClick;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool UseSkinImage() const override;
  void CreateControlSkinImage(QImage& image) override;
  void CreateControlDefaultImage(QImage& image) override;

 private:
  enum class Button { None, Up, Down };
  const TspDataSkinUpDownControl* UpDownEntry() const;
  Button ButtonAt(const QPoint& point) const;
  void Step(Button button);

  int m_min = 0, m_max = 100, m_position = 0, m_increment = 1;
  bool m_wrap = false;
  TUDOrientation m_orientation = udVertical;
  Button m_hot = Button::None, m_pressed = Button::None;
  QPoint m_mousePos;
  QTimer m_repeat;
};
