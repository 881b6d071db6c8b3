#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtEndian>

#include "EngineFixture.h"
#include "ImagingFixtures.h"
#include "codecs/FormatFixtures.h"
#include "externals/imaging/core/BrushTool.h"
#include "externals/imaging/core/EditStateFile.h"
#include "externals/imaging/core/RetouchTool.h"

using namespace vek::editor;

namespace {

QImage Load(const QString& path) { return QImageReader(path).read().convertToFormat(QImage::Format_RGB32); }

}  // namespace

class EngineFilesTest : public EngineTest {
 protected:
  // A bit of everything: adjustments, a crop, a heal stroke, a brush, a watermark, and one undone step.
  void Edit() {
    Write(ParamId::Exposure, 60);
    Write(ParamId::Clarity, 40);
    Write(ParamId::VignetteAmount, -30);
    ASSERT_TRUE(engine.StartCommand(CommandId::Retouche));
    Tool(ParamId::RetoucheSize)->SetValue(10);
    engine.Retouch()->BeginStroke(QPointF(28.8, 25.6));
    engine.Retouch()->EndStroke();
    ASSERT_TRUE(engine.StopCommand(true));
    ASSERT_TRUE(engine.StartCommand(CommandId::Crop));
    Tool(ParamId::CropAngle)->SetValue(7);
    ASSERT_TRUE(engine.StopCommand(true));
    ASSERT_TRUE(engine.StartCommand(CommandId::Brush));
    Tool(ParamId::BrushSaturation)->SetValue(-40);
    engine.Brush()->BeginStroke(QPointF(30, 20));
    engine.Brush()->ExtendStroke(QPointF(50, 30));
    engine.Brush()->EndStroke();
    ASSERT_TRUE(engine.StopCommand(true));
    engine.SetAdditionalParam(QStringLiteral("WatermarkText"), QString::fromLatin1(kWatermarkText));
    Write(ParamId::Hue, 25);
    engine.GetUndoStack()->Pop(1);
    ASSERT_EQ(UndoDepth(), 6);
    ASSERT_EQ(RedoDepth(), 1);
  }
};

TEST_F(EngineFilesTest, SaveEqualsTheStoredStateFastSavedPixelForPixel) {
  const QString source = OpenPicture();
  Edit();
  ASSERT_TRUE(engine.Save(Path("saved.png")));
  const QString state = Path("7_xml.xml");
  ASSERT_TRUE(engine.SaveState(state));
  EXPECT_TRUE(QFile::exists(Path("7_xml.vekpack")));
  EXPECT_TRUE(QFile::exists(Path("7_xml.iwe")));
  // Another picture is open meanwhile: the fast save must not touch it.
  OpenPicture("other.png", Picture(50, 40));
  ASSERT_TRUE(engine.FastSave(Path("7_xml.vekpack"), Path("fast.png")));
  EXPECT_EQ(ViewSize(), QSize(50, 40));
  EXPECT_EQ(UndoDepth(), 0);
  const QImage saved = Load(Path("saved.png")), fast = Load(Path("fast.png"));
  ASSERT_FALSE(saved.isNull());
  EXPECT_EQ(saved, fast);
  EXPECT_NE(saved.size(), Picture().size());  // the crop is in it
  (void)source;
}

TEST_F(EngineFilesTest, LoadStateRestoresBothStacksAndTheValuesSilently) {
  const QString source = OpenPicture();
  Edit();
  engine.FlushRendering();
  const QImage edited = engine.FullImage();
  // The picker's mode and area are settings: no steps, but stored and restored with the edit.
  Background(ParamId::PickColorRegime)->SetValue(1);
  Background(ParamId::PickAreaSize)->SetValue(3);
  const QString state = Path("3_xml.xml");
  ASSERT_TRUE(engine.SaveState(state));

  ImageEditorEngine other;
  other.SetSynchronousRendering(true);
  ASSERT_TRUE(other.Open(source));
  QSignalSpy undoUp(other.GetUndoStack(), &IHistoryStack::OnIncrease);
  QSignalSpy redoUp(other.GetRedoStack(), &IHistoryStack::OnIncrease);
  QSignalSpy reported(other.GetBackgroundCommand()->GetParam(12), &ICommandParam::OnChange);
  ASSERT_TRUE(other.LoadState(state));
  other.FlushRendering();
  EXPECT_EQ(other.GetUndoStack()->GetDepth(), 6);
  EXPECT_EQ(other.GetRedoStack()->GetDepth(), 1);
  ASSERT_EQ(undoUp.count(), 1);
  EXPECT_EQ(undoUp[0][0].toInt(), 6);
  EXPECT_EQ(redoUp.count(), 1);
  EXPECT_EQ(reported.count(), 0);
  EXPECT_EQ(other.GetBackgroundCommand()->GetParam(12)->GetValue(), QVariant(60));  // "Explosure"
  auto otherValue = [&other](int id) {
    ICommand* c = other.GetBackgroundCommand();
    for (int i = 0; i < c->GetParamsCount(); ++i)
      if (c->GetParam(i)->GetName() == QLatin1String(vek::editor::FindParam(id)->name)) return c->GetParam(i)->GetValue();
    return QVariant();
  };
  EXPECT_EQ(otherValue(ParamId::PickColorRegime), QVariant(1));
  EXPECT_EQ(otherValue(ParamId::PickAreaSize), QVariant(3));
  EXPECT_EQ(other.FullImage(), edited);
  // The redo stack works after a restore.
  other.GetRedoStack()->Pop(1);
  EXPECT_EQ(other.GetBackgroundCommand()->GetParam(5)->GetValue(), QVariant(25));  // "Hue"
}

TEST_F(EngineFilesTest, DamagedOrForeignStateChangesNothing) {
  const QString source = OpenPicture();
  Write(ParamId::Exposure, 40);
  const QString state = Path("1_xml.xml");
  ASSERT_TRUE(engine.SaveState(state));
  Write(ParamId::Contrast, 10);

  QFile file(state);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray good = file.readAll();
  file.close();
  const QList<QByteArray> damaged = {
      good.left(good.size() / 2),                                     // cut short
      QByteArray(good).replace("29:40", "29:4000"),                   // out of range
      QByteArray(good).replace("kind=\"background\"", "kind=\"x\""),  // unknown step
      QByteArray(good).replace("VekEditorState", "Other"),            // foreign
      QByteArray(good).replace("undoDepth=\"1\"", "undoDepth=\"5\""),
  };
  for (const QByteArray& bytes : damaged) {
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    EXPECT_FALSE(engine.LoadState(state));
    EXPECT_EQ(UndoDepth(), 2);
    EXPECT_EQ(Value(ParamId::Contrast), 10);
  }
  EXPECT_FALSE(engine.LoadState(Path("missing.xml")));
  // A state of another picture is refused too.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(good);
  file.close();
  OpenPicture("different.png", Picture(60, 60));
  EXPECT_FALSE(engine.LoadState(state));
  (void)source;
}

TEST_F(EngineFilesTest, FastSaveRefusesASourceThatChangedOrADamagedPack) {
  const QString source = OpenPicture();
  Write(ParamId::Exposure, 40);
  ASSERT_TRUE(engine.SaveState(Path("2_xml.xml")));
  QFile side(Path("2_xml.iwe"));
  // The pack is fine: a write works.
  ASSERT_TRUE(engine.FastSave(Path("2_xml.vekpack"), Path("ok.png")));
  // The source is replaced by another picture of the same name.
  WritePicture("picture.png", Picture(96, 64).mirrored());
  EXPECT_FALSE(engine.FastSave(Path("2_xml.vekpack"), Path("changed.png")));
  EXPECT_FALSE(QFile::exists(Path("changed.png")));
  EXPECT_FALSE(engine.FastSave(Path("nothing.vekpack"), Path("x.png")));
  (void)source;
}

namespace {

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One applied retouch step with two strokes: point lists 0 and 1 of the side file, in both the state and the pack.
EditorState TwoStrokes() {
  EditorState state;
  state.sourcePath = QStringLiteral("/pictures/a.png");
  state.fingerprint = {100, 200, "ab"};
  RetouchStep retouch;
  retouch.strokes.push_back({{{10, 10}, {12, 14}}, 5, 0.9f, 0, {4, 4}});
  retouch.strokes.push_back({{{30, 30}}, 3, 1, 1, {-4, 2}});
  state.applied.push_back({retouch});
  return state;
}

}  // namespace

TEST(EditStateFile, DamagedFilesAreRefusedBeforeTheyCostGigabytesOrTheStack) {
  QTemporaryDir dir;
  const QString state = dir.filePath(QStringLiteral("edit.xml"));
  const QString pack = EditStateFile::PackPath(state);
  const QString side = EditStateFile::SidePath(state);
  ASSERT_TRUE(EditStateFile::Save(state, TwoStrokes()));
  const QByteArray goodState = ReadAll(state), goodPack = ReadAll(pack), goodSide = ReadAll(side);
  // The first list's compressed bytes start after the magic, the count and its size; their first four bytes
  // announce the unpacked size (4 + 8 per point).
  constexpr int FirstListAnnouncement = 16;
  auto announcing = [&](quint32 size) {
    QByteArray bytes = goodSide;
    qToBigEndian(size, bytes.data() + FirstListAnnouncement);
    return bytes;
  };
  auto sharing = [](QByteArray xml) { return xml.replace("points=\"1\"", "points=\"0\""); };
  auto nesting = [](QByteArray xml, int depth) {
    return xml.replace("<Source ", QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth) + "<Source ");
  };
  const struct {
    const char* damage;
    QByteArray state, pack, side;
  } cases[] = {
      // Inflating trusted the announcement: up to 4 GiB were asked for before the stream was looked at.
      {"announces more than a stroke may hold", goodState, goodPack, announcing(4 + 8 * 4'000'000 + 1)},
      {"announces 4 GiB", goodState, goodPack, announcing(0xFFFFFFFFu)},
      // A few bytes per reference to one large list made gigabytes of points.
      {"two strokes share one list", sharing(goodState), sharing(goodPack), goodSide},
      // Reading took seconds at 20 000 levels; freeing the tree overflowed the stack at 200 000.
      {"nested 17 deep", nesting(goodState, 16), nesting(goodPack, 16), goodSide},
      {"nested 200 000 deep", nesting(goodState, 200'000), nesting(goodPack, 200'000), goodSide},
  };
  EditorState loaded;
  ASSERT_TRUE(EditStateFile::Load(state, loaded));
  ASSERT_TRUE(EditStateFile::LoadPack(pack, loaded));
  ASSERT_EQ(goodSide.mid(FirstListAnnouncement, 4), QByteArray("\0\0\0\x14", 4));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    ASSERT_TRUE(fixtures::WriteBytes(state, c.state));
    ASSERT_TRUE(fixtures::WriteBytes(pack, c.pack));
    ASSERT_TRUE(fixtures::WriteBytes(side, c.side));
    EXPECT_FALSE(EditStateFile::Load(state, loaded));
    EXPECT_FALSE(EditStateFile::LoadPack(pack, loaded));
  }
}

// Crops and resizes are stored with their size in pixels; one larger than any picture we open asked for tens of
// gigabytes in one piece when it was replayed, and the refused allocation ended the program.
TEST_F(EngineFilesTest, StoredCropsAndResizesBeyondThePictureLimitAreRefused) {
  OpenPicture();
  const QString state = Path("3_xml.xml"), pack = Path("3_xml.vekpack");
  ASSERT_TRUE(engine.SaveState(state));
  EditorState saved;
  ASSERT_TRUE(EditStateFile::Load(state, saved));
  const auto withStep = [&](StepData step) {
    EditorState edited = saved;
    edited.applied.push_back({std::move(step)});
    return edited;
  };
  ASSERT_TRUE(EditStateFile::Save(state, withStep(ResizeStep{400, 300})));
  ASSERT_TRUE(engine.FastSave(pack, Path("fine.png")));
  for (const EditorState& hostile : {withStep(ResizeStep{65535, 65535}), withStep(CropStep{65535, 65535})}) {
    ASSERT_TRUE(EditStateFile::Save(state, hostile));
    EditorState loaded;
    EXPECT_FALSE(EditStateFile::Load(state, loaded));
    EXPECT_FALSE(EditStateFile::LoadPack(pack, loaded));
    EXPECT_FALSE(engine.FastSave(pack, Path("out.png")));
  }
}

// Each turn by an angle that is not a quarter turn enlarges the canvas, so steps that are harmless one by one can
// end in a frame larger than any picture we open; replaying them asked for gigabytes and ended the program. The
// frames are computed before anything is replayed: such an edit is refused as a damaged one.
TEST_F(EngineFilesTest, StoredStepsThatGrowBeyondThePictureLimitAreRefused) {
  OpenPicture();
  Write(ParamId::Exposure, 40);
  const QString state = Path("4_xml.xml"), pack = Path("4_xml.vekpack");
  ASSERT_TRUE(engine.SaveState(state));
  EditorState saved;
  ASSERT_TRUE(EditStateFile::Load(state, saved));
  const HistoryStep eighthTurn{CropStep{96, 64, 0, 0, 45, true}};
  const HistoryStep toStrip{ResizeStep{65535, 2}};
  const auto turns = [&](int count) { return std::vector<HistoryStep>(size_t(count), eighthTurn); };
  const auto edit = [&](std::vector<HistoryStep> applied, std::vector<HistoryStep> undone) {
    EditorState edited = saved;
    edited.applied.insert(edited.applied.end(), applied.begin(), applied.end());
    edited.undone = std::move(undone);
    return edited;
  };
  // 96 × 64 turned by 45° four times: 114², 162², 230², 326²; each turn about doubles the pixels, and the 16th
  // passes 250 million.
  ASSERT_TRUE(EditStateFile::Save(state, edit(turns(4), {})));
  ASSERT_TRUE(engine.FastSave(pack, Path("turned.png")));
  EXPECT_EQ(Load(Path("turned.png")).size(), QSize(326, 326));
  const struct {
    const char* steps;
    EditorState edit;
    bool packFits;  // the pack holds the applied steps only
  } cases[] = {
      {"sixteen eighth turns", edit(turns(16), {}), false},
      {"a resize to a strip, then an eighth turn", edit({toStrip, eighthTurn}, {}), false},
      {"the turn of the strip to redo", edit({toStrip}, {eighthTurn}), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    ASSERT_TRUE(EditStateFile::Save(state, c.edit));
    ASSERT_FALSE(engine.LoadState(state));
    EXPECT_EQ(UndoDepth(), 1);
    EXPECT_EQ(ViewSize(), QSize(96, 64));
    QFile::remove(Path("out.png"));
    EXPECT_EQ(engine.FastSave(pack, Path("out.png")), c.packFits);
    EXPECT_EQ(QFile::exists(Path("out.png")), c.packFits);
  }
  ASSERT_TRUE(EditStateFile::Save(state, edit(turns(4), {eighthTurn})));
  ASSERT_TRUE(engine.LoadState(state));
  engine.FlushRendering();
  EXPECT_EQ(ViewSize(), QSize(326, 326));
}

TEST_F(EngineFilesTest, AFailedSaveLeavesTheTargetAlone) {
  OpenPicture();
  const QString target = WritePicture("target.png", Picture(10, 10));
  QFile original(target);
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  const QByteArray before = original.readAll();
  original.close();
  EXPECT_FALSE(engine.Save(Path("target.ico")));          // not a format we write
  EXPECT_FALSE(engine.Save(Path("missing/target.png")));  // no such folder
  QFile after(target);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), before);
}

namespace {

// Smooth 16-bit ramps whose neighbouring values fall into one 8-bit step.
QImage DeepRamp() {
  QImage image(256, 8, QImage::Format_RGBX64);
  for (int y = 0; y < image.height(); ++y) {
    auto* words = reinterpret_cast<quint16*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      words[4 * x + 0] = quint16(x * 40 + y);
      words[4 * x + 1] = quint16(65535 - x * 97 - y * 3);
      words[4 * x + 2] = quint16(20000 + x * 13);
      words[4 * x + 3] = 65535;
    }
  }
  return image;
}

// The largest difference of any colour word between two 16-bit pictures of one size.
int LargestWordDifference(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_RGBX64), y = b.convertToFormat(QImage::Format_RGBX64);
  int largest = 0;
  for (int row = 0; row < x.height(); ++row) {
    const auto* p = reinterpret_cast<const quint16*>(x.constScanLine(row));
    const auto* q = reinterpret_cast<const quint16*>(y.constScanLine(row));
    for (int i = 0; i < 4 * x.width(); ++i)
      if (i % 4 != 3) largest = std::max(largest, std::abs(int(p[i]) - int(q[i])));
  }
  return largest;
}

bool IsSixteenBit(const QImage& image) {
  return image.format() == QImage::Format_RGBX64 || image.format() == QImage::Format_RGBA64;
}

}  // namespace

TEST_F(EngineFilesTest, SixteenBitPngAndTiffSaveAtSixteenBits) {
  QImage ramp = DeepRamp();
  ramp.setText(QStringLiteral("Comment"), QStringLiteral("deep ramp"));
  for (const char* name : {"deep.png", "deep.tif"}) {
    SCOPED_TRACE(name);
    const QString source = OpenPicture(QString::fromLatin1(name), ramp);
    ASSERT_TRUE(IsSixteenBit(QImageReader(source).read())) << "the fixture itself must be 16-bit";
    const QString suffix = QFileInfo(source).suffix();

    const QString plain = Path(QStringLiteral("plain.") + suffix);
    ASSERT_TRUE(engine.Save(plain));
    const QImage saved = QImageReader(plain).read();
    ASSERT_TRUE(IsSixteenBit(saved)) << saved.format();
    ASSERT_EQ(saved.size(), ramp.size());
    EXPECT_LE(LargestWordDifference(saved, ramp), 1);
    if (suffix == QLatin1String("png")) {
      EXPECT_EQ(saved.text(QStringLiteral("Comment")), QStringLiteral("deep ramp"));
    }

    Write(ParamId::Exposure, 60);
    engine.SetAdditionalParam(QStringLiteral("WatermarkText"), QString::fromLatin1(kWatermarkText));
    const QString edited = Path(QStringLiteral("edited.") + suffix);
    ASSERT_TRUE(engine.Save(edited));
    const QImage brighter = QImageReader(edited).read();
    EXPECT_TRUE(IsSixteenBit(brighter)) << brighter.format();
    EXPECT_GT(LargestWordDifference(brighter, ramp), 1000);
    // The fast save of the stored edit takes the same road.
    ASSERT_TRUE(engine.SaveState(Path(QStringLiteral("deep_xml.xml"))));
    const QString fast = Path(QStringLiteral("fast.") + suffix);
    ASSERT_TRUE(engine.FastSave(Path(QStringLiteral("deep_xml.vekpack")), fast));
    const QImage fastImage = QImageReader(fast).read();
    EXPECT_TRUE(IsSixteenBit(fastImage)) << fastImage.format();
    EXPECT_EQ(fastImage, brighter);
  }
}

TEST_F(EngineFilesTest, EightBitSourcesAndEightBitFormatsSaveAtEightBits) {
  OpenPicture();
  ASSERT_TRUE(engine.Save(Path("plain.png")));
  EXPECT_EQ(QImageReader(Path("plain.png")).read().depth(), 32);
  // A deep source saved as JPEG gets the 8-bit render, and still matches its source.
  OpenPicture("deep.png", DeepRamp());
  ASSERT_TRUE(engine.Save(Path("deep.jpg")));
  const QImage jpeg = QImageReader(Path("deep.jpg")).read();
  ASSERT_EQ(jpeg.size(), DeepRamp().size());
  EXPECT_LE(LargestWordDifference(jpeg, DeepRamp()), 6 * 257);
}

// Partly transparent pixels are laid on white as every viewer and painter blends them, on the stored (sRGB) values:
// half-transparent black is mid grey, not the light grey a blend of linear light gives.
TEST_F(EngineFilesTest, TransparentPixelsAreLaidOnWhiteAsViewersShowThem) {
  QImage picture(4, 1, QImage::Format_ARGB32);
  const QRgb pixels[] = {qRgba(0, 0, 0, 128), qRgba(255, 0, 0, 64), qRgba(40, 90, 200, 255), qRgba(0, 0, 0, 0)};
  for (int x = 0; x < 4; ++x) picture.setPixel(x, 0, pixels[x]);
  QImage expected(picture.size(), QImage::Format_RGB32);
  expected.fill(Qt::white);
  QPainter(&expected).drawImage(0, 0, picture);

  OpenPicture("transparent.png", picture);
  // Another format than the source's: an unchanged picture saved as a PNG would be the source's own bytes.
  ASSERT_TRUE(engine.Save(Path("flat.bmp")));
  const QImage saved = QImageReader(Path("flat.bmp")).read().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(saved.size(), picture.size());
  for (int x = 0; x < 4; ++x) {
    const QRgb got = saved.pixel(x, 0), want = expected.pixel(x, 0);
    EXPECT_NEAR(qRed(got), qRed(want), 1) << x;
    EXPECT_NEAR(qGreen(got), qGreen(want), 1) << x;
    EXPECT_NEAR(qBlue(got), qBlue(want), 1) << x;
  }
}

TEST_F(EngineFilesTest, HistogramCountsEveryPixelOfItsSourceInFourChannels) {
  EXPECT_TRUE(engine.GetHistogramm().isEmpty());
  OpenPicture();
  const QVector<int> bins = engine.GetHistogramm();
  ASSERT_EQ(bins.size(), 4 * 256);
  const int pixels = engine.PreviewImage().width() * engine.PreviewImage().height();
  for (int c = 0; c < 4; ++c)
    EXPECT_EQ(std::accumulate(bins.begin() + c * 256, bins.begin() + (c + 1) * 256, 0), pixels);
  // Every bin as counted pixel by pixel (the rows are counted in bands, so this also checks their sum); the grey
  // channel is the rounded luminance.
  QVector<int> expected(4 * 256, 0);
  const QImage preview = engine.PreviewImage().convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < preview.height(); ++y)
    for (int x = 0; x < preview.width(); ++x) {
      const QRgb pixel = preview.pixel(x, y);
      ++expected[qRed(pixel)];
      ++expected[256 + qGreen(pixel)];
      ++expected[512 + qBlue(pixel)];
      ++expected[768 + std::min(255, int(0.2126 * qRed(pixel) + 0.7152 * qGreen(pixel) + 0.0722 * qBlue(pixel) + 0.5))];
    }
  EXPECT_EQ(bins, expected);
}

TEST_F(EngineFilesTest, ThumbnailIsBgraWithTheBottomRowFirst) {
  QImage twoRows(3, 2, QImage::Format_RGB32);
  for (int x = 0; x < 3; ++x) {
    twoRows.setPixel(x, 0, qRgb(255, 0, 0));
    twoRows.setPixel(x, 1, qRgb(0, 0, 255));
  }
  OpenPicture("rows.png", twoRows);
  const MediaFramePtr frame = engine.GetThumbnail();
  ASSERT_TRUE(frame);
  EXPECT_EQ(VEKBaseColorSpace(frame->GetColorSpace()), VEKColorSpace::BGRA);
  ASSERT_EQ(frame->GetHeight(), 2);
  const uchar* first = frame->GetBuffer(0);
  EXPECT_EQ(first[0], 255);  // blue: the bottom row comes first
  EXPECT_EQ(first[2], 0);
}

TEST_F(EngineFilesTest, PictureFactsAndUnknownNames) {
  QImage image = Picture(300, 150);
  image.setDotsPerMeterX(11811);  // 300 dpi
  image.setDotsPerMeterY(11811);
  OpenPicture("dpi.png", image);
  EXPECT_EQ(engine.GetAdditionalParam(QStringLiteral("DimensionX")), QVariant(300));
  EXPECT_NEAR(engine.GetAdditionalParam(QStringLiteral("DimensionXInch")).toDouble(), 1.0, 0.01);
  EXPECT_NEAR(engine.GetAdditionalParam(QStringLiteral("InfoVerticalResolution")).toDouble(), 300.0, 0.5);
  EXPECT_EQ(engine.GetAdditionalParam(QStringLiteral("JpegQuality")).toDouble(), 0.0);
  EXPECT_FALSE(engine.GetAdditionalParam(QStringLiteral("Width")).isValid());
  const MediaFramePtr plain = engine.GetAdditionalParam(QStringLiteral("ImageWithoutEffects")).value<MediaFramePtr>();
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->GetWidth(), 300);
  const QString xml = engine.GetMetaData();
  EXPECT_TRUE(xml.contains(QStringLiteral("<MultiPageImage>false</MultiPageImage>")));
}

TEST_F(EngineFilesTest, AnUnreadableFileOpensEmptyAndATooLargeOneIsRefused) {
  QFile junk(Path("junk.jpg"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a picture at all");
  junk.close();
  EXPECT_TRUE(engine.Open(Path("junk.jpg")));
  EXPECT_EQ(ViewSize(), QSize(0, 0));
  EXPECT_FALSE(engine.StartCommand(CommandId::Crop));
  EXPECT_FALSE(engine.Save(Path("x.png")));
  // A header that claims 3.6 gigapixels is refused before anything is allocated.
  ASSERT_TRUE(fixtures::WriteBytes(Path("huge.ras"), fixtures::SunHeader(60000, 60000, 24, 1, 0, 0)));
  EXPECT_FALSE(engine.Open(Path("huge.ras")));
  EXPECT_EQ(ViewSize(), QSize(0, 0));
}
