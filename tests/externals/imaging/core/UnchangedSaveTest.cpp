/*
 * Checks when saving gives back the opened file's own bytes and when the pixels are encoded anew.
 * The fixture writes a JPEG with parts a new encoding would lose, dates it back and opens it.
 * Comparing saved bytes with `source`, and the file's time with kOldTime, then tells a copy or an
 * untouched file from a rewrite. The tests edit through commands, parameters and the undo stack
 * before saving over the opened file, to another name, or through a stored state and FastSave.
 */
#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include "EngineFixture.h"
#include "ImagingFixtures.h"
#include "externals/imaging/core/BrushTool.h"
#include "externals/imaging/core/EditStateFile.h"
#include "externals/imaging/core/RetouchTool.h"

using namespace vek::editor;
using fixtures::ReadBytes;
using fixtures::WriteBytes;

namespace {

// A JPEG carrying what no encoder of ours writes back: an unknown application segment after the start and a
// second picture after the end (as a gain map or a multi-picture file has).
QByteArray JpegWithExtras(const QImage& image) {
  QByteArray plain;
  QBuffer buffer(&plain);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(70);
  EXPECT_TRUE(writer.write(image));
  const QByteArray payload("VEKTEST unknown app segment");
  QByteArray app9("\xFF\xE9", 2);
  // A JPEG segment's length is big-endian and counts its own two bytes but not the marker: the 27
  // bytes of payload give 29, written as 00 1D.
  app9.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xFF)).append(payload);
  QByteArray second;
  QBuffer secondBuffer(&second);
  secondBuffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.scaled(8, 8).save(&secondBuffer, "jpeg"));
  // The segment has to follow the two-byte start marker, so the plain file is split there; the
  // second picture simply follows the end of the first.
  return plain.left(2) + app9 + plain.mid(2) + second;
}

// Far in the past, so a rewrite of the file, however quick, shows in its time.
const QDateTime kOldTime = QDateTime::fromSecsSinceEpoch(1'500'000'000);

}  // namespace

class UnchangedSaveTest : public EngineTest {
 protected:
  QString OpenJpeg(const QString& name = QStringLiteral("photo.jpg")) {
    const QString path = Path(name);
    source = JpegWithExtras(Picture());
    EXPECT_TRUE(WriteBytes(path, source));
    QFile file(path);
    // ReadWrite keeps the content, where WriteOnly alone would empty the file just written. The
    // time is set before the engine opens the file, so the engine meets it in the state the tests
    // compare with.
    EXPECT_TRUE(file.open(QIODevice::ReadWrite));
    EXPECT_TRUE(file.setFileTime(kOldTime, QFileDevice::FileModificationTime));
    file.close();
    EXPECT_TRUE(engine.Open(path));
    engine.FlushRendering();
    return path;
  }

  // CropAngle takes the whole angle, not a step, so the step is added to the angle the command
  // starts with: from 90, Turn(-90) sets 0. A failed ASSERT here leaves only Turn; the calling
  // test runs on.
  void Turn(int degrees) {
    ASSERT_TRUE(engine.StartCommand(CommandId::Crop));
    const int angle = engine.GetCommand()->GetParam(2)->GetValue().toInt();
    Tool(ParamId::OnlyRotate)->SetValue(1);
    Tool(ParamId::CropAngle)->SetValue(angle + degrees);
    ASSERT_TRUE(engine.StopCommand(true));
  }

  // Bytes of the file OpenJpeg wrote last; each call replaces them.
  QByteArray source;
};

TEST_F(UnchangedSaveTest, SavingTheOpenedPictureOverItselfLeavesTheFileAlone) {
  const QString path = OpenJpeg();
  ASSERT_TRUE(engine.Save(path));
  EXPECT_EQ(ReadBytes(path), source);
  // Equal bytes alone would also pass if the file were rewritten with the same content; the old
  // time rules that out.
  EXPECT_EQ(QFileInfo(path).lastModified(), kOldTime);
}

TEST_F(UnchangedSaveTest, SavingItAsAnotherFileOfItsFormatCopiesItsBytes) {
  OpenJpeg();
  // The suffix in capitals must be taken as the same format too.
  for (const char* name : {"copy.jpg", "copy.JPEG"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(engine.Save(Path(QString::fromLatin1(name))));
    EXPECT_EQ(ReadBytes(Path(QString::fromLatin1(name))), source);
  }
  // Another format is a new encoding of the pixels.
  ASSERT_TRUE(engine.Save(Path("copy.png")));
  EXPECT_EQ(QImageReader(Path("copy.png")).format(), QByteArray("png"));
  // A copy that cannot be written is not reported as saved.
  EXPECT_FALSE(engine.Save(Path("missing/copy.jpg")));
  EXPECT_FALSE(QFileInfo::exists(Path("missing/copy.jpg")));
}

// Whatever the history holds, the picture counts as unchanged exactly when it shows the opened pixels.
TEST_F(UnchangedSaveTest, OnlyAPictureThatShowsTheOpenedPixelsIsCopied) {
  struct Case {
    const char* name;
    std::function<void()> edit;
    bool unchanged;
  };
  const std::vector<Case> cases = {
      {"nothing done", [] {}, true},
      {"an edit undone", [this] {
         Write(ParamId::Exposure, 60);
         engine.GetUndoStack()->Pop(1);
       }, true},
      {"a slider moved and back", [this] {
         Write(ParamId::Exposure, 60);
         Write(ParamId::Exposure, 0);
       }, true},
      {"a turn and back", [this] {
         Turn(90);
         Turn(-90);
       }, true},
      {"four quarter turns", [this] {
         // The steps add up to 360 degrees, which must count as no turn.
         for (int i = 0; i < 4; ++i) Turn(90);
       }, true},
      {"a crop of the whole", [this] {
         ASSERT_TRUE(engine.StartCommand(CommandId::Crop));
         ASSERT_TRUE(engine.StopCommand(true));
       }, true},
      {"a watermark put on and off", [this] {
         engine.SetAdditionalParam(QStringLiteral("WatermarkText"), QString::fromLatin1(kWatermarkText));
         engine.SetAdditionalParam(QStringLiteral("WatermarkText"), QString());
       }, true},
      {"an adjustment", [this] { Write(ParamId::Exposure, 60); }, false},
      {"a quarter turn", [this] { Turn(90); }, false},
      {"an eighth turn and back", [this] {
         // The angle ends where it began, as with the quarter turns, yet a new encoding is
         // expected: the angle alone does not decide.
         Turn(45);
         Turn(-45);
       }, false},
      {"a watermark", [this] {
         engine.SetAdditionalParam(QStringLiteral("WatermarkText"), QString::fromLatin1(kWatermarkText));
       }, false},
      {"a heal stroke", [this] {
         ASSERT_TRUE(engine.StartCommand(CommandId::Retouche));
         Tool(ParamId::RetoucheSize)->SetValue(10);
         engine.Retouch()->BeginStroke(QPointF(28.8, 25.6));
         engine.Retouch()->EndStroke();
         ASSERT_TRUE(engine.StopCommand(true));
       }, false},
      {"a brush stroke not yet applied", [this] {
         // The command is left open on purpose, so Save meets a stroke that is still pending. The
         // loop closes it after its checks.
         ASSERT_TRUE(engine.StartCommand(CommandId::Brush));
         Tool(ParamId::BrushSaturation)->SetValue(-40);
         engine.Brush()->BeginStroke(QPointF(30, 20));
         engine.Brush()->ExtendStroke(QPointF(50, 30));
         engine.Brush()->EndStroke();
       }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = OpenJpeg(QString::fromLatin1(c.name) + QStringLiteral(".jpg"));
    c.edit();
    engine.FlushRendering();
    const QString copy = Path(QString::fromLatin1(c.name) + QStringLiteral(" copy.jpg"));
    // The copy is saved first, while the opened file still holds its original bytes; the save over
    // that file below may replace them.
    ASSERT_TRUE(engine.Save(copy));
    // Comparing two booleans checks both ways: an unchanged picture must give the source bytes and
    // a changed one must not.
    EXPECT_EQ(ReadBytes(copy) == source, c.unchanged);
    EXPECT_FALSE(QImageReader(copy).read().isNull());
    ASSERT_TRUE(engine.Save(path));
    EXPECT_EQ(ReadBytes(path) == source, c.unchanged);
    EXPECT_EQ(QFileInfo(path).lastModified() == kOldTime, c.unchanged);
    // Ends the command the brush case leaves open, so that no command is pending when the loop
    // ends or the next case opens its file.
    engine.StopCommand(false);
  }
}

// Once the file was saved over with an edit, undoing the edit leaves a picture the file no longer holds: Save must
// write it, not keep the edited file.
TEST_F(UnchangedSaveTest, AnUndoneEditSavedOverTheFileIsWrittenBack) {
  const QString path = OpenJpeg();
  Write(ParamId::Exposure, 60);
  ASSERT_TRUE(engine.Save(path));
  const QByteArray edited = ReadBytes(path);
  // Without a real rewrite here, the checks after the undo would prove nothing.
  ASSERT_NE(edited, source);
  engine.GetUndoStack()->Pop(1);
  ASSERT_TRUE(engine.Save(path));
  const QByteArray restored = ReadBytes(path);
  // Only the edited bytes have to be gone; the test does not ask for the original bytes back, here
  // or in the copy.
  EXPECT_NE(restored, edited);
  ASSERT_TRUE(engine.Save(Path("copy.jpg")));
  EXPECT_NE(ReadBytes(Path("copy.jpg")), edited);
}

TEST_F(UnchangedSaveTest, AStoredEditThatChangesNothingIsFastSavedAsTheSourceBytes) {
  OpenJpeg();
  Turn(90);
  Turn(-90);
  ASSERT_TRUE(engine.SaveState(Path("1_xml.xml")));
  ASSERT_TRUE(engine.FastSave(Path("1_xml.vekpack"), Path("fast.jpg")));
  EXPECT_EQ(ReadBytes(Path("fast.jpg")), source);
  // The second half shows that FastSave looks at the stored edit and does not simply copy the
  // source each time.
  Write(ParamId::Exposure, 60);
  ASSERT_TRUE(engine.SaveState(Path("2_xml.xml")));
  ASSERT_TRUE(engine.FastSave(Path("2_xml.vekpack"), Path("edited.jpg")));
  EXPECT_NE(ReadBytes(Path("edited.jpg")), source);
}
