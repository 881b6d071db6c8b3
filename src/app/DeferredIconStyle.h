#pragma once

#include <QProxyStyle>

// The application's style, whose standard icons are made on their first use. Qt makes a standard icon by reading
// its pictures at once, and the first picture read loads every image-format plugin: the menu bar's hidden
// extension button and the folder icons asked for while the window is built paid ~10 ms for it before the window
// could show. Icons asked for with a style option are made at once, since the option may not outlive the call.
class DeferredIconStyle : public QProxyStyle {
 public:
  DeferredIconStyle() = default;  // over the platform's default style
  explicit DeferredIconStyle(QStyle* base) : QProxyStyle(base) {}

  QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};
