// The edits of a run that ended without closing its window come back at the next start: the store's list of its
// photos, the snapshot of the open picture's latest edits and the question, on the real editor engine and real files.

#include "SavingFormHost.h"
#include "ThumbnailCells.h"
#include "dialogs/TMessageDlgBlack.h"
#include "mainwindow/BrowsingRules.h"
#include "mainwindow/ChangedPhotosManifest.h"
#include "platform/skin/TspSkinRichEdit.h"

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Entry = ChangedPhotosManifest::Entry;

void WriteText(const QString& path, const QByteArray& text) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
}

QString ManifestPath(const SavingFormHost& host) {
  return host.form->FChangedPhotosDir + ChangedPhotosManifest::FileName();
}

QStringList ManifestPhotos(const SavingFormHost& host) {
  QStringList photos;
  for (const Entry& entry : ChangedPhotosManifest::Read(ManifestPath(host))) photos << entry.Photo;
  return photos;
}

int BrightnessOfOpenPicture(const SavingFormHost& host) {
  QVariant value, maximum, minimum;
  host.form->frameImageViewer->GetCommandParameter(value, maximum, minimum, SavingFormHost::kBrightness, 0);
  return value.toInt();
}

// a.png stored on the way to b.png, b.png edited and its snapshot written: what a run has when it is killed.
void EditTwoPictures(SavingFormHost& host, const QString& a, const QString& b) {
  host.form->FAskAboutChanges = false;
  host.Open(a);
  host.Brighten(60);
  host.Open(b);
  host.Brighten(40);
  host.SnapshotTimer().Fire();
}

// The same, the run then killed and its edits restored at the next start.
void EditTwoPicturesCrashAndRestore(SavingFormHost& host, const QString& a, const QString& b) {
  EditTwoPictures(host, a, b);
  host.answers = {mrYes};
  host.CrashAndRestart();
  host.Flush();
  ASSERT_EQ(host.form->FChangedPhotos.Keys(), QStringList({a, b}));
}

}  // namespace

TEST(ChangedPhotosManifest, KeepsEveryEntryInOrderAndRefusesWhatTheStoreCouldNotHaveWritten) {
  QTemporaryDir folder;
  const QString path = folder.filePath("ChangedPhotos.xml");
  const QList<Entry> entries = {{"/p/b & <c>.jpg", {"7_xml.xml", 52311, 1766044800123}},
                                {"/p/a.jpg", {"100_xml.xml", 0, -5}}};
  ASSERT_TRUE(ChangedPhotosManifest::Write(path, entries));
  EXPECT_EQ(ChangedPhotosManifest::Read(path), entries);

  // Every name the store derives from a state file stays inside the store folder; a photo is listed once.
  WriteText(path,
            "<ChangedPhotos>"
            "<Photo path=\"/p/1.jpg\" state_file=\"../../x_xml.xml\" size=\"1\" modified=\"1\"/>"
            "<Photo path=\"relative.jpg\" state_file=\"1_xml.xml\" size=\"1\" modified=\"1\"/>"
            "<Photo path=\"/p/2.jpg\" state_file=\"2_xml.xml\" size=\"big\" modified=\"1\"/>"
            "<Photo path=\"/p/3.jpg\" state_file=\"3_xml.xml\" size=\"-1\" modified=\"1\"/>"
            "<Photo path=\"/p/4.jpg\" state_file=\"4_xml.xml\" size=\"4\" modified=\"4\"/>"
            "<Photo path=\"/p/4.jpg\" state_file=\"5_xml.xml\" size=\"5\" modified=\"5\"/>"
            "<Photo path=\"/p/6.jpg\" state_file=\"4_xml.xml\" size=\"6\" modified=\"6\"/>"
            "<Other path=\"/p/7.jpg\" state_file=\"7_xml.xml\" size=\"7\" modified=\"7\"/>"
            "</ChangedPhotos>");
  EXPECT_EQ(ChangedPhotosManifest::Read(path), QList<Entry>({{"/p/4.jpg", {"4_xml.xml", 4, 4}}}));

  for (const QByteArray& broken : {QByteArray("<ChangedPhotos><Photo"), QByteArray("<Other/>"), QByteArray()}) {
    WriteText(path, broken);
    EXPECT_TRUE(ChangedPhotosManifest::Read(path).isEmpty()) << broken.constData();
  }
  EXPECT_TRUE(ChangedPhotosManifest::Read(folder.filePath("missing.xml")).isEmpty());
}

TEST(ChangedPhotosManifest, LeavesOutAPhotoThatVanishedOrChangedAndAStateFileThatIsGone) {
  QTemporaryDir folder;
  const QString store = folder.path() + "/store/";
  QDir().mkpath(store);
  int number = 0;
  auto photo = [&](const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    WriteText(path, bytes);
    Entry entry{path, {ChangedPhotoFiles::StateFileName(++number)}};
    EXPECT_TRUE(ChangedPhotosManifest::TakeIdentity(path, entry.Files));
    WriteText(store + entry.Files.StateFile, "<State/>");
    return entry;
  };
  const Entry kept = photo("kept.jpg", "1234");
  const Entry vanished = photo("vanished.jpg", "1234");
  const Entry resized = photo("resized.jpg", "1234");
  const Entry touched = photo("touched.jpg", "1234");
  const Entry stateGone = photo("state-gone.jpg", "12345");
  QFile::remove(vanished.Photo);
  WriteText(resized.Photo, "12345");
  QFile touchedFile(touched.Photo);
  ASSERT_TRUE(touchedFile.open(QIODevice::ReadWrite));
  ASSERT_TRUE(touchedFile.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
  touchedFile.close();
  QFile::remove(store + stateGone.Files.StateFile);

  const ChangedPhotosManifest::Recovery recovery =
      ChangedPhotosManifest::Check({vanished, kept, resized, touched, stateGone}, store);
  EXPECT_EQ(recovery.Restorable, QList<Entry>({kept}));
  EXPECT_EQ(recovery.LeftOut, 4);
}

TEST(ChangedPhotosRecovery, ACrashedRunsEditsAreOfferedRestoredAndSavedByTheSaveOfAllChanges) {
  SavingFormHost host;
  const QString a = host.Picture("a.png"), b = host.Picture("b.png");
  EditTwoPictures(host, a, b);
  const double greyA = MeanGrey(a), greyB = MeanGrey(b);

  host.answers = {mrYes};
  host.CrashAndRestart();
  host.Flush();
  ASSERT_EQ(host.questions, QStringList({host.form->Text("RecoveryQuestion").arg(2)}));
  EXPECT_EQ(host.form->FChangedPhotos.Keys(), QStringList({a, b}));
  EXPECT_TRUE(host.form->actSaveAllChanges->isEnabled());
  // Their folder is shown and they are marked, each once its file's thumbnail is in: an edited cell loads none.
  ASSERT_TRUE(QTest::qWaitFor([&] { return host.form->MainFileCollection->GetCount() == 2; }, 30000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return ItemOf(host, a)->IsEdited() && ItemOf(host, b)->IsEdited(); }, 30000));
  EXPECT_NE(ItemOf(host, a)->GraphicContainer(), nullptr);
  EXPECT_NE(ItemOf(host, b)->GraphicContainer(), nullptr);

  // Each opens with its edits, and is kept, as the others, without a question on leaving it.
  host.Open(b);
  EXPECT_EQ(host.form->frameImageViewer->GetUndoDepth(), 1);
  EXPECT_EQ(BrightnessOfOpenPicture(host), 40);
  host.Open(a);
  EXPECT_EQ(host.questions.size(), 1);
  EXPECT_EQ(BrightnessOfOpenPicture(host), 60);

  EXPECT_TRUE(host.form->SaveAllChanges());
  EXPECT_GT(MeanGrey(a), greyA + 10);
  EXPECT_GT(MeanGrey(b), greyB + 5);
  EXPECT_TRUE(host.form->FChangedPhotos.IsEmpty());
  EXPECT_FALSE(QFileInfo::exists(ManifestPath(host)));
}

TEST(ChangedPhotosRecovery, AnsweringNoClearsTheStoreAndNothingIsOfferedAgain) {
  SavingFormHost host;
  const QString a = host.Picture("a.png"), b = host.Picture("b.png");
  EditTwoPictures(host, a, b);

  host.answers = {mrNo};
  host.CrashAndRestart();
  host.Flush();
  ASSERT_EQ(host.questions.size(), 1);
  EXPECT_TRUE(host.form->FChangedPhotos.IsEmpty());
  EXPECT_TRUE(QDir(host.form->FChangedPhotosDir).isEmpty());
  EXPECT_FALSE(host.form->actSaveAllChanges->isEnabled());

  host.CrashAndRestart();
  host.Flush();
  EXPECT_EQ(host.questions.size(), 1);
}

TEST(ChangedPhotosRecovery, APictureChangedOrRemovedSinceIsLeftOutAndTheUserIsToldHowMany) {
  SavingFormHost host;
  const QString a = host.Picture("a.png"), b = host.Picture("b.png"), c = host.Picture("c.png");
  host.form->FAskAboutChanges = false;
  for (const QString& path : {a, b, c}) {
    host.Open(path);
    host.Brighten();
  }
  host.SnapshotTimer().Fire();
  QFile::remove(a);
  host.Picture("c.png", 80, 60);

  QString note;
  {
    ScopedMessageDlgAnswerer noteReader([&](TFormMessageDlg& box) {
      host.questions << box.MessageText();
      if (auto* black = dynamic_cast<TMessageDlgBlack*>(&box)) note = black->edInfoMessage->Text();
      return int(mrYes);
    });
    host.CrashAndRestart();
    host.Flush();
  }
  ASSERT_EQ(host.questions, QStringList({host.form->Text("RecoveryQuestion").arg(1)}));
  EXPECT_EQ(note, host.form->Text("RecoveryLeftOut").arg(2));
  EXPECT_EQ(host.form->FChangedPhotos.Keys(), QStringList({b}));
  EXPECT_EQ(ManifestPhotos(host), QStringList({b}));

  // With nothing left to restore, the user is told so and the store is emptied.
  QFile::remove(b);
  host.CrashAndRestart();
  host.Flush();
  ASSERT_EQ(host.questions.size(), 2);
  EXPECT_EQ(host.questions[1], host.form->Text("RecoveryLeftOut").arg(1));
  EXPECT_TRUE(host.form->FChangedPhotos.IsEmpty());
  EXPECT_TRUE(QDir(host.form->FChangedPhotosDir).isEmpty());
}

TEST(ChangedPhotosRecovery, AWindowThatEndsCleanlyLeavesNothingToOffer) {
  SavingFormHost host;
  const QString a = host.Picture("a.png"), b = host.Picture("b.png");
  EditTwoPictures(host, a, b);
  host.form.reset();
  EXPECT_FALSE(QFileInfo::exists(host.folder.path() + "/data/MORVANE/VEKKandra/Changed_Photos"));

  host.Start();
  host.Flush();
  EXPECT_TRUE(host.questions.isEmpty());
  EXPECT_TRUE(host.form->FChangedPhotos.IsEmpty());
}

// Only one run owns the store; another one beside it (the single-instance lock unreachable, a second session of the
// same user) must neither offer the first one's edits as a crash's nor clear or remove them.
TEST(ChangedPhotosRecovery, ARunThatIsStillGoingIsNeverTakenForACrash) {
  SavingFormHost host;
  const QString a = host.Picture("a.png"), b = host.Picture("b.png");
  EditTwoPictures(host, a, b);
  const QStringList stored = host.StoreFolderFiles();
  const QStringList listed = ManifestPhotos(host);
  ASSERT_EQ(listed, QStringList({a, b}));

  {
    TViewEditForm::Seams seams;
    seams.DataFolder = host.folder.path() + "/data";
    seams.ProgramFolder = host.folder.path();
    seams.PicturesFolder = host.pictures;
    seams.TempFolder = host.folder.path();
    seams.Arguments = {"kandra"};
    seams.Timers = [](QObject*) { return std::make_unique<ManualFormTimer>(); };
    TViewEditForm second(nullptr, seams);
    second.show();
    host.Flush();
    EXPECT_TRUE(host.questions.isEmpty());
    EXPECT_NE(second.FChangedPhotosDir, host.form->FChangedPhotosDir);
    EXPECT_EQ(host.StoreFolderFiles(), stored);
  }
  EXPECT_EQ(host.StoreFolderFiles(), stored);
  EXPECT_EQ(ManifestPhotos(host), listed);
}

TEST(ChangedPhotosRecovery, TheOpenPicturesEditsAreWrittenOnlyOnceTheTimerFiresAndGoWithThePicture) {
  SavingFormHost host;
  const QString a = host.Picture("a.png"), b = host.Picture("b.png");
  host.Open(a);
  host.Brighten(30);
  host.Brighten(50);
  ManualFormTimer& timer = host.SnapshotTimer();
  EXPECT_TRUE(timer.active);
  EXPECT_EQ(timer.interval, TViewEditForm::kEditsSnapshotDelay);
  EXPECT_TRUE(host.StoreFolderFiles().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(ManifestPath(host)));

  timer.Fire();
  EXPECT_FALSE(timer.active);
  EXPECT_EQ(host.StoreFolderFiles(), QStringList({"100_xml.iwe", "100_xml.vekpack", "100_xml.xml"}));
  EXPECT_EQ(ManifestPhotos(host), QStringList({a}));
  // A snapshot is no stored change: the session goes on as before, and leaving the picture still asks.
  EXPECT_TRUE(host.form->FChangedPhotos.IsEmpty());
  EXPECT_FALSE(host.form->actSaveAllChanges->isEnabled());

  // A later write replaces the earlier one.
  host.Brighten(70);
  timer.Fire();
  EXPECT_EQ(host.StoreFolderFiles(), QStringList({"101_xml.iwe", "101_xml.vekpack", "101_xml.xml"}));

  host.answers = {mrNotSave};
  host.Open(b);
  ASSERT_EQ(host.questions.size(), 1);
  EXPECT_TRUE(host.StoreFolderFiles().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(ManifestPath(host)));
}

TEST(ChangedPhotosRecovery, ThePictureThatWasOpenAtTheLastCleanExitGetsItsRecoveredEdits) {
  SavingFormHost host;
  const QString a = host.Picture("a.png");
  host.Open(a);
  host.form->FormClose();  // the last view names a.png
  host.Brighten(60);
  host.SnapshotTimer().Fire();

  host.answers = {mrYes};
  host.CrashAndRestart();
  host.Flush();
  ASSERT_EQ(host.questions.size(), 1);
  EXPECT_EQ(host.form->frameImageViewer->GetFileName(), a);
  EXPECT_EQ(BrightnessOfOpenPicture(host), 60);
  EXPECT_TRUE(host.form->IsCurrentEdited());
}

// The edits came back onto the files as they were when the edits were made; what another program writes to them
// afterwards is its work, and saving over it asks first as it does for a picture opened in this run.
TEST(ChangedPhotosRecovery, APictureChangedByAnotherProgramAfterTheRestoreIsAskedAboutBeforeItIsSavedOver) {
  SavingFormHost host;
  const QString a = host.Picture("a.png"), b = host.Picture("b.png");
  EditTwoPicturesCrashAndRestore(host, a, b);  // b.png, edited last, is open; a.png only restored
  const double greyB = MeanGrey(b);
  host.Picture("a.png", 80, 60);
  host.form->FSelectSaveFolder = [](const QString&, QString&) { return false; };

  host.answers = {mrNo};
  EXPECT_FALSE(host.form->SaveAllChanges());
  ASSERT_GE(host.questions.size(), 2);
  EXPECT_TRUE(host.questions[1].startsWith(host.form->Text("ChangedByAnotherProgram")));
  EXPECT_TRUE(host.questions[1].contains(QDir::toNativeSeparators(a)));
  EXPECT_EQ(QImage(a).size(), QSize(80, 60));
  EXPECT_GT(MeanGrey(b), greyB + 5);
  EXPECT_EQ(host.form->FChangedPhotos.Keys(), QStringList({a}));
}

// The user lands on the restored work: the picture edited last opens with its edits in its own folder, though the
// last view was another picture in another folder, and the cells of the restored pictures get their thumbnails.
// Save All Changes then writes the edits over their own files.
TEST(ChangedPhotosRecovery, ThePictureEditedLastOpensWithItsEditsInItsFolder) {
  SavingFormHost host;
  QDir().mkpath(host.pictures + "trip");
  const QString a = host.Picture("trip/a.png"), b = host.Picture("trip/b.png"), c = host.Picture("c.png");
  host.Open(c);
  host.form->FormClose();  // the last view names c.png
  EditTwoPictures(host, a, b);
  const double greyA = MeanGrey(a), greyB = MeanGrey(b);

  host.answers = {mrYes};
  host.CrashAndRestart();
  host.Flush();
  ASSERT_EQ(host.questions.size(), 1);
  EXPECT_EQ(host.form->frameImageViewer->GetFileName(), b);
  EXPECT_EQ(BrightnessOfOpenPicture(host), 40);
  EXPECT_TRUE(BrowsingRules::SameFolder(host.form->BrowsedFolder(), host.pictures + "trip"));
  EXPECT_EQ(host.form->FChangedPhotos.Keys(), QStringList({a, b}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return host.form->MainFileCollection->GetCount() == 2; }, 30000));
  const auto thumbnailsIn = [&] { return ItemOf(host, a)->GraphicContainer() && ItemOf(host, b)->GraphicContainer(); };
  ASSERT_TRUE(QTest::qWaitFor(thumbnailsIn, 30000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return ItemOf(host, a)->IsEdited() && ItemOf(host, b)->IsEdited(); }, 30000));
  // The open picture's cell shows it with its edits, the other one as its file is.
  EXPECT_TRUE(QTest::qWaitFor([&] { return CellGrey(ItemOf(host, b)) > greyB + 5; }, 30000))
      << CellGrey(ItemOf(host, b)) << " " << greyB;
  EXPECT_NEAR(CellGrey(ItemOf(host, a)), greyA, 5);

  int foldersAskedFor = 0;
  host.form->FSelectSaveFolder = [&](const QString&, QString&) { return ++foldersAskedFor, false; };
  EXPECT_TRUE(host.form->SaveAllChanges());
  EXPECT_EQ(foldersAskedFor, 0);
  EXPECT_EQ(host.questions.size(), 1);
  EXPECT_GT(MeanGrey(a), greyA + 10);
  EXPECT_GT(MeanGrey(b), greyB + 5);
  EXPECT_TRUE(host.form->FChangedPhotos.IsEmpty());
  EXPECT_EQ(QDir(host.pictures + "trip").entryList(QDir::Files), QStringList({"a.png", "b.png"}));
}
