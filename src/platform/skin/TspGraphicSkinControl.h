#pragma once

#include <QWidget>

#include "platform/skin/TspSkinnable.h"

// A skinned control without a window of its own in the class library (labels, bevels, speed buttons): it never
// takes the keyboard focus and draws over its parent, so everything it leaves transparent shows the parent. It
// paints through the same off-screen picture as the windowed controls.
class TspGraphicSkinControl : public QWidget, public TspSkinnable {
  Q_OBJECT
 public:
  explicit TspGraphicSkinControl(QWidget* parent = nullptr, const QString& defaultSkinDataName = {});

  QSize sizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void CreateControlDefaultImage(QImage& image) override;
};
