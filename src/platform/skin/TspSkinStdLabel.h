#pragma once

#include <QLabel>

#include "platform/skin/TspSkinnable.h"

class TspDataSkinStdLabelControl;

// The pack's standard label ("stdlabel" by default): a QLabel that takes its font and colours from a stdlabel
// entry: the font colour, the disabled colour while disabled and the active colour while the mouse is over it.
// UseSkinFont off keeps the label's own font (the colours still come from the skin). Without an entry it keeps
// its own font and colours. Caption is the text; AutoSize fits the label to it.
class TspSkinStdLabel : public QLabel, public TspSkinnable {
  Q_OBJECT
 public:
  explicit TspSkinStdLabel(QWidget* parent = nullptr, const QString& defaultSkinDataName = QStringLiteral("stdlabel"));

  QString Caption() const { return text(); }
  void SetCaption(const QString& value);
  bool AutoSize() const { return m_autoSize; }
  void SetAutoSize(bool value);
  bool GetUseSkinFont() const { return UseSkinFont; }
  void SetUseSkinFont(bool value);

  void ChangeSkinData() override;

  TNotifyEvent OnClick;

 protected:
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  // The colour the text is drawn in now; a link label adds its own states.
  virtual QColor TextColor() const;
  void UpdateColors();

 private:
  bool m_autoSize = false;
  bool m_pressed = false;
};
