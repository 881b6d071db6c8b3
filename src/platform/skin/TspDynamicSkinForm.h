#pragma once

#include <QImage>
#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "platform/Events.h"
#include "platform/skin/TspSkinComponent.h"
#include "platform/skin/TspSkinFormData.h"
#include "platform/skin/TspSkinTypes.h"

class TspSkinPopupMenu;

// The skinned form: the component that gives a window the skin's frame. Attached to a top-level widget (its
// owner), it takes the window manager's frame away and draws the frame of the skin's [FORM] section instead: the
// caption strip with the window's title, the caption buttons (close, maximize or restore, minimize, as BorderIcons
// allows), the borders, and the client area in the skin's face colour. The window keeps its layout: the frame's
// insets are added to its contents margins.
//
// The frame works like the window manager's: dragging the caption moves the window, dragging a border resizes a
// Sizeable one, a double click on the caption maximizes or restores it, the caption buttons do what they show, and
// the right button on the caption or Alt+Space opens the system menu (its texts from the skin's text list when it
// has one). WindowState is the form's own record of minimized, maximized or normal, kept in step with the window.
// Without skin data, without a usable [FORM] section, or with the skin data's SkinnableForm off, the window keeps
// the window manager's frame: that is the plain default look.
class TspDynamicSkinForm : public TspSkinComponent {
  Q_OBJECT
 public:
  enum class Part { None, Caption, CloseButton, MaxButton, MinButton, Left, Top, Right, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

  explicit TspDynamicSkinForm(QWidget* form);
  ~TspDynamicSkinForm() override;

  QWidget* Form() const { return m_form; }
  TBorderIcons BorderIcons() const { return m_borderIcons; }
  void SetBorderIcons(TBorderIcons value);
  bool Sizeable() const { return m_sizeable; }
  void SetSizeable(bool value);
  TWindowState WindowState() const { return m_windowState; }
  void SetWindowState(TWindowState value);
  // True while the skin's frame is in use.
  bool Skinned() const { return m_data != nullptr; }

  void Minimize() { SetWindowState(wsMinimized); }
  void Maximize() { SetWindowState(wsMaximized); }
  void Restore() { SetWindowState(wsNormal); }
  void Close();
  // Opens the system menu at a screen point.
  void ShowSystemMenu(const QPoint& globalPos);

  void ChangeSkinData() override;

  // Where the frame's parts are, in the window's coordinates (empty rectangles for parts not shown).
  QRect PartRect(Part part) const;
  Part PartAt(const QPoint& pos) const;
  QMargins FrameInsets() const;

  TNotifyEvent OnMinimize, OnMaximize, OnRestore;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ApplyFrame();
  void PaintFrame(QPainter& painter);
  void Invalidate();
  void HandlePress(QMouseEvent* event);
  void HandleMove(QMouseEvent* event);
  void HandleRelease(QMouseEvent* event);
  void SetHot(Part part);
  QString Text(const char* key, const char* english) const;
  bool ButtonShown(Part part) const;
  TRect ButtonArt(Part part) const;

  QPointer<QWidget> m_form;
  std::unique_ptr<TspSkinFormData> m_data;
  TBorderIcons m_borderIcons = biSystemMenu | biMinimize | biMaximize;
  bool m_sizeable = true;
  TWindowState m_windowState = wsNormal;
  QMargins m_ownMargins;
  bool m_framed = false;
  Part m_hot = Part::None, m_pressed = Part::None;
  QPoint m_pressGlobal;
  QRect m_pressGeometry;
  bool m_manualDrag = false;
  TspSkinPopupMenu* m_systemMenu = nullptr;
};
