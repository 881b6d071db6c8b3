/*
 * Drives the shell namespace from the desktop down over a temporary file tree: names are parsed
 * into item lists, lists are bound to folders, and folders enumerate their items again. Lists that
 * start at the desktop are absolute and are asked of the desktop; lists that a folder enumerates
 * are relative to it unless a prefix is passed. The tests check that both routes to an item agree,
 * and that answers follow the disk at the time of the question, so several of them change the tree
 * between parsing a name and using its list.
 */
#include "platform/shellnamespace/ShellFolder.h"
#include "platform/shellnamespace/ShellItemData.h"

#include "common/ShellTestTree.h"
#include "common/Unprivileged.h"

#include <QFile>
#include <QScopeGuard>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// GoogleTest makes a new object for each test, so files that one test adds or removes are not seen
// by the next.
class ShellFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tree.IsValid());
    // These come on top of what the tree brings itself, such as home/Pictures and the mounted
    // drives, which the expected lists below include.
    for (const char* folder : {"home/Photos/2024", "home/Empty", "home/.config", "home/Docs"})
      ASSERT_TRUE(tree.MakeDir(QString::fromLatin1(folder)));
    for (const char* file : {"home/file2.jpg", "home/file10.jpg", "home/File1.jpg", "home/.hidden", "home/Docs/a.txt"})
      ASSERT_TRUE(tree.WriteFile(QString::fromLatin1(file)));
  }

  QStringList Names(const ShellFolderPtr& folder, quint32 flags) const {
    std::vector<UniquePidl> items;
    // The marker keeps a failed enumeration apart from an empty folder, which gives an empty list.
    if (!folder->EnumObjects(flags, items)) return {QStringLiteral("<failed>")};
    QStringList names;
    for (const UniquePidl& item : items) {
      QString name;
      folder->GetDisplayNameOf(item.get(), ShellName::InFolder, name);
      names << name;
    }
    return names;
  }

  // The list must be absolute, since it is the desktop that is asked. The result of the call is
  // dropped, and the callers compare the text instead.
  QString ParsingName(PCItemIDList absolute) const {
    QString name;
    desktop->GetDisplayNameOf(absolute, ShellName::ForParsing, name);
    return name;
  }

  // Members are built in the order they are declared, so the tree stands before the desktop is
  // asked for, and it outlives the desktop pointer.
  ShellTestTree tree;
  ShellFolderPtr desktop = ShellFolder::Desktop();
};

TEST_F(ShellFolderTest, DesktopShowsHomePicturesTheFileSystemAndMountedDrives) {
  EXPECT_EQ(Names(desktop, ShellEnum::Folders),
            (QStringList{"Home", "Pictures", "File System", "cdrom", "net", "usb"}));
  EXPECT_TRUE(Names(desktop, ShellEnum::NonFolders).isEmpty());  // the RAM disk is no drive of the desktop

  std::vector<UniquePidl> places;
  ASSERT_TRUE(desktop->EnumObjects(ShellEnum::Folders, places));
  EXPECT_EQ(ParsingName(places[0].get()), tree.Path("home"));
  // "File System" leads to a folder of the tree here and not to the real root, so the test does
  // not depend on the machine.
  EXPECT_EQ(ParsingName(places[2].get()), tree.Path("root"));
}

TEST_F(ShellFolderTest, FolderListsFoldersFirstInNaturalOrderAndHidesHiddenUnlessAsked) {
  UniquePidl home = desktop->ParseDisplayName(tree.Path("home"));
  ShellFolderPtr folder = desktop->BindToObject(home.get());
  ASSERT_TRUE(folder);
  const quint32 all = ShellEnum::Folders | ShellEnum::NonFolders;
  EXPECT_EQ(Names(folder, all),
            (QStringList{"Docs", "Empty", "Photos", "Pictures", "File1.jpg", "file2.jpg", "file10.jpg"}));
  // The dot sorts before letters, so .config heads the folders once hidden items are asked for.
  EXPECT_EQ(Names(folder, all | ShellEnum::IncludeHidden).first(), QStringLiteral(".config"));
  EXPECT_TRUE(Names(folder, all | ShellEnum::IncludeHidden).contains(QStringLiteral(".hidden")));
  EXPECT_EQ(Names(folder, ShellEnum::NonFolders).size(), 3);
}

TEST_F(ShellFolderTest, ParsingTakesTheDeepestPlaceAndNamesRoundTrip) {
  struct Case {
    // For home/Photos/2024 the items are the home place, Photos and 2024, so 3. Pictures lies in
    // home too but is a place of its own; the deepest place wins and leaves 1 item.
    QString path;
    int items;  // the place plus one item per name below it
  } cases[] = {{tree.Path("home/Photos/2024"), 3}, {tree.Path("home/Pictures"), 1}, {tree.Path("usb"), 1},
               {tree.Path("home/Docs/a.txt"), 3}, {tree.Path("root"), 1}};
  for (const Case& c : cases) {
    // The added slash must not become an item or come back in the parsing name, and it is accepted
    // after a file as well.
    UniquePidl list = desktop->ParseDisplayName(c.path + QStringLiteral("/"));
    ASSERT_TRUE(list) << c.path.toStdString();
    EXPECT_EQ(ItemIDs::Count(list.get()), c.items) << c.path.toStdString();
    EXPECT_EQ(ParsingName(list.get()), c.path);
  }
  QString name;
  UniquePidl file = desktop->ParseDisplayName(tree.Path("home/Docs/a.txt"));
  EXPECT_TRUE(desktop->GetDisplayNameOf(file.get(), ShellName::Normal, name));
  EXPECT_EQ(name, QStringLiteral("a.txt"));
}

// Names that all have the letters-then-number shape are ordered by their numbers first; names whose numbers tie
// (leading zeros, other extensions, other case) still meet the full comparison. One name of another shape orders
// the folder the general way, which must agree.
TEST_F(ShellFolderTest, NumberedNamesOrderAsTheFullComparisonOrdersThem) {
  ASSERT_TRUE(tree.MakeDir("home/Numbered/Roll_10"));
  ASSERT_TRUE(tree.MakeDir("home/Numbered/Roll_2"));
  for (const char* file : {"IMG_10.jpg", "IMG_9.jpg", "IMG_0009.png", "IMG_009.jpg", "img_9.JPG", "DSC_2.jpg",
                           "Z_1.jpg", "IMG_300.jpg", "IMG_70000.jpg", "IMG_1000000000.jpg"})
    ASSERT_TRUE(tree.WriteFile(QStringLiteral("home/Numbered/") + QString::fromLatin1(file)));
  // Four names carry the number 9. The extension puts the png last among them, and the other
  // three, equal in the full comparison, follow in the order of their characters: '0' before '9',
  // then 'I' before 'i'.
  const QStringList expected{"Roll_2",      "Roll_10",     "DSC_2.jpg",     "IMG_009.jpg",
                             "IMG_9.jpg",   "img_9.JPG",   "IMG_0009.png",  "IMG_10.jpg",
                             "IMG_300.jpg", "IMG_70000.jpg", "IMG_1000000000.jpg", "Z_1.jpg"};
  ShellFolderPtr numbered = desktop->BindToObject(desktop->ParseDisplayName(tree.Path("home/Numbered")).get());
  ASSERT_TRUE(numbered);
  const quint32 all = ShellEnum::Folders | ShellEnum::NonFolders;
  EXPECT_EQ(Names(numbered, all), expected);

  // The same folder object is asked again and has to see the new file. Its name has no number, and
  // it belongs just before Z_1.jpg, as case plays no part.
  ASSERT_TRUE(tree.WriteFile("home/Numbered/notes.txt"));
  QStringList general = expected;
  general.insert(general.indexOf("Z_1.jpg"), QStringLiteral("notes.txt"));
  EXPECT_EQ(Names(numbered, all), general);
}

TEST_F(ShellFolderTest, NamesThatNameNothingDoNotParse) {
  // These cover a missing name, a name below a file, a relative path, an empty text, an unknown
  // class name and a folder outside the places.
  for (const QString& bad : {tree.Path("home/missing"), tree.Path("home/Docs/a.txt/below"), QStringLiteral("relative/path"),
                             QString(), QStringLiteral("::NoSuchPlace"), tree.Path()})  // the temp folder lies above every place
    EXPECT_FALSE(desktop->ParseDisplayName(bad)) << bad.toStdString();
}

TEST_F(ShellFolderTest, VirtualItemsHaveClassNamesAndNoPath) {
  UniquePidl network = desktop->ParseDisplayName(QStringLiteral("::Network"));
  ASSERT_TRUE(network);
  EXPECT_EQ(ParsingName(network.get()), QStringLiteral("::Network"));
  // Without a path there is no directory to open, so binding fails although the list itself is
  // valid.
  EXPECT_TRUE(desktop->PathOf(network.get()).isEmpty());
  EXPECT_FALSE(desktop->BindToObject(network.get()));

  UniquePidl self = desktop->ParseDisplayName(ShellFolder::DesktopParsingName());
  ASSERT_TRUE(self);
  // The desktop is the start of every absolute list, so its own list has no items, and binding to
  // it gives the desktop again.
  EXPECT_TRUE(ItemIDs::IsEmpty(self.get()));
  EXPECT_TRUE(desktop->BindToObject(self.get())->IsDesktop());
}

TEST_F(ShellFolderTest, ParsedAndEnumeratedListsOfOneItemCompareEqual) {
  UniquePidl photosParent = desktop->ParseDisplayName(tree.Path("home"));
  ShellFolderPtr home = desktop->BindToObject(photosParent.get());
  std::vector<UniquePidl> items;
  ASSERT_TRUE(home->EnumObjects(ShellEnum::Folders, items));
  // The folders come as Docs, Empty, Photos, Pictures, so index 2 is Photos. The item is relative
  // to home and needs the parent's list in front before the desktop can compare it.
  UniquePidl enumerated = ItemIDs::Concat(photosParent.get(), items[2].get());  // Photos
  UniquePidl parsed = desktop->ParseDisplayName(tree.Path("home/Photos"));
  EXPECT_EQ(desktop->CompareIDs(0, enumerated.get(), parsed.get()), 0);

  UniquePidl docs = desktop->ParseDisplayName(tree.Path("home/Docs"));
  EXPECT_LT(desktop->CompareIDs(0, docs.get(), parsed.get()), 0);
  EXPECT_GT(desktop->CompareIDs(0, parsed.get(), docs.get()), 0);
  EXPECT_LT(desktop->CompareIDs(0, photosParent.get(), parsed.get()), 0);  // a parent before its children

  // Enumerated with the folder's list for a prefix, the lists are absolute already.
  std::vector<UniquePidl> absolute;
  // The prefix takes the place of the separate Concat above and must give the same bytes.
  ASSERT_TRUE(home->EnumObjects(ShellEnum::Folders, absolute, photosParent.get()));
  ASSERT_EQ(absolute.size(), items.size());
  EXPECT_TRUE(ItemIDs::Equal(absolute[2].get(), enumerated.get()));
}

TEST_F(ShellFolderTest, NamesDifferingOnlyInCaseAreDifferentItems) {
  // Sorting disregards case, but identity must not: a result of 0 here would make two files on
  // disk pass for one item.
  ASSERT_TRUE(tree.WriteFile("home/Docs/A.txt"));
  UniquePidl lower = desktop->ParseDisplayName(tree.Path("home/Docs/a.txt"));
  UniquePidl upper = desktop->ParseDisplayName(tree.Path("home/Docs/A.txt"));
  EXPECT_NE(desktop->CompareIDs(0, lower.get(), upper.get()), 0);
}

TEST_F(ShellFolderTest, AttributesFollowTheFileSystem) {
  ASSERT_EQ(::symlink(tree.NativePath("home/Photos").constData(), tree.NativePath("home/PhotoLink").constData()), 0);
  ASSERT_TRUE(tree.WriteFile("home/locked.txt"));
  // Mode 0444 has no write bit for anyone, which is what must show as ReadOnly.
  ASSERT_EQ(::chmod(tree.NativePath("home/locked.txt").constData(), 0444), 0);

  const quint32 mask = ShellAttr::Folder | ShellAttr::HasSubFolder | ShellAttr::Link | ShellAttr::ReadOnly |
                       ShellAttr::Hidden | ShellAttr::FileSystem;
  struct Case {
    const char* rel;
    quint32 expected;
  } cases[] = {
      {"home/Photos", ShellAttr::Folder | ShellAttr::HasSubFolder | ShellAttr::FileSystem},
      {"home/Empty", ShellAttr::Folder | ShellAttr::FileSystem},
      {"home/PhotoLink", ShellAttr::Folder | ShellAttr::HasSubFolder | ShellAttr::Link | ShellAttr::FileSystem},
      {"home/locked.txt", ShellAttr::ReadOnly | ShellAttr::FileSystem},
      {"home/.config", ShellAttr::Folder | ShellAttr::Hidden | ShellAttr::FileSystem},
  };
  for (const Case& c : cases) {
    UniquePidl list = desktop->ParseDisplayName(tree.Path(QString::fromLatin1(c.rel)));
    ASSERT_TRUE(list) << c.rel;
    // The value goes in as the question and comes out as the answer, so it is set anew for each
    // case. Bits left out of the mask are not compared.
    quint32 attributes = mask;
    ASSERT_TRUE(desktop->GetAttributesOf(list.get(), attributes)) << c.rel;
    EXPECT_EQ(attributes, c.expected) << c.rel;
  }
}

TEST_F(ShellFolderTest, VanishedItemsRefuseQuestionsWithoutHarm) {
  UniquePidl list = desktop->ParseDisplayName(tree.Path("home/Docs/a.txt"));
  // The list was made while the file existed; from here on, questions that need the disk must
  // fail, while those answered from the list still work.
  ASSERT_TRUE(QFile::remove(tree.Path("home/Docs/a.txt")));
  quint32 attributes = ShellAttr::Folder;
  EXPECT_FALSE(desktop->GetAttributesOf(list.get(), attributes));
  ShellFindData data;
  EXPECT_FALSE(desktop->GetFindData(list.get(), data));
  QString name;
  EXPECT_TRUE(desktop->GetDisplayNameOf(list.get(), ShellName::Normal, name));  // names live in the list

  UniquePidl folder = desktop->ParseDisplayName(tree.Path("home/Docs"));
  ASSERT_TRUE(QDir(tree.Path("home/Docs")).removeRecursively());
  EXPECT_FALSE(desktop->BindToObject(folder.get()));
}

TEST_F(ShellFolderTest, BrokenLinksAreFilesThatAreLinks) {
  ASSERT_EQ(::symlink("/nonexistent/target", tree.NativePath("home/Docs/dangling").constData()), 0);
  UniquePidl docs = desktop->ParseDisplayName(tree.Path("home/Docs"));
  ShellFolderPtr folder = desktop->BindToObject(docs.get());
  EXPECT_EQ(Names(folder, ShellEnum::NonFolders), (QStringList{"a.txt", "dangling"}));
  UniquePidl link = folder->ParseDisplayName(QStringLiteral("dangling"));
  ASSERT_TRUE(link);
  // Both bits are asked for and only Link may remain: with no target to follow, the item is no
  // folder and cannot be entered.
  quint32 attributes = ShellAttr::Folder | ShellAttr::Link;
  ASSERT_TRUE(folder->GetAttributesOf(link.get(), attributes));
  EXPECT_EQ(attributes, ShellAttr::Link);
  EXPECT_FALSE(folder->BindToObject(link.get()));
}

TEST_F(ShellFolderTest, NamesThatAreNotUtf8CanStillBeListedReadAndEntered) {
  // The bytes 0xFF and 0xFE do not occur in UTF-8, so a decoded name cannot be turned back into
  // this one. The item has to carry the bytes themselves, which the PathOf comparison proves; the
  // shown name only has to be non-empty.
  const QByteArray badName("bad\xff\xfe-name");
  const QByteArray badPath = tree.NativePath("home/Docs") + '/' + badName;
  ASSERT_EQ(::mkdir(badPath.constData(), 0755), 0);
  // QTemporaryDir cannot delete a name that is not UTF-8, so the test takes it away itself.
  const auto removeBadFolder = qScopeGuard([&] { ::rmdir(badPath.constData()); });
  UniquePidl docs = desktop->ParseDisplayName(tree.Path("home/Docs"));
  ShellFolderPtr folder = desktop->BindToObject(docs.get());
  std::vector<UniquePidl> items;
  ASSERT_TRUE(folder->EnumObjects(ShellEnum::Folders, items));
  ASSERT_EQ(items.size(), 1u);
  QString name;
  EXPECT_TRUE(folder->GetDisplayNameOf(items[0].get(), ShellName::InFolder, name));
  EXPECT_FALSE(name.isEmpty());
  EXPECT_EQ(folder->PathOf(items[0].get()), tree.NativePath("home/Docs") + '/' + badName);
  ShellFolderPtr inside = folder->BindToObject(items[0].get());
  ASSERT_TRUE(inside);
  // The vector still holds the item from the listing above, so an empty result also shows that the
  // call clears what it is given.
  EXPECT_TRUE(inside->EnumObjects(ShellEnum::Folders | ShellEnum::NonFolders, items));
  EXPECT_TRUE(items.empty());
}

TEST_F(ShellFolderTest, ForgedItemsCannotClimbOutOfTheirPlace) {
  // An entry named ".." behind home would lead to the folder above it. Its encoding is well
  // formed, so the refusal has to come from the name when the list is turned into a path.
  ShellItemData climb = ShellItemData::MakeEntry(true, "..", false);
  UniquePidl home = desktop->ParseDisplayName(tree.Path("home"));
  UniquePidl forged = ItemIDs::Concat(home.get(), ItemIDs::FromPayloads({climb.Encode()}).get());
  EXPECT_TRUE(desktop->PathOf(forged.get()).isEmpty());
  EXPECT_FALSE(desktop->BindToObject(forged.get()));
  QString name;
  EXPECT_FALSE(desktop->GetDisplayNameOf(forged.get(), ShellName::ForParsing, name));
  EXPECT_TRUE(name.isEmpty());
}

TEST_F(ShellFolderTest, FindDataGivesSizeTimeAndAttributes) {
  ASSERT_TRUE(tree.WriteFile("home/Docs/.notes", QByteArray(2500, 'n')));
  UniquePidl list = desktop->ParseDisplayName(tree.Path("home/Docs/.notes"));
  ShellFindData data;
  ASSERT_TRUE(desktop->GetFindData(list.get(), data));
  EXPECT_EQ(data.size, 2500);
  EXPECT_TRUE(data.lastWrite.isValid());
  EXPECT_EQ(data.attributes, FileAttr::Hidden);

  UniquePidl folder = desktop->ParseDisplayName(tree.Path("home/Docs"));
  // The structure still holds 2500 and Hidden from the file, so both must be overwritten and not
  // merged.
  ASSERT_TRUE(desktop->GetFindData(folder.get(), data));
  EXPECT_EQ(data.attributes, FileAttr::Directory);
  EXPECT_EQ(data.size, 0);
}

TEST_F(ShellFolderTest, UnreadableFolderCannotBeEnumerated) {
  // Root passes over permission bits, so the denied read only shows in a run without privileges.
  // The tree is handed over first so that the folder can be opened again in the second run.
  ASSERT_TRUE(HandOverToUnprivileged(tree.Path()));
  ASSERT_EQ(::chmod(tree.NativePath("home/Empty").constData(), 0), 0);
  UniquePidl list = desktop->ParseDisplayName(tree.Path("home/Empty"));
  ShellFolderPtr folder = desktop->BindToObject(list.get());
  EXPECT_TRUE(RunUnprivileged([&] {
    std::vector<UniquePidl> items;
    // The lambda returns true when the enumeration fails, so the refusal counts as success.
    return !folder->EnumObjects(ShellEnum::Folders, items);
  }));
  ::chmod(tree.NativePath("home/Empty").constData(), 0755);
  std::vector<UniquePidl> items;
  // The same folder object works once the mode is back, which shows that the permission alone
  // caused the failure and that it is not remembered.
  EXPECT_TRUE(RunUnprivileged([&] { return folder->EnumObjects(ShellEnum::Folders, items); }));
}

TEST_F(ShellFolderTest, TypeNamesComeFromTheFileKind) {
  UniquePidl photo = desktop->ParseDisplayName(tree.Path("home/file2.jpg"));
  UniquePidl usb = desktop->ParseDisplayName(tree.Path("usb"));
  // Only the presence of a type name is checked for the photo, while the drive's text is compared
  // in full.
  EXPECT_FALSE(desktop->TypeName(photo.get()).isEmpty());
  EXPECT_EQ(desktop->TypeName(usb.get()), QStringLiteral("Removable Disk"));
}

}  // namespace
