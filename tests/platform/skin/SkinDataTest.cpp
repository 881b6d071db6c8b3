/*
 * Tests TspSkinData as a whole: loading a skin from an ini file with its pictures or from a packed
 * store, correcting faulty entries, telling clients and saving. Most tests write the same small
 * faulty skin into a temporary folder through SkinFolder and load it from there. A load replaces
 * everything held before, between a "before" and an "after" call to each registered client;
 * RecordingClient notes these calls with the number of entries at that moment.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "SkinDataTestSupport.h"
#include "platform/skin/TspCompressedStoredSkin.h"
#include "platform/skin/TspDataSkinPackTypes.h"
#include "platform/skin/TspDataSkinPanelControl.h"
#include "platform/skin/TspSkinData.h"
#include "platform/skin/TspSkinDataClient.h"

namespace {

// ASSERT_TRUE needs a function that returns void, and it leaves only this helper, not the test
// that called it. The file is closed when the helper returns, so a load right after it sees all
// the bytes.
void WriteFile(const QString& path, const QByteArray& data) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(data);
}

// PNG keeps every pixel exactly, so tests can compare loaded colours for equality.
void WritePicture(const QString& path, int width, int height, QColor color) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(color);
  ASSERT_TRUE(image.save(path, "PNG"));
}

// A small skin with one thing wrong per entry, written into a folder.
const char* const kFixtureIni = R"([PICTURES]
count=4
0=red.png
1=blue.png
2=broken.png
3=../outside.png

[COLORS]
cWindow=255
CBTNFACE=$FF00
cBtnText=not a number

[CURSORS]
count=1
0=hand.png
0.HotSpot=3,2

[SKINCONTROLS]
count=6
0=btn:button
1=bad:panel
2=big:panel
3=nosection:edit
4=junk:button
5=elsewhere:panel

[btn]
pictureindex=0
skinrect=0,0,8,4
cursorindex=0
fontheight=15

[bad]
pictureindex=9
maskpictureindex=-5
bgpictureindex=7
cursorindex=3
skinrect=0,0,99,99

[big]
pictureindex=1
bgpictureindex=1
skinrect=0,0,17,16

[junk]
pictureindex=two
fontheight=1.5e3
skinrect=1;2;3;4

[elsewhere]
pictureindex=3
skinrect=0,0,1,1
)";

// The folder is deleted with this object, so it has to live until the last load from it.
class SkinFolder {
 public:
  SkinFolder() {
    WriteFile(Path("skin.ini"), kFixtureIni);
    // The sizes matter to the entries: [btn] covers these 8 x 4 pixels exactly, while [big] asks
    // for 17 columns of a picture that has 16.
    WritePicture(Path("red.png"), 8, 4, Qt::red);
    WritePicture(Path("blue.png"), 16, 16, Qt::blue);
    WritePicture(Path("hand.png"), 8, 8, Qt::black);
    WriteFile(Path("broken.png"), "this is no picture");
    QDir(m_dir.path()).mkdir("sub");
  }
  QString Path(const QString& name) const { return m_dir.filePath(name); }
  QString Ini() const { return Path("skin.ini"); }

 private:
  QTemporaryDir m_dir;
};

// Records what it hears, and what the skin looked like at that moment.
class RecordingClient : public TspSkinDataClient {
 public:
  // Creating a client does not register it; each test calls AddClient at the moment from which it
  // wants to hear.
  explicit RecordingClient(TspSkinData& skin, QString name = "client") : m_skin(&skin), m_name(std::move(name)) {}
  // As a skinned control does, it leaves the skin data it registered with when it goes.
  ~RecordingClient() {
    // The pointer turns null once the skin data is gone, so client and skin data can be destroyed
    // in either order. It is still set while the skin data's own destructor calls its clients,
    // which the two methods below need.
    if (m_skin) m_skin->RemoveClient(this);
  }
  void BeforeChangeSkinData() override {
    // Noted before OnBefore runs, so the count is the one from before anything the hook does.
    Events << m_name + ":before:" + QString::number(m_skin->CtrlList().size());
    if (OnBefore) OnBefore();
  }
  void ChangeSkinData() override { Events << m_name + ":after:" + QString::number(m_skin->CtrlList().size()); }
  QStringList Events;
  std::function<void()> OnBefore;

 private:
  QPointer<TspSkinData> m_skin;
  QString m_name;
};

}  // namespace

TEST(SkinData, LoadsPicturesColoursCursorsAndEntriesFromAnIniFile) {
  SkinFolder folder;
  TspSkinData skin;
  EXPECT_TRUE(skin.Empty());
  ASSERT_TRUE(skin.LoadFromFile(folder.Ini()));
  EXPECT_FALSE(skin.Empty());

  ASSERT_EQ(skin.PictureCount(), 4);
  EXPECT_EQ(skin.Picture(0).size(), QSize(8, 4));
  // Pictures are converted on loading, whatever format their file had.
  EXPECT_EQ(skin.Picture(0).format(), QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(skin.Picture(0).pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_TRUE(skin.Picture(2).isNull());  // not a picture: an empty slot, the indexes stay put
  EXPECT_TRUE(skin.Picture(3).isNull());  // outside the skin's folder: never read
  EXPECT_TRUE(skin.Picture(4).isNull());
  EXPECT_EQ(skin.PictureName(1), "blue.png");

  // Colour names are found in any case, and a value may be decimal or hexadecimal after a dollar
  // sign.
  EXPECT_EQ(skin.GetColor("cwindow", -1), 255);
  EXPECT_EQ(skin.GetColor("cBtnFace", -1), 0xFF00);
  // A value that is no number is not stored at all, so the caller's own default comes back below.
  EXPECT_FALSE(skin.HasColor("cBtnText"));
  EXPECT_EQ(skin.GetColor("cBtnText", clRed), clRed);

  ASSERT_EQ(skin.CursorCount(), 1);
  EXPECT_EQ(skin.Cursor(0).hotSpot(), QPoint(3, 2));
  // An index past the end gives the ordinary arrow.
  EXPECT_EQ(skin.Cursor(7).shape(), Qt::ArrowCursor);

  ASSERT_EQ(skin.CtrlList().size(), 6u);
  auto* button = skin.FindControl<TspDataSkinButtonControl>("btn");
  ASSERT_TRUE(button);
  EXPECT_EQ(button->SkinRect, TRect(0, 0, 8, 4));
  EXPECT_EQ(button->FontHeight, 15);
  EXPECT_EQ(button->CursorIndex, 0);
}

// A fault costs only the value concerned: the entry stays in the list and its other values are
// kept.
TEST(SkinData, EntryFaultsFallBackToDefaults) {
  SkinFolder folder;
  TspSkinData skin;
  ASSERT_TRUE(skin.LoadFromFile(folder.Ini()));

  auto* bad = skin.FindControl<TspDataSkinPanelControl>("bad");
  // With four pictures the valid indexes are 0 to 3, and with one cursor only 0. So 9, 7, 3 and
  // the negative -5 all become -1, which stands for none.
  EXPECT_EQ(bad->PictureIndex, -1);
  EXPECT_EQ(bad->MaskPictureIndex, -1);
  EXPECT_EQ(bad->BGPictureIndex, -1);
  EXPECT_EQ(bad->CursorIndex, -1);

  auto* big = skin.FindControl<TspDataSkinPanelControl>("big");
  EXPECT_EQ(big->PictureIndex, 1);
  EXPECT_EQ(big->BGPictureIndex, 1);
  EXPECT_TRUE(big->SkinRect.IsEmpty());  // reaches past its 16 x 16 picture

  auto* junk = skin.FindControl<TspDataSkinButtonControl>("junk");
  EXPECT_EQ(junk->PictureIndex, -1);
  // 1.5e3 is rejected as a whole; it becomes neither 1 nor 1500.
  EXPECT_EQ(junk->FontHeight, 12);
  // Only commas separate numbers. The semicolons are dropped, the digits run together into 1234,
  // and the three missing numbers are 0. The entry has no valid picture, and the rectangle stays
  // as read.
  EXPECT_EQ(junk->SkinRect, TRect(1234, 0, 0, 0));

  EXPECT_EQ(skin.FindControl<TspDataSkinEditControl>("nosection")->FontName, "Arial");
  // Index 3 is within the count, but its slot holds no picture, so the reference is dropped as
  // well.
  EXPECT_EQ(skin.FindControl("elsewhere")->PictureIndex, -1);
}

TEST(SkinData, ASkinWithoutItsSectionsLoadsEmptyHanded) {
  QTemporaryDir dir;
  WriteFile(dir.filePath("skin.ini"), "[something]\nelse=1\n");
  TspSkinData skin;
  ASSERT_TRUE(skin.LoadFromFile(dir.filePath("skin.ini")));
  // Empty tells whether a skin is loaded, not whether it contains anything.
  EXPECT_FALSE(skin.Empty());
  EXPECT_EQ(skin.PictureCount(), 0);
  EXPECT_TRUE(skin.CtrlList().empty());
  // The whole ini text stays available, including sections the skin data does not use itself.
  EXPECT_EQ(skin.SkinIni().ReadString("something", "else", ""), "1");
}

TEST(SkinData, ClientsHearBeforeAndAfterEveryChangeInOrder) {
  SkinFolder folder;
  TspSkinData skin;
  RecordingClient a(skin, "a"), b(skin, "b");
  skin.AddClient(&a);
  skin.AddClient(&b);
  skin.AddClient(&a);  // once only
  ASSERT_TRUE(skin.LoadFromFile(folder.Ini()));
  // "Before" comes while the old content is still in place, here none, and "after" comes once all
  // six new entries are there.
  EXPECT_EQ(a.Events, QStringList({"a:before:0", "a:after:6"}));
  EXPECT_EQ(b.Events, QStringList({"b:before:0", "b:after:6"}));

  // Entries borrowed from the old skin are still there while clients hear "before".
  a.Events.clear();
  skin.ClearSkin();
  EXPECT_EQ(a.Events, QStringList({"a:before:6", "a:after:0"}));
  EXPECT_TRUE(skin.Empty());

  // A client that leaves during a round is not called again.
  a.Events.clear();
  b.Events.clear();
  // Client a was added first and so is called first. It removes b before b's turn, and b then
  // hears neither half of the round.
  a.OnBefore = [&] { skin.RemoveClient(&b); };
  skin.LoadFromFile(folder.Ini());
  EXPECT_EQ(a.Events, QStringList({"a:before:0", "a:after:6"}));
  EXPECT_TRUE(b.Events.isEmpty());
}

TEST(SkinData, ClientsLetGoOfEntriesWhenTheSkinDataGoes) {
  SkinFolder folder;
  // Held by pointer so that the skin data can be destroyed while the client still lives.
  auto skin = std::make_unique<TspSkinData>();
  RecordingClient client(*skin);
  skin->LoadFromFile(folder.Ini());
  // Added after the load, so only the round caused by the destruction is recorded.
  skin->AddClient(&client);
  skin.reset();
  // The six entries still exist at "before", which is the client's chance to drop its pointers to
  // them.
  EXPECT_EQ(client.Events, QStringList({"client:before:6", "client:after:0"}));
}

TEST(SkinData, AStoredSkinLoadsLikeItsFolderAndACorruptOneLeavesTheEmptySkin) {
  SkinFolder folder;
  // Packing refuses names that leave the folder, so this skin names a real picture in that slot.
  WriteFile(folder.Ini(), QByteArray(kFixtureIni).replace("../outside.png", "red.png"));
  TspCompressedStoredSkin stored;
  ASSERT_TRUE(stored.LoadFromFolder(QFileInfo(folder.Ini()).path()));
  TspSkinData fromFile, fromStore;
  ASSERT_TRUE(fromFile.LoadFromFile(folder.Ini()));
  // Setting the store loads it at once; no separate load call follows.
  fromStore.SetCompressedStoredSkin(&stored);
  EXPECT_FALSE(fromStore.Empty());
  EXPECT_EQ(fromStore.PictureCount(), fromFile.PictureCount());
  EXPECT_EQ(fromStore.Picture(1), fromFile.Picture(1));
  ASSERT_EQ(fromStore.CtrlList().size(), fromFile.CtrlList().size());
  for (size_t i = 0; i < fromFile.CtrlList().size(); ++i)
    EXPECT_EQ(SavedSection(*fromStore.GetControl(int(i))), SavedSection(*fromFile.GetControl(int(i))));

  // Registered only now, so the client hears nothing of the first load.
  RecordingClient client(fromStore);
  fromStore.AddClient(&client);
  TspCompressedStoredSkin corrupt;
  // Half of the packed data, so unpacking has to fail.
  corrupt.CompressedData = stored.CompressedData.left(stored.CompressedData.size() / 2);
  // A failed load does not bring the previous skin back. Clients still get one complete round, so
  // they let go of the six old entries.
  EXPECT_FALSE(fromStore.LoadFromCompressedStoredSkin(corrupt));
  EXPECT_TRUE(fromStore.Empty());
  EXPECT_TRUE(fromStore.CtrlList().empty());
  EXPECT_EQ(fromStore.PictureCount(), 0);
  EXPECT_FALSE(fromStore.FindControl("btn"));
  EXPECT_EQ(client.Events, QStringList({"client:before:6", "client:after:0"}));

  TspCompressedStoredSkin otherIni;
  otherIni.CompressedData = stored.CompressedData;
  // The data is intact, but it holds no ini file of this name.
  otherIni.FileName = "other.ini";
  EXPECT_FALSE(fromStore.LoadFromCompressedStoredSkin(otherIni));
  // fromFile held a skin until here, so the next check shows that a missing file clears it too.
  EXPECT_FALSE(fromFile.LoadFromFile(folder.Path("missing.ini")));
  EXPECT_TRUE(fromFile.Empty());
}

// The first save already writes corrected values, such as -1 for an index out of range, so its
// text differs from the fixture. The test therefore compares the first save with a second one made
// after loading again.
TEST(SkinData, SavingAndLoadingAgainGivesTheSameSkin) {
  SkinFolder folder;
  TspSkinData skin;
  ASSERT_TRUE(skin.LoadFromFile(folder.Ini()));
  QTemporaryDir out1, out2;
  ASSERT_TRUE(skin.SaveToFile(out1.filePath("skin.ini")));
  TspSkinData again;
  ASSERT_TRUE(again.LoadFromFile(out1.filePath("skin.ini")));
  ASSERT_TRUE(again.SaveToFile(out2.filePath("skin.ini")));

  EXPECT_EQ(IniText(out1.filePath("skin.ini")).Text(), IniText(out2.filePath("skin.ini")).Text());
  EXPECT_EQ(again.Picture(0), skin.Picture(0));
  EXPECT_EQ(again.Cursor(0).hotSpot(), QPoint(3, 2));
  EXPECT_EQ(again.GetColor("CWINDOW", -1), 255);
  ASSERT_EQ(again.CtrlList().size(), skin.CtrlList().size());
  for (size_t i = 0; i < skin.CtrlList().size(); ++i)
    EXPECT_EQ(SavedSection(*again.GetControl(int(i))), SavedSection(*skin.GetControl(int(i))));
  // The name in slot 3 points out of the folder, and saving must not create a file there.
  EXPECT_FALSE(QFile::exists(out1.filePath("../outside.png")));
}

// Needs no folder or file: the skin comes from the program itself and passes the same checks as
// any other. An entry with a wrong picture index would come out as -1 and fail in the loop.
TEST(SkinData, TheBuiltInSkinIsCompiledInAndLoads) {
  TspCompressedStoredSkin stored;
  ASSERT_TRUE(stored.LoadBuiltIn());
  EXPECT_EQ(stored.FileName, "skin.ini");
  TspSkinData skin;
  skin.SetCompressedStoredSkin(&stored);
  ASSERT_FALSE(skin.Empty());
  EXPECT_FALSE(skin.Picture(0).isNull());
  for (const char* color : {"cWindow", "cBtnText", "cBtnFace", "cBtnShadow"}) EXPECT_TRUE(skin.HasColor(color)) << color;
  ASSERT_FALSE(skin.CtrlList().empty());
  for (const auto& entry : skin.CtrlList()) {
    // Every entry survived the reference checks: its picture and its rectangle are real.
    EXPECT_EQ(entry->PictureIndex, 0) << entry->IDName.toStdString();
    // An entry without a type name could not be written back to the control list.
    EXPECT_EQ(skin.TypeTable().TypeNameOf(*entry).isEmpty(), false);
  }
  EXPECT_FALSE(skin.FindControl<TspDataSkinButtonControl>("button")->SkinRect.IsEmpty());
}
