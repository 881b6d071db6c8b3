/*
 * Draws skins into in-memory images and reads back pixels, rectangles, names and fonts, so no
 * window is needed. Two helpers serve the nine-slice test: one builds a picture whose regions
 * differ in colour, the other finds where a colour ended up. Further tests follow a painter from
 * its settings through drawing to its cache, and check rectangle geometry and the
 * reference-counted picture holder.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include <functional>
#include <vector>
#include <QTemporaryDir>

#include "ItemViewTestSupport.h"
#include "controls/TSkinData.h"
#include "controls/skindata/OxbSkinData.h"
#include "itemviews/OxbGeometry.h"
#include "itemviews/OxbGraphicContainer.h"
#include "itemviews/OxbLayoutSkinPainter.h"
#include "itemviews/OxbSkinPainter.h"
#include "itemviews/OxbSkinPainting.h"
#include "platform/RegistryStore.h"

namespace {

// A 158 x 65 picture split at (7, 7) and (151, 58): corners red, edges green, the middle blue.
QImage NineSlicePicture() {
  QImage picture(158, 65, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::green);
  QPainter p(&picture);
  p.fillRect(QRect(7, 7, 144, 51), Qt::blue);
  for (QPoint corner : {QPoint(0, 0), QPoint(151, 0), QPoint(0, 58), QPoint(151, 58)})
    p.fillRect(QRect(corner, QSize(7, 7)), Qt::red);
  return picture;
}

// The bounding box of the pixels of one colour.
QRect AreaOf(const QImage& image, QColor color, QRect within) {
  // Starts as a null rectangle, which QRect's union ignores: the first match sets the area, and an
  // absent colour gives back a null one. Colours must match exactly, so blended pixels do not
  // count.
  QRect area;
  for (int y = within.top(); y <= within.bottom(); ++y)
    for (int x = within.left(); x <= within.right(); ++x)
      if (image.pixelColor(x, y) == color) area |= QRect(x, y, 1, 1);
  return area;
}

}  // namespace

TEST(OxbSkinPainting, NineSliceKeepsTheCornersAndStretchesTheMiddle) {
  const QImage picture = NineSlicePicture();
  QImage target(320, 220, QImage::Format_ARGB32_Premultiplied);
  target.fill(Qt::black);
  {
    QPainter painter(&target);
    OxbDrawSkinRect(picture, painter, Bounds(10, 10, 300, 200), TRect(0, 0, 158, 65), {7, 7}, {151, 58});
  }
  EXPECT_EQ(AreaOf(target, Qt::blue, target.rect()), QRect(17, 17, 286, 186));
  // The quadrants are searched separately because one search would merge the four corners into one
  // box. The far corner starts at 310 - 7 = 303 and 210 - 7 = 203.
  EXPECT_EQ(AreaOf(target, Qt::red, QRect(0, 0, 160, 110)), QRect(10, 10, 7, 7));
  EXPECT_EQ(AreaOf(target, Qt::red, QRect(160, 110, 160, 110)), QRect(303, 203, 7, 7));
  EXPECT_EQ(target.pixelColor(9, 9), QColor(Qt::black));
  EXPECT_EQ(target.pixelColor(310, 210), QColor(Qt::black));

  // Split points beyond the rectangle draw nothing.
  QImage untouched(50, 50, QImage::Format_ARGB32_Premultiplied);
  untouched.fill(Qt::black);
  QPainter painter(&untouched);
  OxbDrawSkinRect(picture, painter, Bounds(0, 0, 50, 50), TRect(0, 0, 158, 65), {7, 7}, {151, 70});
  painter.end();
  EXPECT_TRUE(AreaOf(untouched, Qt::green, untouched.rect()).isNull());
}

TEST(OxbSkinPainting, PremultiplyingShiftsByEightBits) {
  QImage pixel(2, 1, QImage::Format_ARGB32);
  pixel.setPixel(0, 0, qRgba(255, 255, 255, 255));
  pixel.setPixel(1, 0, qRgba(200, 100, 50, 128));
  OxbScaleRgbByAlpha(&pixel);
  const auto* line = reinterpret_cast<const QRgb*>(pixel.constScanLine(0));
  // The product is shifted, not divided by 255: 255 * 255 >> 8 = 254, so even opaque white loses
  // one level, and 200 * 128 >> 8 = 100. Alpha stays as it was.
  EXPECT_EQ(line[0], qRgba(254, 254, 254, 255));
  EXPECT_EQ(line[1], qRgba(100, 50, 25, 128));
  EXPECT_EQ(pixel.format(), QImage::Format_ARGB32_Premultiplied);
}

TEST(OxbLayoutSkinPainter, CellsAreNamedByTheEdgesTheyReach) {
  const TRect layout(0, 0, 100, 60);
  struct Case {
    TRect cell;
    const char* suffix;
  };
  // The horizontal letter (L, R or C) comes before the vertical one (T, B or M). A direction the
  // cell spans completely gives no letter, so {0, 0, 20, 60} is just L, and a cell spanning both
  // is Solid.
  const Case cases[] = {
      {{0, 0, 100, 60}, "Solid"}, {{0, 0, 20, 60}, "L"},   {{80, 0, 100, 60}, "R"},  {{20, 0, 80, 60}, "C"},
      {{0, 0, 100, 20}, "T"},     {{0, 0, 20, 20}, "LT"},  {{80, 0, 100, 20}, "RT"}, {{20, 0, 80, 20}, "CT"},
      {{0, 40, 100, 60}, "B"},    {{0, 40, 20, 60}, "LB"}, {{80, 40, 100, 60}, "RB"}, {{20, 40, 80, 60}, "CB"},
      {{0, 20, 100, 40}, "M"},    {{0, 20, 20, 40}, "LM"}, {{80, 20, 100, 40}, "RM"}, {{20, 20, 80, 40}, "CM"},
  };
  for (const Case& c : cases) EXPECT_EQ(OxbLayoutSkinPainter::CellSuffix(c.cell, layout), c.suffix) << c.suffix;
}

TEST(OxbLayoutSkinPainter, RowsAndSplitsCutTheLayoutAndNameEachCell) {
  QImage target(100, 60, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&target);
  OxbDrawDescriptor descriptor(&target, &painter, nullptr, TRect(0, 0, 100, 60));
  OxbLayoutSkinPainter layout;
  QStringList names;
  QList<TRect> cells;
  auto record = [&] {
    names << layout.LastRectName();
    cells << layout.LastCellRect();
  };
  ASSERT_TRUE(layout.BeginLayout("ItemViews.Test", &descriptor));
  EXPECT_FALSE(layout.BeginLayout("again", &descriptor));
  ASSERT_TRUE(layout.BeginRowAbs(20));
  layout.SplitAbs(20), record();
  layout.SplitAbs(40), record();
  // EndRow closes the row with what the splits left over, here x = 60 to 100. That cell reaches
  // the right edge and so gets RT.
  layout.EndRow(), record();
  // A relative row takes its height from the whole layout and is cut to what is left.
  ASSERT_TRUE(layout.BeginRowRel(0.9f));
  // 0.9 of the layout's 60 pixels would be 54, but 40 remain below the first row, so the row ends
  // at 60. Without a split its one cell spans the width and is named B.
  layout.EndRow(), record();
  layout.EndLayout();
  EXPECT_EQ(names, QStringList({"ItemViews.Test.LT", "ItemViews.Test.CT", "ItemViews.Test.RT", "ItemViews.Test.B"}));
  EXPECT_EQ(cells, QList<TRect>({{0, 0, 20, 20}, {20, 0, 60, 20}, {60, 0, 100, 20}, {0, 20, 100, 60}}));
  // Cells without a skin still give their rectangle as the client to place content in.
  EXPECT_EQ(layout.LastCellClientRect(), TRect(0, 20, 100, 60));
  EXPECT_FALSE(layout.EndRow());
  EXPECT_EQ(layout.PoolSize(), 4);
}

TEST(OxbDrawDescriptor, PopStateGivesBackThePushedFontWhateverTheStepLeftOnThePainter) {
  struct Case {
    const char* name;
    std::function<void(QPainter&)> step;
  };
  QFont big;
  big.setPixelSize(40);
  // The steps leave the painter's save stack level, one deeper or one shallower than PushState
  // left it; PopState has to cope with all three.
  const std::vector<Case> cases = {
      {"balanced", [&](QPainter& p) { p.save(), p.setFont(big), p.restore(); }},
      {"font set", [&](QPainter& p) { p.setFont(big); }},
      {"save left open", [&](QPainter& p) { p.save(), p.setFont(big); }},
      {"restored once too often", [&](QPainter& p) { p.restore(), p.setFont(big); }},
  };
  for (const Case& c : cases) {
    QImage target(20, 20, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&target);
    QFont pushed;
    pushed.setPixelSize(9);
    painter.setFont(pushed);
    const QFont before = painter.font();
    OxbDrawDescriptor descriptor(&target, &painter, nullptr, TRect(0, 0, 20, 20));
    descriptor.PushState();
    c.step(painter);
    descriptor.PopState();
    EXPECT_EQ(painter.font(), before) << c.name;
    EXPECT_EQ(QFontInfo(painter.font()).pixelSize(), 9) << c.name;
  }
}

TEST(OxbSkinPainter, DrawsTheBuiltInViewBackgroundAndRebuildsItsCacheOnlyWhenNeeded) {
  QTemporaryDir registry;
  // The module is built while the store points at a fresh temporary directory, so nothing left by
  // other runs is found there. The directory is deleted with the test, so the store must not go on
  // pointing at it.
  RegistryStore::SetFolder(registry.path());
  TSkinData module;
  RegistryStore::SetFolder({});
  OxbSkinPainter painter;
  painter.SetSkinData(module.GlobalSkinData);
  painter.SetSkinDataName("KaCollections");
  painter.SetRectName("Views.Default.Background");
  ASSERT_TRUE(painter.Entry());
  EXPECT_EQ(painter.GetSkinRectBounds(), TSize(158, 65));

  QImage target(300, 200, QImage::Format_ARGB32_Premultiplied);
  target.fill(Qt::black);
  QPainter qp(&target);
  OxbDrawDescriptor descriptor(&target, &qp, nullptr, TRect(0, 0, 300, 200));
  TRect client;
  ASSERT_TRUE(painter.DrawSkinRect(&descriptor, &client));
  // The client is the drawn rectangle less the 7 pixel borders: 300 - 7 = 293 and 200 - 7 = 193.
  // ClientToDrawRect has to undo exactly this.
  EXPECT_EQ(client, TRect(7, 7, 293, 193));
  EXPECT_TRUE(painter.HasCache());
  EXPECT_EQ(painter.ClientToDrawRect(client), TRect(0, 0, 300, 200));
  painter.SetBlendConstantAlpha(128);  // without RGBA mode the cache stays
  EXPECT_TRUE(painter.HasCache());
  painter.SetRgbaModeEnabled(true);
  EXPECT_FALSE(painter.HasCache());
  painter.SetRectName("No.Such.Rectangle");
  EXPECT_FALSE(painter.DrawSkinRect(&descriptor));
}

TEST(OxbGeometry, HitTestsOverlapAndPlacement) {
  EXPECT_TRUE(OxbPointInRect({10, 10, 20, 20}, {20, 20}));
  EXPECT_FALSE(OxbPointInRectStrict({10, 10, 20, 20}, {20, 20}));
  EXPECT_TRUE(OxbIsRectsIntersect({0, 0, 10, 10}, {10, 0, 20, 10}));
  EXPECT_FALSE(OxbIsRectsIntersect({10, 0, 20, 10}, {0, 0, 10, 10}));
  // Without an overlap the result takes the larger left and top and the smaller right and bottom,
  // so it is inverted, and a caller has to check for that.
  EXPECT_EQ(OxbIntersectRects({0, 0, 10, 10}, {20, 20, 30, 30}), TRect(20, 20, 10, 10));

  struct Case {
    TSize size;
    OxbStratchType kind;
    TRect expected;
  };
  const TRect box(0, 0, 100, 100);
  // Fit takes the smaller scale, Fill the larger and None keeps the size; the result is centred.
  // For 400 x 200, Fit scales by 0.25 to 100 x 50 from y = 25, and Fill by 0.5 to 200 x 100 from x
  // = -50. A kind outside the enumeration gives an empty rectangle at the centre.
  const Case cases[] = {
      {{400, 200}, stFit, {0, 25, 100, 75}},     {{400, 200}, stFill, {-50, 0, 150, 100}},
      {{400, 200}, stNone, {-150, -50, 250, 150}}, {{100, 100}, stFit, box},
      {{100, 100}, stFill, box},                  {{100, 100}, stNone, box},
      {{50, 100}, stFit, {25, 0, 75, 100}},       {{3, 3}, OxbStratchType(7), {50, 50, 50, 50}},
  };
  for (const Case& c : cases) EXPECT_EQ(OxbStratchRect(box, c.size, c.kind), c.expected) << c.size.cx << c.kind;
  // An empty box cannot be divided by: the fitting kinds give an empty rectangle there.
  EXPECT_TRUE(OxbStratchRect({5, 5, 5, 40}, {10, 10}, stFit).IsEmpty());
}

TEST(OxbGraphicContainer, ReferencesCountUpAndTheLastReleaseFreesThePicture) {
  auto* holder = new OxbGdiplusGraphicContainer;
  // A new container already counts its creator, so the first AddRef gives 2. Both calls return the
  // count after the change.
  EXPECT_EQ(holder->AddRef(), 2);
  EXPECT_EQ(holder->AddRef(), 3);
  EXPECT_EQ(holder->Release(), 2);
  EXPECT_EQ(holder->Release(), 1);

  TGdiplusGraphic& graphic = holder->Gdiplus();
  EXPECT_TRUE(graphic.GetEmpty());
  auto* bitmap = new QImage(100, 50, QImage::Format_ARGB32);
  bitmap->fill(Qt::red);
  graphic.SetGdiplusBitmap(bitmap);
  graphic.SetGdiplusBitmap(bitmap);  // the same bitmap: kept, not freed
  graphic.SetWidth(200);
  EXPECT_EQ(graphic.GetWidth(), 200);
  EXPECT_EQ(graphic.GetHeight(), 50);
  // x = 150 lies beyond the original 100 pixels, so red there shows that the picture itself was
  // stretched to the new width.
  EXPECT_EQ(graphic.GdiplusBitmap()->pixelColor(150, 25), QColor(Qt::red));
  graphic.SetHeight(-1);
  EXPECT_EQ(graphic.GetHeight(), 50);
  graphic.SetGdiplusBitmap(new QImage(0, 10, QImage::Format_ARGB32));
  EXPECT_TRUE(graphic.GetEmpty());
  // This gives up the creator's reference, the last one; neither the holder nor `graphic`, which
  // refers into it, may be used afterwards.
  EXPECT_EQ(holder->Release(), 0);
}
