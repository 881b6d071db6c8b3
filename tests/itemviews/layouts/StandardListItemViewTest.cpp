#include <gtest/gtest.h>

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
  holder->Release();
  const TRect area(0, 0, 100, 100);
  EXPECT_EQ(painter.ComputeThumbRect(&item, area), Bounds(30, 35, 40, 30));
  painter.SetStretchSmallThumb(true);
  EXPECT_EQ(painter.ComputeThumbRect(&item, area), Bounds(0, 12, 100, 75));
  painter.SetStretchSmallThumb(false);
  EXPECT_EQ(painter.ComputeThumbRect(&item, {0, 0, 20, 100}), Bounds(0, 42, 20, 15));  // too wide: fitted
  EXPECT_TRUE(painter.ComputeThumbRect(&item, {0, 0, 0, 100}).IsEmpty());
}

TEST(OxbStandardListItemView, TheThumbnailPieceIsAPercentageOrAtMostThePixelSize) {
  OxbStandardListItemView painter;
  painter.SetThumbSize(-80);
  EXPECT_EQ(painter.FirstPieceSize(150), 120);
  painter.SetThumbSize(30);
  EXPECT_EQ(painter.FirstPieceSize(20), 20);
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
    QPainter qp(&target);
    OxbDrawDescriptor descriptor(&target, &qp, nullptr, TRect(10, 10, 110, 110));
    painter.DrawItem(&item, &descriptor, osSelected | osFocused);
  }
  EXPECT_EQ(target.pixelColor(50, 30), QColor(143, 143, 143));
  EXPECT_EQ(target.pixelColor(8, 50), QColor(Qt::black));   // the frame 2 pixels outside
  EXPECT_EQ(target.pixelColor(5, 50), QColor(Qt::white));
  // The caption is cut to its piece: nothing is drawn right of the cell.
  for (int y = 90; y < 110; ++y) ASSERT_EQ(target.pixelColor(112, y), QColor(Qt::white)) << y;
  EXPECT_EQ(painter.LayoutPainter()->LastCellRect(), TRect(10, 90, 110, 110));
}
