#pragma once

#include "platform/skin/TspSkinControl.h"

#include <functional>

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

  // True for a control too large to draw through its off-screen picture: a picture of its size would cost an
  // allocation, a fill and a blend of every pixel at each change, where drawing straight touches only what is
  // exposed.
  bool DrawsStraight() const;
  // Draws straight to the screen, one exposed rectangle at a time: the painter's fast paths take a rectangular
  // clip, not a region of several.
  void PaintExposed(QPaintEvent* event, const std::function<void(QPainter&)>& draw);
};
