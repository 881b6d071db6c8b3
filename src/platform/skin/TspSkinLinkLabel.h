#pragma once

#include "platform/skin/TspSkinStdLabel.h"

// The pack's link label ("stdlabel" by default): a label that acts as a link: underlined and in the entry's
// active colour while the mouse is over it, a hand pointer, and a click (or Space or Enter when it has the focus,
// which it takes only from Tab) that raises OnClick or, without a handler, opens URL. Only web and mail addresses
// (http, https, mailto) are opened. Without an entry it shows the skin's link colour, else the palette's.
class TspSkinLinkLabel : public TspSkinStdLabel {
  Q_OBJECT
 public:
  explicit TspSkinLinkLabel(QWidget* parent = nullptr);

  QString URL() const { return m_url; }
  void SetURL(const QString& value) { m_url = value; }

  // Opens a web or mail address with the desktop; false for anything else.
  static bool OpenURL(const QString& url);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  QColor TextColor() const override;

 private:
  void Activate();

  QString m_url;
};
