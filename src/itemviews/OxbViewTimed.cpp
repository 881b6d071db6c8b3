// Idle detection, hints, soft scrolling and automatic scrolling of OxbView, all driven by its animations.
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "itemviews/OxbContainer.h"
#include "itemviews/OxbView.h"
#include "platform/skin/TspSkinHintWindow.h"
#include "platform/skin/TspSkinScrollBar.h"

// --- idle

void OxbView::ResetIdle() {
  // Clears the idle flag and begins the wait again, so OnIdleTick has to count a full
  // m_idleInterval from here. The container is told even if the view was not idle.
  m_idle = false;
  m_idleAnimation.Restart();
  DoOnIdleReset();
}

void OxbView::OnIdleTick(OxbAnimation* sender) {
  if (sender->GetTime() < m_idleInterval) return;
  // The animation is stopped and the flag set before DoOnIdle runs. A handler may therefore call
  // ResetIdle, and its restart is not undone on return.
  m_idleAnimation.Stop();
  m_idleAnimation.SetTickCount(0);
  m_idle = true;
  DoOnIdle();
}

void OxbView::DoOnIdle() {
  if (m_container) m_container->OnViewIdle();
  if (OnIdle) OnIdle(this);
}

void OxbView::DoOnIdleReset() {
  if (m_container) m_container->OnViewIdleReset();
}

// --- hints

TspSkinHintWindow* OxbView::HintWindow() const { return m_hintWindow.get(); }

// Waits out HintPause, then asks for a hint once. The cursor is read now rather than when the wait
// began, so the hint belongs to the place where the mouse came to rest.
void OxbView::OnStartHintTimerTick(OxbAnimation* sender) {
  if (sender->GetTime() < HintPause) return;
  m_startHintAnimation.Stop();
  m_startHintAnimation.SetTickCount(0);
  if (m_container) {
    const QPoint p = m_container->mapFromGlobal(QCursor::pos());
    DispatchShowHint(p.x(), p.y());
  }
  // Starts the second wait, after which OnShowHintTimerTick takes the hint away.
  m_showHintAnimation.Restart();
}

void OxbView::OnShowHintTimerTick(OxbAnimation* sender) {
  if (sender->GetTime() < HintHidePause) return;
  // An item view gets the chance to hide the hint itself; without one the view hides its own
  // window.
  if (OxbItemView* painter = ItemView()) painter->DoHideHint();
  else HideHint();
}

// X and Y are in the container's coordinates. The window is created at the first hint and kept for
// later ones.
void OxbView::ShowHint(int X, int Y, const QString& text) {
  if (!m_container) return;
  if (!m_hintWindow) {
    m_hintWindow = std::make_unique<TspSkinHintWindow>();
    m_hintWindow->SetSkinData(SkinData());
  }
  const QPoint global = m_container->mapToGlobal(QPoint(X, Y));
  QScreen* screen = QGuiApplication::screenAt(global);
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect available = screen ? screen->geometry() : QRect(0, 0, 1920, 1080);
  TRect rect = m_hintWindow->CalcHintRect(available.width(), text);
  rect.Offset(global.x(), global.y());
  // Kept on the screen: a hint near the right or bottom edge would otherwise be cut off.
  if (rect.Right > available.right() + 1) rect.Offset(available.right() + 1 - rect.Right, 0);
  if (rect.Bottom > available.bottom() + 1) rect.Offset(0, available.bottom() + 1 - rect.Bottom);
  // Left and top are corrected last, so a hint larger than the screen keeps its beginning visible
  // and loses its end.
  if (rect.Left < available.left()) rect.Offset(available.left() - rect.Left, 0);
  if (rect.Top < available.top()) rect.Offset(0, available.top() - rect.Top);
  m_hintWindow->ActivateHint(rect, text);
}

// Stops both waits as well, so a hint that is still pending does not appear afterwards.
void OxbView::HideHint() {
  m_startHintAnimation.Stop();
  m_startHintAnimation.SetTickCount(0);
  m_showHintAnimation.Stop();
  m_showHintAnimation.SetTickCount(0);
  if (m_hintWindow) m_hintWindow->ReleaseHandle();
}

// --- soft scrolling

void OxbView::OnSoftScroll(OxbAnimation*) {
  // An inertia of 1 or less means no soft scrolling: the offsets jump straight to the bar
  // positions.
  if (!m_container || m_softScrollInertion <= 1) {
    StopSoftScrollAnimation();
    return;
  }
  const double inertia = m_softScrollInertion;
  const double dx = (m_container->HorizontalScrollBar()->Position() - m_scrollOffsetX) / inertia;
  const double dy = (m_container->VerticalScrollBar()->Position() - m_scrollOffsetY) / inertia;
  // True once at most one pixel is left on both axes, since dx is the distance divided by the
  // inertia. The rest is then covered in one jump.
  if (std::abs(dx) <= 1 / inertia && std::abs(dy) <= 1 / inertia) {
    StopSoftScrollAnimation();
    return;
  }
  // Rounds away from zero, so an axis that is not yet there moves at least one pixel a tick. With
  // inertia 4, offset 90 and position 100, dx is 2.5 and the step 3; the offsets run 93, 95, 97,
  // 98, 99, and the next tick snaps to 100.
  auto step = [](double d) { return d == 0 ? 0 : int(std::copysign(std::ceil(std::abs(d)), d)); };
  SetScrollOffsetX(m_scrollOffsetX + step(dx));
  SetScrollOffsetY(m_scrollOffsetY + step(dy));
  Invalidate();
}

void OxbView::StopSoftScrollAnimation() {
  if (m_container) {
    SetScrollOffsetX(m_container->HorizontalScrollBar()->Position());
    SetScrollOffsetY(m_container->VerticalScrollBar()->Position());
  }
  m_softScrollAnimation.Stop();
  Invalidate();
}

// --- automatic scrolling

namespace {
// Signed pixels per tick for a pointer d pixels outside the zone, growing exponentially with d and
// scaled by the scrollable range. With Min 0, Max 1000 and PageSize 200 the factor is 8, so d = 30
// gives 14, d = -30 gives -14 and d = 300 gives 2400. The zero check guards the division by Max.
int AutoScrollSpeed(int d, const TspSkinScrollBar* bar) {
  if (bar->Max() == 0) return 0;
  const double sign = d > 0 ? 1 : d < 0 ? -1 : 0;
  const double speed = sign * std::pow(300.0, std::abs(d) / 300.0) *
                       (bar->Max() - bar->Min() - bar->PageSize()) * 0.05 * bar->PageSize() / bar->Max();
  return int(speed);
}
}  // namespace

void OxbView::UpdateAutoScrollState(int X, int Y) {
  // Both speeds start from zero, so a pointer back inside the zone, or a bar already at its end,
  // stops the scrolling.
  m_autoScrollSpeedX = 0;
  m_autoScrollSpeedY = 0;
  if (m_container && m_allowAutoScroll) {
    TRect zone = m_visibleArea;
    // The zone lies 5 pixels inside the visible area, so scrolling can begin before the pointer
    // leaves the view.
    zone.Inflate(-5, -5);
    TspSkinScrollBar* vertical = m_container->VerticalScrollBar();
    if (vertical->isEnabled() && vertical->isVisibleTo(m_container)) {
      if (Y < zone.Top && vertical->Position() > vertical->Min())
        m_autoScrollSpeedY = AutoScrollSpeed(Y - zone.Top, vertical);
      else if (Y > zone.Bottom && vertical->Position() < vertical->Max() - vertical->PageSize())
        m_autoScrollSpeedY = AutoScrollSpeed(Y - zone.Bottom, vertical);
    }
    TspSkinScrollBar* horizontal = m_container->HorizontalScrollBar();
    if (horizontal->isEnabled() && horizontal->isVisibleTo(m_container)) {
      if (X < zone.Left && horizontal->Position() > horizontal->Min())
        m_autoScrollSpeedX = AutoScrollSpeed(X - zone.Left, horizontal);
      else if (X > zone.Right && horizontal->Position() < horizontal->Max() - horizontal->PageSize())
        m_autoScrollSpeedX = AutoScrollSpeed(X - zone.Right, horizontal);
    }
  }
  // Speeds are truncated to int, so a very small one counts as no movement and does not keep the
  // animation running.
  if (m_autoScrollSpeedX != 0 || m_autoScrollSpeedY != 0) m_autoScrollAnimation.Play();
  else m_autoScrollAnimation.Stop();
}

void OxbView::OnAutoScroll(OxbAnimation*) {
  if (!m_container) return;
  // Both bars move within one update, using the speeds UpdateAutoScrollState stored last.
  BeginUpdate();
  if (m_autoScrollSpeedX != 0)
    m_container->HorizontalScrollBar()->SetPosition(m_container->HorizontalScrollBar()->Position() +
                                                    m_autoScrollSpeedX);
  if (m_autoScrollSpeedY != 0)
    m_container->VerticalScrollBar()->SetPosition(m_container->VerticalScrollBar()->Position() + m_autoScrollSpeedY);
  EndUpdate();
}

void OxbView::StopAutoScroll() {
  m_autoScrollSpeedX = 0;
  m_autoScrollSpeedY = 0;
  m_autoScrollAnimation.Stop();
}
