#pragma once

#include "platform/skin/TspGraphicSkinControl.h"
#include "platform/skin/TspSkinTypes.h"

class TspDataSkinBevel;

// The pack's bevel ("bevel" by default): a line or a frame in two tones. Lines are drawn from the entry's divider
// pictures ("dividerrect" across, "vertdividerrect" down) stretched along the line; boxes and frames, and lines
// without a divider picture, in the entry's dark and light colours. Without an entry the default look's shadow and
// highlight colours serve. Style chooses which tone comes first (lowered: dark above light).
class TspSkinBevel : public TspGraphicSkinControl {
  Q_OBJECT
 public:
  explicit TspSkinBevel(QWidget* parent = nullptr);

  TBevelShape Shape() const { return m_shape; }
  void SetShape(TBevelShape value);
  TBevelStyle Style() const { return m_style; }
  void SetStyle(TBevelStyle value);

 protected:
  bool UseSkinImage() const override;
  void CreateControlSkinImage(QImage& image) override;
  void CreateControlDefaultImage(QImage& image) override;

 private:
  void DrawShape(QPainter& painter, const QColor& dark, const QColor& light, const TspDataSkinBevel* entry);

  TBevelShape m_shape = bsBox;
  TBevelStyle m_style = bsLowered;
};
