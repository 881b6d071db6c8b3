/*
 * Runs TVEKTimeLine3 as a whole, with its ruler, canvas, head buttons and scroll bars, in a 900 x
 * 400 window. The tests act at one end, such as a button, a bar or the ruler's view, and read the
 * effect at the other, such as a clip's rectangle. Numeric questions between the parts pass
 * through GetParentParametr with a code and a value, wrapped here as Hub. Nearly all of this needs
 * a linked ruler, which SetScale provides.
 */
#include <gtest/gtest.h>

#include <climits>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "controls/TSkinData.h"
#include "controls/skindata/TimelineSkinData.h"
#include "controls/timeline/TVEKTimeLine3.h"
#include "controls/timeline/TimelineComponents.h"
#include "platform/skin/TspSkinButton.h"
#include "platform/skin/TspSkinScrollBar.h"
#include "shell/VEKGraphics.h"

namespace {

// A timeline 900 x 400 on the screen, with or without a linked ruler (axis 0 .. 9000, all of it in view).
struct Timeline {
  // Declared first because the timeline is created with it as parent. The window's destructor
  // deletes its child widgets, so the raw pointers below need no delete.
  QWidget window;
  TVEKTimeLine3* timeline = new TVEKTimeLine3(&window);
  TVEKScaleSlider3* ruler = nullptr;

  // Without a link ruler stays null, so such a test must not touch it.
  explicit Timeline(bool linked = true) {
    window.resize(900, 400);
    timeline->setGeometry(0, 0, 900, 400);
    if (linked) {
      ruler = new TVEKScaleSlider3(&window);
      timeline->SetScale(ruler);
    }
    window.show();
  }
  TVEKLineContainer3& Canvas() { return *timeline->Container(); }
  double Hub(int code, double value) { return timeline->GetParentParametr(code, value); }
  std::vector<int> ButtonWidths() {
    std::vector<int> widths;
    for (TspSkinButton* button : timeline->Buttons()) widths.push_back(button->width());
    return widths;
  }
};

}  // namespace

TEST(TimeLineTest, WithoutARulerTheCanvasIsDisabledAndEveryQuestionEchoes) {
  Timeline t(false);
  EXPECT_FALSE(t.Canvas().isEnabled());
  EXPECT_EQ(t.timeline->AddLine(), nullptr);
  EXPECT_EQ(t.timeline->AddGroup(), nullptr);
  EXPECT_EQ(t.timeline->GetItemCount(), 0);
  // With no ruler to ask, the hub returns the value unchanged, whatever the code.
  for (int code : {0, 3, 4, 11, 13, 15, 20}) EXPECT_DOUBLE_EQ(t.Hub(code, -5.5), -5.5) << code;
  EXPECT_EQ(t.Canvas().y(), 81 / 3);  // the head strip without a ruler
  // Linking a ruler enables the canvas; a ruler that goes away disables it again.
  auto* ruler = new TVEKScaleSlider3;
  t.timeline->SetScale(ruler);
  EXPECT_TRUE(t.Canvas().isEnabled());
  EXPECT_NE(t.timeline->AddLine(), nullptr);
  // The ruler is deleted from outside while still linked; the timeline must notice and forget it,
  // or the calls below would use a dead pointer.
  delete ruler;
  EXPECT_EQ(t.timeline->Scale(), nullptr);
  EXPECT_FALSE(t.Canvas().isEnabled());
  EXPECT_DOUBLE_EQ(t.Hub(4, 12.5), 12.5);
}

TEST(TimeLineTest, TheLinkedRulerSitsAboveTheCanvasRightOfTheHead) {
  Timeline t;
  // Linking moves the ruler from the window into the timeline, so its geometry is relative to the
  // timeline.
  EXPECT_EQ(t.ruler->parentWidget(), t.timeline);
  EXPECT_EQ(t.ruler->geometry(), QRect(81, 0, 900 - 81, t.ruler->height()));
  EXPECT_GE(t.ruler->height(), 24);
  EXPECT_EQ(t.Canvas().geometry(), QRect(0, t.ruler->height(), 900, 400 - t.ruler->height()));
  // The ruler's events come from the timeline.
  QObject* sender = nullptr;
  t.ruler->OnViewRangeChange = [&](QObject* s) { sender = s; };
  t.timeline->ZoomIn();
  EXPECT_EQ(sender, t.timeline);
  // Handing the ruler back unlinks it.
  t.timeline->SetScale(nullptr);
  EXPECT_EQ(t.ruler->parentWidget(), &t.window);
  // The hub callback is cleared on unlinking, so the ruler no longer asks a timeline it has left.
  EXPECT_FALSE(t.ruler->OnGetParentParametr);
  EXPECT_FALSE(t.Canvas().isEnabled());
}

TEST(TimeLineTest, HeadButtonsShareTheHeadWidth) {
  Timeline t;
  EXPECT_EQ(t.ButtonWidths(), (std::vector<int>{27, 27, 27}));
  t.timeline->SetHeadWidth(80);
  // 80 / 3 gives 26, and the last button takes the remainder: 80 - 2 * 26 = 28.
  EXPECT_EQ(t.ButtonWidths(), (std::vector<int>{26, 26, 28}));
  EXPECT_EQ(t.timeline->Buttons()[2]->geometry(), QRect(52, 0, 28, t.ruler->height()));
  EXPECT_EQ(t.ruler->x(), 80);
  t.timeline->SetButtonCount(0);
  // A count of 0 leaves one disabled button that fills the head.
  ASSERT_EQ(t.timeline->Buttons().size(), 1u);
  EXPECT_FALSE(t.timeline->Buttons()[0]->isEnabled());
  EXPECT_EQ(t.timeline->Buttons()[0]->geometry(), QRect(0, 0, 80, t.ruler->height()));
  // The hints are given while only that one button exists, and must still reach the second button
  // when it is made.
  t.timeline->SetButtonHint({"In", "Out"});
  t.timeline->SetButtonCount(2);
  EXPECT_EQ(t.ButtonWidths(), (std::vector<int>{40, 40}));
  EXPECT_TRUE(t.timeline->Buttons()[0]->isEnabled());
  EXPECT_EQ(t.timeline->Buttons()[1]->toolTip(), "Out");
}

TEST(TimeLineTest, HeadButtonsZoomUnlessTheOwnerHandlesThem) {
  Timeline t;
  t.timeline->SetButtonCount(4);
  t.ruler->SetSelectPos(3000);
  auto click = [&](int i) { QTest::mouseClick(t.timeline->Buttons()[i], Qt::LeftButton); };
  click(0);
  // The view of 9000 is halved and centred on the cursor, 2250 to either side.
  EXPECT_DOUBLE_EQ(t.ruler->StartView(), 3000 - 2250);
  EXPECT_DOUBLE_EQ(t.ruler->EndView(), 3000 + 2250);
  click(1);
  // Doubling back gives -1500 .. 7500, and the start is cut to 0.
  EXPECT_DOUBLE_EQ(t.ruler->StartView(), 0);
  EXPECT_DOUBLE_EQ(t.ruler->EndView(), 7500);
  click(3);  // no default action
  EXPECT_DOUBLE_EQ(t.ruler->EndView(), 7500);
  click(2);
  EXPECT_DOUBLE_EQ(t.ruler->EndView(), 9000);
  std::vector<int> clicked;
  // Once this handler is set, the buttons only report their index; the default zoom no longer
  // happens.
  t.timeline->OnButtonClick = [&](QObject*, int index) { clicked.push_back(index); };
  click(0);
  click(3);
  EXPECT_EQ(clicked, (std::vector<int>{0, 3}));
  EXPECT_DOUBLE_EQ(t.ruler->EndView(), 9000);
}

TEST(TimeLineTest, HubAnswersRulerQuestions) {
  Timeline t;
  t.ruler->SetMaxCursorPos(8000);
  t.ruler->Markers()->AddMarker(1000);
  // Of the three markers this is the one drawn in full and visible; codes 3 and 13 answer for it
  // and give -1 for the hidden one.
  t.ruler->Markers()->AddMarker(4500)->FullDraw = true;
  t.ruler->Markers()->AddMarker(6000)->Visible = false;
  const double width = t.ruler->width();
  // Expected pixels are taken from the ruler itself, since its width depends on the layout.
  auto px = [&](double pos) { return double(t.ruler->PosToPixel(false, pos)); };
  struct Case {
    int code;
    double value, want;
  };
  // For code 3 the whole numbers -5 .. -1 are questions of their own, while -5.5 and -20 are
  // positions to convert. On the positive side the fraction is dropped, so 10.7 is answered like
  // 10. Code 13 takes a marker index and gives -1 when it is out of range.
  const Case cases[] = {
      {3, -5, 1},        {3, -4, 1},        {3, -3, 0},    {3, -2, width}, {3, -1, 1},  {3, -5.5, px(-5.5)},
      {3, -20, px(-20)}, {3, 0, 0},         {3, 1, 9000},  {3, 5, 9000},   {3, 7, -1},  {3, 10, 8000},
      {3, 10.7, 8000},   {3, 11, px(4500)}, {3, 12, -1},   {3, 13, -1},    {2, 0, 13},  {4, 4500, px(4500)},
      {5, 9000, width},  {6, width, 9000},  {13, 1, 4500}, {13, 2, -1},    {13, 7, -1}, {13, -1, -1},
      {16, 1, 1},        {16, 0, 0},        {16, 9, 0},    {0, 0, 0},      {1, 0, -1},  {9, 0, -1},
      {12, 0, -1},       {17, 0, -1},       {11, 8, 1},    {11, 10, 1},    {11, 4, 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(t.Hub(c.code, c.value), c.want) << c.code << " / " << c.value;
  t.timeline->AlignInterval = 7;
  EXPECT_DOUBLE_EQ(t.Hub(11, 7), 7);
  t.timeline->SetFullCursor(false);
  EXPECT_DOUBLE_EQ(t.Hub(11, 8), 0);
}

TEST(TimeLineTest, SettingCodesNineAndTwelveSnapLikeCodeFifteen) {
  Timeline t;
  TVEKLine3* line = t.timeline->AddLine();
  ASSERT_NE(line, nullptr);
  line->AddSelection()->SetPos(1000, 3000);
  t.timeline->AlignInterval = 10;  // pixels: about a hundred units on this ruler
  // Five pixels off the clip's end is within the interval of ten and snaps to 3000; twenty pixels
  // off comes back unchanged.
  const double near = 3000 + t.ruler->dPixelTodPos(5);
  EXPECT_DOUBLE_EQ(t.Hub(15, near), 3000);
  EXPECT_DOUBLE_EQ(t.Hub(11, 9), t.Hub(15, 9));
  EXPECT_DOUBLE_EQ(t.Hub(11, 12), t.Hub(15, 12));
  const double far = 3000 + t.ruler->dPixelTodPos(20);
  EXPECT_DOUBLE_EQ(t.Hub(15, far), far);
  // The ruler's cursor snaps to the clip edge while dragged.
  t.ruler->MouseState = TVEKScaleSlider3::msCursor;
  t.ruler->SetSelectPos(near);
  t.ruler->MouseState = TVEKScaleSlider3::msIdle;
  EXPECT_DOUBLE_EQ(t.ruler->SelectPos(), 3000);
}

TEST(TimeLineTest, ColoursFromTheSkinOrTheirPlainDefaults) {
  Timeline t;
  TVEKMarkers3& markers = *t.ruler->Markers();
  markers.AddMarker(100);
  markers.AddMarker(200)->Fixed = true;
  markers.AddMarker(300);
  markers.SetActivedMarker(2);
  // The colour expected for the background, and also for a marker index that does not exist.
  const TColor background = VEKUTILS::ColorChannelsChange(ColorToRGB(clBtnFace), -25);
  struct Case {
    int code, index;
    TColor want;
  };
  // For code 4 the index picks a marker: plain green, fixed blue, activated red. Codes without a
  // colour give clNone.
  const Case plain[] = {{0, 0, clGreen},     {1, 0, clGreen}, {3, 0, clGreen},    {4, 0, clGreen},
                        {4, 1, clBlue},      {4, 2, clRed},   {4, 9, background}, {6, 0, background},
                        {7, 0, clBtnShadow}, {2, 0, clNone},  {5, 0, clNone},     {8, 0, clNone}};
  for (const Case& c : plain) EXPECT_EQ(t.timeline->GetParentColor(c.code, c.index), c.want) << c.code;
  TSkinData skin;
  t.timeline->SetSkinData(skin.GlobalSkinData);
  auto* entry = dynamic_cast<TVEKTimelineSkinData*>(t.timeline->SkinEntry());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(t.timeline->GetParentColor(0, 0), entry->CursorColor);
  EXPECT_EQ(t.timeline->GetParentColor(4, 1), entry->FixedMarkerColor);
  EXPECT_EQ(t.timeline->GetParentColor(4, 2), entry->ActivedMarkerColor);
  // If these two were equal, the checks above could not tell which skin colour had been used.
  EXPECT_NE(entry->CursorColor, entry->MarkerColor);
}

TEST(TimeLineTest, HorizontalBarShowsOnlyWhileZoomed) {
  Timeline t;
  TspSkinScrollBar& bar = *t.timeline->HorzScrollBar();
  const int fullHeight = t.Canvas().height();
  EXPECT_TRUE(bar.isHidden());
  t.ruler->SetSelectPos(4000);
  t.timeline->ZoomIn();  // 1750 .. 6250
  ASSERT_FALSE(bar.isHidden());
  // The bar works in axis units: its position is the start of the view and its page the width.
  EXPECT_EQ(bar.Position(), 1750);
  EXPECT_EQ(bar.PageSize(), 4500);
  EXPECT_EQ(t.Canvas().height(), fullHeight - bar.height());
  EXPECT_EQ(bar.geometry().bottom() + 1, 400);
  // Moving the bar scrolls the ruler by the same amount.
  bar.SetPosition(2750);
  EXPECT_DOUBLE_EQ(t.ruler->StartView(), 2750);
  EXPECT_DOUBLE_EQ(t.ruler->EndView(), 7250);
  // Scrolling the ruler moves the bar.
  t.ruler->Scrolling(-750);
  EXPECT_EQ(bar.Position(), 2000);
  t.ruler->SetViewRange(0, 9000.00005);  // the whole axis within the tolerance
  EXPECT_TRUE(bar.isHidden());
  EXPECT_EQ(t.Canvas().height(), fullHeight);
  // svAlways shows the bar even with the whole axis in view, and svHide keeps it away even while
  // zoomed.
  t.timeline->SetShowHScrol(svAlways);
  EXPECT_FALSE(bar.isHidden());
  t.timeline->SetShowHScrol(svHide);
  t.timeline->ZoomIn();
  EXPECT_TRUE(bar.isHidden());
}

TEST(TimeLineTest, VerticalBarFollowsTheRowsAndUndoesItsScrollWhenTheyFit) {
  Timeline t;
  TspSkinScrollBar& bar = *t.timeline->VertScrollBar();
  EXPECT_TRUE(bar.isHidden());
  std::vector<TVEKLine3*> lines;
  for (int i = 0; i < 8; ++i) lines.push_back(t.timeline->AddLine());  // 8 x 60 > the canvas
  ASSERT_FALSE(bar.isHidden());
  EXPECT_EQ(t.Canvas().width(), 900 - bar.width());
  // The ruler gives up the bar's width as well, so it keeps ending where the canvas ends.
  EXPECT_EQ(t.ruler->width(), 900 - bar.width() - 81);
  EXPECT_EQ(t.timeline->GetVLargeChange(), 60);
  // The small step is a tenth of the row height of 60.
  EXPECT_EQ(t.timeline->GetVSmallChange(), 6);
  const int below = 8 * 60 - t.Canvas().height();
  // At the far end the scroll equals the hidden height, so the last row ends exactly at the canvas
  // bottom.
  bar.SetPosition(bar.Max());
  EXPECT_EQ(t.Canvas().VScrollPos, below);
  EXPECT_EQ(lines.back()->DrawRect.Bottom, t.Canvas().height());
  // Four rows need 240 pixels and fit. The bar disappears, and the scroll must go back to 0 or the
  // rows would stay shifted with no way to reach them.
  for (int i = 0; i < 4; ++i) t.timeline->DeleteLine(lines[i]);
  EXPECT_TRUE(bar.isHidden());
  EXPECT_EQ(t.Canvas().width(), 900);
  EXPECT_EQ(lines[4]->DrawRect.Top, 0);
  EXPECT_EQ(t.timeline->GetVLargeChange(), 0);
}

TEST(TimeLineTest, HeadWidthChangesRelayoutAndReachTheOwner) {
  Timeline t;
  std::vector<int> widths;
  t.timeline->OnHeadChange = [&](QObject*, int width) { widths.push_back(width); };
  t.timeline->SetHeadWidth(120);
  // One change of width gives one report, although it lays out the whole head again.
  EXPECT_EQ(widths, std::vector<int>{120});
  EXPECT_EQ(t.ruler->x(), 120);
  EXPECT_EQ(t.ruler->width(), 900 - 120);
}

TEST(TimeLineTest, RulerViewChangesMoveTheClips) {
  Timeline t;
  TVEKLine3* line = t.timeline->AddLine();
  TVEKSelection3* clip = line->AddSelection();
  clip->SetPos(1000, 2000);
  const int before = clip->DrawRect.Width();
  t.ruler->SetSelectPos(1500);
  t.timeline->ZoomIn();
  // Zooming around 1500 gives -750 .. 3750, cut to 0 .. 3750, so the clip grows about 2.4 times;
  // the factor 1.5 leaves room for rounding.
  EXPECT_GT(clip->DrawRect.Width(), before * 3 / 2);
  t.timeline->ZoomFull();
  EXPECT_EQ(clip->DrawRect.Width(), before);
}

TEST(TimeLineTest, SkinBackgroundIsPaintedIntoTheCanvasPictureFromACache) {
  Timeline t;
  QImage& picture = t.Canvas().ItemsBitmap;
  picture = QImage(60, 40, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  EXPECT_DOUBLE_EQ(t.Hub(14, 0), 0);  // no skin: the canvas fills its own background
  TSkinData skin;
  t.timeline->SetSkinData(skin.GlobalSkinData);
  // A transparent picture again, so that an opaque pixel shows that the code 14 call has painted
  // it.
  picture = QImage(60, 40, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  EXPECT_DOUBLE_EQ(t.Hub(14, 0), 1);
  EXPECT_EQ(qAlpha(picture.pixel(30, 20)), 255);
  EXPECT_EQ(t.timeline->HeadSkinCache.size(), picture.size());
  t.timeline->SetHeadWidth(100);  // every head layout drops the cache
  EXPECT_TRUE(t.timeline->HeadSkinCache.isNull());
}

TEST(TimeLineTest, RulerAndTimelineAreOnTheLibraryPage) {
  ComponentRegistry registry;
  RegisterTimelineComponents(registry);
  // Registering twice must not list the classes twice.
  RegisterTimelineComponents(registry);
  EXPECT_EQ(registry.Classes("JIXComponents"), QStringList({"TVEKScaleSlider3", "TVEKTimeLine3"}));
  QWidget parent;
  EXPECT_NE(dynamic_cast<TVEKTimeLine3*>(registry.Create("TVEKTimeLine3", &parent)), nullptr);
  EXPECT_NE(dynamic_cast<TVEKScaleSlider3*>(registry.Create("TVEKScaleSlider3", &parent)), nullptr);
}

TEST(TimeLineTest, MoveCursorRunsThroughRulerAndCanvas) {
  Timeline t;
  t.timeline->BeginMoveCursor();
  EXPECT_TRUE(t.ruler->MoveCursorMode);
  EXPECT_TRUE(t.Canvas().MoveCursorActive);
  t.timeline->DrawMoveCursor(4500);
  EXPECT_DOUBLE_EQ(t.Hub(3, 7), 4500);
  EXPECT_DOUBLE_EQ(t.timeline->GetMoveCursorPos(), 4500);
  // The canvas starts at the window's left edge but the ruler only after the head, so 81 is added
  // to the ruler's pixel.
  EXPECT_EQ(t.Canvas().MoveCursorLineX, 81 + t.ruler->PosToPixel(false, 4500));
  t.timeline->EndMoveCursor();
  EXPECT_FALSE(t.Canvas().MoveCursorActive);
  // Outside the mode the hub hides the position with -1, while GetMoveCursorPos still returns the
  // last one.
  EXPECT_DOUBLE_EQ(t.Hub(3, 7), -1);
  t.timeline->DrawMoveCursor(5000);  // outside the mode: nothing
  EXPECT_DOUBLE_EQ(t.timeline->GetMoveCursorPos(), 4500);
}

TEST(TimeLineTest, DraggingAClipMovesItByTheRulersScale) {
  Timeline t;
  TVEKLine3* line = t.timeline->AddLine();
  TVEKSelection3* clip = line->AddSelection();
  clip->SetPos(1000, 2000);
  const int y = line->DrawRect.Top + line->DrawRect.Height() / 2;
  const int x = t.timeline->HeadWidth() + t.ruler->PosToPixel(false, 1500);  // the middle of the clip
  // The distance for 1000 units is taken from the ruler, about 91 pixels.
  const int dx = t.ruler->dPosTodPixel(1000);
  QWidget* canvas = &t.Canvas();
  auto move = [&](int to) {
    QMouseEvent event(QEvent::MouseMove, QPointF(to, y), canvas->mapToGlobal(QPointF(to, y)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &event);
  };
  QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
  move(x + 5);  // the drag starts: the clip is held where the pointer is now
  // Each step is computed from the start, so rounding does not add up and the last one lands on dx
  // exactly.
  for (int step = 1; step <= 4; ++step) move(x + 5 + dx * step / 4);
  QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(x + 5 + dx, y));
  // The drag moves in whole pixels, so the start may be off by one pixel's worth of units, about
  // 11, plus one; the length must hold to within one unit.
  EXPECT_NEAR(clip->StartPos, 2000, t.ruler->dPixelTodPos(1) + 1);
  EXPECT_NEAR(clip->EndPos - clip->StartPos, 1000, 1);
}

TEST(TimeLineTest, AClipAcrossADeeplyZoomedLongAxisCoversTheView) {
  Timeline t;
  t.ruler->SetMaxPos(1e9);
  TVEKLine3* line = t.timeline->AddLine();
  TVEKSelection3* clip = line->AddSelection();
  clip->SetPos(0, 1e9);
  // About 8 pixels a unit: both ends lie billions of pixels off the canvas, beyond what an int holds.
  t.ruler->SetViewRange(5e8, 5e8 + 100);
  // The pixel values must saturate; an int that wrapped round could change its sign and put an
  // edge on the wrong side of the canvas.
  EXPECT_LT(clip->DrawRect.Left, 0);
  EXPECT_GT(clip->DrawRect.Right, t.Canvas().width());
  EXPECT_GT(t.ruler->PosToPixel(false, 1e9), t.ruler->width());
  EXPECT_LT(t.ruler->PosToPixel(false, 0), 0);
  // Lengths saturate alike, so that an edge plus a length stays within the int range.
  EXPECT_GT(t.ruler->dPosTodPixel(1e9), t.ruler->width());
  // A quarter of the int range leaves headroom for adding several such lengths.
  EXPECT_LT(t.ruler->dPosTodPixel(1e9), INT_MAX / 4);
}
