#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "controls/media/TJIXMultyTrim.h"
#include "controls/skindata/ControlSkinDataTypes.h"
#include "platform/skin/TspSkinData.h"
#include "platform/Color.h"

namespace {

// A plain bar of 220 x 32 over 0..100: the thumb is 16 wide, so the selection bar runs from x 10 to 210 and
// rows 11 to 21, and value v lies at pixel 10 + 2v. Zoomed bars are 96 high: the upper bar covers rows 0..32,
// the zoom area starts at 32 and the lower bar at 64.
struct TrimBarTest : ::testing::Test {
  TrimBarTest() {
    bar.resize(220, 32);
    bar.SetMaxValue(100);
    bar.SetViewRange(0, 100);
    bar.OnChange = [this](QObject*) { ++changes; };
  }

  TJIXMTSelection* AddSelection(int start, int end) {
    TJIXMTSelection* s = bar.Selections()->Insert(bar.Selections()->GetCount());
    s->SetPositions(start, end, start, end);
    return s;
  }
  TJIXMTMarker* AddMarker(int value, bool fixed = false) {
    TJIXMTMarker* m = bar.Markers()->Insert(bar.Markers()->GetCount());
    m->SetValue(value);
    m->SetFixed(fixed);
    return m;
  }
  void Zoom(int start, int end) {
    bar.resize(220, 96);
    bar.SetShowZoom(true);
    bar.SetViewRange(start, end);
  }

  void Send(QEvent::Type type, int x, int y, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(x, y), bar.mapToGlobal(QPointF(x, y)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&bar, &e);
  }
  void Press(int x, int y) { Send(QEvent::MouseButtonPress, x, y, Qt::LeftButton); }
  void Move(int x, int y) { Send(QEvent::MouseMove, x, y, Qt::LeftButton); }
  void Hover(int x, int y) { Send(QEvent::MouseMove, x, y, Qt::NoButton); }
  void Release(int x, int y) { Send(QEvent::MouseButtonRelease, x, y, Qt::NoButton); }
  void Drag(int x0, int x1, int y = 16) {
    Press(x0, y);
    Move(x1, y);
    Release(x1, y);
  }

  struct Drawn {
    MTTypeDraw Type;
    int Index;
    bool Upper;
    TRect Rc;
  };
  // Paints the bar once and lists the elements it offered, clearing DefaultDraw for the types in `custom`.
  std::vector<Drawn> Paint(QImage& image, std::initializer_list<MTTypeDraw> custom = {}) {
    std::vector<Drawn> drawn;
    bar.OnCustomDraw = [&](QObject*, MTTypeDraw type, int index, bool upper, QPainter&, const TRect& rc, bool& dflt) {
      drawn.push_back({type, index, upper, rc});
      for (MTTypeDraw t : custom)
        if (t == type) dflt = false;
    };
    image = QImage(bar.size(), QImage::Format_ARGB32_Premultiplied);
    bar.DrawControl(image);
    bar.OnCustomDraw = nullptr;
    return drawn;
  }

  TJIXMultyTrim bar;
  int changes = 0;
};

}  // namespace

TEST_F(TrimBarTest, ValueIsClampedAndReportsOnlyChanges) {
  bar.SetMaxValue(9000);
  bar.SetValue(20000);
  EXPECT_EQ(bar.Value(), 9000);
  bar.SetValue(20000);
  EXPECT_EQ(changes, 1);
  bar.SetMaxValue(100);  // lowering the range drags the value along
  EXPECT_EQ(bar.Value(), 100);
  bar.SetMinValue(-50);
  bar.SetValue(-80);
  EXPECT_EQ(bar.Value(), -50);
  EXPECT_EQ(changes, 3);
}

TEST_F(TrimBarTest, MapsValuesOverTheSelectionBar) {
  EXPECT_EQ(bar.BarRect(), TRect(10, 11, 210, 21));
  EXPECT_EQ(bar.ValueToPixel(25, true, true, false), 60);
  EXPECT_EQ(bar.PixelToValue(60, 16, true), 25);
  EXPECT_EQ(bar.PixelToValue(61, 16, true), 25);  // half a value goes toward zero

  bar.SetLogariphmic(true);
  EXPECT_EQ(bar.ValueToPixel(50, true, true, false), 10 + 187);  // 0.9375 * 200
  EXPECT_EQ(bar.PixelToValue(300, 16, true), 100);
  EXPECT_EQ(bar.PixelToValue(0, 16, true), 0);
  EXPECT_FALSE(bar.SetPower(0));
  EXPECT_EQ(bar.Power(), 4);

  // A range that ends at 0 still spreads over the bar.
  bar.SetLogariphmic(false);
  bar.SetMinValue(-100);
  bar.SetMaxValue(0);
  EXPECT_EQ(bar.ValueToPixel(-50, true, true, false), 110);
}

TEST_F(TrimBarTest, ViewRangeIsOrderedAndKeptInsideTheRange) {
  bar.SetMaxValue(9000);
  bar.SetViewRange(500, 100);
  EXPECT_EQ(bar.StartView(), 100);
  EXPECT_EQ(bar.EndView(), 500);
  bar.SetViewRange(-5, 20000);
  EXPECT_EQ(bar.StartView(), 0);
  EXPECT_EQ(bar.EndView(), 9000);
}

TEST_F(TrimBarTest, HitTestFindsThumbEdgesMarkersAndNothingInBodies) {
  bar.SetValue(95);                              // thumb at 200
  AddSelection(10, 30);                          // 30..70
  TJIXMTSelection* hidden = AddSelection(60, 80);  // 130..170
  hidden->HideEndThumb = true;
  AddMarker(38);        // 86
  AddMarker(47, true);  // 104
  struct Case {
    int x, y, kind, index;
  };
  const Case cases[] = {
      {200, 16, hkThumb, 0},  {193, 5, hkThumb, 0},  {31, 16, hkStart, 0},      {29, 16, hkStart, 0},
      {28, 16, hkNone, -1},   {50, 16, hkNone, -1},  {70, 16, hkEnd, 0},        {71, 16, hkEnd, 0},
      {60, 16, hkEnd, 0},     {59, 16, hkNone, -1},  {131, 16, hkStart, 1},     {170, 16, hkNone, -1},
      {86, 16, hkMarker, 0},  {86, 5, hkNone, -1},   {106, 16, hkFixedMarker, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    const TJIXMTHit hit = bar.HitTest(c.x, c.y);
    EXPECT_EQ(hit.Kind, c.kind);
    if (c.kind != hkNone) {
      EXPECT_EQ(hit.Index, c.index);
    }
  }

  bar.SetUseFade(true);
  TJIXMTSelection* faded = bar.Selections()->GetSelection(0);
  ASSERT_TRUE(faded->SetPositions(10, 30, 15, 25));  // fade ends at 40 and 60
  EXPECT_EQ(bar.HitTest(41, 16).Kind, hkFadeIn);
  EXPECT_EQ(bar.HitTest(58, 16).Kind, hkFadeOut);
  EXPECT_EQ(bar.HitTest(31, 16).Kind, hkStart);
}

TEST_F(TrimBarTest, ZoomedBarsHitTheirOwnRangeAndBothZoomEdges) {
  Zoom(25, 75);  // the zoom area spans 60..160 under the upper bar
  AddSelection(30, 40);
  EXPECT_EQ(bar.ZoomRect(), TRect(60, 32, 160, 42));
  EXPECT_EQ(bar.HitTest(60, 5).Kind, hkZoomStart);
  EXPECT_EQ(bar.HitTest(160, 5).Kind, hkZoomEnd);
  EXPECT_EQ(bar.HitTest(100, 37).Kind, hkZoomArea);
  const TJIXMTHit lower = bar.HitTest(31, 70);  // 30 lies at 30 on the lower bar (view 25..75)
  EXPECT_EQ(lower.Kind, -hkStart);
  EXPECT_EQ(lower.Index, 0);
}

TEST_F(TrimBarTest, ClickJumpsTheValueOnlyWithJumpWhenClick) {
  int endChanges = 0;
  bar.OnEndChangingValue = [&](QObject*) { ++endChanges; };
  Press(110, 5);
  Release(110, 5);
  EXPECT_EQ(bar.Value(), 50);
  EXPECT_EQ(endChanges, 1);

  bar.JumpWhenClick = false;
  Press(150, 5);
  Release(150, 5);
  EXPECT_EQ(bar.Value(), 50);
  EXPECT_EQ(endChanges, 1);
}

TEST_F(TrimBarTest, ThumbDragMovesTheValueAndEndsWithLastChange) {
  bar.SetValue(95);
  int starts = 0, lastChanges = 0;
  bar.OnStartDragButton = [&](QObject*) { ++starts; };
  bar.OnLastChange = [&](QObject*) { ++lastChanges; };
  Press(203, 16);
  EXPECT_TRUE(bar.ThumbPressed());
  Move(113, 16);  // the grab point keeps its offset of 3 pixels
  EXPECT_EQ(bar.Value(), 50);
  Release(113, 16);
  EXPECT_FALSE(bar.ThumbPressed());
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(lastChanges, 1);
}

TEST_F(TrimBarTest, EdgeDragsStopAtNeighboursAndKeepALength) {
  AddSelection(10, 30);
  TJIXMTSelection* second = AddSelection(60, 80);
  std::vector<int> changed;
  bar.OnChangeSelection = [&](QObject*, int index) { changed.push_back(index); };

  Drag(131, 40);  // towards 15, past the first selection's end at 30
  EXPECT_EQ(second->StartPos, 30);
  Drag(72, 200);  // towards 95, past the own end
  EXPECT_EQ(second->StartPos, 79);
  EXPECT_EQ(changed, (std::vector<int>{1, 1}));
  EXPECT_EQ(bar.Value(), 0);  // a drag is no click

  // With fades the fade-in zone travels with the start edge.
  bar.SetUseFade(true);
  second->SetPositions(40, 90, 50, 80);
  Drag(91, 71);  // start 40 -> 30
  EXPECT_EQ(second->StartPos, 30);
  EXPECT_EQ(second->FadeIn, 40);
  Drag(72, 111);  // start 30 -> 50
  EXPECT_EQ(second->StartPos, 50);
  EXPECT_EQ(second->FadeIn, 60);
}

TEST_F(TrimBarTest, RefusedChangesFreezeTheSelectionAndTheThumb) {
  TJIXMTSelection* s = AddSelection(40, 60);
  bar.MoveThumbIfMoveSelection = true;
  std::vector<int> offered;
  bar.OnChangingSelection = [&](QObject*, int, TVEKTLSelChanging type, int spos, int, int, int, bool& acept) {
    EXPECT_EQ(type, scStartPos);
    offered.push_back(spos);
    acept = false;
  };
  Press(91, 16);
  Move(71, 16);
  Move(61, 16);
  Release(61, 16);
  EXPECT_EQ(offered, (std::vector<int>{30, 25}));
  EXPECT_EQ(s->StartPos, 40);
  EXPECT_EQ(bar.Value(), 0);

  bar.OnChangingSelection = nullptr;
  Drag(91, 71);
  EXPECT_EQ(s->StartPos, 30);
  EXPECT_EQ(bar.Value(), 30);  // the thumb follows the edge
}

TEST_F(TrimBarTest, MarkersDragThroughTheOwnerAndFixedOnesOnlyJump) {
  AddMarker(38);
  TJIXMTMarker* fixed = AddMarker(47, true);
  std::vector<int> changedMarkers;
  bar.OnChangingMarker = [](QObject*, int index, int& value) {
    EXPECT_EQ(index, 0);
    value += 1;
  };
  bar.OnChangeMarker = [&](QObject*, int index) { changedMarkers.push_back(index); };
  Drag(86, 150);
  EXPECT_EQ(bar.Markers()->GetMarker(0)->Value, 71);
  EXPECT_EQ(changedMarkers, std::vector<int>{0});
  EXPECT_EQ(bar.Value(), 0);

  Hover(106, 16);
  Press(106, 16);
  Move(180, 16);
  EXPECT_EQ(fixed->Value, 47);
  Release(180, 16);
  EXPECT_EQ(bar.Value(), 85);  // released away from any marker: the value under the pointer

  Hover(106, 16);
  Press(106, 16);
  Release(106, 16);
  EXPECT_EQ(bar.Value(), 47);  // the marker's own value, not the pixel's 48
  EXPECT_EQ(changedMarkers.size(), 1u);
}

TEST_F(TrimBarTest, ZoomAreaStopsAtTheBarEndAndReanchorsTheGrab) {
  Zoom(25, 75);
  Press(100, 37);
  Move(145, 37);
  EXPECT_EQ(bar.ZoomRect().Left, 105);
  EXPECT_EQ(bar.StartView(), 47);
  EXPECT_EQ(bar.EndView(), 97);
  Move(160, 37);  // would end past the bar's end at 210
  EXPECT_EQ(bar.ZoomRect().Left, 105);
  Move(150, 37);  // the grab point is now 55 pixels into the area
  EXPECT_EQ(bar.ZoomRect().Left, 95);
  EXPECT_EQ(bar.StartView(), 42);
  Release(150, 37);
  EXPECT_EQ(bar.Value(), 0);

  Press(194, 5);  // the zoom area's end edge alone, at 92
  Move(204, 5);
  Release(204, 5);
  EXPECT_EQ(bar.StartView(), 42);
  EXPECT_EQ(bar.EndView(), 97);
}

TEST_F(TrimBarTest, WheelStepsAFocusedBarThatTakesFocus) {
  bar.SetValue(50);
  int lastChanges = 0;
  bar.OnLastChange = [&](QObject*) { ++lastChanges; };
  auto turn = [&](int delta) {
    QWheelEvent e(QPointF(5, 5), bar.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&bar, &e);
  };
  turn(120);
  EXPECT_EQ(bar.Value(), 50);  // not focusable: the wheel passes by

  bar.SetCanFocused(true);
  bar.show();
  bar.activateWindow();
  bar.setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(bar.hasFocus());
  turn(120);
  EXPECT_EQ(bar.Value(), 49);
  turn(-120);
  turn(-120);
  EXPECT_EQ(bar.Value(), 51);
  EXPECT_EQ(lastChanges, 3);
}

TEST_F(TrimBarTest, CustomDrawnBarKeepsSelectionsButLosesTheHoverLine) {
  AddSelection(10, 30);
  Hover(31, 16);
  ASSERT_EQ(bar.HoverValue(), 10);
  QImage image;
  Paint(image);
  EXPECT_EQ(QColor(image.pixel(29, 16)), QColor(Qt::red));  // the hover line left of the edge at 30

  const std::vector<Drawn> drawn = Paint(image, {tdBar});
  EXPECT_NE(QColor(image.pixel(29, 16)), QColor(Qt::red));
  ASSERT_GE(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].Type, tdBar);
  EXPECT_EQ(drawn[1].Type, tdSelection);
}

TEST_F(TrimBarTest, SelectionsWithoutFadesAreOneRedBody) {
  AddSelection(10, 30);
  AddSelection(60, 80);
  QImage image;
  std::vector<TRect> bodies;
  for (const Drawn& d : Paint(image)) {
    EXPECT_NE(d.Type, tdFadeIn);
    if (d.Type == tdSelection) bodies.push_back(d.Rc);
  }
  EXPECT_EQ(bodies, (std::vector<TRect>{TRect(30, 11, 70, 21), TRect(130, 11, 170, 21)}));
  EXPECT_EQ(QColor(image.pixel(50, 16)), QColor(Qt::red));

  bar.SetUseFade(true);
  bar.Selections()->GetSelection(0)->SetPositions(10, 30, 15, 25);
  Paint(image);
  EXPECT_EQ(QColor(image.pixel(35, 16)), QColor(Qt::red));       // fade-in zone
  EXPECT_EQ(QColor(image.pixel(50, 16)), QColor(0, 128, 0));     // body
}

TEST_F(TrimBarTest, LowerBarDrawsTheThumbOnlyInsideTheView) {
  Zoom(25, 75);
  auto thumbs = [&] {
    QImage image;
    std::vector<bool> upper;
    for (const Drawn& d : Paint(image))
      if (d.Type == tdThumb) upper.push_back(d.Upper);
    return upper;
  };
  bar.SetValue(90);
  EXPECT_EQ(thumbs(), std::vector<bool>{true});
  bar.SetValue(50);
  EXPECT_EQ(thumbs(), (std::vector<bool>{true, false}));
}

namespace {

// A skin whose trim bar entry cuts every element from a patch of one pure colour, so a pixel tells which part of
// the picture was drawn where.
class TrimSkinFolder {
 public:
  TrimSkinFolder() {
    QImage picture(80, 30, QImage::Format_ARGB32);
    picture.fill(QColor(128, 128, 128));
    auto patch = [&](QRect r, QColor c) {
      QPainter p(&picture);
      p.fillRect(r, c);
    };
    patch(QRect(20, 0, 10, 10), Qt::green);          // selection set
    patch(QRect(30, 0, 10, 6), Qt::blue);            // fade set
    patch(QRect(40, 0, 6, 6), QColor(255, 255, 0));  // marker
    patch(QRect(46, 0, 6, 6), QColor(0, 255, 255));  // selected marker
    patch(QRect(52, 0, 6, 6), QColor(255, 0, 0));    // fixed marker
    picture.save(m_dir.filePath("trim.png"));
    QFile ini(m_dir.filePath("skin.ini"));
    EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(R"([PICTURES]
count=1
0=trim.png
[SKINCONTROLS]
count=1
0=JIXMultyTrim:multytrim
[JIXMultyTrim]
pictureindex=0
skinrect=0,0,20,30
lefttoppoint=2,2
righttoppoint=18,2
leftbottompoint=2,28
rightbottompoint=18,28
clientrect=2,2,18,28
trackarea=2,10,18,20
buttonrect=60,0,70,20
SelectionRect=20,0,30,10
ClSelRect=1,1,9,9
LTSelPoint=1,1
RTSelPoint=9,1
LBSelPoint=1,9
RBSelPoint=9,9
FadeRect=30,0,40,6
ClFadeRect=1,1,9,5
LTFadePoint=1,1
RTFadePoint=9,1
LBFadePoint=1,5
RBFadePoint=9,5
MarkerRect=40,0,46,6
ActiveMarkerRect=46,0,52,6
FixedMarkerRect=52,0,58,6
YForMarker=15
InternalSelectionMouseInterval=4
ExternalSelectionMouseInterval=2
TransparentColor=16711935
)");
  }
  QString Ini() const { return m_dir.filePath("skin.ini"); }

 private:
  QTemporaryDir m_dir;
};

}  // namespace

TEST(TrimBarSkinTest, SelectionsAndMarkersShowTheirOwnPictures) {
  RegisterControlSkinDataTypes();
  TrimSkinFolder folder;
  TspSkinData skin;
  ASSERT_TRUE(skin.LoadFromFile(folder.Ini()));
  TJIXMultyTrim bar;
  bar.resize(220, 40);
  bar.SetMaxValue(216);
  bar.SetSkinData(&skin);
  ASSERT_EQ(bar.height(), 30);                        // the skin fixes the height
  ASSERT_EQ(bar.BarRect(), TRect(2, 10, 218, 20));  // value v lies at 2 + v
  bar.SetUseFade(true);
  TJIXMTSelection* s = bar.Selections()->Insert(0);
  ASSERT_TRUE(s->SetPositions(50, 150, 80, 120));
  for (int v : {30, 180, 200}) bar.Markers()->Insert(bar.Markers()->GetCount())->SetValue(v);
  bar.Markers()->GetMarker(1)->SetFixed(true);

  auto colourAt = [&](int x, int y) {
    QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
    bar.DrawControl(image);
    return QColor(image.pixel(x, y));
  };
  EXPECT_EQ(colourAt(100, 15), QColor(Qt::green));  // the body shows the selection picture
  EXPECT_EQ(colourAt(60, 15), QColor(Qt::blue));    // a fade zone the fade picture
  EXPECT_EQ(colourAt(100, 11), QColor(Qt::green));  // each at its own height: the body 10 rows high
  EXPECT_NE(colourAt(60, 11), QColor(Qt::blue));    // the fade 6

  EXPECT_EQ(colourAt(32, 15), QColor(0, 255, 255));  // the selected marker
  EXPECT_EQ(colourAt(182, 15), QColor(255, 0, 0));   // fixed
  EXPECT_EQ(colourAt(202, 15), QColor(255, 255, 0));
  bar.SelectMarker(1);
  EXPECT_EQ(colourAt(182, 15), QColor(255, 0, 0));  // fixed even when selected
  EXPECT_EQ(colourAt(32, 15), QColor(255, 255, 0));

  // The skin's grab widths: 4 inside the start edge at 52, 2 outside.
  EXPECT_EQ(bar.HitTest(50, 15).Kind, hkStart);
  EXPECT_EQ(bar.HitTest(49, 15).Kind, hkNone);
  EXPECT_EQ(bar.HitTest(56, 15).Kind, hkStart);
  EXPECT_EQ(bar.HitTest(57, 15).Kind, hkNone);
}
