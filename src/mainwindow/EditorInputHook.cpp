#include "mainwindow/EditorInputHook.h"

#include "mainwindow/IEditorInputHost.h"
#include "platform/VirtualKeys.h"
#include "shell/VEKShell.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace {

constexpr int kPrintMode = 2;
constexpr int kEditMode = 1;
constexpr int kBrowseMode = 0;

}  // namespace

EditorInputHook::EditorInputHook(IEditorInputHost& host, PanFields pan, QObject* parent)
    : QObject(parent), m_host(host), m_pan(pan) {}

bool EditorInputHook::eventFilter(QObject* watched, QEvent* event) {
  // Events reach the window object before its widgets; the hook works on widgets only.
  if (!watched->isWidgetType()) return false;
  auto* receiver = static_cast<QWidget*>(watched);
  switch (event->type()) {
    case QEvent::KeyPress:
      return KeyPress(receiver, static_cast<QKeyEvent*>(event));
    case QEvent::Wheel: {
      auto* wheel = static_cast<QWheelEvent*>(event);
      QWidget* under = QApplication::widgetAt(wheel->globalPosition().toPoint());
      return Wheel(wheel->angleDelta().y(), under ? under : receiver,
                   wheel->modifiers().testFlag(Qt::ControlModifier));
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
      Mouse(receiver, event->type(), static_cast<QMouseEvent*>(event));
      return false;
    default:
      return false;
  }
}

// ---- keys ----

bool EditorInputHook::FirstDelivery(QWidget* receiver, QEvent* event) {
  if (event == m_lastEvent && m_lastReceiver && receiver != m_lastReceiver && receiver->isAncestorOf(m_lastReceiver)) {
    m_lastReceiver = receiver;
    return false;
  }
  m_lastEvent = event;
  m_lastReceiver = receiver;
  return true;
}

bool EditorInputHook::KeyPress(QWidget* receiver, QKeyEvent* event) {
  if (!FirstDelivery(receiver, event) || !InMainWindow(receiver)) return false;
  const int virtualKey = VirtualKeys::FromKeyEvent(*event);
  if (virtualKey == 0) return false;
  const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
  const bool alt = event->modifiers().testFlag(Qt::AltModifier);
  QWidget* editor = m_host.EditorControl();
  const bool editorFocused = HasFocus(editor) && Contains(editor, receiver);
  // With Alt held a key press is a system key, which only the shortcuts see.
  bool consumed = !alt && KeyDown(virtualKey, ctrl);
  if (!consumed) consumed = ShortCut(virtualKey, ctrl, alt);
  // A consumed key goes no further, but the picture with the focus still gets it, once: straight to its handler,
  // past this filter and without passing it on to its parents.
  if (consumed && editorFocused) {
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                   event->nativeVirtualKey(), event->nativeModifiers(), event->text(), event->isAutoRepeat(),
                   ushort(event->count()), event->device());
    static_cast<QObject*>(receiver)->event(&copy);
  }
  return consumed;
}

bool EditorInputHook::KeyDown(int virtualKey, bool ctrl) {
  switch (virtualKey) {
    case VK_RETURN:
      if (!m_host.ThumbnailsShown() || m_host.FullScreen()) return false;
      m_host.SetMode(kEditMode);
      return true;
    case VK_ESCAPE:
      if (m_host.FullScreen()) m_host.SetFullScreen(false);
      else m_host.StopTool(false);
      return false;
    case VK_LEFT:
    case VK_RIGHT:
      if (!m_host.FullScreen() || !HasFocus(m_host.EditorControl())) return false;
      if (virtualKey == VK_LEFT) m_host.PreviousImage();
      else m_host.NextImage();
      return true;
    case 'Z':
    case 'Y':
      if (!ctrl) return false;
      // Swallowed while the editor works too, so that no other control undoes its own text meanwhile.
      if (m_host.EditorIdle()) {
        if (virtualKey == 'Z') m_host.Undo();
        else m_host.Redo();
      }
      return true;
    default:
      return false;
  }
}

bool EditorInputHook::ShortCut(int virtualKey, bool ctrl, bool alt) {
  const bool fullScreen = m_host.FullScreen();
  const ShortcutTable::Shortcut* shortcut = ShortcutTable::Find(virtualKey, ctrl, alt, fullScreen);
  if (!shortcut) return false;
  using Command = ShortcutTable::Command;
  if (ShortcutTable::IsToolCommand(shortcut->Run) && ToolLetterBlocked(shortcut->Run, ctrl)) return false;
  switch (shortcut->Run) {
    case Command::FullScreen: m_host.ToggleFullScreen(); break;
    case Command::Open: m_host.OpenDialog(); break;
    case Command::Save: return Saves();
    case Command::StepSliderLeft: return m_host.StepFocusedSlider(false);
    case Command::StepSliderRight: return m_host.StepFocusedSlider(true);
    case Command::RedEye: m_host.StartRedEye(); break;
    case Command::Retouch: m_host.StartRetouch(); break;
    case Command::Brush: m_host.StartBrush(); break;
    case Command::Crop: m_host.StartCrop(); break;
    case Command::Help: m_host.Help(); break;
    case Command::Close: m_host.Close(); break;
  }
  return shortcut->Consumes;
}

bool EditorInputHook::Saves() {
  // Without a picture there is nothing to save. While the editor works the key still saves (the picture is
  // written as the editor has it): a save the user asked for is never skipped without a word.
  if (!m_host.PictureLoaded()) return true;
  const QString path = m_host.OpenPicturePath();
  if (VEKUTILS::FileExists(path) != 0) m_host.SaveImage(path);
  else m_host.SaveImageAs();
  return true;
}

bool EditorInputHook::ToolLetterBlocked(ShortcutTable::Command command, bool ctrl) const {
  using Command = ShortcutTable::Command;
  const bool sameToolRuns = (command == Command::RedEye && m_host.RedEyeOn()) ||
                            (command == Command::Retouch && m_host.RetouchOn()) ||
                            (command == Command::Brush && m_host.BrushOn()) ||
                            (command == Command::Crop && m_host.CropOn());
  // The tool buttons are disabled without a picture and while the editor works; their letters wait as well.
  if (!m_host.PictureLoaded() || !m_host.EditorIdle()) return true;
  return HasFocus(m_host.WatermarkImageEdit()) || sameToolRuns || ctrl || m_host.FullScreen() ||
         m_host.ThumbnailsShown() || m_host.WatermarkOn() || m_host.Mode() == kPrintMode ||
         // Browse mode stops every tool on entry and shows neither the tool buttons nor their panels, also with
         // one picture in place of the grid: a tool started there would edit the picture at a click, unseen.
         m_host.Mode() == kBrowseMode;
}

// ---- wheel ----

bool EditorInputHook::Wheel(int delta, QWidget* underCursor, bool ctrl) {
  // A sideways turn has no up or down.
  if (delta == 0) return false;
  QWidget* editor = m_host.EditorControl();
  const bool fullScreen = m_host.FullScreen();
  const bool zoomPossible = !fullScreen && !m_host.ThumbnailsShown() && m_host.Mode() != kPrintMode && !ctrl;
  const bool overPicture = Contains(editor, underCursor) || Contains(m_host.BeforeView(), underCursor) ||
                           HasFocus(m_host.NavigatorFrame()) || HasFocus(editor);
  if (zoomPossible && overPicture) {
    if (delta < 0) m_host.ZoomOut();
    else m_host.ZoomIn();
    return true;
  }
  if (fullScreen && HasFocus(editor)) {
    if (delta < 0) m_host.NextImage();
    else m_host.PreviousImage();
    return true;
  }
  return false;
}

// ---- panning ----

bool EditorInputHook::ToolRuns() const { return m_host.RedEyeOn() || m_host.BrushOn() || m_host.RetouchOn(); }

void EditorInputHook::Mouse(QWidget* receiver, QEvent::Type type, QMouseEvent* event) {
  if (!receiver || (receiver != m_host.EditorControl() && receiver != m_host.BeforeView())) return;
  switch (type) {
    case QEvent::MouseButtonPress:
      if (event->button() == Qt::LeftButton) StartPan(event);
      break;
    case QEvent::MouseMove:
      if (*m_pan.Dragging) PanTo(event);
      break;
    case QEvent::MouseButtonRelease:
      if (event->button() == Qt::LeftButton) EndPan();
      break;
    default:
      break;
  }
}

void EditorInputHook::StartPan(QMouseEvent* event) {
  const IEditorInputHost::PanView view = m_host.GetPanView();
  const QWidget* editor = m_host.EditorControl();
  const bool fits = editor && editor->width() > view.Zoom * view.ImageWidth &&
                    editor->height() > view.Zoom * view.ImageHeight;
  const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
  if (fits || (ToolRuns() && !ctrl) || !m_host.EditorIdle() || m_host.Mode() == kPrintMode ||
      m_host.ToneDropperDown() || m_host.WatermarkOn())
    return;
  const QPoint position = event->position().toPoint();
  *m_pan.LastX = qint16(position.x());
  *m_pan.LastY = qint16(position.y());
  m_host.SetEditorCursor(kCursorDragging);
  *m_pan.Dragging = true;
}

void EditorInputHook::PanTo(QMouseEvent* event) {
  m_host.UpdateNavigator(false);
  const IEditorInputHost::PanView view = m_host.GetPanView();
  const QPoint position = event->position().toPoint();
  const int x = qint16(position.x());
  const int y = qint16(position.y());
  const double zoomedWidth = view.Zoom * view.ImageWidth;
  const double zoomedHeight = view.Zoom * view.ImageHeight;
  // An axis along which the whole picture is in view has nothing to scroll: its centre stays.
  double centerX = view.CenterX;
  double centerY = view.CenterY;
  if (zoomedWidth > 0 && view.HorizontalMax > view.HorizontalPage)
    centerX += (*m_pan.LastX - x) / zoomedWidth * view.HorizontalMax / (view.HorizontalMax - view.HorizontalPage);
  if (zoomedHeight > 0 && view.VerticalMax > view.VerticalPage)
    centerY += (*m_pan.LastY - y) / zoomedHeight * view.VerticalMax / (view.VerticalMax - view.VerticalPage);
  m_host.MoveViewCentre(centerX, centerY);
  *m_pan.LastX = x;
  *m_pan.LastY = y;
  // Let the picture paint between two moves.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void EditorInputHook::EndPan() {
  if (!*m_pan.Dragging) return;
  *m_pan.Dragging = false;
  m_host.SetEditorCursor(ToolRuns() ? kCursorDefault : kCursorHand);
}

// ---- widgets ----

bool EditorInputHook::InMainWindow(const QWidget* receiver) const {
  const QWidget* window = receiver->window();
  const QWidget* editor = m_host.EditorControl();
  const QObject* owner = parent();
  return (editor && editor->window() == window) ||
         (owner && owner->isWidgetType() && static_cast<const QWidget*>(owner)->window() == window);
}

bool EditorInputHook::HasFocus(const QWidget* widget) {
  return widget && Contains(widget, QApplication::focusWidget());
}

bool EditorInputHook::Contains(const QWidget* widget, const QWidget* inner) {
  return widget && inner && (widget == inner || widget->isAncestorOf(inner));
}
