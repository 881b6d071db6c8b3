#pragma once

class QPoint;
class QWidget;

// Where the window system lets this program place its own windows. Under a Wayland compositor no client learns
// where its windows are nor may move a window of its own: the compositor places every top-level window. A popup
// (a drop-down, a tip) is placed relative to its owner's window instead, which Qt does from the owner's mapping.
class WindowPlacement {
 public:
  // Whether top-level windows go where the program moves them (false under Wayland).
  static bool CanPlaceTopLevels();

  // Makes a frameless helper window that must sit at a place of the owner's choosing (a drop-down, a picture that
  // follows the mouse) a popup of its owner's window where the system would otherwise place it as it likes.
  // Without an owner, nothing can place it under Wayland and it stays as it is.
  static void KeepAtOwnersPlace(QWidget* window, QWidget* owner);

  // A compositor's popup stays where it was first shown: under Wayland a shown popup that is to move to another
  // place is hidden here, to be shown afresh at the new place by the caller.
  static void HideToMove(QWidget* popup, const QPoint& to);
};
