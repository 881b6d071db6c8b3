#include <gtest/gtest.h>

#include "CanvasFixture.h"
#include "common/ScaledScreen.h"

namespace {

constexpr TColor kBackground = 0x102030;
constexpr TColor kGuide = 0x0000FF;
constexpr TColor kPlayCursor = 0x00FF00;
constexpr TColor kOverlay = 0xFF0000;
constexpr TColor kMarker = 0x00FFFF;

// A hub like a ruler that shows two markers (at pixels 40 and, hidden, -1) and the play cursor at pixel Cursor.
class CanvasPaintTest : public ::testing::Test, public CanvasFixture {
 protected:
  CanvasPaintTest() {
    Canvas->Param->GetParentParametr = [this](int code, double value) {
      if (code == 3 && value == -5) return 1.0;             // the ruler is visible
      if (code == 3 && value == -1) return 0.0;             // solid lines
      if (code == 3 && value == 6) return double(Cursor);   // the play cursor's pixel
      if (code == 3 && value >= 11) return value == 11 ? 40.0 : -1.0;
      if (code == 2) return 12.0;                           // two markers
      if (code == 16) return 1.0;                           // both draw their full line
      if (code == 11 && value == 8) return FullCursor ? 1.0 : 0.0;
      if (code == 3 && value == 1 && EmptyView) return Hub.Answer(3, 0);
      return Hub.Answer(code, value);
    };
    Canvas->Param->GetParentColor = [](int code, int) -> TColor {
      switch (code) {
        case 0: return kPlayCursor;
        case 3: return kGuide;
        case 4: return kMarker;
        case 6: return kBackground;
        case 7: return kOverlay;
        default: return 0;
      }
    };
  }
  QColor At(int x, int y) const { return Canvas->ScreenBitmap.pixelColor(x, y); }
  int Cursor = -1;
  bool FullCursor = true;
  bool EmptyView = false;
};

TEST_F(CanvasPaintTest, EmptyCanvasShowsTheBackgroundAndTheCaption) {
  Canvas->SetCaption(QStringLiteral("No tracks"));
  Canvas->RedrawContainer(true);
  EXPECT_EQ(At(5, 5), ToQColor(kBackground));
  bool captionSeen = false;
  for (int x = 300; x < 500 && !captionSeen; ++x)
    for (int y = 190; y < 210 && !captionSeen; ++y)
      captionSeen = At(x, y) != ToQColor(kBackground) && At(x, y) != ToQColor(kMarker);
  EXPECT_TRUE(captionSeen);
}

TEST_F(CanvasPaintTest, AnEmptyViewPaintsNothing) {
  EmptyView = true;
  Canvas->RedrawContainer(true);
  EXPECT_TRUE(Canvas->ItemsBitmap.isNull());
  EXPECT_EQ(Canvas->ItemsRebuildCount, 0);
}

TEST_F(CanvasPaintTest, FullHeightLinesOfGuidesMarkersAndThePlayCursor) {
  Line();
  Canvas->GuideMarkers.AddMarker(-20);  // left of the head: not drawn
  Canvas->GuideMarkers.AddMarker(100);
  Cursor = 200;
  Canvas->RedrawContainer(true);
  EXPECT_EQ(At(81 + 100, 300), ToQColor(kGuide));
  EXPECT_EQ(At(61, 300), ToQColor(kBackground));
  EXPECT_EQ(At(81 + 40, 300), ToQColor(kMarker));  // the first marker gets its line
  EXPECT_EQ(At(81 + 200, 300), ToQColor(kPlayCursor));
  EXPECT_EQ(At(80, 300), ToQColor(kBackground));  // the hidden marker at -1 has none
  Cursor = -3;
  Canvas->RedrawContainer(true);
  EXPECT_EQ(At(81 - 3, 300), ToQColor(kBackground));
  FullCursor = false;
  Cursor = 200;
  Canvas->RedrawContainer(true);
  EXPECT_EQ(At(81 + 200, 300), ToQColor(kBackground));
}

struct MoveCursorCase {
  double position;
  int expectedX;
};

TEST_F(CanvasPaintTest, MoveCursorLineOnlyInsideTheTrackArea) {
  Canvas->BeginMoveCursor();
  for (const MoveCursorCase& c : {MoveCursorCase{100, 181}, MoveCursorCase{-1, -1}, MoveCursorCase{719, 800},
                                  MoveCursorCase{720, 801}, MoveCursorCase{721, -1}}) {
    Canvas->DrawMoveCursor(c.position);
    EXPECT_EQ(Canvas->MoveCursorLineX, c.expectedX) << c.position;
  }
  Canvas->SetLineHeadWidth(120);
  EXPECT_DOUBLE_EQ(Canvas->MoveCursorPos, 721 + 39);
  Canvas->EndMoveCursor();
  EXPECT_EQ(Canvas->UpdateCount, 0);
  Canvas->DrawMoveCursor(100);
  EXPECT_EQ(Canvas->MoveCursorLineX, -1);
}

TEST_F(CanvasPaintTest, DragRectangleHandlerCanSuppressTheRectangleButGuidesFollow) {
  Hub.AlignInterval = 0;
  auto hub = Canvas->Param->GetParentParametr;
  Canvas->Param->GetParentParametr = [hub](int code, double value) {
    return code == 11 && value == 10 ? 1.0 : hub(code, value);  // guide lines at moving edges
  };
  TVEKLine3* line = Line();
  Clip(line, 100, 200);
  bool draw = true;
  TRect drawn;
  Canvas->OnDragRectDraw = [&](QObject*, QPainter*, const TRect& rc, bool& defaultDraw) {
    drawn = rc;
    defaultDraw = draw;
  };
  Canvas->MouseDown(TMouseButton::mbLeft, ssLeft, 231, 30);
  Canvas->MouseMove(ssLeft, 236, 30);
  Canvas->MouseMove(ssLeft, 256, 30);
  Canvas->RedrawContainer(false);
  EXPECT_EQ(drawn, TRect(81 + 120, 2, 81 + 220, 57));
  EXPECT_EQ(At(81 + 150, 2), ToQColor(kOverlay));  // the top edge; guide lines stand on the side edges
  draw = false;
  Canvas->MouseMove(ssLeft, 266, 30);
  Canvas->RedrawContainer(false);
  EXPECT_NE(At(81 + 150, 2), ToQColor(kOverlay));
  ASSERT_EQ(Canvas->GuideMarkers.Count(), 2);
  EXPECT_DOUBLE_EQ(Canvas->GuideMarkers.GetMarker(0)->Value, 130);
  EXPECT_DOUBLE_EQ(Canvas->GuideMarkers.GetMarker(1)->Value, 229);
  Canvas->MouseUp(TMouseButton::mbLeft, 0, 266, 30);
}

TEST_F(CanvasPaintTest, MoveRectangleStartingLeftOfTheHeadIsDrawnFromTheHead) {
  TVEKLine3* line = Line();
  Clip(line, 10, 60);
  Canvas->MouseDown(TMouseButton::mbLeft, ssLeft, 81 + 30, 30);
  Canvas->MouseMove(ssLeft, 81 + 31, 30);
  Canvas->Param->UseLBoundWhenMoveSelection = false;
  Canvas->MouseMove(ssLeft, 81 + 5, 30);  // the clip would start at -15
  Canvas->RedrawContainer(false);
  EXPECT_EQ(At(81, 30), ToQColor(kOverlay));
  EXPECT_EQ(At(81 + 33, 30), ToQColor(kOverlay));  // the right edge of the clip's 50 units
  Canvas->MouseUp(TMouseButton::mbLeft, 0, 81 + 5, 30);
}

TEST_F(CanvasPaintTest, DropRectangleShowsOnlyOnAShownLine) {
  TVEKLine3* line = Line();
  bool asked = false;
  Canvas->OnDropRectDraw = [&](QObject*, QPainter*, const TRect&, bool&) { asked = true; };
  Canvas->DrawDropRect(line, 300, 400);
  Canvas->RedrawContainer(false);
  EXPECT_TRUE(asked);
  EXPECT_EQ(At(81 + 300, 30), ToQColor(kOverlay));
  EXPECT_EQ(At(81 + 399, 30), ToQColor(kOverlay));
  line->SetVisible(false);
  Canvas->DrawDropRect(line, 300, 400);
  EXPECT_FALSE(Canvas->DropRectShown);
}

// On a screen scaled by 2 the canvas and its rows are drawn at the screen's own pixels: the caption's strokes have
// edges inside each pair of device pixels, which a picture of view pixels shown doubled never has.
TEST_F(CanvasPaintTest, OnAScaledScreenTheCanvasIsDrawnAtTheScreensOwnPixels) {
  if (!ScaledScreen::IsInner()) {
    ScaledScreen::RunInner();
    return;
  }
  ASSERT_EQ(Canvas->devicePixelRatioF(), 2.0);
  TVEKLine3* line = Line();
  Clip(line, 100, 300);
  Canvas->SetCaption(QStringLiteral("No tracks"));
  Canvas->GuideMarkers.AddMarker(500);
  Canvas->RedrawContainer(true);
  ASSERT_EQ(Canvas->ScreenBitmap.size(), QSize(1600, 800));
  EXPECT_EQ(line->ItemPicture.devicePixelRatio(), 2.0);
  int splitPairs = 0;
  for (int y = 380; y < 420; ++y)
    for (int x = 600; x < 1000; x += 2) splitPairs += At(x, y) != At(x + 1, y);
  EXPECT_GT(splitPairs, 0);
  // The guide line is one view pixel wide, two device pixels, and runs to the canvas's bottom.
  EXPECT_EQ(At(2 * (81 + 500), 799), ToQColor(kGuide));
  EXPECT_EQ(At(2 * (81 + 500) + 1, 799), ToQColor(kGuide));
  EXPECT_EQ(At(2 * (81 + 500) + 2, 799), ToQColor(kBackground));
}

TEST_F(CanvasPaintTest, ClipDragTouchesNoOtherRow) {
  TVEKLine3* from = Line();
  TVEKLine3* to = Line();
  TVEKLine3* untouched = Line();
  Clip(from, 100, 200);
  Canvas->RedrawContainer(true);
  const TRect before = untouched->DrawRect;
  Drag({231, 30}, {{236, 30}, {250, 90}});
  EXPECT_FALSE(untouched->NeedRedraw);
  EXPECT_EQ(untouched->DrawRect, before);
  EXPECT_TRUE(to->NeedRedraw);
}

}  // namespace
