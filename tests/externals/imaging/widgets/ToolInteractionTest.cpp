#include "WidgetFixture.h"

#include <QApplication>

#include "externals/imaging/core/BrushTool.h"
#include "externals/imaging/core/PrintTool.h"
#include "externals/imaging/core/RetouchTool.h"
#include "externals/imaging/widgets/PrintPreviewInteraction.h"
#include "externals/imaging/widgets/ViewCursors.h"
#include "platform/CursorTable.h"

using namespace vek::editor;
namespace P = ParamId;

namespace {
int Spied(const QSignalSpy& spy) { return int(spy.count()); }
}  // namespace

// A 400 x 300 picture fits an 800 x 600 control at 100 %, so control pixels and picture pixels differ only by the
// picture's place in the middle.
TEST_F(EditorWidgetTest, CropDragsReportTheRectangleAndTheAngleAndEnterAppliesThem) {
  Open();
  Fit();
  ASSERT_TRUE(editor()->StartCommand(CommandId::Crop));
  QSignalSpy width(Tool(P::CropWidth), &ICommandParam::OnChange);
  QSignalSpy height(Tool(P::CropHeight), &ICommandParam::OnChange);
  QSignalSpy angle(Tool(P::CropAngle), &ICommandParam::OnChange);
  QSignalSpy restart(editor()->GetCommand(), &ICommand::OnNeedRestart);

  // The bottom-right grip, 100 x 50 picture pixels inwards.
  Drag(At({400, 300}), At({300, 250}));
  EXPECT_EQ(ToolValue(P::CropWidth), 300);
  EXPECT_EQ(ToolValue(P::CropHeight), 250);
  EXPECT_GE(Spied(width), 1);
  EXPECT_GE(Spied(height), 1);
  EXPECT_EQ(Spied(angle), 0);

  // Inside moves it; the size stays.
  Drag(At({150, 125}), At({200, 150}));
  EXPECT_EQ(ToolValue(P::CropWidth), 300);
  EXPECT_EQ(Tool(P::CropOffsetX)->GetValue().toInt(), 50);
  EXPECT_EQ(Tool(P::CropOffsetY)->GetValue().toInt(), 25);

  // Outside turns the picture about its centre: 20 degrees clockwise on screen.
  const QPointF c(200, 150);
  const double a = 20 * M_PI / 180;
  Drag(At(c + QPointF(280, 0)), At(c + QPointF(280 * std::cos(a), 280 * std::sin(a))), Qt::NoModifier, 10);
  EXPECT_EQ(ToolValue(P::CropAngle), 20);
  EXPECT_GE(Spied(angle), 1);
  const QSize reported(ToolValue(P::CropWidth), ToolValue(P::CropHeight));
  // "AlwaysFullTrack" keeps the rectangle on the turned picture: it shrank.
  EXPECT_LT(reported.width(), 300);

  QTest::keyClick(&widget, Qt::Key_Return);
  ASSERT_EQ(restart.count(), 1);
  EXPECT_TRUE(restart.at(0).at(0).toBool());
  ASSERT_TRUE(editor()->StopCommand(true));
  widget.FlushRendering();
  EXPECT_EQ(PictureSize(), reported);
  EXPECT_EQ(UndoDepth(), 1);
}

TEST_F(EditorWidgetTest, CropKeepsLockedProportionsAndItsDoubleClickIsNotTheHostsOne) {
  Open();
  Fit();
  ASSERT_TRUE(editor()->StartCommand(CommandId::Crop));
  Tool(P::CropAspectTrack)->SetValue(-1.0);
  QSignalSpy restart(editor()->GetCommand(), &ICommand::OnNeedRestart);
  QSignalSpy doubleClick(editor(), &IImageEditor::OnDoubleClick);

  Drag(At({400, 300}), At({250, 290}));  // pulled mostly sideways: the height follows the width
  EXPECT_EQ(ToolValue(P::CropWidth), 250);
  EXPECT_NEAR(ToolValue(P::CropHeight), 187.5, 1);
  Drag(At({0, 0}), At({60, 0}));  // the top-left corner: the bottom-right one stays
  EXPECT_EQ(ToolValue(P::CropWidth) + ToolValue(P::CropOffsetX), 250);
  EXPECT_NEAR(double(ToolValue(P::CropWidth)) / ToolValue(P::CropHeight), 4.0 / 3.0, 0.02);

  QTest::mouseDClick(&widget, Qt::LeftButton, Qt::NoModifier, At({150, 120}));
  ASSERT_EQ(restart.count(), 1);
  EXPECT_TRUE(restart.at(0).at(0).toBool());
  EXPECT_EQ(doubleClick.count(), 0);
  QTest::keyClick(&widget, Qt::Key_Escape);
  ASSERT_EQ(restart.count(), 2);
  EXPECT_FALSE(restart.at(1).at(0).toBool());
}

// The host's picture cursor waits under a tool's own while the tool runs: after a move to a screen of another scale
// it comes back made for the new ratio, not for the screen it was set on.
TEST_F(EditorWidgetTest, AScreenChangeUnderAToolsCursorRemakesTheHostsPictureCursor) {
  Open();
  Fit();
  const qreal ratio = widget.devicePixelRatioF();
  QImage art(16, 16, QImage::Format_ARGB32);
  art.fill(Qt::magenta);
  CursorTable& table = CursorTable::Instance();
  table.SetCursor(4801, QCursor(QPixmap::fromImage(art), 8, 8));
  widget.setCursor(table.Cursor(4801, ratio * 2));  // set while the control was on the other screen
  ASSERT_TRUE(editor()->StartCommand(CommandId::Crop));
  QTest::mouseMove(&widget, At({-50, -50}));  // outside the frame: the turning arrow
  ASSERT_EQ(widget.cursor().pixmap().cacheKey(), ViewCursors::Rotate(ratio).pixmap().cacheKey());

  QEvent screenChange(QEvent::ScreenChangeInternal);
  QCoreApplication::sendEvent(&widget, &screenChange);
  EXPECT_EQ(widget.cursor().pixmap().cacheKey(), ViewCursors::Rotate(ratio).pixmap().cacheKey());
  ASSERT_TRUE(editor()->StopCommand(false));
  QTest::mouseMove(&widget, At({-40, -40}));
  EXPECT_EQ(widget.cursor().pixmap().cacheKey(), table.Cursor(4801, ratio).pixmap().cacheKey());
}

TEST_F(EditorWidgetTest, ABrushStrokeOfManyMovesIsOneStepAndCtrlDragIsLeftToTheHost) {
  Open();
  Fit();
  ASSERT_TRUE(editor()->StartCommand(CommandId::Brush));
  Tool(P::BrushBrightness)->SetValue(100);
  const QColor before = engine().FullImage().pixelColor(200, 150);

  // Ctrl+drag pans (the host's): no stroke.
  Drag(At({50, 150}), At({350, 150}), Qt::ControlModifier);
  EXPECT_FALSE(engine().Brush()->HasPending());

  Drag(At({50, 150}), At({350, 150}), Qt::NoModifier, 30);
  EXPECT_TRUE(engine().Brush()->HasPending());
  EXPECT_EQ(UndoDepth(), 0);  // strokes become a step when the tool is applied
  ASSERT_TRUE(editor()->StopCommand(true));
  widget.FlushRendering();
  EXPECT_EQ(UndoDepth(), 1);
  EXPECT_GT(engine().FullImage().pixelColor(200, 150).lightness(), before.lightness() + 10);
  const QColor far = engine().FullImage().pixelColor(200, 20), original = Picture(400, 300).pixelColor(200, 20);
  EXPECT_LE(std::abs(far.lightness() - original.lightness()), 1) << "far from the stroke nothing changed";
}

// A popup or another window can take the mouse before the button comes up: Qt then never delivers the release.
TEST_F(EditorWidgetTest, AStrokeWhoseReleaseIsLostEndsWhereTheButtonWasLastDown) {
  Open();
  Fit();
  ASSERT_TRUE(editor()->StartCommand(CommandId::Brush));
  auto hover = [this](QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
  };
  auto strokes = [this] { return engine().Brush()->PendingLayer().value_or(BrushLayer{}).strokes; };

  QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, At({50, 150}));
  QTest::mouseMove(&widget, At({100, 150}));
  hover(At({300, 150}));  // the button is up: the stroke ended at (100, 150)
  hover(At({350, 200}));
  ASSERT_EQ(strokes().size(), 1u);
  const QPointF last = strokes().front().points.back();
  EXPECT_NEAR(last.x(), 100, 1);
  EXPECT_NEAR(last.y(), 150, 1);

  // A press while a stroke is still open (its release lost, the mouse not moved since) keeps that stroke.
  QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, At({50, 250}));
  QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, At({200, 250}));
  QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, At({200, 250}));
  EXPECT_EQ(strokes().size(), 3u);
}

TEST_F(EditorWidgetTest, CloneStrokesCopyFromTheAltClickedSourceAndApplyAsOneStep) {
  Open();
  Fit();
  ASSERT_TRUE(editor()->StartCommand(CommandId::Retouche));
  Tool(P::RetoucheType)->SetValue(1);
  Tool(P::RetoucheSize)->SetValue(20);
  QTest::mouseClick(&widget, Qt::LeftButton, Qt::AltModifier, At({120, 150}));  // the dark spot lies at (120, 210)
  ASSERT_TRUE(engine().Retouch()->CloneSource().has_value());
  Drag(At({300, 150}), At({304, 150}), Qt::NoModifier, 2);
  Drag(At({300, 210}), At({302, 210}), Qt::NoModifier, 2);  // the same offset: the spot comes over
  EXPECT_EQ(engine().Retouch()->Strokes().size(), 2u);
  ASSERT_TRUE(editor()->StopCommand(true));
  widget.FlushRendering();
  EXPECT_EQ(UndoDepth(), 1);
  EXPECT_LT(engine().FullImage().pixelColor(301, 210).lightness(), 60);
}

TEST_F(EditorWidgetTest, ARedEyeClickCorrectsThePupilUnderTheCircle) {
  Open();
  Fit();
  ASSERT_TRUE(editor()->StartCommand(CommandId::RedEye));
  Tool(P::RedEyeSize)->SetValue(60);
  QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, At({280, 150}));
  ASSERT_TRUE(editor()->StopCommand(true));
  widget.FlushRendering();
  EXPECT_EQ(UndoDepth(), 1);
  const QColor pupil = engine().FullImage().pixelColor(280, 150);
  EXPECT_LT(pupil.red(), 120);
}

TEST_F(EditorWidgetTest, ThePickerSamplesWhereClickedOnlyWhileItIsOn) {
  Open();
  Fit();
  QSignalSpy temperature(Background(P::Temperature), &ICommandParam::OnChange);
  QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, At({50, 30}));
  EXPECT_EQ(temperature.count(), 0);
  Background(P::PickColorRegime)->SetValue(1);
  QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, At({50, 30}));  // on the warm grey card
  EXPECT_EQ(temperature.count(), 1);
  EXPECT_LT(Background(P::Temperature)->GetValue().toInt(), 0) << "a warm cast is cooled";
  EXPECT_EQ(UndoDepth(), 1);
}

TEST_F(EditorWidgetTest, ThePrintPreviewReportsPositionAndSizeInMillimetres) {
  Open();
  ASSERT_TRUE(editor()->StartCommand(CommandId::Print));
  Tool(P::PageWidth)->SetValue(210);
  Tool(P::PageHeight)->SetValue(297);
  Tool(P::ScaledToFitMedia)->SetValue(0);
  Tool(P::ImageWidth)->SetValue(100);  // the height follows the picture: 75 mm, centred
  ASSERT_EQ(ToolValue(P::ImageHeight), 75);
  const int x0 = ToolValue(P::PrintX), y0 = ToolValue(P::PrintY);
  EXPECT_EQ(x0, 55);
  EXPECT_EQ(y0, 111);

  // The page fills the height of the control less the margins: pixels per millimetre.
  const double k = (600 - 2 * 24.0) / 297;
  const QPointF page(400 - 210 * k / 2, 24);
  auto on = [&](double xMm, double yMm) { return (page + QPointF(xMm, yMm) * k).toPoint(); };
  QSignalSpy x(Tool(P::PrintX), &ICommandParam::OnChange);
  QSignalSpy w(Tool(P::ImageWidth), &ICommandParam::OnChange);
  QSignalSpy h(Tool(P::ImageHeight), &ICommandParam::OnChange);
  int yAtReport = -1;
  QObject::connect(Tool(P::PrintX), &ICommandParam::OnChange, [&] { yAtReport = ToolValue(P::PrintY); });

  Drag(on(x0 + 50, y0 + 37), on(x0 + 50 - 30, y0 + 37 + 40));
  EXPECT_NEAR(ToolValue(P::PrintX), x0 - 30, 1);
  EXPECT_NEAR(ToolValue(P::PrintY), y0 + 40, 1);
  EXPECT_GE(x.count(), 1);
  EXPECT_EQ(yAtReport, ToolValue(P::PrintY)) << "Y is in place when X is reported";
  EXPECT_EQ(ToolValue(P::Center), 0);

  const int x1 = ToolValue(P::PrintX), y1 = ToolValue(P::PrintY);
  Drag(on(x1 + 100, y1 + 75), on(x1 + 140, y1 + 105));  // the bottom-right corner, 40 mm wider
  EXPECT_NEAR(ToolValue(P::ImageWidth), 140, 1);
  EXPECT_NEAR(ToolValue(P::ImageHeight), 105, 1);
  EXPECT_GE(w.count(), 1);
  EXPECT_GE(h.count(), 1);
  EXPECT_EQ(ToolValue(P::PrintX), x1) << "the opposite corner stays";
  EXPECT_EQ(UndoDepth(), 0);
}

// The sheet shows the picture shrunk once to the pixels its place covers: moving it draws the same copy again, a
// new size or an edit makes a new one.
TEST_F(EditorWidgetTest, ThePrintPreviewDrawsThePictureFromACopyOfItsSizeOnTheSheet) {
  Open();
  ASSERT_TRUE(editor()->StartCommand(CommandId::Print));
  Tool(P::PageWidth)->SetValue(210);
  Tool(P::PageHeight)->SetValue(297);
  Tool(P::ScaledToFitMedia)->SetValue(0);
  Tool(P::ImageWidth)->SetValue(100);  // 75 mm high
  widget.FlushRendering();
  const double k = (600 - 2 * 24.0) / 297;  // view pixels per millimetre
  const auto drawn = [&] {
    widget.grab();
    return widget.PrintPreview().SheetPicture();
  };
  const QImage first = drawn();
  EXPECT_NEAR(first.width(), 100 * k * widget.devicePixelRatioF(), 1);
  EXPECT_NEAR(first.height(), 75 * k * widget.devicePixelRatioF(), 1);

  engine().Print()->MoveImageTo(20, 30);
  EXPECT_EQ(drawn().cacheKey(), first.cacheKey());
  engine().Print()->ResizeImageTo(60);
  const QImage smaller = drawn();
  EXPECT_NEAR(smaller.width(), 60 * k * widget.devicePixelRatioF(), 1);
  Background(P::Brightness)->SetValue(60);
  widget.FlushRendering();
  const QImage brighter = drawn();
  EXPECT_EQ(brighter.size(), smaller.size());
  EXPECT_GT(qGreen(brighter.pixel(5, 5)), qGreen(smaller.pixel(5, 5)) + 10);
}

TEST_F(EditorWidgetTest, AWatermarkBoxMovesWithTheMouseAndMakesNoStep) {
  Open();
  Fit();
  editor()->SetAdditionalParam(QStringLiteral("WatermarkParamTextSizesProportions"), 4.0);
  editor()->SetAdditionalParam(QStringLiteral("WatermarkText"),
                               QStringLiteral("<ImagePaint-DrawAnimatedText text=\"Sample\" font-name=\"Sans\" "
                                              "brush-color1=\"16777215\" brush-alpha1=\"255\"/>"));
  widget.FlushRendering();
  // The default box: centred, half the picture wide, a quarter of that high.
  Drag(At({200, 150}), At({240, 100}));
  const QRectF box = engine().Watermarks().textBox;
  EXPECT_NEAR(box.x() * 400, 140, 1);
  EXPECT_NEAR(box.y() * 300, 100 - 25, 1);
  EXPECT_NEAR(box.width() * 400, 200, 1);
  Drag(At({340, 100}), At({380, 100}));  // the right grip: wider, and higher with the text's proportions
  EXPECT_NEAR(engine().Watermarks().textBox.width() * 400, 240, 1);
  EXPECT_NEAR(engine().Watermarks().textBox.height() * 300, 60, 1);
  EXPECT_EQ(UndoDepth(), 0);
  // The host tells the proportions again at every change of the watermark's look: the box stays where it was
  // put; only a text of other proportions starts again in the default box.
  const QRectF moved = engine().Watermarks().textBox;
  editor()->SetAdditionalParam(QStringLiteral("WatermarkParamTextSizesProportions"), 4.0);
  EXPECT_EQ(engine().Watermarks().textBox, moved);
  editor()->SetAdditionalParam(QStringLiteral("WatermarkParamTextSizesProportions"), 6.0);
  EXPECT_TRUE(engine().Watermarks().textBox.isEmpty());
}
