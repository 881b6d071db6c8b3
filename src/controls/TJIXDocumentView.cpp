#include "controls/TJIXDocumentView.h"

#include "platform/CursorTable.h"
#include "shell/RTFParser.h"
#include "shell/VEKShell.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

namespace {

constexpr int kHandCursor = 1;
constexpr int kFistCursor = 2;
constexpr int kLargestReaderCode = 8;

// Draws the RTF file across the picture's width, reading its bytes in the font's character set; the height drawn (or
// the reader's code).
int DrawDocument(const QString& path, QImage& picture, const QFont& font, std::uint8_t fontCharset,
                 const QColor& colour, std::uint8_t& charset) {
  QPainter painter(&picture);
  painter.setFont(font);
  painter.setPen(colour);
  return RFTParser().DrawFile(path, &painter, charset, fontCharset);
}

}  // namespace

TJIXDocumentView::TJIXDocumentView(QWidget* parent) : QWidget(parent), m_timer(new QTimer(this)) {
  setObjectName(QStringLiteral("JIXDocumentView"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  m_timer->setInterval(kTimerInterval);
  connect(m_timer, &QTimer::timeout, this, &TJIXDocumentView::TimerEvent);
  CursorTable::Instance().LoadOnce(kHandCursor, QStringLiteral("CURSOR_HAND4"), Qt::OpenHandCursor);
  CursorTable::Instance().LoadOnce(kFistCursor, QStringLiteral("CURSOR_FIST4"), Qt::ClosedHandCursor);
  QFont arial(QStringLiteral("Arial"));
  arial.setPointSize(7);
  setFont(arial);
  SetWidgetCursor(this, kHandCursor);
}

TJIXDocumentView::~TJIXDocumentView() = default;

void TJIXDocumentView::SetPictureBack(const QImage& picture) {
  m_pictureBack = picture;
  ComposeBackground();
  update();
}

void TJIXDocumentView::SetPictureStretch(bool value) {
  if (value == m_pictureStretch) return;
  m_pictureStretch = value;
  ComposeBackground();
  update();
}

void TJIXDocumentView::SetMaxStep(int value) {
  if (value > 0) m_maxStep = value;
}

void TJIXDocumentView::SetHideDelay(int value) {
  if (value >= 0) m_hideDelay = value;
}

bool TJIXDocumentView::Scrolling() const { return m_timer->isActive(); }

void TJIXDocumentView::Execute() {
  if (isVisible() && ControlScrollSpeedOnExecute) setFocus();
  if (m_timer->isActive()) return;
  LoadDocument();
  m_timer->start();
  SetWidgetCursor(this, kHandCursor);
}

void TJIXDocumentView::Stop() { m_timer->stop(); }

void TJIXDocumentView::Pause() {
  if (m_timer->isActive()) m_timer->stop();
  else m_timer->start();
}

// The pictures are made at the screen's own pixels, so that the text stays sharp on a scaled screen; their
// painters measure in the control's pixels.
QImage TJIXDocumentView::ScreenPicture(QSize viewSize) const {
  const qreal ratio = devicePixelRatioF();
  QImage picture((QSizeF(viewSize.expandedTo(QSize(1, 1))) * ratio).toSize(), QImage::Format_RGB32);
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::white);
  return picture;
}

void TJIXDocumentView::ComposeBackground() {
  m_background = ScreenPicture(size());
  if (m_pictureBack.isNull()) return;
  const QSize area = size().expandedTo(QSize(1, 1));
  QPainter painter(&m_background);
  if (m_pictureStretch) {
    painter.drawImage(QRect(QPoint(), area), m_pictureBack);
  } else {
    // A picture made for a scaled screen is centred by its size in view pixels.
    const QSize back = m_pictureBack.deviceIndependentSize().toSize();
    painter.drawImage((area.width() - back.width()) / 2, (area.height() - back.height()) / 2, m_pictureBack);
  }
}

void TJIXDocumentView::LoadDocument() {
  if (VEKUTILS::FileExists(FileName) != 1) return;
  ComposeBackground();
  m_composite = m_background;
  // The first pass finds the height and the character set the document names; the second draws at that height.
  const int width = std::max(1, this->width());
  QImage measure = ScreenPicture(QSize(width, 1));
  std::uint8_t charset = 0;
  const int measured = DrawDocument(FileName, measure, font(), DEFAULT_CHARSET, FontColor, charset);
  QFont documentFont = font();
  documentFont.setStyleStrategy(QFont::NoAntialias);
  m_document = ScreenPicture(QSize(width, std::max(1, measured)));
  // The font takes the character set the document names, so that a Russian or a Polish document reads as such.
  const std::uint8_t documentCharset = charset != 0 ? charset : DEFAULT_CHARSET;
  const int drawn = DrawDocument(FileName, m_document, documentFont, documentCharset, FontColor, charset);
  // The reader answers its error codes (1 to 8) and -1 in place of a height: then only the background shows.
  if (drawn <= kLargestReaderCode || drawn != measured) m_document = ScreenPicture(QSize(width, 1));
  m_offset = -height();
}

void TJIXDocumentView::ShowFrame() {
  if (m_document.isNull()) return;
  m_composite = m_background;
  QImage window = ScreenPicture(size());
  {
    QPainter painter(&window);
    painter.drawImage(0, -static_cast<int>(std::trunc(m_offset)), m_document);
  }
  // White is the colour key: the background shows wherever the document has no ink.
  QImage keyed = window.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < keyed.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(keyed.scanLine(y));
    for (int x = 0; x < keyed.width(); ++x)
      if ((row[x] & 0xFFFFFF) == 0xFFFFFF) row[x] = 0;
  }
  QPainter painter(&m_composite);
  painter.drawImage(0, 0, keyed);
  painter.end();
  update();
}

void TJIXDocumentView::TimerEvent() {
  if (m_document.isNull()) {
    m_timer->stop();
    return;
  }
  const int old = static_cast<int>(std::trunc(m_offset));
  const double step = std::abs(ScrollSpeed) * kTimerInterval * 0.001;
  m_offset += ScrollSpeed >= 0 ? step : -step;
  if (m_offset > DocumentHeight()) m_offset = -height();
  else if (m_offset <= -height()) m_offset = DocumentHeight();
  if (static_cast<int>(std::trunc(m_offset)) != old) ShowFrame();
}

void TJIXDocumentView::UpdateScrollSpeedOnMouseWheel(int delta) {
  if (delta != 0 && m_timer->isActive()) UpdateScrollSpeed(delta > 0 ? 1 : -1);
}

void TJIXDocumentView::UpdateScrollSpeed(double step) {
  const int s = ScrollSpeed;
  const double a = s + step;
  const int direction = step > 0 ? 1 : step < 0 ? -1 : 0;
  if ((s < 0 && a >= 0) || (s > 0 && a <= 0)) {
    ScrollSpeed = 0;
    m_swallowNextStep = true;
    m_swallowDirection = direction;
  } else if (a >= m_maxStep || a <= -m_maxStep) {
    ScrollSpeed = s > 0 ? m_maxStep : -m_maxStep;
  } else {
    // Only a notch that goes on past the stop is swallowed: turning back starts the text at once.
    if (!m_swallowNextStep || direction != m_swallowDirection) ScrollSpeed = static_cast<int>(std::trunc(a));
    m_swallowNextStep = false;
  }
}

void TJIXDocumentView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!m_composite.isNull() && !m_document.isNull()) painter.drawImage(0, 0, m_composite);
  else if (!m_background.isNull()) painter.drawImage(0, 0, m_background);
  else painter.fillRect(rect(), Qt::white);
}

void TJIXDocumentView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  RemakePictures();
}

bool TJIXDocumentView::event(QEvent* event) {
  const bool done = QWidget::event(event);
  // A screen of another scale: the pictures are made again at its pixels.
  if (event->type() == QEvent::ScreenChangeInternal) RemakePictures();
  return done;
}

void TJIXDocumentView::RemakePictures() {
  ComposeBackground();
  if (!m_timer->isActive()) return;
  // A document of height 0 has no place to keep.
  const double ratio = DocumentHeight() > 0 ? m_offset / DocumentHeight() : 0;
  LoadDocument();
  if (ratio != 0) m_offset = ratio * DocumentHeight();
}

void TJIXDocumentView::mousePressEvent(QMouseEvent* event) {
  if (isVisible() && ControlScrollSpeedOnClick) setFocus();
  if (event->button() != Qt::LeftButton) return;
  m_dragging = true;
  SetWidgetCursor(this, kFistCursor);
  m_grabPosition = static_cast<int>(std::trunc(event->position().y() + m_offset));
  Pause();
}

void TJIXDocumentView::mouseMoveEvent(QMouseEvent* event) {
  if (!m_dragging || m_timer->isActive()) return;
  const int old = static_cast<int>(std::trunc(m_offset));
  m_offset = m_grabPosition - event->position().y();
  ScrollSpeed = old > m_offset ? -std::abs(ScrollSpeed) : std::abs(ScrollSpeed);
  ShowFrame();
}

void TJIXDocumentView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !m_dragging) return;
  m_dragging = false;
  SetWidgetCursor(this, kHandCursor);
  Pause();
}

void TJIXDocumentView::wheelEvent(QWheelEvent* event) {
  UpdateScrollSpeedOnMouseWheel(event->angleDelta().y());
  event->accept();
}
