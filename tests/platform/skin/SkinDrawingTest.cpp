#include <gtest/gtest.h>

#include "SkinDataTestSupport.h"
#include "platform/skin/SkinDrawing.h"
#include "platform/skin/TspPNGImageList.h"
#include "platform/skin/TspSkinnable.h"

#include <functional>

namespace {

// A 30 x 20 picture cut by corners of 5 pixels: every one of its nine parts has a colour of its own. The top
// edge and the middle carry a pattern so that stretching and tiling differ: the top edge's left half is one
// colour and its right half another; the middle has four quadrants.
const TspSkinSlices kSlices = TspSkinSlices::FromCorners({5, 5}, {25, 15});

enum Part { LT, T1, T2, RT, L, R, LB, B, RB, Q00, Q10, Q01, Q11 };  // Qxy: quadrant column x, row y
QRgb ColorOf(Part part) { return qRgb(10 + 15 * int(part), 200 - 13 * int(part), 30 + 17 * int(part)); }

QImage NineSlicePicture() {
  QImage image(30, 20, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&image);
  auto fill = [&](int l, int t, int r, int b, Part part) { p.fillRect(QRect(l, t, r - l, b - t), QColor(ColorOf(part))); };
  fill(0, 0, 5, 5, LT), fill(5, 0, 15, 5, T1), fill(15, 0, 25, 5, T2), fill(25, 0, 30, 5, RT);
  fill(0, 5, 5, 15, L), fill(25, 5, 30, 15, R);
  fill(0, 15, 5, 20, LB), fill(5, 15, 25, 20, B), fill(25, 15, 30, 20, RB);
  fill(5, 5, 15, 10, Q00), fill(15, 5, 25, 10, Q10), fill(5, 10, 15, 15, Q01), fill(15, 10, 25, 15, Q11);
  return image;
}

QImage Canvas(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  return image;
}

// Every pixel of the region has the colour; the first one that has not is reported.
::testing::AssertionResult RegionIs(const QImage& image, const TRect& r, QRgb color) {
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x)
      if (image.pixel(x, y) != color)
        return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << std::hex << image.pixel(x, y)
                                             << " not " << color;
  return ::testing::AssertionSuccess();
}

QImage Drawn(int w, int h, const TspSkinStretch& stretch, const QImage& picture = NineSlicePicture()) {
  QImage canvas = Canvas(w, h);
  QPainter p(&canvas);
  DrawSkinPicture(p, {0, 0, w, h}, picture, {0, 0, 30, 20}, kSlices, stretch);
  return canvas;
}

}  // namespace

TEST(SkinDrawing, CornersKeepTheirSizeWhileEdgesAndTheMiddleStretch) {
  const QImage out = Drawn(100, 40, {});
  EXPECT_TRUE(RegionIs(out, {0, 0, 5, 5}, ColorOf(LT)));
  EXPECT_TRUE(RegionIs(out, {95, 0, 100, 5}, ColorOf(RT)));
  EXPECT_TRUE(RegionIs(out, {0, 35, 5, 40}, ColorOf(LB)));
  EXPECT_TRUE(RegionIs(out, {95, 35, 100, 40}, ColorOf(RB)));
  EXPECT_TRUE(RegionIs(out, {5, 0, 50, 5}, ColorOf(T1)));
  EXPECT_TRUE(RegionIs(out, {50, 0, 95, 5}, ColorOf(T2)));
  EXPECT_TRUE(RegionIs(out, {0, 5, 5, 35}, ColorOf(L)));
  EXPECT_TRUE(RegionIs(out, {95, 5, 100, 35}, ColorOf(R)));
  EXPECT_TRUE(RegionIs(out, {5, 35, 95, 40}, ColorOf(B)));
  EXPECT_TRUE(RegionIs(out, {5, 5, 50, 20}, ColorOf(Q00)));
  EXPECT_TRUE(RegionIs(out, {50, 20, 95, 35}, ColorOf(Q11)));
}

TEST(SkinDrawing, TiledPartsRepeatFromTheirStartAndCutTheLastPiece) {
  TspSkinStretch tiled;
  tiled.Top = false;
  tiled.Client = false;
  const QImage out = Drawn(100, 40, tiled);
  // Top edge: 20-pixel tiles from x = 5; the last one is cut at 95.
  for (int start = 5; start < 95; start += 20) {
    EXPECT_TRUE(RegionIs(out, {start, 0, start + 10, 5}, ColorOf(T1))) << start;
    EXPECT_TRUE(RegionIs(out, {start + 10, 0, qMin(start + 20, 95), 5}, ColorOf(T2))) << start;
  }
  EXPECT_TRUE(RegionIs(out, {95, 0, 100, 5}, ColorOf(RT)));
  // The middle tiles both ways in 20 x 10 tiles.
  EXPECT_TRUE(RegionIs(out, {25, 15, 35, 20}, ColorOf(Q00)));
  EXPECT_TRUE(RegionIs(out, {35, 20, 45, 25}, ColorOf(Q11)));
  EXPECT_TRUE(RegionIs(out, {85, 25, 95, 30}, ColorOf(Q00)));
}

TEST(SkinDrawing, StretchTypesFillTheMiddleInColumnsOrRows) {
  TspSkinStretch columns;
  columns.Type = spstHorz;
  const QImage c = Drawn(100, 40, columns);
  // Columns 20 wide (as in the picture), each stretched to the middle's full 30-pixel height.
  EXPECT_TRUE(RegionIs(c, {25, 5, 35, 20}, ColorOf(Q00)));
  EXPECT_TRUE(RegionIs(c, {35, 20, 45, 35}, ColorOf(Q11)));
  EXPECT_TRUE(RegionIs(c, {85, 5, 95, 20}, ColorOf(Q00)));

  TspSkinStretch rows;
  rows.Type = spstVert;
  const QImage r = Drawn(100, 40, rows);
  // Rows 10 high, each stretched to the middle's full 90-pixel width.
  EXPECT_TRUE(RegionIs(r, {5, 15, 50, 20}, ColorOf(Q00)));
  EXPECT_TRUE(RegionIs(r, {50, 20, 95, 25}, ColorOf(Q11)));
  EXPECT_TRUE(RegionIs(r, {5, 25, 50, 30}, ColorOf(Q00)));
}

TEST(SkinDrawing, TheMiddleCanBeLeftOut) {
  TspSkinStretch frameOnly;
  frameOnly.DrawClient = false;
  const QImage out = Drawn(60, 30, frameOnly);
  EXPECT_TRUE(RegionIs(out, {5, 5, 55, 25}, qRgb(255, 255, 255)));
  EXPECT_TRUE(RegionIs(out, {0, 0, 5, 5}, ColorOf(LT)));
}

TEST(SkinDrawing, ATargetSmallerThanTheCornersStillGetsThem) {
  const QImage out = Drawn(10, 20, {});
  EXPECT_TRUE(RegionIs(out, {0, 0, 5, 5}, ColorOf(LT)));
  EXPECT_TRUE(RegionIs(out, {5, 0, 10, 5}, ColorOf(RT)));
  EXPECT_TRUE(RegionIs(out, {5, 15, 10, 20}, ColorOf(RB)));
  // Narrower than one corner: drawing stays inside the target.
  QImage canvas = Canvas(20, 20);
  QPainter p(&canvas);
  DrawSkinPicture(p, {0, 0, 3, 20}, NineSlicePicture(), {0, 0, 30, 20}, kSlices);
  p.end();
  EXPECT_TRUE(RegionIs(canvas, {3, 0, 20, 20}, qRgb(255, 255, 255)));
}

TEST(SkinDrawing, NothingIsDrawnFromRectanglesThatDoNotFit) {
  const QImage picture = NineSlicePicture();
  struct Case {
    const char* what;
    TRect source;
    TspSkinSlices slices;
    QImage picture;
  };
  const Case cases[] = {
      {"corner point past the source", {0, 0, 30, 20}, TspSkinSlices::FromCorners({5, 5}, {31, 15}), picture},
      {"source past the picture", {10, 0, 40, 20}, kSlices, picture},
      {"empty source", {0, 0, 0, 20}, kSlices, picture},
      {"no picture", {0, 0, 30, 20}, kSlices, QImage()},
  };
  for (const Case& c : cases) {
    QImage canvas = Canvas(50, 30);
    QPainter p(&canvas);
    DrawSkinPicture(p, {0, 0, 50, 30}, c.picture, c.source, c.slices);
    p.end();
    EXPECT_TRUE(RegionIs(canvas, {0, 0, 50, 30}, qRgb(255, 255, 255))) << c.what;
    EXPECT_TRUE(CreateSkinImage(c.picture, c.source, c.slices, c.slices, 50, 30, {}).isNull()) << c.what;
  }
}

TEST(SkinDrawing, TheImageBuilderCopiesAlphaAndThePainterFormBlendsIt) {
  QImage picture(30, 20, QImage::Format_ARGB32_Premultiplied);
  picture.fill(qRgba(0, 0, 100, 128));  // premultiplied half-transparent blue
  const QImage built = CreateSkinImage(picture, {0, 0, 30, 20}, kSlices, kSlices.Resized(10, 0), 40, 20, {});
  ASSERT_EQ(built.size(), QSize(40, 20));
  EXPECT_EQ(built.pixel(20, 10), qRgba(0, 0, 100, 128));

  QImage canvas = Canvas(40, 20);
  QPainter p(&canvas);
  p.setOpacity(0.5);
  DrawSkinPicture(p, {0, 0, 40, 20}, picture, {0, 0, 30, 20}, kSlices);
  p.end();
  const QColor mixed = canvas.pixelColor(20, 10);
  EXPECT_NEAR(mixed.red(), 191, 2);   // white under a quarter of blue
  EXPECT_NEAR(mixed.blue(), 241, 2);
}

TEST(SkinDrawing, TransparentBlitLeavesTheKeyColourOut) {
  QImage picture(4, 1, QImage::Format_ARGB32_Premultiplied);
  const QRgb key = qRgb(255, 0, 255);
  picture.setPixel(0, 0, key);
  picture.setPixel(1, 0, qRgb(255, 0, 0));
  picture.setPixel(2, 0, key);
  picture.setPixel(3, 0, qRgb(0, 255, 0));
  QImage canvas = Canvas(8, 2);
  QPainter p(&canvas);
  for (int i = 0; i < 2; ++i) TransparentBlt(p, {0, i, 8, i + 1}, picture, {0, 0, 4, 1}, clFuchsia);  // cached
  p.end();
  const QRgb white = qRgb(255, 255, 255);
  const QRgb expected[8] = {white, white, qRgb(255, 0, 0), qRgb(255, 0, 0), white, white, qRgb(0, 255, 0), qRgb(0, 255, 0)};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(canvas.pixel(x, y), expected[x]) << x << "," << y;
}

TEST(SkinDrawing, AlphaBlendMixesAtTheConstantAlpha) {
  QImage picture(2, 1, QImage::Format_ARGB32_Premultiplied);
  picture.setPixel(0, 0, qRgb(255, 0, 0));
  picture.setPixel(1, 0, qRgba(0, 0, 0, 0));
  QImage canvas = Canvas(2, 2);
  QPainter p(&canvas);
  AlphaBlend(p, {0, 0, 2, 1}, picture, {0, 0, 2, 1}, 128, true);
  AlphaBlend(p, {0, 1, 2, 2}, picture, {0, 0, 2, 1}, 255, false);
  p.end();
  EXPECT_NEAR(canvas.pixelColor(0, 0).green(), 127, 2);
  EXPECT_EQ(canvas.pixel(0, 0) & 0xFF0000, 0xFF0000u);
  EXPECT_EQ(canvas.pixel(1, 0), qRgb(255, 255, 255));  // its own alpha keeps it out
  EXPECT_EQ(canvas.pixel(1, 1), qRgb(0, 0, 0));        // taken as opaque
}

// On a screen at 125 % a part drawn at its own size (a glyph, a button at its size) is enlarged as one picture: drawn
// as nine pieces, each started on a fraction of a screen pixel, the seams between them left columns and rows out,
// and an arrow of a few pixels fell apart.
TEST(SkinDrawing, APartAtItsOwnSizeOnAScaledSurfaceHasNoSeams) {
  QImage glyph(12, 12, QImage::Format_ARGB32_Premultiplied);
  glyph.fill(qRgb(90, 90, 200));
  const TspSkinSlices middle = TspSkinSlices::FromCorners({5, 5}, {6, 6});
  for (const qreal ratio : {1.25, 1.5, 1.75}) {
    for (const int at : {0, 1, 2, 3, 5, 7}) {
      SCOPED_TRACE(testing::Message() << ratio << " at " << at);
      QImage canvas(QSize(30, 30) * ratio, QImage::Format_ARGB32_Premultiplied);
      canvas.setDevicePixelRatio(ratio);
      canvas.fill(Qt::white);
      {
        QPainter p(&canvas);
        DrawSkinPicture(p, {at, at, at + 12, at + 12}, glyph, {0, 0, 12, 12}, middle);
      }
      // Every screen pixel wholly inside the target shows the glyph, none of the white below.
      const int first = int(std::ceil(at * ratio)), last = int(std::floor((at + 12) * ratio));
      for (int y = first; y < last; ++y)
        for (int x = first; x < last; ++x) ASSERT_EQ(canvas.pixel(x, y), qRgb(90, 90, 200)) << x << "," << y;
    }
  }
}

// Skins hold art of one size. On a screen scaled by 2 a glyph drawn at its own size is smoothed up: its black-to-white
// edge gets greys between, where a doubled picture has only black and white; a glyph cut from a skin picture takes
// none of its neighbours' pixels.
TEST(SkinDrawing, GlyphsAtTheirOwnSizeAreSmoothedUpOnAScaledSurface) {
  // Columns 0..3 are the glyph, black then white; column 4 on belongs to another part, red.
  QImage picture(8, 4, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::red);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) picture.setPixel(x, y, x < 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
  const QImage glyph = picture.copy(0, 0, 4, 4);
  TspPNGImageList list;
  list.SetSize(4, 4);
  list.Add(glyph);
  const std::pair<const char*, std::function<void(QPainter&)>> drawers[] = {
      {"image list", [&](QPainter& p) { list.Draw(p, 2, 2, 0); }},
      {"skin glyph", [&](QPainter& p) { TspSkinnable::DrawGlyph(p, picture, QRect(2, 2, 4, 4), {0, 0, 4, 4}); }},
      {"keyed blit", [&](QPainter& p) { TransparentBlt(p, {2, 2, 6, 6}, picture, {0, 0, 4, 4}, clFuchsia); }},
  };
  for (const auto& [name, draw] : drawers) {
    SCOPED_TRACE(name);
    QImage canvas(16, 16, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(2);
    canvas.fill(Qt::white);
    {
      QPainter p(&canvas);
      draw(p);
    }
    bool between = false, red = false;
    for (int x = 4; x < 12; ++x) {
      const QColor c = canvas.pixelColor(x, 8);
      between = between || (c.red() > 20 && c.red() < 235);
      red = red || (c.red() > c.blue() + 40);
    }
    EXPECT_TRUE(between);
    EXPECT_FALSE(red);
  }
}
