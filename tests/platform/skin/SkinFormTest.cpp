/*
 * Puts a skinned frame around ordinary windows and checks that it stands in for the window
 * manager's: margins, caption buttons, dragging, resizing and window state. The form object does
 * not paint a window of its own but works on the widget it is given, so the tests act on that
 * widget and then ask the form which part lies where. Setting a skin switches the treatment on and
 * setting null undoes it. Part positions follow the window's current size, so they are read again
 * after it changes.
 */
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

#include "SkinWidgetTestSupport.h"
#include "platform/skin/TspDynamicSkinForm.h"
#include "platform/skin/TspSkinFrame.h"

namespace {

// A frame of 4-pixel borders and a 24-pixel caption (the 64 x 64 picture itself), with 8-pixel caption buttons:
// close in cell 48, maximize 49, restore 50, minimize 51.
FixtureSkin& Skin() {
  // The list of control entries is empty because only the form section is needed. The last
  // argument sets the face colour: red is in the low byte, so 65280 (0x00FF00) is pure green, easy
  // to tell from the cells.
  static FixtureSkin skin(
      {},
      QStringLiteral("[FORM]\npictureindex=0\nskinrect=0,0,64,64\nlefttoppoint=4,24\nrighttoppoint=60,24\n"
                     "leftbottompoint=4,60\nrightbottompoint=60,60\nclientrect=4,24,60,60\ncaptionheight=24\n"
                     "captionleftoffset=8\nbuttonstopoffset=8\nbuttonsrightoffset=4\nbuttonsspacing=2\n") +
          FixtureSkin::CellKey("closebuttonrect", 48) + FixtureSkin::CellKey("maxbuttonrect", 49) +
          FixtureSkin::CellKey("restorebuttonrect", 50) + FixtureSkin::CellKey("minbuttonrect", 51),
      QStringLiteral("cBtnFace=65280\n"));
  return skin;
}

void Click(QWidget& widget, const QPoint& at, Qt::MouseButton button = Qt::LeftButton) {
  QTest::mouseClick(&widget, button, Qt::NoModifier, at);
}

}  // namespace

TEST(SkinForm, TakesTheFrameAwayAndDrawsTheSkinsAroundTheClientArea) {
  QWidget window;
  window.setContentsMargins(2, 2, 2, 2);
  auto* form = new TspDynamicSkinForm(&window);
  EXPECT_FALSE(form->Skinned());
  form->SetSkinData(&Skin().Skin);
  ASSERT_TRUE(form->Skinned());
  EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
  // Left, right and bottom are 2 + 4 = 6, and the top is 2 + 24 = 26, because the caption takes
  // the place of the top border.
  EXPECT_EQ(window.contentsMargins(), QMargins(6, 26, 6, 6));  // its own margins plus the frame's
  window.resize(200, 120);
  EXPECT_EQ(Pixel(window, 100, 70), QColor(0, 255, 0));  // the client area in the skin's face colour
  const QRect close = form->PartRect(TspDynamicSkinForm::Part::CloseButton);
  // Buttons are placed from the right edge: 200 less the offset of 4 and the button's 8 gives x =
  // 188, and the top offset gives y = 8.
  EXPECT_EQ(close, QRect(200 - 4 - 8, 8, 8, 8));
  // QRect::right() is the last column inside the rectangle, so a gap of 2 shows as a difference of
  // 3: the maximize button covers 178 to 185, and the close button starts at 188.
  EXPECT_EQ(form->PartRect(TspDynamicSkinForm::Part::MaxButton).right(), close.left() - 3);
  EXPECT_EQ(Pixel(window, close.center().x(), close.center().y()), FixtureSkin::Cell(48));

  // Without a skin the window manager's frame comes back, and the window's own margins.
  form->SetSkinData(nullptr);
  EXPECT_FALSE(window.windowFlags() & Qt::FramelessWindowHint);
  // The window's own 2 pixels must survive a round trip, so the frame's share has to be kept apart
  // from them while the skin is on.
  EXPECT_EQ(window.contentsMargins(), QMargins(2, 2, 2, 2));
}

TEST(SkinForm, BorderIconsChooseTheCaptionButtons) {
  QWidget window;
  TspDynamicSkinForm form(&window);
  form.SetSkinData(&Skin().Skin);
  window.resize(200, 120);
  form.SetBorderIcons(biSystemMenu);
  EXPECT_FALSE(form.PartRect(TspDynamicSkinForm::Part::CloseButton).isNull());
  EXPECT_TRUE(form.PartRect(TspDynamicSkinForm::Part::MaxButton).isNull());
  form.SetBorderIcons(biMinimize | biMaximize);  // no system menu: no caption buttons at all
  EXPECT_TRUE(form.PartRect(TspDynamicSkinForm::Part::CloseButton).isNull());
  // With no buttons left, the strip they stood on still counts as caption and can be used to drag.
  EXPECT_EQ(form.PartAt(QPoint(100, 10)), TspDynamicSkinForm::Part::Caption);
}

TEST(SkinForm, CaptionButtonsAndTheCaptionWorkTheWindow) {
  QWidget window;
  TspDynamicSkinForm form(&window);
  form.SetSkinData(&Skin().Skin);
  window.setGeometry(100, 100, 200, 120);
  window.show();
  QStringList log;
  form.OnMaximize = [&](QObject*) { log << QStringLiteral("max"); };
  form.OnRestore = [&](QObject*) { log << QStringLiteral("restore"); };
  // This rectangle holds only for the normal size. The buttons hang on the right edge, so the
  // pixel check after maximizing asks for the rectangle again.
  const QRect max = form.PartRect(TspDynamicSkinForm::Part::MaxButton);
  Click(window, max.center());
  EXPECT_EQ(form.WindowState(), wsMaximized);
  EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
  // The same button now restores, and shows the restore picture.
  EXPECT_EQ(Pixel(window, form.PartRect(TspDynamicSkinForm::Part::MaxButton).center().x(),
                  form.PartRect(TspDynamicSkinForm::Part::MaxButton).center().y()),
            FixtureSkin::Cell(50));
  // A double click on bare caption does the same as the button: the window is maximized, so it is
  // restored, and OnRestore is raised just as a click would raise it.
  QTest::mouseDClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(60, 10));
  EXPECT_EQ(form.WindowState(), wsNormal);
  EXPECT_EQ(log, QStringList({QStringLiteral("max"), QStringLiteral("restore")}));
  // A press that leaves the button before the release does nothing.
  const QRect close = form.PartRect(TspDynamicSkinForm::Part::CloseButton);
  QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, close.center());
  QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
  EXPECT_TRUE(window.isVisible());
  // A press and a release on the same button act, and closing shows here as the window being
  // hidden.
  Click(window, close.center());
  EXPECT_FALSE(window.isVisible());
}

TEST(SkinForm, DraggingTheCaptionMovesAndABorderResizes) {
  QWidget window;
  TspDynamicSkinForm form(&window);
  form.SetSkinData(&Skin().Skin);
  window.setGeometry(100, 100, 200, 120);
  window.show();
  auto drag = [&](QPoint from, QPoint by) {
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, from);
    const QPoint to = from + by;
    // The move is built by hand so that it reports the left button as held and carries a global
    // position. That position is worked out from where the window stands before the event is
    // delivered, so it stays right even though the window then moves.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), window.mapToGlobal(QPointF(from)) + QPointF(by), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &move);
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, to);
  };
  drag(QPoint(60, 10), QPoint(30, 20));
  // The caption drag carries the window by the same distance as the mouse: 100 + 30 and 100 + 20.
  EXPECT_EQ(window.pos(), QPoint(130, 120));
  // In a window 200 wide, x = 199 is the last column and so lies on the right border. Pulling it
  // 40 pixels out makes the width 240.
  drag(QPoint(199, 60), QPoint(40, 0));
  EXPECT_EQ(window.width(), 240);
  form.SetSizeable(false);
  // Once sizing is off, the border column belongs to no part, so a press there has nothing to
  // start.
  EXPECT_EQ(form.PartAt(QPoint(window.width() - 1, 60)), TspDynamicSkinForm::Part::None);
}

TEST(SkinForm, KeepsItsOwnRecordOfTheWindowState) {
  QWidget window;
  TspDynamicSkinForm form(&window);
  int minimized = 0;
  form.OnMinimize = [&](QObject*) { ++minimized; };
  // No skin has been set: the state calls and their callbacks work without one.
  form.Minimize();
  EXPECT_EQ(form.WindowState(), wsMinimized);
  EXPECT_EQ(minimized, 1);
  // The state is set on the widget directly, so the form has to pick it up from the window and not
  // rely on its last own call, which was to minimize.
  window.setWindowState(Qt::WindowMaximized);  // changed behind the form's back
  EXPECT_EQ(form.WindowState(), wsMaximized);
}

TEST(SkinFrame, GivesItsFrameTheSkinsFace) {
  QWidget frame;
  // The original colour is kept before the skinner touches the palette, for comparison once the
  // skin is gone.
  const QColor own = frame.palette().color(QPalette::Window);
  TspSkinFrame skinner(&frame);
  skinner.SetSkinData(&Skin().Skin);
  EXPECT_EQ(frame.palette().color(QPalette::Window), QColor(0, 255, 0));
  // The palette colour alone would not show on a child widget. Filling must be on as well, and
  // clearing the skin has to undo both.
  EXPECT_TRUE(frame.autoFillBackground());
  skinner.SetSkinData(nullptr);
  EXPECT_EQ(frame.palette().color(QPalette::Window), own);
  EXPECT_FALSE(frame.autoFillBackground());
}
