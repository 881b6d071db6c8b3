/*
 * Follows a preset from its XML text to the receivers that hear about it. The translator cuts the
 * translated names into pairs, the metadata reads the root attributes, and the collection gathers
 * readable files, keeps a filtered list beside the full one and reports changes through its
 * dispatcher. Most collection tests load the same mixed folder, clear the log, perform one step
 * and compare the exact sequence of notifications. Clearing the log after loading matters, because
 * the load itself is recorded too.
 */
#include "PresetFixtures.h"
#include "editing/KandraPresetCollection.h"

#include <QImage>
#include <gtest/gtest.h>

using Presets::PresetMetadata;

namespace {

// The attributes are pasted into the root tag as they are, so the caller supplies the quotes and
// any escaping.
QByteArray PresetXml(const QString& attributes) {
  return ("<Preset " + attributes + "><Parameters exposure=\"10\"/></Preset>").toUtf8();
}

}  // namespace

TEST(PresetTranslator, CutsPairsAsWritten) {
  struct Case {
    QString text;
    std::vector<std::pair<QString, QString>> pairs;
  };
  const QString longPart(200, u'x');
  // A code runs up to the first ':' and its name up to the next ';'. That is why "a;b:c" is one
  // pair with the code "a;b", and why a trailing ';' opens one more, empty pair. White space is
  // trimmed from the code but kept in the name, and each part is cut to 127 characters.
  const Case cases[] = {
      {"de:Hallo;fr:Bonjour", {{"de", "Hallo"}, {"fr", "Bonjour"}}},
      {"de:Hallo;", {{"de", "Hallo"}, {"", ""}}},
      {"", {{"", ""}}},
      {"abc", {{"abc", ""}}},
      {"de:", {{"de", ""}}},
      {" \tfr \n: Salut ;", {{"fr", " Salut "}, {"", ""}}},
      {"a;b:c", {{"a;b", "c"}}},
      {longPart + ":" + longPart, {{QString(127, u'x'), QString(127, u'x')}}},
  };
  for (const Case& c : cases) {
    PresetMetadata::Translator translator;
    translator.Parse(c.text);
    ASSERT_EQ(translator.GetCount(), int(c.pairs.size())) << c.text.toStdString();
    for (int i = 0; i < translator.GetCount(); ++i) {
      EXPECT_EQ(translator.GetLanguage(i), c.pairs[i].first) << c.text.toStdString();
      EXPECT_EQ(translator.GetName(i), c.pairs[i].second) << c.text.toStdString();
    }
  }
}

TEST(PresetTranslator, FindsTheFirstPairOfACodeExactly) {
  PresetMetadata::Translator translator;
  // "fr" occurs twice and the earlier pair wins. "FR" is a different code, since letter case
  // counts.
  translator.Parse("fr:Un;FR:Deux;fr:Trois;");
  EXPECT_EQ(translator.Find("fr"), 0);
  EXPECT_EQ(translator.Get("fr"), "Un");
  EXPECT_EQ(translator.Get("FR"), "Deux");
  EXPECT_EQ(translator.Find("de"), -1);
  EXPECT_EQ(translator.Get("de"), QString());
}

TEST(PresetMetadata, ReadsTheRootAttributesWithDefaults) {
  FixtureFolder folder;
  struct Case {
    QByteArray xml;
    QString name;
    std::int32_t filter;
    QString catalog;
  };
  // The filter is read from its leading digits: "7abc" gives 7, " 3" gives 3, and text without
  // digits gives 0. The root's tag name, unknown attributes and child elements make no difference.
  const Case cases[] = {
      {R"(<Preset preset_name="Warm" preset_filter="-1" preset_catalog="Looks"/>)", "Warm", -1, "Looks"},
      {R"(<Preset preset_filter="7abc"/>)", "", 7, ""},
      {R"(<Preset preset_filter="letters"/>)", "", 0, ""},
      {R"(<Other/>)", "", 0, ""},
      {R"(<Preset preset_name="X" unknown="1" preset_filter=" 3"><Child/></Preset>)", "X", 3, ""},
  };
  for (const Case& c : cases) {
    // The same file is rewritten for each case, while a new metadata object keeps values of the
    // previous case from leaking in.
    const QString path = folder.Write("p.xml", c.xml);
    PresetMetadata metadata;
    ASSERT_TRUE(metadata.LoadFromFile(path, nullptr)) << c.xml.constData();
    EXPECT_EQ(metadata.GetName(), c.name);
    // Without a translation the display name falls back to the plain name.
    EXPECT_EQ(metadata.GetDisplayName(), c.name);
    EXPECT_EQ(metadata.GetFilter(), c.filter) << c.xml.constData();
    EXPECT_EQ(metadata.GetCatalog(), c.catalog);
  }
}

TEST(PresetMetadata, KeepsThumbnailPathsInsideThePresetFolder) {
  FixtureFolder folder;
  const QString base = folder.Folder("presets");
  struct Case {
    const char* stored;
    QString expected;
  };
  // The marker stands for the preset's own folder, ending in a slash. In the third case
  // "thumbs/.." leads back to that folder and the two further ".." climb out of it, so the result
  // is empty. A path without the marker is refused even when it is relative.
  const Case cases[] = {
      {"$basepath$thumbs/a.png", base + "thumbs/a.png"},
      {"$basepath$../outside.png", ""},
      {"$basepath$thumbs/../../../etc/passwd", ""},
      {"/etc/passwd", ""},
      {"thumbs/a.png", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    // The file has to lie in "presets", because the expected base is the folder of the preset file
    // itself.
    const QString path =
        folder.Write("presets/p.xml", PresetXml(QString("preset_thumbpath=\"%1\"").arg(c.stored)));
    PresetMetadata metadata;
    ASSERT_TRUE(metadata.LoadFromFile(path, nullptr));
    EXPECT_EQ(metadata.GetThumbnailPath(), c.expected) << c.stored;
  }
}

TEST(PresetMetadata, RefusesFilesThatAreNotPresetDocuments) {
  FixtureFolder folder;
  folder.Write("empty.xml", "");
  folder.Write("broken.xml", "<Preset preset_name=\"x\"");
  folder.Write("noroot.xml", "<?xml version=\"1.0\"?><!-- nothing -->");
  // The pad is 1100 * 1024 = 1,126,400 characters long in an otherwise well-formed document, so
  // the length is what gets it refused.
  folder.Write("huge.xml", "<Preset preset_name=\"Huge\" pad=\"" + QByteArray(1100 * 1024, 'a') + "\"/>");
  // A folder with a preset file's name shows that the ending alone is not enough.
  QDir().mkpath(folder.Path("folder.xml"));
  for (const char* name : {"empty.xml", "broken.xml", "noroot.xml", "huge.xml", "folder.xml", "missing.xml"}) {
    PresetMetadata metadata;
    EXPECT_FALSE(metadata.LoadFromFile(folder.Path(name), nullptr)) << name;
  }
}

// Sets up a folder of nine entries, of which four can be loaded, and registers the recording
// receiver before any test touches the collection. Tests count on the file order A, b, c, d, which
// gives Alpha, Beta, Gamma and Delta the indexes 0 to 3.
class PresetCollectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.Write("set/b.xml", PresetXml(R"(preset_name="Beta" preset_catalog="Looks")"));
    folder.Write("set/A.xml", PresetXml(R"(preset_name="Alpha" preset_name_translation="de:Alpha-de;fr:Alpha-fr;")"));
    // This catalog differs from Beta's only in letter case, which the tests on catalogs and
    // filters use.
    folder.Write("set/c.xml", PresetXml(R"(preset_name="Gamma" preset_filter="-1" preset_catalog="looks")"));
    // The upper-case ending and the unknown attribute must not keep this file out.
    folder.Write("set/d.XML", PresetXml(R"(preset_name="Delta" colour="blue" preset_filter="2")"));
    folder.Write("set/broken.xml", "<Preset preset_name=");
    folder.Write("set/empty.xml", "");
    // The content is a valid preset, so only the file ending can exclude it.
    folder.Write("set/notes.txt", PresetXml(R"(preset_name="Text")"));
    folder.Write("set/huge.xml", "<Preset preset_name=\"Huge\" p=\"" + QByteArray(1100 * 1024, 'a') + "\"/>");
    QDir().mkpath(folder.Path("set/sub.xml"));
    collection.GetDispatcher().AddReceiver(&receiver);
  }

  FixtureFolder folder;
  // The order of these members matters. The receiver holds a reference to the log, and the
  // collection notifies the receiver while it is being destroyed, so the collection must come last
  // to be destroyed first.
  std::vector<std::string> log;
  RecordingReceiver receiver{log, "r"};
  KandraPresetCollection collection;
};

TEST_F(PresetCollectionTest, LoadsTheReadableFilesOfAFolderInNameOrderAndTellsOnce) {
  collection.LoadFromFolder(folder.Folder("set"));
  // The order is that of the file names; sorted by display name, Delta would come before Gamma.
  EXPECT_EQ(DisplayNames(collection), QStringList({"Alpha", "Beta", "Gamma", "Delta"}));
  EXPECT_EQ(DisplayNames(collection, true), DisplayNames(collection));
  // Four presets cause one pair of notifications, not four.
  EXPECT_EQ(log, (std::vector<std::string>{"r:presets", "r:filtered"}));
  EXPECT_EQ(receiver.seen, &collection);
  // "Looks" and "looks" count as one catalog, shown in the spelling that was loaded first.
  EXPECT_EQ(collection.GetCatalogs(), QStringList({"Looks"}));
  for (int i = 0; i < collection.GetCount(); ++i) EXPECT_EQ(collection.GetPreset(i)->GetOwner(), &collection);

  log.clear();
  // A folder that doesn't exist and a path that names a file are both passed over without a
  // notification.
  collection.LoadFromFolder(folder.Folder("nowhere"));
  collection.LoadFromFolder(folder.Path("set/b.xml"));
  EXPECT_TRUE(log.empty());
  collection.LoadFromFolder(folder.Path("set"));  // no trailing delimiter, all already held
  EXPECT_EQ(collection.GetCount(), 4);
  // Loading a folder that exists notifies even when it adds nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"r:presets", "r:filtered"}));
}

TEST_F(PresetCollectionTest, AddsOneFileOnceWhateverItsLetterCase) {
  const QString path = folder.Path("set/b.xml");
  // Add returns the index of the new preset, or -1 when nothing was added; in that case the
  // receivers hear nothing.
  EXPECT_EQ(collection.Add(path), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"r:presets", "r:filtered"}));
  log.clear();
  EXPECT_EQ(collection.Add(path), -1);
  EXPECT_EQ(collection.Add(folder.Path("set/B.XML")), -1);
  EXPECT_EQ(collection.Add(folder.Path("set/missing.xml")), -1);
  EXPECT_EQ(collection.Add(folder.Path("set/broken.xml")), -1);
  EXPECT_EQ(collection.Add(folder.Path("set/sub.xml/")), -1);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(collection.IndexOf(folder.Path("SET/B.xml"), false), 0);
  EXPECT_EQ(collection.IndexOf(path, true), 0);
  EXPECT_EQ(collection.IndexOf(folder.Path("set/A.xml"), false), -1);
}

TEST_F(PresetCollectionTest, ANewPresetBelongsToTheCollectionBeforeReceiversHearOfIt) {
  const Presets::Preset* ownerSeen = nullptr;
  // The callback runs inside Add, so its checks see the collection exactly as a receiver finds it:
  // the owner and the catalog list must already be in place.
  receiver.onPresets = [&](Presets::PresetCollection* c) {
    // This must return before ownerSeen is touched. The fixture's collection is destroyed after
    // the test body has ended, when that local variable no longer exists.
    if (c->GetCount() == 0) return;  // the collection being emptied at the end
    ownerSeen = c->GetPreset(c->GetCount() - 1);
    EXPECT_EQ(ownerSeen->GetOwner(), c);
    EXPECT_EQ(c->GetCatalogs(), QStringList({"Looks"}));
  };
  collection.Add(folder.Path("set/b.xml"));
  // Proves that the callback really ran; otherwise its checks could be skipped unnoticed.
  EXPECT_NE(ownerSeen, nullptr);
}

TEST_F(PresetCollectionTest, ShowsNamesInTheChosenLanguage) {
  collection.LoadFromFolder(folder.Folder("set"));
  log.clear();
  collection.SetLanguage("fr");
  // Only Alpha has a French name, so the others keep their plain one.
  EXPECT_EQ(DisplayNames(collection), QStringList({"Alpha-fr", "Beta", "Gamma", "Delta"}));
  EXPECT_EQ(log, (std::vector<std::string>{"r:presets", "r:filtered"}));
  EXPECT_EQ(collection.GetPreset(0)->GetMetadata().GetName(), "Alpha");

  log.clear();
  // Setting the same language again changes no name, so it must stay silent.
  collection.SetLanguage("fr");
  collection.SetLanguage("ja");  // nobody has a Japanese name: nothing to tell, names stay
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(DisplayNames(collection).first(), "Alpha-fr");

  // A preset added later comes in the language already set.
  collection.SetLanguage("de");
  // Alpha is removed and added again, which puts it at the end of the list, hence last() below.
  collection.Delete(0, false);
  collection.Add(folder.Path("set/A.xml"));
  EXPECT_EQ(DisplayNames(collection).last(), "Alpha-de");
}

TEST_F(PresetCollectionTest, FiltersByMarkAndCatalog) {
  collection.LoadFromFolder(folder.Folder("set"));
  log.clear();
  collection.SetFilter(-1);
  EXPECT_EQ(DisplayNames(collection, true), QStringList({"Gamma"}));
  EXPECT_EQ(log, (std::vector<std::string>{"r:filtered"}));
  // Delta passes although its mark is 2, so 1 is not matched as an exact value.
  collection.SetFilter(1);
  EXPECT_EQ(DisplayNames(collection, true), QStringList({"Delta"}));
  collection.SetFilter(0);
  collection.SetCatalogFilter("Looks");
  // Gamma's catalog is spelled "looks" and does not pass, although the catalog list treats both
  // spellings as one.
  EXPECT_EQ(DisplayNames(collection, true), QStringList({"Beta"}));
  EXPECT_EQ(collection.GetCount(), 4);

  // Only presets that pass the filter join the filtered list, and only they are announced there.
  collection.Delete(1, false);
  log.clear();
  // The catalog filter is still set. Beta passes it and causes both notifications, while Epsilon
  // has no catalog and causes only the one for the full list.
  collection.Add(folder.Path("set/b.xml"));
  collection.Add(folder.Write("set/e.xml", PresetXml(R"(preset_name="Epsilon")")));
  EXPECT_EQ(log, (std::vector<std::string>{"r:presets", "r:filtered", "r:presets"}));
}

TEST_F(PresetCollectionTest, DeletesByEitherListAndKeepsCatalogsInStep) {
  collection.LoadFromFolder(folder.Folder("set"));
  collection.SetFilter(-1);
  log.clear();
  // The index counts in the filtered list, which holds just Gamma, so 0 here removes index 2 of
  // the full list.
  collection.Delete(0, true);  // Gamma, catalog "looks"
  EXPECT_EQ(log, (std::vector<std::string>{"r:presets", "r:filtered"}));
  EXPECT_EQ(DisplayNames(collection), QStringList({"Alpha", "Beta", "Delta"}));
  EXPECT_EQ(collection.GetFilteredCount(), 0);
  EXPECT_EQ(collection.IndexOf(folder.Path("set/c.xml"), false), -1);

  log.clear();
  // Three presets are left, so 3 is the first index past the end. The filtered list is empty,
  // which makes 0 invalid there as well.
  for (int bad : {-1, 3, 100}) collection.Delete(bad, false);
  collection.Delete(0, true);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(collection.GetPreset(-1), nullptr);
  EXPECT_EQ(collection.GetPreset(3), nullptr);
  EXPECT_EQ(collection.GetFilteredPreset(0), nullptr);

  collection.Delete(1, false);  // Beta: the last holder of "Looks"
  // Beta was not in the filtered list, so that list did not change and is not announced.
  EXPECT_EQ(log, (std::vector<std::string>{"r:presets"}));
  EXPECT_TRUE(collection.GetCatalogs().isEmpty());
}

TEST_F(PresetCollectionTest, ClearingAndDestroyingTellTheReceivers) {
  // The log and the receiver are declared outside the block so that they outlive the collection,
  // whose destructor still calls the receiver.
  std::vector<std::string> ownLog;
  RecordingReceiver late(ownLog, "late");
  {
    KandraPresetCollection local;
    local.GetDispatcher().AddReceiver(&late);
    local.LoadFromFolder(folder.Folder("set"));
    ownLog.clear();
    local.Clear();
    EXPECT_EQ(local.GetCount(), 0);
    EXPECT_TRUE(local.GetCatalogs().isEmpty());
    EXPECT_EQ(ownLog, (std::vector<std::string>{"late:presets", "late:filtered"}));
    // Emptied again so that the last comparison sees only the calls made during destruction. They
    // come even though the collection was already empty.
    ownLog.clear();
  }
  EXPECT_EQ(ownLog, (std::vector<std::string>{"late:presets", "late:filtered"}));
}

TEST(PresetsEventsDispatcher, CallsEachReceiverOnceInRegistrationOrder) {
  std::vector<std::string> log;
  RecordingReceiver first(log, "first"), second(log, "second"), front(log, "front"), joiner(log, "joiner");
  Presets::EventsDispatcher dispatcher;
  EXPECT_TRUE(dispatcher.AddReceiver(&first));
  EXPECT_TRUE(dispatcher.AddReceiver(&second));
  EXPECT_FALSE(dispatcher.AddReceiver(&first));
  EXPECT_FALSE(dispatcher.AddReceiver(nullptr));
  // The dispatcher is a receiver itself. Registered with itself, it would pass each call back to
  // itself without end.
  EXPECT_FALSE(dispatcher.AddReceiver(&dispatcher));
  // The second argument puts the receiver at the front instead of the end.
  EXPECT_TRUE(dispatcher.AddReceiver(&front, true));
  // A receiver registered during a call is called in the same round; the one registering is not called twice.
  second.onPresets = [&](Presets::PresetCollection*) { dispatcher.AddReceiver(&joiner, true); };

  dispatcher.OnPresetsChanged(nullptr);
  // The joiner enters at the front while "second" is being called, yet its call comes last in this
  // round. From the next round on it is called first, as the comparison below shows.
  EXPECT_EQ(log, (std::vector<std::string>{"front:presets", "first:presets", "second:presets", "joiner:presets"}));
  log.clear();
  second.onPresets = nullptr;
  dispatcher.OnFilteredPresetsChanged(nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"joiner:filtered", "front:filtered", "first:filtered", "second:filtered"}));

  EXPECT_TRUE(dispatcher.RemoveReceiver(&front));
  EXPECT_FALSE(dispatcher.RemoveReceiver(&front));
  EXPECT_EQ(dispatcher.GetReceiversCount(), 3);
}

TEST(PresetThumbnail, IsDecodedOpaqueOnBlackAndBoundedInSize) {
  FixtureFolder folder;
  QImage clear(4, 4, QImage::Format_ARGB32);
  clear.fill(Qt::transparent);
  clear.setPixel(1, 1, qRgba(255, 0, 0, 255));
  // Saving a QImage does not create missing folders, so the folder has to exist first.
  ASSERT_TRUE(QDir().mkpath(folder.Path("p/thumbs")));
  ASSERT_TRUE(clear.save(folder.Path("p/thumbs/clear.png"), "PNG"));
  QImage wide(3000, 30, QImage::Format_RGB32);
  wide.fill(Qt::white);
  ASSERT_TRUE(wide.save(folder.Path("p/thumbs/wide.png"), "PNG"));
  folder.Write("p/thumbs/bad.png", "not a picture");
  folder.Write("p/a.xml", PresetXml(R"(preset_name="A" preset_thumbpath="$basepath$thumbs/clear.png")"));
  folder.Write("p/b.xml", PresetXml(R"(preset_name="B" preset_thumbpath="$basepath$thumbs/wide.png")"));
  folder.Write("p/c.xml", PresetXml(R"(preset_name="C" preset_thumbpath="$basepath$thumbs/bad.png")"));
  folder.Write("p/d.xml", PresetXml(R"(preset_name="D" preset_thumbpath="$basepath$../p/thumbs/clear.png")"));

  KandraPresetCollection collection;
  collection.LoadFromFolder(folder.Folder("p"));
  ASSERT_EQ(collection.GetCount(), 4);
  const QImage& a = collection.GetPreset(0)->GetThumbnail();
  ASSERT_FALSE(a.isNull());
  EXPECT_FALSE(a.hasAlphaChannel());
  EXPECT_EQ(a.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(a.pixel(1, 1), qRgb(255, 0, 0));
  // The width is bounded to 1024 and the height follows in proportion: 30 * 1024 / 3000 = 10.24,
  // which becomes 10.
  EXPECT_EQ(collection.GetPreset(1)->GetThumbnail().size(), QSize(1024, 10));
  // A picture that can't be decoded does not cost the preset its place; just the thumbnail stays
  // null.
  EXPECT_TRUE(collection.GetPreset(2)->GetThumbnail().isNull());
  // The marker path leads out of the folder and back in: still the preset's own folder, so it is allowed.
  EXPECT_FALSE(collection.GetPreset(3)->GetThumbnail().isNull());
}
