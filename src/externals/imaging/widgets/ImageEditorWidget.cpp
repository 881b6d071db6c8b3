#include "externals/imaging/widgets/ImageEditorWidget.h"

#include "externals/imaging/core/CropTool.h"
#include "externals/imaging/core/ImageEditorEngine.h"
#include "externals/imaging/core/ParameterTable.h"
#include "externals/imaging/core/ViewSettingsState.h"
#include "externals/imaging/widgets/CropInteraction.h"
#include "externals/imaging/widgets/PickerInteraction.h"
#include "externals/imaging/widgets/PrintPreviewInteraction.h"
#include "externals/imaging/widgets/RedEyeInteraction.h"
#include "externals/imaging/widgets/RulerPainter.h"
#include "externals/imaging/widgets/StrokeInteraction.h"
#include "externals/imaging/widgets/WatermarkInteraction.h"
#include "platform/CursorTable.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vek::editor {

namespace {
// While the user drags the window's edge the render size waits until the edge rests.
constexpr int kRenderSizeDelayMs = 150;
// A slider being dragged shows quick renders only; the full resolution starts once the value rests this long.
constexpr int kFullRenderDelayMs = 100;

QString Name(const char* text) { return QString::fromLatin1(text); }
}  // namespace

// The view settings as the last Refresh left them: later writes wait for the next Refresh.
struct ImageEditorWidget::ViewState {
  bool fit = true;
  double zoom = 1.0;
  std::optional<QPointF> centre;
  QSizeF fitMargin{15, 15};
  ViewGeometry::FitHalf half = ViewGeometry::FitHalf::Whole;
  QColor background = QColor::fromRgba(0xFF454545);
  bool rulerUp = false, rulerDown = false, rulerLeft = false, rulerRight = false;
  RulerPainter::Unit rulerUnit = RulerPainter::Unit::Millimetre;
  bool fullScreen = false;
  QSize picture;
};

ImageEditorWidget::ImageEditorWidget(QWidget* parent) : QWidget(parent), m_state(std::make_unique<ViewState>()) {
  setObjectName(QStringLiteral("VEKImageEditor"));
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(16, 16);
  m_engine = new ImageEditorEngine(this);
  m_engine->SetFullRenderDelay(kFullRenderDelayMs);
  m_view = qobject_cast<ViewSettingsState*>(m_engine->GetViewSettings());
  InteractionHost& host = *this;
  m_crop = std::make_unique<CropInteraction>(host);
  m_brush = std::make_unique<StrokeInteraction>(host, CommandId::Brush);
  m_retouch = std::make_unique<StrokeInteraction>(host, CommandId::Retouche);
  m_redEye = std::make_unique<RedEyeInteraction>(host);
  m_picker = std::make_unique<PickerInteraction>(host);
  m_print = std::make_unique<PrintPreviewInteraction>(host);
  m_watermarks = std::make_unique<WatermarkInteraction>(host);

  m_renderSizeTimer.setSingleShot(true);
  m_renderSizeTimer.setInterval(kRenderSizeDelayMs);
  connect(&m_renderSizeTimer, &QTimer::timeout, this, &ImageEditorWidget::ApplyRenderSize);
  connect(m_engine, &ImageEditorEngine::PreviewChanged, this, [this] {
    FollowPictureSize();
    update();
  });
  connect(m_engine, &ImageEditorEngine::PictureSizeChanged, this, &ImageEditorWidget::FollowPictureSize);
  connect(m_engine, &ImageEditorEngine::ToolOverlayChanged, this, qOverload<>(&QWidget::update));
  connect(m_engine, &ImageEditorEngine::RefreshRequested, this, &ImageEditorWidget::OnRefresh);
  connect(m_engine, &ImageEditorEngine::StageAboutToChange, this, [this] { m_tiles.CancelAndWait(); });
  if (m_view) connect(m_view, &ViewSettingsState::Refreshed, this, &ImageEditorWidget::OnRefresh);
  connect(&m_tiles, &DisplayTiles::TilesReady, this, [this](const QRect& area) {
    update(m_geometry.ToView(QRectF(area)).toAlignedRect().adjusted(-1, -1, 1, 1));
  });
  CaptureViewState();
  Relayout();
}

ImageEditorWidget::~ImageEditorWidget() {
  disconnect(m_engine, nullptr, this, nullptr);
  if (m_view) disconnect(m_view, nullptr, this, nullptr);
  m_tiles.CancelAndWait();
}

IImageEditor* ImageEditorWidget::Editor() { return m_engine; }

void ImageEditorWidget::SetSynchronousRendering(bool synchronous) {
  m_engine->SetSynchronousRendering(synchronous);
  m_engine->SetFullRenderDelay(synchronous ? 0 : kFullRenderDelayMs);
  m_tiles.SetSynchronous(synchronous);
}

void ImageEditorWidget::FlushRendering() {
  if (m_renderSizeTimer.isActive()) {
    m_renderSizeTimer.stop();
    ApplyRenderSize();
  }
  m_engine->FlushRendering();
}

// ---- view state and layout ----

void ImageEditorWidget::CaptureViewState() {
  if (!m_view) return;
  ViewState& s = *m_state;
  auto prop = [this](const char* name) { return m_view->GetProperty(Name(name)); };
  s.fit = m_view->IsFitting();
  if (!s.fit) s.zoom = m_view->GetZoom();
  const QVariant cx = prop("CenterX"), cy = prop("CenterY");
  if (cx.isValid() && cy.isValid()) s.centre = QPointF(cx.toDouble(), cy.toDouble());
  s.fullScreen = prop("FullScreen").toInt() == 1;
  s.fitMargin = s.fullScreen ? QSizeF(0, 0) : QSizeF(prop("ZoomToFitOffsetPX").toDouble(), prop("ZoomToFitOffsetPY").toDouble());
  const int half = prop("ZoomToWindowHalf").isValid() ? prop("ZoomToWindowHalf").toInt() : -1;
  s.half = half >= 0 && half <= 3 ? ViewGeometry::FitHalf(half) : ViewGeometry::FitHalf::Whole;
  const QVariant back = prop("BackClearColor");
  if (back.isValid()) s.background = QColor::fromRgba(QRgb(back.toUInt()));
  s.rulerUp = prop("EnableRullerUp").toBool();
  s.rulerDown = prop("EnableRullerDown").toBool();
  s.rulerLeft = prop("EnableRullerLeft").toBool();
  s.rulerRight = prop("EnableRullerRight").toBool();
  s.rulerUnit = prop("RullersType").toInt() == 2 ? RulerPainter::Unit::Inch : RulerPainter::Unit::Millimetre;
}

QRectF ImageEditorWidget::PictureViewport() const {
  QRectF r(rect());
  const ViewState& s = *m_state;
  if (s.fullScreen) return r;
  const double t = RulerPainter::kThickness;
  if (s.rulerUp) r.setTop(r.top() + t);
  if (s.rulerDown) r.setBottom(r.bottom() - t);
  if (s.rulerLeft) r.setLeft(r.left() + t);
  if (s.rulerRight) r.setRight(r.right() - t);
  return r;
}

void ImageEditorWidget::Relayout() {
  ViewState& s = *m_state;
  s.picture = m_engine->PictureSize();
  ViewGeometry::Input in;
  in.viewport = PictureViewport();
  in.picture = QSizeF(s.picture);
  in.fit = s.fit;
  in.zoom = s.zoom;
  in.deviceRatio = devicePixelRatioF();
  in.centre = s.centre.value_or(QPointF(s.picture.width() / 2.0, s.picture.height() / 2.0));
  in.fitMargin = s.fitMargin;
  in.half = s.half;
  m_geometry = ViewGeometry::Compute(in);
  if (m_view && m_geometry.IsValid() && s.fit) m_view->fitZoom = m_geometry.Zoom();
  m_engine->SetViewZoom(m_geometry.IsValid() ? m_geometry.Scale() : 1.0);
  // Zoomed past the fitted size the view draws full-resolution pixels: a screen-sized render of each change would
  // go unseen.
  const bool zoomedPast = !s.fit && m_geometry.IsValid() && !s.picture.isEmpty() &&
                          m_geometry.Zoom() > 1.001 * FittedDeviceSize().width() / s.picture.width();
  m_engine->SetQuickRenderWanted(!zoomedPast);
}

// A new size of the picture (a newly opened one, an applied crop, an undone turn) lays the view out again at once.
void ImageEditorWidget::FollowPictureSize() {
  if (m_engine->PictureSize() == m_state->picture) return;
  Relayout();
  ScheduleRenderSize(true);
}

void ImageEditorWidget::OnRefresh() {
  // Between "BeginUpdate" and "EndUpdate" the host moves the view in several steps: show only the last.
  if (m_view && m_view->UpdateDepth() > 0) return;
  CaptureViewState();
  Relayout();
  ScheduleRenderSize(false);
  update();
}

void ImageEditorWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Relayout();
  ScheduleRenderSize(false);
}

QSize ImageEditorWidget::FittedDeviceSize() const {
  const ViewState& st = *m_state;
  const double dpr = devicePixelRatioF();
  if (st.picture.isEmpty()) return (QSizeF(size()) * dpr).toSize();
  ViewGeometry::Input in;
  in.viewport = PictureViewport();
  in.picture = QSizeF(st.picture);
  in.fitMargin = st.fitMargin;
  in.half = st.half;
  in.deviceRatio = dpr;
  const double k = ViewGeometry::Compute(in).Zoom();
  return QSize(std::max(1, int(std::lround(st.picture.width() * k))), std::max(1, int(std::lround(st.picture.height() * k))));
}

void ImageEditorWidget::ScheduleRenderSize(bool now) {
  // The engine's quick and screen-sized renders are made at the size of the fitted picture, so that a fitted view
  // shows them pixel for pixel; views at 100 % and more draw full-resolution pixels over them.
  const QSize wanted = FittedDeviceSize();
  if (wanted == m_renderSize) return;
  m_renderSize = wanted;
  if (now || !m_engine->HasPicture()) {
    m_renderSizeTimer.stop();
    ApplyRenderSize();
  } else {
    m_renderSizeTimer.start();
  }
}

void ImageEditorWidget::ApplyRenderSize() {
  if (!m_renderSize.isEmpty()) m_engine->SetPreviewLimit(m_renderSize);
}

// ---- interactions ----

int ImageEditorWidget::RunningCommandId() {
  ICommand* c = m_engine->GetCommand();
  return c ? c->GetId() : 0;
}

ViewInteraction* ImageEditorWidget::CurrentInteraction() {
  if (!m_engine->HasPicture() || m_engine->PictureSize().isEmpty()) return nullptr;
  switch (RunningCommandId()) {
    case CommandId::Print: return m_print.get();
    case CommandId::Crop: return m_crop.get();
    case CommandId::Brush: return m_brush.get();
    case CommandId::Retouche: return m_retouch.get();
    case CommandId::RedEye: return m_redEye.get();
    default: break;
  }
  const auto* background = static_cast<EditorCommand*>(m_engine->GetBackgroundCommand());
  if (background->Value(ParamId::PickColorRegime) != 0) return m_picker.get();
  if (m_watermarks->IsActive()) return m_watermarks.get();
  return nullptr;
}

ViewInteraction* ImageEditorWidget::SyncInteraction() {
  // An undo or an applied crop changes the picture's size at once, before its render: map the mouse by the new one.
  if (m_engine->PictureSize() != m_state->picture) Relayout();
  ViewInteraction* now = CurrentInteraction();
  if (now != m_current) {
    // The host started or stopped a tool: whatever the previous one was doing under the mouse is over.
    if (m_current) m_current->Abort();
    m_leftDownAt.reset();
    SetInteractionCursor(std::nullopt);
    m_current = now;
  }
  return m_current;
}

void ImageEditorWidget::SetInteractionCursor(std::optional<QCursor> cursor) {
  m_settingCursor = true;
  if (cursor) {
    setCursor(*cursor);
    m_ownCursor = true;
  } else if (m_ownCursor) {
    setCursor(m_hostCursor);
    m_ownCursor = false;
  }
  m_settingCursor = false;
}

bool ImageEditorWidget::event(QEvent* event) {
  // The host sets its cursors (numbers 0, 100, 101, 102) on the control; a tool's own cursor only borrows the place.
  if (event->type() == QEvent::CursorChange && !m_settingCursor) {
    m_hostCursor = cursor();
    m_ownCursor = false;
  }
  if (event->type() == QEvent::ScreenChangeInternal) {
    // On a screen of another scale the same view holds other device pixels: the preview is rendered again at the
    // new device size at once rather than stretched.
    Relayout();
    ScheduleRenderSize(true);
    update();
    // The host's cursor waiting under a tool's own comes back at the new scale too.
    m_hostCursor = CursorTable::Instance().AtRatio(m_hostCursor, devicePixelRatioF());
    if (m_ownCursor && m_current && m_mouse) m_current->ScreenChanged(*m_mouse);
  }
  return QWidget::event(event);
}

// The release of a drag can be lost: a popup or another window takes the mouse before the button comes up. The
// gesture is then finished where the button was last seen down, so that the next moves do not go on painting or
// dragging and the next press does not replace a stroke that was never finished.
void ImageEditorWidget::FinishLostRelease() {
  if (!m_leftDownAt) return;
  const QPointF at = *m_leftDownAt;
  m_leftDownAt.reset();
  QMouseEvent release(QEvent::MouseButtonRelease, at, mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  if (m_current) m_current->Release(&release);
}

void ImageEditorWidget::mousePressEvent(QMouseEvent* event) {
  m_mouse = event->position();
  ViewInteraction* i = SyncInteraction();
  FinishLostRelease();
  if (i && i->Press(event)) {
    if (event->button() == Qt::LeftButton) m_leftDownAt = event->position();
    event->accept();
    return;
  }
  event->ignore();
}

void ImageEditorWidget::mouseMoveEvent(QMouseEvent* event) {
  m_mouse = event->position();
  if (m_state->rulerUp || m_state->rulerLeft || m_state->rulerDown || m_state->rulerRight) update();
  ViewInteraction* i = SyncInteraction();
  if (m_leftDownAt) {
    if (event->buttons().testFlag(Qt::LeftButton)) m_leftDownAt = event->position();
    else FinishLostRelease();
  }
  if (i && i->Move(event)) {
    event->accept();
    return;
  }
  event->ignore();
}

void ImageEditorWidget::mouseReleaseEvent(QMouseEvent* event) {
  ViewInteraction* i = SyncInteraction();
  if (event->button() == Qt::LeftButton) m_leftDownAt.reset();
  if (i && i->Release(event)) {
    event->accept();
    return;
  }
  event->ignore();
}

void ImageEditorWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  ViewInteraction* i = SyncInteraction();
  FinishLostRelease();
  if (i && i->DoubleClick(event)) {
    if (event->button() == Qt::LeftButton) m_leftDownAt = event->position();
    event->accept();
    return;
  }
  if (event->button() == Qt::LeftButton) emit m_engine->OnDoubleClick();
  event->accept();
}

void ImageEditorWidget::keyPressEvent(QKeyEvent* event) {
  ViewInteraction* i = SyncInteraction();
  if (i && i->Key(event)) {
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void ImageEditorWidget::leaveEvent(QEvent* event) {
  m_mouse.reset();
  if (ViewInteraction* i = SyncInteraction()) i->Leave();
  update();
  QWidget::leaveEvent(event);
}

void ImageEditorWidget::wheelEvent(QWheelEvent* event) {
  // Zoom and paging by the wheel are the host's.
  event->ignore();
}

// ---- painting ----

void ImageEditorWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const ViewState& s = *m_state;
  painter.fillRect(rect(), s.fullScreen ? QColor(Qt::black) : s.background);
  ViewInteraction* interaction = SyncInteraction();
  if (IsPrinting() && interaction) {
    m_print->PaintPage(painter, m_engine->PreviewImage());
  } else if (m_geometry.IsValid()) {
    if (RunningCommandId() == CommandId::Crop) PaintTurnedForCrop(painter);
    else PaintPicture(painter);
  }
  if (interaction) interaction->Paint(painter);
  if (!s.fullScreen) PaintRulers(painter);
}

void ImageEditorWidget::PaintTurnedForCrop(QPainter& painter) {
  const QImage preview = m_engine->PreviewImage();
  if (preview.isNull()) return;
  painter.save();
  const QSizeF frame = m_geometry.PictureSize();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setTransform(CropInteraction::PictureToFrame(frame, m_engine->Crop()->Angle()) * m_geometry.PictureToView());
  painter.drawImage(QRectF(QPointF(), frame), preview);
  painter.restore();
}

void ImageEditorWidget::PaintPicture(QPainter& painter) {
  const QImage preview = m_engine->PreviewImage();
  const QRectF target = m_geometry.PictureRect();
  const QRectF visible = target & PictureViewport();
  if (visible.isEmpty()) return;
  const QSizeF frame = m_geometry.PictureSize();
  const double needed = m_geometry.Zoom();  // device pixels per picture pixel
  const double previewResolution = preview.isNull() ? 0 : preview.width() / frame.width();
  painter.save();
  painter.setClipRect(visible);
  if (previewResolution >= needed * 0.999) {
    const double dpr = devicePixelRatioF();
    const QSizeF device = target.size() * dpr;
    if (std::abs(preview.width() - device.width()) <= 1 && std::abs(preview.height() - device.height()) <= 1) {
      // Made for this view: copied pixel for pixel, no resampling.
      const QPointF at(std::round(target.left() * dpr) / dpr, std::round(target.top() * dpr) / dpr);
      painter.drawImage(QRectF(at, QSizeF(preview.size()) / dpr), preview);
    } else {
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      painter.drawImage(target, preview);
    }
    painter.restore();
    return;
  }
  const QRectF visibleFrame = m_geometry.ToPicture(visible) & QRectF(QPointF(), frame);
  const QImage full = m_engine->FullImage();
  if (m_drawFullRender && !full.isNull() && m_engine->FullImageSerial() == m_engine->ContentSerial() &&
      full.size() == frame.toSize()) {
    if (!m_tiles.IsEmpty()) m_tiles.Drop();  // the full render serves from now on
    // Enlarged pixels stay sharp; a view between the screen render and 100 % is smoothed.
    const QRect source = visibleFrame.toAlignedRect() & full.rect();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, needed < 1.0);
    painter.drawImage(m_geometry.ToView(QRectF(source)), full, source);
    painter.restore();
    return;
  }
  // The full render is not there yet: the screen render stands in, enlarged, under tiles as they come.
  if (!preview.isNull()) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, preview);
  }
  PaintFromTiles(painter, visibleFrame);
  painter.restore();
}

bool ImageEditorWidget::PaintFromTiles(QPainter& painter, const QRectF& visibleFrame) {
  DisplayTiles::Content content;
  content.serial = m_engine->ContentSerial();
  content.sources = m_engine->ViewSources();
  content.watermarks = m_engine->Watermarks();
  content.frame = m_geometry.PictureSize().toSize();
  if (!content.sources.stage || content.sources.stage->Size() != cv::Size(content.frame.width(), content.frame.height()))
    return false;
  const int side = DisplayTiles::kSide;
  const QRect cells(QPoint(int(std::floor(visibleFrame.left() / side)), int(std::floor(visibleFrame.top() / side))),
                    QPoint(int(std::ceil(visibleFrame.right() / side)) - 1, int(std::ceil(visibleFrame.bottom() / side)) - 1));
  std::vector<QPoint> wanted;
  painter.setRenderHint(QPainter::SmoothPixmapTransform, m_geometry.Zoom() < 1.0);
  for (int row = cells.top(); row <= cells.bottom(); ++row)
    for (int col = cells.left(); col <= cells.right(); ++col) {
      const QPoint index(col, row);
      bool stale = false;
      if (const QImage* tile = m_tiles.Find(index, content.serial, content.sources.stage.get(), &stale)) {
        painter.drawImage(m_geometry.ToView(QRectF(DisplayTiles::TileRect(index, content.frame))), *tile);
        if (!stale) continue;
      }
      wanted.push_back(index);
    }
  // The middle of the view first: that is where the eye is.
  const QPointF middle = visibleFrame.center() / side;
  std::sort(wanted.begin(), wanted.end(), [middle](QPoint a, QPoint b) {
    return QLineF(middle, QPointF(a) + QPointF(0.5, 0.5)).length() < QLineF(middle, QPointF(b) + QPointF(0.5, 0.5)).length();
  });
  if (!wanted.empty()) m_tiles.Request(wanted, content);
  return true;
}

void ImageEditorWidget::PaintRulers(QPainter& painter) {
  const ViewState& s = *m_state;
  if (!(s.rulerUp || s.rulerDown || s.rulerLeft || s.rulerRight)) return;
  RulerPainter::Scale horizontal, vertical;
  horizontal.unit = vertical.unit = s.rulerUnit;
  const double perInch = s.rulerUnit == RulerPainter::Unit::Inch ? 25.4 : 1.0;
  if (IsPrinting() && m_current == m_print.get()) {
    // The sheet in millimetres (or inches) from its top-left corner.
    const PrintPageLayout page = m_print->Layout();
    horizontal.origin = page.PageRect().left();
    vertical.origin = page.PageRect().top();
    horizontal.pixelsPerUnit = vertical.pixelsPerUnit = page.PixelsPerMm() * perInch;
  } else {
    // The picture at its own resolution: the size it prints at.
    const double dpiX = m_engine->GetAdditionalParam(Name("InfoHorizontalResolution")).toDouble();
    const double dpiY = m_engine->GetAdditionalParam(Name("InfoVerticalResolution")).toDouble();
    const double scale = m_geometry.IsValid() ? m_geometry.Scale() : 1.0;
    horizontal.origin = m_geometry.Origin().x();
    vertical.origin = m_geometry.Origin().y();
    horizontal.pixelsPerUnit = scale * (dpiX > 0 ? dpiX : 72.0) / 25.4 * perInch;
    vertical.pixelsPerUnit = scale * (dpiY > 0 ? dpiY : 72.0) / 25.4 * perInch;
  }
  const QRectF view = PictureViewport();
  const double t = RulerPainter::kThickness;
  const std::optional<double> mx = m_mouse ? std::optional<double>(m_mouse->x()) : std::nullopt;
  const std::optional<double> my = m_mouse ? std::optional<double>(m_mouse->y()) : std::nullopt;
  if (s.rulerUp) RulerPainter::Paint(painter, QRectF(view.left(), 0, view.width(), t), Qt::TopEdge, horizontal, mx);
  if (s.rulerDown)
    RulerPainter::Paint(painter, QRectF(view.left(), height() - t, view.width(), t), Qt::BottomEdge, horizontal, mx);
  if (s.rulerLeft) RulerPainter::Paint(painter, QRectF(0, view.top(), t, view.height()), Qt::LeftEdge, vertical, my);
  if (s.rulerRight)
    RulerPainter::Paint(painter, QRectF(width() - t, view.top(), t, view.height()), Qt::RightEdge, vertical, my);
  // The corners where two rulers meet.
  const QColor corner(0x30, 0x30, 0x30);
  if (s.rulerUp && s.rulerLeft) painter.fillRect(QRectF(0, 0, t, t), corner);
  if (s.rulerUp && s.rulerRight) painter.fillRect(QRectF(width() - t, 0, t, t), corner);
  if (s.rulerDown && s.rulerLeft) painter.fillRect(QRectF(0, height() - t, t, t), corner);
  if (s.rulerDown && s.rulerRight) painter.fillRect(QRectF(width() - t, height() - t, t, t), corner);
}

}  // namespace vek::editor
