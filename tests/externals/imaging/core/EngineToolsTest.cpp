#include "EngineFixture.h"
#include "externals/imaging/core/BrushTool.h"
#include "externals/imaging/core/CropTool.h"
#include "externals/imaging/core/RedEyeTool.h"
#include "externals/imaging/core/RetouchTool.h"
#include "externals/imaging/media/MediaFrameImage.h"

using namespace vek::editor;

namespace {

// The host's quarter turn: start crop, read the angle (third value), send OnlyRotate then the angle, apply.
void RotateBy90(EngineTest* t, ImageEditorEngine& engine, int direction,
                const std::function<ICommandParam*(int)>& tool) {
  (void)t;
  ASSERT_TRUE(engine.StartCommand(CommandId::Crop));
  const int angle = engine.GetCommand()->GetParam(2)->GetValue().toInt();
  tool(ParamId::OnlyRotate)->SetValue(1);
  tool(ParamId::CropAngle)->SetValue(angle + (direction == 0 ? 90 : -90));
  ASSERT_TRUE(engine.StopCommand(true));
}

bool SamePixels(const cv::Mat& a, const cv::Mat& b) {
  return a.size() == b.size() && a.type() == b.type() && cv::norm(a, b, cv::NORM_INF) == 0.0;
}

}  // namespace

TEST_F(EngineTest, QuarterTurnsAreLosslessAndTheSizeIsKnownWhenIdle) {
  OpenPicture();
  const cv::Mat source = engine.DocumentForTests().Source().clone();
  QSize sizeAtSlow;
  QObject::connect(engine.GetBackgroundCommand(), &ICommand::OnSwitchViewToSlow, [&] { sizeAtSlow = ViewSize(); });
  auto tool = [this](int id) { return Tool(id); };
  const QString geometry = QStringLiteral("GeometryChanged");
  EXPECT_FALSE(engine.GetAdditionalParam(geometry).toBool());
  RotateBy90(this, engine, 0, tool);
  engine.FlushRendering();
  EXPECT_EQ(ViewSize(), QSize(64, 96));
  EXPECT_EQ(sizeAtSlow, QSize(64, 96));
  EXPECT_EQ(UndoDepth(), 1);
  EXPECT_TRUE(engine.GetAdditionalParam(geometry).toBool());
  for (int i = 0; i < 3; ++i) RotateBy90(this, engine, 0, tool);
  EXPECT_TRUE(SamePixels(engine.DocumentForTests().Stage()->Picture(), source));
  RotateBy90(this, engine, 1, tool);
  EXPECT_EQ(ViewSize(), QSize(64, 96));
  engine.GetUndoStack()->Pop(5);
  EXPECT_TRUE(SamePixels(engine.DocumentForTests().Stage()->Picture(), source));
  EXPECT_FALSE(engine.GetAdditionalParam(geometry).toBool());
  engine.GetRedoStack()->Pop(2);
  EXPECT_EQ(ViewSize(), QSize(96, 64));
}

TEST_F(EngineTest, CropStartsAsTheWholePictureAndAppliesOneStep) {
  OpenPicture();
  ASSERT_TRUE(engine.StartCommand(CommandId::Crop));
  ICommand* crop = engine.GetCommand();
  EXPECT_EQ(crop->GetParam(0)->GetValue(), QVariant(96));
  EXPECT_EQ(crop->GetParam(1)->GetValue(), QVariant(64));
  EXPECT_EQ(crop->GetParam(2)->GetValue(), QVariant(0));
  EXPECT_EQ(crop->GetParam(0)->GetMaxValue(), QVariant(96));
  // Nothing changed: applying makes no step.
  ASSERT_TRUE(engine.StopCommand(true));
  EXPECT_EQ(UndoDepth(), 0);
  EXPECT_FALSE(engine.StopCommand(true));

  ASSERT_TRUE(engine.StartCommand(CommandId::Crop));
  QSignalSpy width(Tool(ParamId::CropWidth), &ICommandParam::OnChange);
  QSignalSpy height(Tool(ParamId::CropHeight), &ICommandParam::OnChange);
  Tool(ParamId::CropAspectTrack)->SetValue(-1.0);
  Tool(ParamId::CropWidth)->SetValue(48);  // the height follows the locked proportions and is reported
  EXPECT_EQ(Tool(ParamId::CropHeight)->GetValue(), QVariant(32));
  EXPECT_EQ(width.count(), 0);
  EXPECT_EQ(height.count(), 1);
  engine.Crop()->SetRectFromGesture(QRectF(10, 10, 30, 30));  // a drag reports what it changed
  EXPECT_EQ(width.count(), 1);
  ASSERT_TRUE(engine.StopCommand(true));
  EXPECT_EQ(ViewSize(), QSize(30, 20));
  EXPECT_EQ(UndoDepth(), 1);
}

// With the proportions locked the host sends the typed side, then the whole part of its partner: the typed side
// stays as typed.
TEST_F(EngineTest, LockedCropSidesKeepTheTypedSide) {
  OpenPicture(QStringLiteral("picture.png"), Picture(720, 477));
  struct Case {
    int first, firstValue, second, secondValue;
    QSize expected;
  };
  const Case cases[] = {
      {ParamId::CropWidth, 300, ParamId::CropHeight, 198, {300, 198}},  // 300 / (720 / 477) = 198.75
      {ParamId::CropHeight, 200, ParamId::CropWidth, 301, {301, 200}},  // 200 * (720 / 477) = 301.9
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(engine.StartCommand(CommandId::Crop));
    Tool(ParamId::CropAspectTrack)->SetValue(-1.0);
    Tool(c.first)->SetValue(c.firstValue);
    Tool(c.second)->SetValue(c.secondValue);
    EXPECT_EQ(QSize(Tool(ParamId::CropWidth)->GetValue().toInt(), Tool(ParamId::CropHeight)->GetValue().toInt()),
              c.expected);
    ASSERT_TRUE(engine.StopCommand(true));
    engine.FlushRendering();
    EXPECT_EQ(ViewSize(), c.expected);
    engine.GetUndoStack()->Pop(1);
  }
}

TEST_F(EngineTest, ACropTurnedByAnAngleStaysOnThePicture) {
  OpenPicture();
  ASSERT_TRUE(engine.StartCommand(CommandId::Crop));
  QSignalSpy angle(Tool(ParamId::CropAngle), &ICommandParam::OnChange);
  Tool(ParamId::CropAngle)->SetValue(20);
  EXPECT_EQ(angle.count(), 0);
  const QRectF r = engine.Crop()->Rect();
  EXPECT_LT(r.width(), 96);
  // Turning back restores the rectangle the user had.
  Tool(ParamId::CropAngle)->SetValue(0);
  EXPECT_EQ(engine.Crop()->Rect(), QRectF(0, 0, 96, 64));
  engine.Crop()->SetAngleFromGesture(-15);
  EXPECT_EQ(angle.count(), 1);
  ASSERT_TRUE(engine.StopCommand(true));
  engine.FlushRendering();
  // No corner of the result shows the empty canvas.
  const QImage out = engine.FullImage();
  for (QPoint p : {QPoint(0, 0), QPoint(out.width() - 1, 0), QPoint(0, out.height() - 1),
                   QPoint(out.width() - 1, out.height() - 1)})
    EXPECT_GT(qGray(out.pixel(p)), 25) << p.x() << "," << p.y();
}

TEST_F(EngineTest, StoppedToolsAndUnknownCommandsAreRefused) {
  EXPECT_FALSE(engine.StartCommand(CommandId::Crop));  // no picture
  OpenPicture();
  EXPECT_FALSE(engine.StartCommand(101));
  EXPECT_FALSE(engine.StartCommand(CommandId::Background));
  ASSERT_TRUE(engine.StartCommand(CommandId::Brush));
  ICommand* brush = engine.GetCommand();
  EXPECT_EQ(brush->GetParam(0)->GetName(), QStringLiteral("Size"));
  ASSERT_TRUE(engine.StartCommand(CommandId::RedEye));  // discards the brush
  EXPECT_EQ(engine.GetCommand()->GetId(), CommandId::RedEye);
  ASSERT_TRUE(engine.StopCommand(false));
  EXPECT_EQ(engine.GetCommand(), nullptr);
  EXPECT_EQ(UndoDepth(), 0);
}

TEST_F(EngineTest, RetouchHealsASpotAndUndoGivesThePixelsBack) {
  OpenPicture();
  const cv::Mat before = engine.DocumentForTests().Stage()->Picture().clone();
  ASSERT_TRUE(engine.StartCommand(CommandId::Retouche));
  engine.SetViewZoom(1.0);
  Tool(ParamId::RetoucheSize)->SetValue(12);
  engine.Retouch()->BeginStroke(QPointF(96 * 0.3, 64 * 0.4));  // the small dark dot
  engine.Retouch()->EndStroke();
  ASSERT_TRUE(engine.Retouch()->HasPending());
  const cv::Vec3f healed = engine.DocumentForTests().Stage()->Picture().at<cv::Vec3f>(25, 28);
  const cv::Vec3f dot = before.at<cv::Vec3f>(25, 28);
  EXPECT_GT(healed[1], dot[1] * 3);  // the dark spot took its surroundings' colour
  ASSERT_TRUE(engine.StopCommand(true));
  EXPECT_EQ(UndoDepth(), 1);
  engine.GetUndoStack()->Pop(1);
  EXPECT_TRUE(SamePixels(engine.DocumentForTests().Stage()->Picture(), before));
  engine.GetRedoStack()->Pop(1);
  EXPECT_EQ(engine.DocumentForTests().Stage()->Picture().at<cv::Vec3f>(25, 28), healed);
}

TEST_F(EngineTest, ThePictureWithoutEffectsKeepsTheGeometryButNoLocalEditOrAdjustment) {
  OpenPicture();
  auto plain = [this] {
    return vek::ImageFromFrame(engine.GetAdditionalParam(QStringLiteral("ImageWithoutEffects")).value<MediaFramePtr>());
  };
  RotateBy90(this, engine, 0, [this](int id) { return Tool(id); });
  Write(ParamId::Brightness, 120);
  // After the clockwise turn the dark dot of the 96 x 64 picture at (28, 25) lies at (38, 28).
  const QPoint dot(38, 28);
  const QImage turned = plain();
  ASSERT_EQ(turned.size(), QSize(64, 96));
  EXPECT_LT(qGray(turned.pixel(dot)), 40);
  ASSERT_TRUE(engine.StartCommand(CommandId::Retouche));
  engine.SetViewZoom(1.0);
  Tool(ParamId::RetoucheSize)->SetValue(12);
  engine.Retouch()->BeginStroke(QPointF(dot));
  engine.Retouch()->EndStroke();
  ASSERT_TRUE(engine.Retouch()->HasPending());
  EXPECT_EQ(plain(), turned);  // a running tool's strokes are not in it
  ASSERT_TRUE(engine.StopCommand(true));
  // The edit healed the dot (linear light: the dot is near 0.01, its surroundings above 0.05).
  EXPECT_GT(engine.DocumentForTests().Stage()->Picture().at<cv::Vec3f>(dot.y(), dot.x())[1], 0.03f);
  EXPECT_EQ(plain(), turned);  // nor is the applied retouch
}

TEST_F(EngineTest, RedEyeDarkensTheRedPupilOnly) {
  QImage face(80, 60, QImage::Format_RGB32);
  face.fill(qRgb(210, 170, 150));
  QPainter p(&face);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(200, 20, 30));
  p.drawEllipse(QPointF(40, 30), 6, 6);
  p.end();
  OpenPicture("face.png", face);
  ASSERT_TRUE(engine.StartCommand(CommandId::RedEye));
  EXPECT_FALSE(engine.RedEye()->Correct(QPointF(10, 10), 8.0));  // skin only: nothing to do
  EXPECT_FALSE(engine.RedEye()->HasPending());
  EXPECT_TRUE(engine.RedEye()->Correct(QPointF(40, 30), 12.0));
  ASSERT_TRUE(engine.StopCommand(true));
  engine.FlushRendering();
  const QImage out = engine.FullImage();
  EXPECT_LT(qRed(out.pixel(40, 30)), 120);
  EXPECT_EQ(out.pixel(20, 30), face.pixel(20, 30));
  EXPECT_EQ(UndoDepth(), 1);
}

TEST_F(EngineTest, BrushAdjustsOnlyWherePaintedAndLevelsActLive) {
  OpenPicture();
  const QImage plain = engine.FullImage();
  ASSERT_TRUE(engine.StartCommand(CommandId::Brush));
  Tool(ParamId::BrushSize)->SetValue(20);
  Tool(ParamId::BrushSoft)->SetValue(100);
  engine.Brush()->BeginStroke(QPointF(20, 20));
  engine.Brush()->ExtendStroke(QPointF(30, 20));
  engine.Brush()->EndStroke();
  Tool(ParamId::BrushBrightness)->SetValue(80);
  engine.FlushRendering();
  const QImage painted = engine.FullImage();
  EXPECT_GT(qGreen(painted.pixel(25, 20)), qGreen(plain.pixel(25, 20)) + 20);
  EXPECT_EQ(painted.pixel(80, 55), plain.pixel(80, 55));
  ASSERT_TRUE(engine.StopCommand(true));
  EXPECT_EQ(UndoDepth(), 1);
  engine.FlushRendering();
  EXPECT_EQ(engine.FullImage().pixel(25, 20), painted.pixel(25, 20));
  // Undo of a brush step keeps the stage: only the adjustments are rendered again.
  const StageImagePtr stage = engine.DocumentForTests().Stage();
  engine.GetUndoStack()->Pop(1);
  EXPECT_EQ(engine.DocumentForTests().Stage(), stage);
  engine.FlushRendering();
  EXPECT_EQ(engine.FullImage().pixel(25, 20), plain.pixel(25, 20));
}

TEST_F(EngineTest, PickerNeutralisesTheSampledAreaAndReportsItsCells) {
  QImage cast(40, 30, QImage::Format_RGB32);
  cast.fill(qRgb(150, 130, 95));  // a grey card under warm light
  OpenPicture("cast.png", cast);
  EXPECT_FALSE(engine.PickWhiteBalance(QPointF(20, 15)));  // the regime is off
  Write(ParamId::PickColorRegime, 1);
  Write(ParamId::PickAreaSize, 3);
  QStringList order;
  QObject::connect(Background(ParamId::PickColors), &ICommandParam::OnChange, [&] { order << "colours"; });
  QObject::connect(Background(ParamId::Temperature), &ICommandParam::OnChange, [&] { order << "temperature"; });
  ASSERT_TRUE(engine.PickWhiteBalance(QPointF(0.5, 0.5)));  // a corner: some cells fall outside
  EXPECT_EQ(order, (QStringList{"colours", "temperature"}));
  const QList<int> cells = Background(ParamId::PickColors)->GetValue().value<QList<int>>();
  ASSERT_EQ(cells.size(), 27);
  EXPECT_EQ(cells[0], -1);
  EXPECT_EQ(cells[12], 150);
  EXPECT_LT(Value(ParamId::Temperature), 0);
  EXPECT_EQ(UndoDepth(), 1);
  engine.FlushRendering();
  const QRgb c = engine.FullImage().pixel(20, 15);
  EXPECT_LE(std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)}), 4);
}

TEST_F(EngineTest, ResizeFollowsTheProportionsUnlessToldOtherwise) {
  OpenPicture();
  ASSERT_TRUE(engine.StartCommand(CommandId::Resize));
  Tool(ParamId::ResizeWidth)->SetValue(48);
  EXPECT_EQ(Tool(ParamId::ResizeHeight)->GetValue(), QVariant(32));
  ASSERT_TRUE(engine.StopCommand(true));
  EXPECT_EQ(ViewSize(), QSize(48, 32));
  ASSERT_TRUE(engine.StartCommand(CommandId::Resize));
  Tool(ParamId::ResizeAspectTrack)->SetValue(0.0);
  Tool(ParamId::ResizeColor)->SetValue(0x0000FF);
  Tool(ParamId::ResizeHeight)->SetValue(48);
  ASSERT_TRUE(engine.StopCommand(true));
  EXPECT_EQ(ViewSize(), QSize(48, 48));
  engine.FlushRendering();
  EXPECT_EQ(engine.FullImage().pixel(24, 2), qRgb(255, 0, 0));  // padding in the given colour
}

// A crop dragged to a thin strip: the preview's first shrink by a whole factor left its short side no pixel at
// all, and the refused resize ended the program.
TEST_F(EngineTest, ACropToAThinStripRenders) {
  OpenPicture();
  engine.SetPreviewLimit(QSize(40, 40));
  ASSERT_TRUE(engine.StartCommand(CommandId::Crop));
  Tool(ParamId::CropAspectTrack)->SetValue(0.0);
  engine.Crop()->SetRectFromGesture(QRectF(0, 30, 96, 1));
  ASSERT_TRUE(engine.StopCommand(true));
  engine.FlushRendering();
  EXPECT_EQ(ViewSize(), QSize(96, 1));
  EXPECT_EQ(engine.PreviewImage().size(), QSize(40, 1));
  EXPECT_EQ(engine.FullImage().size(), QSize(96, 1));
}

// A turn by an angle that is not a quarter turn enlarges the canvas to hold the turned picture. An eighth turn of a
// long strip, or a resize of it to a square, asks for far more pixels than any picture we open (46342² and 65535²
// here, tens of gigabytes), and the refused allocation ended the program.
TEST_F(EngineTest, ATurnOrResizeBeyondThePictureLimitEndsTheToolAsIfCancelled) {
  OpenPicture();
  ASSERT_TRUE(engine.StartCommand(CommandId::Resize));
  Tool(ParamId::ResizeAspectTrack)->SetValue(0.0);
  Tool(ParamId::ResizeWidth)->SetValue(65535);
  Tool(ParamId::ResizeHeight)->SetValue(2);
  ASSERT_TRUE(engine.StopCommand(true));
  ASSERT_EQ(ViewSize(), QSize(65535, 2));
  Write(ParamId::Exposure, 30);
  engine.GetUndoStack()->Pop(1);
  const struct {
    const char* step;
    int command;
    std::vector<std::pair<int, QVariant>> writes;
  } cases[] = {
      {"an eighth turn", CommandId::Crop, {{ParamId::OnlyRotate, 1}, {ParamId::CropAngle, 45}}},
      {"a resize to a square", CommandId::Resize, {{ParamId::ResizeAspectTrack, 0.0}, {ParamId::ResizeHeight, 65535}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    ASSERT_TRUE(engine.StartCommand(c.command));
    for (const auto& [id, value] : c.writes) Tool(id)->SetValue(value);
    EXPECT_TRUE(engine.StopCommand(true));
    EXPECT_EQ(engine.GetCommand(), nullptr);
    EXPECT_EQ(ViewSize(), QSize(65535, 2));
    EXPECT_EQ(UndoDepth(), 1);
    EXPECT_EQ(RedoDepth(), 1);  // a step that is not made leaves the steps to redo
  }
  // The editor goes on as before.
  RotateBy90(this, engine, 0, [this](int id) { return Tool(id); });
  engine.FlushRendering();
  EXPECT_EQ(ViewSize(), QSize(2, 65535));
  EXPECT_EQ(engine.FullImage().size(), QSize(2, 65535));
  EXPECT_EQ(UndoDepth(), 2);
}
