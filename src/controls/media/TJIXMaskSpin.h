#pragma once

#include <QTimer>

#include "controls/media/TimeCodeModel.h"
#include "platform/skin/TspSkinCustomControl.h"

class TspSkinMaskEdit;
class TspSkinUpDown;

// A skinned spin edit for a time held in milliseconds, shown as a time code (01:02:03.456). Digits are typed over
// a fixed pattern; the up/down buttons, the arrow keys and the wheel step the part the caret stands in. Typed text
// is read back and normalised a moment after the last key (the correction); every value getter settles a pending
// correction first.
class TJIXMaskSpin : public TspSkinCustomControl {
  Q_OBJECT
 public:
  static constexpr int kCorrectionInterval = 200;

  explicit TJIXMaskSpin(QWidget* parent = nullptr);
  ~TJIXMaskSpin() override;

  int Value();
  void SetValue(int ms);
  int MinValue() const { return m_model.MinValue(); }
  void SetMinValue(int ms);
  int MaxValue() const { return m_model.MaxValue(); }
  void SetMaxValue(int ms);
  int Hour();
  void SetHour(int n);
  int Min();
  void SetMin(int n);
  int Sec();
  void SetSec(int n);
  int MSec();
  void SetMSec(int n);
  timeFormat Format() const { return m_model.Format(); }
  void SetFormat(timeFormat format);
  bool UseSkinFont() const { return m_useSkinFont; }
  void SetUseSkinFont(bool flag);
  bool UseSkinSize() const { return m_useSkinSize; }
  void SetUseSkinSize(bool flag);
  void SetEnabled(bool flag);
  void SetSkinData(TspSkinData* value) override;
  void SetSkinDataName(const QString& value) override;
  void ChangeSkinData() override;

  int CurrentPart() const { return m_model.CurrentPart(); }
  void SetSelection(int part);
  // Steps of the whole value; false when the step stopped at a bound.
  bool IncrementHour(int n);
  bool IncrementMin(int n);
  bool IncrementSec(int n);
  bool IncrementMSec(int n);

  QString GetTimeString() const { return m_model.GetTimeString(); }
  QString GetTimeString(int ms) const { return m_model.GetTimeString(ms); }
  QString ValueToTime(int ms) const { return m_model.GetTimeString(ms); }
  QString GetNextTime(int n);
  QString GetDuration(int end);
  // Runs a pending correction now.
  void RefreshValue();
  bool CorrectionPending() const { return m_timer.isActive(); }

  TspSkinMaskEdit* Edit() const { return m_edit; }
  TspSkinUpDown* UpDown() const { return m_upDown; }

  TNotifyEvent OnChange;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void SetEditMask();
  void ChangeTime();
  void ResizeComponent();
  void StartCorrectionTimer();
  void OnCorrectionTime();
  void CorrectSelection(bool select);
  void UDChange();
  void Step(int notches);
  void SyncButtons();
  void edChange();
  bool edKeyPress(QKeyEvent* event);
  bool edKeyDown(QKeyEvent* event);
  void edKeyUp();
  void PasteClipboard();
  void AfterChange(bool changed);

  TimeCodeModel m_model;
  TspSkinMaskEdit* m_edit = nullptr;
  TspSkinUpDown* m_upDown = nullptr;
  QTimer m_timer;
  bool m_useSkinFont = true;
  bool m_useSkinSize = true;
  bool m_quietEdit = false;
  bool m_syncingButtons = false;
};
