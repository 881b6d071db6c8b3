/*
 * Checks the rules that decide which picture or folder the window turns to, without building a
 * window. Paths come from the command line or from another instance's message, are judged by
 * extension and existence, and the opened ones are remembered in a short list. Further rules pick
 * the neighbouring picture and the folder to show after a device is removed. The rules are called
 * as plain functions on values, and temporary folders supply real files where existence matters.
 */
#include "mainwindow/BrowsingRules.h"
#include "mainwindow/CommandLine.h"
#include "mainwindow/RecentFiles.h"
#include "mainwindow/SupportedFiles.h"
#include "platform/instance/CopyData.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Makes an empty file, which is enough because these rules look at names and existence, not at
// content. The file is closed when the QFile goes out of scope.
bool Touch(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly);
}

}  // namespace

TEST(SupportedFiles, JudgesByTheLowerCasedLastExtension) {
  const QStringList& extensions = SupportedFiles::Extensions();
  // The size and both ends of the list are pinned, so adding an extension means changing this test
  // too.
  ASSERT_EQ(extensions.size(), 37);
  EXPECT_EQ(extensions.first(), ".jpg");
  EXPECT_EQ(extensions.last(), ".erf");
  // Only the text after the last dot of the file name counts: b.tar.tga passes as .tga, while
  // b.jpg.txt fails. A dot in a folder name, as in /a.jpg/readme, does not help, and a trailing
  // blank belongs to the extension and spoils it.
  struct Case {
    const char* path;
    bool supported;
  } cases[] = {
      {"/a/b.JPG", true},        {"/a/b.Jpeg", true},     {"/a/b.nef", true},  {"/a/b.tar.tga", true},
      {"/a/b.webp", true},       {"/a/b.HEIC", true},     {"/a/b.avif", true}, {"/a/b.heif", true},
      {"/a/b.jxl", false},       {"/a/b.jpg.txt", false}, {"/a/jpg", false},   {"/a.jpg/readme", false},
      {"/a/b.", false},          {"", false},             {"/a/b.JPG ", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SupportedFiles::IsSupportedFile(extensions, QString::fromUtf8(c.path)), c.supported) << c.path;
}

TEST(SupportedFiles, OnlyAnExistingFileIsHandedToTheEditor) {
  QTemporaryDir dir;
  ASSERT_TRUE(Touch(dir.filePath("Blüte am See.jpg")));
  ASSERT_TRUE(Touch(dir.filePath("notes.txt")));
  ASSERT_TRUE(QDir(dir.path()).mkdir("Holiday.jpg"));
  using Check = SupportedFiles::OpenCheck;
  const QStringList& extensions = SupportedFiles::Extensions();
  EXPECT_EQ(SupportedFiles::CheckOpenPath(extensions, dir.filePath("Blüte am See.jpg")), Check::Openable);
  // The extension is fine here, so the missing file alone decides; in the next check the file
  // exists and the extension decides.
  EXPECT_EQ(SupportedFiles::CheckOpenPath(extensions, dir.filePath("gone.jpg")), Check::NotFound);
  EXPECT_EQ(SupportedFiles::CheckOpenPath(extensions, dir.filePath("notes.txt")), Check::NotSupported);
  // A folder named like a picture is refused as unsupported, never opened.
  EXPECT_EQ(SupportedFiles::CheckOpenPath(extensions, dir.filePath("Holiday.jpg")), Check::NotSupported);
  EXPECT_EQ(SupportedFiles::CheckOpenPath(extensions, dir.filePath("Holiday.jpg") + "/"), Check::NotSupported);
}

TEST(RecentFiles, KeepsTheLastFiveOpensWithRepeats) {
  QStringList recent;
  // New opens go to the end of the list, and a path that is already there is added again rather
  // than moved.
  for (const char* path : {"A", "B", "A"}) RecentFiles::Add(recent, path);
  EXPECT_EQ(recent, QStringList({"A", "B", "A"}));
  // Six opens in all, A B A C D E, against room for five: the oldest entry, the first A, drops off
  // the front and the second A stays.
  for (const char* path : {"C", "D", "E"}) RecentFiles::Add(recent, path);
  EXPECT_EQ(recent, QStringList({"B", "A", "C", "D", "E"}));
}

TEST(CommandLine, JoinsSplitArgumentsAndPicksOutTheFrontFlag) {
  // The program name is skipped and the rest joined with blanks, which mends a path the shell
  // split at its spaces. Only a lower-case -f counts as the flag; -F stays part of the path. File
  // URLs become local paths with %20 decoded, while an http address is left as it stands.
  struct Case {
    QStringList arguments;
    QString path;
    bool front;
  } cases[] = {
      {{"prog"}, "", false},
      {{"prog", "/p/My", "Photo.jpg"}, "/p/My Photo.jpg", false},
      {{"prog", "-f", "/p/My", "Photo.jpg"}, "/p/My Photo.jpg", true},
      {{"prog", "/p/a.jpg", "-f"}, "/p/a.jpg ", true},  // a trailing flag leaves the blank before it
      {{"prog", "-F", "/p/a.jpg"}, "-F /p/a.jpg", false},
      {{"prog", "-f"}, "", true},
      {{"prog", "file:///p/My%20Photo.jpg"}, "/p/My Photo.jpg", false},  // as a file manager hands it on
      {{"prog", "file:/p/a.jpg", "-f"}, "/p/a.jpg ", true},
      {{"prog", "http://host/a.jpg"}, "http://host/a.jpg", false},
  };
  for (const Case& c : cases) {
    const CommandLine::Request request = CommandLine::Parse(c.arguments);
    EXPECT_EQ(request.Path, c.path) << c.arguments.join('|').toStdString();
    EXPECT_EQ(request.BringToFront, c.front) << c.arguments.join('|').toStdString();
  }
}

TEST(CommandLine, LongFormIsTheCleanAbsolutePathOfWhatExists) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
  ASSERT_TRUE(Touch(dir.filePath("a b.jpg")));
  EXPECT_EQ(CommandLine::LongForm(dir.filePath("sub/../a b.jpg")), dir.filePath("a b.jpg"));
  // A path that leads to nothing comes back unchanged, with its ".." still in it.
  EXPECT_EQ(CommandLine::LongForm(dir.filePath("sub/../gone.jpg")), dir.filePath("sub/../gone.jpg"));
  // The current folder belongs to the whole process, so it is put back before the result is
  // checked and before the temporary folder is removed.
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  const QString relative = CommandLine::LongForm("a b.jpg");
  QDir::setCurrent(previous);
  EXPECT_EQ(relative, dir.filePath("a b.jpg"));
}

TEST(BrowsingRules, PreviousAndNextWrapAroundTheFolder) {
  // From the last of five, 4 + 1 wraps to 0, and from 0 a step back gives 4. With nothing selected
  // (-1) both directions lead to the first picture, and an empty folder gives -1 whatever was
  // selected.
  struct Case {
    int selected, count, step, expected;
  } cases[] = {
      {4, 5, +1, 0}, {0, 5, -1, 4}, {2, 5, +1, 3}, {2, 5, -1, 1},
      {-1, 5, +1, 0}, {-1, 5, -1, 0}, {0, 1, +1, 0}, {3, 0, +1, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BrowsingRules::NeighbourIndex(c.selected, c.count, c.step), c.expected)
        << c.selected << " of " << c.count << " step " << c.step;
}

TEST(BrowsingRules, HandedOverPathStopsAtTheZeroAndAtTheSentLength) {
  CopyData data;
  // The length must be given, or the array would end at the zero. The path takes 12 bytes, as Ü
  // needs two in UTF-8; the zero and the seven letters of "garbage" make 20.
  data.lpData = QByteArray("/p/Über.jpg\0garbage", 20);
  EXPECT_EQ(BrowsingRules::HandedOverPath(data), QString::fromUtf8("/p/Über.jpg"));
  // Without a zero in the data, its length alone ends the path.
  data.lpData = QByteArray("/p/no-zero.jpg");
  EXPECT_EQ(BrowsingRules::HandedOverPath(data), "/p/no-zero.jpg");
  data.lpData.clear();
  EXPECT_TRUE(BrowsingRules::HandedOverPath(data).isEmpty());
}

TEST(BrowsingRules, DeviceRemovalMovesToMyPicturesOnlyWhenThePictureIsGone) {
  QTemporaryDir dir;
  ASSERT_TRUE(Touch(dir.filePath("here.jpg")));
  const QString pictures = dir.filePath("Pictures");
  EXPECT_EQ(BrowsingRules::FolderAfterDeviceRemoval(dir.filePath("gone.jpg"), pictures), pictures);
  // No open picture counts as a picture that is gone.
  EXPECT_EQ(BrowsingRules::FolderAfterDeviceRemoval(QString(), pictures), pictures);
  // An empty result means that the window stays where it is: either the picture still exists or,
  // as in the next check, there is no pictures folder to go to.
  EXPECT_TRUE(BrowsingRules::FolderAfterDeviceRemoval(dir.filePath("here.jpg"), pictures).isEmpty());
  EXPECT_TRUE(BrowsingRules::FolderAfterDeviceRemoval(dir.filePath("gone.jpg"), QString()).isEmpty());
}

TEST(BrowsingRules, FolderOfDropsTheName) {
  EXPECT_EQ(BrowsingRules::FolderOf("/p/q/a.jpg"), "/p/q");
  // The root keeps its slash, while a bare name has no folder and gives an empty string, not ".".
  EXPECT_EQ(BrowsingRules::FolderOf("/a.jpg"), "/");
  EXPECT_EQ(BrowsingRules::FolderOf("a.jpg"), "");
}
