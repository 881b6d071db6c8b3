/*
 * Checks how a list item painter sizes and places a thumbnail, divides a cell between picture and
 * caption, and draws selection, focus and text. The geometry tests call the computing methods
 * directly and compare rectangles. The drawing tests paint into a QImage and read its pixels back,
 * so they depend on the layout and thumbnail size being set before the draw. The last test draws
 * each caption twice, through the painter and through plain QPainter calls, and compares the two
 * images.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>

#include "ItemViewTestSupport.h"
#include "itemviews/OxbGraphicContainer.h"
#include "itemviews/OxbLayoutSkinPainter.h"
#include "itemviews/layouts/OxbStandardListItemView.h"

TEST(OxbStandardListItemView, ThumbnailsKeepTheirSizeUnlessTooLargeOrAskedToStretch) {
  OxbStandardListItemView painter;
  OxbStandardListItem item("photo");
  auto* holder = new OxbBitmapContainer;
  holder->Bitmap().Assign(QImage(40, 30, QImage::Format_ARGB32));
  item.SetGraphicContainer(holder);
  // The item holds its own reference by now, so the creator's can go.
  holder->Release();
  const TRect area(0, 0, 100, 100);
  // Centred at its own size: (100 - 40) / 2 = 30 and (100 - 30) / 2 = 35.
  EXPECT_EQ(painter.ComputeThumbRect(&item, area), Bounds(30, 35, 40, 30));
  painter.SetStretchSmallThumb(true);
  // Stretching scales by 100 / 40 = 2.5 to 100 x 75, and the 25 spare pixels put the top at 12,
  // rounded down.
  EXPECT_EQ(painter.ComputeThumbRect(&item, area), Bounds(0, 12, 100, 75));
  painter.SetStretchSmallThumb(false);
  // Halved to 20 x 15, the top is (100 - 15) / 2 = 42.
  EXPECT_EQ(painter.ComputeThumbRect(&item, {0, 0, 20, 100}), Bounds(0, 42, 20, 15));  // too wide: fitted
  EXPECT_TRUE(painter.ComputeThumbRect(&item, {0, 0, 0, 100}).IsEmpty());
}

TEST(OxbStandardListItemView, TheThumbnailPieceIsAPercentageOrAtMostThePixelSize) {
  OxbStandardListItemView painter;
  // A negative size is a percentage of the room, 80% of 150 being 120; a positive one is in pixels
  // and is cut to the room there is.
  painter.SetThumbSize(-80);
  EXPECT_EQ(painter.FirstPieceSize(150), 120);
  painter.SetThumbSize(30);
  EXPECT_EQ(painter.FirstPieceSize(20), 20);
  // Neither value is accepted, so the 30 set before stays.
  for (int ignored : {-100, 0}) {
    painter.SetThumbSize(ignored);
    EXPECT_EQ(painter.ThumbSize(), 30);
  }
}

TEST(OxbStandardListItemView, WithoutASkinSelectionIsGreyAndFocusIsFramed) {
  OxbStandardListItemView painter;
  painter.SetLayout(OxbStandardListItemView::lThumbText);
  painter.SetThumbAlignment(OxbStandardListItemView::taThumbTop);
  painter.SetThumbSize(-80);
  OxbStandardListItem item(QString(200, QChar('W')));  // far wider than the cell
  QImage target(120, 120, QImage::Format_ARGB32_Premultiplied);
  target.fill(Qt::white);
  {
    // The inner scope ends the QPainter before the pixels are read.
    QPainter qp(&target);
    OxbDrawDescriptor descriptor(&target, &qp, nullptr, TRect(10, 10, 110, 110));
    painter.DrawItem(&item, &descriptor, osSelected | osFocused);
  }
  // The item has no picture, so this point in the thumbnail piece shows the bare selection fill.
  EXPECT_EQ(target.pixelColor(50, 30), QColor(143, 143, 143));
  EXPECT_EQ(target.pixelColor(8, 50), QColor(Qt::black));   // the frame 2 pixels outside
  EXPECT_EQ(target.pixelColor(5, 50), QColor(Qt::white));
  // The caption is cut to its piece: nothing is drawn right of the cell.
  for (int y = 90; y < 110; ++y) ASSERT_EQ(target.pixelColor(112, y), QColor(Qt::white)) << y;
  // The thumbnail piece takes 80 of the 100 pixels of height, so the caption starts at 10 + 80 =
  // 90.
  EXPECT_EQ(painter.LayoutPainter()->LastCellRect(), TRect(10, 90, 110, 110));
}

// The caption's pixels are those of the painter's own measuring and drawing of the text, placed as before: a
// caption shaped once must not move a glyph.
TEST(OxbStandardListItemView, ACaptionLineDrawsTheSamePixelsAsThePaintersOwnText) {
  // Chosen for what shaping can upset: spaces at either end, right-to-left and mixed text, a tab,
  // letter pairs that join or kern, and a name too wide for the cell.
  const QString names[] = {
      "IMG_0001.jpg",         "a",     "trailing spaces  ",  "  leading", "Blank name \u00e4.jpg",
      "\u05e9\u05dc\u05d5\u05dd.jpg", "mix \u0627\u0644\u0639\u0631\u0628\u064a\u0629 1.png",
      "tab\there",            "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.jpg",  "fi ffl AV To.jpg",
  };
  // The cell starts away from the image's corner, so a caption placed without the cell's offset
  // shows up as a difference.
  const TRect cell(3, 2, 143, 22);
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(13);
  Qt::LayoutDirection direction = Qt::LayoutDirectionAuto;
  auto picture = [&](auto draw) {
    QImage image(150, 26, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(127, 127, 127));
    QPainter painter(&image);
    painter.setLayoutDirection(direction);
    painter.setFont(font);
    draw(painter);
    // Ended by hand, because the painter would otherwise still be active on the image when it is
    // returned.
    painter.end();
    return image;
  };
  for (const auto alignment : {OxbStandardListItemView::taLeftJustify, OxbStandardListItemView::taCenter,
                               OxbStandardListItemView::taRightJustify}) {
    // The picture lambda captures direction by reference, so this also sets the painter for the
    // images below; centred captions are thus tried under a right-to-left layout.
    direction = alignment == OxbStandardListItemView::taCenter ? Qt::RightToLeft : Qt::LayoutDirectionAuto;
    OxbStandardListItemView view;
    view.SetCaptionAlignment(alignment);
    // One view through a change of font: what it keeps of the first font must not draw the second.
    for (const int pixelSize : {13, 11}) {
      font.setPixelSize(pixelSize);
      for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString() + " alignment " + std::to_string(int(alignment)) + " size " +
                     std::to_string(pixelSize));
        const QImage drawn = picture([&](QPainter& p) { view.DrawCaptionLine(p, cell, name, Qt::white); });
        const QImage expected = picture([&](QPainter& p) {
          const QFontMetrics metrics(p.font());
          const int width = metrics.horizontalAdvance(name);
          if (width > cell.Width()) {
            // Both images come from the same call here, so for such names the test shows just that
            // a repeated draw gives the same picture.
            view.DrawCaptionLine(p, cell, name, Qt::white);  // cut short: one way only
            return;
          }
          // In the cell of 140, a caption 100 wide starts at 20 when centred and at 40 when
          // right-justified.
          const int x = alignment == OxbStandardListItemView::taCenter         ? (cell.Width() - width) / 2
                        : alignment == OxbStandardListItemView::taRightJustify ? cell.Width() - width
                                                                                : 0;
          p.setPen(Qt::white);
          p.setClipRect(cell.ToQRect());
          // This drawText overload takes the baseline, not the top, hence the ascent: with a
          // height of 16 and an ascent of 13 it lies at 2 + 2 + 13 = 17.
          p.drawText(cell.Left + x, cell.Top + (cell.Height() - metrics.height()) / 2 + metrics.ascent(), name);
        });
        EXPECT_TRUE(drawn == expected);
      }
    }
  }
}
