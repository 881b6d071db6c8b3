#pragma once

#include "platform/Color.h"

#include <QPointer>
#include <QWidget>

class TspSkinData;

// Fills its area with a horizontal or vertical two-colour gradient, optionally fading to transparent; with skin
// data it takes the skin's highlight and window colours.
class TJIXGradientPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TJIXGradientPanel(QWidget* parent = nullptr);

  bool Vertical() const { return m_vertical; }
  void SetVerticalGradient(bool value);
  bool Transporent() const { return m_transparent; }
  void SetTransporent(bool value);
  TColor StartColor() const { return m_startColor; }
  void SetStartColor(TColor value);
  TColor EndColor() const { return m_endColor; }
  void SetEndColor(TColor value);
  TspSkinData* SkinData() const { return m_skinData; }
  void SetSkinData(TspSkinData* value);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool m_vertical = false;
  bool m_transparent = false;
  TColor m_startColor = clHighlight;
  TColor m_endColor = clWindow;
  // Guarded: skin data freed elsewhere is never drawn from.
  QPointer<TspSkinData> m_skinData;
};
