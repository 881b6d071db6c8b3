/*
 * Draws a tiny skin picture, dotted lines and aligned text into small images and checks the
 * resulting pixels. The skin tests share one synthetic picture whose corners, edges and middle
 * have their own flat colours, so counting a colour tells how far each part was stretched.
 * Canvases start out white, which makes untouched pixels countable too. Text has no fixed pixels
 * to count, so its test compares the result with a reference drawn directly by QPainter.
 */
#include <QFontMetrics>
#include <gtest/gtest.h>

#include "shell/VEKDrawUtils.h"

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kCorner = qRgb(200, 0, 0);
const QRgb kEdge = qRgb(0, 0, 200);
const QRgb kMiddle = qRgb(0, 160, 0);

// 30 x 20 with 5-pixel corner areas: corners red, the edge strips blue, the middle green.
QImage SkinPicture() {
  // The whole picture is filled with the edge colour first; the corners and the middle then cover
  // their parts, and what remains is the four strips.
  QImage image(30, 20, QImage::Format_ARGB32_Premultiplied);
  image.fill(kEdge);
  QPainter p(&image);
  for (QPoint corner : {QPoint(0, 0), QPoint(25, 0), QPoint(0, 15), QPoint(25, 15)})
    p.fillRect(QRect(corner, QSize(5, 5)), QColor(kCorner));
  p.fillRect(QRect(5, 5, 20, 10), QColor(kMiddle));
  return image;
}

QImage Canvas(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so it must be filled before anything is compared or
  // counted.
  image.fill(kWhite);
  return image;
}

int CountOf(const QImage& image, QRgb color) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == color;
  return n;
}

// Rows (of column x) or columns (of row y) that hold the colour.
QList<int> FilledRows(const QImage& image, int x, QRgb color) {
  QList<int> rows;
  for (int y = 0; y < image.height(); ++y)
    if (image.pixel(x, y) == color) rows << y;
  return rows;
}

// Takes the right-bottom point as its one variable and derives the rest: with (25, 15) the
// right-top point is (25, 5), the left-bottom point is (5, 15) and the client rectangle runs from
// (5, 5) to (25, 15).
void DrawFull(QImage& canvas, const TRect& dest, TPoint rb = {25, 15}) {
  DrawSkinRect(SkinPicture(), &canvas, dest, {0, 0, 30, 20}, TRect({5, 5}, rb), {5, 5}, {rb.X, 5}, {5, rb.Y}, rb);
}

}  // namespace

TEST(DrawSkinRect, WiderTargetKeepsTheCornersAndStretchesTheRest) {
  QImage canvas = Canvas(110, 30);
  DrawFull(canvas, {5, 5, 105, 25});
  for (QPoint corner : {QPoint(5, 5), QPoint(100, 5), QPoint(5, 20), QPoint(100, 20)})
    for (int dy = 0; dy < 5; ++dy)
      for (int dx = 0; dx < 5; ++dx) ASSERT_EQ(canvas.pixel(corner + QPoint(dx, dy)), kCorner) << corner.x();
  // The target is 100 x 20. Four corners of 25 pixels give 100, the middle grows from 20 to 90
  // columns and keeps its 10 rows, and the edges get the other 1000 pixels.
  EXPECT_EQ(CountOf(canvas, kCorner), 100);
  EXPECT_EQ(CountOf(canvas, kMiddle), 90 * 10);
  EXPECT_EQ(CountOf(canvas, kEdge), 100 * 20 - 100 - 900);
  EXPECT_EQ(CountOf(canvas, kWhite), 110 * 30 - 100 * 20);
}

TEST(DrawSkinRect, TargetNarrowerThanBothCornersStillDraws) {
  QImage canvas = Canvas(10, 20);
  // The two 5-pixel corner areas use up the full width of 10, which leaves a middle column of no
  // width. The side strips must still be drawn between the corners.
  DrawFull(canvas, {0, 0, 10, 20});
  EXPECT_EQ(canvas.pixel(2, 2), kCorner);
  EXPECT_EQ(canvas.pixel(7, 2), kCorner);
  EXPECT_EQ(canvas.pixel(2, 10), kEdge);
  EXPECT_EQ(CountOf(canvas, kWhite), 0);
}

TEST(DrawSkinRect, DrawsNothingForBadParameters) {
  struct Case {
    const char* what;
    TRect dest;
    TPoint rb;
  };
  const Case cases[] = {
      {"right-bottom point past the width", {0, 0, 40, 20}, {31, 15}},
      {"right-bottom point past the height", {0, 0, 40, 20}, {25, 21}},
      {"empty target", {10, 10, 10, 30}, {25, 15}},
      {"client rectangle without area", {0, 0, 40, 20}, {5, 15}},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh canvas, so a stray pixel is blamed on the case that drew it.
    QImage canvas = Canvas(40, 30);
    DrawFull(canvas, c.dest, c.rb);
    EXPECT_EQ(CountOf(canvas, kWhite), 40 * 30) << c.what;
  }
}

TEST(DrawSkinRect, ShortFormDerivesTheOtherCornersFromTwoPoints) {
  QImage longForm = Canvas(60, 40), shortForm = Canvas(60, 40);
  DrawFull(longForm, {3, 4, 53, 34});
  DrawSkinRect(SkinPicture(), &shortForm, {3, 4, 53, 34}, {0, 0, 30, 20}, {5, 5}, {25, 15});
  EXPECT_EQ(shortForm, longForm);
  // There is no result to compare here: the test passes if the call returns despite the null
  // image.
  DrawSkinRect(SkinPicture(), static_cast<QImage*>(nullptr), {0, 0, 5, 5}, {0, 0, 30, 20}, {5, 5}, {25, 15});
}

TEST(DrawSkinRect, ParameterCheckAcceptsOnlyCoordinatesInsideTheSource) {
  const TRect skin(10, 10, 40, 30);  // 30 x 20; the check uses its size only
  struct Case {
    TRect client;
    TPoint lt, rt, lb, rb;
    bool ok;
  };
  // Limits are inclusive, so 30 and 20 pass while 31, 21 and negative values fail. The second case
  // also shows that coordinates count from the skin's own corner, since 0 is accepted although the
  // skin starts at 10. Each rejected case changes a single value of the first one.
  const Case cases[] = {
      {{5, 5, 25, 15}, {5, 5}, {25, 5}, {5, 15}, {25, 15}, true},
      {{0, 0, 30, 20}, {0, 0}, {30, 0}, {0, 20}, {30, 20}, true},
      {{-1, 5, 25, 15}, {5, 5}, {25, 5}, {5, 15}, {25, 15}, false},
      {{5, 5, 25, 15}, {5, 5}, {31, 5}, {5, 15}, {25, 15}, false},
      {{5, 5, 25, 21}, {5, 5}, {25, 5}, {5, 15}, {25, 15}, false},
      {{5, 5, 25, 15}, {5, 5}, {25, 5}, {5, -2}, {25, 15}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckCorrectSkinRectParam(skin, c.client, c.lt, c.rt, c.lb, c.rb), c.ok);
}

TEST(DottedLines, DashesOfStepPixelsEveryTwoSteps) {
  QImage canvas = Canvas(12, 12);
  QPainter p(&canvas);
  p.setBrush(QColor(Qt::black));
  // Step 2 from 0 to 9 starts dashes at 0, 4 and 8, each two pixels long. Step 0 on the next line
  // gives an unbroken line that stops before 9, and the null painter further down must be ignored.
  DrawDotVertLineRect(&p, 3, 0, 9, 2);
  DrawDotVertLineRect(&p, 6, 0, 9, 0);
  DrawDotHorizontLineRect(&p, 10, 0, 9, 2);
  DrawDotVertLineRect(nullptr, 0, 0, 9, 1);
  p.end();
  const QRgb black = qRgb(0, 0, 0);
  EXPECT_EQ(FilledRows(canvas, 3, black), QList<int>({0, 1, 4, 5, 8, 9}));  // the last dash reaches past 9
  EXPECT_EQ(FilledRows(canvas, 6, black), QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8}));
  // The horizontal line is two rows high: columns 0-1, 4-5, 8-9 of rows 10 and 11.
  EXPECT_EQ(CountOf(canvas, black), 6 + 9 + 12);
  EXPECT_EQ(canvas.pixel(8, 11), black);
  EXPECT_EQ(canvas.pixel(2, 11), kWhite);
}

TEST(DottedLines, TakeTheBackgroundColourWhenTheBrushIsNotSolid) {
  QImage canvas = Canvas(4, 4);
  QPainter p(&canvas);
  p.setBrush(Qt::NoBrush);
  p.setBackground(QColor(Qt::blue));
  // Step 0 again means unbroken, and the line is two rows high: row 1 is blue to the last column
  // and row 2 stays white.
  DrawDotHorizontLineRect(&p, 0, 0, 4, 0);
  p.end();
  EXPECT_EQ(canvas.pixel(3, 1), qRgb(0, 0, 255));
  EXPECT_EQ(canvas.pixel(3, 2), kWhite);
}

TEST(DrawAlignText, PlacesTheLineInNinePlaces) {
  QFont font;
  // A size in pixels keeps the sums below independent of the screen's resolution.
  font.setPixelSize(13);
  const TRect rect(0, 0, 100, 20);
  struct Case {
    TJIXAlignStyle align;
    QRect place;
    Qt::Alignment horizontal;
  };
  // Centre row: top = 20 / 2 - 13 / 2 - 2 = 2; bottom row: top = 20 - 13 - 2 = 5.
  const Case cases[] = {
      {alsNone, {0, 0, 100, 20}, Qt::AlignLeft},         {alsLeftTop, {0, 0, 100, 20}, Qt::AlignLeft},
      {alsCenterTop, {0, 0, 100, 20}, Qt::AlignHCenter}, {alsRightTop, {0, 0, 100, 20}, Qt::AlignRight},
      {alsLeftCenter, {0, 2, 100, 18}, Qt::AlignLeft},   {alsCenterCenter, {0, 2, 100, 18}, Qt::AlignHCenter},
      {alsRightCenter, {0, 2, 100, 18}, Qt::AlignRight}, {alsLeftBottom, {0, 5, 100, 15}, Qt::AlignLeft},
      {alsCenterBottom, {0, 5, 100, 15}, Qt::AlignHCenter}, {alsRightBottom, {0, 5, 100, 15}, Qt::AlignRight},
  };
  for (const Case& c : cases) {
    QImage drawn = Canvas(100, 20), expected = Canvas(100, 20);
    QPainter p(&drawn);
    p.setBrush(QColor(Qt::yellow));  // text is drawn on a clear background whatever the brush
    DrawAlignText(&p, "Wg", rect, &font, c.align, Qt::black);
    p.end();
    QPainter e(&expected);
    e.setFont(font);
    e.setPen(Qt::black);
    e.drawText(c.place, int(c.horizontal | Qt::AlignTop) | Qt::TextSingleLine, "Wg");
    e.end();
    // Both images use the same font on the same machine, so whole pictures can be compared
    // whatever font is installed. The check after it rules out two blank images passing as equal.
    EXPECT_EQ(drawn, expected) << int(c.align);
    EXPECT_NE(CountOf(drawn, kWhite), 100 * 20) << int(c.align);
  }
}

TEST(DrawAlignText, NeedsACanvasAndAFont) {
  QImage canvas = Canvas(20, 20);
  QPainter p(&canvas);
  DrawAlignText(&p, "x", {0, 0, 20, 20}, nullptr, alsLeftTop, Qt::black);
  // Either argument missing means no drawing, so all 20 x 20 pixels must stay white.
  DrawAlignText(nullptr, "x", {0, 0, 20, 20}, &p.font(), alsLeftTop, Qt::black);
  p.end();
  EXPECT_EQ(CountOf(canvas, kWhite), 400);
}

TEST(CompareRect, AllFourSidesMustMatch) {
  EXPECT_TRUE(CompareRect({1, 2, 3, 4}, {1, 2, 3, 4}));
  EXPECT_FALSE(CompareRect({1, 2, 3, 4}, {1, 2, 3, 5}));
  EXPECT_FALSE(CompareRect({0, 2, 3, 4}, {1, 2, 3, 4}));
}
