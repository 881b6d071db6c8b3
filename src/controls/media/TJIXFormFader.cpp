#include "controls/media/TJIXFormFader.h"

#include "platform/WindowPlacement.h"

#include <QPainter>

namespace {

// The overlay window: the picture at its top-left corner over black.
class FaderOverlay : public QWidget {
 public:
  explicit FaderOverlay(const QImage* picture) : m_picture(picture) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("FormFaderOverlay"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!m_picture->isNull()) painter.drawImage(0, 0, *m_picture);
  }

 private:
  const QImage* m_picture;
};

constexpr int kRadius = 3;

// Every byte of the pixels that have kRadius neighbours on each side along the run becomes the sum of the seven
// bytes at the same place in those pixels, shifted right by 3. In place: earlier results feed later sums.
void BlurAlongRun(uchar* bytes, qsizetype count, qsizetype stride) {
  for (qsizetype i = kRadius; i + kRadius < count; ++i) {
    for (int channel = 0; channel < 4; ++channel) {
      int sum = 0;
      for (int k = -kRadius; k <= kRadius; ++k) sum += bytes[(i + k) * stride + channel];
      bytes[i * stride + channel] = uchar(sum >> 3);
    }
  }
}

}  // namespace

TJIXFormFader::TJIXFormFader(QObject* owner) : TspSkinComponent(owner) {}

TJIXFormFader::~TJIXFormFader() {
  // The observers go first: nothing may report into a fader that is half gone.
  delete m_ownerObserver;
  delete m_formObserver;
  QObject::disconnect(m_ownerGone);
  delete m_overlay.data();
}

bool TJIXFormFader::Initialize() {
  if (!m_overlay) m_overlay = new FaderOverlay(&m_picture);
  if (!m_timer) {
    m_timer = new QTimer(this);
    m_timer->setInterval(kInterval);
    connect(m_timer, &QTimer::timeout, this, &TJIXFormFader::ProcessTimer);
  }
  if (!m_ownerObserver) m_ownerObserver = new TJIXMessageObserver(this);
  if (!m_formObserver) m_formObserver = new TJIXMessageObserver(this);
  return m_overlay && m_timer && m_ownerObserver && m_formObserver;
}

void TJIXFormFader::SetOwner(QWidget* control) {
  QObject::disconnect(m_ownerGone);
  if (m_timer) m_timer->stop();
  if (m_overlay) m_overlay->hide();
  if (m_ownerObserver) m_ownerObserver->SetTarget(nullptr);
  if (m_formObserver) m_formObserver->SetTarget(nullptr);
  m_owner = control;
  m_form = nullptr;
  if (!control) return;
  m_ownerGone = connect(control, &QObject::destroyed, this, &TJIXFormFader::OwnerDestroyed);
  if (!Initialize()) return;

  m_form = control->window();
  // A tool window of the form: it stays with the form and never gets a taskbar entry of its own.
  m_overlay->setParent(m_form, m_overlay->windowFlags());
  WindowPlacement::KeepAtOwnersPlace(m_overlay, m_form);
  m_lastSize = control->size();
  SetAlpha(0);

  m_ownerObserver->SetEnabled(true);
  m_ownerObserver->OnWndProcExit = [this](const TJIXMessageRetInfo* info) { ProcessFormRetMessage(info); };
  m_ownerObserver->SetTarget(control);
  m_formObserver->SetEnabled(true);
  m_formObserver->OnWndProcExit = [this](const TJIXMessageRetInfo* info) { ProcessFormRetMessageParent(info); };
  m_formObserver->SetTarget(m_form);

  if (m_fadeEffect == enBlur) DrawBackground();
  if (m_fadeEffect == enTexture) LoadBackground();
  if (!m_hiding) {
    FollowOwner(m_fadeEffect == enTexture);
    FollowOwner(m_fadeEffect == enTexture);
  }
}

void TJIXFormFader::OwnerDestroyed() {
  if (m_timer) m_timer->stop();
  if (m_overlay) m_overlay->hide();
  m_hiding = true;
  m_form = nullptr;
}

void TJIXFormFader::Show() {
  if (!m_owner || !m_overlay) return;
  m_hiding = false;
  // Twice, because the first size calculation only records the overlay's size.
  FollowOwner(false);
  FollowOwner(false);
  switch (m_fadeEffect) {
    case enBlur:
      m_targetAlpha = kBlurAlpha;
      DrawBackground();
      break;
    case enTexture:
      m_targetAlpha = kBlendAlpha;
      LoadBackground();
      break;
    case enBlend:
      m_targetAlpha = kBlendAlpha;
      SetPicture({});  // an earlier blur or texture would otherwise show through the black
      break;
  }
  m_elapsed = 0;
  m_currentAlpha = 0;
  SetAlpha(0);
  m_overlay->show();
  KeepAboveForm();
  m_timer->start();
}

void TJIXFormFader::Hide() {
  if (!m_owner || !m_overlay) return;
  m_hiding = true;
  m_elapsed = FadeSpan();
  m_currentAlpha = m_targetAlpha;
  SetAlpha(m_targetAlpha);
  m_timer->start();
}

void TJIXFormFader::ProcessTimer() {
  if (!m_overlay) {
    if (m_timer) m_timer->stop();
    return;
  }
  // At least one step, so that fade times below the interval fade at once instead of dividing by zero.
  const int steps = qMax(1, m_fadeTime / kInterval);
  const double step = double(m_targetAlpha) / steps;
  if (!m_hiding) {
    if (m_elapsed < FadeSpan()) {
      m_currentAlpha += step;
      SetAlpha(qMin(int(m_currentAlpha), m_targetAlpha));
      m_elapsed += kInterval;
      return;
    }
    m_timer->stop();
  } else {
    if (m_elapsed > 0) {
      m_currentAlpha -= step;
      SetAlpha(m_currentAlpha < 0 ? 0 : int(m_currentAlpha));
      m_elapsed -= kInterval;
      return;
    }
    m_timer->stop();
    m_overlay->hide();
  }
  m_elapsed = 0;
  m_currentAlpha = 0;
}

void TJIXFormFader::SetAlpha(int alpha) {
  m_alpha = alpha;
  if (m_overlay) m_overlay->setWindowOpacity(alpha / 255.0);
}

void TJIXFormFader::SetPicture(const QImage& picture) {
  m_picture = picture;
  if (m_overlay) m_overlay->update();
}

void TJIXFormFader::ProcessFormRetMessage(const TJIXMessageRetInfo* info) {
  if (!m_owner || info->hwnd != m_owner || m_hiding) return;
  if (info->message != QEvent::Resize && info->message != QEvent::Move) return;
  FollowOwner(m_fadeEffect == enTexture);
}

void TJIXFormFader::ProcessFormRetMessageParent(const TJIXMessageRetInfo* info) {
  if (!m_owner || !m_form || info->hwnd != m_form) return;
  switch (info->message) {
    case QEvent::Move:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::FocusOut:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
      break;
    case QEvent::Resize:
      if (m_hiding) return;
      break;
    default:
      return;
  }
  if (!m_form->isVisible() && m_overlay && m_overlay->isVisible()) return;
  FollowOwner(false);
}

void TJIXFormFader::FollowOwner(bool rebuildTexture) {
  if (!m_owner) return;
  const QPoint origin = m_owner->mapToGlobal(QPoint(0, 0));
  CalcSize();
  CalcPos(TPoint(origin.x(), origin.y()));
  if (rebuildTexture) LoadBackground();
  KeepAboveForm();
}

// Raised only while its form is the active window: the form is then on top, so the overlay lands right above it
// and never above another program's window that covers the form.
void TJIXFormFader::KeepAboveForm() {
  if (m_overlay && m_overlay->isVisible() && m_form && m_form->isActiveWindow()) m_overlay->raise();
}

void TJIXFormFader::CalcSize() {
  if (!m_owner || !m_overlay) return;
  const QSize owner = m_owner->size();
  const QSize size(m_overlay->width() + owner.width() - m_lastSize.width(),
                   m_overlay->height() + owner.height() - m_lastSize.height());
  m_overlay->resize(size);
  m_lastSize = m_overlay->size();
}

void TJIXFormFader::CalcPos(TPoint position) {
  if (!m_owner || !m_overlay) return;
  m_overlay->move(position.X, position.Y);
}

void TJIXFormFader::DrawBackground() {
  if (!m_owner) return;
  // The control's own rendering: what other windows show at its place on the screen never gets in.
  QImage blurred = BlurAndDarken(m_owner->grab().toImage());
  // The overlay's alpha is one value for the whole window; the darkened alpha bytes must not thin the picture.
  for (int y = 0; y < blurred.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(blurred.scanLine(y));
    for (int x = 0; x < blurred.width(); ++x) line[x] |= 0xFF000000u;
  }
  SetPicture(blurred);
}

void TJIXFormFader::LoadBackground() {
  if (!m_owner) return;
  QImage texture(m_owner->size(), QImage::Format_RGB32);
  if (texture.isNull()) {
    SetPicture({});
    return;
  }
  QPainter painter(&texture);
  painter.fillRect(texture.rect(), QBrush(BackgroundTile()));
  painter.end();
  SetPicture(texture);
}

QImage TJIXFormFader::BlurAndDarken(const QImage& picture) {
  if (picture.isNull()) return {};
  // Rows bottom-up, as the screen's device-independent bitmaps hand them out: the in-place smear runs upwards.
  QImage buffer = picture.convertToFormat(QImage::Format_RGB32).mirrored();
  buffer.reinterpretAsFormat(QImage::Format_ARGB32);
  const qsizetype width = buffer.width(), height = buffer.height();
  const qsizetype rowBytes = width * 4;
  uchar* bytes = buffer.bits();  // 32-bit rows are never padded
  BlurAlongRun(bytes, width * height, 4);
  for (qsizetype column = 0; column < rowBytes; column += 4) BlurAlongRun(bytes + column, height, rowBytes);
  for (qsizetype i = 0; i < rowBytes * height; ++i) bytes[i] = uchar(bytes[i] * 0.7);
  return buffer.mirrored();
}

QImage TJIXFormFader::BackgroundTile() {
  QImage tile(kTileSize, kTileSize, QImage::Format_RGB32);
  for (int y = 0; y < kTileSize; ++y)
    for (int x = 0; x < kTileSize; ++x) tile.setPixel(x, y, (x + y) % 10 < 5 ? qRgb(117, 117, 117) : qRgb(102, 102, 102));
  return tile;
}
