#include "platform/WindowPlacement.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

bool WindowPlacement::CanPlaceTopLevels() {
  return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void WindowPlacement::KeepAtOwnersPlace(QWidget* window, QWidget* owner) {
  if (!window || !owner || CanPlaceTopLevels()) return;
  // A tip-type window with a parent window becomes the compositor's popup, placed where the program puts it relative
  // to that parent; a tool window would be a top-level of its own, placed wherever the compositor likes.
  const Qt::WindowFlags flags = window->windowFlags();
  if ((flags & Qt::WindowType_Mask) != Qt::ToolTip)
    window->setWindowFlags((flags & ~Qt::WindowType_Mask) | Qt::ToolTip);
  window->winId();
  owner->window()->winId();
  if (QWindow* handle = window->windowHandle()) handle->setTransientParent(owner->window()->windowHandle());
}

void WindowPlacement::HideToMove(QWidget* popup, const QPoint& to) {
  if (popup && popup->isVisible() && popup->pos() != to && !CanPlaceTopLevels()) popup->hide();
}
