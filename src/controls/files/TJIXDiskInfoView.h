#pragma once

#include <QImage>

#include "platform/skin/TspSkinCustomControl.h"

class TJIXDiskInfoViewSkinData;

// One percentage as a pie: the skin's picture of the used part shows through a pie-shaped mask (from 9 o'clock,
// clockwise) over its picture of the free part. Without a skin it is a green and red bar. The picture is composed
// only when the value, the size or the skin changes.
class TJIXDiskInfoView : public TspSkinCustomControl {
  Q_OBJECT
 public:
  explicit TJIXDiskInfoView(QWidget* parent = nullptr);

  double Value() const { return m_value; }
  // Kept within 0 to 100; a value that is not a number counts as 0.
  void SetValue(double value);
  const QImage& CachedPicture() const { return m_picture; }

  void SetSkinData(TspSkinData* value) override;
  void ChangeSkinData() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void CreateControlSkinImage(QImage& image) override;
  void CreateControlDefaultImage(QImage& image) override;

 private:
  const TJIXDiskInfoViewSkinData* PieEntry() const;
  void BuildImage();
  void DrawPicture(QImage& image);

  double m_value = 0;
  QImage m_picture;
};
