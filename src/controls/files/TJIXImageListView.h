#pragma once

#include "controls/files/TJIXImageListItem.h"
#include "controls/files/TJIXListViewer.h"

#include <QFont>
#include <QImage>

class TJIXThumbnailBrowserData;

// The item strip for pictures: each item shows its picture scaled into the image area with its aspect kept, and a
// one-line caption below it, on a normal, hot or selected background painted once from a thumbnail-browser skin
// entry (the view's, or an item's own) and then only copied.
class TJIXImageListView : public TJIXListViewer {
  Q_OBJECT
 public:
  explicit TJIXImageListView(QWidget* parent = nullptr);
  ~TJIXImageListView() override;

  TJIXImageListItem* ImageItem(int index) const { return dynamic_cast<TJIXImageListItem*>(Items(index)); }
  TJIXImageListItem* AddImage(const QImage& picture, const QString& caption);

  bool ShowCaption() const { return m_showCaption; }
  void SetShowCaption(bool value);
  bool CanResizeImage() const { return m_canResizeImage; }
  void SetCanResizeImage(bool value);
  int MinImageSize = 0;

  TRect ImageArea() const { return m_imageArea; }
  TRect CaptionArea() const { return m_captionArea; }
  const QImage& SkinBitmap() const { return m_skinBitmap; }
  const QImage& DragBitmap() const { return m_dragBitmap; }
  // The font an item's caption is drawn in: that of its own entry when it has one, else the view's.
  const QFont& CaptionFont(const TJIXImageListItem* item) const {
    return item && !item->m_skinBitmap.isNull() ? item->m_captionFont : m_captionFont;
  }

  void UpdateItemSkin();
  void ReleaseStorage();
  void ChangeSkinData() override;
  void CreateItemBitmap() override;

 protected:
  TJIXListItem* CreateItem() override;
  void ItemNotify(TJIXListItem* item, int code, int* first, int* second) override;
  void DrawItem(QPainter& painter, TJIXListItem* item, const TRect& rect) override;
  void ItemSizeChanged() override { UpdateItemSkin(); }

 private:
  // Paints the three backgrounds of an entry side by side and gives the caption and image areas and the caption
  // font of that entry.
  void PaintItemSkin(QImage& bitmap, const TJIXThumbnailBrowserData* entry, TRect& captionArea, TRect& imageArea,
                     QFont& captionFont, int pictureIndex);
  TJIXThumbnailBrowserData* EntryNamed(const QString& name) const;

  bool m_showCaption = true;
  bool m_canResizeImage = true;
  TJIXThumbnailBrowserData* m_skinData = nullptr;
  QImage m_skinBitmap;
  TRect m_imageArea, m_captionArea;
  QFont m_captionFont;
  ImageSwapStorage* m_storage = nullptr;  // never handed to the items: pictures stay in memory
};
