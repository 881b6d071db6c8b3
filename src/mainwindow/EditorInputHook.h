#pragma once

#include "mainwindow/ShortcutTable.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <functional>

class IEditorInputHost;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class QWidget;

// The main window's application-wide input hook, installed on the application as an event filter. It sees every
// key press, wheel turn and mouse button of the program before the control they are meant for:
// - keys that act wherever the focus is: Enter in the grid, Esc, the arrows in full screen, Ctrl+Z and Ctrl+Y;
// - the window's shortcuts (ShortcutTable) for the keys the hook leaves;
// - the wheel over the picture (zoom, or paging in full screen);
// - dragging a zoomed picture with the left button.
// A key it consumes while the picture has the focus is still given to the picture, once; a key it leaves reaches
// the focused control by the ordinary road, once as well. Keys count only inside the window that shows the picture
// (or the hook's owner window): a dialog's keys are the dialog's.
class EditorInputHook : public QObject {
  Q_OBJECT
 public:
  // The window's pan state; the histogram's drag shares the same three fields.
  struct PanFields {
    bool* Dragging;
    int* LastX;
    int* LastY;
  };

  // The picture's cursors while and after a drag.
  static constexpr int kCursorDragging = 101;
  static constexpr int kCursorHand = 100;
  static constexpr int kCursorDefault = 0;

  EditorInputHook(IEditorInputHost& host, PanFields pan, QObject* parent = nullptr);

  bool eventFilter(QObject* watched, QEvent* event) override;

  // The hook's part of a key press: true when it consumes the key. `ctrl` is the Ctrl key's state.
  bool KeyDown(int virtualKey, bool ctrl);
  // The shortcut part: true when the key was carried out as a shortcut and goes no further.
  bool ShortCut(int virtualKey, bool ctrl, bool alt);
  // A wheel turn (positive away from the user) with the widget under the cursor: true when consumed.
  bool Wheel(int delta, QWidget* underCursor, bool ctrl);

 private:
  bool KeyPress(QWidget* receiver, QKeyEvent* event);
  void Mouse(QWidget* receiver, QEvent::Type type, QMouseEvent* event);
  void StartPan(QMouseEvent* event);
  void PanTo(QMouseEvent* event);
  void EndPan();
  bool FirstDelivery(QWidget* receiver, QEvent* event);
  // Keys typed into another window (a dialog, a message box) are that window's own.
  bool InMainWindow(const QWidget* receiver) const;
  bool ToolLetterBlocked(ShortcutTable::Command command, bool ctrl) const;
  bool ToolRuns() const;
  bool Saves();
  static bool HasFocus(const QWidget* widget);
  static bool Contains(const QWidget* widget, const QWidget* inner);

  IEditorInputHost& m_host;
  PanFields m_pan;
  // The delivery the hook looked at last: a key event passed on to the parents of its first receiver comes back
  // through the filter, and must not act again.
  QEvent* m_lastEvent = nullptr;
  QPointer<QWidget> m_lastReceiver;
};
