#pragma once

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

#include "controls/timeline/JIXSharedTypes.h"
#include "controls/timeline/TVEKMarkers3.h"
#include "controls/timeline/TVEKScaleMapping.h"
#include "controls/timeline/TVEKTimeLineParam3.h"
#include "platform/Events.h"
#include "platform/skin/TspSkinCustomControl.h"

class QPainter;
class TVEKScaleSliderSkinData3;

// The time ruler above the timeline: the axis MinPos .. MaxPos, of which StartView .. EndView shows across the width,
// the play cursor SelectPos (the thumb), a move cursor, markers, three shaded areas and a critical line. Dragging the
// thumb moves the cursor and scrolls the view when it leaves either end; dragging on empty space zooms around the
// cursor; a click there moves the cursor. The timeline links itself in through the four callbacks (OnGetParentParametr,
// OnGetParentColor, OnChangeArea, OnChangeFullLine); the ruler works without them.
//
// Every position property takes a new value only when its ceiling differs from the stored one, so jitter below a unit
// (a millisecond on a time axis) never causes repaints or events.
class TVEKScaleSlider3 : public TspSkinCustomControl {
  Q_OBJECT
 public:
  static constexpr int kTimerMs = 150;
  static constexpr int kHintPauseMs = 500;
  // The mouse states: the hit of the current left press, zooming, and the release in progress.
  enum : int { msIdle = -1, msSpace = 0, msCursor = 1, msMarker = 2, msZoom = 3, msFixedMarker = 4, msRelease = 10 };
  // The program's cursors the ruler shows.
  static constexpr int crHand = 15, crCloseHand = 26, crZoom = 31;

  using TPosChangingEvent = std::function<void(QObject* Sender, double& NewPos, bool& Accept)>;
  using TMarkerPosChangingEvent = std::function<void(QObject* Sender, int Index, double& NewValue)>;
  using TMarkerPosChangeEvent = std::function<void(QObject* Sender, int Index)>;
  using TBoolLink = std::function<void(bool)>;

  explicit TVEKScaleSlider3(QWidget* parent = nullptr);
  ~TVEKScaleSlider3() override;

  // ---- axis, view and cursors ----
  double MinPos() const { return m_map.MinPos; }
  void SetMinPos(double value);
  double MaxPos() const { return m_map.MaxPos; }
  void SetMaxPos(double value);
  double StartView() const { return m_map.StartView; }
  void SetStartView(double value);
  double EndView() const { return m_map.EndView; }
  void SetEndView(double value);
  double SelectPos() const { return m_selectPos; }
  void SetSelectPos(double pos);
  double MinCursorPos() const { return m_minCursorPos; }
  void SetMinCursorPos(double value);
  double MaxCursorPos() const { return m_maxCursorPos; }
  void SetMaxCursorPos(double value);
  double MoveCursorPos() const { return m_moveCursorPos; }
  // Pages the view forward when pos lies beyond it.
  void DrawMoveCursor(double pos);
  double CriticalPos() const { return m_criticalPos; }
  void SetCriticalPos(double value);
  double SmallAreaSize() const { return m_smallAreaSize; }
  void SetSmallAreaSize(double value);
  double BigAreaSize() const { return m_bigAreaSize; }
  void SetBigAreaSize(double value);

  // ---- look ----
  bool ShowThumb() const { return m_showThumb; }
  void SetShowThumb(bool value);
  TJIXMTThumbType ThumbType() const { return m_thumbType; }
  void SetThumbType(TJIXMTThumbType value);
  bool MainScaleTicks() const { return m_mainScaleTicks; }
  void SetMainScaleTicks(bool value);
  long ScaleType() const { return m_scaleType; }
  void SetScaleType(long value);
  const QString& StringAddition() const { return m_stringAddition; }
  void SetStringAddition(const QString& value);
  int CursorStyle() const { return m_cursorStyle; }
  void SetCursorStyle(int value);
  TJIXBorderStyle Style() const { return m_style; }
  void SetStyle(TJIXBorderStyle value);
  bool ZoomByMouse() const { return m_zoomByMouse; }
  void SetZoomByMouse(bool value) { m_zoomByMouse = value; }
  void SetEnabled(bool value);
  void SetRulerFont(const QFont& font);

  // ---- mapping ---- The axis at the ruler's present width.
  TVEKScaleMapping Mapping() const;
  int PosToPixel(bool clamp, double pos) const { return Mapping().PosToPixel(clamp, pos); }
  double PixelToPos(int x, bool clamp) const { return Mapping().PixelToPos(x, clamp); }
  int dPosTodPixel(double length) const { return Mapping().dPosTodPixel(length); }
  double dPixelTodPos(double pixels) const { return Mapping().dPixelTodPos(pixels); }
  double XToFrame(int x) const { return PixelToPos(x, false); }
  int FrameToX(double pos) const { return PosToPixel(false, pos); }

  // ---- view ----
  void SetViewRange(double start, double end);
  // 0 zoom in around the cursor, 1 zoom out, 2 the whole axis; other kinds do nothing.
  void Zoomed(int kind);
  void ZoomIn() { Zoomed(0); }
  void ZoomOut() { Zoomed(1); }
  void ZoomFull() { Zoomed(2); }
  void Scrolling(double delta);

  // ---- updates, move cursor, hits ----
  void BeginUpdate();
  void EndUpdate();
  void BeginMoveCursor();
  void EndMoveCursor();
  void CalcMinHeight();
  int GetThumbWidth() const;
  int HitTest(int x, int y);
  void MarkerChange();
  static void CorrectSelect(double& a, double& b);

  // One tick of the 150 ms timer (automatic scrolling or the marker hint delay); tests call it in place of the timer.
  void TimerTick();
  bool TimerActive() const { return m_timer.isActive(); }
  // -1 scrolling left, +1 right, 0 the hint delay.
  int TimerDirection() const { return m_timerTag; }
  // The program cursor number last asked for.
  int CursorNumber() const { return m_cursorNumber; }
  // The marker hint shown by the last hint tick, empty when none.
  const QString& ShownHint() const { return m_shownHint; }

  // The caption whose width, doubled, spaces the captions: a time of the form every time caption has, or the
  // longest number of the view; StringAddition included.
  QString SampleCaption() const;
  // Paints the whole ruler into image (the image's size is the ruler's).
  void DrawControl(QImage& image);

  TVEKMarkers3* Markers() const { return m_markers.get(); }
  QPointer<QObject> EventSender;
  TVEKTLParentParametr OnGetParentParametr;
  TVEKTLParentColor OnGetParentColor;
  TBoolLink OnChangeArea;
  TBoolLink OnChangeFullLine;

  TPosChangingEvent OnPosChanging;
  TNotifyEvent OnPosChange, OnViewRangeChange, OnClick;
  TMarkerPosChangingEvent OnMarkerPosChanging;
  TMarkerPosChangeEvent OnMarkerPosChange;

  // Interaction state (see the enum above for MouseState).
  int MouseState = msIdle;
  int HoverMarker = -1;
  int GrabOffset = 0;
  int ZoomAnchorX = 0;
  double ZoomScale = 0;
  bool PosChanged = false;
  bool MarkerMoved = false;
  bool MoveCursorMode = false;
  int UpdateCount = 0;
  QImage FrozenImage;
  QString SavedHint;
  int MinHeight = 24;

  void ChangeSkinData() override;
  void SetSkinData(TspSkinData* value) override;

 protected:
  bool UseSkinImage() const override;
  void CreateControlSkinImage(QImage& image) override;
  void CreateControlDefaultImage(QImage& image) override;
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  TVEKScaleSliderSkinData3* RulerSkin() const;
  QObject* Sender() const;
  double Hub(int code, double value) const;
  void ChangeArea(bool full);
  void ChangeFullLine();
  void ChangeMarkerEvent(TVEKMarker3* marker);
  void Repaint();
  void ShowCursorNumber(int number);
  void StartTimer(int tag, int interval);
  void StopTimer();
  void AutoScrollTick(int direction);
  void UpdateHover(int x, int y);
  void ZoomDrag(int x);

  // Painting (TVEKScaleSlider3Draw.cpp).
  void DrawScale(QPainter& p, const TRect& r);
  void DrawGuideLines(QPainter& p, int h);
  void DrawSmallArea(QPainter& p);
  void DrawBigArea(QPainter& p);
  void DrawCriticalArea(QPainter& p);
  void DrawCriticalSection(QPainter& p);
  void DrawArea(QPainter& p, int fromX, int toX, TColor plainColor, int set);
  void DrawCaptions(QPainter& p);
  void DrawMarker(QPainter& p, const TRect& r);
  void ShowMoveCursor(QPainter& p, const TRect& r);
  void DrawThumb(QPainter& p, const TRect& r);
  void DrawSkinPart(QPainter& p, const TRect& dest, const TRect& source) const;
  // A skin picture at its own size, centred on the point.
  void DrawSkinPicture(QPainter& p, const TRect& source, int centreX, int centreY) const;
  QString CaptionText(long value) const;
  int SkinAreaLeft() const;

  TVEKScaleMapping m_map;
  double m_selectPos = 0;
  double m_minCursorPos = -1;
  double m_maxCursorPos = -1;
  double m_moveCursorPos = -1;
  double m_criticalPos = -1;
  double m_smallAreaSize = 0;
  double m_bigAreaSize = 0;
  bool m_showThumb = true;
  TJIXMTThumbType m_thumbType = ttCenter;
  bool m_mainScaleTicks = true;
  long m_scaleType = 1;
  QString m_stringAddition;
  int m_cursorStyle = 1;
  TJIXBorderStyle m_style = sRect3D;
  bool m_zoomByMouse = true;

  std::unique_ptr<TVEKMarkers3> m_markers;
  QTimer m_timer;
  int m_timerTag = 0;
  int m_pointerX = 0;
  int m_cursorNumber = 0;
  QString m_shownHint;
  bool m_leftPressed = false;
  QImage m_background;
};
