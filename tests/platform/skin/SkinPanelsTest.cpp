/*
 * Checks the panels, labels, bevel and splitter by comparing painted pixels, margins and sizes
 * with values worked out from a small skin fixture. That fixture is shared and built on first use,
 * and widgets given no skin data show the plain look. The drawing tests compare two routes to the
 * same picture, painting on the widget and building an off-screen image, and the two must agree in
 * every pixel compared. The rest press, roll, resize or restyle a widget and read the outcome
 * back.
 */
#include <QTest>
#include <QVBoxLayout>

#include "SkinWidgetTestSupport.h"
#include "platform/skin/TspSkinBevel.h"
#include "platform/skin/TspSkinExPanel.h"
#include "platform/skin/TspSkinLinkLabel.h"
#include "platform/skin/TspSkinPanel.h"
#include "platform/skin/TspSkinSplitter.h"
#include "platform/skin/TspSkinStdLabel.h"

namespace {

// Colours are numbers with red in the low byte: 255 is red, 65280 green, 16711680 blue and
// 16777215 white. Frame parts use different cells, so a test can name the part it hit from one
// pixel. Changing a cell or a point here changes the expected values in the tests below.
FixtureSkin& Skin() {
  static FixtureSkin skin(
      {QStringLiteral("panel:panel"), QStringLiteral("bgpanel:panel"), QStringLiteral("expanel:expanel"), QStringLiteral("stdlabel:stdlabel"),
       QStringLiteral("bevel:bevel")},
      // The panel's client rectangle leaves a 2-pixel frame; the roll-up panel has a 20-pixel caption strip.
      QStringLiteral("[panel]\npictureindex=0\n") + FixtureSkin::CellKey("skinrect", 20) +
          QStringLiteral("lefttoppoint=2,2\nrighttoppoint=6,2\nleftbottompoint=2,6\nrightbottompoint=6,6\nclientrect=2,2,6,6\n") +
          // A panel with a tiled background and a caption strip, for the drawing tests.
          QStringLiteral("[bgpanel]\npictureindex=0\nbgpictureindex=0\nfontcolor=16777215\n") + FixtureSkin::NineSlice(30) +
          FixtureSkin::CellKey("captionrect", 31) +
          QStringLiteral("[expanel]\npictureindex=0\n") + FixtureSkin::NineSlice(21) + FixtureSkin::CellKey("captionrect", 22) +
          QStringLiteral("captionltpoint=1,1\ncaptionrbpoint=7,7\ncaptionheight=20\n") +
          FixtureSkin::CellKey("rollbuttonrect", 23) + FixtureSkin::CellKey("restorebuttonrect", 24) +
          QStringLiteral("[stdlabel]\nfontname=Sans Serif\nfontheight=17\nfontcolor=255\nactivefontcolor=65280\n"
                         "disabledfontcolor=16711680\n[bevel]\nlightcolor=16777215\ndarkcolor=255\n"));
  return skin;
}

// A panel whose off-screen picture a test can build at any size.
template <class Panel>
class Pictured : public Panel {
 public:
  using Panel::Panel;
  // Builds the picture by the same choice between skin and plain look that UseSkinImage gives, at
  // the widget's current size, so resize the panel first. The calls go through this-> because the
  // base class depends on the template parameter.
  QImage OffScreenPicture() {
    QImage image(this->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared first. Otherwise a spot the drawing
    // leaves out could differ from run to run.
    image.fill(Qt::transparent);
    if (this->UseSkinImage())
      this->CreateControlSkinImage(image);
    else
      this->CreateControlDefaultImage(image);
    // Comparing two QImages takes their format into account, so the picture is brought to RGB32,
    // the format that the strip test paints into.
    return image.convertToFormat(QImage::Format_RGB32);
  }
};
using PicturedPanel = Pictured<TspSkinPanel>;
using PicturedExPanel = Pictured<TspSkinExPanel>;

}  // namespace

// A large roll-up panel, as the main window's side panels are, draws straight what its picture holds.
TEST(SkinExPanel, ALargePanelDrawsExactlyWhatItsPictureHolds) {
  for (const bool skinned : {true, false}) {
    SCOPED_TRACE(skinned ? "skinned" : "plain look");
    // A new panel for each round keeps the skinned round from leaving anything behind for the
    // plain one.
    PicturedExPanel panel;
    if (skinned) {
      panel.SetSkinData(&Skin().Skin);
      panel.SetSkinDataName(QStringLiteral("expanel"));
    }
    panel.SetCaption(QStringLiteral("Navigator"));
    panel.resize(300, 400);
    EXPECT_EQ(Shot(panel), panel.OffScreenPicture());
  }
}

// A large panel draws straight to the screen what a small one shows from its picture: face, frame, tiled
// background and caption, whole or only where a paint exposes it.
TEST(SkinPanel, ALargePanelDrawsExactlyWhatItsPictureHolds) {
  for (const bool skinned : {true, false}) {
    SCOPED_TRACE(skinned ? "skinned" : "plain look");
    PicturedPanel panel;
    if (skinned) {
      panel.SetSkinData(&Skin().Skin);
      // The entry is chosen by name because the fixture holds two for this widget, and only this
      // one has the tiled background and the caption strip.
      panel.SetSkinDataName(QStringLiteral("bgpanel"));
    }
    panel.SetCaption(QStringLiteral("Centre"));
    panel.resize(700, 500);
    const QImage expected = panel.OffScreenPicture();
    EXPECT_EQ(Shot(panel), expected);

    // Strips along two edges, as a covering child leaves them: each is drawn as the whole picture has it.
    const QRegion strips = QRegion(0, 0, 700, 30) + QRegion(650, 30, 50, 470);
    QImage part(panel.size(), QImage::Format_RGB32);
    part.fill(Qt::black);
    // render places the region's top left corner at the target offset. The strips begin at 0,0, so
    // the pixels keep their places and can be compared at the same coordinates. The empty flags
    // leave out the window background and the children.
    panel.render(&part, QPoint(), strips, QWidget::RenderFlags());
    // Only the strips are compared, because the rest of the image is still the black it was filled
    // with.
    for (const QRect& strip : strips)
      EXPECT_EQ(part.copy(strip), expected.copy(strip)) << strip.x() << "," << strip.y();
  }
}

TEST(SkinPanel, KeepsItsChildrenInsideTheEntrysFrame) {
  TspSkinPanel panel;
  EXPECT_EQ(panel.contentsMargins(), QMargins(1, 1, 1, 1));  // the plain frame
  panel.SetBorderStyle(bvNone);
  EXPECT_EQ(panel.contentsMargins(), QMargins());
  panel.SetSkinData(&Skin().Skin);
  // The entry's frame replaces the plain border setting: the style is still bvNone, yet 2 pixels
  // are kept. They come from the client rectangle 2,2,6,6 in an 8-pixel cell.
  EXPECT_EQ(panel.contentsMargins(), QMargins(2, 2, 2, 2));
  panel.resize(50, 40);
  EXPECT_EQ(Centre(panel), FixtureSkin::Cell(20));
  // TRect holds edges and not a size: 50 - 2 = 48 and 40 - 2 = 38.
  EXPECT_EQ(panel.GetSkinClientRect(), TRect(2, 2, 48, 38));
}

TEST(SkinPanel, ClicksOnlyWhenPressedAndReleasedInside) {
  TspSkinPanel panel;
  panel.resize(50, 40);
  int clicks = 0;
  panel.OnClick = [&](QObject*) { ++clicks; };
  QTest::mouseClick(&panel, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  EXPECT_EQ(clicks, 1);
  QTest::mousePress(&panel, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  // The panel is 50 wide, so x = 80 is outside and the press is dropped. The right button below
  // does not count as a click either, which leaves the total at 1.
  QTest::mouseRelease(&panel, Qt::LeftButton, Qt::NoModifier, QPoint(80, 10));
  QTest::mouseClick(&panel, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
  EXPECT_EQ(clicks, 1);
}

TEST(SkinExPanel, RollsUpToItsCaptionStripAndBack) {
  QWidget parent;
  TspSkinExPanel panel(&parent);
  panel.SetSkinData(&Skin().Skin);
  panel.resize(120, 90);
  EXPECT_EQ(panel.GetRollHeight(), 20);
  EXPECT_EQ(panel.contentsMargins().top(), 20);
  int changes = 0;
  panel.OnChangeRollState = [&](QObject*) { ++changes; };
  // Rolling up shrinks the real widget, so the full height has to be remembered apart: RealHeight
  // stays at 90 while the height and the size hint both give 20.
  panel.SetRollState(true);
  EXPECT_EQ(panel.height(), 20);
  EXPECT_EQ(panel.RealHeight(), 90);
  EXPECT_EQ(panel.sizeHint().height(), 20);
  // Setting the state it already has does nothing. Without that check the callback would run
  // again, and the 20-pixel height might be remembered as the full one.
  panel.SetRollState(true);
  EXPECT_EQ(changes, 1);
  panel.SetRollState(false);
  EXPECT_EQ(panel.height(), 90);
  EXPECT_EQ(changes, 2);

  // Without an entry the strip has the default thickness.
  TspSkinExPanel plain(&parent);
  // This panel has no skin data, so its strip follows this setting and not the 20 of the entry.
  plain.SetDefaultCaptionHeight(25);
  plain.resize(100, 80);
  plain.SetRollState(true);
  EXPECT_EQ(plain.height(), 25);
}

TEST(SkinExPanel, TheRollButtonTogglesOnAClickOnIt) {
  QWidget parent;
  TspSkinExPanel panel(&parent);
  panel.SetSkinData(&Skin().Skin);
  panel.resize(120, 90);
  const QRect button = panel.RollButtonRect();
  ASSERT_FALSE(button.isEmpty());
  EXPECT_EQ(button.size(), QSize(FixtureSkin::kCell, FixtureSkin::kCell));
  EXPECT_EQ(Pixel(panel, button.center().x(), button.center().y()), FixtureSkin::Cell(23));
  QTest::mouseClick(&panel, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));  // the caption, not the button
  EXPECT_FALSE(panel.RollState());
  QTest::mouseClick(&panel, Qt::LeftButton, Qt::NoModifier, button.center());
  EXPECT_TRUE(panel.RollState());
  // The rectangle is asked for again after rolling, and the button now shows its restore picture,
  // cell 24 in place of 23.
  EXPECT_EQ(Pixel(panel, panel.RollButtonRect().center().x(), panel.RollButtonRect().center().y()), FixtureSkin::Cell(24));
  panel.SetShowRollButton(false);
  // A hidden button has a null rectangle, so there is no area left that a click could hit.
  EXPECT_TRUE(panel.RollButtonRect().isNull());
}

TEST(SkinExPanel, AHorizontalPanelRollsToItsLeftEdge) {
  QWidget parent;
  TspSkinExPanel panel(&parent);
  panel.SetRollKind(rkRollHorizontal);
  panel.resize(150, 100);
  panel.SetRollState(true);
  // The strip thickness serves both directions: here it becomes the width, and the height of 100
  // is left alone.
  EXPECT_EQ(panel.size(), QSize(panel.GetRollHeight(), 100));
  panel.SetRollState(false);
  EXPECT_EQ(panel.width(), 150);
}

TEST(SkinExPanel, ARolledPanelInALayoutTakesOnlyItsStrip) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* panel = new TspSkinExPanel(&window);
  auto* inner = new QVBoxLayout(panel);
  // The inner layout and its child give the panel contents that ask for room, so the test shows
  // that rolling up wins over them.
  inner->addWidget(new TspSkinPanel(panel));
  panel->setMinimumHeight(0);
  layout->addWidget(panel);
  // The stretch takes the height the panel gives up. Without it the layout would have nowhere else
  // to put the spare room.
  layout->addStretch();
  window.resize(200, 300);
  window.show();
  panel->SetRollState(true);
  // The layout reacts to the new size through events, so the height is checked only after it has
  // had its turn.
  QApplication::processEvents();
  EXPECT_EQ(panel->height(), panel->GetRollHeight());
}

TEST(SkinStdLabel, TakesFontAndColoursFromItsEntry) {
  TspSkinStdLabel label;
  label.SetCaption(QStringLiteral("Version"));
  label.SetSkinData(&Skin().Skin);
  EXPECT_EQ(label.font().pixelSize(), 17);
  EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(255, 0, 0));
  // The disabled colour sits in the palette's Disabled group, so it is read from there and not
  // from the current group.
  label.setEnabled(false);
  EXPECT_EQ(label.palette().color(QPalette::Disabled, QPalette::WindowText), QColor(0, 0, 255));
  label.setEnabled(true);

  label.SetUseSkinFont(false);
  EXPECT_NE(label.font().pixelSize(), 17);
  EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(255, 0, 0));  // colours still from the skin

  // Automatic sizing is switched on before the caption changes, so the new caption alone has to
  // widen the label.
  label.SetAutoSize(true);
  label.SetCaption(QStringLiteral("A much longer caption than before"));
  EXPECT_GE(label.width(), label.fontMetrics().horizontalAdvance(label.Caption()));
}

TEST(SkinLinkLabel, OpensOnlyWebAndMailAddresses) {
  // OpenURL is static and needs no label. It returns false for a local file address, a script
  // address and a bare path, none of which is a web or mail address.
  EXPECT_FALSE(TspSkinLinkLabel::OpenURL(QStringLiteral("file:///etc/passwd")));
  EXPECT_FALSE(TspSkinLinkLabel::OpenURL(QStringLiteral("javascript:alert(1)")));
  EXPECT_FALSE(TspSkinLinkLabel::OpenURL(QStringLiteral("/usr/bin/xterm")));
  TspSkinLinkLabel link;
  link.SetCaption(QStringLiteral("inches"));
  link.resize(link.sizeHint());
  int clicks = 0;
  link.OnClick = [&](QObject*) { ++clicks; };
  // No position is given, so QTest clicks the centre. The Space key must count like the mouse,
  // which makes two clicks in all.
  QTest::mouseClick(&link, Qt::LeftButton);
  QTest::keyClick(&link, Qt::Key_Space);
  EXPECT_EQ(clicks, 2);
  // Without a skin it still reads as a link.
  EXPECT_EQ(link.palette().color(QPalette::WindowText), link.palette().color(QPalette::Link));
}

TEST(SkinBevel, DrawsItsLinesInTheEntrysColours) {
  TspSkinBevel bevel;
  bevel.SetSkinData(&Skin().Skin);
  bevel.SetShape(bsTopLine);
  // The line is two pixels thick, one dark and one light, and at this height the rows run from 0
  // to 5.
  bevel.resize(40, 6);
  EXPECT_EQ(Pixel(bevel, 10, 0), QColor(255, 0, 0));     // dark above
  EXPECT_EQ(Pixel(bevel, 10, 1), QColor(255, 255, 255));  // light below
  // Raised swaps the two colours, so the light row comes first.
  bevel.SetStyle(bsRaised);
  EXPECT_EQ(Pixel(bevel, 10, 0), QColor(255, 255, 255));
  bevel.SetShape(bsBottomLine);
  // The style is still raised, so the dark row is the lower of the pair, and for a bottom line
  // that is the last row, 5.
  EXPECT_EQ(Pixel(bevel, 10, 5), QColor(255, 0, 0));
}

TEST(SkinSplitter, KeepsPanesAtTheirMinimumOrSnapsThemShut) {
  TspSkinSplitter splitter(Qt::Horizontal);
  // The entry is named after the bar and not the layout direction: panes side by side are divided
  // by a vertical bar.
  EXPECT_EQ(splitter.SkinDataName(), QStringLiteral("vsplitter"));
  splitter.addWidget(new QWidget);
  splitter.addWidget(new QWidget);
  splitter.resize(305, 50);
  // The panes share 300 of the 305 pixels and the handle takes the other 5, so the handle can
  // stand anywhere from 0 to 300.
  splitter.setSizes({150, 150});
  splitter.SetMinSize(40);
  splitter.SetAutoSnap(false);
  EXPECT_EQ(splitter.AllowedPosition(1, 100), 100);
  EXPECT_EQ(splitter.AllowedPosition(1, 10), 40);
  // The minimum protects the second pane as well: at 290 it would have 10 pixels, so the handle is
  // held at 260.
  EXPECT_EQ(splitter.AllowedPosition(1, 290), 300 - 40);
  splitter.SetAutoSnap(true);
  EXPECT_EQ(splitter.AllowedPosition(1, 10), 0);    // far below the minimum: shut
  EXPECT_EQ(splitter.AllowedPosition(1, 30), 40);   // just below it: held at it
  // The same snap works at the far end: 295 would leave the second pane 5 pixels, so it is shut
  // completely.
  EXPECT_EQ(splitter.AllowedPosition(1, 295), 300);

  splitter.SetOrientation(Qt::Vertical);
  EXPECT_EQ(splitter.SkinDataName(), QStringLiteral("hsplitter"));
  splitter.SetResizeStyle(rsUpdate);
  // The update style maps to Qt's opaque resizing, in which the panes follow the handle during the
  // drag.
  EXPECT_TRUE(splitter.opaqueResize());
}
