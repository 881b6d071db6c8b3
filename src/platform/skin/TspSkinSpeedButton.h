#pragma once

#include "platform/skin/TspSkinButton.h"

// The pack's speed button ("toolbutton" by default): a button that never takes the focus, flat until the mouse is
// over it (Flat), and that can stay down. Speed buttons of one parent with the same GroupIndex above 0 act as a
// group: a click puts the clicked one down and the others up; with AllowAllUp a click on the one that is down puts
// it up. Setting Down from code moves the group the same way and raises no event.
class TspSkinSpeedButton : public TspSkinButton {
  Q_OBJECT
 public:
  explicit TspSkinSpeedButton(QWidget* parent = nullptr);

  bool Down() const { return m_down; }
  void SetDown(bool value);
  int GroupIndex() const { return m_groupIndex; }
  void SetGroupIndex(int value);
  bool AllowAllUp() const { return m_allowAllUp; }
  void SetAllowAllUp(bool value) { m_allowAllUp = value; }
  bool Flat() const { return isFlat(); }
  void SetFlat(bool value);
  QString Hint() const { return toolTip(); }
  void SetHint(const QString& value) { setToolTip(value); }

  QSize sizeHint() const override;

 protected:
  bool DrawDown() const override { return isDown() || m_down; }
  bool DrawFlat() const override { return isFlat(); }
  // The group's state changes before OnClick, so the handler sees the new state.
  void Click() override;

 private:
  bool m_down = false;
  int m_groupIndex = 0;
  bool m_allowAllUp = false;
};
