#pragma once

#include "externals/activexctrls/IImageEditor.h"
#include "externals/imaging/widgets/DisplayTiles.h"
#include "externals/imaging/widgets/ViewGeometry.h"
#include "externals/imaging/widgets/ViewInteraction.h"

#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

namespace vek::editor {

class CropInteraction;
class ImageEditorEngine;
class PickerInteraction;
class PrintPreviewInteraction;
class RedEyeInteraction;
class StrokeInteraction;
class ViewSettingsState;
class WatermarkInteraction;

// The image-editor control: the widget the host places where the edited picture shows. The editing itself is the
// engine behind Editor(), the one object the host talks to (IImageEditor: opening, saving, commands, history,
// view settings, additional parameters); this widget draws what the engine renders and hands the mouse and keys on
// the picture to the tool that runs.
//
// Creating one: `auto* control = new ImageEditorWidget(parent); IImageEditor* editor = control->Editor();`. The
// editor lives as long as the widget. Everything is called and reported on the GUI thread; renders run on worker
// threads and never block it.
//
// Drawing follows the view settings at each Refresh (or "refresh" additional parameter): the picture on
// "BackClearColor" fitted ("ZoomToWindow", margins "ZoomToFitOffsetPX"/"PY", half layouts "ZoomToWindowHalf") or at
// `Zoom` about "CenterX"/"CenterY" (picture pixels); "BeginUpdate"/"EndUpdate" hold repaints; rulers on the enabled
// edges in "RullersType" units; the "FullScreen" look (black, no margins, no rulers). Fitted views show the
// engine's screen-sized render; views at 100 % and more show the full-resolution render, and while that is not
// there yet, full-resolution tiles of just the visible part, rendered on their own thread.
//
// Input on the picture: crop (102), retouch (100), brush (104), red-eye (105), the print page (110), the
// white-balance picker ("PickColorRegime" 1) and the watermark boxes. Events no tool takes (Ctrl+drag, plain drags
// without a tool, the wheel) go on to the host. A double-click no tool takes is the editor's OnDoubleClick.
class ImageEditorWidget : public QWidget, private InteractionHost {
  Q_OBJECT
 public:
  explicit ImageEditorWidget(QWidget* parent = nullptr);
  ~ImageEditorWidget() override;

  IImageEditor* Editor();
  ImageEditorEngine& Engine() override { return *m_engine; }
  // Where the picture lies in the control as last laid out.
  const ViewGeometry& Geometry() const override { return m_geometry; }

  // Seams for tests and benchmarks.
  // Renders inline (the engine's full render and the tiles), so a test sees results without waiting.
  void SetSynchronousRendering(bool synchronous);
  // Off: views at 100 % and more always draw tiles, never the engine's full-resolution render.
  void SetFullRenderDrawing(bool enabled) { m_drawFullRender = enabled; }
  // Applies a pending render size (held back while the control is being resized) and waits for the renders.
  void FlushRendering();
  const DisplayTiles& Tiles() const { return m_tiles; }
  const PrintPreviewInteraction& PrintPreview() const { return *m_print; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  struct ViewState;

  // InteractionHost
  void RequestRepaint() override { update(); }
  void SetInteractionCursor(std::optional<QCursor> cursor) override;
  qreal DeviceRatio() const override { return devicePixelRatioF(); }

  ViewInteraction* CurrentInteraction();
  ViewInteraction* SyncInteraction();
  void FinishLostRelease();
  int RunningCommandId();
  bool IsPrinting() { return RunningCommandId() == 110; }

  void CaptureViewState();
  void Relayout();
  QRectF PictureViewport() const;
  void FollowPictureSize();
  void OnRefresh();
  QSize FittedDeviceSize() const;
  void ScheduleRenderSize(bool now);
  void ApplyRenderSize();

  void PaintPicture(QPainter& painter);
  void PaintTurnedForCrop(QPainter& painter);
  bool PaintFromTiles(QPainter& painter, const QRectF& visibleFrame);
  void PaintRulers(QPainter& painter);

  ImageEditorEngine* m_engine = nullptr;
  ViewSettingsState* m_view = nullptr;
  std::unique_ptr<ViewState> m_state;
  ViewGeometry m_geometry;
  DisplayTiles m_tiles;
  QTimer m_renderSizeTimer;
  QSize m_renderSize;
  bool m_drawFullRender = true;

  std::unique_ptr<CropInteraction> m_crop;
  std::unique_ptr<StrokeInteraction> m_brush;
  std::unique_ptr<StrokeInteraction> m_retouch;
  std::unique_ptr<RedEyeInteraction> m_redEye;
  std::unique_ptr<PickerInteraction> m_picker;
  std::unique_ptr<PrintPreviewInteraction> m_print;
  std::unique_ptr<WatermarkInteraction> m_watermarks;
  ViewInteraction* m_current = nullptr;
  // Where the left button was last seen down over a press the interaction took; empty when it is up.
  std::optional<QPointF> m_leftDownAt;

  QCursor m_hostCursor;
  bool m_ownCursor = false;
  bool m_settingCursor = false;
  std::optional<QPointF> m_mouse;
};

}  // namespace vek::editor
