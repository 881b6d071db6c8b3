/*
 * Runs a shown thumbnail browser over a small temporary folder and checks its listing, filters,
 * history, keys, double clicks, change notices and thumbnail loading. The fixture builds the same
 * tree before each of its tests, so the expected lists follow from three folders and three files.
 * Input is sent as Qt events to the inner strip, and the outcome is read back from the browser or
 * counted in its callbacks. Change notices count only once a cell has been painted after a fill,
 * so those tests set a directory, paint, and then send the notice.
 */
#include "controls/files/TJIXTBItem.h"
#include "controls/files/TJIXThumbTread.h"
#include "controls/files/TJIXThumbnailBrowser.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ThumbnailBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    root = QDir(dir.path());
    for (const char* folder : {"alpha", "beta", ".hidden"}) root.mkdir(folder);
    // The pictures are made in reverse name order, so a listing in order of creation would not
    // pass for a sorted one.
    Picture("b.jpg", QSize(400, 300));
    Picture("a.png", QSize(30, 20));
    Touch("notes.txt");
    browser.resize(400, 300);
    browser.show();  // lays the strip out over the browser
  }
  // A failed ASSERT leaves just this helper, and the caller runs on. When that happens inside
  // SetUp, gtest skips the test body afterwards.
  void Picture(const QString& name, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(root.filePath(name)));
  }
  // The file is left empty, and the QFile destructor closes it before the browser looks at the
  // folder.
  void Touch(const QString& name) {
    QFile file(root.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  // Walks the strip's positions and asks the browser for the entry at the same index, so it shows
  // the order on screen.
  QStringList Names() const {
    QStringList names;
    for (int i = 0; i < browser.Strip()->Count(); ++i) names << browser.Entry(i)->Name;
    return names;
  }
  // sendEvent delivers straight to the strip and returns after the key is handled, so neither
  // focus nor an event loop is needed.
  void Key(int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(browser.Strip(), &event);
  }
  // The image is thrown away. What counts is the side effect of painting cells: the browser
  // becomes filled and the cells in view ask for their thumbnails.
  void Paint() { browser.Strip()->RenderToImage(); }

  // Members are destroyed in reverse order, so the browser goes before the temporary folder it
  // shows is deleted.
  QTemporaryDir dir;
  QDir root;
  TJIXThumbnailBrowser browser;
};

TEST_F(ThumbnailBrowser, StartsWithItsOwnValues) {
  EXPECT_EQ(browser.ViewStyle(), tbbIconLeft);
  EXPECT_EQ(browser.FilterIndex(), -1);
  EXPECT_FALSE(browser.Strip()->CanExistNoSelectItem());
  EXPECT_EQ(browser.MaxHistoryCount(), 10);
  EXPECT_EQ(browser.ItemCaptions(), QStringList({"", "", "", "Create", "Modify", "Level Up"}));
}

TEST_F(ThumbnailBrowser, ListsLevelUpThenFoldersThenFilesWithHiddenOnes) {
  browser.SetDirectory(dir.path());
  EXPECT_EQ(browser.Directory(), dir.path());
  EXPECT_EQ(Names(), QStringList({"..", ".hidden", "alpha", "beta", "a.png", "b.jpg", "notes.txt"}));
  // The level-up entry is left out of the count: four entries precede the files, but three are
  // folders. Files(1) likewise counts files alone, so it is b.jpg although that stands at strip
  // index 5.
  EXPECT_EQ(browser.FolderCount(), 3);
  EXPECT_EQ(browser.FileCount(), 3);
  EXPECT_EQ(browser.Files(1), root.filePath("b.jpg"));
}

TEST_F(ThumbnailBrowser, FiltersRefillAndAnIndexOutOfRangeBecomesOne) {
  browser.SetDirectory(dir.path());
  // Filter indexes start at 1, and setting filters moves the index from -1 to the first one.
  // "*.JPG" also takes b.jpg, so case does not matter and two files remain.
  browser.SetFilters("Pictures|*.JPG;*.png|Text|*.txt");
  EXPECT_EQ(browser.FilterIndex(), 1);
  EXPECT_EQ(browser.FileCount(), 2);
  browser.SetFilterIndex(2);
  EXPECT_EQ(browser.Files(0), root.filePath("notes.txt"));
  // With two filters the valid indexes are 1 and 2, so these values lie just below, further below
  // and just above the range.
  for (int bad : {0, -1, 3}) {
    browser.SetFilterIndex(bad);
    EXPECT_EQ(browser.FilterIndex(), 1) << bad;
  }
}

TEST_F(ThumbnailBrowser, HistoryKeepsTheLatestFoldersUpToItsLimit) {
  for (const char* name : {"D", "A", "B", "C", "E"}) root.mkdir(name);
  browser.SetMaxHistoryCount(3);
  for (const char* name : {"D", "A", "B", "C"}) browser.SetDirectory(root.filePath(name));
  // The count covers the folders before the shown one. After D, A, B, C the history is D, A, B,
  // and C is the current folder at index 3. Going to E drops D and leaves A, B, C, with E at index
  // 3 and an empty string beyond it.
  EXPECT_EQ(browser.HistoryCount(), 3);
  EXPECT_EQ(browser.History(0), root.filePath("D"));
  browser.SetDirectory(root.filePath("E"));
  EXPECT_EQ(browser.History(0), root.filePath("A"));
  EXPECT_EQ(browser.History(2), root.filePath("C"));
  EXPECT_EQ(browser.CurrItemInHistory(), 3);
  EXPECT_EQ(browser.History(3), root.filePath("E"));
  EXPECT_EQ(browser.History(4), QString());

  TJIXThumbnailBrowser other;  // starts on the desktop, which becomes the oldest path
  for (const char* name : {"D", "A", "B", "C", "E"}) other.SetDirectory(root.filePath(name));
  ASSERT_EQ(other.HistoryCount(), 5);
  // Lowering the limit cuts from the newest end, unlike growing past it. Of desktop, D, A, B, C
  // the first two stay, so index 1 is D and the current index falls from 5 to 2.
  other.SetMaxHistoryCount(2);
  EXPECT_EQ(other.HistoryCount(), 2);
  EXPECT_EQ(other.History(1), root.filePath("D"));
  EXPECT_EQ(other.CurrItemInHistory(), 2);
}

TEST_F(ThumbnailBrowser, EnterRunsFilesAndOpensFoldersBackspaceGoesUp) {
  int runs = 0, doubleClicks = 0;
  browser.OnRunFile = [&](QObject*) { ++runs; };
  browser.OnDblClick = [&](QObject*) { ++doubleClicks; };
  browser.SetDirectory(dir.path());
  browser.Strip()->Items(Names().indexOf("b.jpg"))->SetSelected(true);
  Key(Qt::Key_Return);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(browser.Directory(), dir.path());

  // Enter acts on the selection, so b.jpg has to leave it before alpha is chosen.
  browser.Strip()->ClearSelection(false, nullptr);
  browser.Strip()->Items(Names().indexOf("alpha"))->SetSelected(true);
  Key(Qt::Key_Return);
  EXPECT_EQ(browser.Directory(), root.filePath("alpha"));
  Key(Qt::Key_Backspace);
  EXPECT_EQ(browser.Directory(), dir.path());
  browser.Strip()->Items(0)->SetSelected(true);  // the level-up entry
  Key(Qt::Key_Return);
  EXPECT_EQ(browser.Directory(), QFileInfo(dir.path()).absolutePath());

  browser.SetDirectory(QString());  // the desktop has no parent
  // The desktop's path differs between machines, so it is read back instead of written out.
  const QString desktop = browser.Directory();
  Key(Qt::Key_Backspace);
  EXPECT_EQ(browser.Directory(), desktop);
  EXPECT_EQ(doubleClicks, 0);
}

TEST_F(ThumbnailBrowser, DoubleClickOpensFoldersAndOnlyReportsFiles) {
  int runs = 0, doubleClicks = 0;
  browser.OnRunFile = [&](QObject*) { ++runs; };
  browser.OnDblClick = [&](QObject*) { ++doubleClicks; };
  browser.SetDirectory(dir.path());
  auto doubleClick = [&](const QString& name) {
    // The item is looked up by name at each call, because opening a folder changes what the strip
    // holds.
    const TRect r = browser.Strip()->ItemRect(browser.Strip()->Items(Names().indexOf(name)));
    const QPointF at(r.Left + 5, r.Top + 5);
    // This is the order in which a real double click starts. The release still names the left
    // button as its cause but reports no button held.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick}) {
      QMouseEvent event(type, at, at, Qt::LeftButton,
                        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(browser.Strip(), &event);
    }
  };
  doubleClick("b.jpg");
  EXPECT_EQ(browser.Directory(), dir.path());
  doubleClick("beta");
  EXPECT_EQ(browser.Directory(), root.filePath("beta"));
  // Both double clicks reach OnDblClick, the one that opened beta included. Running a file is left
  // to Enter, so runs stays 0.
  EXPECT_EQ(doubleClicks, 2);
  EXPECT_EQ(runs, 0);
}

TEST_F(ThumbnailBrowser, LevelUpLeavesAMultipleSelection) {
  browser.SetDirectory(dir.path());
  browser.Strip()->Items(0)->SetSelected(true);
  // The range covers "..", .hidden and alpha. The level-up entry drops out even though it was
  // selected beforehand.
  browser.Strip()->SelectRange(0, 2);
  EXPECT_FALSE(browser.Strip()->Items(0)->Selected());
  EXPECT_TRUE(browser.Strip()->Items(2)->Selected());
}

TEST_F(ThumbnailBrowser, NoticesAddNewItemsKeepThumbnailsAndRemoveGoneOnes) {
  browser.SetDirectory(dir.path());
  browser.WMFolderItemRemoved("a.png");  // before the first painted cell: ignored
  EXPECT_TRUE(Names().contains("a.png"));
  Paint();
  ASSERT_TRUE(browser.Filled());
  TJIXTBItem* kept = browser.Entry(Names().indexOf("notes.txt"));
  // A thumbnail set by hand marks the entry, so its survival across the refill can be seen. The
  // entry is later found again by name, so the test does not rely on this pointer outliving the
  // refill.
  kept->Thumbnail = QImage(4, 4, QImage::Format_RGB32);
  Touch("c.txt");
  int notices = 0;
  browser.OnFolderWatcher = [&](QObject*) { ++notices; };
  browser.WMFolderItemAdded("c.txt");
  EXPECT_EQ(Names().indexOf("c.txt"), Names().indexOf("notes.txt") - 1);
  EXPECT_FALSE(browser.Entry(Names().indexOf("notes.txt"))->Thumbnail.isNull());

  ASSERT_TRUE(QFile::remove(root.filePath("a.png")));
  Paint();  // the refill is only heard from after its first painted cell
  browser.WMFolderItemRemoved("a.png");
  EXPECT_FALSE(Names().contains("a.png"));
  // One notice for c.txt and one for a.png. The ignored one came before the callback was set.
  EXPECT_EQ(notices, 2);
}

// The watcher asks for a full refresh when changes were lost or when the folder itself went away.
TEST_F(ThumbnailBrowser, ARefreshAfterTheShownFolderWentAwayShowsTheNearestFolderAboveIt) {
  ASSERT_TRUE(root.mkpath("alpha/inner"));
  browser.SetDirectory(root.filePath("alpha/inner"));
  Paint();
  browser.WMFolderItemAdded(QString());  // lost changes: the same folder again
  EXPECT_EQ(browser.Directory(), root.filePath("alpha/inner"));

  // Both alpha and alpha/inner go, so the nearest folder left is two levels up.
  ASSERT_TRUE(QDir(root.filePath("alpha")).removeRecursively());
  int changes = 0;
  browser.OnChangeDir = [&](QObject*) { ++changes; };
  // The refresh above filled the strip again, so a cell must be painted before the next notice is
  // heard.
  Paint();
  browser.WMFolderItemAdded(QString());
  EXPECT_EQ(browser.Directory(), dir.path());
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(Names().contains("alpha"));
}

TEST_F(ThumbnailBrowser, RemovalNoticesOnTheDesktopKeepItsVirtualPlaces) {
  browser.SetDirectory(QString());
  Paint();
  const QStringList before = Names();
  // An empty list would make the comparison below pass without proving anything.
  ASSERT_FALSE(before.isEmpty());
  browser.WMFolderItemRemoved("no such item");
  EXPECT_EQ(Names(), before);
}

TEST_F(ThumbnailBrowser, LosingTheShownFolderToAnUnmountShowsTheDrives) {
  browser.SetDirectory(QString());
  const QString drives = browser.Directory();
  browser.SetDirectory(root.filePath("alpha"));
  // The move to the drives needs both the 0x8004 notice and a missing folder. The three calls try
  // the notice alone, the missing folder with another notice, and then both together.
  browser.WMDeviceChange(0x8004);  // the folder is still there: nothing happens
  EXPECT_EQ(browser.Directory(), root.filePath("alpha"));
  ASSERT_TRUE(QDir(root.filePath("alpha")).removeRecursively());
  browser.WMDeviceChange(0x8000);  // an arrival elsewhere does not move the browser
  EXPECT_EQ(browser.Directory(), root.filePath("alpha"));
  browser.WMDeviceChange(0x8004);
  EXPECT_EQ(browser.Directory(), drives);
}

TEST_F(ThumbnailBrowser, VisibleCellsGetTheirThumbnails) {
  browser.SetViewStyle(tbbPreviewLeft);
  browser.SetDirectory(dir.path());
  Paint();
  TJIXTBItem* big = browser.Entry(Names().indexOf("b.jpg"));
  // The picture is decoded by a worker, and qWaitFor keeps events running so the result can
  // arrive. It returns as soon as the thumbnail is there; 30 seconds is just the upper limit.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !big->Thumbnail.isNull(); }, 30000));
  EXPECT_EQ(QSize(big->SourceWidth, big->SourceHeight), QSize(400, 300));
  // The fitted rectangle is read after another paint, now that there is a thumbnail to place. 400
  // x 300 becomes 40 x 30 in a 40 x 40 area, which leaves 5 pixels above it.
  Paint();
  EXPECT_EQ(big->FitRect.Left, 0);
  EXPECT_EQ(big->FitRect.Top, 5);
}

TEST_F(ThumbnailBrowser, CellsFollowTheViewStyle) {
  browser.SetViewStyle(tbbIconLeft);
  EXPECT_EQ(browser.CellSize(), QSize(84, 42));
  browser.SetViewStyle(tbbIconTop);
  // A caption below the picture adds one text line and 2 pixels to the plain 42. The line height
  // comes from the browser's font, so the test holds for other fonts too.
  EXPECT_EQ(browser.CellSize(), QSize(42, 44 + QFontMetrics(browser.font()).height()));
  browser.SetViewStyle(tbbPreviewTopWithoutInfo);
  EXPECT_EQ(browser.CellSize(), QSize(42, 42));
}

TEST(ThumbnailBrowserFit, PicturesFitAndIconsKeepTheirSize) {
  TJIXThumbnailBrowser browser;
  struct Case { int w, h; bool noEnlarging; TRect expected; };
  // The area is 40 x 40, and right and bottom are exclusive. 16 x 16 without enlarging is centred
  // at (40 - 16) / 2 = 12. 100 x 300 shrinks to 13 x 40, and the left edge (40 - 13) / 2 = 13.5 is
  // cut to 13.
  const Case cases[] = {
      {400, 300, false, {0, 5, 40, 35}},
      {16, 16, true, {12, 12, 28, 28}},
      {16, 16, false, {0, 0, 40, 40}},
      {100, 300, false, {13, 0, 26, 40}},
  };
  for (const Case& c : cases) {
    const TRect r = browser.FitPicture(c.w, c.h, c.noEnlarging);
    EXPECT_EQ((std::array{r.Left, r.Top, r.Right, r.Bottom}),
              (std::array{c.expected.Left, c.expected.Top, c.expected.Right, c.expected.Bottom}))
        << c.w << "x" << c.h;
  }
}

TEST(ThumbnailBrowserFit, SizeTextsKeepFourSignificantDigits) {
  const QLocale locale;
  const QString dot = locale.decimalPoint();
  struct Case { qint64 size; QString text; };
  // The unit is chosen before rounding: 1048575 bytes is still below 1 Mb, so it shows as 1024.00
  // Kb. Five gigabytes stay in Mb, as 5 x 1024 = 5120. The locale supplies the decimal point and
  // any grouping.
  const Case cases[] = {
      {1023, "1023b"},
      {1536, "1" + dot + "50 Kb"},
      {1048576, "1" + dot + "00 Mb"},
      {1048575, locale.toString(1024.0, 'f', 2) + " Kb"},
      {qint64(5) << 30, locale.toString(5120.0, 'f', 2) + " Mb"},
  };
  for (const Case& c : cases) EXPECT_EQ(TJIXThumbnailBrowser::SizeText(c.size), c.text) << c.size;
}

}  // namespace

// A jump from the top of a long folder to its end queues the cells now in view and a screenful either side, not
// every picture in between: those would all be decoded before the ones the user looks at.
TEST_F(ThumbnailBrowser, AJumpToTheEndQueuesOnlyTheCellsAroundTheView) {
  // Three-digit padding makes name order equal number order, so p299.png is the last cell.
  for (int i = 0; i < 300; ++i) Picture(QStringLiteral("p%1.png").arg(i, 3, 10, QLatin1Char('0')), QSize(4, 3));
  browser.SetViewStyle(tbbPreviewLeft);
  browser.SetDirectory(dir.path());
  Paint();
  TJIXThumbTread* worker = browser.Worker();
  worker->Stop();  // nothing takes from the queue from here on, so it shows what the browser asked for
  Key(Qt::Key_End);
  Paint();
  // 307 entries: the level-up entry, three folders, three files and 300 pictures. The middle one,
  // index 153, is p146.png, far from both the first and the last screenful.
  const int count = browser.Strip()->Count();
  EXPECT_TRUE(worker->Contains(browser.Entry(count - 1)));
  EXPECT_FALSE(worker->Contains(browser.Entry(count / 2)));
  EXPECT_LT(worker->QueueCount(), count / 2);
}
