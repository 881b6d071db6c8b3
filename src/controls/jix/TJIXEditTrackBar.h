#pragma once

#include <QFlags>
#include <QImage>
#include <QTimer>
#include <functional>

#include "controls/jix/EditTrackBarScale.h"
#include "platform/Events.h"
#include "platform/skin/TspSkinCustomControl.h"

class TJIXEditTrackBarSkinData;
class TspSkinHintWindow;

enum JIXScaleShow { etbNone, etbLine, etbNumeric };

enum ToolTipShowMode { ttsmMouseEnter = 1, ttsmMouseMove = 2, ttsmChangeValue = 4 };
Q_DECLARE_FLAGS(ToolTipShowModes, ToolTipShowMode)
Q_DECLARE_OPERATORS_FOR_FLAGS(ToolTipShowModes)

// The numeric slider: a real value between MinValue and MaxValue, snapped to multiples of Increment, mapped onto
// the track linearly or through a power law (EditTrackBarScale). The thumb is dragged, a click that did not drag
// moves the value to the release point, the arrow keys and the wheel step it, and a tooltip in the skin's hint
// window can follow it. Drawn from its "JIXEditTrackBar" entry (back, groove over BackImage, value scale, thumb),
// or plainly with a red value bar and thumb without one.
//
// Setting Value from code fires nothing. A user change fires OnChanging (which may rewrite the value) and then
// OnChange; a drag fires OnChange once per distinct value it reaches, so a handler that re-renders a picture runs
// no more often than the value changes, while a key press always fires it.
class TJIXEditTrackBar : public TspSkinCustomControl {
  Q_OBJECT
 public:
  explicit TJIXEditTrackBar(QWidget* parent = nullptr);
  ~TJIXEditTrackBar() override;

  double MinValue() const { return m_scale.MinValue; }
  void SetMinValue(double value);
  double MaxValue() const { return m_scale.MaxValue; }
  void SetMaxValue(double value);
  double Value() const { return m_value; }
  void SetValue(double value);
  double Increment() const { return m_scale.Increment; }
  void SetIncrement(double value) { m_scale.Increment = value; }
  bool Vertical() const { return m_scale.Vertical; }
  void SetVertical(bool value);
  bool Logariphmic() const { return m_scale.Logariphmic; }
  void SetLogariphmic(bool value);
  int Power() const { return m_scale.Power; }
  void SetPower(int value);
  bool ScaleFromNull() const { return m_scaleFromNull; }
  void SetScaleFromNull(bool value);
  bool UseBackImage() const { return m_useBackImage; }
  void SetUseBackImage(bool value);
  const QImage& BackImage() const { return m_backImage; }
  void SetBackImage(const QImage& value);
  bool ShowEdit() const { return m_showEdit; }
  void SetShowEdit(bool value);
  JIXScaleShow ShowFirstScale() const { return m_showFirstScale; }
  void SetShowFirstScale(JIXScaleShow value);
  JIXScaleShow ShowSecondScale() const { return m_showSecondScale; }
  void SetShowSecondScale(JIXScaleShow value);

  bool JumpWhenClick = true;
  bool MouseSupport = true;
  // A skin change never moves or resizes the control.
  bool SaveBounds = false;
  bool ShowToolTip = false;
  QString ToolTipText;
  ToolTipShowModes ToolTipModes = ttsmMouseEnter | ttsmMouseMove | ttsmChangeValue;
  bool ToolTipAutoHide = false;
  int ToolTipIndent = 0;
  // How long an auto-hiding tooltip stays, in ms.
  static int HintHidePause;

  std::function<void(QObject* Sender, double& NewPos)> OnChanging;
  TNotifyEvent OnChange;

  int ValueToPos(double value) const { return m_scale.ValueToPos(value); }
  double PosToValue(int pos) const { return m_scale.PosToValue(pos); }
  // The user change at a point: fires OnChanging and OnChange.
  void SetValueFromPoint(int x, int y);
  void UpdateThumbRect();
  TRect ThumbRect() const { return m_thumbRect; }
  TRect TrackRect() const { return m_scale.Track; }
  void DisplayToolTip();
  void HideToolTip();
  bool ToolTipVisible() const;
  TspSkinHintWindow* HintWindow() const { return m_hint; }
  // The skin entry the slider draws from, or null.
  TJIXEditTrackBarSkinData* SkinEntryData() const { return m_entry; }

  void ChangeSkinData() override;
  QSize sizeHint() const override;

 protected:
  void CalcSize(int& width, int& height) override;
  bool UseSkinImage() const override;
  void CreateControlSkinImage(QImage& image) override;
  void CreateControlDefaultImage(QImage& image) override;
  void DrawTrack(QPainter& painter);

  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void Resize();
  void StepBy(int direction);
  void UserChange(double value, bool fireWhenUnchanged);
  void ApplyInsets(int leading, int trailing);
  void RepaintNow();
  TRect ValueScaleRect() const;

  EditTrackBarScale m_scale;
  double m_value = 0;
  bool m_scaleFromNull = false;
  bool m_useBackImage = false;
  QImage m_backImage;
  bool m_showEdit = false;
  JIXScaleShow m_showFirstScale = etbNone, m_showSecondScale = etbNone;

  bool m_dragging = false;
  bool m_dragged = false;  // the pointer moved while dragging
  bool m_buttonDown = false;
  int m_grabOffset = 0;
  int m_leadingInset = 0, m_trailingInset = 0;
  TJIXEditTrackBarSkinData* m_entry = nullptr;
  TRect m_thumbRect;
  TspSkinHintWindow* m_hint;
  QTimer m_hideTimer;
  QPoint m_lastPointer{-1, -1};
};
