#pragma once

#include <QString>
#include <memory>

#include "itemviews/OxbItemView.h"
#include "itemviews/OxbSubControls.h"

class OxbGraphicContainer;
class OxbSkinPainter;

// A push button drawn from the skin inside a cell, a header band or a view: a background that follows its state,
// an icon (a skin rectangle or a shared picture) and a caption. Every mouse event and each completed click (press
// and release on this button in the same cell, with either button) goes to the owner.
class OxbScButton : public OxbSubControl {
 public:
  static const QString DefaultSkinPrefix;

  OxbScButton();
  ~OxbScButton() override;

  void Draw(OxbDrawDescriptor* descriptor) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseDblClick(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseEnter(int x, int y) override;
  void MouseLeave() override;
  void UpdateSkinData() override;

  void SetGraphicContainer(OxbGraphicContainer* holder);
  OxbGraphicContainer* GraphicContainer() const { return m_graphic; }
  // The state the button draws in for a host rectangle.
  OxbStateFlags StateFor(const TRect& controlRect) const;
  static QString BackgroundName(const QString& skinPrefix, OxbStateFlags states);
  static QString IconRectName(const QString& iconName, OxbStateFlags states);

  bool Enabled = true;
  QString Caption;
  int Spacing = 3;
  int Alignment = 2;
  QString IconName;

 protected:
  virtual void DrawBackground(OxbDrawDescriptor* descriptor, OxbStateFlags states, TRect& content);
  virtual void DrawContent(OxbDrawDescriptor* descriptor, OxbStateFlags states);

 private:
  void Raise(OxbScMouseEventDescription::EventKind kind, TMouseButton button, TShiftState shift, int x, int y);
  bool IsClick() const;

  OxbGraphicContainer* m_graphic = nullptr;
  std::unique_ptr<OxbSkinPainter> m_backgroundPainter;
  std::unique_ptr<OxbSkinPainter> m_iconPainter;
};
