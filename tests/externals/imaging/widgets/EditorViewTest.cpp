/*
 * Drives the editor and its view together and checks what reaches the screen, mostly by comparing
 * grabbed pixels with the engine's preview or full image. A test opens a picture, places it with
 * Fit, ZoomAt or the view's named properties, perhaps changes a background parameter, and grabs
 * the widget. The expected numbers rest on a view of 800 x 600 and, when fitting, on margins of 15
 * unless the test removes them. After a parameter change, rendering has to be flushed or waited
 * for before pixels are compared.
 */
#include "WidgetFixture.h"

#include "externals/imaging/widgets/DisplayTiles.h"
#include "externals/imaging/widgets/ImageView.h"
#include "externals/imaging/media/MediaFrameImage.h"

#include "common/ScaledScreen.h"

using namespace vek::editor;
namespace P = ParamId;

namespace {
// QColor built from a QRgb ignores its alpha, so the result compares equal to an opaque colour.
QColor Colour(QRgb rgb) { return QColor(rgb); }
// The largest difference in a single colour channel; alpha is left out.
int Distance(QColor a, QColor b) {
  return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}
}  // namespace

TEST_F(EditorWidgetTest, FittingShowsTheWholePictureWithinTheMarginsOnTheBackgroundColour) {
  Open(1600, 1200);
  Fit();
  EXPECT_DOUBLE_EQ(view()->GetZoom(), 570.0 / 1200.0);  // the height limits: 600 less 15 on each side
  const QRectF placed = widget.Geometry().PictureRect();
  EXPECT_NEAR(placed.top(), 15, 0.01);
  EXPECT_NEAR(placed.center().x(), 400, 0.01);
  const QImage preview = engine().PreviewImage();
  EXPECT_EQ(preview.size(), QSize(760, 570)) << "the screen render is made at the fitted size";
  const QImage shown = Grab();
  EXPECT_EQ(Colour(shown.pixel(3, 3)), QColor(0x45, 0x45, 0x45));
  // The 760 pixels of the preview are centred in 800, so it starts at (20, 15), and that offset is
  // taken off the view position.
  EXPECT_EQ(shown.pixel(400, 300), preview.pixel(400 - 20, 300 - 15)) << "and shown pixel for pixel";
  // The middle of the view is the middle of the picture. The tolerance is there because one side
  // is shrunk and the other is not.
  EXPECT_LE(Distance(shown.pixelColor(400, 300), engine().FullImage().pixelColor(800, 600)), 6);

  view()->SetProperty(QStringLiteral("BackClearColor"), 0xFF102030u);
  view()->Refresh();
  EXPECT_EQ(Colour(Grab().pixel(3, 3)), QColor(0x10, 0x20, 0x30));
}

// The first picture of a staged open is rendered once, at the size it shows at: the view takes the new picture's
// size before the engine renders it, not after a first render fitted to the whole view.
TEST_F(EditorWidgetTest, AnOpenedPicturesFirstRenderIsAlreadyAtTheFittedSize) {
  const QString path = dir.filePath(QStringLiteral("wide.jpg"));
  ASSERT_TRUE(Picture(3200, 1200).save(path, "JPEG", 90));
  // Connected before the open, so that the first render is counted as well.
  QSignalSpy previews(&engine(), &vek::editor::ImageEditorEngine::PreviewChanged);
  ASSERT_TRUE(editor()->Open(path));
  ASSERT_EQ(previews.count(), 1);
  // The scale is 770 / 3200 = 0.240625, which makes the height 288.75, rounded to 289.
  EXPECT_EQ(engine().PreviewImage().size(), QSize(770, 289));  // the width limits: 800 less 15 on each side
}

TEST_F(EditorWidgetTest, ZoomShowsFullResolutionPixelsAboutTheCentre) {
  Open(1600, 1200);
  ZoomAt(1, {700, 500});
  const QImage full = engine().FullImage();
  QImage shown = Grab();
  // Picture point (700, 500) lies at the view's centre (400, 300), so at zoom 1 the two differ by
  // (300, 200) everywhere.
  for (const QPoint at : {QPoint(400, 300), QPoint(10, 10), QPoint(790, 590)})
    EXPECT_EQ(shown.pixel(at), full.pixel(at + QPoint(300, 200))) << at.x() << "," << at.y();
  ZoomAt(3, {700, 500});
  shown = Grab();
  // At zoom 3 picture column 700 fills view columns 400 to 402, and column 701 begins at 403.
  EXPECT_EQ(shown.pixel(400, 300), full.pixel(700, 500));
  EXPECT_EQ(shown.pixel(402, 302), full.pixel(700, 500)) << "enlarged pixels are not smoothed";
  EXPECT_EQ(shown.pixel(403, 300), full.pixel(701, 500));
}

TEST_F(EditorWidgetTest, TilesScatteredOverTheFrameShowWhatTheFullRenderShows) {
  Open(1600, 1200);
  Background(P::Exposure)->SetValue(40);
  Background(P::Clarity)->SetValue(50);
  Background(P::FillLight)->SetValue(80);
  widget.FlushRendering();
  const QImage full = engine().FullImage();
  DisplayTiles tiles;
  // Makes Request finish the tiles before it returns, so that they can be looked up straight away.
  tiles.SetSynchronous(true);
  const DisplayTiles::Content content{engine().ContentSerial(), engine().ViewSources(), engine().Watermarks(),
                                      full.size()};
  // Far apart: each rendered on its own, from one preparation.
  const std::vector<QPoint> wanted = {{0, 0}, {3, 2}, {6, 4}};
  // Tiles of 256 cut 1600 x 1200 into 7 x 5, so (6, 4) is the last corner. It starts at (1536,
  // 1024), where only 64 x 176 pixels of the picture remain.
  tiles.Request(wanted, content);
  EXPECT_EQ(tiles.RenderedCount(), 3);
  for (const QPoint index : wanted) {
    const QImage* tile = tiles.Find(index, content.serial, content.sources.stage.get(), nullptr);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(*tile, full.copy(DisplayTiles::TileRect(index, full.size()))) << index.x() << "," << index.y();
  }
}

TEST_F(EditorWidgetTest, OnlyAViewAtTheFittedSizeOrSmallerWantsTheScreenSizedRender) {
  Open(1600, 1200);
  Fit();
  EXPECT_TRUE(engine().QuickRenderWanted());
  ZoomAt(1, {700, 500});
  EXPECT_FALSE(engine().QuickRenderWanted());
  // Equality counts: exactly the fitted scale of 0.475 still wants the small render.
  ZoomAt(570.0 / 1200.0, {800, 600});  // the fitted scale, set by hand
  EXPECT_TRUE(engine().QuickRenderWanted());
  ZoomAt(0.25, {800, 600});
  EXPECT_TRUE(engine().QuickRenderWanted());
}

TEST_F(EditorWidgetTest, WhileTheFullRenderIsNotThereVisibleTilesAreRenderedAndPanningAddsOnlyNewOnes) {
  Open(1200, 900);
  // Keeps the finished full render from being drawn, so the view has to go through its tiles.
  widget.SetFullRenderDrawing(false);
  ZoomAt(1, {400, 300});  // the frame's top-left 800 x 600: 4 x 3 tiles of 256
  QImage shown = Grab();
  EXPECT_EQ(widget.Tiles().RenderedCount(), 12);
  shown = Grab();  // the tiles have come: now drawn
  const QImage full = engine().FullImage();
  for (const QPoint at : {QPoint(5, 5), QPoint(300, 280), QPoint(790, 590)})
    EXPECT_EQ(shown.pixel(at), full.pixel(at)) << "tiles show exactly what the full render shows";

  // The view now spans columns 256 to 1056 of the picture. Three of its four tile columns are
  // already there, and the new one adds 3 tiles.
  ZoomAt(1, {400 + 256, 300});  // one column of tiles further right
  Grab();
  EXPECT_EQ(widget.Tiles().RenderedCount(), 12 + 3);
  ZoomAt(1, {400, 300});  // back: all still there
  Grab();
  EXPECT_EQ(widget.Tiles().RenderedCount(), 15);

  Background(P::Exposure)->SetValue(100);  // new content: the visible tiles again
  widget.FlushRendering();
  Grab();
  // Tiles of the old content cannot be used again, so all 12 visible ones are rendered anew and
  // the count goes from 15 to 27.
  EXPECT_EQ(widget.Tiles().RenderedCount(), 15 + 12);
  EXPECT_EQ(Grab().pixel(300, 280), engine().FullImage().pixel(300, 280));
}

TEST_F(EditorWidgetTest, UpdatesHeldBetweenBeginAndEndTakeEffectTogether) {
  Open(1600, 1200);
  ZoomAt(1, {800, 600});
  view()->SetProperty(QStringLiteral("BeginUpdate"), 1);
  view()->SetProperty(QStringLiteral("CenterX"), 500.0);
  view()->Refresh();
  // Neither way of asking for a refresh may let the new centre through while updates are held.
  editor()->SetAdditionalParam(QStringLiteral("refresh"), 0);
  EXPECT_DOUBLE_EQ(widget.Geometry().Centre().x(), 800);
  view()->SetProperty(QStringLiteral("EndUpdate"), 1);
  view()->Refresh();
  EXPECT_DOUBLE_EQ(widget.Geometry().Centre().x(), 500);
}

TEST_F(EditorWidgetTest, FullScreenIsBlackWithoutMarginsOrRulers) {
  Open(1600, 800);
  view()->SetProperty(QStringLiteral("EnableRullerUp"), true);
  view()->SetProperty(QStringLiteral("EnableRullerLeft"), true);
  Fit();
  // The width limits: 800 less a ruler of 20 and two margins of 15 leaves 750, and 750 / 1600 =
  // 0.46875.
  EXPECT_DOUBLE_EQ(view()->GetZoom(), (800.0 - 20 - 30) / 1600.0) << "the left ruler takes its strip";
  editor()->SetAdditionalParam(QStringLiteral("FullScreen"), 1);
  view()->Refresh();
  // The whole width of 800 is free again. The picture is then 400 high in a view of 600, so the
  // pixel at (2, 2) lies in the band above it.
  EXPECT_DOUBLE_EQ(view()->GetZoom(), 0.5);
  const QImage shown = Grab();
  EXPECT_EQ(Colour(shown.pixel(2, 2)), QColor(Qt::black));
}

TEST_F(EditorWidgetTest, ADoubleClickNoToolTakesIsTheEditorsDoubleClick) {
  Open();
  Fit();
  QSignalSpy doubleClick(editor(), &IImageEditor::OnDoubleClick);
  QTest::mouseDClick(&widget, Qt::LeftButton, Qt::NoModifier, At({200, 150}));
  EXPECT_EQ(doubleClick.count(), 1);
}

TEST_F(EditorWidgetTest, SplitLayoutsJoinTheTwoViewsWithoutASeam) {
  Open(1600, 1200);
  ImageView before;
  before.resize(widget.size());
  view()->SetProperty(QStringLiteral("ZoomToFitOffsetPX"), 0.0);
  view()->SetProperty(QStringLiteral("ZoomToFitOffsetPY"), 0.0);
  view()->SetProperty(QStringLiteral("ZoomToWindowHalf"), 0);
  Fit();
  ASSERT_TRUE(before.SetMediaData(editor()->GetAdditionalParam(QStringLiteral("ImageWithoutEffects")).value<MediaFramePtr>()));
  // What the host does for the left/right layout.
  before.ShrinkToFit();
  // Moves the centre by half a view, converted to picture pixels: at zoom 0.5 that is 800 / 2 /
  // 0.5 = 800, from x = 800 to 1600. The left edge of this view then falls on x = 800, where the
  // editor's right edge must be.
  before.SetViewCenterX(before.GetViewCenterX() + before.width() / 2.0 / before.GetViewZoom());
  EXPECT_DOUBLE_EQ(before.GetViewZoom(), view()->GetZoom());
  const double editorRightEdge = widget.Geometry().ToPicture(QPointF(widget.width(), 0)).x();
  const double beforeLeftEdge = before.Geometry().ToPicture(QPointF(0, 0)).x();
  EXPECT_NEAR(editorRightEdge, 800, 1e-9);
  EXPECT_NEAR(beforeLeftEdge, 800, 1e-9);
}

TEST_F(EditorWidgetTest, BusyAndIdleStayPairedUnderRapidChanges) {
  // Lets renders overlap the changes below; the rest of the test depends on that.
  widget.SetSynchronousRendering(false);
  Open(1200, 900);
  QString events;
  QObject::connect(editor()->GetBackgroundCommand(), &ICommand::OnSwitchViewToFast, [&] { events += 'F'; });
  QObject::connect(editor()->GetBackgroundCommand(), &ICommand::OnSwitchViewToSlow, [&] { events += 'S'; });
  QSignalSpy preview(editor(), &IImageEditor::OnChangePreview);
  for (int i = 1; i <= 40; ++i) {
    Background(P::Exposure)->SetValue(i * 5);
    // The steps of 3 and 7 mix event handling and painting unevenly into the run of changes.
    if (i % 3 == 0) QCoreApplication::processEvents();
    if (i % 7 == 0) Grab();
  }
  // Not being busy is not enough: the full image must also belong to the latest content.
  QTRY_VERIFY_WITH_TIMEOUT(!engine().IsBusy() && engine().FullImageSerial() == engine().ContentSerial(), 20000);
  // Delivers signals still in the queue, so that the closing S is recorded before the checks.
  QCoreApplication::processEvents();
  ASSERT_FALSE(events.isEmpty());
  // With no letter doubled, F at the start and S at the end, the events must strictly alternate,
  // so each busy signal has its idle one.
  EXPECT_FALSE(events.contains(QStringLiteral("FF")));
  EXPECT_FALSE(events.contains(QStringLiteral("SS")));
  EXPECT_TRUE(events.startsWith('F'));
  EXPECT_TRUE(events.endsWith('S'));
  EXPECT_GE(preview.count(), 1);
}

// On a scaled screen the zoom counts the screen's own pixels: 100 % puts one picture pixel on each device pixel,
// fitting never enlarges past that, and the fitted render is made at the view's device size.
TEST_F(EditorWidgetTest, OnAScaledScreenTheZoomCountsDevicePixels) {
  // Outside a scaled run the test only hands itself to RunInner, for the scales 2 and 1.5. The
  // checks below run when IsInner is true.
  if (!ScaledScreen::IsInner()) {
    ScaledScreen::RunInner({}, QStringLiteral("2"));
    ScaledScreen::RunInner({}, QStringLiteral("1.5"));
    return;
  }
  const double ratio = widget.devicePixelRatioF();
  ASSERT_GT(ratio, 1.0);
  Open(1600, 1200);
  Fit();
  EXPECT_NEAR(view()->GetZoom(), 570.0 / 1200.0 * ratio, 1e-9);
  // At a scale of 1.5 this is 1140 x 855, and the zoom above is 0.475 * 1.5 = 0.7125.
  EXPECT_EQ(engine().PreviewImage().size(), (QSizeF(760, 570) * ratio).toSize());

  ZoomAt(1, {700, 500});
  const QImage full = engine().FullImage();
  const QImage shown = Grab();
  ASSERT_EQ(shown.size(), (QSizeF(800, 600) * ratio).toSize());
  // The picture point at the middle of the view, and its neighbours one device pixel away: no pixel is doubled.
  const QPoint middle = (QPointF(400, 300) * ratio).toPoint();
  for (const QPoint step : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(2, 0), QPoint(-3, 1)})
    EXPECT_EQ(shown.pixel(middle + step), full.pixel(QPoint(700, 500) + step)) << step.x() << "," << step.y();

  Open(400, 300);
  Fit();
  // At a scale of 1.5 the view could take a zoom of 570 / 300 * 1.5 = 2.85, but fitting stops at
  // 1.
  EXPECT_DOUBLE_EQ(view()->GetZoom(), 1.0);
  EXPECT_NEAR(widget.Geometry().PictureRect().width(), 400 / ratio, 1e-9);
}
