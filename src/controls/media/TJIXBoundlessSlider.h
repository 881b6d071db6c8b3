#pragma once

#include "controls/timeline/JIXSharedTypes.h"
#include "platform/Color.h"
#include "platform/skin/TspSkinCustomControl.h"

#include <QTimer>

class TJIXBoundlessSliderSkinData;

enum TJIXBlsSliderStyle { bsGradient = 0, bsThumbs = 1 };

// A bar showing activity of unknown length (runners that travel left to right and wrap round, moved by a timer)
// or, in Progress mode, a fill proportional to Position, with an optional centred caption.
class TJIXBoundlessSlider : public TspSkinCustomControl {
  Q_OBJECT
 public:
  static constexpr int kTickMs = 30;

  explicit TJIXBoundlessSlider(QWidget* parent = nullptr);
  ~TJIXBoundlessSlider() override;

  const QString& Caption() const { return m_caption; }
  void SetCaption(const QString& value);
  TJIXBorderStyle BorderStyle() const { return m_borderStyle; }
  void SetBorderStyle(TJIXBorderStyle value);
  TJIXBlsSliderStyle SliderStyle() const { return m_sliderStyle; }
  void SetSliderStyle(TJIXBlsSliderStyle value);
  bool AutoThumbLength() const { return m_autoThumbLength; }
  void SetAutoThumbLength(bool value);
  int ThumbLength() const { return m_thumbLength; }
  void SetThumbLength(int value);
  int ThumbCount() const { return m_thumbCount; }
  void SetThumbCount(int value);
  bool DivideThumb() const { return m_divideThumb; }
  void SetDivideThumb(bool value) { m_divideThumb = value; }
  int Interval() const { return m_interval; }
  void SetInterval(int value);
  bool Progress() const { return m_progress; }
  void SetProgress(bool value);
  int Min() const { return m_min; }
  void SetMin(int value);
  int Max() const { return m_max; }
  void SetMax(int value);
  int Position() const { return m_progress ? m_pos : 0; }
  void SetPosition(int value);
  bool Run() const { return m_run; }
  void SetRun(bool value);
  TColor ColorBorder = clBtnShadow;
  TColor ColorBack = clWindow;
  TColor ColorThumb = clBtnShadow;
  TColor ColorThumbEnd = clWindow;

  void Clear();
  void ResizeThumb();
  // One step of the running timer; tests call it in place of the timer.
  void Timer1Timer();

  bool ThumbShown() const { return m_thumbShown; }
  // The runner's place: its right end in the plain look, its centre in the skinned look.
  int RunnerPosition() const { return m_pos; }
  bool TimerActive() const { return m_timer.isActive(); }
  int Gap() const { return std::max(1, (height() - 4) / 10); }

  void ChangeSkinData() override;

 protected:
  bool UseSkinImage() const override;
  void CreateControlSkinImage(QImage& image) override;
  void CreateControlDefaultImage(QImage& image) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void DrawGradient(QPainter& painter, QColor start, QColor end, int x, int y, int width, int last) const;
  void DrawBorder(QPainter& painter, int left, int top, int right, int bottom) const;
  void DrawPlainCaption(QPainter& painter, int runnerLeft, int copyLeft) const;
  void UpdateRegion();
  void CreateThumbBitmap();
  int FillWidth(int total) const;
  int LeftMargin() const;
  int RightMargin() const;

  QString m_caption;
  TJIXBorderStyle m_borderStyle = sRect3D;
  TJIXBlsSliderStyle m_sliderStyle = bsGradient;
  bool m_autoThumbLength = true;
  int m_thumbLength = 30;
  int m_thumbCount = 3;
  bool m_divideThumb = true;
  int m_interval = 2;
  bool m_progress = false;
  int m_min = 0;
  int m_max = 100;
  int m_pos = 0;
  bool m_run = false;
  bool m_thumbShown = true;
  QTimer m_timer;
  QImage m_thumbImage;
  TJIXBoundlessSliderSkinData* m_entry = nullptr;
};
