#include "externals/imaging/core/ImageEditorEngine.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPointer>
#include <opencv2/imgproc.hpp>

#include "externals/imaging/codecs/MetadataXml.h"
#include "externals/imaging/core/AutoCorrections.h"
#include "externals/imaging/core/BrushTool.h"
#include "externals/imaging/core/CropTool.h"
#include "externals/imaging/core/EditStateFile.h"
#include "externals/imaging/core/PointerHold.h"
#include "externals/imaging/core/PrintTool.h"
#include "externals/imaging/core/RedEyeTool.h"
#include "externals/imaging/core/ResizeTool.h"
#include "externals/imaging/core/RetouchTool.h"
#include "externals/imaging/core/WatermarkPainter.h"
#include "externals/imaging/core/WhiteBalance.h"
#include "externals/imaging/media/MediaFrameImage.h"
#include "externals/imaging/media/OpenedPictureCopy.h"
#include "externals/imaging/media/StagedPictureFrame.h"
#include "externals/imaging/pixels/BufferPool.h"
#include "externals/imaging/pixels/PixelThreadPool.h"
#include "externals/imaging/pixels/Resample.h"
#include "externals/imaging/pixels/SrgbLinear.h"
#include "externals/imaging/pixels/StripShrinker.h"
#include "platform/ThreadHandOver.h"

#include <array>
#include <mutex>

namespace vek::editor {

namespace P = ParamId;

namespace {

constexpr int ThumbnailSide = 400;

QString LabelOf(int paramId) {
  if (paramId == P::Exposure) return QStringLiteral("Exposure");
  const ParamDef* def = FindParam(paramId);
  return def ? QString::fromLatin1(def->name) : QString();
}

bool SamePath(const QString& a, const QString& b) {
  return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

}  // namespace

ImageEditorEngine::ImageEditorEngine(QObject* parent) : IImageEditor(parent) {
  m_clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
  m_pointer = new PointerHold(this);
  m_pointer->OnReleased = [this] { m_document.EndMergeRun(); };
  m_view = new ViewSettingsState(this);
  m_view->PictureSize = [this] { return PictureSize(); };
  m_undoStack = new HistoryStack(HistoryStack::Kind::Undo, m_document.History(), this);
  m_redoStack = new HistoryStack(HistoryStack::Kind::Redo, m_document.History(), this);
  m_undoStack->OnPop = m_redoStack->OnPop = [this](HistoryStack::Kind kind, int count) { OnPop(kind, count); };
  BuildCommands();
  m_document.BeforeStageChange = [this] {
    m_renderer.CancelAndWait();
    emit StageAboutToChange();
  };
  m_renderer.OnFinished = [this](quint64, const RenderController::Result& result) { OnFullRender(result); };
  m_loader.OnLoaded = [this](DecodeResult result, PictureSource& source) { OnWholePicture(result, source); };
  m_fullRenderTimer.setSingleShot(true);
  connect(&m_fullRenderTimer, &QTimer::timeout, this, [this] { StartFullRender(); });
  m_proxyPool.setMaxThreadCount(1);
  // Blocks also leave the pool when others return, but a program left alone returns none: this lets it shrink.
  m_poolTrimTimer.setTimerType(Qt::VeryCoarseTimer);
  connect(&m_poolTrimTimer, &QTimer::timeout, this, [] { BufferPool::Instance().TrimStale(); });
  m_poolTrimTimer.start(int(BufferPool::IdleMsecs / 2));
}

ImageEditorEngine::~ImageEditorEngine() {
  ++m_proxyRequest;
  m_proxyPool.waitForDone();
  m_loader.OnLoaded = nullptr;
  m_loader.Cancel();
  m_renderer.OnFinished = nullptr;
  m_renderer.CancelAndWait();
  m_document.BeforeStageChange = nullptr;
}

void ImageEditorEngine::BuildCommands() {
  for (const CommandDef& def : AllCommands()) {
    auto* command = new EditorCommand(def.id, this);
    m_commands[def.id] = command;
  }
  m_background = m_commands[CommandId::Background];
  m_background->SetWriteHandler([this](CommandParam* p, const QVariant& previous) { OnBackgroundWrite(p, previous); });
  m_background->OnGroupOpened = [this] { OnGroupOpened(); };
  m_background->OnGroupClosed = [this] { OnGroupClosed(); };

  ToolHost& host = *this;
  m_tools[CommandId::Crop] = std::make_unique<CropTool>(*m_commands[CommandId::Crop], host);
  m_tools[CommandId::Resize] = std::make_unique<ResizeTool>(*m_commands[CommandId::Resize], host);
  m_tools[CommandId::Retouche] = std::make_unique<RetouchTool>(*m_commands[CommandId::Retouche], host);
  m_tools[CommandId::RedEye] = std::make_unique<RedEyeTool>(*m_commands[CommandId::RedEye], host);
  m_tools[CommandId::Brush] = std::make_unique<BrushTool>(*m_commands[CommandId::Brush], host);
  m_tools[CommandId::Print] = std::make_unique<PrintTool>(*m_commands[CommandId::Print], host);
  for (auto& [id, tool] : m_tools) {
    EditorTool* t = tool.get();
    // A stopped tool keeps its values but acts on nothing.
    t->Command().SetWriteHandler([this, t](CommandParam* p, const QVariant& previous) {
      if (m_running == t) t->ParamWritten(p, previous);
    });
  }
}

CropTool* ImageEditorEngine::Crop() { return static_cast<CropTool*>(m_tools[CommandId::Crop].get()); }
RetouchTool* ImageEditorEngine::Retouch() { return static_cast<RetouchTool*>(m_tools[CommandId::Retouche].get()); }
RedEyeTool* ImageEditorEngine::RedEye() { return static_cast<RedEyeTool*>(m_tools[CommandId::RedEye].get()); }
BrushTool* ImageEditorEngine::Brush() { return static_cast<BrushTool*>(m_tools[CommandId::Brush].get()); }
PrintTool* ImageEditorEngine::Print() { return static_cast<PrintTool*>(m_tools[CommandId::Print].get()); }

ICommand* ImageEditorEngine::GetBackgroundCommand(int commandId) {
  return commandId == CommandId::Background ? m_background : nullptr;
}

QSize ImageEditorEngine::PictureSize() {
  const cv::Size s = m_document.FrameSize();
  return {s.width, s.height};
}

// ---- values and history ----

AdjustmentValues ImageEditorEngine::CurrentValues() const {
  AdjustmentValues v;
  for (size_t i = 0; i < AdjustmentValues::Count; ++i) {
    const int id = AdjustmentValues::IdAt(i);
    v.Set(id, m_background->Value(id));
  }
  return v;
}

// The applied steps by identity and the values in force: undo and redo come back to the same text, while another
// step in place of an undone one, or a write that continues the top step, give a new one.
QString ImageEditorEngine::EditMark() const {
  QString mark;
  for (const HistoryStep& s : m_document.History().Applied()) mark += QString::number(s.serial) + QLatin1Char(',');
  mark += QLatin1Char(';');
  const AdjustmentValues values = CurrentValues();
  for (size_t i = 0; i < AdjustmentValues::Count; ++i)
    mark += QString::number(values.Get(AdjustmentValues::IdAt(i))) + QLatin1Char(',');
  return mark;
}

void ImageEditorEngine::AssignValues(const AdjustmentValues& values) {
  for (size_t i = 0; i < AdjustmentValues::Count; ++i) {
    const int id = AdjustmentValues::IdAt(i);
    m_background->Param(id)->Assign(values.Get(id));
  }
  m_lastValues = values;
}

void ImageEditorEngine::ReportDepths() {
  m_undoStack->ReportDepth();
  m_redoStack->ReportDepth();
}

void ImageEditorEngine::PushAdjustments(const AdjustmentValues& before, const QString& label) {
  const AdjustmentValues after = CurrentValues();
  m_lastValues = after;
  // Inside a group the group's closing makes the one step.
  if (m_background->GroupDepth() > 0 || after == before) return;
  m_document.Push(HistoryStep{BackgroundStep{before, after, -1, label}});
  ReportDepths();
}

void ImageEditorEngine::OnBackgroundWrite(CommandParam* param, const QVariant& previous) {
  (void)previous;
  if (!m_document.HasPicture()) {
    // Without a picture there is nothing to edit: values stay at their defaults.
    if (param->Definition().role == ParamRole::Historic) param->AssignDefault();
    return;
  }
  switch (param->Definition().role) {
    case ParamRole::Trigger:
      if (param->Id() == P::AutoTone)
        RunAutoTone();
      else if (param->Id() == P::AutoBrContr)
        RunAutoBrightnessContrast();
      else if (param->Id() == P::AutoWhiteBalance)
        RunAutoWhiteBalance();
      return;
    case ParamRole::Setting:
    case ParamRole::Output: return;
    case ParamRole::Historic: break;
  }
  if (param->Id() == P::WhiteBalancePreset) {
    ApplyPreset(param->IntValue());
    return;
  }
  const AdjustmentValues before = m_lastValues;
  const AdjustmentValues after = CurrentValues();
  m_lastValues = after;
  if (m_background->GroupDepth() == 0) {
    m_document.RecordSingleWrite(param->Id(), before, after, m_clock(), LabelOf(param->Id()), m_pointer->IsHeld());
    ReportDepths();
  }
  RequestRender();
}

void ImageEditorEngine::OnGroupOpened() {
  m_groupBefore = m_lastValues;
  m_document.EndMergeRun();
}

void ImageEditorEngine::OnGroupClosed() {
  const AdjustmentValues after = CurrentValues();
  m_lastValues = after;
  if (after != m_groupBefore && m_document.HasPicture()) {
    m_document.Push(HistoryStep{BackgroundStep{m_groupBefore, after, -1, QStringLiteral("Adjustments")}});
    ReportDepths();
  }
}

void ImageEditorEngine::RunAutoTone() {
  const AdjustmentValues before = m_lastValues;
  const AutoCorrections::ToneResult r = AutoCorrections::AutoTone(m_document.Analysis(), before);
  // All results are in place before the first report: the host reads them while handling it.
  m_background->Param(P::Exposure)->Assign(r.exposure);
  m_background->Param(P::Saturation)->Assign(r.saturation);
  PushAdjustments(before, QStringLiteral("Auto Tone"));
  RequestRender();
  m_background->Param(P::Exposure)->Report();
  m_background->Param(P::Saturation)->Report();
}

void ImageEditorEngine::RunAutoBrightnessContrast() {
  const AdjustmentValues before = m_lastValues;
  const AutoCorrections::BrightnessContrastResult r =
      AutoCorrections::AutoBrightnessContrast(m_document.Analysis(), before);
  m_background->Param(P::Contrast)->Assign(r.contrast);
  m_background->Param(P::Brightness)->Assign(r.brightness);
  PushAdjustments(before, QStringLiteral("Auto Brightness/Contrast"));
  RequestRender();
  // The host reads "Contrast" while handling the brightness report.
  m_background->Param(P::Brightness)->Report();
}

void ImageEditorEngine::RunAutoWhiteBalance() {
  const AdjustmentValues before = m_lastValues;
  const AutoCorrections::WhiteBalanceResult r = AutoCorrections::AutoWhiteBalance(m_document.Analysis());
  if (!r.found) return;
  m_background->Param(P::Tint)->Assign(r.tint);
  m_background->Param(P::Temperature)->Assign(r.temperature);
  PushAdjustments(before, QStringLiteral("Auto White Balance"));
  RequestRender();
  // The host reads the tint while handling the temperature report.
  m_background->Param(P::Temperature)->Report();
}

void ImageEditorEngine::ApplyPreset(int preset) {
  const AdjustmentValues before = m_lastValues;
  if (preset == 1) {
    const AutoCorrections::WhiteBalanceResult r = AutoCorrections::AutoWhiteBalance(m_document.Analysis());
    if (r.found) {
      m_background->Param(P::Tint)->Assign(r.tint);
      m_background->Param(P::Temperature)->Assign(r.temperature);
    }
  } else {
    int t = 0, tint = 0;
    if (WhiteBalance::PresetValues(preset, t, tint)) {
      m_background->Param(P::Tint)->Assign(tint);
      m_background->Param(P::Temperature)->Assign(t);
    }
  }
  PushAdjustments(before, QStringLiteral("White Balance"));
  RequestRender();
  if (CurrentValues().Get(P::Temperature) != before.Get(P::Temperature) ||
      CurrentValues().Get(P::Tint) != before.Get(P::Tint))
    m_background->Param(P::Temperature)->Report();
}

bool ImageEditorEngine::PickWhiteBalance(QPointF point) {
  if (!m_document.HasPicture() || m_background->Value(P::PickColorRegime) == 0) return false;
  if (!EnsureWholePicture()) return false;
  StageImagePtr stage = m_document.Stage();
  const cv::Mat& picture = stage->Picture();
  const int n = m_background->Value(P::PickAreaSize);
  const int cx = int(std::floor(point.x())), cy = int(std::floor(point.y()));
  QList<int> cells;
  double sr = 0, sg = 0, sb = 0;
  int inside = 0;
  for (int dy = -(n / 2); dy <= n / 2; ++dy)
    for (int dx = -(n / 2); dx <= n / 2; ++dx) {
      const int x = cx + dx, y = cy + dy;
      if (x < 0 || y < 0 || x >= picture.cols || y >= picture.rows) {
        cells << -1 << -1 << -1;
        continue;
      }
      const cv::Vec3f p = picture.at<cv::Vec3f>(y, x);
      for (int c = 0; c < 3; ++c)
        cells << int(std::lround(std::clamp(LinearToSrgb(std::max(p[c], 0.0f)), 0.0f, 1.0f) * 255));
      sr += p[0];
      sg += p[1];
      sb += p[2];
      ++inside;
    }
  if (inside == 0) return false;
  const AutoCorrections::WhiteBalanceResult r =
      AutoCorrections::NeutraliseSample({float(sr / inside), float(sg / inside), float(sb / inside)});
  m_background->Param(P::PickColors)->Assign(QVariant::fromValue(cells));
  if (!r.found) {
    m_background->Param(P::PickColors)->Report();
    return false;
  }
  const AdjustmentValues before = m_lastValues;
  m_background->Param(P::Tint)->Assign(r.tint);
  m_background->Param(P::Temperature)->Assign(r.temperature);
  PushAdjustments(before, QStringLiteral("White Balance"));
  RequestRender();
  m_background->Param(P::PickColors)->Report();
  m_background->Param(P::Temperature)->Report();
  return true;
}

void ImageEditorEngine::OnPop(HistoryStack::Kind kind, int count) {
  if (!m_document.HasPicture()) return;
  if (m_running && m_running->HasPending()) m_running->DropPending();
  const int moved = kind == HistoryStack::Kind::Undo ? m_document.Undo(count) : m_document.Redo(count);
  if (moved == 0) return;
  AssignValues(m_document.History().CurrentAdjustments());
  ReportDepths();
  RequestRender();
}

// ---- tools ----

bool ImageEditorEngine::StartCommand(int commandId) {
  auto it = m_tools.find(commandId);
  if (it == m_tools.end() || PictureSize().isEmpty()) return false;
  if (!EnsureWholePicture()) return false;
  if (m_running) StopCommand(false);
  m_running = it->second.get();
  m_running->Start();
  return true;
}

ICommand* ImageEditorEngine::GetCommand() { return m_running ? &m_running->Command() : nullptr; }

bool ImageEditorEngine::StopCommand(bool apply) {
  if (!m_running) return false;
  EditorTool* tool = m_running;
  m_running = nullptr;
  if (!apply) {
    tool->Cancel();
    RequestRender();
    return true;
  }
  ToolResult result = tool->Apply();
  if (result.step) {
    if (result.alreadyOnStage)
      m_document.CommitPending(std::move(*result.step));
    else if (!m_document.Push(std::move(*result.step)))
      tool->Cancel();  // a turn or resize beyond the pictures we open: ended as if cancelled
    ReportDepths();
  }
  RequestRender();
  return true;
}

// ---- opening ----

void ImageEditorEngine::ResetForNewPicture() {
  if (m_running) {
    m_running->Cancel();
    m_running = nullptr;
  }
  m_background->ResetGroup();
  for (size_t i = 0; i < AdjustmentValues::Count; ++i) m_background->Param(AdjustmentValues::IdAt(i))->AssignDefault();
  m_background->Param(P::PickColors)->AssignDefault();
  m_lastValues = AdjustmentValues();
  m_watermarks = WatermarkSet();
  m_fullRenderTimer.stop();
  m_preview = QImage();
  m_full = QImage();
  m_renderCache.clear();
  ++m_contentSerial;
  ++m_pictureSerial;
  m_plainFrame.reset();
  m_quickPicture = cv::Mat();
  m_quickDisplay = QImage();
  m_quickFitted = QImage();
}

bool ImageEditorEngine::Open(const QString& path) {
  emit OnStartProgress();
  m_loader.Cancel();
  ++m_proxyRequest;  // a copy of the previous picture not begun yet is not made
  m_renderer.CancelAndWait();
  ResetForNewPicture();
  // The previous picture goes before the next is decoded: never two pictures in memory at once.
  m_document.Clear();
  OpenedPictureCopy::Forget();
  m_path = path;
  m_opened = true;
  m_source = PictureSource();
  m_fingerprint = SourceFingerprint();
  // The hash of the file's head needs none of its decode: it is made beside it, or by a prefetch of the file,
  // which makes it beside its own decode.
  SourceFingerprint fingerprint;
  TaskGroup hashing;
  const bool prefetched = CodecBridge::IsPrefetched(path);
  if (!prefetched) hashing.Run([&fingerprint, path] { fingerprint = SourceFingerprint::Of(path); });
  const auto hashed = [&] {
    if (prefetched) return SourceFingerprint::Of(path);  // the prefetch did not serve after all
    hashing.Wait();
    return fingerprint;
  };
  if (m_stagedOpen && OpenStaged(path, hashed)) {
    emit OnFinishProgress();
    return true;
  }
  bool accepted = true;
  PictureSource source;
  const DecodeResult result = CodecBridge::Decode(path, source);
  if (result == DecodeResult::Ok) {
    accepted = OpenDecoded(path, std::move(source), hashed());
  } else {
    accepted = result != DecodeResult::Refused;
    ReportDepths();
    if (m_busy) {
      m_busy = false;
      emit m_background->OnSwitchViewToSlow();
    }
  }
  emit OnFinishProgress();
  return accepted;
}

bool ImageEditorEngine::OpenStaged(const QString& path, const std::function<SourceFingerprint()>& fingerprint) {
  PictureSource quick;
  bool whole = false;
  const int side = std::max(m_previewLimit.width, m_previewLimit.height);
  const QSize view(m_previewLimit.width, m_previewLimit.height);
  std::optional<SourceFingerprint> prefetchedFingerprint;
  if (CodecBridge::DecodePreview(path, side, quick, whole, view, &prefetchedFingerprint) != DecodeResult::Ok)
    return false;
  SourceFingerprint made = prefetchedFingerprint ? std::move(*prefetchedFingerprint) : fingerprint();
  if (!whole) {
    OpenQuickPicture(path, std::move(quick), std::move(made));
    return true;
  }
  if (quick.linear.empty()) quick.linear = ImageToLinear(quick.display);
  OpenDecoded(path, std::move(quick), std::move(made));
  return true;
}

void ImageEditorEngine::OpenQuickPicture(const QString& path, PictureSource quick, SourceFingerprint fingerprint) {
  m_fingerprint = std::move(fingerprint);
  const QSize whole = quick.info.size;
  const cv::Size wholeSize(whole.width(), whole.height());
  if (quick.linear.empty()) {
    const QImage display = quick.display;
    m_document.LoadProvisional(cv::Size(display.width(), display.height()),
                               [display] { return ImageToLinear(display); }, wholeSize);
  } else {
    m_document.LoadProvisional(quick.linear, wholeSize);
  }
  // The before view of a compare layout shows the same first picture of the file (not a camera file's embedded
  // preview: the before view renders camera files as the editor does).
  if (quick.info.format == "jpeg")
    OpenedPictureCopy::Offer(path, m_fingerprint, quick.linear, quick.display, whole);
  m_quickPicture = quick.linear;
  m_quickDisplay = quick.display;
  m_quickFitted = quick.fittedDisplay;
  quick.linear.release();
  m_source = std::move(quick);
  ReportDepths();
  emit PictureSizeChanged();
  // The first picture goes on screen before the whole decode starts competing for the cores.
  RunRenderCycle();
  m_loader.Start(path, m_previewLimit);
}

void ImageEditorEngine::OnWholePicture(DecodeResult result, PictureSource& source) {
  if (!m_document.IsProvisional()) return;
  const cv::Size whole(m_source.info.size.width(), m_source.info.size.height());
  if (result == DecodeResult::Ok && source.linear.size() == whole) {
    m_document.CompleteSource(source.linear);
    m_source.info = source.info;
    cv::Size limit;
    if (cv::Mat fitted = m_loader.TakeProxy(limit); !fitted.empty()) m_document.OfferProxy(fitted, limit);
    if (cv::Mat analysis = m_loader.TakeAnalysis(); !analysis.empty()) m_document.OfferAnalysis(analysis);
  } else {
    // The quick picture is a camera's preview or a scaled decode, not the photo: enlarged it would pass for the
    // photo, and a save would write it over the original as such. Whatever kept the whole picture from being read
    // (sensor data cut short, memory), the open ends as that of a file that cannot be read.
    source = PictureSource();
    DropUnreadablePicture();
    return;
  }
  ++m_pictureSerial;
  m_plainFrame.reset();
  source = PictureSource();
  RequestRender();
}

bool ImageEditorEngine::EnsureWholePicture() {
  if (m_document.IsProvisional() && !m_loader.Finish()) {
    PictureSource none;
    OnWholePicture(DecodeResult::Unreadable, none);
  }
  return m_document.HasPicture();
}

void ImageEditorEngine::DropUnreadablePicture() {
  m_loader.Cancel();
  m_renderer.CancelAndWait();
  ResetForNewPicture();
  m_document.Clear();
  OpenedPictureCopy::Forget();
  m_source = PictureSource();
  ReportDepths();
  emit PictureSizeChanged();
  emit PreviewChanged();
  if (m_busy) {
    m_busy = false;
    emit m_background->OnSwitchViewToSlow();
  }
  emit OnChangePreview();
}

bool ImageEditorEngine::OpenDecoded(const QString& path, PictureSource source, SourceFingerprint fingerprint) {
  m_loader.Cancel();
  m_renderer.CancelAndWait();
  ResetForNewPicture();
  m_path = path;
  m_opened = true;
  m_fingerprint = std::move(fingerprint);
  m_document.Load(source.linear);
  source.linear.release();
  m_source = std::move(source);
  ReportDepths();
  emit PictureSizeChanged();
  RunRenderCycle();
  return true;
}

// ---- renders ----

RenderSources ImageEditorEngine::SourcesFor(const StageImagePtr& stage) {
  RenderSources s;
  s.stage = stage;
  s.analysis = m_document.Analysis();
  s.values = CurrentValues();
  s.brushes = m_document.BrushLayers();
  if (m_running == m_tools[CommandId::Brush].get())
    if (std::optional<BrushLayer> pending = Brush()->PendingLayer()) s.brushes.push_back(std::move(*pending));
  return s;
}

RenderController::Request ImageEditorEngine::FullRequest() {
  RenderController::Request r;
  r.sources = SourcesFor(m_document.Stage());
  r.watermarks = m_watermarks;
  r.frame = m_document.FrameSize();
  r.previewLimit = m_previewLimit;
  return r;
}

void ImageEditorEngine::RequestRender() {
  if (m_renderQueued) return;
  m_renderQueued = true;
  // A flush may run the cycle before this call arrives: then it has nothing left to do.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (m_renderQueued) RunRenderCycle();
      },
      Qt::QueuedConnection);
}

void ImageEditorEngine::RunRenderCycle() {
  m_renderQueued = false;
  if (!m_document.HasPicture()) return;
  ++m_contentSerial;
  // The full render of the previous state is outdated: stop it first, so the quick render below has every core.
  m_renderer.Cancel();
  if (ShowCachedRender()) return;
  // A quick picture of a staged open is the only picture there is, and tools draw the quick picture: then it is
  // always rendered.
  if (m_quickRenderWanted || m_document.IsProvisional() || m_running)
    RenderQuickPicture();
  else
    emit PreviewChanged();  // the view renders what it shows of the new content itself
  if (!m_busy) {
    m_busy = true;
    emit m_background->OnSwitchViewToFast();
  }
  // The full render waits for the whole picture; its arrival renders again.
  if (m_document.IsProvisional()) return;
  if (m_fullRenderDelayMs > 0) m_fullRenderTimer.start(m_fullRenderDelayMs);
  else StartFullRender();
}

void ImageEditorEngine::RenderQuickPicture() {
  if (ShowsDecodedBytes()) {
    // Nothing changed the first picture yet: its decoded bytes are its render, only the size is the view's (and
    // the decoder shrank them to the view's size as it went, unless the view changed since or the picture was
    // decoded ahead of the open).
    const QSize view(m_previewLimit.width, m_previewLimit.height);
    const bool fittedServes = !m_quickFitted.isNull() &&
                              cv::Size(m_quickFitted.width(), m_quickFitted.height()) ==
                                  FittedSize(cv::Size(m_quickDisplay.width(), m_quickDisplay.height()), m_previewLimit);
    m_preview = fittedServes ? m_quickFitted : StripShrinker::ShrinkToFit(m_quickDisplay, view);
    m_previewSerial = m_contentSerial;
    emit PreviewChanged();
    return;
  }
  const StageImagePtr proxy = m_document.Proxy(m_previewLimit);
  cv::Mat out;
  if (!StageRenderer::RenderAll(SourcesFor(proxy), OutputDepth::Bgra8, out)) return;
  m_preview = ImageFromBgra(out);
  m_previewSerial = m_contentSerial;
  const cv::Size frame = m_document.FrameSize();
  WatermarkPainter::Paint(m_preview, m_watermarks, QSizeF(frame.width, frame.height));
  emit PreviewChanged();
}

bool ImageEditorEngine::ShowsDecodedBytes() const {
  return m_document.IsProvisional() && !m_quickDisplay.isNull() && m_document.History().Applied().empty() &&
         !m_document.HasPending() && !m_running && m_watermarks.IsEmpty() && CurrentValues() == AdjustmentValues();
}

void ImageEditorEngine::SetQuickRenderWanted(bool wanted) {
  if (wanted == m_quickRenderWanted) return;
  m_quickRenderWanted = wanted;
  if (wanted && m_document.HasPicture() && m_previewSerial != m_contentSerial && !m_renderQueued) RenderQuickPicture();
}

std::optional<ImageEditorEngine::RenderKey> ImageEditorEngine::CurrentRenderKey() const {
  if ((m_running && m_running->ChangesPixels()) || m_document.HasPending() || m_document.IsProvisional() ||
      !m_document.HasPicture())
    return {};
  RenderKey key;
  for (const HistoryStep& s : m_document.History().Applied()) key.steps.push_back(s.serial);
  key.values = CurrentValues();
  key.watermarks = m_watermarks;
  key.previewLimit = m_previewLimit;
  return key;
}

bool ImageEditorEngine::ShowCachedRender() {
  const std::optional<RenderKey> key = CurrentRenderKey();
  if (!key) return false;
  auto it = std::find_if(m_renderCache.begin(), m_renderCache.end(), [&](const CachedRender& c) { return c.key == *key; });
  if (it == m_renderCache.end()) return false;
  m_fullRenderTimer.stop();
  m_full = it->full;
  m_preview = it->preview;
  m_fullSerial = m_previewSerial = m_contentSerial;
  emit PreviewChanged();
  // Reported as a render that finished at once: the host re-reads the picture's size at its end.
  if (!m_busy) emit m_background->OnSwitchViewToFast();
  m_busy = false;
  emit m_background->OnSwitchViewToSlow();
  emit OnChangePreview();
  return true;
}

void ImageEditorEngine::StartFullRender() {
  m_fullRenderKey = CurrentRenderKey();
  ++m_fullRenders;
  m_renderer.Start(FullRequest());
}

void ImageEditorEngine::OnFullRender(const RenderController::Result& result) {
  // A change since this render started has queued a newer one: that one will end the busy time.
  if (m_renderQueued || m_fullRenderTimer.isActive()) return;
  if (!result.full.isNull()) {
    m_full = result.full;
    m_fullSerial = m_previewSerial = m_contentSerial;
    m_preview = result.preview;
    if (m_fullRenderKey) {
      // The current one and the one before it: enough to step back and forth, one more full 8-bit picture.
      if (m_renderCache.size() >= 2) m_renderCache.erase(m_renderCache.begin());
      m_renderCache.push_back({*m_fullRenderKey, result.full, result.preview});
    }
    emit PreviewChanged();
  }
  m_busy = false;
  emit m_background->OnSwitchViewToSlow();
  emit OnChangePreview();
}

void ImageEditorEngine::FlushRendering() {
  EnsureWholePicture();
  if (m_renderQueued) RunRenderCycle();
  if (m_fullRenderTimer.isActive()) {
    m_fullRenderTimer.stop();
    StartFullRender();
  }
  m_renderer.Finish();
}

bool ImageEditorEngine::FullRenderIsCurrent() const {
  return !m_full.isNull() && m_fullSerial == m_contentSerial && !m_renderQueued && !m_busy;
}

void ImageEditorEngine::SetPreviewLimit(QSize size) {
  if (size.isEmpty()) return;
  const cv::Size limit(size.width(), size.height());
  if (limit == m_previewLimit) return;
  m_previewLimit = limit;
  m_largestViewSide = std::max({m_largestViewSide, limit.width, limit.height});
  PrepareProxy();
  // A view that only changed its size (a compare layout, a resized window) gets the finished full render scaled
  // to it: nothing about the picture changed, so nothing is rendered again.
  if (FullRenderIsCurrent()) {
    m_preview = ScaledToFit(m_full, m_previewLimit);
    m_previewSerial = m_contentSerial;
    emit PreviewChanged();
    return;
  }
  RequestRender();
}

void ImageEditorEngine::PrepareProxy() {
  // The next render at the view's size would shrink the whole picture on the GUI thread, at the first slider move
  // after a mode switch or a resized window: 24 MP of floats take a tenth of a second to average down.
  if (!m_document.HasPicture() || m_document.IsProvisional()) return;
  const cv::Mat source = m_document.Source();
  const cv::Size limit = m_previewLimit;
  if (source.cols <= limit.width && source.rows <= limit.height) return;
  const quint64 picture = m_pictureSerial;
  const quint64 request = ++m_proxyRequest;
  ++m_proxiesPreparing;
  m_proxyPool.start([this, source, limit, picture, request] {
    // A view resized by dragging asks for a copy at every step: only the latest is made.
    const cv::Mat fitted = request == m_proxyRequest.load() ? ShrinkToFit(source, limit) : cv::Mat();
    ThreadHandOver::Publish(fitted.data);
    QMetaObject::invokeMethod(
        this,
        [this, fitted, limit, picture] {
          ThreadHandOver::Receive(fitted.data);
          --m_proxiesPreparing;
          if (!fitted.empty() && picture == m_pictureSerial && limit == m_previewLimit)
            m_document.OfferProxy(fitted, limit);
        },
        Qt::QueuedConnection);
  });
}

QImage ImageEditorEngine::RenderRegion(const QRect& frameRect) {
  if (!m_document.HasPicture() || !EnsureWholePicture()) return {};
  const StageImagePtr stage = m_document.Stage();
  const cv::Rect roi = cv::Rect(frameRect.x(), frameRect.y(), frameRect.width(), frameRect.height()) &
                       cv::Rect(cv::Point(), stage->Size());
  if (roi.empty()) return {};
  cv::Mat out;
  if (!StageRenderer::Render(SourcesFor(stage), roi, OutputDepth::Bgra8, out)) return {};
  return ImageFromBgra(out);
}

QImage ImageEditorEngine::RenderForOutput() {
  if (!m_document.HasPicture() || !EnsureWholePicture()) return {};
  // The finished full render of what is shown is that picture already: rendering it again held a second full-size
  // copy (96 MB for 24 MP) while a page was printed. A change not rendered yet (a print right after an edit) is
  // finished now by the background render: a render of the print's own would be made again by that one.
  if (!FullRenderIsCurrent()) FlushRendering();
  if (FullRenderIsCurrent()) return m_full;
  RenderController::Request request = FullRequest();
  request.previewLimit = request.frame;  // no fitted copy: nothing shows this render
  RenderController::Result result;
  ++m_fullRenders;
  if (!RenderController::RenderFull(request, result, nullptr)) return {};
  return result.full;
}

// ---- outputs ----

QVector<int> ImageEditorEngine::GetHistogramm() {
  if (!m_opened) return {};
  // Each channel's share of the grey level comes from a table: the same products, summed in the same order, as
  // computing them per pixel, at a fraction of the cost on the GUI thread.
  static const auto weighted = [] {
    std::array<std::array<double, 256>, 3> table{};
    for (int v = 0; v < 256; ++v) table[0][v] = 0.2126 * v, table[1][v] = 0.7152 * v, table[2][v] = 0.0722 * v;
    return table;
  }();
  std::array<int, 4 * 256> counts{};
  std::mutex merging;
  const QImage image = m_preview.convertToFormat(QImage::Format_RGB32);
  // Bands of rows counted apart on the pool and then added up: the window asks at every preview of a drag.
  ParallelFor(0, image.height(), 16, [&](int y0, int y1) {
    std::array<int, 4 * 256> band{};
    for (int y = y0; y < y1; ++y) {
      const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        const int r = qRed(row[x]), g = qGreen(row[x]), b = qBlue(row[x]);
        ++band[r];
        ++band[256 + g];
        ++band[512 + b];
        ++band[768 + std::min(255, int(weighted[0][r] + weighted[1][g] + weighted[2][b] + 0.5))];
      }
    }
    std::lock_guard<std::mutex> guard(merging);
    for (std::size_t i = 0; i < band.size(); ++i) counts[i] += band[i];
  });
  return QVector<int>(counts.begin(), counts.end());
}

MediaFramePtr ImageEditorEngine::GetThumbnail() {
  if (m_preview.isNull()) return nullptr;
  // Shrunk in strips on the pool: a view-sized preview seldom divides by a whole factor, and a general area
  // resize of it would hold the GUI thread for tens of milliseconds at every change of picture.
  return FrameFromImage(StripShrinker::ShrinkToFit(m_preview, QSize(ThumbnailSide, ThumbnailSide)));
}

QString ImageEditorEngine::GetMetaData() {
  if (!m_document.HasPicture()) return {};
  return BuildMetadataXml(m_source.info);
}

void ImageEditorEngine::SetAdditionalParam(const QString& name, const QVariant& value) {
  if (name == QLatin1String("WatermarkText") || name == QLatin1String("WatermarkImage")) {
    const bool text = name == QLatin1String("WatermarkText");
    QString& xml = text ? m_watermarks.textXml : m_watermarks.imageXml;
    const QString incoming = value.toString();
    if (incoming == xml) return;
    // A watermark switched on starts in its default box; edits of a shown one keep where the user put it.
    if (xml.isEmpty() || incoming.isEmpty()) (text ? m_watermarks.textBox : m_watermarks.imageBox) = QRectF();
    xml = incoming;
    RequestRender();
  } else if (name == QLatin1String("WatermarkParamImageKeepSizes")) {
    m_watermarks.keepSizes = value.toDouble();
  } else if (name == QLatin1String("WatermarkParamTextSizesProportions")) {
    // The host tells it again at every change of the text watermark; only a text of other proportions needs a
    // new box, and one the user moved stays where it is while its colour, opacity or shadow change.
    const double proportions = std::max(0.0, value.toDouble());
    if (proportions == m_watermarks.textProportions) return;
    m_watermarks.textProportions = proportions;
    m_watermarks.textBox = QRectF();
    RequestRender();
  } else if (name == QLatin1String("FullScreen")) {
    m_view->SetProperty(name, value);
  } else if (name == QLatin1String("refresh")) {
    emit RefreshRequested();
  }
}

void ImageEditorEngine::SetWatermarkBoxes(const QRectF& textBox, const QRectF& imageBox) {
  m_watermarks.textBox = textBox;
  m_watermarks.imageBox = imageBox;
  RequestRender();
}

QVariant ImageEditorEngine::GetAdditionalParam(const QString& name) {
  const QSize size = PictureSize();
  const double dpiX = m_source.info.dpiX > 0 ? m_source.info.dpiX : 72.0;
  const double dpiY = m_source.info.dpiY > 0 ? m_source.info.dpiY : 72.0;
  if (name == QLatin1String("DimensionX")) return size.width();
  if (name == QLatin1String("DimensionY")) return size.height();
  if (name == QLatin1String("DimensionXInch")) return size.width() / dpiX;
  if (name == QLatin1String("DimensionYInch")) return size.height() / dpiY;
  if (name == QLatin1String("JpegQuality"))
    return double(m_source.info.format == "jpeg" ? m_source.info.jpegQuality : 0);
  if (name == QLatin1String("TiffCompression"))
    return double(m_source.info.format == "tiff" ? m_source.info.tiffCompression : 0);
  if (name == QLatin1String("InfoVerticalResolution")) return dpiY;
  if (name == QLatin1String("InfoHorizontalResolution")) return dpiX;
  // Whether any crop, turn or resize applies: the picture as filed then no longer shows what the edit started from.
  if (name == QLatin1String("GeometryChanged")) return !m_document.GeometryKey().empty();
  // Which edit the picture shows, for telling whether it is still the one last saved.
  if (name == QLatin1String("EditMark")) return EditMark();
  if (name == QLatin1String("ImageWithoutEffects")) {
    const MediaFramePtr plain = PictureWithoutEffects();
    return plain ? QVariant::fromValue(plain) : QVariant();
  }
  return {};
}

MediaFramePtr ImageEditorEngine::PictureWithoutEffects() {
  // The quick picture of a staged open is not the picture: its size and pixels would not match the edited one.
  if (!m_document.HasPicture() || !EnsureWholePicture()) return {};
  std::vector<quint64> key = m_document.GeometryKey();
  const cv::Size frame = m_document.FrameSize();
  // Enough for the before view of any compare layout at fit: the picture fitted into the whole view area, about
  // the largest view the editor has had (the panes of a compare layout are smaller; the compare layouts fit without
  // the margins the single view keeps, hence the eighth more).
  const int largest = std::max(m_largestViewSide, std::max(m_previewLimit.width, m_previewLimit.height));
  const int side = std::min(largest + largest / 8, std::max(frame.width, frame.height));
  if (m_plainFrame && key == m_plainKey && m_plainSide >= side) return m_plainFrame;
  // Geometry only: retouch, red-eye and a running tool's strokes are edits the comparison must show. Without any
  // step the first picture of a staged open is that picture already, at the size of the view it was opened in.
  const int quickSide = m_quickDisplay.isNull() ? std::max(m_quickPicture.cols, m_quickPicture.rows)
                                                 : std::max(m_quickDisplay.width(), m_quickDisplay.height());
  const bool quickServes = key.empty() && !m_document.HasLocalEdits() && quickSide >= side;
  QImage small;
  if (quickServes && !m_quickDisplay.isNull()) {
    // The decoded bytes are what a render without adjustments of the first picture gives: nothing to render.
    small = quickSide >= 2 * side ? ScaleToFit(m_quickDisplay, side) : m_quickDisplay;
  } else {
    const cv::Mat scaled = quickServes ? (quickSide >= 2 * side ? ShrinkToLongSide(m_quickPicture, side) : m_quickPicture)
                                       : ShrinkToLongSide(m_document.GeometryOnly(), side);
    RenderSources plain;
    plain.stage = std::make_shared<StageImage>(scaled, double(scaled.cols) / frame.width);
    cv::Mat out;
    if (!StageRenderer::RenderAll(plain, OutputDepth::Bgra8, out)) return {};
    small = ImageFromBgra(out);
  }
  ++m_plainRenders.scaled;
  const QPointer<ImageEditorEngine> self(this);
  const quint64 picture = m_pictureSerial;
  m_plainFrame = StagedPictureFrame::Create(small, QSize(frame.width, frame.height), [self, picture, key] {
    // Rendered only while the editor still shows the picture and geometry the copy was made of.
    if (!self || self->m_pictureSerial != picture || self->m_document.GeometryKey() != key) return QImage();
    return self->RenderWithoutEffects();
  }, true);
  m_plainKey = std::move(key);
  m_plainSide = std::max(small.width(), small.height());
  return m_plainFrame;
}

QImage ImageEditorEngine::RenderWithoutEffects() {
  RenderSources plain;
  plain.stage = std::make_shared<StageImage>(m_document.GeometryOnly(), 1.0);
  cv::Mat out;
  if (!StageRenderer::RenderAll(plain, OutputDepth::Bgra8, out)) return {};
  ++m_plainRenders.whole;
  return ImageFromBgra(out);
}

// ---- files ----

bool ImageEditorEngine::RenderAndEncode(const QString& path, RenderController::Request request,
                                        const SourceInfo& info, const PictureGeometry& geometry) {
  // A deep source saved in a deep format is rendered at 16 bits: dithering down to 8 would lose what it had.
  if (CodecBridge::KeepsSixteenBits(path, info)) request.depth = OutputDepth::Rgba16;
  if (request.depth == OutputDepth::Bgra8 && CodecBridge::EncodesInStrips(path))
    return RenderAndEncodeInStrips(path, request, info, geometry);
  RenderController::Result result;
  emit OnProgress(10);
  if (!RenderController::RenderFull(request, result, nullptr)) return false;
  emit OnProgress(60);
  return CodecBridge::Encode(path, result.full, info, &geometry);
}

bool ImageEditorEngine::RenderAndEncodeInStrips(const QString& path, const RenderController::Request& request,
                                                const SourceInfo& info, const PictureGeometry& geometry) {
  // The encoder takes the picture a strip at a time: the whole 8-bit render is never held, only one strip of it
  // and a small copy for the thumbnail that goes into the file's records.
  constexpr int StripRows = 256;
  StageRenderer::Prepared prepared;
  if (!prepared.Prepare(request.sources)) return false;
  const cv::Size size = request.sources.stage->Size();
  const QSizeF frame(request.frame.width, request.frame.height);
  const int shrink = size.width >= 16 * 256 ? 16 : size.width >= 4 * 256 ? 4 : 1;  // divides StripRows
  cv::Mat strip, thumbnail(0, std::max(1, size.width / shrink), CV_8UC4);
  int stripTop = 0, stripRows = 0;
  const auto rows = [&](int y0, int count, const unsigned char** to) {
    if (y0 + count > stripTop + stripRows) {
      stripTop = y0;
      stripRows = std::min(StripRows, size.height - y0);
      if (!prepared.Run(cv::Rect(0, y0, size.width, stripRows), OutputDepth::Bgra8, strip)) return false;
      if (!request.watermarks.IsEmpty()) {
        QImage image = ImageFromBgra(strip);
        WatermarkPainter::PaintRegion(image, request.watermarks, frame, QRectF(0, y0, size.width, stripRows));
      }
      cv::Mat small;
      cv::resize(strip, small, cv::Size(thumbnail.cols, std::max(1, stripRows / shrink)), 0, 0, cv::INTER_AREA);
      thumbnail.push_back(small);
      emit OnProgress(10 + 80 * (y0 + stripRows) / size.height);
    }
    for (int i = 0; i < count; ++i) to[i] = strip.ptr<uchar>(y0 - stripTop + i);
    return true;
  };
  // The small copy fills in while the rows are encoded: it is taken only after the last one.
  return CodecBridge::EncodeStrips(
      path, QSize(size.width, size.height), rows, [&thumbnail] { return ImageFromBgra(thumbnail); }, info,
      &geometry);
}

bool ImageEditorEngine::ShowsOpenedPicture() {
  if (!CurrentValues().IsDefault() || !m_watermarks.IsEmpty()) return false;
  if (m_running == m_tools[CommandId::Brush].get() && Brush()->PendingLayer()) return false;
  return m_document.KeepsSourcePixels();
}

bool ImageEditorEngine::Save(const QString& path) {
  if (!m_document.HasPicture() || PictureSize().isEmpty() || !EnsureWholePicture()) return false;
  emit OnStartProgress();
  std::optional<bool> kept;
  if (ShowsOpenedPicture()) kept = CodecBridge::WriteSourceBytes(path, m_path, m_fingerprint, m_source.info);
  const bool ok = kept ? *kept : RenderAndEncode(path, FullRequest(), m_source.info, m_document.Geometry());
  emit OnProgress(100);
  emit OnFinishProgress();
  return ok;
}

bool ImageEditorEngine::SaveState(const QString& statePath) {
  if (!m_document.HasPicture()) return false;
  // The state's steps apply to the file as it was opened; once that file is saved over, replaced or gone, the
  // state would never load again, so the caller must learn that it was not kept.
  if (!(SourceFingerprint::Of(m_path) == m_fingerprint)) return false;
  EditorState state;
  state.sourcePath = QFileInfo(m_path).absoluteFilePath();
  state.fingerprint = m_fingerprint;
  state.values = CurrentValues();
  state.pickRegime = m_background->Value(P::PickColorRegime);
  state.pickArea = m_background->Value(P::PickAreaSize);
  state.applied = m_document.History().Applied();
  state.undone = m_document.History().Undone();
  state.watermarks = m_watermarks;
  state.zoom = m_view->GetZoom();
  state.centerX = m_view->GetProperty(QStringLiteral("CenterX")).toDouble();
  state.centerY = m_view->GetProperty(QStringLiteral("CenterY")).toDouble();
  return EditStateFile::Save(statePath, state);
}

bool ImageEditorEngine::LoadState(const QString& statePath) {
  if (!m_document.HasPicture()) return false;
  EditorState state;
  if (!EditStateFile::Load(statePath, state)) return false;
  // A state may hold pixel steps: they apply to the whole picture.
  if (!EnsureWholePicture()) return false;
  // Only onto the very file the edit was made on.
  if (!SamePath(state.sourcePath, m_path) || !(state.fingerprint == m_fingerprint)) return false;
  EditHistory check;
  check.Restore(state.applied, state.undone);
  if (check.CurrentAdjustments() != state.values) return false;
  if (!m_document.Replayable(state.applied, state.undone)) return false;
  if (m_running) {
    m_running->Cancel();
    m_running = nullptr;
  }
  m_background->ResetGroup();
  m_document.Restore(std::move(state.applied), std::move(state.undone));
  AssignValues(state.values);
  // The picker's mode and area are settings, not steps: they come back as stored, without a report.
  m_background->Param(P::PickColorRegime)->Assign(state.pickRegime);
  m_background->Param(P::PickAreaSize)->Assign(state.pickArea);
  m_watermarks = state.watermarks;
  ReportDepths();
  RequestRender();
  return true;
}

bool ImageEditorEngine::FastSave(const QString& packPath, const QString& resultPath) {
  EditorState state;
  if (!EditStateFile::LoadPack(packPath, state)) return false;
  // The file must still be the one the edit was made on: a changed file would get someone else's edit.
  if (!(SourceFingerprint::Of(state.sourcePath) == state.fingerprint)) return false;
  emit OnStartProgress();
  PictureSource source;
  bool ok = CodecBridge::Decode(state.sourcePath, source) == DecodeResult::Ok;
  if (ok) {
    EditDocument document;
    document.Load(source.linear);
    source.linear.release();
    EditHistory check;
    check.Restore(state.applied, {});
    ok = check.CurrentAdjustments() == state.values && document.Restore(std::move(state.applied), {});
    std::optional<bool> kept;
    if (ok && state.values.IsDefault() && state.watermarks.IsEmpty() && document.KeepsSourcePixels())
      kept = CodecBridge::WriteSourceBytes(resultPath, state.sourcePath, state.fingerprint, source.info);
    if (kept) {
      ok = *kept;
    } else if (ok) {
      RenderController::Request request;
      request.sources.stage = document.Stage();
      request.sources.analysis = document.Analysis();
      request.sources.values = state.values;
      request.sources.brushes = document.BrushLayers();
      request.watermarks = state.watermarks;
      request.frame = document.FrameSize();
      request.previewLimit = request.frame;
      ok = RenderAndEncode(resultPath, std::move(request), source.info, document.Geometry());
    }
  }
  emit OnProgress(100);
  emit OnFinishProgress();
  return ok;
}

}  // namespace vek::editor
