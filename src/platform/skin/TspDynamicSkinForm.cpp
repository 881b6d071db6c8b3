/*
 * Replaces a window's native frame with one drawn from skin data, working through an event filter
 * on the form. ChangeSkinData decides whether the skin is usable and sets m_data, and that pointer
 * then switches painting and mouse handling on or off. PartRect is the one source of the frame's
 * geometry: painting, hit testing and the cursor shapes rely on it. A press records the part and
 * the starting geometry, moves either drag the window or update the hot part, and a release
 * carries out a button's action. The window state is tracked even while no skin is in use.
 */
#include "platform/skin/TspDynamicSkinForm.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QToolTip>
#include <QWindow>

#include "platform/skin/SkinSections.h"
#include "platform/skin/TspSkinColors.h"
#include "platform/skin/TspSkinPopupMenu.h"
#include "platform/skin/TspSkinnable.h"

namespace {

// How far into the window a border can be grabbed for resizing, at least.
constexpr int kGrip = 5;

}  // namespace

TspDynamicSkinForm::TspDynamicSkinForm(QWidget* form) : TspSkinComponent(form), m_form(form) {
  if (!form) return;
  m_ownMargins = form->contentsMargins();
  form->installEventFilter(this);
  auto* menuKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), form);
  menuKey->setContext(Qt::WindowShortcut);
  connect(menuKey, &QShortcut::activated, this, [this] {
    // The menu opens at the top left corner of the client area, just below the caption. Without a
    // skin the shortcut does nothing here.
    if (m_data && m_form) ShowSystemMenu(m_form->mapToGlobal(QPoint(FrameInsets().left(), FrameInsets().top())));
  });
}

TspDynamicSkinForm::~TspDynamicSkinForm() {
  // m_form is a QPointer, so it reads as null when the window has already gone.
  if (m_form) m_form->removeEventFilter(this);
}

void TspDynamicSkinForm::SetBorderIcons(TBorderIcons value) {
  m_borderIcons = value;
  Invalidate();
}

// No repaint is needed: PartRect reads the flag each time a border is looked up.
void TspDynamicSkinForm::SetSizeable(bool value) { m_sizeable = value; }

void TspDynamicSkinForm::SetWindowState(TWindowState value) {
  if (!m_form || value == m_windowState) return;
  // Recorded before the window is told, so that the WindowStateChange event that follows finds no
  // difference in eventFilter and does not fire the same notification a second time.
  m_windowState = value;
  switch (value) {
    case wsMinimized:
      // The minimized and maximized flags exclude each other here: setting one clears the other,
      // so the window's flags always match the single value in m_windowState. Other flags, such as
      // the active one, are left as they are.
      m_form->setWindowState((m_form->windowState() & ~Qt::WindowMaximized) | Qt::WindowMinimized);
      FireEvent(OnMinimize, this);
      break;
    case wsMaximized:
      m_form->setWindowState((m_form->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
      FireEvent(OnMaximize, this);
      break;
    case wsNormal:
      m_form->setWindowState(m_form->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
      FireEvent(OnRestore, this);
      break;
  }
  Invalidate();
}

void TspDynamicSkinForm::Close() {
  if (m_form) m_form->close();
}

void TspDynamicSkinForm::ChangeSkinData() {
  // The section is read into a fresh object, so nothing of the previous skin survives in fields
  // the new one leaves out. Any failed test leaves m_data null, and ApplyFrame then gives the
  // window its native frame back.
  auto data = std::make_unique<TspSkinFormData>();
  TspSkinData* skin = SkinData();
  const bool usable = skin && skin->SkinnableForm && SkinSections::Read(skin, *data) &&
                      !skin->Picture(data->PictureIndex).isNull() && !data->SkinRect.IsEmpty();
  m_data = usable ? std::move(data) : nullptr;
  ApplyFrame();
  Invalidate();
}

QMargins TspDynamicSkinForm::FrameInsets() const {
  if (!m_data) return {};
  // ClRect is measured from the corner of SkinRect, and the right and bottom margins are what
  // remains beyond it. A SkinRect of 200 by 100 with a ClRect of 4, 24, 196, 96 gives margins of 4
  // left, 24 top, 4 right and 4 bottom.
  const TRect& c = m_data->ClRect;
  return QMargins(c.Left, c.Top, m_data->SkinRect.Width() - c.Right, m_data->SkinRect.Height() - c.Bottom);
}

void TspDynamicSkinForm::ApplyFrame() {
  if (!m_form) return;
  const bool skinned = m_data != nullptr;
  if (skinned != m_framed) {
    const bool visible = m_form->isVisible();
    // Taken only on the change from unskinned to skinned. Later the form's margins already include
    // the insets, and reading them again would add the frame once more at every change of skin.
    if (skinned) m_ownMargins = m_form->contentsMargins();
    m_form->setWindowFlag(Qt::FramelessWindowHint, skinned);
    m_form->setMouseTracking(skinned);
    // Changing a window flag hides the widget in Qt, so a window that was visible has to be shown
    // again.
    if (visible) m_form->show();
    m_framed = skinned;
  }
  // Done even when the framing did not change, since another skin can have other insets. Without a
  // skin the insets are zero and the form's own margins return.
  m_form->setContentsMargins(m_ownMargins + FrameInsets());
}

void TspDynamicSkinForm::Invalidate() {
  if (m_form && m_data) m_form->update();
}

bool TspDynamicSkinForm::ButtonShown(Part part) const {
  // The system menu flag governs the whole group: without it no caption button appears, whatever
  // the other flags say.
  if (!(m_borderIcons & biSystemMenu)) return false;
  switch (part) {
    case Part::CloseButton: return true;
    case Part::MaxButton: return m_borderIcons & biMaximize;
    case Part::MinButton: return m_borderIcons & biMinimize;
    default: return false;
  }
}

TRect TspDynamicSkinForm::ButtonArt(Part part) const {
  // The pressed look needs the pointer to be still over the button. Sliding off it shows the
  // normal art, sliding back shows the pressed art again, which matches HandleRelease, where a
  // release elsewhere does nothing.
  const bool down = m_pressed == part && m_hot == part;
  const bool hot = m_hot == part;
  // Art missing from the skin falls back a step: pressed to active, active to normal.
  auto pick = [&](const TRect& normal, const TRect& active, const TRect& pressed) {
    if (down && !pressed.IsEmpty()) return pressed;
    if (hot && !active.IsEmpty()) return active;
    return normal;
  };
  switch (part) {
    case Part::CloseButton:
      return pick(m_data->CloseButtonRect, m_data->ActiveCloseButtonRect, m_data->DownCloseButtonRect);
    case Part::MaxButton:
      if (m_windowState == wsMaximized)
        return pick(m_data->RestoreButtonRect, m_data->ActiveRestoreButtonRect, m_data->DownRestoreButtonRect);
      return pick(m_data->MaxButtonRect, m_data->ActiveMaxButtonRect, m_data->DownMaxButtonRect);
    case Part::MinButton: return pick(m_data->MinButtonRect, m_data->ActiveMinButtonRect, m_data->DownMinButtonRect);
    default: return {};
  }
}

QRect TspDynamicSkinForm::PartRect(Part part) const {
  if (!m_data || !m_form) return {};
  const QRect all = m_form->rect();
  const QMargins insets = FrameInsets();
  const int captionHeight = m_data->CaptionHeight > 0 ? m_data->CaptionHeight : insets.top();
  // The caption buttons, from the right edge leftwards.
  int right = all.width() - m_data->ButtonsRightOffset;
  for (Part button : {Part::CloseButton, Part::MaxButton, Part::MinButton}) {
    if (!ButtonShown(button)) continue;
    // The normal close button sets the size for all three buttons, with 18 by 18 when the skin has
    // no art for it.
    const TRect art = m_data->CloseButtonRect;
    const QSize size = art.IsEmpty() ? QSize(18, 18) : QSize(art.Width(), art.Height());
    const QRect rect(right - size.width(), m_data->ButtonsTopOffset, size.width(), size.height());
    if (button == part) return rect;
    right = rect.left() - m_data->ButtonsSpacing;
  }
  if (part == Part::Caption) return QRect(0, 0, all.width(), captionHeight);
  // A maximized or minimized window has no resize borders. A hidden button also ends up with an
  // empty rectangle, here or in the default case below.
  if (!m_sizeable || m_windowState != wsNormal) return {};
  const int l = qMax(kGrip, insets.left()), r = qMax(kGrip, insets.right()), b = qMax(kGrip, insets.bottom());
  // The top border stays at the minimum grip and ignores the top inset, because that inset holds
  // the caption. With an inset of 24, the upper 5 pixels resize and the rest still drags the
  // window.
  const int t = kGrip;
  switch (part) {
    case Part::Left: return QRect(0, t, l, all.height() - t - b);
    case Part::Right: return QRect(all.width() - r, t, r, all.height() - t - b);
    case Part::Top: return QRect(l, 0, all.width() - l - r, t);
    case Part::Bottom: return QRect(l, all.height() - b, all.width() - l - r, b);
    case Part::TopLeft: return QRect(0, 0, l, t);
    case Part::TopRight: return QRect(all.width() - r, 0, r, t);
    case Part::BottomLeft: return QRect(0, all.height() - b, l, b);
    case Part::BottomRight: return QRect(all.width() - r, all.height() - b, r, b);
    default: return {};
  }
}

TspDynamicSkinForm::Part TspDynamicSkinForm::PartAt(const QPoint& pos) const {
  // The order settles overlaps, as the first match wins. Buttons come before the borders they may
  // touch, corners before edges, and the caption last because its strip also covers the top
  // border. Parts not shown have empty rectangles and never match.
  for (Part part : {Part::CloseButton, Part::MaxButton, Part::MinButton, Part::TopLeft, Part::TopRight, Part::BottomLeft,
                    Part::BottomRight, Part::Left, Part::Right, Part::Top, Part::Bottom, Part::Caption})
    if (PartRect(part).contains(pos)) return part;
  return Part::None;
}

void TspDynamicSkinForm::PaintFrame(QPainter& p) {
  const QImage picture = SkinData()->Picture(m_data->PictureIndex);
  const bool active = m_form->isActiveWindow();
  // A skin without inactive art keeps the active frame; only the caption's text colour then
  // changes.
  const TRect& frame = !active && !m_data->InactiveSkinRect.IsEmpty() ? m_data->InactiveSkinRect : m_data->SkinRect;
  const QRect client = m_form->rect().marginsRemoved(FrameInsets());
  // The frame's art is stretched over the whole form, but only its edges show: the client is filled over it.
  p.save();
  // Intersecting keeps the exposed region that eventFilter set on the painter; replacing the clip
  // would draw outside it.
  p.setClipRegion(QRegion(m_form->rect()) - client, Qt::IntersectClip);
  TspSkinnable::DrawPart(p, picture, m_data.get(), TRect::FromQRect(m_form->rect()), frame);
  p.restore();
  p.fillRect(client, TspSkinColors::Of(SkinData(), m_form->palette()).Face);
  int textRight = m_form->width() - m_data->ButtonsRightOffset;
  for (Part button : {Part::CloseButton, Part::MaxButton, Part::MinButton}) {
    const QRect rect = PartRect(button);
    if (rect.isNull()) continue;
    TspSkinnable::DrawGlyph(p, picture, rect, ButtonArt(button));
    // Ends up as the left edge of the leftmost visible button, so the title is cut short before it
    // reaches the buttons. With no buttons it stays at the right offset.
    textRight = qMin(textRight, rect.left());
  }
  const QRect caption = PartRect(Part::Caption);
  const QRect textRect(m_data->CaptionLeftOffset, caption.top(), textRight - 8 - m_data->CaptionLeftOffset, caption.height());
  p.setFont(m_data->Font());
  p.setPen(ToQColor(active ? m_data->FontColor : m_data->InactiveFontColor));
  p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
             p.fontMetrics().elidedText(m_form->windowTitle(), Qt::ElideRight, textRect.width()));
}

QString TspDynamicSkinForm::Text(const char* key, const char* english) const {
  const QString fallback = QLatin1String(english);
  TspResourceStrData* strings = SkinData() ? SkinData()->ResourceStrData() : nullptr;
  return strings ? strings->GetResStr(QLatin1String(key), fallback) : fallback;
}

void TspDynamicSkinForm::ShowSystemMenu(const QPoint& globalPos) {
  if (!m_form || !(m_borderIcons & biSystemMenu)) return;
  // The previous menu is kept until the next one is opened and is rebuilt each time, so its texts,
  // enabled items and skin data are current.
  delete m_systemMenu;
  m_systemMenu = new TspSkinPopupMenu(m_form);
  m_systemMenu->SetSkinData(SkinData());
  m_systemMenu->AddItem(Text("MI_RESTORECAPTION", "&Restore"), [this](QObject*) { Restore(); })
      ->setEnabled(m_windowState != wsNormal);
  m_systemMenu->AddItem(Text("MI_MINCAPTION", "Mi&nimize"), [this](QObject*) { Minimize(); })
      ->setEnabled((m_borderIcons & biMinimize) && m_windowState != wsMinimized);
  m_systemMenu->AddItem(Text("MI_MAXCAPTION", "Ma&ximize"), [this](QObject*) { Maximize(); })
      ->setEnabled((m_borderIcons & biMaximize) && m_windowState != wsMaximized);
  m_systemMenu->AddSeparator();
  m_systemMenu->AddItem(Text("MI_CLOSECAPTION", "&Close"), [this](QObject*) { Close(); });
  m_systemMenu->Popup(globalPos.x(), globalPos.y());
}

void TspDynamicSkinForm::SetHot(Part part) {
  // Mouse moves arrive in quick succession, and this test keeps them from repainting the form
  // while the pointer stays on one part.
  if (part == m_hot) return;
  m_hot = part;
  Invalidate();
  if (!m_form) return;
  const char* key = nullptr;
  const char* english = nullptr;
  switch (part) {
    case Part::CloseButton: key = "CLOSEBUTTON_HINT", english = "Close"; break;
    case Part::MaxButton: key = "MAXBUTTON_HINT", english = "Maximize"; break;
    case Part::MinButton: key = "MINBUTTON_HINT", english = "Minimize"; break;
    default: break;
  }
  if (key) m_form->setToolTip(Text(key, english));
  else m_form->setToolTip(QString());
}

void TspDynamicSkinForm::HandlePress(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  const Part part = PartAt(pos);
  if (event->button() == Qt::RightButton && part == Part::Caption) {
    ShowSystemMenu(event->globalPosition().toPoint());
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  m_pressed = part;
  m_pressGlobal = event->globalPosition().toPoint();
  // The starting point and geometry are the base for a manual drag in HandleMove.
  m_pressGeometry = m_form->geometry();
  m_manualDrag = false;
  QWindow* window = m_form->windowHandle();
  if (part == Part::Caption) {
    // Only a normal window can be moved by its caption. The window system is asked first, and the
    // manual drag takes over when there is no window handle or the request is refused.
    if (m_windowState == wsNormal && !(window && window->startSystemMove())) m_manualDrag = true;
  } else if (part >= Part::Left) {
    Qt::Edges edges;
    if (part == Part::Left || part == Part::TopLeft || part == Part::BottomLeft) edges |= Qt::LeftEdge;
    if (part == Part::Right || part == Part::TopRight || part == Part::BottomRight) edges |= Qt::RightEdge;
    if (part == Part::Top || part == Part::TopLeft || part == Part::TopRight) edges |= Qt::TopEdge;
    if (part == Part::Bottom || part == Part::BottomLeft || part == Part::BottomRight) edges |= Qt::BottomEdge;
    if (!(window && window->startSystemResize(edges))) m_manualDrag = true;
  }
  Invalidate();
}

void TspDynamicSkinForm::HandleMove(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (m_pressed != Part::None && m_manualDrag) {
    // Without the window system's help (or where it declines), the frame moves and sizes the window itself.
    const QPoint delta = event->globalPosition().toPoint() - m_pressGlobal;
    QRect g = m_pressGeometry;
    if (m_pressed == Part::Caption) {
      m_form->move(g.topLeft() + delta);
      return;
    }
    // Setting one edge leaves the opposite one in place. Dragging the left border 20 to the right
    // turns a left of 100 and a width of 300 into 120 and 280. The change is applied to the
    // geometry at the press, so steps do not add up errors.
    if (m_pressed == Part::Left || m_pressed == Part::TopLeft || m_pressed == Part::BottomLeft) g.setLeft(g.left() + delta.x());
    if (m_pressed == Part::Right || m_pressed == Part::TopRight || m_pressed == Part::BottomRight) g.setRight(g.right() + delta.x());
    if (m_pressed == Part::Top || m_pressed == Part::TopLeft || m_pressed == Part::TopRight) g.setTop(g.top() + delta.y());
    if (m_pressed == Part::Bottom || m_pressed == Part::BottomLeft || m_pressed == Part::BottomRight) g.setBottom(g.bottom() + delta.y());
    const QSize min = m_form->minimumSizeHint().expandedTo(m_form->minimumSize());
    // A step that would go below the minimum is dropped whole, so the window keeps the last size
    // that fitted.
    if (g.width() >= min.width() && g.height() >= min.height()) m_form->setGeometry(g);
    return;
  }
  const Part part = PartAt(pos);
  SetHot(part);
  switch (part) {
    case Part::Left:
    case Part::Right: m_form->setCursor(Qt::SizeHorCursor); break;
    case Part::Top:
    case Part::Bottom: m_form->setCursor(Qt::SizeVerCursor); break;
    case Part::TopLeft:
    case Part::BottomRight: m_form->setCursor(Qt::SizeFDiagCursor); break;
    case Part::TopRight:
    case Part::BottomLeft: m_form->setCursor(Qt::SizeBDiagCursor); break;
    default: m_form->unsetCursor(); break;
  }
}

void TspDynamicSkinForm::HandleRelease(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // The press is copied and cleared before any action runs, so closing or changing the state
  // starts with no press pending.
  const Part pressed = m_pressed;
  m_pressed = Part::None;
  m_manualDrag = false;
  Invalidate();
  // A button acts only when pressed and released on the same part; letting go elsewhere cancels
  // it.
  if (pressed != PartAt(event->position().toPoint())) return;
  switch (pressed) {
    case Part::CloseButton: Close(); break;
    case Part::MaxButton: SetWindowState(m_windowState == wsMaximized ? wsNormal : wsMaximized); break;
    case Part::MinButton: Minimize(); break;
    default: break;
  }
}

bool TspDynamicSkinForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_form) return TspSkinComponent::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::WindowStateChange: {
      const Qt::WindowStates state = m_form->windowState();
      // Minimized wins when both flags are set, as for a maximized window that was then minimized.
      const TWindowState now = state & Qt::WindowMinimized ? wsMinimized : state & Qt::WindowMaximized ? wsMaximized : wsNormal;
      // A difference means that the change came from outside SetWindowState, for instance from the
      // window system, so the notification is fired here.
      if (now != m_windowState) {
        m_windowState = now;
        FireEvent(now == wsMinimized ? OnMinimize : now == wsMaximized ? OnMaximize : OnRestore, this);
      }
      Invalidate();
      break;
    }
    case QEvent::WindowTitleChange:
    case QEvent::ActivationChange:
    case QEvent::Resize:
      Invalidate();
      break;
    default:
      break;
  }
  // From here on the events belong to the drawn frame; an unskinned window handles them itself.
  if (!m_data) return false;
  switch (event->type()) {
    case QEvent::Paint: {
      // Straight to the window and only where it is exposed: a window-sized picture of the frame cost two
      // full-window fills and a full-window blend at every resize and change of activation.
      QPainter painter(m_form);
      painter.setClipRegion(static_cast<QPaintEvent*>(event)->region());
      PaintFrame(painter);
      // Letting the event through makes the form's own painting follow, on top of the frame. The
      // painter ends with this block, before the form opens its own.
      return false;
    }
    case QEvent::MouseButtonPress:
      HandlePress(static_cast<QMouseEvent*>(event));
      return true;
    case QEvent::MouseMove:
      HandleMove(static_cast<QMouseEvent*>(event));
      // Moves are passed on, unlike presses and releases. They arrive without a button held
      // because ApplyFrame turns mouse tracking on.
      return false;
    case QEvent::MouseButtonRelease:
      HandleRelease(static_cast<QMouseEvent*>(event));
      return true;
    case QEvent::MouseButtonDblClick: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton && PartAt(mouse->position().toPoint()) == Part::Caption &&
          ButtonShown(Part::MaxButton))
        SetWindowState(m_windowState == wsMaximized ? wsNormal : wsMaximized);
      return true;
    }
    case QEvent::Leave:
      SetHot(Part::None);
      return false;
    default:
      return false;
  }
}
