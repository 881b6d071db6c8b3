/*
 * Turns a colour picture and a mask into premultiplied shadow pixels, stretches them around the
 * form's frame and shows them in a separate window. The pixels are prepared again when the images,
 * the alpha or the hiding of opaque pixels change; full updates stretch them to the form's size.
 * Initialize and Deinitialize count the active shadows: the first installs the shared event
 * filter, the last removes it. A form without a native window waits in a shared list until the
 * filter sees that window appear, and goes back there when the window is destroyed.
 */
#include "controls/TJIXFormShadow.h"

#include "controls/skindata/TJIXFormShadowSkinData.h"
#include "platform/WindowPlacement.h"
#include "platform/skin/TspDynamicSkinForm.h"

#include <QApplication>
#include <QPainter>
#include <QPlatformSurfaceEvent>
#include <QTimer>
#include <QWidget>

namespace {

// The window that shows the shadow: frameless, translucent, never activated and transparent for the mouse.
class FormShadowWindow : public QWidget {
 public:
  // With the form as parent, Qt destroys this window along with the form, so the shadow's QPointer
  // to it can turn null by itself.
  explicit FormShadowWindow(QWidget* form)
      : QWidget(form, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                          Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint) {
    setObjectName(QStringLiteral("FormShadowWindow"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setEnabled(false);
  }
  void SetPicture(QImage picture) {
    m_picture = std::move(picture);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // Source mode replaces the old pixels instead of blending with them, so the previous shadow
    // does not show through and the picture's alpha reaches the window unchanged.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.drawImage(0, 0, m_picture);
  }

 private:
  QImage m_picture;
};

int g_initializedCount = 0;
// The entries turn null when their shadow is destroyed, so they must be tested before use.
QList<QPointer<TJIXFormShadow>>& Pending() {
  static QList<QPointer<TJIXFormShadow>> pending;
  return pending;
}

// The attribute is set only while the widget has a native window. Testing it does not create one,
// as winId() would.
bool WindowExists(const QWidget* form) { return form && form->testAttribute(Qt::WA_WState_Created); }

// Bottom-up row arithmetic of the nine-slice rule, for one axis.
int SourceIndex(int target, int size, int imageSize, int corner, int far) {
  // With size 50, imageSize 20, corner 5 and far 6, targets 0 to 5 map to themselves, 6 to 44 all
  // map to 6, and 45 to 49 map to 15 to 19. With size 10 the far test, coming first, sends 5 to 9
  // to 15 to 19, and the repeated middle disappears.
  int source = target;
  if (target > size - far) source = target + (imageSize - size);
  else if (target > corner) source = corner + 1;
  // Keeps the index inside the picture when the corner or far values do not fit it, for instance
  // when corner + 1 lies past the last row.
  return std::clamp(source, 0, imageSize - 1);
}

}  // namespace

// Shared by every shadow: sees the events of all windows and hands those of shadowed forms to their shadow, and
// the creation of a form's window to the shadow waiting for it.
class TJIXFormShadowHook : public QObject {
 public:
  static TJIXFormShadowHook*& Instance() {
    static TJIXFormShadowHook* hook = nullptr;
    return hook;
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // Shadows belong to windows; asking every child widget for the property cost more than the rest of this filter.
    if (!watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow()) return false;
    const QVariant shadow = watched->property(TJIXFormShadow::kPropertyName);
    if (shadow.isValid()) {
      if (auto* owner = qobject_cast<TJIXFormShadow*>(shadow.value<QObject*>()))
        owner->ProcessFormRetMessage(watched, event);
      // False even when the shadow has acted, so that the form still receives its event.
      return false;
    }
    if (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show) {
      for (const QPointer<TJIXFormShadow>& pending : Pending())
        if (pending && pending->GetTargetForm() == watched && WindowExists(pending->GetTargetForm())) {
          // This call removes the entry from the list being walked, so the loop must end right
          // after it.
          pending->HandleForm();
          break;
        }
    }
    return false;
  }
};

TJIXFormShadow::TJIXFormShadow(QWidget* owner)
    : TspSkinComponent(owner), m_form(owner), m_updateTimer(new QTimer(this)) {
  setObjectName(QStringLiteral("FormShadow"));
  m_updateTimer->setInterval(5);
  m_updateTimer->setSingleShot(true);
  connect(m_updateTimer, &QTimer::timeout, this, [this] { UpdateShadow(uaRefresh); });
  // The pixels must be ready before Initialize, whose first update hides the shadow when it finds
  // none.
  InitializeResources();
  UpdateShadowData();
  Initialize();
}

TJIXFormShadow::~TJIXFormShadow() {
  Deinitialize();
  delete m_shadowWindow;
}

// Null once the form is destroyed or while it is embedded as a child widget; the callers then
// leave the shadow as it is.
QWidget* TJIXFormShadow::GetTargetForm() const { return m_form && m_form->isWindow() ? m_form.data() : nullptr; }

bool TJIXFormShadow::HooksInstalled() { return TJIXFormShadowHook::Instance() != nullptr; }

void TJIXFormShadow::SetEnabled(bool value) {
  if (value == m_enabled) return;
  // Must change before the calls below, because Initialize refuses to run while it is false.
  m_enabled = value;
  if (value) Initialize();
  else Deinitialize();
}

void TJIXFormShadow::SetHideOpaquePixels(bool value) {
  if (value == m_hideOpaquePixels) return;
  m_hideOpaquePixels = value;
  UpdateShadowData();
  UpdateShadow(uaRefresh);
}

void TJIXFormShadow::SetAlpha(int value) {
  if (value == m_alpha) return;
  m_alpha = value;
  UpdateShadowData();
  UpdateShadow(uaRefresh);
}

void TJIXFormShadow::SetSkinDataName(const QString& value) {
  if (value == m_skinDataName) return;
  m_skinDataName = value;
  ChangeSkinData();
}

void TJIXFormShadow::SetSkinData(TspSkinData* value) {
  TspSkinComponent::SetSkinData(value);
  ChangeSkinData();
}

void TJIXFormShadow::ChangeSkinData() {
  // Pictures given through SetShadowParam outlast a change of skin, until a call with unsuitable
  // pictures clears the flag.
  if (m_ownImages) return;
  InitializeResources();
  UpdateShadowData();
  UpdateShadow(uaRefresh);
}

void TJIXFormShadow::ReleaseImages() {
  m_colour = QImage();
  m_mask = QImage();
}

void TJIXFormShadow::InitializeResources() {
  ReleaseImages();
  TspSkinData* skin = SkinData();
  m_skinIndex = skin && !skin->Empty() ? skin->GetControlIndex(m_skinDataName) : -1;
  if (m_skinIndex < 0) return;
  const auto* entry = dynamic_cast<const TJIXFormShadowSkinData*>(skin->GetControl(m_skinIndex));
  if (!entry) return;
  m_mask = skin->Picture(entry->PictureIndex).copy(entry->SkinRect.ToQRect());
  // The mask is cut out of its picture but the colours are taken whole, so the colour picture must
  // have exactly the size of SkinRect; otherwise UpdateShadowData leaves no shadow pixels.
  if (entry->FormImageIndex >= 0) m_colour = skin->Picture(entry->FormImageIndex);
  m_imageWidth = m_mask.width();
  m_imageHeight = m_mask.height();
  m_leftSpacing = entry->LeftSpacing;
  m_topSpacing = entry->TopSpacing;
  m_rightSpacing = entry->RightSpacing;
  m_bottomSpacing = entry->BottomSpacing;
  m_cornerColumn = entry->LTPoint.X;
  m_cornerRow = entry->LTPoint.Y;
  // The right-bottom point becomes a distance from the far edge: a width of 40 with X at 30 gives
  // 10, and Render then copies the last 9 columns.
  m_farWidth = entry->SkinRect.Width() - entry->RBPoint.X;
  m_farHeight = entry->SkinRect.Height() - entry->RBPoint.Y;
}

void TJIXFormShadow::SetShadowParam(const QImage& colour, const QImage& mask, TPoint leftTop, TPoint rightBottom,
                                    int leftSpacing, int topSpacing, int rightSpacing, int bottomSpacing) {
  if (!colour.isNull() && !mask.isNull() && colour.size() == mask.size()) {
    m_ownImages = true;
    // Deep copies, so the shadow does not depend on pixel buffers that the caller may free.
    m_colour = colour.copy();
    m_mask = mask.copy();
    m_leftSpacing = leftSpacing;
    m_topSpacing = topSpacing;
    m_rightSpacing = rightSpacing;
    m_bottomSpacing = bottomSpacing;
    m_cornerColumn = leftTop.X;
    m_cornerRow = leftTop.Y;
    m_farWidth = mask.width() - rightBottom.X;
    m_farHeight = mask.height() - rightBottom.Y;
    m_imageWidth = mask.width();
    m_imageHeight = mask.height();
  } else {
    m_ownImages = false;
    InitializeResources();
  }
  UpdateShadowData();
  UpdateShadow(uaRefresh);
}

QImage TJIXFormShadow::Premultiply(const QImage& colour, const QImage& mask, int alpha, bool hideOpaque) {
  if (colour.isNull() || mask.isNull() || colour.size() != mask.size()) return {};
  const QImage c = colour.convertToFormat(QImage::Format_RGB32);
  const QImage m = mask.convertToFormat(QImage::Format_RGB32);
  QImage result(c.size(), QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < c.height(); ++y) {
    const auto* colourRow = reinterpret_cast<const QRgb*>(c.constScanLine(y));
    const auto* maskRow = reinterpret_cast<const QRgb*>(m.constScanLine(y));
    auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
    for (int x = 0; x < c.width(); ++x) {
      int opacity = qBlue(maskRow[x]);
      // Tests the mask before alpha is applied, so the area under the form stays clear at every
      // alpha.
      if (hideOpaque && opacity == 255) {
        out[x] = 0;
        continue;
      }
      // Skipped at 255, where the shift would turn 255 into 254. With alpha 128 a mask of 200
      // gives 100, and a colour byte of 255 then becomes 99.
      if (alpha != 255) opacity = (opacity * alpha) >> 8;
      const QRgb p = colourRow[x];
      // No colour byte can come out above the opacity, as the premultiplied format requires.
      out[x] = qRgba((qRed(p) * opacity) >> 8, (qGreen(p) * opacity) >> 8, (qBlue(p) * opacity) >> 8, opacity);
    }
  }
  return result;
}

QImage TJIXFormShadow::Render(const QImage& premultiplied, int w, int h, int cornerColumn, int cornerRow,
                              int farWidth, int farHeight) {
  if (w < 1 || h < 1 || premultiplied.isNull()) return {};
  const int imageWidth = premultiplied.width();
  const int imageHeight = premultiplied.height();
  QImage target(w, h, QImage::Format_ARGB32_Premultiplied);
  for (int row = 0; row < h; ++row) {  // row counted from the bottom
    const int source = SourceIndex(row, h, imageHeight, cornerRow, farHeight);
    // Scan lines count from the top, so both sides are flipped: row 0 reads the picture's last
    // line and writes the target's last line.
    const auto* in = reinterpret_cast<const QRgb*>(premultiplied.constScanLine(imageHeight - 1 - source));
    auto* out = reinterpret_cast<QRgb*>(target.scanLine(h - 1 - row));
    for (int x = 0; x < w; ++x) out[x] = in[SourceIndex(x, w, imageWidth, cornerColumn, farWidth)];
  }
  return target;
}

void TJIXFormShadow::UpdateShadowData() {
  m_premultiplied = QImage();
  // The stored size can outlive released images. The mismatch then leaves the result null, which
  // UpdateShadow takes as the sign to hide the window.
  if (m_colour.size() != QSize(m_imageWidth, m_imageHeight) || m_mask.size() != QSize(m_imageWidth, m_imageHeight))
    return;
  m_premultiplied = Premultiply(m_colour, m_mask, m_alpha, m_hideOpaquePixels);
}

bool TJIXFormShadow::Initialize() {
  QWidget* form = GetTargetForm();
  if (!m_enabled || !form) return false;
  if (!TJIXFormShadowHook::Instance()) {
    // The application object must exist by now, since the filter is installed on it.
    TJIXFormShadowHook::Instance() = new TJIXFormShadowHook;
    qApp->installEventFilter(TJIXFormShadowHook::Instance());
  }
  if (WindowExists(form)) HandleForm();
  else if (!Pending().contains(this)) Pending().append(this);
  // Set before UpdateShadow, which ignores a shadow that is not initialised.
  m_initialized = true;
  ++g_initializedCount;
  UpdateShadow(uaRefresh);
  return true;
}

void TJIXFormShadow::Deinitialize() {
  if (!m_initialized || g_initializedCount <= 0) return;
  if (WindowExists(GetTargetForm())) UnhandleForm();
  // Has to follow UnhandleForm, which puts the shadow back into the list.
  Pending().removeAll(this);
  if (g_initializedCount == 1) {
    // Destroying a QObject also detaches it as an event filter.
    delete TJIXFormShadowHook::Instance();
    TJIXFormShadowHook::Instance() = nullptr;
    Pending().clear();
  }
  m_initialized = false;
  --g_initializedCount;
  UpdateShadow(uaRefresh);
}

void TJIXFormShadow::HandleForm() {
  QWidget* form = GetTargetForm();
  if (!m_shadowWindow) m_shadowWindow = new FormShadowWindow(form);
  const QVariant self = QVariant::fromValue<QObject*>(this);
  form->setProperty(kPropertyName, self);
  // The shadow window's own events therefore reach ProcessFormRetMessage too, which turns them
  // away because they are not the form's.
  m_shadowWindow->setProperty(kPropertyName, self);
  Pending().removeAll(this);
  if (!m_skinForm) m_skinForm = form->findChild<TspDynamicSkinForm*>();
  m_formHandled = true;
}

void TJIXFormShadow::UnhandleForm() {
  QWidget* form = GetTargetForm();
  if (!form || !m_formHandled) return;
  // An invalid value removes the dynamic property, so the filter looks for this form in the
  // waiting list again.
  form->setProperty(kPropertyName, QVariant());
  delete m_shadowWindow;
  // Waiting again lets a new native window of the same form get its shadow. The shadow stays
  // initialised and counted meanwhile.
  if (!Pending().contains(this)) Pending().append(this);
  m_skinForm = nullptr;
  m_formHandled = false;
}

void TJIXFormShadow::UpdateShadow(int action) {
  QWidget* form = GetTargetForm();
  if (!m_initialized || !m_shadowWindow || !form) return;
  auto* window = static_cast<FormShadowWindow*>(m_shadowWindow.data());
  if ((!m_formHandled && window->isVisible()) || m_premultiplied.isNull()) {
    window->hide();
    return;
  }
  // Once a skin form has been found, its state decides instead of Qt's.
  const bool minimizedOrMaximized =
      m_skinForm ? m_skinForm->WindowState() != wsNormal
                 : (form->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) != 0;
  // A Wayland compositor places every window itself: a shadow there would lie anywhere but under its form.
  if (!form->isVisible() || minimizedOrMaximized || !WindowPlacement::CanPlaceTopLevels()) {
    if (window->isVisible()) window->hide();
    return;
  }
  // A 400 x 300 frame at (100, 100) with spacings of 8 left, 6 top, 10 right and 12 bottom gives
  // 418 x 318 at (92, 94).
  const QRect area = form->frameGeometry().adjusted(-m_leftSpacing, -m_topSpacing, m_rightSpacing, m_bottomSpacing);
  // Delayed and activated updates do not show the window here; the refresh that their timer brings
  // does.
  if (!window->isVisible() && action != uaDelayed && action != uaActivated) {
    window->setGeometry(area);
    window->show();
    // The shadow lies below its form.
    form->raise();
  }
  switch (action) {
    case uaMoved:
      // The picture depends on the size and not on the position, so a move can keep it.
      window->move(area.topLeft());
      return;
    case uaDelayed:
    case uaActivated:
      // Starting a running timer restarts its 5 ms, so a burst of events ends in one refresh,
      // which reads the form's state afresh.
      m_updateTimer->start();
      return;
    default:
      window->setGeometry(area);
      window->SetPicture(Render(m_premultiplied, area.width(), area.height(), m_cornerColumn, m_cornerRow,
                                m_farWidth, m_farHeight));
      ++m_renderCount;
  }
}

bool TJIXFormShadow::ProcessFormRetMessage(QObject* watched, QEvent* event) {
  QWidget* form = GetTargetForm();
  if (!m_initialized || !m_shadowWindow || !form || watched != form) return false;
  switch (event->type()) {
    case QEvent::PlatformSurface:
      // Qt sends this while the native window still exists; the shadow lets go of it here and
      // queues for the next one.
      if (static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
          QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
        UnhandleForm();
      return true;
    case QEvent::Move:
      UpdateShadow(uaMoved);
      return true;
    case QEvent::Resize:
    case QEvent::WindowStateChange:
      UpdateShadow(uaResized);
      return true;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
      UpdateShadow(uaActivated);
      return true;
    default:
      return false;
  }
}
