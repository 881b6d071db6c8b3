/*
 * Hosts a view, an item painter and a model in one widget and turns window events into calls on
 * them. Painting goes through a cached image: Invalidate marks all of it stale, PartialInvalidate
 * one region, and Paint redraws what is needed before paintEvent copies the image to the screen.
 * Keys go to the view first and reach the container's own handlers only when it leaves them
 * unhandled. Each setter clears its pointer before it tells the old partner, so a call coming back
 * finds the link already gone. The first container creates the animation manager and the last one
 * deletes it.
 */
#include "itemviews/OxbContainer.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QWheelEvent>

#include "itemviews/OxbAnimation.h"
#include "itemviews/OxbCollection.h"
#include "itemviews/OxbDragManager.h"
#include "itemviews/OxbDrawDescriptor.h"
#include "itemviews/OxbInvalidateInfo.h"
#include "itemviews/OxbItemView.h"
#include "itemviews/OxbView.h"
#include "platform/CursorTable.h"
#include "platform/skin/TspSkinScrollBar.h"

namespace {
OxbAnimationManager* g_globalAnimationManager = nullptr;
int g_globalAnimationManagerRefCount = 0;

// Key events carry no mouse buttons, so their callers leave the second argument out.
TShiftState ShiftOf(const QInputEvent* e, Qt::MouseButtons buttons = Qt::NoButton) {
  return VirtualKeys::ShiftStateFrom(e->modifiers(), buttons);
}
}  // namespace

int OxbDragControlObject::GetDragCursor(bool accepted, int, int) {
  Accepted = accepted;
  return accepted ? crDrag : crNoDrop;
}

int OxbContainer::LivingContainers() { return g_globalAnimationManagerRefCount; }

OxbContainer::OxbContainer(QWidget* parent) : TspSkinControl(parent) {
  // The count is raised only after the manager exists, and containers made later share the same
  // pointer.
  if (g_globalAnimationManagerRefCount == 0) g_globalAnimationManager = new OxbAnimationManager();
  m_animationManager = g_globalAnimationManager;
  ++g_globalAnimationManagerRefCount;

  // paintEvent covers the whole widget with the cached image, so Qt need not erase the background
  // first, which would flicker.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  // Without tracking, Qt sends moves only while a button is held, and hovering would never reach
  // the view.
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);

  // Both bars report to the same three methods, which tell them apart by the sender. They are
  // children of the container, so Qt deletes them with it.
  auto makeBar = [this](TScrollBarKind kind, const QString& skinName) {
    auto* bar = new TspSkinScrollBar(kind, this);
    bar->SetSkinDataName(skinName);
    bar->OnChange = [this](QObject* sender) { OnScrollChange(sender); };
    bar->OnDownButtonClick = [this](QObject* sender) { OnScrollButtonDownClick(sender); };
    bar->OnUpButtonClick = [this](QObject* sender) { OnScrollButtonUpClick(sender); };
    bar->hide();
    return bar;
  };
  m_vertical = makeBar(sbVertical, QStringLiteral("vscrollbar"));
  m_horizontal = makeBar(sbHorizontal, QStringLiteral("hscrollbar"));
}

OxbContainer::~OxbContainer() {
  m_cache = QImage();
  m_pendingInfo.reset();
  // The view goes first: with m_view null, the next two setters have no view to notify. The
  // partners are let go while the scroll bars and the animation manager still exist.
  SetView(nullptr);
  SetItemView(nullptr);
  SetCollection(nullptr);
  m_animationManager = nullptr;
  if (g_globalAnimationManagerRefCount == 1) {
    delete g_globalAnimationManager;
    g_globalAnimationManager = nullptr;
    g_globalAnimationManagerRefCount = 0;
  } else {
    --g_globalAnimationManagerRefCount;
  }
}

// --- wiring

void OxbContainer::SetView(OxbView* view) {
  if (view == m_view) return;
  // Both bars start out shown but disabled for the new view. PlaceScrollBars must follow, because
  // it reads the horizontal bar's visibility.
  m_vertical->setVisible(true);
  m_vertical->setEnabled(false);
  m_horizontal->setVisible(true);
  m_horizontal->setEnabled(false);
  PlaceScrollBars();
  OxbView* old = m_view;
  // The old view's scroll position is reset while it is still connected to this container.
  if (old) old->SetScrollsPosHard(0, 0);
  m_view = nullptr;
  if (old) old->SetContainer(nullptr);
  m_view = view;
  if (m_view) {
    m_view->SetContainer(this);
    m_view->SetSkinData(SkinData());
  } else {
    Invalidate();
  }
}

void OxbContainer::SetCollection(OxbCollection* collection) {
  if (collection == m_collection) return;
  OxbCollection* old = m_collection;
  // The collection's DetachContainer and AttachContainer call this setter again. Each time the
  // pointer already has the value they pass, so the equality test above ends the recursion.
  m_collection = nullptr;
  if (old) old->DetachContainer(this);
  m_collection = collection;
  if (m_collection) m_collection->AttachContainer(this);
  if (m_view) m_view->OnCollectionConnected();
}

void OxbContainer::SetItemView(OxbItemView* itemView) {
  if (itemView == m_itemView) return;
  OxbItemView* old = m_itemView;
  m_itemView = nullptr;
  if (old) old->SetContainer(nullptr);
  m_itemView = itemView;
  if (m_itemView) {
    m_itemView->SetContainer(this);
    m_itemView->SetSkinData(SkinData());
  }
  // The view is told last, when the new item view has its container and skin. It is also told when
  // the item view was taken away.
  if (m_view) m_view->OnItemViewConnected();
}

void OxbContainer::SetSkinData(TspSkinData* value) {
  m_vertical->SetSkinData(value);
  m_horizontal->SetSkinData(value);
  if (m_view) m_view->SetSkinData(value);
  if (m_itemView) m_itemView->SetSkinData(value);
  TspSkinControl::SetSkinData(value);
}

void OxbContainer::ChangeSkinData() {
  TspSkinControl::ChangeSkinData();
  if (m_view) m_view->ChangeSkinData();
  if (m_itemView) m_itemView->ChangeSkinData();
  // The bars' size hints are read again under the changed skin.
  PlaceScrollBars();
}

// --- painting

void OxbContainer::Invalidate() {
  update();
  m_partialPending = false;
  m_pendingInfo.reset();
  InvalidateCache();
}

// The picture's memory is kept for the next frame: a new 1920 x 1080 buffer costs more than painting the frame.
void OxbContainer::InvalidateCache() { m_cacheValid = false; }

bool OxbContainer::PartialInvalidate(OxbInvalidateInfo* info) {
  m_pendingInfo.reset();
  // A region can be repainted only over a valid image and only when no other region is waiting. A
  // second request before the next Paint therefore falls back to a full repaint, and further ones
  // do too until Paint has run, so one region at most is ever pending.
  m_partialPending = info && m_cacheValid && !m_partialPending;
  if (!m_partialPending) {
    Invalidate();
    return false;
  }
  // The whole widget is scheduled, but only the drawing into the image is limited to the region.
  update();
  // The clone belongs to the container, so the caller's info need not live until the paint.
  m_pendingInfo = info->Clone();
  return true;
}

void OxbContainer::DrawPlaceholder(QPainter& painter, const TRect& client) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(client.ToQRect(), QColor(127, 127, 127));
  // The pen is one unit wide, so a line centred on 0.5 fills column 0. At a client width of 200
  // the right side is centred on 200.5, which is column 200, one past the last column 199.
  painter.setPen(QPen(Qt::black, 1.0));
  painter.setBrush(Qt::NoBrush);
  // The frame runs along (0, 0, Width, Height): its right and bottom sides lie just outside the picture.
  painter.drawRect(QRectF(client.Left + 0.5, client.Top + 0.5, client.Width(), client.Height()));
  if (OxbView::IsDesigning) {
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("Tahoma"), 11));
    painter.drawText(client.ToQRect(), Qt::AlignCenter,
                     QStringLiteral("Connect \"View\" component to container."));
  }
  painter.restore();
}

const QImage& OxbContainer::Paint() {
  const TRect client = ClientRect();
  // Drawn at the screen's own pixels: a picture of the widget's size would be enlarged, blurred, on a scaled screen.
  const qreal ratio = devicePixelRatioF();
  // At a ratio of 1.5 a widget of 800 x 600 gets an image of 1200 x 900. The lower bound of 1
  // keeps the image valid for a painter when the widget is empty.
  const QSize wanted = (QSizeF(std::max(1, width()), std::max(1, height())) * ratio).toSize();
  const bool sameSize = m_cache.size() == wanted && m_cache.devicePixelRatio() == ratio;
  // A valid image of the right size with nothing pending is returned as it is, so an expose or an
  // overlapping window costs no drawing.
  if (!m_partialPending && m_cacheValid && sameSize) return m_cache;
  if (!m_cacheValid || !sameSize) {
    // A pending region is dropped here, since the image has no usable picture around it.
    m_partialPending = false;
    m_pendingInfo.reset();
    if (!sameSize) {
      m_cache = QImage(wanted, QImage::Format_ARGB32_Premultiplied);
      m_cache.setDevicePixelRatio(ratio);
    }
    // A new QImage holds undefined pixels and a kept one holds the old frame, so the image is
    // cleared unless the view says it covers the whole frame.
    if (!m_view || !m_view->CoversFrame()) m_cache.fill(Qt::black);
  }
  // Set before drawing, so that an Invalidate raised by the view while it draws clears it again
  // and the next Paint starts over.
  m_cacheValid = true;
  {
    // The inner block ends the painter before the image is handed out.
    QPainter painter(&m_cache);
    painter.setFont(font());
    if (m_view) {
      OxbDrawDescriptor descriptor(&m_cache, &painter, m_partialPending ? m_pendingInfo.get() : nullptr, client);
      descriptor.PushState();
      // Outside the clip the image keeps the last frame's pixels.
      if (m_partialPending && m_pendingInfo) painter.setClipRegion(m_pendingInfo->Region(), Qt::IntersectClip);
      m_view->Draw(&descriptor);
      descriptor.PopState();
    } else {
      DrawPlaceholder(painter, client);
    }
  }
  m_partialPending = false;
  m_pendingInfo.reset();
  return m_cache;
}

void OxbContainer::paintEvent(QPaintEvent*) {
  const QImage& image = Paint();
  QPainter painter(this);
  // The image carries its device pixel ratio, so it is drawn at the widget's logical size, one
  // image pixel to one screen pixel.
  painter.drawImage(0, 0, image);
}

// --- notifications

void OxbContainer::OnCollectionBeginUpdate() {
  if (m_view) m_view->OnCollectionBeginUpdate();
}

void OxbContainer::OnCollectionEndUpdate() {
  if (m_view) m_view->OnCollectionEndUpdate();
}

void OxbContainer::OnCollectionChange(OxbEventDescription* d) {
  if (m_view) m_view->OnCollectionChange(d);
}

void OxbContainer::OnViewIdle() {
  if (m_collection) m_collection->OnViewIdle(this);
  if (m_itemView) m_itemView->OnViewIdle();
}

void OxbContainer::OnViewIdleReset() {
  if (m_collection) m_collection->OnViewIdleReset(this);
  if (m_itemView) m_itemView->OnViewIdleReset();
}

void OxbContainer::OnScrollChange(QObject* sender) {
  if (m_view) m_view->OnScrollChange(sender);
}

void OxbContainer::StepBar(QObject* sender, bool up) {
  if (!m_view) return;
  // The sender must be one of the two bars; one that is not the vertical bar is taken as the
  // horizontal one.
  auto* bar = static_cast<TspSkinScrollBar*>(sender);
  const int step = bar == m_vertical ? m_view->GetScrollIncrementSizeY(up, bar->Position())
                                     : m_view->GetScrollIncrementSizeX(up, bar->Position());
  bar->SetPosition(bar->Position() + step);
}

void OxbContainer::OnScrollButtonDownClick(QObject* sender) { StepBar(sender, false); }
void OxbContainer::OnScrollButtonUpClick(QObject* sender) { StepBar(sender, true); }

void OxbContainer::ShowContextMenu(int X, int Y) {
  bool handled = false;
  // The handler runs first and can suppress the menu by setting handled, for instance after
  // showing its own.
  FireEvent(OnContextPopup, this, TPoint(X, Y), handled);
  if (handled || !PopupMenu) return;
  if (m_itemView) m_itemView->DoHideHint();
  // popup returns at once and does not wait for a choice. X and Y are client coordinates, the menu
  // needs screen ones.
  PopupMenu->popup(mapToGlobal(QPoint(X, Y)));
}

// --- geometry

TRect OxbContainer::ClientRectWithoutBars() const {
  TRect r = ClientRect();
  // isVisibleTo also answers true for a bar that is not hidden while the container itself is not
  // yet on screen, so a layout made before the first show is already right. With a bar 17 wide, a
  // width of 800 leaves 783.
  if (m_vertical->isVisibleTo(this)) r.Right -= m_vertical->sizeHint().width();
  if (m_horizontal->isVisibleTo(this)) r.Bottom -= m_horizontal->sizeHint().height();
  return r;
}

void OxbContainer::PlaceScrollBars() {
  if (!ScrollBarsDocked) return;
  // The horizontal bar spans the whole width; the vertical one stops above it.
  const int vw = m_vertical->sizeHint().width();
  const int hh = m_horizontal->sizeHint().height();
  const int bottom = m_horizontal->isVisibleTo(this) ? height() - hh : height();
  m_horizontal->setGeometry(0, height() - hh, width(), hh);
  // In a container lower than the horizontal bar the rest is negative, for example 10 - 17, and
  // the height is held at 0.
  m_vertical->setGeometry(width() - vw, 0, vw, std::max(0, bottom));
}

void OxbContainer::resizeEvent(QResizeEvent* event) {
  // The bars are placed before the view reacts, so it finds them at their new size.
  PlaceScrollBars();
  if (m_view) m_view->OnResize();
  else Invalidate();
  TspSkinControl::resizeEvent(event);
}

// --- input

bool OxbContainer::event(QEvent* event) {
  switch (event->type()) {
    // The view gets these first; the control's own mouse and key events are not raised for them.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      // QWidget::event still calls the handlers below; only the skinned base's own event step is
      // passed over.
      return QWidget::event(event);
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
      break;
    default:
      break;
  }
  return TspSkinControl::event(event);
}

void OxbContainer::mousePressEvent(QMouseEvent* event) {
  m_buttonDown = true;
  // Button and shift state are kept for changeEvent, which may have to make up the release.
  m_lastButton = VirtualKeys::MouseButtonFrom(event->button());
  m_lastShift = ShiftOf(event, event->buttons());
  const QPoint p = event->position().toPoint();
  if (m_view) {
    m_view->DispatchMouseDown(m_lastButton, m_lastShift, p.x(), p.y());
    // With the NoFocus policy set in the constructor this does nothing; it works once the policy
    // is changed, and then only if the view has no focus target yet.
    if (focusPolicy() != Qt::NoFocus && !hasFocus() && !m_view->FocusTarget()) m_view->SetFocused(m_view);
  }
}

void OxbContainer::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  // The first move after a leave also raises the enter, which gives the view a position with it.
  if (!m_mouseInside) {
    m_mouseInside = true;
    if (m_view) m_view->DispatchMouseEnter(p.x(), p.y());
  }
  if (m_view) m_view->DispatchMouseMove(ShiftOf(event, event->buttons()), p.x(), p.y());
}

void OxbContainer::mouseReleaseEvent(QMouseEvent* event) {
  m_buttonDown = false;
  const QPoint p = event->position().toPoint();
  if (m_view)
    m_view->DispatchMouseUp(VirtualKeys::MouseButtonFrom(event->button()), ShiftOf(event, event->buttons()), p.x(),
                            p.y());
}

void OxbContainer::mouseDoubleClickEvent(QMouseEvent* event) {
  // Only the left button has double clicks; for the others the second click counts as another
  // plain press.
  if (event->button() != Qt::LeftButton) {
    mousePressEvent(event);
    return;
  }
  m_buttonDown = true;
  m_lastButton = TMouseButton::mbLeft;
  const QPoint p = event->position().toPoint();
  if (m_view) m_view->DispatchMouseDblClick(TMouseButton::mbLeft, ShiftOf(event, event->buttons()), p.x(), p.y());
}

void OxbContainer::leaveEvent(QEvent* event) {
  // Lets the next move raise an enter again.
  m_mouseInside = false;
  if (m_view) m_view->DispatchMouseLeave();
  TspSkinControl::leaveEvent(event);
}

void OxbContainer::HandleWheel(int delta) {
  TspSkinScrollBar* bar = nullptr;
  const bool verticalUsable = m_vertical->isVisibleTo(this) && m_vertical->isEnabled();
  const bool horizontalUsable = m_horizontal->isVisibleTo(this) && m_horizontal->isEnabled();
  // The vertical bar takes the wheel whenever it is usable; the horizontal one gets it only
  // otherwise.
  if (verticalUsable) bar = m_vertical;
  else if (horizontalUsable) bar = m_horizontal;
  if (!m_view || !bar) return;
  const int sign = delta > 0 ? 1 : delta < 0 ? -1 : 0;
  // A positive WheelStepSize is a fixed distance per notch: with 40, a notch of +120 moves a bar
  // from 100 to 60. A negative one is a number of steps, so -3 gives three, and 0 takes the
  // system's line count.
  if (m_view->WheelStepSize > 0) {
    bar->SetPosition(bar->Position() - sign * m_view->WheelStepSize);
    return;
  }
  int steps = m_view->WheelStepSize < 0 ? -m_view->WheelStepSize : QApplication::wheelScrollLines();
  // A page-wise system setting reads as a negative count: no line steps then.
  for (int i = 0; i < steps; ++i) {
    // The position is read again for every step, because the view's increment can depend on where
    // the bar stands.
    if (verticalUsable)
      m_vertical->SetPosition(m_vertical->Position() +
                              m_view->GetScrollIncrementSizeY(delta < 0, m_vertical->Position()));
    else
      m_horizontal->SetPosition(m_horizontal->Position() +
                                m_view->GetScrollIncrementSizeX(delta < 0, m_horizontal->Position()));
  }
}

void OxbContainer::wheelEvent(QWheelEvent* event) {
  // Touchpads send many small deltas: they are gathered into whole notches.
  m_wheelRest += event->angleDelta().y();
  // Three deltas of 50 add up to 150: one notch of 120 goes out and 30 stays for later events. One
  // large delta can give several notches.
  while (m_wheelRest >= 120 || m_wheelRest <= -120) {
    const int notch = m_wheelRest > 0 ? 120 : -120;
    m_wheelRest -= notch;
    HandleWheel(notch);
  }
  event->accept();
}

void OxbContainer::keyPressEvent(QKeyEvent* event) {
  int key = VirtualKeys::FromKeyEvent(*event);
  bool handled = false;
  if (m_view) m_view->SetKeyShiftState(ShiftOf(event));
  // A key without a virtual code, 0, is not offered to the view, but OnKeyDown still fires for it.
  if (m_view && key) m_view->DispatchKeyDown(key, handled);
  if (!handled) {
    TShiftState shift = ShiftOf(event);
    FireEvent(OnKeyDown, this, key, shift);
  }
  // A key-down the view handled gives no character. Keys such as the arrows have no text and end
  // here too; of a longer text only the first UTF-16 unit is used.
  if (!handled && !event->text().isEmpty() && m_view) {
    int ch = event->text().at(0).unicode();
    bool pressHandled = false;
    m_view->DispatchKeyPress(ch, pressHandled);
    if (!pressHandled) {
      QChar c(ch);
      FireEvent(OnKeyPress, this, c);
    }
  }
  event->accept();
}

void OxbContainer::keyReleaseEvent(QKeyEvent* event) {
  // Qt sends a release for every repeat of a held key; only the real one at the end counts.
  if (event->isAutoRepeat()) return;
  int key = VirtualKeys::FromKeyEvent(*event);
  bool handled = false;
  if (m_view) m_view->SetKeyShiftState(ShiftOf(event));
  if (m_view && key) m_view->DispatchKeyUp(key, handled);
  if (!handled) {
    TShiftState shift = ShiftOf(event);
    FireEvent(OnKeyUp, this, key, shift);
  }
  event->accept();
}

void OxbContainer::focusInEvent(QFocusEvent* event) {
  if (m_view && !m_view->FocusTarget()) m_view->SetFocused(m_view);
  TspSkinControl::focusInEvent(event);
}

void OxbContainer::focusOutEvent(QFocusEvent* event) {
  if (m_itemView) m_itemView->DoHideHint();
  if (m_view) m_view->DispatchKillFocus();
  TspSkinControl::focusOutEvent(event);
}

void OxbContainer::changeEvent(QEvent* event) {
  TspSkinControl::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) {
    if (m_view && m_buttonDown) {
      // A button held while the control is disabled would never see its release.
      m_buttonDown = false;
      const QPoint p = mapFromGlobal(QCursor::pos());
      m_view->DispatchMouseUp(m_lastButton, m_lastShift, p.x(), p.y());
    }
    Invalidate();
  } else if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
    if (m_itemView) m_itemView->DoHideHint();
  }
}

void OxbContainer::contextMenuEvent(QContextMenuEvent* event) {
  // Mouse requests are answered by the view on the right release; only the keyboard's go the default way.
  if (event->reason() != QContextMenuEvent::Keyboard) {
    // Accepting stops Qt from offering the request to the parent widget.
    event->accept();
    return;
  }
  ShowContextMenu(width() / 2, height() / 2);
}

// --- drag and drop

void OxbContainer::BeginDrag() { OxbDragManager::Instance().BeginDrag(this); }

void OxbContainer::DoStartDrag() {
  // The container owns the drag object, which lives until DoEndDrag; a new drag replaces one left
  // over.
  m_dragObject = std::make_unique<OxbDragControlObject>(this);
  OxbDragControlObject* object = m_dragObject.get();
  FireEvent(OnStartDrag, this, object);
  if (m_view) m_view->OnStartDrag(m_dragObject.get());
  if (m_itemView) m_itemView->OnStartDrag(m_dragObject.get());
}

void OxbContainer::DoEndDrag(QObject* target, int X, int Y) {
  FireEvent(OnEndDrag, this, target, X, Y);
  // The OnEndDrag handler above can still read DragObject; the view and item view find it null.
  m_dragObject.reset();
  if (m_view) m_view->OnEndDrag(target, X, Y);
  if (m_itemView) m_itemView->OnEndDrag(target, X, Y);
}

void OxbContainer::DragDrop(QObject* source, int X, int Y) {
  FireEvent(OnDragDrop, this, source, X, Y);
  if (m_view) m_view->OnDragDrop(source, X, Y);
  if (m_itemView) m_itemView->OnDragDrop(source, X, Y);
}

void OxbContainer::DragOver(QObject* source, int X, int Y, TDragState state, bool& accept) {
  // The answer is no unless someone sets it. The handler, the view and the item view are asked in
  // this order, each given the flag as the one before left it.
  accept = false;
  FireEvent(OnDragOver, this, source, X, Y, state, accept);
  if (m_view) m_view->OnDragOver(source, X, Y, state, accept);
  if (m_itemView) m_itemView->OnDragOver(source, X, Y, state, accept);
}
