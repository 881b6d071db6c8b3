#pragma once

#include "platform/skin/TspSkinBevel.h"

// The line between the edited and the before view: a skinned bevel ("bevel") that the compare layouts switch to
// the splitter entries ("vsplitter" beside, "hsplitter" below), drawing a splitter entry's face stretched over it.
class ViewerSplitter : public TspSkinBevel {
  Q_OBJECT
 public:
  explicit ViewerSplitter(QWidget* parent = nullptr);

 protected:
  bool UseSkinImage() const override;
  void CreateControlSkinImage(QImage& image) override;

 private:
  bool DrawsSplitterEntry() const;
};
