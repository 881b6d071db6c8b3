/*
 * Draws a probe row into a small image and checks selection, the draw handlers, reuse of the row's
 * picture and visibility; two further tests check edge drawing and colour brightening without a
 * row. The fixture points the row at the shared parameter object, which is how handlers set on
 * Param reach it. The probe counts its DrawItem calls, which tells a rebuilt picture from a reused
 * one.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "TimelineFixture.h"
#include "controls/timeline/TVEKBaseLine3.h"
#include "shell/VEKGraphics.h"

namespace {

// A row that paints itself red and counts its repaints.
class ProbeRow : public TVEKBaseLine3 {
 public:
  void SetHeight(int) override {}
  void ExpandCollapse(bool) override {}
  int WidthHead() override { return 0; }
  TRect GetRectForPaint() override { return DrawRect; }
  void DrawItem(QImage&, QPainter& graphics) override {
    ++Paints;
    // Coordinates start at 0 because the row paints into its own picture, not at its place on the
    // canvas. With the flag cleared nothing is painted over a handler's own drawing.
    if (DefaultDraw) graphics.fillRect(0, 0, Width, Height, Qt::red);
  }
  int Paints = 0;
};

struct DrawItemTest : ::testing::Test, TimelineFixture {
  DrawItemTest() {
    row.Param = &Param;
    row.SetDrawRect(TRect(10, 10, 110, 40), false);
  }
  QImage Canvas() const {
    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
  }
  ProbeRow row;
};

}  // namespace

TEST_F(DrawItemTest, DisabledItemCanBeDeselectedButNotSelected) {
  int selectEvents = 0;
  Param.OnSelectItem = [&](QObject*, TVEKDrawItem3*) { ++selectEvents; };
  row.SetSelected(true);
  EXPECT_TRUE(row.Selected);
  row.SetEnabled(false);
  row.SetSelected(false);
  EXPECT_FALSE(row.Selected);
  row.SetSelected(true);
  EXPECT_FALSE(row.Selected);
  EXPECT_EQ(selectEvents, 1);
}

TEST_F(DrawItemTest, BeginDrawHandlerThatClearsDefaultDrawPaintsItselfAndSkipsEndDraw) {
  bool endDraw = false;
  QSize handedSize;
  Param.OnBeginDraw = [&](QObject*, TVEKDrawItem3*, QPainter* canvas, const TRect& rect, bool& defaultDraw) {
    handedSize = QSize(rect.Width(), rect.Height());
    EXPECT_EQ(static_cast<QImage*>(canvas->device())->pixelColor(5, 5).alpha(), 0);  // blank
    canvas->fillRect(rect.ToQRect(), Qt::blue);
    defaultDraw = false;
  };
  Param.OnEndDraw = [&](QObject*, TVEKDrawItem3*, QPainter*, const TRect&) { endDraw = true; };
  QImage canvas = Canvas();
  QPainter painter(&canvas);
  row.Draw(&canvas, &painter);
  painter.end();
  EXPECT_EQ(handedSize, QSize(100, 30));
  EXPECT_FALSE(endDraw);
  // (50, 20) is inside the row's rectangle, 10 .. 110 by 10 .. 40, and shows the handler's blue;
  // (5, 5) is outside and stays white.
  EXPECT_EQ(canvas.pixelColor(50, 20), QColor(Qt::blue));
  EXPECT_EQ(canvas.pixelColor(5, 5), QColor(Qt::white));
}

TEST_F(DrawItemTest, PictureIsKeptForAMoveAndRebuiltForAResize) {
  QImage canvas = Canvas();
  QPainter painter(&canvas);
  row.Draw(&canvas, &painter);
  EXPECT_EQ(row.Paints, 1);
  // This 1 x 1 image serves as a marker: it survives a move and is gone as soon as SetDrawRect
  // gets another width, before Draw runs.
  row.SkinPicture = QImage(1, 1, QImage::Format_ARGB32);
  row.SetDrawRect(TRect(20, 50, 120, 80), false);  // same size
  row.Draw(&canvas, &painter);
  EXPECT_EQ(row.Paints, 1);
  EXPECT_FALSE(row.SkinPicture.isNull());
  // (60, 60) lies only in the new rectangle, so the kept picture was drawn at the new place.
  EXPECT_EQ(canvas.pixelColor(60, 60), QColor(Qt::red));
  row.SetDrawRect(TRect(20, 50, 140, 80), false);  // wider
  EXPECT_TRUE(row.SkinPicture.isNull());
  row.Draw(&canvas, &painter);
  EXPECT_EQ(row.Paints, 2);
  EXPECT_EQ(row.ItemPicture.width(), 120);
}

TEST_F(DrawItemTest, RowRightOfTheCanvasIsNotVisible) {
  row.SetDrawRect(TRect(801, 0, 900, 30), false);
  EXPECT_FALSE(row.IsVisible());
  // The limit itself counts as visible: a left edge at 800 passes, 801 does not.
  row.SetDrawRect(TRect(800, 0, 900, 30), false);
  EXPECT_TRUE(row.IsVisible());
  row.SetDrawRect(TRect(-50, -30, -1, -1), false);
  EXPECT_FALSE(row.IsVisible());
}

TEST(DrawEdgeRect, RaisedFrameIgnoresTheColourAndFlatFrameUsesIt) {
  QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  DrawEdgeRect(painter, clRed, false, TRect(0, 0, 10, 10));
  EXPECT_EQ(image.pixelColor(0, 5), ToQColor(clBtnHighlight));
  EXPECT_EQ(image.pixelColor(9, 5), ToQColor(clBtnShadow));
  EXPECT_EQ(image.pixelColor(5, 9), ToQColor(clBtnShadow));
  DrawEdgeRect(painter, clRed, true, TRect(0, 0, 10, 10));
  for (QPoint p : {QPoint(0, 5), QPoint(9, 5), QPoint(5, 0), QPoint(5, 9)}) EXPECT_EQ(image.pixelColor(p), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
}

TEST(ColorChannelsChange, BrighteningClampsEachChannelAt255) {
  const TColor face = ColorToRGB(clBtnFace);
  const TColor brighter = VEKUTILS::ColorChannelsChange(clBtnFace, 90);
  // The expectation starts from the resolved colour, because clBtnFace names a system colour that
  // the function has to resolve as well.
  EXPECT_EQ(GetRValue(brighter), std::min(255, GetRValue(face) + 90));
  EXPECT_EQ(GetGValue(brighter), std::min(255, GetGValue(face) + 90));
  EXPECT_EQ(GetBValue(brighter), std::min(255, GetBValue(face) + 90));
  // Red would be 250 + 30 = 280 and stops at 255; green and blue become 40 and 30.
  EXPECT_EQ(VEKUTILS::ColorChannelsChange(RGB(250, 10, 0), 30), RGB(255, 40, 30));
}
