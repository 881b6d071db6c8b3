/*
 * Checks two disk usage widgets by rendering them off screen and reading single pixels, next to
 * the fractions and texts they report. The bar gets its numbers from an injected source function:
 * the constructor and fillDiskInfo ask it synchronously, while OnTimer starts a poll whose answer
 * is taken up later, so tests wait for PollRunning() to turn false. The other widget takes a
 * percentage and caches its picture. Both are drawn plain and from a skin picture that
 * DiskSkinFolder generates.
 */
#include "controls/files/TJIXDiskInfo.h"
#include "controls/files/TJIXDiskInfoView.h"
#include "controls/skindata/ControlSkinDataTypes.h"
#include "platform/skin/TspSkinData.h"

#include <QFile>
#include <QLocale>
#include <QPainter>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

namespace {

constexpr double kMB = 1024.0 * 1024.0;
constexpr double kGB = 1024.0 * kMB;
const QColor kSkyBlue(166, 202, 240), kMoneyGreen(192, 220, 192), kMaroon(128, 0, 0);

class ScopedLocale {
 public:
  explicit ScopedLocale(const QLocale& locale) { QLocale::setDefault(locale); }
  ~ScopedLocale() { QLocale::setDefault(m_saved); }

 private:
  // A default-constructed QLocale copies the current default, and members are initialised before
  // the constructor body, so this holds the locale to put back. Nested scopes unwind in reverse
  // order.
  QLocale m_saved;
};

QImage Render(QWidget& widget) { return widget.grab().toImage(); }

// A disk whose answers the test changes; counts the questions.
struct FakeDisk {
  std::optional<DiskSpace> space;
  int asked = 0;
  QString lastPath;
  // The returned function captures this, so each disk is declared before its bar and outlives it.
  // asked and lastPath are plain fields: read them when no poll is running.
  TDiskSpaceSource Source() {
    return [this](const QString& path) {
      ++asked;
      lastPath = path;
      return space;
    };
  }
};

TEST(DiskInfoText, FourSignificantDigitsWithTwoDecimals) {
  ScopedLocale c(QLocale::c());
  EXPECT_EQ(TJIXDiskInfo::SizeText(1536 * kMB), "1.50 GB");
  // Exactly 1024 MB stays in MB, while 1536 MB turns into GB. Below, 123.456 is rounded to four
  // digits, 123.5, and then padded to two decimals.
  EXPECT_EQ(TJIXDiskInfo::SizeText(1024 * kMB), "1024.00 MB");
  EXPECT_EQ(TJIXDiskInfo::SizeText(500.5 * kMB), "500.50 MB");
  EXPECT_EQ(TJIXDiskInfo::SizeText(123.456 * kMB), "123.50 MB");
  EXPECT_EQ(TJIXDiskInfo::SizeText(2560 * kGB), "2560.00 GB");
  EXPECT_EQ(TJIXDiskInfo::SizeText(0), "0.00 MB");
  ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(TJIXDiskInfo::SizeText(1536 * kMB), "1,50 GB");
}

TEST(DiskInfoBar, UsedAndFreeFromTheSourceAndTheBarSplitAtTheUsedFraction) {
  ScopedLocale c(QLocale::c());
  FakeDisk disk;
  // Total first, then free: used is 100 - 25 = 75 GB, a fraction of 0.75, so column 149 is the
  // last blue one. The bar takes 44 of 80 rows, which makes row 44 the first below it.
  disk.space = DiskSpace{100 * kGB, 25 * kGB};
  TJIXDiskInfo bar(nullptr, disk.Source());
  EXPECT_EQ(disk.lastPath, "/");
  EXPECT_TRUE(bar.Polling());
  EXPECT_DOUBLE_EQ(bar.UsedFraction(), 0.75);
  EXPECT_EQ(bar.UsedText(), "75.00 GB");
  EXPECT_EQ(bar.FreeText(), "25.00 GB");
  bar.resize(200, 80);
  const QImage image = Render(bar);  // bar 44 high: 200 x 0.75 = 150
  EXPECT_EQ(image.pixelColor(149, 20), kSkyBlue);
  EXPECT_EQ(image.pixelColor(150, 20), kMoneyGreen);
  EXPECT_NE(image.pixelColor(100, 44), kSkyBlue);  // below the bar
}

TEST(DiskInfoBar, FailedQueryShowsUnknownNotAFullDisk) {
  FakeDisk disk;  // no answer
  TJIXDiskInfo bar(nullptr, disk.Source());
  bar.resize(200, 80);
  EXPECT_FALSE(bar.Known());
  EXPECT_EQ(bar.UsedText(), "unknown");
  EXPECT_EQ(bar.FreeText(), "unknown");
  // Without an answer the fraction stays 0, so no used segment is painted.
  EXPECT_EQ(bar.UsedFraction(), 0.0);
  const QImage image = Render(bar);
  for (int x : {5, 100, 195}) EXPECT_NE(image.pixelColor(x, 20), kSkyBlue) << x;
  // A zero-sized answer is no answer either.
  disk.space = DiskSpace{0, 0};
  bar.fillDiskInfo("/");
  EXPECT_FALSE(bar.Known());
}

TEST(DiskInfoBar, PollsTheSameDiskAndHandSetFractionsLastUntilThen) {
  FakeDisk disk;
  disk.space = DiskSpace{100 * kGB, 50 * kGB};
  TJIXDiskInfo bar(nullptr, disk.Source());
  bar.fillDiskInfo("/media/card");
  bar.fillDiskInfo("");  // ignored
  EXPECT_EQ(bar.DiskLitter(), "/media/card");
  bar.setDbgUsedSpace(0.1);
  EXPECT_DOUBLE_EQ(bar.UsedFraction(), 0.1);
  const int asked = disk.asked;
  bar.OnTimer();
  // The answer arrives through the event loop, which qWaitFor keeps running until the poll is over
  // or 30 seconds have passed.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !bar.PollRunning(); }, 30000));
  EXPECT_EQ(disk.asked, asked + 1);
  EXPECT_EQ(disk.lastPath, "/media/card");
  EXPECT_DOUBLE_EQ(bar.UsedFraction(), 0.5);
}

TEST(DiskInfoBar, ASlowDiskNeitherBlocksNorPilesUpPollsAndALateAnswerForAnotherDiskIsDropped) {
  // Starts with no permits, so the poll's acquire() blocks until the test releases one. The source
  // then runs beside the test's thread, hence the atomics.
  QSemaphore gate;
  std::atomic<bool> slow{false};
  std::atomic<int> slowAsked{0};
  TJIXDiskInfo bar(nullptr, [&](const QString& path) -> std::optional<DiskSpace> {
    if (path != "/slow") return DiskSpace{100 * kGB, 50 * kGB};
    if (!slow) return DiskSpace{100 * kGB, 40 * kGB};
    ++slowAsked;
    gate.acquire();
    return DiskSpace{100 * kGB, 10 * kGB};
  });
  // This call asks synchronously, so it must come before slow is set; otherwise the test would
  // wait at its own gate forever. Used is 100 - 40 = 60, a fraction of 0.6.
  bar.fillDiskInfo("/slow");
  EXPECT_DOUBLE_EQ(bar.UsedFraction(), 0.6);
  slow = true;
  bar.OnTimer();
  EXPECT_TRUE(bar.PollRunning());
  bar.OnTimer();  // skipped: the first still waits
  bar.fillDiskInfo("/other");
  EXPECT_DOUBLE_EQ(bar.UsedFraction(), 0.5);
  // The released answer means 0.9 used, but it belongs to /slow; the bar now shows /other and must
  // stay at 0.5.
  gate.release();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !bar.PollRunning(); }, 30000));
  EXPECT_EQ(slowAsked, 1);
  EXPECT_DOUBLE_EQ(bar.UsedFraction(), 0.5);
}

TEST(DiskInfoBar, RemainingSegmentAndLegendColumns) {
  ScopedLocale c(QLocale::c());
  FakeDisk disk;
  disk.space = DiskSpace{100 * kGB, 50 * kGB};
  TJIXDiskInfo bar(nullptr, disk.Source());
  bar.resize(300, 100);  // bar 55 high, legend squares at y 65
  // 20 of 100 GB is 0.2, or 60 of the 300 pixels. Once switched on, the segment runs from the used
  // edge 300 x 0.5 = 150 up to 210, and the legend goes from two columns to three.
  bar.setRemainingSpace(20 * kGB);
  EXPECT_DOUBLE_EQ(bar.RemainingFraction(), 0.2);
  EXPECT_EQ(bar.RemainingText(), "20.00 GB");

  QImage image = Render(bar);
  EXPECT_EQ(image.pixelColor(155, 20), kMoneyGreen);  // off: no remaining segment
  EXPECT_EQ(image.pixelColor(15, 70), kSkyBlue);       // used square at 10
  EXPECT_EQ(image.pixelColor(165, 70), kMoneyGreen);   // free square at 300 / 2 + 10

  bar.setNeedRemaining(true);
  image = Render(bar);
  EXPECT_EQ(image.pixelColor(150, 20), kMaroon);  // 150 .. 210
  EXPECT_EQ(image.pixelColor(209, 20), kMaroon);
  EXPECT_EQ(image.pixelColor(210, 20), kMoneyGreen);
  EXPECT_EQ(image.pixelColor(115, 70), kMaroon);       // remaining square at 300 / 3 + 10
  EXPECT_EQ(image.pixelColor(215, 70), kMoneyGreen);   // free square at 2 x 100 + 10

  // More planned than the disk holds stays inside the bar.
  bar.setRemainingSpace(500 * kGB);
  EXPECT_DOUBLE_EQ(bar.RemainingFraction(), 1.0);
  image = Render(bar);
  // The fraction is capped at 1.0, and a segment that wide starting at 150 is cut at the right
  // edge.
  EXPECT_EQ(image.pixelColor(299, 20), kMaroon);
}

// A skin picture: used pieces blue, free pieces green, the pie's free picture white and its used picture red.
class DiskSkinFolder {
 public:
  DiskSkinFolder() {
    QImage picture(80, 40, QImage::Format_ARGB32);
    picture.fill(Qt::black);
    QPainter p(&picture);
    p.fillRect(QRect(0, 0, 12, 10), Qt::blue);    // used L, M, R: 4 wide each
    p.fillRect(QRect(0, 10, 12, 10), Qt::green);  // free L, M, R
    p.fillRect(QRect(40, 0, 20, 20), Qt::white);  // pie free
    p.fillRect(QRect(60, 0, 20, 20), Qt::red);    // pie used
    p.end();
    picture.save(m_dir.filePath("disk.png"));
    // ini is closed when the constructor ends, so the file is complete before Ini() is used. Its
    // rectangles read left, top, right, bottom: 4,0,8,10 is four pixels wide.
    QFile ini(m_dir.filePath("skin.ini"));
    EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(R"([PICTURES]
count=1
0=disk.png
[SKINCONTROLS]
count=2
0=JIXDiscInfo:diskinfo
1=JIXDiskInfoView:diskinfoview
[JIXDiscInfo]
pictureindex=0
skinrect=0,0,12,10
UsedLRect=0,0,4,10
UsedMRect=4,0,8,10
UsedRRect=8,0,12,10
FreeLRect=0,10,4,20
FreeMRect=4,10,8,20
FreeRRect=8,10,12,20
[JIXDiskInfoView]
pictureindex=0
skinrect=40,0,60,20
FreeRect=40,0,60,20
UsedRect=60,0,80,20
)");
  }
  QString Ini() const { return m_dir.filePath("skin.ini"); }

 private:
  QTemporaryDir m_dir;
};

TEST(DiskInfoBar, SkinnedSegmentsMeetAtTheUsedFraction) {
  // Registration precedes loading because the file names the types diskinfo and diskinfoview.
  RegisterControlSkinDataTypes();
  DiskSkinFolder folder;
  TspSkinData skin;
  ASSERT_TRUE(skin.LoadFromFile(folder.Ini()));
  FakeDisk disk;
  disk.space = DiskSpace{100 * kGB, 40 * kGB};
  TJIXDiskInfo bar(nullptr, disk.Source());
  bar.resize(100, 60);
  bar.SetSkinData(&skin);
  const QImage image = Render(bar);
  EXPECT_EQ(image.pixelColor(1, 5), QColor(Qt::blue));
  EXPECT_EQ(image.pixelColor(59, 5), QColor(Qt::blue));
  EXPECT_EQ(image.pixelColor(60, 5), QColor(Qt::green));
  EXPECT_EQ(image.pixelColor(98, 5), QColor(Qt::green));
}

TEST(DiskInfoView, ValueIsKeptWithinZeroAndHundred) {
  TJIXDiskInfoView view;
  // Comparisons with NaN are false, so a plain range check could let it through; it has to end as
  // 0.
  const double cases[][2] = {{150, 100}, {-5, 0}, {NAN, 0}, {37.9, 37.9}};
  for (const auto& c : cases) {
    view.SetValue(c[0]);
    EXPECT_DOUBLE_EQ(view.Value(), c[1]) << c[0];
  }
}

TEST(DiskInfoView, PlainBarSplitsAtTheTruncatedPercentage) {
  TJIXDiskInfoView view;
  view.resize(200, 30);
  view.SetValue(37.9);  // MulDiv(200, 37, 100) = 74
  const QImage image = Render(view);
  EXPECT_EQ(image.pixelColor(72, 15), QColor(0, 128, 0));
  EXPECT_EQ(image.pixelColor(76, 15), QColor(255, 0, 0));
  // Copies of an unchanged QImage share one cacheKey, so an equal key later shows that no new
  // picture was built.
  const QImage cached = view.CachedPicture();
  view.SetValue(37.9);  // the same value builds nothing
  EXPECT_EQ(view.CachedPicture().cacheKey(), cached.cacheKey());
}

TEST(DiskInfoView, SkinnedPieShowsTheUsedPictureFromNineOClockClockwise) {
  RegisterControlSkinDataTypes();
  DiskSkinFolder folder;
  TspSkinData skin;
  ASSERT_TRUE(skin.LoadFromFile(folder.Ini()));
  TJIXDiskInfoView view;
  view.resize(20, 20);
  view.SetSkinData(&skin);
  // A quarter starting at nine o'clock covers the upper left; 75 adds the upper right and the
  // lower right, leaving the lower left white.
  view.SetValue(25);
  const QImage pie = view.CachedPicture();
  ASSERT_EQ(pie.size(), QSize(20, 20));
  EXPECT_EQ(pie.pixelColor(5, 6), QColor(Qt::red));      // upper left quarter
  EXPECT_EQ(pie.pixelColor(14, 6), QColor(Qt::white));   // upper right
  EXPECT_EQ(pie.pixelColor(5, 14), QColor(Qt::white));   // lower left
  view.SetValue(75);
  EXPECT_EQ(view.CachedPicture().pixelColor(14, 6), QColor(Qt::red));
  EXPECT_EQ(view.CachedPicture().pixelColor(14, 14), QColor(Qt::red));
  EXPECT_EQ(view.CachedPicture().pixelColor(5, 14), QColor(Qt::white));
}

}  // namespace
