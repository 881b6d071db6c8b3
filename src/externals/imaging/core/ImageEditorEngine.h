#pragma once

#include <QImage>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "externals/activexctrls/IImageEditor.h"
#include "externals/imaging/core/CodecBridge.h"
#include "externals/imaging/core/EditDocument.h"
#include "externals/imaging/core/EditorTool.h"
#include "externals/imaging/core/HistoryStack.h"
#include "externals/imaging/core/PictureLoader.h"
#include "externals/imaging/core/RenderController.h"
#include "externals/imaging/core/SourceFingerprint.h"
#include "externals/imaging/core/ViewSettingsState.h"
#include "externals/imaging/core/WatermarkSet.h"

class StagedPictureFrame;

namespace vek::editor {

class BrushTool;
class CropTool;
class PrintTool;
class PointerHold;
class RedEyeTool;
class RetouchTool;

// The image editor without a screen: the picture, its edits as a document (commands, parameters, history), the
// renders of it, and its files. The widget that shows the picture wraps this object, forwards mouse gestures to
// the tools and draws PreviewImage(); everything else of the editor's contract is here and testable headless.
//
// Opening is staged for large JPEGs and camera files: Open shows a quick picture at the view's size (a scaled
// decode or the embedded preview) and returns; the whole picture is decoded on a worker thread meanwhile and takes
// over when it arrives, with every edit made in between applied to it. What needs the whole picture (saving, the
// tools, the picker, states) waits for it. A newer Open cancels the decode of the previous picture.
//
// Renders: every change renders a screen-sized proxy at once (PreviewChanged) and then the full resolution on a
// worker thread. The background command reports the full render as work (OnSwitchViewToFast .. OnSwitchViewToSlow,
// strictly paired, the latest render only), followed by OnChangePreview.
class ImageEditorEngine : public IImageEditor, private ToolHost {
  Q_OBJECT
 public:
  explicit ImageEditorEngine(QObject* parent = nullptr);
  ~ImageEditorEngine() override;

  // IImageEditor
  bool Open(const QString& path) override;
  bool Save(const QString& path) override;
  IViewSettings* GetViewSettings() override { return m_view; }
  bool StartCommand(int commandId) override;
  ICommand* GetCommand() override;
  bool StopCommand(bool apply) override;
  ICommand* GetBackgroundCommand(int commandId = 107) override;
  IHistoryStack* GetUndoStack() override { return m_undoStack; }
  IHistoryStack* GetRedoStack() override { return m_redoStack; }
  MediaFramePtr GetThumbnail() override;
  QVector<int> GetHistogramm() override;
  QString GetMetaData() override;
  bool SetMetaData(const QString&) override { return false; }
  void SetAdditionalParam(const QString& name, const QVariant& value) override;
  QVariant GetAdditionalParam(const QString& name) override;
  bool SaveState(const QString& statePath) override;
  bool LoadState(const QString& statePath) override;
  bool FastSave(const QString& packPath, const QString& resultPath) override;

  // For the widget.
  bool HasPicture() const { return m_document.HasPicture(); }
  QSize PictureSize();
  QImage PreviewImage() const { return m_preview; }
  // The latest full-resolution render (watermarks drawn); null until one has completed.
  QImage FullImage() const { return m_full; }
  bool IsBusy() const { return m_busy; }
  // The whole picture is still being decoded (a quick picture stands in for it).
  bool IsLoading() const { return m_document.IsProvisional(); }
  void SetPreviewLimit(QSize size);
  // A copy of the picture for a view of a new size is being made off the GUI thread.
  bool IsPreparingProxy() const { return m_proxiesPreparing > 0; }
  // Off while the view draws full-resolution pixels (zoomed past the screen-sized render): changes then skip the
  // quick render, and the view's own tiles and the full render show them. On again, an outdated quick picture is
  // rendered at once.
  void SetQuickRenderWanted(bool wanted);
  bool QuickRenderWanted() const { return m_quickRenderWanted; }
  // A part of the frame rendered at full resolution now (views zoomed to 100 % and more), without watermarks.
  QImage RenderRegion(const QRect& frameRect);
  // What a render of the current state at full resolution reads, for views that render parts of the frame on
  // their own threads. Take it on the GUI thread; the copy may be read on any thread until StageAboutToChange.
  RenderSources ViewSources() { return SourcesFor(m_document.Stage()); }
  // Counts the changes of what the picture shows; FullImage() shows the state numbered FullImageSerial().
  quint64 ContentSerial() const { return m_contentSerial; }
  quint64 FullImageSerial() const { return m_fullSerial; }
  // The zoom of the view (screen pixels per picture pixel): tool sizes are in screen pixels.
  void SetViewZoom(double zoom) { m_viewZoom = zoom > 0 ? zoom : 1.0; }
  // White balance from the area around a picture point while "PickColorRegime" is 1; false otherwise.
  bool PickWhiteBalance(QPointF picturePoint);
  const WatermarkSet& Watermarks() const { return m_watermarks; }
  // The watermark boxes as fractions of the frame (the overlay gestures of the view).
  void SetWatermarkBoxes(const QRectF& textBox, const QRectF& imageBox);
  CropTool* Crop();
  RetouchTool* Retouch();
  RedEyeTool* RedEye();
  BrushTool* Brush();
  PrintTool* Print();

  // Seams for tests.
  void SetClock(std::function<qint64()> clock) { m_clock = std::move(clock); }
  void SetSynchronousRendering(bool synchronous) { m_renderer.SetSynchronous(synchronous); }
  // The full-resolution render waits until changes have paused this long (a slider being dragged renders only the
  // quick picture); 0 starts it with every change.
  void SetFullRenderDelay(int milliseconds) { m_fullRenderDelayMs = std::max(0, milliseconds); }
  // Off: Open decodes the whole picture before it returns.
  void SetStagedOpen(bool staged) { m_stagedOpen = staged; }
  // How often the picture without effects was rendered: at the preview's size, and whole.
  struct PlainRenders {
    int scaled = 0;
    int whole = 0;
  };
  PlainRenders PlainRendersForTests() const { return m_plainRenders; }
  // How often the edited picture was rendered at full resolution (in the background, or for printing).
  int FullRendersForTests() const { return m_fullRenders; }
  PictureLoader& LoaderForTests() { return m_loader; }
  // Runs a queued render now and waits for the full-resolution one.
  void FlushRendering();
  EditDocument& DocumentForTests() { return m_document; }
  bool OpenDecoded(const QString& path, PictureSource source, SourceFingerprint fingerprint);

 signals:
  void PreviewChanged();
  // The running tool's marks over the picture changed (the print layout's sheet and place), not the picture.
  void ToolOverlayChanged();
  // A newly opened picture's size is known, before its first render: a view that fits the picture sets the
  // preview limit to the fitted size first, so that the first render is made at the size it shows at.
  void PictureSizeChanged();
  void RefreshRequested();
  // Emitted directly before the stage's pixels change in place or are replaced: readers of ViewSources() stop.
  void StageAboutToChange();

 private:
  // ToolHost
  EditDocument& Document() override { return m_document; }
  double ViewZoom() const override { return m_viewZoom; }
  void ToolPreviewChanged() override { RequestRender(); }
  void ToolLayoutChanged() override { emit ToolOverlayChanged(); }
  QImage RenderForOutput() override;
  // The finished full render shows the picture as it is now: no change waits for a render or is being rendered.
  bool FullRenderIsCurrent() const;

  void BuildCommands();
  void OnBackgroundWrite(CommandParam* param, const QVariant& previous);
  void OnGroupOpened();
  void OnGroupClosed();
  void RunAutoTone();
  void RunAutoBrightnessContrast();
  void RunAutoWhiteBalance();
  void ApplyPreset(int preset);
  void PushAdjustments(const AdjustmentValues& before, const QString& label);
  void OnPop(HistoryStack::Kind kind, int count);
  void ReportDepths();
  AdjustmentValues CurrentValues() const;
  QString EditMark() const;
  void AssignValues(const AdjustmentValues& values);
  void ResetForNewPicture();
  // A quick first picture, or the whole one where the file is no larger; false for files without a quick path.
  bool OpenStaged(const QString& path, const std::function<SourceFingerprint()>& fingerprint);
  void OpenQuickPicture(const QString& path, PictureSource preview, SourceFingerprint fingerprint);
  void OnWholePicture(DecodeResult result, PictureSource& source);
  void PrepareProxy();
  // Waits for the whole picture of a staged open (for what cannot work on the quick one). False when there is no
  // picture after all.
  bool EnsureWholePicture();
  // Whether the edited picture is still the one opened: a save of it may then be the file's own bytes.
  bool ShowsOpenedPicture();
  // The whole picture of a staged open could not be read and its quick picture is no stand-in: the editor holds no
  // picture, as after opening a file it cannot read.
  void DropUnreadablePicture();
  // The picture without effects (geometry steps only) as a frame of its whole size holding a copy at the preview's
  // size; its whole pixels are rendered when first read. Kept while the geometry stays, so a compare layout
  // switched on again costs nothing.
  MediaFramePtr PictureWithoutEffects();
  QImage RenderWithoutEffects();

  // What a finished render shows: renders of equal keys are equal pictures.
  struct RenderKey {
    std::vector<quint64> steps;
    AdjustmentValues values;
    WatermarkSet watermarks;
    cv::Size previewLimit;
    bool operator==(const RenderKey&) const = default;
  };
  struct CachedRender {
    RenderKey key;
    QImage full;
    QImage preview;
  };
  // None while the picture shows something outside the history (a running tool, a quick picture).
  std::optional<RenderKey> CurrentRenderKey() const;
  // Undo and redo come back to states rendered a moment ago: those renders are shown again instead of made anew.
  bool ShowCachedRender();
  void StartFullRender();

  RenderSources SourcesFor(const StageImagePtr& stage);
  RenderController::Request FullRequest();
  void RequestRender();
  void RunRenderCycle();
  void RenderQuickPicture();
  // The first picture of a staged open is shown as decoded: no adjustment, step or watermark yet.
  bool ShowsDecodedBytes() const;
  void OnFullRender(const RenderController::Result& result);
  bool RenderAndEncode(const QString& path, RenderController::Request request, const SourceInfo& info,
                       const PictureGeometry& geometry);
  bool RenderAndEncodeInStrips(const QString& path, const RenderController::Request& request, const SourceInfo& info,
                               const PictureGeometry& geometry);

  EditorCommand* m_background = nullptr;
  std::map<int, EditorCommand*> m_commands;
  std::map<int, std::unique_ptr<EditorTool>> m_tools;
  EditorTool* m_running = nullptr;
  HistoryStack* m_undoStack = nullptr;
  HistoryStack* m_redoStack = nullptr;
  ViewSettingsState* m_view = nullptr;

  EditDocument m_document;
  PictureSource m_source;  // pixels released after loading; the description stays
  QString m_path;
  bool m_opened = false;
  SourceFingerprint m_fingerprint;
  AdjustmentValues m_lastValues;
  AdjustmentValues m_groupBefore;
  WatermarkSet m_watermarks;

  PictureLoader m_loader;
  QThreadPool m_proxyPool;
  std::atomic<quint64> m_proxyRequest{0};  // the latest copy asked of m_proxyPool; older ones are not made
  int m_proxiesPreparing = 0;
  bool m_stagedOpen = true;
  RenderController m_renderer;
  QImage m_preview;
  QImage m_full;
  std::vector<CachedRender> m_renderCache;  // the latest full renders, newest last
  std::optional<RenderKey> m_fullRenderKey;  // of the full render running
  cv::Size m_previewLimit{1920, 1920};
  bool m_renderQueued = false;
  bool m_quickRenderWanted = true;
  QTimer m_fullRenderTimer;
  QTimer m_poolTrimTimer;
  int m_fullRenderDelayMs = 0;
  quint64 m_contentSerial = 0;
  quint64 m_fullSerial = 0;
  quint64 m_previewSerial = 0;  // the content m_preview shows
  quint64 m_pictureSerial = 0;  // a new source (a new picture, or the whole one after a quick one)
  std::shared_ptr<StagedPictureFrame> m_plainFrame;
  std::vector<quint64> m_plainKey;
  int m_plainSide = 0;  // the long side of the copy in m_plainFrame
  int m_largestViewSide = 0;  // of the views the editor has rendered for
  cv::Mat m_quickPicture;  // the first picture of a staged open, kept at a screen's size for the compare view
  QImage m_quickDisplay;  // its display pixels, when the decoder had them: the picture without effects as it is
  QImage m_quickFitted;  // those shrunk to the view by the decoder, its first picture (or null)
  PlainRenders m_plainRenders;
  int m_fullRenders = 0;
  bool m_busy = false;
  double m_viewZoom = 1.0;
  std::function<qint64()> m_clock;
  PointerHold* m_pointer = nullptr;
};

}  // namespace vek::editor
