// The store of changed photos and saving, on the real editor engine and real files.

#include "SavingFormHost.h"
#include "common/AnimatedGif.h"
#include "controls/jix/TJIXGifView.h"
#include "editing/WatermarkFrame.h"
#include "mainwindow/TSaveDialog.h"
#include "itemviews/OxbSelectedItems.h"
#include "itemviews/layouts/OxbPhotoFileCollection.h"
#include "itemviews/layouts/OxbPhotoFileItem.h"
#include "itemviews/layouts/OxbTaskList.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns -1 for a picture that cannot be read. This keeps the division away from an empty size
// and makes a check such as "brighter than before by 10" fail for a file that was lost.
double MeanLuminance(const QString& path) {
  const QImage image(path);
  if (image.isNull()) return -1;
  double sum = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) sum += qGray(image.pixel(x, y));
  return sum / (double(image.width()) * image.height());
}

// A missing file, a folder and an empty file all give the same empty array, so a test that must
// tell them apart also asks QFileInfo.
QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes a folder refuse new files for every user, root included: the immutable flag where the file system has
// one, otherwise the permissions (which bind everyone but root). Undone when it goes out of scope.
class UnwritableFolder {
 public:
  explicit UnwritableFolder(const QString& folder) : m_path(QFile::encodeName(folder)) {
    // O_DIRECTORY makes the open fail for anything but a folder. Then fd stays -1, both ioctl
    // calls are skipped and only the permissions are left to try.
    const int fd = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      // The flag is added to those just read, because FS_IOC_SETFLAGS replaces the whole set and
      // would otherwise clear the folder's other flags.
      flags |= FS_IMMUTABLE_FL;
      m_immutable = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    if (fd >= 0) ::close(fd);
    // Tried only when the flag could not be set. Root is left out because permissions would not
    // hold it back, and Works() would then promise a lock that is not there.
    if (!m_immutable && ::geteuid() != 0) m_chmodded = ::chmod(m_path.constData(), 0555) == 0;
  }
  // Undoes only what the constructor achieved. The flags are read afresh so that just the
  // immutable bit is cleared. The tests let this guard go before the host, since entries of an
  // immutable folder cannot be removed when the temporary folder is cleaned up.
  ~UnwritableFolder() {
    if (m_immutable) {
      const int fd = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY);
      int flags = 0;
      if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        flags &= ~FS_IMMUTABLE_FL;
        ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
      }
      if (fd >= 0) ::close(fd);
    }
    // Sets a fixed mode and not the one found at the start, so the folder ends as 0755 whatever it
    // was before.
    if (m_chmodded) ::chmod(m_path.constData(), 0755);
  }
  // False when neither way took hold, for example for root on a file system without the flag. A
  // test must ask this first and skip, or its writes would simply succeed.
  bool Works() const { return m_immutable || m_chmodded; }

 private:
  QByteArray m_path;
  bool m_immutable = false;
  bool m_chmodded = false;
};

// Counts the paint events of one window's widgets while it lives.
struct PaintCounter : QObject {
  // The filter sits on the application, so it sees the events of every widget and needs no
  // installing on each child. It must be taken off again before the object is gone, which the
  // destructor does.
  explicit PaintCounter(QWidget* window) : window(window) { qApp->installEventFilter(this); }
  ~PaintCounter() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* object, QEvent* event) override {
    // isWidgetType() has to be asked before the cast, since the application filter also gets
    // events of objects that are not widgets. window() then keeps out the paints of other
    // top-level windows, such as a message box.
    if (event->type() == QEvent::Paint && object->isWidgetType() && static_cast<QWidget*>(object)->window() == window)
      ++paints;
    // False lets the event go on to its widget. True would swallow it, and nothing would be
    // painted while the counter lives.
    return false;
  }
  QWidget* window;
  int paints = 0;
};

// Stores edits of the named pictures without asking, leaving the last one open.
void StoreEdited(SavingFormHost& host, const QStringList& paths) {
  // With asking off, opening the next picture stores the one before it. For {a, b, c} this leaves
  // a and b in the store and c open, edited and not yet stored. Asking stays off afterwards, so a
  // test that needs the question must turn it on again.
  host.form->FAskAboutChanges = false;
  for (const QString& path : paths) {
    host.Open(path);
    host.Brighten();
  }
}

}  // namespace

TEST(ChangedPhotosStore, AskMeLaterKeepsTheEditsAndWatermarkUntilThePictureComesBack) {
  SavingFormHost host;
  const QString a = host.Picture("a.png"), b = host.Picture("b.png");
  host.Open(a);
  host.Brighten(60);
  host.form->frameWatermark->SetTextWatermarkEnabled(true);
  ASSERT_TRUE(host.form->IsCurrentEdited());

  // The answer stores the edits and also turns asking off for the pictures that follow, which is
  // why the return to a.png further down brings no second question.
  host.answers = {mrAskMeLater};
  host.Open(b);
  ASSERT_EQ(host.form->frameImageViewer->GetFileName(), b);
  ASSERT_EQ(host.questions.size(), 1);
  EXPECT_TRUE(host.questions[0].contains("a.png"));
  EXPECT_FALSE(host.form->FAskAboutChanges);
  EXPECT_TRUE(host.form->HasStoredEdits(a));
  // The first number drawn is 100. The _wtm.xml file is there because the text watermark was on;
  // no image watermark was set, so there is no fifth file.
  EXPECT_EQ(host.StoreFolderFiles(),
            QStringList({"100_wtm.xml", "100_xml.iwe", "100_xml.vekpack", "100_xml.xml"}));
  EXPECT_TRUE(host.form->actSaveAllChanges->isEnabled());
  // Switched off while b.png is open, so that finding it on again after the return to a.png proves
  // it came from the store and was not just left on.
  host.form->frameWatermark->SetTextWatermarkEnabled(false);

  host.Open(a);
  EXPECT_EQ(host.questions.size(), 1);  // nothing more was asked
  // One step, the brightness change: the watermark comes back as well but does not count as an
  // undo step.
  EXPECT_EQ(host.form->frameImageViewer->GetUndoDepth(), 1);
  QVariant value, maximum, minimum;
  host.form->frameImageViewer->GetCommandParameter(value, maximum, minimum, SavingFormHost::kBrightness, 0);
  EXPECT_EQ(value.toInt(), 60);
  EXPECT_TRUE(host.form->frameWatermark->TextWatermarkOn());
  // The entry stays until it is replaced, saved or reset.
  EXPECT_TRUE(host.form->HasStoredEdits(a));
}

TEST(ChangedPhotosStore, AWatermarkComesBackWhereTheUserPutIt) {
  SavingFormHost host;
  const QString a = host.Picture("a.png"), b = host.Picture("b.png");
  host.Open(a);
  host.form->frameWatermark->SetTextWatermarkEnabled(true);
  ASSERT_TRUE(host.engine);
  const QRectF corner(0.05, 0.1, 0.3, 0.08);
  // Only the text watermark is on, so the second box is left empty. The chosen corner must differ
  // from the default place, or the test could not tell a restored box from a new one.
  host.engine->SetWatermarkBoxes(corner, QRectF());
  host.answers = {mrAskMeLater};
  host.Open(b);
  ASSERT_TRUE(host.form->HasStoredEdits(a));
  host.Open(a);
  ASSERT_TRUE(host.form->frameWatermark->TextWatermarkOn());
  const QRectF box = host.engine->Watermarks().textBox;
  // Compared with a small tolerance, as the numbers have been written to a file and read back.
  EXPECT_NEAR(box.x(), corner.x(), 1e-6);
  EXPECT_NEAR(box.y(), corner.y(), 1e-6);
  EXPECT_NEAR(box.width(), corner.width(), 1e-6);
  EXPECT_NEAR(box.height(), corner.height(), 1e-6);
}

TEST(ChangedPhotosStore, StoringAgainReplacesTheEntryWithAFreshNumberAtTheEnd) {
  SavingFormHost host;
  const QString a = host.Picture("a.png"), b = host.Picture("b.png"), A = host.Picture("A.png");
  StoreEdited(host, {a, b, A});
  // The entry of a.png is still the first one, because opening a stored picture does not move it.
  host.Open(a);  // stores A.png, the picture that differs from a.png in letter case only
  ASSERT_EQ(host.form->FChangedPhotos.Keys(), QStringList({a, b, A}));
  const QString oldState = host.form->FChangedPhotos.GetValue(0).StateFile;
  // The number source keeps offering the number a.png already has: the new one differs all the same.
  host.form->FPhotoNumberSource = [&] { return ChangedPhotoFiles::NumberOf(oldState); };
  // Edits a.png once more, on top of the edits that came back from the store, so there is
  // something new to store.
  host.Brighten(20);
  ASSERT_TRUE(host.form->StoreEdits());
  // A replaced entry is taken out and added at the end, so a.png moves from first to last: {a, b,
  // A} becomes {b, A, a}. The last key is thus the picture stored most recently.
  EXPECT_EQ(host.form->FChangedPhotos.Keys(), QStringList({b, A, a}));
  const QString newState = host.form->FChangedPhotos.GetValue(2).StateFile;
  // The new files need a number of their own so that the old ones stay whole until the new ones
  // are written; a failed store can then fall back on them. Only after that are the old files
  // removed, as checked next.
  EXPECT_NE(newState, oldState);
  EXPECT_FALSE(QFileInfo::exists(host.form->FChangedPhotosDir + oldState));
  EXPECT_FALSE(QFileInfo::exists(host.form->FChangedPhotosDir + ChangedPhotoFiles::PackFileName(oldState)));
  EXPECT_TRUE(QFileInfo::exists(host.form->FChangedPhotosDir + newState));
}

// The entry stored first must outlive a failed attempt to replace it: the state file of the old
// entry may go only when the new one is complete.
TEST(ChangedPhotosStore, AFailedStateWriteKeepsTheEditsStoredBefore) {
  SavingFormHost host;
  const QString a = host.Picture("a.png");
  StoreEdited(host, {a});
  // Stores the open picture without leaving it. StoreEdited alone would leave a.png open and the
  // store empty.
  ASSERT_TRUE(host.form->StoreEdits());
  const QStringList before = host.StoreFolderFiles();
  host.Brighten(90);
  {
    UnwritableFolder store(host.form->FChangedPhotosDir);
    // The skip returns from the test, and the guard's destructor still runs on the way out and
    // unlocks the folder.
    if (!store.Works()) GTEST_SKIP() << "no way to make a folder unwritable here";
    EXPECT_FALSE(host.form->StoreEdits());
  }
  EXPECT_TRUE(host.form->HasStoredEdits(a));
  // The same names as before: no old file was removed and no part of the new entry was left
  // behind.
  EXPECT_EQ(host.StoreFolderFiles(), before);
}

// The watermark's file is the last of an entry to be written, so on a disk that fills up it is the one to fail.
TEST(ChangedPhotosStore, AWatermarkFileThatCannotBeWrittenFailsTheStoreAndKeepsTheEditsStoredBefore) {
  SavingFormHost host;
  const QString a = host.Picture("a.png");
  StoreEdited(host, {a});
  ASSERT_TRUE(host.form->StoreEdits());
  const QStringList before = host.StoreFolderFiles();
  host.form->frameWatermark->SetTextWatermarkEnabled(true);
  const int number = 200;
  // A fixed number lets the test work out the name of the watermark file before it is written. The
  // lambda needs no capture, since number is a constant known at compile time.
  host.form->FPhotoNumberSource = [] { return number; };
  // A link to nowhere reads as no file, but nothing can be written through it.
  const QString blocked =
      host.form->FChangedPhotosDir + ChangedPhotoFiles::TextWatermarkFileName(ChangedPhotoFiles::StateFileName(number));
  // The folder "gone" does not exist, so opening the link for writing fails for root too. This
  // blocks one single file while the rest of the entry can still be written, which locking the
  // whole folder could not do.
  ASSERT_TRUE(QFile::link(host.form->FChangedPhotosDir + "gone/wtm.xml", blocked));

  EXPECT_FALSE(host.form->StoreEdits());
  // Removes the link itself, which is the test's own, so that the comparison below looks only at
  // what the store left.
  QFile::remove(blocked);
  EXPECT_TRUE(host.form->HasStoredEdits(a));
  EXPECT_EQ(host.StoreFolderFiles(), before);
}

// The three store actions follow the map: they stay enabled while one entry is left and go off
// with the last. a.png is stored by opening b.png, and b.png by the explicit StoreEdits.
TEST(ChangedPhotosStore, RemovingTheLastEntryDisablesTheStoreActionsAndResetAllKeepsTheFolder) {
  SavingFormHost host;
  const QString a = host.Picture("a.png"), b = host.Picture("b.png");
  StoreEdited(host, {a, b});
  ASSERT_TRUE(host.form->StoreEdits());
  EXPECT_TRUE(host.form->DeleteStoredEdits(a));
  EXPECT_TRUE(host.form->actResetAll->isEnabled());
  EXPECT_TRUE(host.form->DeleteStoredEdits(b));
  EXPECT_FALSE(host.form->actSaveAllChanges->isEnabled());
  EXPECT_FALSE(host.form->actSaveAllChangesTo->isEnabled());
  EXPECT_FALSE(host.form->actResetAll->isEnabled());
  EXPECT_TRUE(host.StoreFolderFiles().isEmpty());

  // b.png is still the open picture, so a new edit fills the store again. The reset has to clear
  // both the entries and the steps of the open picture.
  host.Brighten(30);
  ASSERT_TRUE(host.form->StoreEdits());
  host.form->ResetAllChanges();
  EXPECT_TRUE(host.form->FChangedPhotos.IsEmpty());
  EXPECT_EQ(host.form->frameImageViewer->GetUndoDepth(), 0);
  // The folder has to survive the reset, because the next StoreEdits in this run writes into it
  // again.
  EXPECT_TRUE(QFileInfo(host.form->FChangedPhotosDir).isDir());
  host.Brighten(30);
  EXPECT_TRUE(host.form->StoreEdits());
  EXPECT_FALSE(host.StoreFolderFiles().isEmpty());
}

TEST(ChangedPhotosStore, LeftoversOfAnEarlierRunAreClearedAtStart) {
  QString leftover;
  // The callback gets the root folder and puts the leftover there before the form exists, as the
  // clearing happens while the form starts.
  SavingFormHost host([&](const QString& root) {
    const QString store = root + "data/MORVANE/VEKKandra/Changed_Photos/";
    QDir().mkpath(store);
    leftover = store + "100_wtm.xml";
    QFile file(leftover);
    file.open(QIODevice::WriteOnly);
  });
  // Without this check a change of the store's place would let the test pass for nothing: the
  // leftover would lie where the form never looks.
  ASSERT_EQ(host.form->FChangedPhotosDir + "100_wtm.xml", leftover);
  EXPECT_FALSE(QFileInfo::exists(leftover));
  EXPECT_TRUE(QFileInfo(host.form->FChangedPhotosDir).isDir());
}

TEST(SaveAllChanges, WritesEveryStoredPictureAndKeepsWhatItCannotWrite) {
  SavingFormHost host;
  const QString a = host.Picture("a.png"), b = host.Picture("b.png"), icon = host.Picture("c.ico", 32, 32);
  // A GIF of one picture is written; one of three would keep only the first.
  const QString still = host.pictures + "still.gif", animation = host.pictures + "anim.gif";
  ASSERT_TRUE(fixtures::WriteAnimatedGif(still, 1, 8));
  ASSERT_TRUE(fixtures::WriteAnimatedGif(animation, 3, 8));
  const double before = MeanLuminance(a);
  const QByteArray iconBytes = Bytes(icon), stillBytes = Bytes(still), animationBytes = Bytes(animation);
  // The last one, the animation, is only open and edited. It takes part all the same, because the
  // batch first puts the open picture into the store.
  StoreEdited(host, {a, b, icon, still, animation});
  host.answers = {mrOk};
  EXPECT_FALSE(host.form->SaveAllChanges());  // the icon was not written, so not everything is saved
  EXPECT_GT(MeanLuminance(a), before + 10);
  EXPECT_GT(MeanLuminance(b), before + 10);
  // Writing the edits must carry over the text stored in the picture and not only its pixels.
  EXPECT_EQ(QImage(a).text("Author"), "A. Keeper");
  EXPECT_NE(Bytes(still), stillBytes);
  EXPECT_EQ(Bytes(icon), iconBytes);
  EXPECT_EQ(Bytes(animation), animationBytes);
  // Only the two refused pictures keep their entries, in the order in which they were stored. Both
  // are named in a single note.
  EXPECT_EQ(host.form->FChangedPhotos.Keys(), QStringList({icon, animation}));
  ASSERT_EQ(host.questions.size(), 1);
  EXPECT_TRUE(host.questions[0].startsWith("These pictures cannot be written in their own format"));
  EXPECT_TRUE(host.questions[0].contains("c.ico"));
  EXPECT_TRUE(host.questions[0].contains("anim.gif"));
  EXPECT_FALSE(host.questions[0].contains("a.png"));
}

// The batch goes on past the picture that fails and drops each entry as its picture is written. So
// the second call finds only b.png in the store and does not touch the other two files.
TEST(SaveAllChanges, AnUnwritablePictureKeepsItsEditsTheOthersAreWrittenAndARetryWritesOnlyIt) {
  SavingFormHost host;
  const QString a = host.Picture("a.png"), b = host.Picture("b.png"), c = host.Picture("c.png");
  StoreEdited(host, {a, b, c});  // c.png stays open, edited
  QFile::setPermissions(b, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
  const QByteArray bBefore = Bytes(b), cBefore = Bytes(c);
  EXPECT_FALSE(host.form->SaveAllChanges());
  ASSERT_EQ(host.questions.size(), 1);
  EXPECT_TRUE(host.questions[0].startsWith(host.form->Text("IDS_63")));
  // The note ends with the file names alone, one to a line and without folders.
  EXPECT_TRUE(host.questions[0].endsWith(host.form->Text("PicturesNotSaved") + "\nb.png"));
  EXPECT_EQ(Bytes(b), bBefore);
  EXPECT_NE(Bytes(c), cBefore);
  // c.png was written while open. Its steps are still there, but they now match the file and no
  // longer count as unsaved.
  EXPECT_FALSE(host.form->IsCurrentEdited());
  EXPECT_EQ(host.form->FChangedPhotos.Keys(), QStringList({b}));
  // Taken after the first batch. If the retry wrote a.png or c.png again, their edits would be
  // applied a second time and the bytes would differ.
  const QByteArray aWritten = Bytes(a), cWritten = Bytes(c);

  QFile::setPermissions(b, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
  EXPECT_TRUE(host.form->SaveAllChanges());
  EXPECT_EQ(Bytes(a), aWritten);
  EXPECT_EQ(Bytes(c), cWritten);
  EXPECT_NE(Bytes(b), bBefore);
  EXPECT_TRUE(host.form->FChangedPhotos.IsEmpty());
  EXPECT_TRUE(host.StoreFolderFiles().isEmpty());
}

namespace {

// Ways one stored picture stops being writable after its edits were stored, as other programs or the user in a
// file manager bring it about. Each returns a guard that puts things back (or nothing); `skip` when the way cannot
// be made here.
struct Spoiler {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters and digits only, as GoogleTest demands.
  const char* name;
  // Runs after the edits are stored. The caller has to keep the returned pointer for the whole
  // test, since letting go of it undoes the spoiling.
  std::function<std::shared_ptr<void>(const QString& picture, bool& skip)> spoil;
  const char* note;  // the key of the text the note about the picture not written begins with
};

// GoogleTest finds this by the type's namespace and uses it to show the parameter. Without it a
// failure would print the raw bytes of the struct.
void PrintTo(const Spoiler& spoiler, std::ostream* out) { *out << spoiler.name; }

// The third value separates the outcomes: a failed write starts the note with IDS_63, a picture
// kept by the user's choice has no such error text, and a file that is gone has a text of its own.
const Spoiler kSpoilers[] = {
    {"ReadOnlyFile",
     [](const QString& picture, bool&) {
       QFile::setPermissions(picture, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
       // A shared_ptr made with a null pointer and a deleter still runs the deleter, so it serves
       // as a scope guard. The path is captured by value because the reference ends with this
       // call.
       return std::shared_ptr<void>(nullptr, [picture](void*) {
         QFile::setPermissions(picture, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
       });
     },
     "IDS_63"},
    {"LockedFolder",
     [](const QString& picture, bool& skip) {
       auto locked = std::make_shared<UnwritableFolder>(QFileInfo(picture).absolutePath());
       skip = !locked->Works();
       // The pointer to void still destroys a real UnwritableFolder, since shared_ptr remembers
       // how its object was made. That unlocks the folder.
       return std::shared_ptr<void>(locked);
     },
     "IDS_63"},
    {"FolderInItsPlace",
     [](const QString& picture, bool&) {
       // A folder of the same name still "exists" but cannot be written as a file, so a check for
       // mere existence would not be enough.
       QFile::remove(picture);
       QDir().mkdir(picture);
       return std::shared_ptr<void>();
     },
     "IDS_63"},
    {"ReplacedByAnotherPicture",
     [](const QString& picture, bool&) {
       QImage other(64, 48, QImage::Format_RGB32);
       other.fill(qRgb(200, 30, 30));
       // Leaves a readable picture under the old name. Only a comparison with the file the edits
       // were made on can tell that it is another one.
       QFile::remove(picture);
       other.save(picture);
       return std::shared_ptr<void>();
     },
     "PicturesNotSaved"},
    {"Deleted",
     [](const QString& picture, bool&) {
       QFile::remove(picture);
       return std::shared_ptr<void>();
     },
     "PicturesChangedOrGone"},
};

class SaveAllChangesWithOneSpoiled : public ::testing::TestWithParam<Spoiler> {};

}  // namespace

// The picture the batch cannot write is reported and loses nothing: what is in its place stays as it is, and it
// keeps its stored edits. It holds back none of the others, which may be a picture whose file is gone for good.
TEST_P(SaveAllChangesWithOneSpoiled, WritesTheOthersAndLosesNothing) {
  SavingFormHost host;
  // b.png gets a folder of its own, so that locking its folder does not keep a.png and c.png from
  // being written.
  QDir().mkpath(host.pictures + "b");
  const QString a = host.Picture("a.png"), b = host.Picture("b/b.png"), c = host.Picture("c.png");
  StoreEdited(host, {a, b, c});  // c.png stays open, edited
  host.questions.clear();
  const QByteArray aBefore = Bytes(a), cBefore = Bytes(c);
  bool skip = false;
  // Declared after the host and so destroyed before it: the permissions and flags are back before
  // the temporary folder is removed.
  const std::shared_ptr<void> restore = GetParam().spoil(b, skip);
  if (skip) GTEST_SKIP() << "no way to spoil the picture like this here";
  // Read after the spoiling, because what must stay unchanged is what lies there now. For a
  // deleted file or a folder this is empty, which is why the kind and the existence are kept as
  // well.
  const QByteArray bBefore = Bytes(b);
  const auto entries = [&] {
    // Hidden entries are listed too, so a temporary file with a leading dot would be noticed.
    return QDir(host.pictures + "b").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  };
  const QStringList bFolder = entries();
  const bool bWasFile = QFileInfo(b).isFile(), bExisted = QFileInfo::exists(b);

  EXPECT_FALSE(host.form->SaveAllChanges());
  // A picture replaced meanwhile is asked about first; the answer that closes the box keeps it, by choice and not
  // for an error.
  const bool asked = host.questions.removeIf([&](const QString& text) {
    return text.startsWith(host.form->Text("ChangedByAnotherProgram"));
  }) > 0;
  EXPECT_NE(Bytes(a), aBefore);
  EXPECT_EQ(Bytes(b), bBefore);
  EXPECT_EQ(QFileInfo(b).isFile(), bWasFile);
  // A deleted picture must not be created anew from its edits.
  EXPECT_EQ(QFileInfo::exists(b), bExisted);
  EXPECT_EQ(entries(), bFolder);  // nothing half-written left beside it
  EXPECT_NE(Bytes(c), cBefore);
  EXPECT_EQ(host.form->FChangedPhotos.Keys(), QStringList({b}));
  EXPECT_TRUE(QFileInfo::exists(host.form->FChangedPhotosDir +
                                ChangedPhotoFiles::PackFileName(host.form->FChangedPhotos.GetValue(0).StateFile)));
  // Only the replaced picture brings the question. Making one side a std::string compares the
  // characters; two plain char pointers would compare addresses.
  EXPECT_EQ(asked, GetParam().note == std::string("PicturesNotSaved"));
  ASSERT_EQ(host.questions.size(), 1);
  EXPECT_TRUE(host.questions[0].startsWith(host.form->Text(GetParam().note))) << host.questions[0].toStdString();
  EXPECT_TRUE(host.questions[0].endsWith("\nb.png"));
}

// Gives names such as Ways/SaveAllChangesWithOneSpoiled.WritesTheOthersAndLosesNothing/Deleted,
// which can be used in a test filter.
INSTANTIATE_TEST_SUITE_P(Ways, SaveAllChangesWithOneSpoiled, ::testing::ValuesIn(kSpoilers),
                         [](const auto& info) { return std::string(info.param.name); });

// The batch runs on the GUI thread and a big picture takes seconds: before each picture the window is painted again
// (a menu the batch came from would otherwise stay on the screen) and shows that it is busy.
TEST(SaveAllChanges, TheWindowIsPaintedBeforeEachPictureAndShowsThatItIsBusy) {
  SavingFormHost host;
  const QString a = host.Picture("a.png"), b = host.Picture("b.png"), c = host.Picture("c.png");
  StoreEdited(host, {a, b, c});
  // Lets the paints caused by opening the pictures happen now, so that they are not counted as the
  // batch's own.
  host.Flush();
  PaintCounter counter(host.form.get());
  QList<int> paintsAtStart;
  QList<bool> busy;
  // The signal comes once for each picture written. The counter is also the context object of the
  // connection, which therefore ends with it.
  QObject::connect(host.engine, &IImageEditor::OnStartProgress, &counter, [&] {
    paintsAtStart.append(counter.paints);
    // overrideCursor() is null while no override is set, so the pointer is tested before its shape
    // is read.
    const QCursor* cursor = QGuiApplication::overrideCursor();
    busy.append(cursor && cursor->shape() == Qt::WaitCursor);
  });
  EXPECT_TRUE(host.form->SaveAllChanges());
  ASSERT_EQ(paintsAtStart.size(), 3);
  EXPECT_GT(paintsAtStart[0], 0);
  // It has to grow from picture to picture: a single repaint before the batch would satisfy the
  // first check but not this one.
  EXPECT_GT(paintsAtStart[1], paintsAtStart[0]);
  EXPECT_GT(paintsAtStart[2], paintsAtStart[1]);
  EXPECT_EQ(busy, QList<bool>({true, true, true}));
  // The wait cursor is an application-wide stack. An override left on it would keep the whole
  // program looking busy after the batch.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(SaveAllChanges, ToAnUnwritableFolderFailsWithoutLosingEditsOrLeavingFiles) {
  SavingFormHost host;
  const QString a = host.Picture("a.png"), b = host.Picture("b.png");
  StoreEdited(host, {a, b});
  const QString out = host.folder.path() + "/out";
  QDir().mkpath(out);
  // Takes the place of the folder dialog: the chosen folder goes out through the reference, and
  // the return value says whether the user agreed.
  host.form->FSelectSaveFolder = [&](const QString&, QString& folder) {
    folder = out;
    return true;
  };
  {
    UnwritableFolder locked(out);
    if (!locked.Works()) GTEST_SKIP() << "no way to make a folder unwritable here";
    EXPECT_FALSE(host.form->SaveAllChangesTo());
  }
  ASSERT_EQ(host.questions.size(), 1);
  EXPECT_TRUE(host.questions[0].endsWith(host.form->Text("PicturesNotSaved") + "\na.png\nb.png"));
  EXPECT_TRUE(QDir(out).isEmpty());
  // b.png was only open at the start. It is listed now because the batch stored it first, and it
  // stays there as its writing failed.
  EXPECT_EQ(host.form->FChangedPhotos.Keys(), QStringList({a, b}));
  for (int i = 0; i < 2; ++i)
    EXPECT_TRUE(QFileInfo::exists(host.form->FChangedPhotosDir +
                                  ChangedPhotoFiles::PackFileName(host.form->FChangedPhotos.GetValue(i).StateFile)));
}

// A taken name gets the next free number. For a.png both a.png and a_1.png exist, so it becomes
// a_2.png. A name that already ends in a number counts on from it: b_7.png becomes b_8.png and not
// b_7_1.png.
TEST(SaveAllChanges, ToAFolderTakesFreeNamesBesideExistingFiles) {
  SavingFormHost host;
  const QString a = host.Picture("a.png"), b7 = host.Picture("b_7.png");
  StoreEdited(host, {a, b7});
  const QString out = host.folder.path() + "/out/";
  QDir().mkpath(out);
  // Creates empty files, each closed at the end of its statement. Their size of 0 later tells them
  // from pictures that were written.
  for (const char* name : {"a.png", "a_1.png", "b_7.png"}) QFile(out + name).open(QIODevice::WriteOnly);
  host.form->FSelectSaveFolder = [&](const QString& title, QString& folder) {
    EXPECT_EQ(title, host.form->Text("IDS_80"));
    folder = out;
    return true;
  };
  const QByteArray original = Bytes(a);
  EXPECT_TRUE(host.form->SaveAllChangesTo());
  EXPECT_GT(QFileInfo(out + "a_2.png").size(), 0);
  EXPECT_GT(QFileInfo(out + "b_8.png").size(), 0);
  EXPECT_EQ(QFileInfo(out + "a.png").size(), 0);
  EXPECT_EQ(Bytes(a), original);
  // Writing to another folder counts as saving too, so the entries are dropped although the
  // original a.png still has its old content.
  EXPECT_TRUE(host.form->FChangedPhotos.IsEmpty());

  host.form->FSelectSaveFolder = [](const QString&, QString&) { return false; };
  host.Brighten(10);
  EXPECT_FALSE(host.form->SaveAllChangesTo());
  EXPECT_EQ(host.form->FChangedPhotos.GetCount(), 1);  // the open picture went into the store first
}

TEST(SaveAllChanges, ATargetOnADiscGoesToTheStagingFolderAfterTheUserAgrees) {
  SavingFormHost host;
  const QString a = host.Picture("a.png");
  StoreEdited(host, {a});
  const QByteArray original = Bytes(a);
  // Treats a.png alone as lying on a disc; the staging folder is an ordinary place and can be
  // written.
  host.form->FIsOpticalDrive = [&](const QString& path) { return path == a; };
  // Refusing must cost nothing: no file is staged and the entry stays for the second attempt.
  host.answers = {mrCancel};
  EXPECT_FALSE(host.form->SaveAllChanges());
  EXPECT_EQ(host.form->FChangedPhotos.GetCount(), 1);
  host.answers = {mrOk};
  EXPECT_TRUE(host.form->SaveAllChanges());
  // One question for each attempt. The second text names the folder, so the user knows where the
  // picture went.
  ASSERT_EQ(host.questions.size(), 2);
  const QString staged = host.form->FDataFolder + "CD Burning/a.png";
  EXPECT_TRUE(host.questions[1].contains(QDir::toNativeSeparators(host.form->FDataFolder + "CD Burning/")));
  EXPECT_GT(QFileInfo(staged).size(), 0);
  EXPECT_EQ(Bytes(a), original);
}

TEST(SaveImage, AFailedSaveKeepsTheEditsTheMarkAndTheQuestion) {
  SavingFormHost host;
  const QString a = host.Picture("a.png"), b = host.Picture("b.png");
  StoreEdited(host, {a, b});
  host.Open(a);
  host.Brighten(20);
  // StoreEdited turned asking off. Both flags are set here so that the failed save can be seen to
  // leave the question pending.
  host.form->FAskAboutChanges = true;
  host.form->FAskOnLeave = true;
  QFile::setPermissions(a, QFileDevice::ReadOwner);
  const QByteArray before = Bytes(a);
  EXPECT_FALSE(host.form->SaveImage(a));
  EXPECT_EQ(Bytes(a), before);
  EXPECT_TRUE(host.form->HasStoredEdits(a));
  EXPECT_TRUE(host.form->IsCurrentEdited());
  EXPECT_TRUE(host.form->FAskOnLeave);
  // Save As onto a name that cannot be written: the leave question answers "stay".
  host.answers = {mrSaveAs, mrOk};
  ScopedSaveDialogAnswerer dialog([&](TSaveDialog& d) {
    d.FileName = host.folder.path() + "/missing/folder/x.png";
    return true;
  });
  EXPECT_FALSE(host.form->AskSaveChanges());
  EXPECT_FALSE(QFileInfo::exists(host.folder.path() + "/missing"));
  QFile::setPermissions(a, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The picture is both open with its edits and present in the store, so the save has to clean up in
// both places: the entry goes and the mark on the open picture goes.
TEST(SaveImage, SaveWritesOverThePictureAndDropsItsStoredEdits) {
  SavingFormHost host;
  const QString a = host.Picture("a.png");
  const double before = MeanLuminance(a);
  StoreEdited(host, {a});
  ASSERT_TRUE(host.form->StoreEdits());
  host.Flush();
  PaintCounter counter(host.form.get());
  bool indicatorPainted = false;
  // Runs at the moment the writing starts. Being visible is not enough for the indicator, as the
  // GUI thread is about to block; the window must have been painted as well.
  QObject::connect(host.engine, &IImageEditor::OnStartProgress, &counter,
                   [&] { indicatorPainted = counter.paints > 0 && host.form->gfLoading->isVisible(); });
  host.form->actSave->trigger();  // the action runs Save
  EXPECT_TRUE(indicatorPainted) << "the busy indicator is on the screen while the picture is written";
  EXPECT_FALSE(host.form->gfLoading->isVisible());
  EXPECT_GT(MeanLuminance(a), before + 10);
  EXPECT_FALSE(host.form->HasStoredEdits(a));
  EXPECT_FALSE(host.form->IsCurrentEdited());
  EXPECT_FALSE(host.form->FAskOnLeave);
  // A new edit after the save has to count again, so saving must not switch off the watch for
  // changes.
  host.Brighten(80);
  EXPECT_TRUE(host.form->IsCurrentEdited());
}

// The depth alone does not tell the saved edit from another one made in its place.
TEST(SaveImage, AnotherEditAtTheDepthOfTheSaveIsNotTakenForTheSavedOne) {
  SavingFormHost host;
  const QString a = host.Picture("a.png"), b = host.Picture("b.png");
  host.Open(a);
  host.Brighten(60);
  host.form->actSave->trigger();
  host.form->actUndo->trigger();
  host.form->actRedo->trigger();
  host.Flush();
  // Undo leaves the saved state and redo returns to the very same step, so the file and the screen
  // agree again.
  EXPECT_FALSE(host.form->IsCurrentEdited()) << "back at the saved edit";

  host.form->actUndo->trigger();
  // Depth 1 both times, but at the save the step was brightness 60 and now it is 20. A comparison
  // of depths alone would lose this edit without a question.
  host.Brighten(20);
  ASSERT_EQ(host.form->frameImageViewer->GetUndoDepth(), 1);
  EXPECT_TRUE(host.form->IsCurrentEdited());
  host.answers = {mrCancel};
  host.Open(b);
  EXPECT_EQ(host.form->frameImageViewer->GetFileName(), a) << "asked, and Cancel stays";
  EXPECT_EQ(host.questions.size(), 1);

  // A write right after the save continues the saved step instead of making one.
  host.form->actSave->trigger();
  // Sets the value directly, with no new step: the depth stays at 1 and the step is still the
  // saved one, yet its value is now 90 while the file holds the earlier value. The edited mark has
  // to follow the value too.
  host.form->frameImageViewer->SetCommandParameter(QVariant(qint32(90)), SavingFormHost::kBrightness, 0);
  host.Flush();
  ASSERT_EQ(host.form->frameImageViewer->GetUndoDepth(), 1);
  EXPECT_TRUE(host.form->IsCurrentEdited());
}

// The editor shows and writes the first frame only.
TEST(SaveImage, SaveOnAnAnimatedGifAsksForANameAndKeepsTheFramesOfTheFile) {
  SavingFormHost host;
  const QString path = host.pictures + "anim.gif";
  ASSERT_TRUE(fixtures::WriteAnimatedGif(path, 3, 8));
  const QByteArray before = Bytes(path);

  host.Open(path);
  // Set for the three frames of this file. It is what turns a plain Save into a Save As.
  ASSERT_TRUE(host.form->FMultiPage);
  host.Brighten();
  int asked = 0;
  ScopedSaveDialogAnswerer dialog([&](TSaveDialog&) {
    ++asked;
    return false;
  });
  host.form->actSave->trigger();
  // The dialog is cancelled, so nothing may be written and the edits must still count as unsaved.
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Bytes(path), before);
  EXPECT_TRUE(host.form->IsCurrentEdited());
}

TEST(SaveImage, SaveAsProposesACopyOfTheSameTypeAndRemembersTheFolder) {
  SavingFormHost host;
  const QString a = host.Picture("shot.jpeg");
  host.Open(a);
  host.Brighten();
  struct Seen {
    QString name, folder, extension;
    int filter = 0;
  };
  QList<Seen> seen;
  const QString out = host.folder.path() + "/out/";
  QDir().mkpath(out);
  ScopedSaveDialogAnswerer dialog([&](TSaveDialog& d) {
    // Recorded before the answer below overwrites the name, so it holds what the form itself
    // proposed.
    seen.append({d.FileName, d.InitialDir, d.DefaultExt, d.FilterIndex});
    // Given without an extension on purpose: the proposed ".jpeg" has to be added, which makes
    // copy.jpeg. The spelling of the original is kept and not changed to .jpg.
    d.FileName = out + "copy";
    return true;
  });
  EXPECT_TRUE(host.form->SaveImageAs());
  ASSERT_EQ(seen.size(), 1);
  EXPECT_EQ(seen[0].name, "shot_Copy");
  EXPECT_EQ(seen[0].filter, 5);
  EXPECT_EQ(seen[0].extension, ".jpeg");
  EXPECT_GT(QFileInfo(out + "copy.jpeg").size(), 0);
  EXPECT_EQ(host.form->FLastSaveDir, out);
  // The second call starts in the folder used by the first, as the record of its dialog shows.
  EXPECT_TRUE(host.form->SaveImageAs());
  EXPECT_EQ(seen[1].folder, out);

  host.form->sdSaveImage.ChangeType(7);
  EXPECT_EQ(host.form->sdSaveImage.DefaultExt, ".png");
  // A type without an extension of its own has to clear the field; otherwise the ".png" of the
  // type chosen before would be added to the name.
  host.form->sdSaveImage.ChangeType(12);
  EXPECT_TRUE(host.form->sdSaveImage.DefaultExt.isEmpty());
}

// The proposal is "2024.05.06 party_Copy", without an extension. The part after its last dot is
// "06 party_Copy", which must not be taken for a file type: the name still has to get .png.
TEST(SaveImage, SaveAsWritesTheProposedNameOfAPictureWithDotsInItsName) {
  SavingFormHost host;
  const QString a = host.Picture("2024.05.06 party.png");
  host.Open(a);
  host.Brighten();
  ScopedSaveDialogAnswerer dialog([&](TSaveDialog& d) {
    d.FileName = host.pictures + d.FileName;  // the proposal, accepted as it stands
    return true;
  });
  EXPECT_TRUE(host.form->SaveImageAs());
  EXPECT_TRUE(host.questions.isEmpty()) << host.questions.join(' ').toStdString();
  EXPECT_GT(MeanLuminance(host.pictures + "2024.05.06 party_Copy.png"), MeanLuminance(a) + 10);
}

// The stored edits of a picture that Save As replaced apply to a file that is gone.
TEST(SaveImage, SaveAsOverAStoredPictureDropsItsEditsAndSaveAllWritesTheRest) {
  // a.png and b.png are stored and c.png is open. Saving c.png as a.png replaces the file that the
  // stored edits of a.png were made on, so that entry has to go. If it stayed, the batch would
  // find a changed file and ask about it.
  SavingFormHost host;
  const QString a = host.Picture("a.png"), b = host.Picture("b.png"), c = host.Picture("c.png");
  const double plain = MeanLuminance(b);
  StoreEdited(host, {a, b, c});
  ScopedSaveDialogAnswerer dialog([&](TSaveDialog& d) {
    d.FileName = a;  // the overwrite is confirmed in the dialog
    return true;
  });
  ASSERT_TRUE(host.form->SaveImageAs());
  EXPECT_FALSE(host.form->HasStoredEdits(a));
  EXPECT_TRUE(host.form->SaveAllChanges());
  EXPECT_TRUE(host.questions.isEmpty()) << host.questions.join(' ').toStdString();
  EXPECT_GT(MeanLuminance(b), plain + 10);
  EXPECT_TRUE(host.form->FChangedPhotos.IsEmpty());
}

// The check has to give a true answer without a trace: a new name must not stay behind as an empty
// file, and an existing file must keep its content. A folder and a name in a folder that does not
// exist are refused.
TEST(SaveImage, CanWriteFileLeavesNoFileBehind) {
  QTemporaryDir dir;
  const QString fresh = dir.filePath("new.jpg");
  EXPECT_TRUE(TViewEditForm::CanWriteFile(fresh));
  EXPECT_FALSE(QFileInfo::exists(fresh));
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
  EXPECT_FALSE(TViewEditForm::CanWriteFile(dir.filePath("no/such/folder.jpg")));
  EXPECT_FALSE(TViewEditForm::CanWriteFile(dir.path()));
  QFile existing(dir.filePath("old.jpg"));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.write("content");
  existing.close();
  EXPECT_TRUE(TViewEditForm::CanWriteFile(existing.fileName()));
  EXPECT_EQ(Bytes(existing.fileName()), "content");
  existing.setPermissions(QFileDevice::ReadOwner);
  EXPECT_FALSE(TViewEditForm::CanWriteFile(existing.fileName()));
}

// The open edits go into the store before the question, so one question covers all pictures.
// "Don't save" then has to empty the store and also undo the steps of the open picture.
TEST(ClosingQuestion, AnEditedPictureIsStoredFirstAndNotSaveResetsIt) {
  SavingFormHost host;
  const QString a = host.Picture("a.png");
  host.Open(a);
  host.Brighten();
  host.answers = {mrNotSave};
  EXPECT_TRUE(host.form->FormCloseQuery());
  ASSERT_EQ(host.questions.size(), 1);
  EXPECT_EQ(host.questions[0], host.form->Text("IDS_54"));
  EXPECT_TRUE(host.form->FChangedPhotos.IsEmpty());
  EXPECT_EQ(host.form->frameImageViewer->GetUndoDepth(), 0);

  host.Brighten();
  host.answers = {mrCancel};
  EXPECT_FALSE(host.form->FormCloseQuery());
  // The entry is there although the user cancelled, which shows that storing comes before asking.
  // It does no harm, as the window stays open and the edits remain.
  EXPECT_EQ(host.form->FChangedPhotos.GetCount(), 1);
  // Save To into a folder the user then cancels: the window stays.
  host.form->FSelectSaveFolder = [](const QString&, QString&) { return false; };
  // A true result would close the window and lose the edits, so a cancelled folder choice has to
  // count as a cancelled close.
  host.answers = {mrSaveTo};
  EXPECT_FALSE(host.form->FormCloseQuery());
  EXPECT_EQ(host.form->FChangedPhotos.GetCount(), 1);
}

// Logging out runs the close question while the session lets the program ask; the last view is written either way.
TEST(ClosingQuestion, TheSessionEndingAsksAsClosingDoesAndWritesTheLastView) {
  SavingFormHost host;
  host.Open(host.Picture("a.png"));
  host.Brighten();
  const QString settings = host.form->FSettingsPath;
  // Removed so that its return shows that the last view was written; it is absent after the
  // cancelled logout.
  QFile::remove(settings);
  host.answers = {mrCancel};
  EXPECT_FALSE(host.form->EndSession(true)) << "the user stays: the logout is cancelled";
  EXPECT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(host.form->FChangedPhotos.GetCount(), 1);
  EXPECT_FALSE(QFileInfo::exists(settings));

  host.answers = {mrNotSave};
  EXPECT_TRUE(host.form->EndSession(true));
  EXPECT_TRUE(host.form->FChangedPhotos.IsEmpty());
  EXPECT_TRUE(QFileInfo::exists(settings));

  QFile::remove(settings);
  host.Brighten();
  host.questions.clear();
  // With no chance to ask, the session may not be held up: the result is true even though the
  // picture has unsaved edits.
  EXPECT_TRUE(host.form->EndSession(false));
  EXPECT_TRUE(host.questions.empty()) << "not asked when the session does not allow it";
  EXPECT_TRUE(QFileInfo::exists(settings));
}

TEST(LeaveQuestion, CancelStaysAndNotSaveLeavesWithoutStoring) {
  SavingFormHost host;
  const QString a = host.Picture("a.png"), b = host.Picture("b.png");
  host.Open(a);
  host.Brighten();
  host.answers = {mrCancel};
  host.Open(b);
  EXPECT_EQ(host.form->frameImageViewer->GetFileName(), a);
  EXPECT_TRUE(host.form->IsCurrentEdited());
  host.answers = {mrNotSave};
  host.Open(b);
  EXPECT_EQ(host.form->frameImageViewer->GetFileName(), b);
  EXPECT_FALSE(host.form->HasStoredEdits(a));
  // Unlike "ask me later", this answer holds for the one picture only, so the next edited picture
  // brings the question again.
  EXPECT_TRUE(host.form->FAskAboutChanges);
  EXPECT_EQ(host.questions.size(), 2);
}

namespace {

// The ways of leaving an edited picture that put its edits into the store rather than asking.
struct StoringLeave {
  const char* name;
  std::function<void(SavingFormHost&)> prepare;  // with the picture open and edited
  // The answers this way of leaving needs before the store fails. The test takes a copy and adds
  // its own.
  std::deque<int> answers;
};

void PrintTo(const StoringLeave& leave, std::ostream* out) { *out << leave.name; }

const StoringLeave kStoringLeaves[] = {
    {"WithoutAsking", [](SavingFormHost& host) { host.form->FAskAboutChanges = false; }, {}},
    {"AskMeLater", [](SavingFormHost&) {}, {mrAskMeLater}},
};

class LeavingWithAFullStore : public ::testing::TestWithParam<StoringLeave> {};

}  // namespace

// The store cannot keep the edits: the user is asked about them instead, without "ask me later".
TEST_P(LeavingWithAFullStore, TheUserIsAskedAndCancelKeepsThePictureOpenWithItsEdits) {
  SavingFormHost host;
  const QString a = host.Picture("a.png"), b = host.Picture("b.png");
  host.Open(a);
  host.Brighten(60);
  GetParam().prepare(host);
  ASSERT_TRUE(host.form->IsCurrentEdited());
  const int depth = host.form->frameImageViewer->GetUndoDepth();
  host.questions.clear();
  host.answers = GetParam().answers;
  // Answers the question that follows the failed store. For AskMeLater the queue is then "ask me
  // later", "cancel", as the user is asked twice; for WithoutAsking it is "cancel" alone.
  host.answers.push_back(mrCancel);
  {
    UnwritableFolder store(host.form->FChangedPhotosDir);
    if (!store.Works()) GTEST_SKIP() << "no way to make a folder unwritable here";
    host.Open(b);
  }
  EXPECT_EQ(host.form->frameImageViewer->GetFileName(), a);
  EXPECT_EQ(host.form->frameImageViewer->GetUndoDepth(), depth);
  EXPECT_TRUE(host.form->IsCurrentEdited());
  EXPECT_FALSE(host.form->HasStoredEdits(a));
  ASSERT_FALSE(host.questions.isEmpty());
  EXPECT_EQ(host.questions.last(), host.form->Text("IDS_55") + "a.png" + host.form->Text("IDS_56"));
  // An answer left over would mean that an expected question was never shown.
  EXPECT_TRUE(host.answers.empty());

  // Once the store takes files again, leaving stores the edits.
  host.Open(b);
  EXPECT_EQ(host.form->frameImageViewer->GetFileName(), b);
  EXPECT_TRUE(host.form->HasStoredEdits(a));
}

INSTANTIATE_TEST_SUITE_P(Ways, LeavingWithAFullStore, ::testing::ValuesIn(kStoringLeaves),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// Ways the open picture's file stops being the one its edits were made on.
struct ChangeUnderneath {
  const char* name;
  std::function<void(SavingFormHost&, const QString& picture)> change;
};

void PrintTo(const ChangeUnderneath& change, std::ostream* out) { *out << change.name; }

const ChangeUnderneath kChangesUnderneath[] = {
    {"SavedOverThenEditedAgain",
     [](SavingFormHost& host, const QString&) {
       // The save puts the first edit into the file, and the new one comes on top. Stored steps
       // replayed on that file would apply the first edit a second time.
       host.form->actSave->trigger();
       host.Brighten(30);
     }},
    {"ReplacedByAnotherPicture",
     [](SavingFormHost&, const QString& picture) {
       QImage other(64, 48, QImage::Format_RGB32);
       other.fill(qRgb(200, 30, 30));
       QFile::remove(picture);
       other.save(picture);
     }},
    {"Renamed",
     [](SavingFormHost&, const QString& picture) { QFile::rename(picture, picture + ".moved.png"); }},
    {"Deleted", [](SavingFormHost&, const QString& picture) { QFile::remove(picture); }},
};

class LeavingAfterTheFileChanged : public ::testing::TestWithParam<ChangeUnderneath> {};

}  // namespace

// The store's edits apply to the file as it was opened: stored against any other file they would never come back,
// so the user is asked instead; Cancel stays with the edits, "don't save" moves on without storing them.
TEST_P(LeavingAfterTheFileChanged, TheUserIsAskedInsteadOfStoringWhatCouldNotComeBack) {
  SavingFormHost host;
  const QString a = host.Picture("a.png"), b = host.Picture("b.png");
  // Asking is off, so normally the edits would be stored silently. The question has to come in
  // spite of that.
  host.form->FAskAboutChanges = false;
  host.Open(a);
  host.Brighten(60);
  GetParam().change(host, a);
  ASSERT_TRUE(host.form->IsCurrentEdited());
  const int depth = host.form->frameImageViewer->GetUndoDepth();
  // Cleared after the change, because one of the ways triggers a save of its own before the part
  // that is tested.
  host.questions.clear();
  host.answers = {mrCancel};
  host.Open(b);
  EXPECT_EQ(host.form->frameImageViewer->GetFileName(), a);
  EXPECT_EQ(host.form->frameImageViewer->GetUndoDepth(), depth);
  EXPECT_FALSE(host.form->HasStoredEdits(a));
  EXPECT_TRUE(host.StoreFolderFiles().isEmpty());
  EXPECT_EQ(host.questions, QStringList({host.form->Text("IDS_55") + "a.png" + host.form->Text("IDS_56")}));

  host.answers = {mrNotSave};
  host.Open(b);
  EXPECT_EQ(host.form->frameImageViewer->GetFileName(), b);
  EXPECT_FALSE(host.form->HasStoredEdits(a));
  EXPECT_TRUE(host.StoreFolderFiles().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Ways, LeavingAfterTheFileChanged, ::testing::ValuesIn(kChangesUnderneath),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// A face-coloured picture with a red pupil in its middle, for the red-eye tool.
QString RedEyePicture(SavingFormHost& host, const QString& name) {
  QImage image(64, 48, QImage::Format_RGB32);
  image.fill(qRgb(220, 180, 150));
  QPainter painter(&image);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(200, 30, 30));
  painter.drawEllipse(QPointF(32, 24), 8, 8);
  // The painter must let go of the image before it is saved.
  painter.end();
  const QString path = host.pictures + name;
  image.save(path);
  return path;
}

// Red of the open picture's middle pixel as the editor would save it.
int RedInTheMiddle(SavingFormHost& host) {
  // Goes beside the pictures folder and not into it, so that it does not turn up as one more
  // picture to browse. The engine's own output is used because it includes tool work that is not
  // yet a finished step.
  const QString path = host.folder.filePath(QStringLiteral("middle.png"));
  if (!host.engine->Save(path)) return -1;
  const QImage saved(path);
  return qRed(saved.pixel(saved.width() / 2, saved.height() / 2));
}

// The ways of leaving a picture while a tool still holds work on it.
struct LeavingMidTool {
  const char* name;
  // Gets the picture to go to next. The way that closes the window has no use for it.
  std::function<void(SavingFormHost&, const QString& next)> leave;
  std::deque<int> answers;
};

void PrintTo(const LeavingMidTool& leave, std::ostream* out) { *out << leave.name; }

const LeavingMidTool kLeavingMidTool[] = {
    {"OpenWithoutAsking",
     [](SavingFormHost& host, const QString& next) {
       host.form->FAskAboutChanges = false;
       host.Open(next);
     },
     {}},
    {"OpenAskMeLater", [](SavingFormHost& host, const QString& next) { host.Open(next); }, {mrAskMeLater}},
    {"ThumbnailSelection",
     [](SavingFormHost& host, const QString& next) {
       // What a selection in the thumbnails leaves for the picture-change timer.
       host.form->FPathToOpen = next;
       host.form->tmChangeImageTimer();
       host.Flush();
     },
     {mrAskMeLater}},
    {"ClosingCancelled", [](SavingFormHost& host, const QString&) { host.form->FormCloseQuery(); }, {mrCancel}},
};

class LeavingMidToolTest : public ::testing::TestWithParam<LeavingMidTool> {};

}  // namespace

// Red-eye clicks not yet applied are work on the picture: leaving it must keep them like any other edit.
TEST_P(LeavingMidToolTest, TheRunningToolsWorkIsKept) {
  SavingFormHost host;
  const QString a = RedEyePicture(host, "a.png"), b = host.Picture("b.png");
  host.Open(a);
  const int red = RedInTheMiddle(host);
  host.form->StartRedEye();
  // The pupil is at (32, 24) in the picture, but the click needs the place on the screen, which
  // depends on how the picture is fitted into the view.
  const QPoint pupil = host.control->Geometry().ToView(QPointF(32, 24)).toPoint();
  QTest::mouseClick(host.control, Qt::LeftButton, {}, pupil);
  host.Flush();
  // Makes sure the click took effect. Without it the final check could say nothing about whether
  // the work was kept.
  ASSERT_LT(RedInTheMiddle(host), red - 40);

  host.answers = GetParam().answers;
  GetParam().leave(host, b);
  EXPECT_TRUE(host.answers.empty());
  EXPECT_TRUE(host.form->HasStoredEdits(a));
  host.form->FAskAboutChanges = false;
  host.Open(a);
  // The clicks that were never applied by hand have become one ordinary step, which can be undone
  // like any other edit.
  EXPECT_EQ(host.form->frameImageViewer->GetUndoDepth(), 1);
  EXPECT_LT(RedInTheMiddle(host), red - 40);
}

INSTANTIATE_TEST_SUITE_P(Ways, LeavingMidToolTest, ::testing::ValuesIn(kLeavingMidTool),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaveAllChanges, TheOpenPicturesRunningToolWorkIsWritten) {
  SavingFormHost host;
  const QString a = RedEyePicture(host, "a.png"), b = host.Picture("b.png");
  StoreEdited(host, {b});
  host.Open(a);
  // Read from the file itself, as is the value at the end. The tool is never finished by the test,
  // so a lower red in the file shows that the batch took over its work first.
  const int red = qRed(QImage(a).pixel(32, 24));
  host.form->StartRedEye();
  QTest::mouseClick(host.control, Qt::LeftButton, {}, host.control->Geometry().ToView(QPointF(32, 24)).toPoint());
  host.Flush();
  EXPECT_TRUE(host.form->SaveAllChanges());
  EXPECT_LT(qRed(QImage(a).pixel(32, 24)), red - 40);
}

TEST(ChangedPhotosStore, AnEditedPictureKeepsItsEditedMarkInTheThumbnailsAfterItIsLeft) {
  SavingFormHost host;
  const QString a = host.Picture("a.png"), b = host.Picture("b.png");
  host.Open(a);
  OxbPhotoFileCollection* photos = host.form->MainFileCollection;
  // The thumbnails are filled in the background, so the test waits up to 30 seconds for both
  // before it looks one up by name.
  ASSERT_TRUE(QTest::qWaitFor([&] { return photos->GetCount() == 2; }, 30000));
  auto* itemA = dynamic_cast<OxbPhotoFileItem*>(photos->GetItem(photos->IndexOf("a.png")));
  ASSERT_NE(itemA, nullptr);
  host.Brighten(60);
  EXPECT_TRUE(itemA->IsEdited());

  host.answers = {mrAskMeLater};
  // Leaves a.png by way of the thumbnails: selecting b.png only notes the wish, and firing the
  // timer opens it.
  OxbSelectedItems* selection = photos->GetSelectedItems();
  selection->Clear();
  selection->Select(photos->IndexOf("b.png"));
  host.timers.front()->Fire();
  host.Flush();
  ASSERT_EQ(host.form->frameImageViewer->GetFileName(), b);
  ASSERT_TRUE(host.form->HasStoredEdits(a));
  EXPECT_TRUE(itemA->IsEdited());
  // Its thumbnail is the edited picture's: a larger cell does not fetch the file's own.
  const int pending = photos->PendingRequests()->GetCount();
  photos->LoadThumbnail({300, 300}, itemA, host.form->OxbThumbsCont);
  // The same count as before means that no request was queued. The file's own thumbnail would
  // replace the edited one and show the picture without its edits.
  EXPECT_EQ(photos->PendingRequests()->GetCount(), pending);
}
