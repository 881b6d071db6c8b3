/*
 * Checks how an image list view scales, lays out, drags and skins its pictures, and how pictures
 * are swapped out to a storage and back. Most view tests add solid-colour pictures made in memory,
 * then compare sizes, areas or single pixels of a rendered frame with values worked out by hand.
 * The storage test needs no view, and the skin test writes a small skin into a temporary folder
 * and loads it.
 */
#include "controls/files/TJIXImageListView.h"
#include "controls/skindata/ControlSkinDataTypes.h"
#include "platform/skin/TspSkinData.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QImage Picture(int w, int h, QColor colour = Qt::red) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(colour);
  return image;
}

// A plain view whose image area is the whole 100 x 100 item.
std::unique_ptr<TJIXImageListView> View() {
  auto view = std::make_unique<TJIXImageListView>();
  view->resize(400, 300);
  view->SetShowCaption(false);
  view->SetItemWidth(100);
  view->SetItemHeight(100);
  return view;
}

TEST(ImageListScaling, PicturesKeepTheirAspectAndSmallOnesAreNotEnlarged) {
  struct Case { QSize source; int minSize; QSize scaled; };
  // A 400 x 100 source shrinks by 4 to 100 x 25. With a minimum of 40 the height is raised from 25
  // to 40 while the width stays 100, so the minimum wins over the aspect. The 30 x 20 picture
  // already fits and keeps its size.
  for (const Case& c : {Case{{400, 100}, 0, {100, 25}}, Case{{400, 100}, 40, {100, 40}},
                        Case{{100, 400}, 0, {25, 100}}, Case{{30, 20}, 0, {30, 20}}, Case{{100, 100}, 0, {100, 100}}}) {
    auto view = View();
    view->MinImageSize = c.minSize;
    auto* item = view->AddImage(Picture(c.source.width(), c.source.height()), {});
    EXPECT_EQ(view->ImageArea(), TRect(0, 0, 100, 100));
    EXPECT_EQ(item->GetImage().size(), c.scaled) << c.source.width() << "x" << c.source.height() << " min " << c.minSize;
  }
}

TEST(ImageListScaling, AWidePictureIsDrawnCentredInItsArea) {
  auto view = View();
  // Without gaps the first item starts at 0,0, so frame coordinates are also item coordinates.
  view->SetXBetweenItem(0);
  view->SetYBetweenItem(0);
  view->AddImage(Picture(400, 100), {});
  const QImage frame = view->RenderToImage();
  // 100 x 25 centred in 100 high: rows 37 to 61.
  EXPECT_EQ(frame.pixelColor(50, 37), QColor(Qt::red));
  EXPECT_EQ(frame.pixelColor(50, 61), QColor(Qt::red));
  EXPECT_NE(frame.pixelColor(50, 36), QColor(Qt::red));
  EXPECT_NE(frame.pixelColor(50, 62), QColor(Qt::red));
}

TEST(ImageListScaling, WithoutResizingTheSourceIsFreedAndTheScaledPictureStays) {
  auto view = View();
  auto* item = view->AddImage(Picture(400, 200), {});
  ASSERT_EQ(item->GetImage().size(), QSize(100, 50));
  // Fixing the size gives up the source, so the picture can no longer be scaled afresh.
  view->SetCanResizeImage(false);
  EXPECT_TRUE(item->SourcePicture().isNull());
  view->SetItemWidth(60);
  // Rendering would bring out a rescale put off until painting: from the source, a width of 60
  // would give 60 x 30.
  view->RenderToImage();
  EXPECT_EQ(item->GetImage().size(), QSize(100, 50));
}

TEST(ImageListLayout, CaptionTakesTheTextHeightAndAZeroSizeChangesNothing) {
  // Built by hand because View() turns the caption off.
  TJIXImageListView view;
  view.resize(400, 300);
  view.SetItemWidth(80);
  view.SetItemHeight(90);
  // Measured from the view's own font, since the height differs between platforms.
  const int th = QFontMetrics(view.font()).height();
  EXPECT_EQ(view.ImageArea(), TRect(0, 0, 80, 90 - th));
  EXPECT_EQ(view.CaptionArea(), TRect(0, 90 - th, 80, 90));
  view.SetShowCaption(false);
  EXPECT_EQ(view.ImageArea(), TRect(0, 0, 80, 90));
  EXPECT_EQ(view.CaptionArea(), TRect(0, 90 - th, 80, 90));  // kept

  auto* item = view.AddImage(Picture(10, 10), {});
  // Starting at -1 shows that Notify really wrote both values.
  int w = -1, h = -1;
  item->Notify(item, 1, &w, &h);
  EXPECT_EQ(w, 80);
  EXPECT_EQ(h, 90);
}

TEST(ImageListDrag, ThreeSelectedItemsMakeAPyramid) {
  auto view = View();
  view->SetXBetweenItem(10);
  view->SetYBetweenItem(10);
  for (int i = 0; i < 3; ++i) view->AddImage(Picture(100, 100, Qt::blue), {})->SetSelected(true);
  view->CreateItemBitmap();
  const QImage& drag = view->DragBitmap();
  // Two items of 100 and a gap of 10 make 210 each way. The third lies centred in the second row,
  // from x = 55 to 155, which leaves x = 20 there transparent.
  ASSERT_EQ(drag.size(), QSize(210, 210));
  EXPECT_GT(drag.pixelColor(50, 50).alpha(), 0);    // top left
  EXPECT_GT(drag.pixelColor(160, 50).alpha(), 0);   // top right
  EXPECT_GT(drag.pixelColor(105, 160).alpha(), 0);  // centred below
  EXPECT_EQ(drag.pixelColor(20, 160).alpha(), 0);
  EXPECT_LT(drag.pixelColor(50, 50).alpha(), 255);  // half transparent
}

TEST(ImageSwapStore, APictureSwappedOutComesBackAndItsStreamGoesWithIt) {
  ImageSwapStorage storage;
  // The holder is given the address of this pointer, so pointer and storage must outlive it; the
  // inner block makes sure of that.
  ImageSwapStorage* place = &storage;
  QImage picture = Picture(7, 5, QColor(10, 200, 30));
  // One half-transparent pixel off the centre shows that the round trip keeps alpha and position,
  // which a plain fill would not.
  picture.setPixelColor(3, 2, QColor(0, 0, 255, 128));
  {
    ImagesStorageItem holder(&place);
    holder.SetBitmap(picture);
    EXPECT_TRUE(holder.SwapOut());
    EXPECT_FALSE(holder.HoldsPicture());
    EXPECT_TRUE(storage.HasStream(holder.StreamName()));
    EXPECT_TRUE(holder.StreamName().startsWith("IMG_"));
    // QImage's comparison takes the format into account, so the picture is brought to the
    // original's format first.
    EXPECT_EQ(holder.GetBitmap().convertToFormat(QImage::Format_ARGB32), picture);
    holder.SwapOut();
    holder.SetBitmap(QImage());  // replacing the picture drops its stream
    EXPECT_EQ(storage.StreamCount(), 0);
    holder.SetBitmap(picture);
    holder.SwapOut();
  }
  EXPECT_EQ(storage.StreamCount(), 0);  // and so does the holder's end
  // Unreadable data or a missing storage is answered with a null picture or false.
  EXPECT_TRUE(BitmapFromStream(QByteArray("not a picture")).isNull());
  EXPECT_TRUE(OpenImageStream(nullptr, "IMG_1").isNull());
  EXPECT_FALSE(DestroyImageStream(nullptr, "IMG_1"));

  ImagesStorageItem alone;
  alone.SetBitmap(picture);
  EXPECT_FALSE(alone.SwapOut());  // no storage: the picture stays in memory
  EXPECT_TRUE(alone.HoldsPicture());
}

// Two entries with different caption fonts; the first item names the big one as its own.
TEST(ImageListSkin, EachCaptionUsesTheFontOfItsOwnEntry) {
  RegisterControlSkinDataTypes();
  QTemporaryDir dir;
  Picture(64, 64, Qt::gray).save(dir.filePath("items.png"));
  QFile ini(dir.filePath("skin.ini"));
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  QString text = "[PICTURES]\ncount=1\n0=items.png\n[SKINCONTROLS]\ncount=2\n0=JIXThumbnailItems:thumbnailbrowser\n"
                 "1=BigCaption:thumbnailbrowser\n";
  // The two entries differ only in name and font height, so a difference in caption size can come
  // only from the entry used.
  for (const auto& [name, height] : {std::pair{"JIXThumbnailItems", 10}, std::pair{"BigCaption", 30}}) {
    text += QString("[%1]\npictureindex=0\nskinrect=0,0,64,64\nPTItemRect=0,0,20,20\nPTLTIPoint=2,2\nPTRBIPoint=18,18\n"
                    "PTTextRect=0,40,20,60\nPTLTTPoint=2,2\nPTRBTPoint=18,18\nPTFontHeight=%2\n")
                .arg(name)
                .arg(height);
  }
  ini.write(text.toUtf8());
  // Closing writes out the buffered text before the skin reads the file by name.
  ini.close();
  TspSkinData skin;
  ASSERT_TRUE(skin.LoadFromFile(ini.fileName()));

  TJIXImageListView view;
  view.resize(400, 300);
  view.SetItemWidth(100);
  view.SetItemHeight(120);
  auto* own = view.AddImage(Picture(50, 50), "own");
  own->ItemSkinName = "BigCaption";
  // This item names no entry and so falls back to the view's, whose font height is 10.
  auto* plain = view.AddImage(Picture(50, 50), "plain");
  view.SetSkinData(&skin);
  view.RenderToImage();
  // The item's own entry is painted after the view's; its font must not carry over to the others.
  EXPECT_EQ(view.CaptionFont(own).pixelSize(), 30);
  EXPECT_EQ(view.CaptionFont(plain).pixelSize(), 10);
  EXPECT_GT(view.CaptionArea().Height(), 0);
}

}  // namespace
