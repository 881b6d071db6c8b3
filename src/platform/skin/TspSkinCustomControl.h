#pragma once

#include "platform/skin/TspSkinControl.h"

// The base of the skinned controls that draw themselves whole: every paint shows the off-screen picture, built
// from the entry named by SkinDataName (CreateControlSkinImage) or, without a usable entry, in the plain default
// look (CreateControlDefaultImage), and rebuilt only when something it shows changed. Derived controls override
// the two image functions, ChangeSkinData to copy what they use from their entry, and CalcSize when the skin fixes
// their size; they call RePaint() after a change of their own state.
class TspSkinCustomControl : public TspSkinControl {
  Q_OBJECT
 public:
  explicit TspSkinCustomControl(QWidget* parent = nullptr, const QString& defaultSkinDataName = {});

 protected:
  void paintEvent(QPaintEvent* event) override;
};
