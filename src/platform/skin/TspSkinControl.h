#pragma once

#include <QWidget>

#include "platform/skin/TspSkinnable.h"

// A skinned window control: a plain widget with the skin data, the entry name and the skin-change protocol of
// TspSkinnable, and the common control events. It paints nothing itself; TspSkinCustomControl adds the
// off-screen painting. Derived controls that paint on their own (an item-view host, a rollout holder) build on
// this class.
class TspSkinControl : public QWidget, public TspSkinnable {
  Q_OBJECT
 public:
  explicit TspSkinControl(QWidget* parent = nullptr, const QString& defaultSkinDataName = {});

  QSize sizeHint() const override;

 protected:
  bool event(QEvent* event) override;
};
