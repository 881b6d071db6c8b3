/*
 * Checks how a folder's pictures get their thumbnails in a grid, from the size asked for to the
 * pixels painted. Painting a cell without a thumbnail makes the collection keep a request for that
 * container; once the view is idle the requests go to the task processor, and TaskComplete puts
 * the result into the item or marks the item to be skipped. Tests mostly go this whole way through
 * GridFixture, calling MakeIdle and then LoadAll. Those about outdated results execute a load task
 * themselves and hand it over late.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <mutex>
#include <QPainter>
#include <QtEndian>

#include <zlib.h>

#include "ItemViewTestSupport.h"
#include "PhotoFolderTestSupport.h"
#include "common/ScaledScreen.h"
#include "itemviews/OxbGraphicContainer.h"
#include "itemviews/layouts/ImageFileItemView.h"
#include "itemviews/layouts/OxbFileController.h"
#include "itemviews/layouts/OxbFileFilters.h"
#include "itemviews/layouts/OxbPhotoFileCollection.h"
#include "itemviews/layouts/OxbPhotoFileItem.h"
#include "itemviews/layouts/OxbTaskList.h"
#include "itemviews/layouts/OxbTaskLoadThumbnail.h"
#include "itemviews/layouts/OxbTaskProcessor.h"
#include "itemviews/layouts/OxbThreadFilesUpdating.h"
#include "itemviews/layouts/OxbWrappedLineView.h"

namespace {

// A PNG whose header claims a picture far too large to allocate, followed by no pixel data to speak of.
QByteArray HostilePng(quint32 width, quint32 height) {
  // The chunk's type is put in the same buffer as its data because the checksum further down
  // covers both.
  QByteArray ihdr("IHDR");
  // PNG stores its numbers with the high byte first, whatever the machine's own order.
  auto append32 = [](QByteArray& bytes, quint32 value) {
    char raw[4];
    qToBigEndian(value, raw);
    bytes.append(raw, 4);
  };
  append32(ihdr, width);
  append32(ihdr, height);
  // The length is given because the text contains zero bytes, at which a plain C string would end.
  ihdr.append("\x08\x06\x00\x00\x00", 5);
  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  // The length field counts the data alone, 4 + 4 + 5 = 13, without the four letters of the type.
  append32(png, 13);
  png.append(ihdr);
  // With a correct checksum the header itself is valid, so a decoder gets as far as the claimed
  // size.
  append32(png, quint32(crc32(0, reinterpret_cast<const Bytef*>(ihdr.constData()), uInt(ihdr.size()))));
  return png;
}

// A photo collection shown in a thumbnail grid with the photo painter; time is a tick the test steps.
struct GridFixture {
  // View, painter and sizes are in place before the folder is set, so the first paint already
  // works with the final cells: 150 x 150, of which 80% of the height, 120 pixels, goes to the
  // thumbnail.
  explicit GridFixture(const QString& folder) {
    container.SetView(&grid);
    container.SetItemView(&painter);
    grid.SetItemWidth(150);
    grid.SetItemHeight(150);
    painter.SetLayout(OxbStandardListItemView::lThumbText);
    painter.SetThumbAlignment(OxbStandardListItemView::taThumbTop);
    painter.SetThumbSize(-80);
    ResizeNow(container, 620, 640);
    container.SetCollection(&collection);
    collection.SetDirectory(folder);
  }
  // The grid and the painter are declared after the container and so are destroyed before it.
  // Detaching them first keeps the container from holding pointers to dead objects.
  ~GridFixture() {
    container.SetCollection(nullptr);
    container.SetItemView(nullptr);
    container.SetView(nullptr);
  }
  // Ticks the newest timer by hand, so idleness does not depend on real time. Tests that need
  // loading call this before LoadAll.
  void MakeIdle() {
    for (int tick = 0; tick < 8; ++tick) timers.Last()->Tick();
  }
  // Gives null for an item that is not an image file. The pointer is good until the collection
  // reloads its items.
  OxbImageFileItem* Item(const QString& name) const {
    return dynamic_cast<OxbImageFileItem*>(collection.GetItem(collection.IndexOf(name)));
  }
  // Paints as the screen would until every picture has its thumbnail or is marked to skip.
  bool LoadAll() {
    return WaitUntil([&] {
      // Painted anew in each round because painting is what makes a request, and a container has
      // one pending at a time: each finished thumbnail needs another paint to bring up the next
      // picture.
      container.Paint();
      for (int i = 0; i < collection.GetCount(); ++i) {
        const auto* item = dynamic_cast<OxbImageFileItem*>(collection.GetItem(i));
        // Skipped pictures count as settled; otherwise a broken file would keep this waiting until
        // it timed out.
        if (item && !item->GraphicContainer() && !item->SkipLoadingThumbnail()) return false;
      }
      return true;
    });
  }
  TGraphic* Thumbnail(const QString& name) const {
    OxbImageFileItem* item = Item(name);
    return item && item->GraphicContainer() ? item->GraphicContainer()->GetGraphic() : nullptr;
  }

  // Declared first, so it is in place before the other members are built and outlives them.
  FakeTimers timers;
  OxbPhotoFileCollection collection;
  OxbContainer container;
  OxbWrappedLineView grid;
  ImageFileItemView painter;
};

}  // namespace

TEST(OxbFileCollection, RequestsCoverTheMinimumAndFollowTheSourceProportions) {
  OxbPhotoFileCollection collection;
  OxbPhotoFileItem wide;
  wide.SetSourceSize(4000, 1000);
  struct Case {
    TSize cell;
    const OxbImageFileItem* item;
    TSize expected;
  };
  // Without a source size the shorter side is raised to 100 and the other follows: 40 x 30 becomes
  // 40 / 0.3 = 133 by 100. An empty side gives 100 x 100. With a known source the request is
  // fitted into the cell by the picture's proportions: 4000 x 1000 in 200 x 150 gives 200 x 50,
  // and here the 50 is not raised.
  const Case cases[] = {
      {{40, 30}, nullptr, {133, 100}},  // 40 / 0.3 truncated
      {{30, 40}, nullptr, {100, 133}},
      {{0, 90}, nullptr, {100, 100}},
      {{200, 150}, nullptr, {200, 150}},
      {{200, 150}, &wide, {200, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cell.cx << "x" << c.cell.cy);
    EXPECT_EQ(collection.RequestSize(c.cell, c.item), c.expected);
  }
}

TEST(OxbTaskLoadThumbnail, ThumbnailsCoverTheRequestWithoutEnlarging) {
  struct Case {
    TSize source, requested, expected;
  };
  // The larger of the two ratios decides, so both sides cover the request: 300 x 200 for 150 x 150
  // has 0.5 and 0.75, and 0.75 gives 225 x 150. A ratio above 1 leaves the source size as it is,
  // and a source with an empty side gives 0 x 0.
  const Case cases[] = {
      {{4000, 1000}, {133, 100}, {400, 100}},
      {{50, 40}, {133, 100}, {50, 40}},
      {{1000, 4000}, {100, 100}, {100, 400}},
      {{300, 200}, {150, 150}, {225, 150}},
      {{200, 50}, {100, 100}, {200, 50}},  // covering would enlarge the narrow side
      {{0, 50}, {100, 100}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.source.cx << "x" << c.source.cy);
    EXPECT_EQ(OxbTaskLoadThumbnail::ThumbnailSize(c.source, c.requested), c.expected);
  }
}

TEST(OxbFileCollection, KeepsOnePendingRequestPerContainer) {
  PictureFolder folder;
  folder.AddPicture("a.jpg");
  folder.AddPicture("b.jpg");
  GridFixture f(folder.Path());
  OxbContainer other;
  OxbWrappedLineView otherGrid;
  other.SetView(&otherGrid);
  OxbImageFileItem* a = f.Item("a.jpg");
  OxbImageFileItem* b = f.Item("b.jpg");

  f.collection.LoadThumbnail({150, 150}, a, &f.container);
  f.collection.LoadThumbnail({150, 150}, b, &f.container);
  // Asking for a again after b still leaves one request for this container; another container gets
  // one of its own.
  f.collection.LoadThumbnail({150, 150}, a, &f.container);
  EXPECT_EQ(f.collection.PendingRequests()->GetCount(), 1);
  f.collection.LoadThumbnail({150, 150}, b, &other);
  EXPECT_EQ(f.collection.PendingRequests()->GetCount(), 2);
  // Nobody is idle yet: nothing went to the processor.
  EXPECT_EQ(f.collection.Processor()->PendingTasks()->GetCount(), 0);
  // otherGrid is destroyed before other, so it is detached first.
  other.SetView(nullptr);
}

TEST(OxbFileCollection, ThumbnailsArriveWhenTheViewIsIdle) {
  PictureFolder folder;
  folder.AddPicture("wide.jpg", 800, 200);
  folder.AddPicture("small.png", 50, 40);
  folder.AddTransparentPng("clear.png");
  folder.AddFile("broken.jpg", QByteArray(64, 'x'));
  folder.AddFile("huge.png", HostilePng(200000, 200000));
  GridFixture f(folder.Path());
  f.container.Paint();
  // Five pictures lack a thumbnail, yet one paint leaves a single request.
  EXPECT_EQ(f.collection.PendingRequests()->GetCount(), 1);
  EXPECT_EQ(f.collection.Processor()->WorkersCreated(), 0);  // a loading view is not idle
  f.MakeIdle();
  ASSERT_TRUE(f.LoadAll());

  TGraphic* wide = f.Thumbnail("wide.jpg");
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(f.Item("wide.jpg")->SourceWidth(), 800);
  EXPECT_EQ(f.Item("wide.jpg")->SourceHeight(), 200);
  EXPECT_LE(wide->GetHeight(), 150);  // bounded by the cell, not by the picture
  // The source is 800 x 200, so the thumbnail must keep exactly 4 to 1.
  EXPECT_EQ(wide->GetWidth(), wide->GetHeight() * 4);

  ASSERT_NE(f.Thumbnail("small.png"), nullptr);
  EXPECT_EQ(f.Thumbnail("small.png")->GetWidth(), 50);

  // Transparent parts show the white and grey checkerboard.
  auto* clear = dynamic_cast<TBitmapGraphic*>(f.Thumbnail("clear.png"));
  ASSERT_NE(clear, nullptr);
  // The two points share a row and lie four pixels apart, far enough to fall into squares of
  // different colour.
  EXPECT_EQ(QColor(clear->Image().pixel(1, 1)), QColor(255, 255, 255));
  EXPECT_EQ(QColor(clear->Image().pixel(5, 1)), QColor(159, 159, 159));

  for (const char* name : {"broken.jpg", "huge.png"}) {
    SCOPED_TRACE(name);
    // A failed load has to leave the mark, or painting would ask for the same file again and
    // again; the source size stays 0.
    EXPECT_TRUE(f.Item(name)->SkipLoadingThumbnail());
    EXPECT_EQ(f.Item(name)->SourceWidth(), 0);
  }
  EXPECT_EQ(f.collection.PendingRequests()->GetCount(), 0);
}

namespace {

// The thumbnail a grid cell gets for a photo, and how many columns of the painted grid show the photo's colour.
struct ScaledThumbnail {
  int width = 0;
  int paintedColumns = 0;
};

ScaledThumbnail ThumbnailOfAPhotoCell() {
  PictureFolder folder;
  folder.AddPicture("photo.jpg", 1600, 1200, QColor(200, 60, 40));
  GridFixture f(folder.Path());
  f.container.show();
  f.container.Paint();
  f.MakeIdle();
  // A failed load returns zeros, which the caller's check on paintedColumns turns into a failure.
  if (!f.LoadAll() || !f.Thumbnail("photo.jpg")) return {};
  const QImage painted = f.container.Paint();
  int columns = 0;
  for (int x = 0; x < painted.width(); ++x)
    for (int y = 0; y < painted.height(); ++y) {
      const QColor c = painted.pixelColor(x, y);
      // Compared with some tolerance, as JPEG compression and scaling shift the colour a little.
      // The break after a hit counts a column once, however many of its pixels match.
      if (std::abs(c.red() - 200) < 24 && std::abs(c.green() - 60) < 24 && std::abs(c.blue() - 40) < 24) {
        ++columns;
        break;
      }
    }
  return {f.Thumbnail("photo.jpg")->GetWidth(), columns};
}

}  // namespace

// The thumbnail fills the same room of the cell on a screen scaled by 2, twice as many screen pixels, and has at
// least as many pixels of its own: it is never enlarged.
TEST(OxbFileCollection, OnAScaledScreenThumbnailsHaveTheScreensPixels) {
  const char* const columnsAtScale1 = "VEK_THUMBNAIL_COLUMNS_AT_SCALE_1";
  // The test runs twice: the outer run measures at scale 1 and starts the inner one, passing its
  // column count in the environment. The inner run must return here, or it would go on to start
  // another.
  if (ScaledScreen::IsInner()) {
    const ScaledThumbnail scaled = ThumbnailOfAPhotoCell();
    // Twice the columns, so 120 at scale 1 would call for 240, give or take 2 for rounding at the
    // edges.
    EXPECT_NEAR(scaled.paintedColumns, 2 * qEnvironmentVariableIntValue(columnsAtScale1), 2);
    EXPECT_GE(scaled.width, scaled.paintedColumns - 1);
    return;
  }
  const ScaledThumbnail plain = ThumbnailOfAPhotoCell();
  // Without this check a load that failed would pass, since 0 is at least -1.
  ASSERT_GT(plain.paintedColumns, 0);
  EXPECT_GE(plain.width, plain.paintedColumns - 1);
  ScaledScreen::RunInner({{QLatin1String(columnsAtScale1), QString::number(plain.paintedColumns)}});
}

TEST(OxbFileCollection, LoadThumbEventServesWhatTheCollectionCannotDecode) {
  PictureFolder folder;
  folder.AddFile("special.jpg", QByteArray(64, 'x'));
  folder.AddFile("unknown.jpg", QByteArray(64, 'y'));
  GridFixture f(folder.Path());
  QStringList asked;
  // The handler may be called on the worker thread, so the list of names is guarded.
  std::mutex lock;
  f.collection.OnLoadThumb = [&](QObject*, const QString& file, QImage& image, bool&) {
    std::lock_guard guard(lock);
    asked << QFileInfo(file).fileName();
    if (file.endsWith(QLatin1String("special.jpg"))) {
      image = QImage(30, 20, QImage::Format_RGB32);
      image.fill(Qt::blue);
    }
  };
  // The folder was set before the handler was, so it is loaded afresh to make sure that both files
  // are tried with the handler in place.
  f.collection.Refresh();
  f.MakeIdle();
  ASSERT_TRUE(f.LoadAll());
  ASSERT_NE(f.Thumbnail("special.jpg"), nullptr);
  // The source size is that of the image the handler supplied, as the file itself could not be
  // decoded.
  EXPECT_EQ(f.Item("special.jpg")->SourceWidth(), 30);
  // The handler left the image null for this file, which counts as a failed load.
  EXPECT_TRUE(f.Item("unknown.jpg")->SkipLoadingThumbnail());
  // Sorted because the order of loading is not part of the check; that each name appears once is.
  asked.sort();
  EXPECT_EQ(asked, (QStringList{"special.jpg", "unknown.jpg"}));
}

TEST(OxbFileCollection, WithoutDefaultLoadingOrHandlerEveryPictureIsSkipped) {
  PictureFolder folder;
  folder.AddPicture("a.jpg");
  GridFixture f(folder.Path());
  f.collection.AllowDefaultThumbLoading = false;
  f.MakeIdle();
  // The picture itself could be decoded, so the skip mark comes from having no loader at all.
  ASSERT_TRUE(f.LoadAll());
  EXPECT_TRUE(f.Item("a.jpg")->SkipLoadingThumbnail());
}

TEST(OxbFileCollection, ACompletionForAnEarlierLoadOfTheFolderIsDropped) {
  PictureFolder folder;
  folder.AddPicture("a.jpg");
  GridFixture f(folder.Path());
  OxbImageFileItem* old = f.Item("a.jpg");
  auto* request = new OxbTaskLoadThumbnail(&f.collection, {100, 100}, old, &f.container);
  // Executed on this thread, bypassing the queue, so that the test decides when the completion
  // comes in.
  ASSERT_TRUE(request->Execute());
  ASSERT_FALSE(request->Thumbnail().isNull());

  f.collection.Refresh();  // the old item is freed; a new one may take its place, even its address
  // The request still carries the old item's address, which may now belong to the new item.
  // Comparing addresses is therefore not enough to tell that the result is outdated.
  f.collection.TaskComplete(f.collection.Processor(), request);
  OxbImageFileItem* fresh = f.Item("a.jpg");
  EXPECT_EQ(fresh->GraphicContainer(), nullptr);
  // The result must not count as a failure either: a skip mark would keep the new item from being
  // loaded.
  EXPECT_FALSE(fresh->SkipLoadingThumbnail());
  request->Release();
}

TEST(OxbPhotoFileCollection, EditedPhotosGetNoThumbnailFromTheirFile) {
  PictureFolder folder;
  folder.AddPicture("a.jpg");
  GridFixture f(folder.Path());
  auto* photo = dynamic_cast<OxbPhotoFileItem*>(f.Item("a.jpg"));
  ASSERT_NE(photo, nullptr);
  // Set before the first paint, so no request has been made for the photo yet.
  photo->SetIsEdited(true);
  f.container.Paint();
  EXPECT_EQ(f.collection.PendingRequests()->GetCount(), 0);

  // Switching the kind of thumbnail holder takes every holder away; the edited photo still asks for nothing.
  auto* edited = new OxbBitmapContainer;
  photo->SetGraphicContainer(edited);
  edited->Release();
  // The photo's own holder goes too, which leaves an edited photo with no thumbnail at all; even
  // then its file must not be asked, as it does not show the edit.
  f.collection.SetUseGdiplusGraphicContainer(true);
  EXPECT_EQ(photo->GraphicContainer(), nullptr);
  f.container.Paint();
  EXPECT_EQ(f.collection.PendingRequests()->GetCount(), 0);

  photo->SetIsEdited(false);  // reports nothing: whoever clears the mark repaints
  f.container.Invalidate();
  f.MakeIdle();
  ASSERT_TRUE(f.LoadAll());
  // Once the mark is cleared the photo loads like others, and the new thumbnail is of the kind
  // switched to above.
  EXPECT_NE(dynamic_cast<TGdiplusGraphic*>(f.Thumbnail("a.jpg")), nullptr);
}

TEST(OxbFileCollection, AThumbnailFollowsAFileWrittenAnew) {
  PictureFolder folder;
  folder.AddPicture("wide.jpg", 800, 200, Qt::red);
  folder.AddFile("copying.png");  // still empty when first shown, as a file being copied in
  GridFixture f(folder.Path());
  f.MakeIdle();
  ASSERT_TRUE(f.LoadAll());
  ASSERT_TRUE(f.Item("copying.png")->SkipLoadingThumbnail());
  // A file rewritten before the watcher is running could go unnoticed, and the wait below would
  // then time out.
  ASSERT_TRUE(WaitUntil([&] { return f.collection.Controller()->Watcher()->Watching(); }));

  folder.AddPicture("wide.jpg", 200, 400, Qt::blue);
  folder.AddPicture("copying.png", 300, 100, Qt::green);
  // Compares the source size, so the thumbnail of the old content, 800 x 200, does not pass for
  // the new one.
  const auto shows = [&](const char* name, int width, int height) {
    const TGraphic* thumbnail = f.Thumbnail(name);
    return thumbnail && f.Item(name)->SourceWidth() == width && f.Item(name)->SourceHeight() == height;
  };
  ASSERT_TRUE(WaitUntil([&] {
    // The changed file has to be painted to be requested again, hence a paint in each round.
    f.container.Paint();
    return shows("wide.jpg", 200, 400) && shows("copying.png", 300, 100);
  }));
  auto* wide = dynamic_cast<TBitmapGraphic*>(f.Thumbnail("wide.jpg"));
  ASSERT_NE(wide, nullptr);
  // Taken from the middle, away from the edges; the limits leave room for JPEG's colour loss.
  const QColor centre = wide->Image().pixelColor(wide->GetWidth() / 2, wide->GetHeight() / 2);
  EXPECT_GT(centre.blue(), 200);
  EXPECT_LT(centre.red(), 60);
}

TEST(OxbFileCollection, ALoadOfTheOldContentIsTurnedAwayAndAnEditedPhotoKeepsItsThumbnail) {
  PictureFolder folder;
  const QString path = folder.AddPicture("a.jpg");
  folder.AddPicture("edited.jpg");
  GridFixture f(folder.Path());
  auto* request = new OxbTaskLoadThumbnail(&f.collection, {100, 100}, f.Item("a.jpg"), &f.container);
  ASSERT_TRUE(request->Execute());
  // The change comes between decoding and delivery, the item being the same object throughout.
  // What turns the result away must therefore be a sign of the file's content, not of the item.
  f.collection.ChangeFile(nullptr, 3, path);  // written anew while the old content was being decoded
  f.collection.TaskComplete(f.collection.Processor(), request);
  EXPECT_EQ(f.Item("a.jpg")->GraphicContainer(), nullptr);
  // Left unmarked, so the next paint can request the new content.
  EXPECT_FALSE(f.Item("a.jpg")->SkipLoadingThumbnail());
  request->Release();

  auto* photo = dynamic_cast<OxbPhotoFileItem*>(f.Item("edited.jpg"));
  ASSERT_NE(photo, nullptr);
  photo->SetIsEdited(true);
  auto* edit = new OxbBitmapContainer;
  photo->SetGraphicContainer(edit);
  edit->Release();
  f.collection.ChangeFile(nullptr, 3, folder.FilePath("edited.jpg"));
  // Compares holders by address: the change to the file must leave the very holder with the edit
  // in place.
  EXPECT_EQ(photo->GraphicContainer(), edit);
}
