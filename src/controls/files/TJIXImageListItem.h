#pragma once

#include "controls/files/ImagesStorageItem.h"
#include "controls/files/TJIXListItem.h"
#include "platform/Geometry.h"

#include <QFont>
#include <QImage>
#include <QString>

// An item of the image list view: a source picture, the scaled copy that is drawn (in its holder), a caption and,
// when the item names a skin entry of its own, its own three-state background.
class TJIXImageListItem : public TJIXListItem {
 public:
  explicit TJIXImageListItem(ImageSwapStorage* const* storage = nullptr) : m_scaled(storage) {}

  // Takes a picture and scales it to the view's image area at once.
  void SetSourcePicture(const QImage& picture);
  const QImage& SourcePicture() const { return m_source; }
  const QString& Caption() const { return m_caption; }
  void SetCaption(const QString& value);
  // The name of the item's own skin entry; empty uses the view's.
  QString ItemSkinName;

  bool CanResizeImage() const { return m_canResizeImage; }
  void SetCanResizeImage(bool value);
  bool NeedsRescaling() const { return m_needsRescaling; }
  void ScaleImage(int width, int height, int minSize, bool force);
  const QImage& GetImage() { return m_scaled.GetBitmap(); }
  ImagesStorageItem& Holder() { return m_scaled; }

 private:
  friend class TJIXImageListView;

  QImage m_source;
  ImagesStorageItem m_scaled;
  QImage m_skinBitmap;
  TRect m_imageArea, m_captionArea;
  QFont m_captionFont;
  QString m_caption;
  bool m_canResizeImage = true;
  bool m_needsRescaling = false;
};
