/*
 * Checks a background worker that makes thumbnails and a watcher that reports names added to or
 * removed from a folder. Entries refer to real files in a temporary folder and stay owned by the
 * test; the worker queues plain pointers to them and fills in the thumbnail and sizes. Tests wait
 * in the event loop for results and notices to arrive. An entry may be freed only after it has
 * left the queue.
 */
#include "controls/files/TJIXFolderWatcher.h"
#include "controls/files/TJIXTBItem.h"
#include "controls/files/TJIXThumbTread.h"
#include "platform/shellnamespace/ShellFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

class ThumbWorker : public ::testing::Test {
 protected:
  // A valid size writes a PNG of that size, whatever the extension says. The default QSize is
  // invalid and gives a file with plain text instead. The file is written before its path is
  // parsed, so the path names something that exists.
  std::unique_ptr<TJIXTBItem> Entry(const QString& name, QSize picture = {}) {
    const QString path = dir.filePath(name);
    if (picture.isValid()) {
      QImage image(picture, QImage::Format_RGB32);
      image.fill(Qt::darkCyan);
      EXPECT_TRUE(image.save(path, "PNG"));
    } else {
      QFile file(path);
      EXPECT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("not a picture");
    }
    auto entry = std::make_unique<TJIXTBItem>();
    entry->Name = name;
    entry->ItemIDList = ShellFolder::Desktop()->ParseDisplayName(path);
    EXPECT_TRUE(entry->ItemIDList);
    return entry;
  }
  bool WaitForThumbnail(const TJIXTBItem& entry) {
    return QTest::qWaitFor([&] { return !entry.Thumbnail.isNull(); }, 30000);
  }
  QTemporaryDir dir;
  // The entries are locals of a test and die before this member, so they must be off the queue
  // when the test ends.
  TJIXThumbTread worker;
};

TEST_F(ThumbWorker, QueuesOnlyPictureFilesAndEachOnce) {
  auto folder = Entry("pictures.jpg");
  // The name ends in .jpg, so only this flag can keep the entry out of the queue.
  folder->IsFolder = true;
  auto text = Entry("notes.txt");
  auto upper = Entry("HOLIDAY.JPG");
  worker.SetCellSize(0, 0);  // keeps the worker from taking anything off the queue
  worker.AddItem(folder.get());
  worker.AddItem(text.get());
  worker.AddItem(upper.get());
  worker.AddItem(upper.get());
  EXPECT_EQ(worker.QueueCount(), 1);
  EXPECT_TRUE(worker.Contains(upper.get()));
  worker.Clear();
  EXPECT_EQ(worker.QueueCount(), 0);
}

TEST_F(ThumbWorker, DecodedPicturesFillTheCellAndKeepTheirTrueSize) {
  struct Case { QSize picture, thumbnail, source; };
  // A picture smaller than 40 both ways keeps its size. One that reaches 40 in either direction
  // gets a thumbnail of the whole 40 x 40 cell, as 40 x 10 does, while the source size stays that
  // of the picture.
  const Case cases[] = {
      {{30, 20}, {30, 20}, {30, 20}},
      {{400, 300}, {40, 40}, {400, 300}},
      {{40, 10}, {40, 40}, {40, 10}},
  };
  int n = 0;
  for (const Case& c : cases) {
    auto entry = Entry(QString("p%1.png").arg(n++), c.picture);
    worker.AddItem(entry.get());
    ASSERT_TRUE(WaitForThumbnail(*entry)) << c.picture.width();
    EXPECT_EQ(entry->Thumbnail.size(), c.thumbnail);
    EXPECT_EQ(QSize(entry->SourceWidth, entry->SourceHeight), c.source);
    EXPECT_EQ(entry->FitRect.Left, -1);
    EXPECT_FALSE(worker.Contains(entry.get()));
  }
}

TEST_F(ThumbWorker, HostPicturesAreFittedWithHalvesToEven) {
  QSize supplied;
  // The handler runs on the worker's thread and reads supplied by reference, so supplied is set
  // before the entry is queued.
  worker.OnLoadSourceImage = [&](QObject*, const QString&, TJIXTBItem* entry) {
    entry->SourceImage = QImage(supplied, QImage::Format_RGB32);
    entry->SourceImage.fill(Qt::red);
  };
  // For pictures from the host the source size is the fitted one: 200 x 100 becomes 40 x 20. For
  // 80 x 25 the height is 25 * 40 / 80 = 12.5, which goes to the even 12 and not to 13.
  for (const auto& [picture, source] : {std::pair{QSize(200, 100), QSize(40, 20)}, std::pair{QSize(80, 25), QSize(40, 12)}}) {
    supplied = picture;
    auto entry = Entry(QString("raw%1.pcx").arg(picture.width()));
    worker.AddItem(entry.get());
    ASSERT_TRUE(WaitForThumbnail(*entry));
    EXPECT_EQ(entry->Thumbnail.size(), QSize(40, 40));
    EXPECT_EQ(QSize(entry->SourceWidth, entry->SourceHeight), source);
    EXPECT_TRUE(entry->SourceImage.isNull());
  }
  EXPECT_EQ(TJIXThumbTread::FitSize(81, 25, 40, 40), QSize(40, 12));  // 12.35
  // The height decides here: 100 * 40 / 300 = 13.33, rounded to 13.
  EXPECT_EQ(TJIXThumbTread::FitSize(100, 300, 40, 40), QSize(13, 40));
}

TEST_F(ThumbWorker, AResultIsDroppedWhenItsEntryLeftTheQueue) {
  // Set on the worker's thread and polled by the test, hence atomic.
  std::atomic<bool> reading{false};
  worker.OnLoadSourceImage = [&](QObject*, const QString&, TJIXTBItem* entry) {
    entry->SourceImage = QImage(20, 20, QImage::Format_RGB32);
    reading = true;
  };
  auto dropped = Entry("first.pcx");
  auto next = Entry("second.png", QSize(10, 10));
  worker.AddItem(dropped.get());
  worker.AddItem(next.get());
  while (!reading) QThread::yieldCurrentThread();  // the pass has started; no events processed yet
  // The picture may be read already, but its result has not been delivered. Removing the entry now
  // means that the delivery no longer finds it in the queue.
  worker.RemoveItem(dropped.get());
  dropped.reset();  // freeing the entry is safe once it left the queue
  // The second thumbnail shows that the worker carried on after the dropped result.
  ASSERT_TRUE(WaitForThumbnail(*next));
  EXPECT_EQ(worker.QueueCount(), 0);
}

TEST_F(ThumbWorker, StoppingWithAFullQueueDoesNotWait) {
  std::vector<std::unique_ptr<TJIXTBItem>> entries;
  for (int i = 0; i < 20; ++i) {
    entries.push_back(Entry(QString("s%1.png").arg(i), QSize(300, 200)));
    worker.AddItem(entries.back().get());
  }
  // Stop has to let go of the entries still waiting, because the vector frees them when the test
  // returns.
  worker.Stop();
  EXPECT_EQ(worker.QueueCount(), 0);
}

class FolderNotices : public ::testing::Test {
 protected:
  void SetUp() override {
    watcher.OnFolderItemAdded = [this](const QString& name) { log << "added " + name; };
    watcher.OnFolderItemRemoved = [this](const QString& name) { log << "removed " + name; };
  }
  void Watch(const QString& path) {
    UniquePidl pidl = ShellFolder::Desktop()->ParseDisplayName(path);
    ASSERT_TRUE(pidl);
    // The ID list goes out of scope when this function returns, while the watch continues.
    watcher.SetFolder(pidl.get());
    ASSERT_TRUE(watcher.IsWatching());
  }
  bool WaitFor(const QString& line) { return QTest::qWaitFor([&] { return log.contains(line); }, 30000); }
  QTemporaryDir dir;
  TJIXFolderWatcher watcher;
  QStringList log;
};

TEST_F(FolderNotices, RenameGivesTheOldNameThenTheNewOneAndSubfoldersStayQuiet) {
  // Made before the watch starts, so that its creation is not logged.
  ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
  Watch(dir.path());
  QFile file(dir.filePath("a.jpg"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  ASSERT_TRUE(WaitFor("added a.jpg"));
  // Written before the rename, so a notice for it would normally be in the log by the time the
  // rename has been reported.
  QFile inner(dir.filePath("sub/inner.jpg"));
  ASSERT_TRUE(inner.open(QIODevice::WriteOnly));
  inner.close();
  ASSERT_TRUE(QFile::rename(dir.filePath("a.jpg"), dir.filePath("b.jpg")));
  ASSERT_TRUE(WaitFor("added b.jpg"));
  // The two lines must be neighbours. If the removal were missing, indexOf would give -1 and the
  // sum 0, but position 0 is taken by "added a.jpg", so the check would fail as well.
  EXPECT_EQ(log.indexOf("removed a.jpg") + 1, log.indexOf("added b.jpg"));
  EXPECT_FALSE(log.join(' ').contains("inner"));
}

TEST_F(FolderNotices, AFolderThatGoesAwayAsksForARefresh) {
  QTemporaryDir parent;
  const QString path = parent.filePath("watched");
  ASSERT_TRUE(QDir().mkdir(path));
  Watch(path);
  ASSERT_TRUE(QDir(path).removeRecursively());
  // An added notice with an empty name is the request to read the folder again.
  EXPECT_TRUE(WaitFor("added "));
}

TEST_F(FolderNotices, WithoutAFolderNothingIsWatched) {
  watcher.SetFolder(nullptr);
  EXPECT_FALSE(watcher.IsWatching());
}

}  // namespace
