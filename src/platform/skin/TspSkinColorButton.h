#pragma once

#include "platform/skin/TspSkinButton.h"

// The pack's colour button ("resizebutton" by default): a button that shows a colour as a swatch in its middle
// (before the caption when there is one). Setting ColorValue always raises OnChangeColor, even for the same
// colour. With AutoDialog a click opens the skinned colour dialog on the button's colour and takes the chosen one.
class TspSkinColorButton : public TspSkinButton {
  Q_OBJECT
 public:
  explicit TspSkinColorButton(QWidget* parent = nullptr);

  TColor ColorValue() const { return m_color; }
  void SetColorValue(TColor value);
  bool AutoDialog = false;

  TNotifyEvent OnChangeColor;

 protected:
  void Click() override;
  QImage CurrentGlyph() const override;
  quint32 StateKey() const override;

 private:
  TColor m_color = clBlack;
};
