/*
 * Checks how a folder becomes a list of items, from matching extensions up to a collection that
 * follows its folder. The collection tests build a folder on disk, point a collection at it with
 * SetDirectory and compare the captions in list order. Later changes reach the collection in two
 * ways: the tests hand them to ChangeFile themselves, which fixes their order, or the controller's
 * watcher finds them, and then the test has to wait. The remaining tests take items without a
 * collection: their ID lists, the shared reading of an entry, and serials given out on several
 * threads.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "PhotoFolderTestSupport.h"
#include "itemviews/OxbGraphicContainer.h"
#include "itemviews/layouts/OxbExtensionList.h"
#include "itemviews/layouts/OxbFileController.h"
#include "itemviews/layouts/OxbFileFilters.h"
#include "itemviews/layouts/OxbPhotoFileCollection.h"
#include "itemviews/layouts/OxbPhotoFileItem.h"
#include "itemviews/layouts/OxbThreadFilesUpdating.h"

namespace {

// The pattern *.raf stands here twice; parsing keeps duplicates, and they do not change what
// matches.
const QString kMainWindowExtensions = QStringLiteral(
    "*.bmp;*.ico;*.wmf;*.emf;*.jpg;*.jpeg;*.gif;*.png;*.tif;*.tiff;*.pcx;*.tga;*.ras;*.crw;*.cr2;*.sr2;*.raf;*.dng;"
    "*.mef;*.nef;*.orf;*.arw;*.raf;*.pef;*.raw;*.rw2;*.dcr;*.kdc;*.bay;*.3fr;*.rwl;*.mrw;*.x3f;*.erf");

QStringList Captions(const OxbFileCollection& collection) {
  QStringList captions;
  // The cast is unchecked: it relies on the collection holding nothing but OxbStandardListItem
  // objects.
  for (int i = 0; i < collection.GetCount(); ++i)
    captions << static_cast<OxbStandardListItem*>(collection.GetItem(i))->Caption();
  return captions;
}

// The photo collection as the main window sets it up.
struct PhotoCollection {
  // Two separate settings take the same list: SetHasThumbFiles decides which files become picture
  // items, the filter decides which files are listed at all. Both are set before any directory, so
  // the first load already obeys them.
  PhotoCollection() {
    collection.SetHasThumbFiles(kMainWindowExtensions);
    collection.Filters()->SetExtensions(kMainWindowExtensions);
    collection.Filters()->SetShowFolders(false);
  }
  OxbFileItem* Item(int index) const { return static_cast<OxbFileItem*>(collection.GetItem(index)); }
  OxbPhotoFileCollection collection;
};

}  // namespace

// When the text has bars, only the part between the first and the second counts, so *.gif in the
// last section of the first case is dropped. Of " *.bmp ; jpg ; *jpg ; *. ; *.raf;*.raf" the
// entries jpg and *jpg go because they do not begin with "*."; "*." stays as an empty extension
// and raf stays twice. "*.*" moves to the front, and Matches depends on that place.
TEST(OxbExtensionList, KeepsOnlyStarDotPatternsOfTheFirstPatternSection) {
  struct Case {
    QString text;
    QStringList expected;
  };
  const Case cases[] = {
      {"Pictures|*.jpg;*.png|Others|*.gif", {"jpg", "png"}},
      {"*.jpg;*.*", {"*", "jpg"}},
      {" *.bmp ; jpg ; *jpg ; *. ; *.raf;*.raf", {"bmp", "", "raf", "raf"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(OxbExtensionList::Parse(c.text), c.expected);
  }
  // The way back to text: the entry "*" is written as "*.*", the others get "*." put before them.
  EXPECT_EQ(OxbExtensionList::ToText({"*", "jpg"}), "*.*;*.jpg");
  EXPECT_TRUE(OxbExtensionList::Matches({"jpg"}, "PHOTO.JPG"));
  EXPECT_FALSE(OxbExtensionList::Matches({"jpg"}, "README"));
  // An empty list accepts every name, and so does a list that begins with "*", even a name without
  // an extension such as README.
  EXPECT_TRUE(OxbExtensionList::Matches({}, "README"));
  EXPECT_TRUE(OxbExtensionList::Matches({"*"}, "README"));
  EXPECT_FALSE(OxbExtensionList::Matches({"jpg", "*"}, "README"));  // "*" after others still needs an extension
  EXPECT_TRUE(OxbExtensionList::Matches({"jpg", "*"}, "a.txt"));
  // Names as the file system gives them: only the part after the last dot counts, decoded when it is not ASCII.
  EXPECT_TRUE(OxbExtensionList::MatchesNative({"jpg"}, "PHOTO.JPG"));
  EXPECT_FALSE(OxbExtensionList::MatchesNative({"jpg"}, "photo.jpg.txt"));
  EXPECT_FALSE(OxbExtensionList::MatchesNative({"jpg"}, "photo."));
  EXPECT_TRUE(OxbExtensionList::MatchesNative({"jpg"}, ".jpg"));
  // The name is UTF-8 and its extension is an upper-case umlaut followed by B, so the match needs
  // case folding beyond ASCII. The literal is split before the B because B is a hex digit and
  // would otherwise be read as part of the escape.
  EXPECT_TRUE(OxbExtensionList::MatchesNative({"\u00e4b"}, QByteArrayView("na\xc3\xafve.\xc3\x84" "B")));
  EXPECT_FALSE(OxbExtensionList::MatchesNative({"ab"}, QByteArrayView("x.\xc3\x84" "B")));
  // ASCII extensions against entries of every kind: case, letters against other characters, and an entry whose
  // non-ASCII character folds to an ASCII letter (the Kelvin sign).
  struct Native {
    QStringList list;
    const char* name;
    bool matches;
  };
  // The characters @ (0x40) and ` (0x60) differ only in the bit 0x20, just as upper and lower case
  // letters do, and so do [ and {. Folding case by that bit alone would make "g@f" match "g`f", so
  // it may be applied to letters only. The entry "*x" is no wildcard: it does not match raw, and
  // only an entry that is exactly "*" stands for any extension.
  const Native natives[] = {
      {{"jpeg", "JPG"}, "a.jPg", true},    {{"tif"}, "a.tiff", false},      {{"png"}, "a.p_g", false},
      {{"g@f"}, "a.g`f", false},          {{"a[b"}, "a.A{B", false},       {{"\u212Aa"}, "a.kA", true},
      {{"x\u00e9"}, "a.xe", false},        {{"bmp", "*"}, "a.raw", true},   {{"c"}, "a.C", true},
      {{"*x"}, "a.raw", false},           {{"*x", "x"}, "a.x", true},
  };
  for (const Native& c : natives) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OxbExtensionList::MatchesNative(c.list, c.name), c.matches);
  }
}

TEST(OxbFileCollection, ListsTheFolderByNameWithPhotoItemsForPictures) {
  PictureFolder folder;
  folder.AddPicture("img10.jpg");
  folder.AddPicture("img2.PNG");
  folder.AddPicture("Blank name ä.jpg");
  folder.AddFile("notes.txt");
  folder.AddFile("README");
  folder.AddFolder("holiday.jpg");  // a folder, even with a picture's name
  PhotoCollection photos;
  photos.collection.SetDirectory(folder.Path());
  // Digits are compared as numbers, so img2 comes before img10; comparing character by character
  // would put img10 first. The two text files fall to the extension filter, the folder to
  // SetShowFolders(false).
  EXPECT_EQ(Captions(photos.collection), (QStringList{"Blank name ä.jpg", "img2.PNG", "img10.jpg"}));
  for (int i = 0; i < photos.collection.GetCount(); ++i)
    EXPECT_NE(dynamic_cast<OxbPhotoFileItem*>(photos.Item(i)), nullptr) << i;
  // The lookup ignores case when no name fits exactly, and gives -1 for a name that is not listed.
  EXPECT_EQ(photos.collection.IndexOf(QStringLiteral("IMG2.png")), 1);
  EXPECT_EQ(photos.collection.IndexOf(QStringLiteral("img3.png")), -1);
  EXPECT_EQ(photos.Item(2)->GetFileName(true), QDir(folder.Path()).filePath("img10.jpg"));
}

TEST(OxbFileCollection, FindsTheFileOfExactlyThatNameBesideOnesDifferingInCase) {
  PictureFolder folder;
  folder.AddPicture("Shot.jpg");
  folder.AddPicture("shot.jpg");
  folder.AddPicture("other.JPG");
  PhotoCollection photos;
  photos.collection.SetDirectory(folder.Path());
  ASSERT_EQ(Captions(photos.collection), (QStringList{"other.JPG", "Shot.jpg", "shot.jpg"}));
  // An exact match wins over an earlier one that differs in case: "shot.jpg" gives 2, although
  // "Shot.jpg" at 1 would fit when case is ignored. "SHOT.JPG" fits neither exactly and gets the
  // first of the two, 1.
  const struct {
    const char* name;
    int index;
  } cases[] = {{"Shot.jpg", 1}, {"shot.jpg", 2}, {"SHOT.JPG", 1}, {"other.jpg", 0}, {"none.jpg", -1}};
  for (const auto& c : cases) EXPECT_EQ(photos.collection.IndexOf(QString::fromUtf8(c.name)), c.index) << c.name;
}

TEST(OxbFileCollection, FiltersDecideWhichEntriesShowAndWhichArePictures) {
  PictureFolder folder;
  folder.AddPicture("a.jpg");
  folder.AddFile(".b.jpg");
  folder.AddFile("c.txt");
  folder.AddFile("d");
  folder.AddFolder("e");
  // Leaving only the owner's read permission makes f.jpg the read-only entry that
  // SetShowReadOnly(false) has to remove below.
  QFile::setPermissions(folder.AddFile("f.jpg"), QFile::ReadOwner);

  // A plain collection with its default filters shows folders, hidden files and read-only files
  // alike, with the folder first.
  OxbFileCollection collection;
  collection.SetDirectory(folder.Path());
  EXPECT_EQ(Captions(collection), (QStringList{"e", ".b.jpg", "a.jpg", "c.txt", "d", "f.jpg"}));
  EXPECT_EQ(dynamic_cast<OxbImageFileItem*>(collection.GetItem(0)), nullptr);  // folders never are pictures
  EXPECT_NE(dynamic_cast<OxbImageFileItem*>(collection.GetItem(2)), nullptr);
  EXPECT_EQ(dynamic_cast<OxbImageFileItem*>(collection.GetItem(3)), nullptr);

  // No Refresh follows the filter changes: the list must obey a new filter by itself.
  collection.Filters()->SetShowHidden(false);
  EXPECT_EQ(Captions(collection), (QStringList{"e", "a.jpg", "c.txt", "d", "f.jpg"}));
  collection.Filters()->SetShowReadOnly(false);
  collection.Filters()->SetShowFolders(false);
  EXPECT_EQ(Captions(collection), (QStringList{"a.jpg", "c.txt", "d"}));
  collection.Filters()->SetShowFiles(false);
  EXPECT_EQ(collection.GetCount(), 0);

  // Every file a picture: "*.*" in the list; a folder still is not one.
  collection.Filters()->SetShowFiles(true);
  collection.Filters()->SetShowFolders(true);
  collection.SetHasThumbFiles(QStringLiteral("*.jpg;*.*"));
  EXPECT_EQ(collection.GetHasThumbFiles(), "*.*;*.jpg");
  collection.Refresh();
  // Hidden and read-only files are still filtered out, so the list is e, a.jpg, c.txt and d: four
  // entries, three of them pictures. The file d counts although it has no extension, because "*"
  // now leads the list.
  int pictures = 0;
  for (int i = 0; i < collection.GetCount(); ++i) pictures += dynamic_cast<OxbImageFileItem*>(collection.GetItem(i)) != nullptr;
  EXPECT_EQ(pictures, collection.GetCount() - 1);

  // An event has the last word.
  collection.OnGetHasThumb = [](QObject*, const QString& name, bool& accept) { accept = name == "c.txt"; };
  collection.Refresh();
  EXPECT_NE(dynamic_cast<OxbImageFileItem*>(collection.GetItem(collection.IndexOf(QStringLiteral("c.txt")))), nullptr);
  EXPECT_EQ(dynamic_cast<OxbImageFileItem*>(collection.GetItem(collection.IndexOf(QStringLiteral("a.jpg")))), nullptr);
}

TEST(OxbFileCollection, SetDirectoryIgnoresTheSameNameAndEmptiesOnNoName) {
  PictureFolder folder;
  folder.AddPicture("a.jpg");
  OxbFileCollection collection;
  collection.SetDirectory(folder.Path());
  ASSERT_EQ(collection.GetCount(), 1);
  OxbItem* first = collection.GetItem(0);
  collection.SetDirectory(folder.Path());
  EXPECT_EQ(collection.GetItem(0), first);  // not loaded again

  collection.SetDirectory(QString());
  EXPECT_EQ(collection.GetCount(), 0);
  // Without a directory there is no folder list either, and the Refresh that follows must cope
  // with that and leave the collection empty.
  EXPECT_EQ(collection.FolderPidl(), nullptr);
  collection.Refresh();
  EXPECT_EQ(collection.GetCount(), 0);

  collection.SetDirectory(QStringLiteral("mycomputer"));  // not the special name: a path that does not parse
  EXPECT_EQ(collection.GetCount(), 0);
  collection.SetDirectory(QStringLiteral("MyComputer"));
  // What is listed here depends on the machine, so only the presence of entries can be checked.
  EXPECT_GT(collection.GetCount(), 0);  // the places of the desktop: home, file system, drives
  EXPECT_FALSE(collection.CanLevelUp());
}

TEST(OxbFileCollection, LevelUpShowsTheParentAndRemembersItsName) {
  PictureFolder folder;
  const QString child = folder.AddFolder("child");
  folder.AddPicture("child/inner.jpg");
  folder.AddPicture("outer.jpg");
  OxbFileCollection collection;
  collection.SetDirectory(child);
  ASSERT_EQ(Captions(collection), QStringList{"inner.jpg"});
  ASSERT_TRUE(collection.CanLevelUp());
  collection.LevelUp();
  EXPECT_EQ(Captions(collection), (QStringList{"child", "outer.jpg"}));
  // Directory() has to move along with the list. If it still named the child, the
  // SetDirectory(child) below would count as the same name and be ignored, leaving the parent on
  // show.
  EXPECT_EQ(collection.Directory(), QDir::cleanPath(folder.Path()));
  // Going back to the folder that was shown before is a change.
  collection.SetDirectory(child);
  EXPECT_EQ(Captions(collection), QStringList{"inner.jpg"});
}

TEST(OxbFileCollection, CaptionContentRecaptionsEveryItem) {
  PictureFolder folder;
  folder.AddPicture("a.jpg");
  OxbFileCollection collection;
  collection.SetDirectory(folder.Path());
  // The new captions must appear on the items already loaded; nothing is refreshed in between.
  collection.SetCaptionContent(cckFullPath);
  EXPECT_EQ(Captions(collection), QStringList{QDir(folder.Path()).filePath("a.jpg")});
  collection.SetCaptionContent(cckFullName);
  EXPECT_EQ(Captions(collection), QStringList{"a.jpg"});
}

TEST(OxbFileCollection, FollowsChangesOfItsFolder) {
  PictureFolder folder;
  folder.AddPicture("b.jpg");
  folder.AddPicture("c.jpg");
  PhotoCollection photos;
  OxbFileCollection& collection = photos.collection;
  collection.SetDirectory(folder.Path());
  // Release gives up the test's own reference. From then on the pointer serves only for a
  // comparison, which shows that the item still has its thumbnail after the rename.
  auto* thumb = new OxbBitmapContainer;
  photos.Item(0)->SetGraphicContainer(thumb);
  thumb->Release();
  OxbFileItem* b = photos.Item(0);
  // Reports a change as the watcher would, by action code and full path: 1 for a file that
  // appeared, 2 for one that went, 4 and 5 for the old and the new name of a rename.
  const auto change = [&](int action, const QString& name) { collection.ChangeFile(nullptr, action, folder.FilePath(name)); };

  folder.AddPicture("a.jpg");
  change(1, "a.jpg");
  EXPECT_EQ(Captions(collection), (QStringList{"b.jpg", "c.jpg", "a.jpg"}));  // appended, not sorted in
  change(1, "a.jpg");
  EXPECT_EQ(collection.GetCount(), 3);  // reported twice, listed once

  ASSERT_TRUE(QFile::rename(folder.FilePath("b.jpg"), folder.FilePath("renamed.jpg")));
  // A rename comes as two reports that belong together: 4 gives the name to remember, 5 applies
  // the new name to the item that had it. The item object stays the same and keeps its place and
  // thumbnail, which removing and adding it would lose.
  change(4, "b.jpg");
  change(5, "renamed.jpg");
  EXPECT_EQ(photos.Item(0), b);
  EXPECT_EQ(b->Caption(), "renamed.jpg");
  EXPECT_EQ(b->GraphicContainer(), thumb);

  // The remembered old name served that rename only.
  folder.AddPicture("x.jpg");
  change(5, "x.jpg");
  // x.jpg exists on disk and still is not listed: a new name without an old one before it adds
  // nothing.
  EXPECT_EQ(Captions(collection), (QStringList{"renamed.jpg", "c.jpg", "a.jpg"}));

  change(2, "C.JPG");  // removal compares names exactly
  EXPECT_EQ(collection.GetCount(), 3);
  change(2, "c.jpg");
  EXPECT_EQ(Captions(collection), (QStringList{"renamed.jpg", "a.jpg"}));

  // A rename onto an existing name replaces that file: its item goes.
  ASSERT_TRUE(QFile::remove(folder.FilePath("a.jpg")));
  ASSERT_TRUE(QFile::rename(folder.FilePath("renamed.jpg"), folder.FilePath("a.jpg")));
  change(4, "renamed.jpg");
  change(5, "a.jpg");
  EXPECT_EQ(Captions(collection), QStringList{"a.jpg"});
  // The surviving item is the one that was renamed, not the one that was listed as a.jpg before.
  EXPECT_EQ(photos.Item(0), b);

  // Changes of another folder are not this collection's.
  PictureFolder other;
  other.AddPicture("z.jpg");
  collection.ChangeFile(nullptr, 1, other.FilePath("z.jpg"));
  // This collection lists an a.jpg too, so only the folder part of the path keeps its item from
  // being removed.
  collection.ChangeFile(nullptr, 2, other.FilePath("a.jpg"));
  EXPECT_EQ(Captions(collection), QStringList{"a.jpg"});
}

TEST(OxbFileCollection, SortPutsAppendedFilesInShellOrderOrTheCallersOrder) {
  PictureFolder folder;
  folder.AddPicture("b.jpg");
  folder.AddPicture("d.jpg");
  OxbFileCollection collection;
  collection.SetDirectory(folder.Path());
  folder.AddPicture("a.jpg");
  folder.AddPicture("c10.jpg");
  folder.AddPicture("c9.jpg");
  for (const char* name : {"c10.jpg", "a.jpg", "c9.jpg"}) collection.ChangeFile(nullptr, 1, folder.FilePath(name));
  EXPECT_EQ(Captions(collection), (QStringList{"b.jpg", "d.jpg", "c10.jpg", "a.jpg", "c9.jpg"}));
  collection.Sort();
  EXPECT_EQ(Captions(collection), (QStringList{"a.jpg", "b.jpg", "c9.jpg", "c10.jpg", "d.jpg"}));
  // A negative result puts the first item ahead, so negating the comparison sorts downwards. It
  // compares characters, not numbers: "c10" is less than "c9" because 1 is less than 9, and
  // reversed that puts c9 before c10.
  collection.OnCompare = [](QObject*, const ShellFolder*, OxbItem* first, OxbItem* second) {
    return -QString::compare(static_cast<OxbFileItem*>(first)->Caption(), static_cast<OxbFileItem*>(second)->Caption());
  };
  collection.Sort();
  EXPECT_EQ(Captions(collection), (QStringList{"d.jpg", "c9.jpg", "c10.jpg", "b.jpg", "a.jpg"}));
}

TEST(OxbFileCollection, PicksUpFilesAsTheyAppearAndGo) {
  PictureFolder folder;
  PhotoCollection photos;
  photos.collection.SetDirectory(folder.Path());
  // The files must not be made before the watch is in place, since only changes from then on are
  // reported.
  ASSERT_TRUE(WaitUntil([&] { return photos.collection.Controller()->Watcher()->Watching(); }));
  folder.AddPicture("new.jpg");
  folder.AddFile("ignored.txt");
  ASSERT_TRUE(WaitUntil([&] { return photos.collection.GetCount() == 1; }));
  EXPECT_EQ(Captions(photos.collection), QStringList{"new.jpg"});
  QFile::remove(folder.FilePath("new.jpg"));
  ASSERT_TRUE(WaitUntil([&] { return photos.collection.GetCount() == 0; }));
}

TEST(OxbFileItem, WithoutAListHasNoIconNoNameAndNoAttributes) {
  OxbFileItem item;
  EXPECT_EQ(item.IconIndex(), -1);
  EXPECT_EQ(item.GetFileName(true), QString());
  EXPECT_FALSE(item.IsFolder() || item.IsHidden() || item.IsReadOnly() || item.IsShortcut() || item.IsCompressed());
  PictureFolder folder;
  // release() gives the list up to the item, which owns it from SetPidl on; the raw pointer is
  // kept to pass the same list in again.
  PItemIDList pidl = ShellFolder::Desktop()->ParseDisplayName(folder.AddPicture("a.jpg")).release();
  item.SetPidl(pidl);
  EXPECT_EQ(item.Caption(), "a.jpg");
  EXPECT_GE(item.IconIndex(), 0);
  item.SetPidl(pidl);  // its own list again: kept, not freed
  EXPECT_EQ(item.Pidl(), pidl);
  EXPECT_EQ(item.GetFileName(false), "a.jpg");
}

TEST(OxbFileItem, AnEntryReadOnceServesOnlyItsOwnListAndOnlyWhileTheReadLives) {
  auto entry = [](const char* name) {
    return ItemIDs::FromPayloads({ShellItemData::MakeEntry(false, name, false).Encode()});
  };
  // Copies the name out of the view, so the result does not depend on the list or the reading
  // staying alive. A list that cannot be read gives an empty name.
  auto nameOf = [](PCItemIDList list) {
    const std::optional<ShellItemData::View> read = OxbFileItem::EntryOf(list);
    return read ? read->name.toByteArray() : QByteArray();
  };
  UniquePidl first = entry("first.jpg");
  const UniquePidl other = entry("other.png");
  const UniquePidl original = entry("new.jpg");
  // Remembered before the list is freed, and used only to say in a failure message whether the
  // address was the same.
  const PCItemIDList where = first.get();
  {
    // While this object lives, the entry of the first list may be answered from the shared
    // reading. The lookup for the other list shows that the answer is tied to the list asked
    // about.
    const OxbFileItem::SharedEntryRead read(first.get());
    EXPECT_EQ(nameOf(first.get()), "first.jpg");
    EXPECT_EQ(nameOf(other.get()), "other.png");
  }
  // A list made where the first one was freed is read for itself.
  first.reset();
  const UniquePidl later = ItemIDs::Copy(original.get());  // a block of the same size class: mostly the same address
  EXPECT_EQ(nameOf(later.get()), "new.jpg") << (later.get() == where ? "at the freed list's address" : "elsewhere");
}

TEST(OxbImageFileItem, NoTwoItemsShareASerialWhateverThreadMadeThem) {
  constexpr int kThreads = 4, kEach = 5000;  // more than one range of serials per thread
  // Each thread appends only to its own inner vector, and the outer one has its full size before
  // the threads start, so no lock is needed. The results are read only after all threads are
  // joined.
  std::vector<std::vector<quint64>> serials(kThreads);
  std::vector<std::thread> makers;
  for (int t = 0; t < kThreads; ++t)
    makers.emplace_back([&serials, t] {
      for (int i = 0; i < kEach; ++i) {
        // Freed at once, so that the next item is likely made where this one was.
        const std::unique_ptr<OxbImageFileItem> item = std::make_unique<OxbImageFileItem>();
        serials[size_t(t)].push_back(item->Serial());
      }
    });
  for (std::thread& maker : makers) maker.join();
  std::vector<quint64> all;
  for (const std::vector<quint64>& some : serials) all.insert(all.end(), some.begin(), some.end());
  all.push_back(OxbImageFileItem().Serial());
  // Sorting the 20001 serials (4 times 5000 and one from the main thread) makes equal ones
  // neighbours, so a single pass finds a duplicate. It also puts the smallest in front, so
  // checking that one for 0 covers all.
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
  EXPECT_NE(all.front(), 0u);  // 0 is what a request without an item records
}
