// The full-screen window: its captions after a show, the navigation strip centred between the side panels, a
// viewer given to it filling the room between the strips, keys kept from everything inside it, and the top strip
// reporting each entry of the mouse once.

#include "common/ScaledScreen.h"
#include "editing/ButtonPictures.h"
#include "editing/FullScreenForm.h"
#include "platform/skin/TspSkinPanel.h"
#include "platform/skin/TspSkinPopupMenu.h"
#include "platform/skin/TspSkinSpeedButton.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

// Counts the key presses the whole application sees before any window does, as the main window's hook would.
class KeyCounter : public QObject {
 public:
  KeyCounter() { qApp->installEventFilter(this); }
  ~KeyCounter() override { qApp->removeEventFilter(this); }
  int presses = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) ++presses;
    return false;
  }
};

// The program draws its button pictures itself: on a screen scaled by 2 they are drawn at its pixels, so an arrow's
// slanted edge steps inside pairs of device pixels, which a picture drawn at view pixels and shown doubled never does.
TEST(FullScreenForm, OnAScaledScreenTheButtonPicturesAreDrawnAtTheScreensPixels) {
  if (!ScaledScreen::IsInner()) {
    ScaledScreen::RunInner();
    return;
  }
  TfrmFullScreen form;
  const QImage arrow = form.ilFullScreenIcons->Image(1);
  ASSERT_EQ(arrow.size(), QSize(2 * ButtonPictures::kSide, 2 * ButtonPictures::kSide));
  EXPECT_EQ(arrow.deviceIndependentSize().toSize(), QSize(ButtonPictures::kSide, ButtonPictures::kSide));
  int splitPairs = 0;
  for (int y = 0; y < arrow.height(); ++y)
    for (int x = 0; x + 1 < arrow.width(); x += 2) splitPairs += arrow.pixel(x, y) != arrow.pixel(x + 1, y);
  EXPECT_GT(splitPairs, 0);
}

TEST(FullScreenForm, AShowSetsTheCloseCaptionsAndTheMenuKeepsItsOrder) {
  TfrmFullScreen form;
  form.sbSingle->SetCaption("stale");
  form.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(form.sbSingle->Caption(), "Close Full Screen");
  ASSERT_EQ(form.pmFullScreenMenu->actions().size(), 7);
  EXPECT_EQ(form.MenuItem(TfrmFullScreen::miCloseFullScreen)->text(), "Close Full Screen");
  EXPECT_EQ(form.pmFullScreenMenu->defaultAction(), form.MenuItem(0));
  EXPECT_TRUE(form.MenuItem(1)->isSeparator());
  EXPECT_EQ(form.MenuItem(TfrmFullScreen::miRotateLeft)->text(), "Rotate Left");
  EXPECT_EQ(form.MenuItem(TfrmFullScreen::miRotateRight)->text(), "Rotate Right");
  EXPECT_TRUE(form.MenuItem(4)->isSeparator());
  EXPECT_EQ(form.MenuItem(TfrmFullScreen::miNext)->text(), "Next");
  EXPECT_EQ(form.MenuItem(7), nullptr);
  EXPECT_EQ(form.sbPrevImage->Caption(), "Previous  ");
}

TEST(FullScreenForm, CentresTheNavigationBetweenTheSidePanels) {
  // left = 153 + (width - 153 - 67) / 2 - 379 / 2, halves rounded towards zero.
  const std::pair<int, int> cases[] = {{1920, 814}, {1001, 354}, {800, 254}, {400, 54}};
  TfrmFullScreen form;
  form.show();
  for (const auto& [width, left] : cases) {
    form.resize(width, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.pnlFloatingNavigation->width(), width);
    EXPECT_EQ(form.pnlNavigating->x(), left) << width;
  }
  EXPECT_EQ(form.pnlFloatingNavigation->geometry(), QRect(0, 500 - 39, 400, 39));
  EXPECT_EQ(form.pnlRight->geometry(), QRect(400 - 67, 0, 67, 39));
}

TEST(FullScreenForm, AViewerGivenToItFillsTheRoomBetweenTheStrips) {
  TfrmFullScreen form;
  form.resize(1000, 700);
  form.show();
  QWidget viewer;
  viewer.setParent(&form);
  viewer.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(viewer.geometry(), QRect(0, 5, 1000, 700 - 5 - 39));
  EXPECT_EQ(form.pnlExtraTop->geometry(), QRect(0, 0, 1000, 5));
}

TEST(FullScreenForm, ShowsModallyOverTheWholeScreenOfTheWindow) {
  QWidget mainWindow;
  mainWindow.show();
  TfrmFullScreen form;
  QRect shownAt;
  QTimer::singleShot(0, &form, [&] {
    shownAt = form.geometry();
    form.close();
  });
  form.ShowModal(&mainWindow);
  EXPECT_EQ(shownAt, mainWindow.screen()->geometry());
  EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(form.isVisible());
}

TEST(FullScreenForm, KeysReachNothingInsideTheFormButTheApplicationSeesThemFirst) {
  TfrmFullScreen form;
  int triggered = 0;
  auto* action = new QAction(&form);
  action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
  QObject::connect(action, &QAction::triggered, [&] { ++triggered; });
  form.addAction(action);
  int closes = 0;
  form.sbSingle->OnClick = [&](QObject*) { ++closes; };
  auto* viewer = new QLineEdit;
  viewer->setParent(&form);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  viewer->setFocus();

  KeyCounter hook;
  QTest::keyClicks(viewer, "abc");
  QTest::keyClick(viewer, Qt::Key_W, Qt::ControlModifier);
  QTest::keyClick(form.sbSingle, Qt::Key_Space);
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_EQ(viewer->text(), "");
  EXPECT_EQ(triggered, 0);
  EXPECT_EQ(closes, 0);
  EXPECT_TRUE(form.isVisible()) << "Esc does not close it by itself";
  EXPECT_GE(hook.presses, 6);

  // Back in its own window after full screen, the viewer takes keys again.
  QWidget home;
  viewer->setParent(&home);
  QTest::keyClicks(viewer, "abc");
  EXPECT_EQ(viewer->text(), "abc");
  delete viewer;

  // The same shortcut does fire in an ordinary window, so the form is what holds it back.
  QWidget plain;
  auto* plainAction = new QAction(&plain);
  plainAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
  QObject::connect(plainAction, &QAction::triggered, [&] { ++triggered; });
  plain.addAction(plainAction);
  plain.show();
  plain.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&plain));
  QTest::keyClick(&plain, Qt::Key_W, Qt::ControlModifier);
  EXPECT_EQ(triggered, 1);
}

// A message box raised over the picture and the form's own pop-up menu are windows of their own: Enter, Esc and the
// arrows work in them as anywhere.
TEST(FullScreenForm, AWindowTheFormOwnsKeepsItsKeys) {
  TfrmFullScreen form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

  QDialog box(&form);
  auto* answer = new QLineEdit(&box);
  auto* ok = new QPushButton(QStringLiteral("OK"), &box);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
  bool accepted = false;
  QObject::connect(&box, &QDialog::accepted, [&] { accepted = true; });
  box.show();
  box.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
  answer->setFocus();
  QTest::keyClicks(answer, "ok");
  EXPECT_EQ(answer->text(), "ok");
  QTest::keyClick(answer, Qt::Key_Return);
  EXPECT_TRUE(accepted);

  form.pmFullScreenMenu->popup(form.mapToGlobal(QPoint(100, 100)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.pmFullScreenMenu));
  QTest::keyClick(form.pmFullScreenMenu, Qt::Key_Down);
  EXPECT_NE(form.pmFullScreenMenu->activeAction(), nullptr);
  QTest::keyClick(form.pmFullScreenMenu, Qt::Key_Escape);
  EXPECT_FALSE(form.pmFullScreenMenu->isVisible());
}

TEST(FullScreenForm, TheTopStripReportsEachEntryOfTheMouseOnce) {
  TfrmFullScreen form;
  int entries = 0;
  form.OnExtraTopMouseEnter = [&](QObject* sender) {
    EXPECT_EQ(sender, &form);
    ++entries;
  };
  form.pnlExtraTopMouseEnter();
  EXPECT_EQ(entries, 0) << "not while the form is hidden";

  form.resize(600, 400);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // A button left pressed elsewhere would make these moves a drag, which enters nothing.
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
    if (QGuiApplication::mouseButtons() & button) QTest::mouseRelease(&form, button, {}, QPoint(300, 200));
  QTest::mouseMove(&form, QPoint(300, 200));
  entries = 0;  // the pointer may have been over the strip when the form came up
  QTest::mouseMove(&form, QPoint(300, 2));
  QTest::mouseMove(&form, QPoint(320, 3));
  EXPECT_EQ(entries, 1);
  QTest::mouseMove(&form, QPoint(300, 150));
  QTest::mouseMove(&form, QPoint(100, 1));
  EXPECT_EQ(entries, 2);
}

}  // namespace
