// Saving over a picture that another program changed or replaced after this window opened it, on the real editor
// engine and real files.

#include "SavingFormHost.h"
#include "ThumbnailCells.h"
#include "platform/skin/TspSkinButton.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray OtherPicture() {
  QImage other(64, 48, QImage::Format_RGB32);
  other.fill(qRgb(200, 30, 30));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  other.save(&buffer, "PNG");
  return bytes;
}

// Ways other programs change a picture: true when it was done.
struct Change {
  const char* name;
  std::function<bool(const QString& picture)> apply;
};

void PrintTo(const Change& change, std::ostream* out) { *out << change.name; }

const Change kRewrittenInPlace{"RewrittenInPlace", [](const QString& p) { return Write(p, OtherPicture()); }};
const Change kReplacedByRename{"ReplacedByRename", [](const QString& p) {
                                 return Write(p + ".new", OtherPicture()) &&
                                        ::rename(QFile::encodeName(p + ".new").constData(),
                                                 QFile::encodeName(p).constData()) == 0;
                               }};
// A copy or a sync of the same bytes that keeps the times: only the file itself is another one.
const Change kCopiedOverWithItsTimes{"CopiedOverWithItsTimes", [](const QString& p) {
                                       struct stat old{};
                                       const QByteArray native = QFile::encodeName(p);
                                       const QByteArray copy = native + ".copy";
                                       if (::stat(native.constData(), &old) != 0 || !Write(copy, Bytes(p)))
                                         return false;
                                       const struct timespec times[2] = {old.st_atim, old.st_mtim};
                                       return ::utimensat(AT_FDCWD, copy.constData(), times, 0) == 0 &&
                                              ::rename(copy.constData(), native.constData()) == 0;
                                     }};

// Answers the boxes from a queue (No when it is empty), keeping their texts, the captions of the buttons they
// offered and the caption of the one Enter presses.
struct Asked {
  explicit Asked(std::deque<int> answers) : answers(std::move(answers)) {}
  std::deque<int> answers;
  QStringList texts;
  QList<int> buttons;
  QStringList defaults;
  ScopedMessageDlgAnswerer answerer{[this](TFormMessageDlg& box) {
    texts << box.MessageText();
    buttons << int(box.ButtonList().size());
    for (const TspSkinButton* button : box.ButtonList())
      if (button->Default()) defaults << button->text().remove('&');
    if (answers.empty()) return int(mrNo);
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }};
};

class SaveOverAChangedPicture : public ::testing::TestWithParam<Change> {};

// Each picture opened and edited in turn, kept in the store on the way to the next; the last one stays open.
void EditEach(SavingFormHost& host, std::initializer_list<QString> pictures) {
  host.form->FAskAboutChanges = false;
  for (const QString& path : pictures) {
    host.Open(path);
    host.Brighten();
  }
}

}  // namespace

// The question names the file; No keeps the other program's work and the user's edits, Yes writes the picture, and
// the file this window wrote asks nothing at the next save.
TEST_P(SaveOverAChangedPicture, AsksFirstAndNoKeepsBothTheFileAndTheEdits) {
  SavingFormHost host;
  const QString a = host.Picture("a.png");
  host.Open(a);
  host.Brighten();
  ASSERT_TRUE(GetParam().apply(a));
  const QByteArray theirs = Bytes(a);

  Asked no({mrNo});
  host.form->actSave->trigger();
  ASSERT_EQ(no.texts.size(), 1);
  EXPECT_TRUE(no.texts[0].startsWith(host.form->Text("ChangedByAnotherProgram")));
  EXPECT_TRUE(no.texts[0].contains(a));
  EXPECT_EQ(no.buttons[0], 2);
  EXPECT_EQ(no.defaults, QStringList{"No"}) << "Enter keeps the file";
  EXPECT_EQ(Bytes(a), theirs);
  EXPECT_TRUE(host.form->IsCurrentEdited());
  EXPECT_TRUE(host.form->FAskOnLeave);

  Asked yes({mrYes});
  EXPECT_TRUE(host.form->SaveImage(a));
  EXPECT_EQ(yes.texts.size(), 1);
  EXPECT_NE(Bytes(a), theirs);
  EXPECT_FALSE(host.form->IsCurrentEdited());

  host.Brighten(90);
  Asked none({});
  const QByteArray ours = Bytes(a);
  EXPECT_TRUE(host.form->SaveImage(a));
  EXPECT_TRUE(none.texts.isEmpty());
  EXPECT_NE(Bytes(a), ours);
}

INSTANTIATE_TEST_SUITE_P(Ways, SaveOverAChangedPicture,
                         ::testing::Values(kRewrittenInPlace, kReplacedByRename, kCopiedOverWithItsTimes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaveOverAChangedPicture, AnUnchangedOrVanishedPictureIsNotAskedAbout) {
  SavingFormHost host;
  const QString a = host.Picture("a.png");
  host.Open(a);
  host.Brighten();
  Asked asked({});
  EXPECT_TRUE(host.form->SaveImage(a));
  host.Brighten(90);
  ASSERT_TRUE(QFile::remove(a));
  EXPECT_TRUE(host.form->SaveImage(a));
  EXPECT_TRUE(asked.texts.isEmpty());
  EXPECT_TRUE(QFileInfo(a).isFile());
}

// Save All asks about each changed picture before it writes any, with "to all" while more are to come. A picture
// kept is named with the pictures not saved and keeps its edits; the editor never writes an edit onto content
// other than the one it was made on, so a changed picture whose content is another stays unwritten even with Yes.
TEST(SaveAllChanges, AsksAboutEachChangedPictureAndKeepsWhatTheUserKeeps) {
  SavingFormHost host;
  const QString a = host.Picture("a.png"), b = host.Picture("b.png"), c = host.Picture("c.png"),
                d = host.Picture("d.png"), e = host.Picture("e.png");
  EditEach(host, {a, b, c, d, e});
  host.Open(a);  // e.png is stored too
  ASSERT_TRUE(kRewrittenInPlace.apply(b));
  ASSERT_TRUE(kCopiedOverWithItsTimes.apply(c));
  ASSERT_TRUE(kRewrittenInPlace.apply(d));
  ASSERT_TRUE(kCopiedOverWithItsTimes.apply(e));
  const QByteArray aBefore = Bytes(a), bTheirs = Bytes(b), cBefore = Bytes(c), dTheirs = Bytes(d),
                   eBefore = Bytes(e);

  Asked asked({mrNo, mrYes, mrYesToAll, mrOk});
  EXPECT_FALSE(host.form->SaveAllChanges());
  ASSERT_EQ(asked.texts.size(), 4);
  EXPECT_TRUE(asked.texts[0].contains(b));
  EXPECT_TRUE(asked.texts[1].contains(c));
  EXPECT_TRUE(asked.texts[2].contains(d));  // e is not asked about: Yes to all
  EXPECT_EQ(asked.buttons.mid(0, 3), QList<int>({4, 4, 4}));
  EXPECT_EQ(asked.defaults.mid(0, 3), QStringList({"No", "No", "No"}));
  // d.png was answered Yes, but its edits were made on content that is gone.
  EXPECT_EQ(asked.texts[3], host.form->Text("PicturesNotSaved") + "\nb.png\n\n" +
                                host.form->Text("PicturesChangedOrGone") + "\nd.png");
  EXPECT_NE(Bytes(a), aBefore);
  EXPECT_EQ(Bytes(b), bTheirs);
  EXPECT_NE(Bytes(c), cBefore);
  EXPECT_EQ(Bytes(d), dTheirs);
  EXPECT_NE(Bytes(e), eBefore);
  EXPECT_EQ(host.form->FChangedPhotos.Keys(), QStringList({b, d}));

  // What the batch wrote is this window's own: saving it again asks nothing.
  host.Open(c);
  host.Brighten(90);
  Asked again({});
  EXPECT_TRUE(host.form->SaveImage(c));
  EXPECT_TRUE(again.texts.isEmpty());
}

// The last changed picture has no one after it for "to all".
TEST(SaveAllChanges, TheOnlyChangedPictureIsAskedYesOrNo) {
  SavingFormHost host;
  const QString a = host.Picture("a.png"), b = host.Picture("b.png");
  EditEach(host, {a, b});
  ASSERT_TRUE(kCopiedOverWithItsTimes.apply(a));
  const QByteArray aBefore = Bytes(a);
  Asked asked({mrYes});
  EXPECT_TRUE(host.form->SaveAllChanges());
  ASSERT_EQ(asked.texts.size(), 1);
  EXPECT_EQ(asked.buttons, QList<int>({2}));
  EXPECT_NE(Bytes(a), aBefore);
  EXPECT_TRUE(host.form->FChangedPhotos.IsEmpty());
}

// Kept by the user's choice, a picture is named with those not saved, but no write failed: the note of the batch
// reports no error.
TEST(SaveAllChanges, APictureKeptByTheUserIsNamedWithoutAnErrorAndTheOthersAreWritten) {
  SavingFormHost host;
  const QString a = host.Picture("a.png"), b = host.Picture("b.png");
  EditEach(host, {a, b});
  ASSERT_TRUE(kRewrittenInPlace.apply(a));
  const QByteArray aTheirs = Bytes(a), bBefore = Bytes(b);
  Asked asked({mrNo, mrOk});
  EXPECT_FALSE(host.form->SaveAllChanges());
  ASSERT_EQ(asked.texts.size(), 2);
  EXPECT_EQ(asked.texts[1], host.form->Text("PicturesNotSaved") + "\na.png");
  EXPECT_EQ(Bytes(a), aTheirs);
  EXPECT_NE(Bytes(b), bBefore);
  EXPECT_EQ(host.form->FChangedPhotos.Keys(), QStringList({a}));
}

// Opened again after the change, the picture is the new file to this window, but its stored edits are still those of
// the file before: Save All asks about it as about any other changed picture, and does not report a file that
// cannot be created.
TEST(SaveAllChanges, AStoredPictureOpenedAgainAfterAnotherProgramChangedItIsAskedAbout) {
  SavingFormHost host;
  const QString a = host.Picture("a.png"), b = host.Picture("b.png");
  EditEach(host, {a, b});
  ASSERT_TRUE(kRewrittenInPlace.apply(a));
  host.Open(a);  // b.png is stored too
  const QByteArray theirs = Bytes(a), bBefore = Bytes(b);

  Asked no({mrNo, mrOk});
  EXPECT_FALSE(host.form->SaveAllChanges());
  ASSERT_EQ(no.texts.size(), 2);
  EXPECT_TRUE(no.texts[0].startsWith(host.form->Text("ChangedByAnotherProgram")));
  EXPECT_TRUE(no.texts[0].contains(a));
  EXPECT_EQ(no.texts[1], host.form->Text("PicturesNotSaved") + "\na.png");
  EXPECT_EQ(Bytes(a), theirs);
  EXPECT_NE(Bytes(b), bBefore);
  EXPECT_EQ(host.form->FChangedPhotos.Keys(), QStringList({a}));

  // Yes cannot put edits made on other content onto it: the note says why.
  Asked yes({mrYes, mrOk});
  EXPECT_FALSE(host.form->SaveAllChanges());
  ASSERT_EQ(yes.texts.size(), 2);
  EXPECT_TRUE(yes.texts[0].startsWith(host.form->Text("ChangedByAnotherProgram")));
  EXPECT_EQ(yes.texts[1], host.form->Text("PicturesChangedOrGone") + "\na.png");
  EXPECT_EQ(Bytes(a), theirs);
  EXPECT_EQ(host.form->FChangedPhotos.Keys(), QStringList({a}));
}

// Its stored edits were made on the file before the change and cannot come back onto the new one, so opening it
// shows the file as the other program left it: its cell shows the same, also while the user keeps those edits in the
// store and after the picture is left again, and not the picture of the edits made on what the file held before.
TEST(SaveAllChanges, AStoredPictureChangedByAnotherProgramShowsTheNewFileInItsCellOnceOpenedAgain) {
  SavingFormHost host;
  const QString a = host.Picture("a.png"), b = host.Picture("b.png");
  host.Open(a);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ItemOf(host, a) && CellGrey(ItemOf(host, a)) >= 0; }, 30000));
  const double before = CellGrey(ItemOf(host, a));
  EditEach(host, {a, b});
  ASSERT_GT(CellGrey(ItemOf(host, a)), before + 10);  // the picture of its edits
  ASSERT_TRUE(kRewrittenInPlace.apply(a));
  const double theirs = MeanGrey(a);
  // The folder's changes come in order: once the picture made after the change is listed, the change has been seen
  // while the picture was still left with its edits, as when the user comes back to it much later.
  host.Picture("c.png");
  ASSERT_TRUE(QTest::qWaitFor([&] { return ItemOf(host, host.pictures + "c.png"); }, 30000));
  host.Open(a);
  const auto showsTheirs = [&] { return std::abs(CellGrey(ItemOf(host, a)) - theirs) < 5; };
  EXPECT_TRUE(QTest::qWaitFor(showsTheirs, 30000)) << CellGrey(ItemOf(host, a)) << " " << theirs;

  Asked no({mrNo, mrOk});
  EXPECT_FALSE(host.form->SaveAllChanges());
  ASSERT_EQ(host.form->FChangedPhotos.Keys(), QStringList({a}));
  EXPECT_TRUE(QTest::qWaitFor(showsTheirs, 30000)) << CellGrey(ItemOf(host, a)) << " " << theirs;

  host.Open(b);
  ASSERT_EQ(host.form->FChangedPhotos.Keys(), QStringList({a}));
  EXPECT_TRUE(QTest::qWaitFor(showsTheirs, 30000)) << CellGrey(ItemOf(host, a)) << " " << theirs;
}
