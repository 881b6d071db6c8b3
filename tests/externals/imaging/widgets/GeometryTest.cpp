#include "externals/imaging/widgets/BoxGrips.h"
#include "externals/imaging/widgets/RulerPainter.h"
#include "externals/imaging/widgets/ViewGeometry.h"

using namespace vek::editor;
using Part = BoxGrips::Part;

TEST(ViewGeometry, FitsWithoutEnlargingAndPlacesHalvesOnTheSharedEdge) {
  struct Case {
    QSizeF picture;
    ViewGeometry::FitHalf half;
    double scale;
    QPointF centreAt;  // where the picture's centre lands
  };
  const QRectF viewport(10, 20, 800, 600);
  const Case cases[] = {
      {{1600, 1200}, ViewGeometry::FitHalf::Whole, 0.5, {410, 320}},
      {{200, 100}, ViewGeometry::FitHalf::Whole, 1.0, {410, 320}},  // small pictures stay at 100 %
      // A half is fitted as one of two equal views side by side (or one above the other): a wide picture that
      // fits one view at a quarter fits the pair at a half.
      {{3200, 1200}, ViewGeometry::FitHalf::Whole, 0.25, {410, 320}},
      {{3200, 1200}, ViewGeometry::FitHalf::LeftHalf, 0.5, {810, 320}},
      {{3200, 1200}, ViewGeometry::FitHalf::RightHalf, 0.5, {10, 320}},
      {{1600, 2400}, ViewGeometry::FitHalf::TopHalf, 0.5, {410, 620}},
      {{1600, 2400}, ViewGeometry::FitHalf::BottomHalf, 0.5, {410, 20}},
  };
  for (const Case& c : cases) {
    ViewGeometry::Input in;
    in.viewport = viewport;
    in.picture = c.picture;
    in.half = c.half;
    const ViewGeometry g = ViewGeometry::Compute(in);
    EXPECT_DOUBLE_EQ(g.Scale(), c.scale) << int(c.half);
    const QPointF centre = g.ToView(QPointF(c.picture.width() / 2, c.picture.height() / 2));
    EXPECT_NEAR(centre.x(), c.centreAt.x(), 1e-9) << int(c.half);
    EXPECT_NEAR(centre.y(), c.centreAt.y(), 1e-9) << int(c.half);
  }
  ViewGeometry::Input margins;
  margins.viewport = viewport;
  margins.picture = {1600, 1200};
  margins.fitMargin = {15, 15};
  EXPECT_DOUBLE_EQ(ViewGeometry::Compute(margins).Scale(), 570.0 / 1200.0);
}

TEST(ViewGeometry, ZoomShowsTheCentreInTheMiddleAndMapsBothWays) {
  ViewGeometry::Input in;
  in.viewport = QRectF(0, 0, 801, 600);
  in.picture = {4000, 3000};
  in.fit = false;
  in.zoom = 2;
  in.centre = {1000.25, 700};
  const ViewGeometry g = ViewGeometry::Compute(in);
  // Whole view pixels at 100 % and more: the centre lands within half a view pixel of the middle.
  EXPECT_NEAR(g.ToView(in.centre).x(), 400.5, 0.5);
  EXPECT_EQ(g.Origin().x(), std::round(g.Origin().x()));
  const QPointF p(1234.5, 321.75);
  EXPECT_NEAR(g.ToPicture(g.ToView(p)).x(), p.x(), 1e-9);
  EXPECT_NEAR(g.ToPicture(g.ToView(p)).y(), p.y(), 1e-9);
}

// On a screen of 1.5 device pixels per view pixel the zoom counts device pixels: 100 % is two thirds of a view pixel
// per picture pixel, fitting stops there, and the picture starts on a whole device pixel.
TEST(ViewGeometry, OnAScaledScreenTheZoomCountsDevicePixels) {
  ViewGeometry::Input in;
  in.viewport = QRectF(0, 0, 801, 600);
  in.picture = {4000, 3000};
  in.deviceRatio = 1.5;
  in.fit = false;
  in.zoom = 1;
  in.centre = {1000.2, 700};
  const ViewGeometry g = ViewGeometry::Compute(in);
  EXPECT_DOUBLE_EQ(g.Scale(), 1 / 1.5);
  EXPECT_DOUBLE_EQ(g.Zoom(), 1.0);
  EXPECT_NEAR(g.Origin().x() * 1.5, std::round(g.Origin().x() * 1.5), 1e-9);
  EXPECT_NEAR(g.ToView(in.centre).x(), 400.5, 0.5 / 1.5);

  in.fit = true;
  in.picture = {300, 200};  // would fit at 2 view pixels per picture pixel
  EXPECT_DOUBLE_EQ(ViewGeometry::Compute(in).Zoom(), 1.0);
  in.picture = {2400, 1800};  // fits at a third of a view pixel, half a device pixel
  EXPECT_DOUBLE_EQ(ViewGeometry::Compute(in).Scale(), 600.0 / 1800.0);
  EXPECT_DOUBLE_EQ(ViewGeometry::Compute(in).Zoom(), 0.5);
}

TEST(BoxGrips, FindsCornersBeforeSidesAndSidesBeforeTheInside) {
  const QRectF r(100, 100, 200, 100);
  EXPECT_EQ(BoxGrips::HitTest(r, {103, 97}, false), Part::TopLeft);
  EXPECT_EQ(BoxGrips::HitTest(r, {200, 101}, false), Part::Top);
  EXPECT_EQ(BoxGrips::HitTest(r, {200, 101}, true), Part::Inside);
  EXPECT_EQ(BoxGrips::HitTest(r, {299, 150}, false), Part::Right);
  EXPECT_EQ(BoxGrips::HitTest(r, {200, 150}, false), Part::Inside);
  EXPECT_EQ(BoxGrips::HitTest(r, {50, 150}, false), Part::None);
}

TEST(BoxGrips, DraggingKeepsTheOppositeSideTheProportionsAndTheBounds) {
  struct Case {
    Part part;
    QPointF delta;
    double aspect;
    QRectF bounds;
    QRectF expected;
  };
  const QRectF start(100, 100, 200, 100);
  const QRectF page(0, 0, 400, 300);
  const Case cases[] = {
      {Part::BottomRight, {50, 20}, 0, {}, {100, 100, 250, 120}},
      {Part::TopLeft, {-50, 0}, 2, {}, {50, 75, 250, 125}},           // the height follows; bottom-right stays
      {Part::Right, {100, 0}, 2, {}, {100, 75, 300, 150}},            // a side grows about its neighbours' middle
      {Part::BottomRight, {500, 500}, 2, page, {100, 100, 300, 150}},  // stopped by the page, still 2:1
      {Part::Left, {150, 0}, 0, {}, {250, 100, 50, 100}},
      {Part::Left, {500, 0}, 0, {}, {299, 100, 1, 100}},               // never past the opposite side
      {Part::Inside, {500, -500}, 0, page, {200, 0, 200, 100}},         // moved as far as the page allows
  };
  for (const Case& c : cases) {
    BoxGrips::Options o;
    o.aspect = c.aspect;
    o.bounds = c.bounds;
    const QRectF r = BoxGrips::Drag(start, c.part, c.delta, o);
    EXPECT_NEAR(r.x(), c.expected.x(), 1e-9) << int(c.part);
    EXPECT_NEAR(r.y(), c.expected.y(), 1e-9) << int(c.part);
    EXPECT_NEAR(r.width(), c.expected.width(), 1e-9) << int(c.part);
    EXPECT_NEAR(r.height(), c.expected.height(), 1e-9) << int(c.part);
  }
}

TEST(RulerPainter, LabelsStayReadableAtEveryScale) {
  struct Case {
    double pixelsPerUnit;
    RulerPainter::Unit unit;
    double major;
    int divisions;
  };
  const Case cases[] = {
      {1.86, RulerPainter::Unit::Millimetre, 50, 10},  // an A4 page in the print preview
      {10, RulerPainter::Unit::Millimetre, 5, 10},
      {0.05, RulerPainter::Unit::Millimetre, 1000, 10},
      {47, RulerPainter::Unit::Inch, 2, 8},
      {200, RulerPainter::Unit::Inch, 0.25, 2},
  };
  for (const Case& c : cases) {
    const RulerPainter::Ticks t = RulerPainter::ChooseTicks(c.pixelsPerUnit, c.unit);
    EXPECT_DOUBLE_EQ(t.major, c.major) << c.pixelsPerUnit;
    EXPECT_EQ(t.divisions, c.divisions) << c.pixelsPerUnit;
  }
}
