#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/skin/TspSkinComponent.h"

// The frame skinner: the component that gives a frame (a widget that groups controls, placed inside a form) the
// skin's background. The frame is filled with the skin's face colour ("cBtnFace"); without a skin it keeps its own
// background.
class TspSkinFrame : public TspSkinComponent {
  Q_OBJECT
 public:
  explicit TspSkinFrame(QWidget* frame);

  QWidget* Frame() const { return m_frame; }
  void ChangeSkinData() override;

 private:
  QPointer<QWidget> m_frame;
  QPalette m_ownPalette;
  bool m_ownAutoFill = false;
  bool m_applied = false;
};
