// The folder the browser shows, changed underneath the window: real files and the real watcher.

#include "WindowFormHost.h"
#include "itemviews/layouts/OxbFileController.h"

#include <gtest/gtest.h>

#include <QFile>
#include <cstdio>

namespace {

// Four pictures listed, the second open and selected.
struct ShownFolder : WindowFormHost {
  ShownFolder() {
    for (int i = 0; i < 4; ++i) Picture(QStringLiteral("p%1.png").arg(i));
    loaded = LoadFolder(4);
    Select(1);
    ChangeTimer().Fire();
    Flush();
  }
  QStringList SelectedNames() const {
    QStringList names;
    OxbSelectedItems* selection = form->MainFileCollection->GetSelectedItems();
    for (int i = 0; i < selection->GetCount(); ++i)
      if (auto* item = dynamic_cast<OxbFileItem*>(selection->GetItem(i))) names << item->GetFileName(false);
    return names;
  }
  bool loaded = false;
};

}  // namespace

TEST(ShownFolder, MovedAwayOrDeletedLeavesNoThumbnailsThatOpenToAnError) {
  const struct {
    const char* change;
    std::function<bool(const QString& folder, const QString& elsewhere)> make;
  } cases[] = {
      {"renamed",
       [](const QString& folder, const QString& elsewhere) {
         return ::rename(QFile::encodeName(folder).constData(), QFile::encodeName(elsewhere).constData()) == 0;
       }},
      {"deleted", [](const QString& folder, const QString&) { return QDir(folder).removeRecursively(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    ShownFolder host;
    ASSERT_TRUE(host.loaded);
    ASSERT_EQ(host.OpenPicture(), host.pictures + "p1.png");
    ASSERT_TRUE(c.make(QDir::cleanPath(host.pictures), host.folder.filePath("elsewhere")));
    EXPECT_TRUE(host.WaitFor([&] { return host.form->MainFileCollection->GetCount() == 0; }));
    EXPECT_TRUE(host.messages.isEmpty());
  }
}

TEST(ShownFolder, ChangesBeyondWhatTheKernelQueuesAreListedByReadingTheFolderAgain) {
  ShownFolder host;
  ASSERT_TRUE(host.loaded);
  // While the window handles the first change, the watcher waits for it: the kernel queues what comes meanwhile, and
  // more than it holds (two files written in turns, byte by byte) drops the picture added after them.
  OxbFileController* controller = host.form->MainFileCollection->Controller();
  const auto handle = controller->OnFileChange;
  bool flooded = false;
  controller->OnFileChange = [&](OxbFileController* sender, int action, const QString& path) {
    if (!std::exchange(flooded, true)) {
      QFile a(host.pictures + "a.log"), b(host.pictures + "b.log");
      ASSERT_TRUE(a.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                  b.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
      for (int i = 0; i < 20000; ++i) {
        a.write("x", 1);
        b.write("x", 1);
      }
      host.Picture("late.png");
    }
    handle(sender, action, path);
  };
  host.Picture("first.png");
  EXPECT_TRUE(host.WaitFor([&] { return host.IndexOfName("late.png") >= 0; }));
  EXPECT_TRUE(flooded);
  EXPECT_EQ(host.form->MainFileCollection->GetCount(), 6);
  // Read again, the folder keeps the open picture selected.
  EXPECT_EQ(host.SelectedNames(), QStringList{"p1.png"});
  EXPECT_EQ(host.OpenPicture(), host.pictures + "p1.png");
}
