/*
 * Checks a scroll bar that offers a range with a page size on top of Qt's own minimum, maximum and
 * value. Max() counts the whole content while maximum() is the last position that can be reached,
 * and the bar has to keep the two in step whichever side sets them. Mouse input goes to parts
 * located with PartRect, whose sizes come from the skin. The last test lets a scroll area set the
 * range through Qt.
 */
#include <QPlainTextEdit>
#include <QTest>

#include "SkinWidgetTestSupport.h"
#include "platform/skin/TspSkinScrollBar.h"

namespace {

// A vertical bar 8 pixels thick: buttons of 8 at each end (track area 8..24 of a 32-pixel picture).
FixtureSkin& Skin() {
  // Cell 0 paints the up button, cell 1 the down button and cell 2 the thumb. There is no
  // hscrollbar section, so the horizontal names are checked without drawing.
  static FixtureSkin skin(
      {QStringLiteral("vscrollbar:scrollbar"), QStringLiteral("bothhscrollbar:scrollbar")},
      QStringLiteral("[vscrollbar]\npictureindex=0\nskinrect=0,32,8,64\nlefttoppoint=0,8\nrighttoppoint=8,8\n"
                     "leftbottompoint=0,24\nrightbottompoint=8,24\nclientrect=0,8,8,24\ntrackarea=0,8,8,24\n") +
          FixtureSkin::CellKey("upbuttonrect", 0) + FixtureSkin::CellKey("downbuttonrect", 1) +
          FixtureSkin::CellKey("thumbrect", 2) + QStringLiteral("[bothhscrollbar]\npictureindex=0\n") +
          FixtureSkin::NineSlice(3));
  return skin;
}

}  // namespace

TEST(SkinScrollBar, SpeaksTheClassLibrarysRange) {
  TspSkinScrollBar bar(sbVertical);
  EXPECT_EQ(bar.Min(), 0);
  EXPECT_EQ(bar.Max(), 100);
  EXPECT_EQ(bar.PageSize(), 0);
  int changes = 0;
  bar.OnChange = [&](QObject*) { ++changes; };
  // Content of 1000 pixels in a 300-pixel page: the last position is 701.
  bar.SetRange(0, 1000, 300, 0);
  EXPECT_EQ(bar.Max(), 1000);
  // The last position is Max - PageSize + 1: 1000 - 300 + 1 = 701. With Max at 500 it becomes 201.
  EXPECT_EQ(bar.maximum(), 701);
  bar.SetPosition(900);
  EXPECT_EQ(bar.Position(), 701);
  EXPECT_EQ(changes, 1);
  bar.SetPosition(701);
  EXPECT_EQ(changes, 1);
  // A smaller range pulls the position in and says so.
  bar.SetMax(500);
  EXPECT_EQ(bar.Position(), 201);
  EXPECT_EQ(changes, 2);
  bar.SetPageSize(0);
  // A page size of 0 leaves out the correction, so the last position is 500 itself and not 501.
  EXPECT_EQ(bar.maximum(), 500);
}

// "Down" lowers the position and sits at the start of the bar; "Up" raises it and sits at the end.
// On a bar 100 pixels long the up button therefore begins at 92.
TEST(SkinScrollBar, ArrowsStepTheBarOrRaiseTheOwnersEvents) {
  TspSkinScrollBar bar(sbVertical);
  bar.SetSkinData(&Skin().Skin);
  bar.resize(8, 100);
  bar.SetRange(0, 100, 10, 50);
  bar.SetSmallChange(5);
  const QPoint down = bar.PartRect(TspSkinScrollBar::Part::DownButton).center();
  const QPoint up = bar.PartRect(TspSkinScrollBar::Part::UpButton).center();
  EXPECT_EQ(bar.PartRect(TspSkinScrollBar::Part::DownButton), QRect(0, 0, 8, 8));
  EXPECT_EQ(bar.PartRect(TspSkinScrollBar::Part::UpButton), QRect(0, 92, 8, 8));
  QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, up);
  EXPECT_EQ(bar.Position(), 55);
  QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, down);
  EXPECT_EQ(bar.Position(), 50);

  int ups = 0, downs = 0;
  // Once a button has a handler, a click on it only raises the event, so an owner that sets one
  // must move the position itself.
  bar.OnUpButtonClick = [&](QObject*) { ++ups; };
  bar.OnDownButtonClick = [&](QObject*) { ++downs; };
  QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, up);
  QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, down);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(bar.Position(), 50);  // the owner steps; the bar does not
}

TEST(SkinScrollBar, TrackClicksPageAndTheThumbDrags) {
  TspSkinScrollBar bar(sbVertical);
  bar.SetSkinData(&Skin().Skin);
  bar.resize(8, 108);  // a 92-pixel track
  bar.SetRange(0, 99, 10, 0);
  bar.SetLargeChange(20);
  const QRect thumb = bar.PartRect(TspSkinScrollBar::Part::Thumb);
  EXPECT_EQ(thumb.top(), 8);
  // The thumb takes the page's share of the track: 10 of the 100 values from 0 to 99, which is 9
  // pixels of 92 after rounding down.
  EXPECT_EQ(thumb.height(), 92 * 10 / 100);
  // y = 90 lies on the track below the thumb, so the click adds the large change of 20.
  QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(4, 90));
  EXPECT_EQ(bar.Position(), 20);
  // Dragging the thumb to the end of the track reaches the last position.
  const QPoint grab = bar.PartRect(TspSkinScrollBar::Part::Thumb).center();
  QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, grab);
  // y = 200 is far below the 108-pixel bar; the drag has to stop at the last position, 99 - 10 + 1
  // = 90.
  QMouseEvent move(QEvent::MouseMove, QPointF(4, 200), QPointF(4, 200), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&bar, &move);
  QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(4, 200));
  EXPECT_EQ(bar.Position(), bar.maximum());
  EXPECT_EQ(Pixel(bar, 4, 3), FixtureSkin::Cell(1));   // the start button
  EXPECT_EQ(Pixel(bar, 4, 104), FixtureSkin::Cell(0)); // the end ("up") button
}

// The entry name is worked out from the kind and the "both" flag, so changing either one must make
// the bar look up its skin entry again.
TEST(SkinScrollBar, KindAndBothModeChooseTheirEntries) {
  TspSkinScrollBar bar;
  EXPECT_EQ(bar.Kind(), sbHorizontal);
  EXPECT_EQ(bar.SkinDataName(), QStringLiteral("hscrollbar"));
  bar.SetKind(sbVertical);
  EXPECT_EQ(bar.SkinDataName(), QStringLiteral("vscrollbar"));
  bar.SetSkinData(&Skin().Skin);
  EXPECT_EQ(bar.sizeHint().width(), 8);  // the skin's thickness
  bar.SetKind(sbHorizontal);
  bar.SetBoth(true);
  EXPECT_EQ(bar.SkinDataName(), QStringLiteral("bothhscrollbar"));
  bar.resize(100, 12);
  // The corner square at the right end is no part of the bar.
  EXPECT_LE(bar.PartRect(TspSkinScrollBar::Part::UpButton).right(), 100 - 12);
  bar.SetBoth(false);
  EXPECT_EQ(bar.SkinDataName(), QStringLiteral("hscrollbar"));

  TspSkinScrollBar plain(sbVertical);
  // Without a skin the default width supplies the thickness.
  plain.SetDefaultWidth(21);
  EXPECT_EQ(plain.sizeHint().width(), 21);
}

TEST(SkinScrollBar, ServesAsAScrollAreasBar) {
  QPlainTextEdit area;
  auto* bar = new TspSkinScrollBar(sbVertical);
  // The area takes ownership of the bar, so the test does not delete it.
  area.setVerticalScrollBar(bar);
  area.resize(200, 100);
  QStringList lines;
  for (int i = 0; i < 200; ++i) lines << QString::number(i);
  area.setPlainText(lines.join(QLatin1Char('\n')));
  area.show();
  QApplication::processEvents();
  EXPECT_GT(bar->maximum(), 0);
  // The area sets maximum() and the page step through Qt, so Max() has to be derived backwards
  // from them, the inverse of the formula for the last position.
  EXPECT_EQ(bar->Max(), bar->maximum() + bar->PageSize() - 1);
  bar->SetPosition(bar->maximum());
  EXPECT_EQ(area.verticalScrollBar()->value(), bar->maximum());
}
