/*
 * Checks the welcome frame by building a fresh one in each test and reading its child widgets:
 * texts, visibility, geometry and click callbacks. Tests that depend on visibility or layout show
 * the frame first, because Qt reports a child as visible only when its ancestors are shown too.
 * WelcomeContent gives the switching test the parts that appear and vanish together. The last test
 * runs its checks only inside the run started by ScaledScreen::RunInner; the outer run starts that
 * and returns.
 */
#include "mainwindow/TFrameWelcomeScreen.h"

#include "common/ScaledScreen.h"

#include "platform/skin/TspSkinStdLabel.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

namespace {

// The parts that must all be visible in welcome mode and all hidden in empty-folder mode.
// lblEmptyFolder is left out because it does the opposite, and imgBackground because it stays
// visible in both modes. The frame keeps ownership of the pointers.
QList<QWidget*> WelcomeContent(const TFrameWelcomeScreen& frame) {
  return {frame.lblWelcome,   frame.lblWelcomeShadow, frame.imgIcon,   frame.lblDescription,
          frame.lblClickHere, frame.lblBrowse,        frame.imgPreview};
}

}  // namespace

TEST(TFrameWelcomeScreen, StartsWithTheWelcomeContentAndTheInstanceTexts) {
  TFrameWelcomeScreen frame;
  EXPECT_FALSE(frame.EmptyFolder());
  EXPECT_EQ(frame.lblWelcome->text(), "Welcome to VEK Kandra 2.0");
  EXPECT_EQ(frame.lblDescription->text(), "To start you must do one of two actions.");
  EXPECT_EQ(frame.lblClickHere->text(), "Click to open or drag & drop files here");
  EXPECT_EQ(frame.lblBrowse->text(), "Click to browse your files");
  EXPECT_EQ(frame.lblEmptyFolder->text(), "There are no photo files in this directory");
  EXPECT_EQ(frame.lblClickHere->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_TRUE(frame.lblClickHere->font().underline());
  EXPECT_EQ(frame.lblWelcome->font().pixelSize(), 29);
  EXPECT_EQ(frame.lblWelcomeShadow->palette().color(QPalette::WindowText), QColor(Qt::black));
  EXPECT_EQ(frame.lblWelcome->palette().color(QPalette::WindowText), QColor(Qt::white));
}

TEST(TFrameWelcomeScreen, SwitchesBetweenWelcomeAndEmptyFolderLine) {
  TFrameWelcomeScreen frame;
  frame.show();
  EXPECT_TRUE(frame.imgBackground->pixmap().isNull());  // drawn only once the frame is painted
  // grab() renders the frame into a pixmap before it returns, so the background is drawn here
  // without waiting for the event loop.
  frame.grab();
  EXPECT_FALSE(frame.imgBackground->pixmap().isNull());
  for (QWidget* part : WelcomeContent(frame)) EXPECT_TRUE(part->isVisible()) << part->objectName().toStdString();
  EXPECT_FALSE(frame.lblEmptyFolder->isVisible());

  frame.SetEmptyFolder(true);
  for (QWidget* part : WelcomeContent(frame)) EXPECT_FALSE(part->isVisible()) << part->objectName().toStdString();
  EXPECT_TRUE(frame.lblEmptyFolder->isVisible());
  EXPECT_TRUE(frame.imgBackground->isVisible());

  // The same value again changes nothing, even a part shown by hand in between.
  frame.lblBrowse->show();
  frame.SetEmptyFolder(true);
  EXPECT_TRUE(frame.lblBrowse->isVisible());

  frame.SetEmptyFolder(false);
  for (QWidget* part : WelcomeContent(frame)) EXPECT_TRUE(part->isVisible()) << part->objectName().toStdString();
  EXPECT_FALSE(frame.lblEmptyFolder->isVisible());
  EXPECT_TRUE(frame.imgBackground->isVisible());
}

TEST(TFrameWelcomeScreen, TheColumnFollowsTheCentreAndTheEmptyLineStaysCentred) {
  TFrameWelcomeScreen frame;
  // Sized before it is shown, so that the rectangles saved below are the baseline that the second
  // resize is compared with.
  frame.resize(628, 438);
  frame.show();
  const QRect welcome = frame.lblWelcome->geometry();
  const QRect clickHere = frame.lblClickHere->geometry();
  const QRect preview = frame.imgPreview->geometry();
  // The title and its shadow one pixel above; the icon to the title's left; the links indented by 10 under it.
  EXPECT_EQ(frame.lblWelcomeShadow->pos(), welcome.topLeft() - QPoint(0, 1));
  // QRect::right() is left + width - 1, so a strict comparison lets the icon touch the title but
  // not overlap it.
  EXPECT_LT(frame.imgIcon->geometry().right(), welcome.left());
  EXPECT_EQ(clickHere.left(), welcome.left() + 10);
  EXPECT_EQ(frame.lblBrowse->x(), welcome.left() + 10);
  // bottom() is the last row inside the rectangle, so + 1 gives the first free row; the 3, 30 and
  // 20 are the gaps between the lines.
  EXPECT_EQ(frame.lblDescription->y(), welcome.bottom() + 1 + 3);
  EXPECT_EQ(clickHere.top(), frame.lblDescription->geometry().bottom() + 1 + 30);
  EXPECT_EQ(frame.lblBrowse->y(), clickHere.bottom() + 1 + 20);
  EXPECT_EQ(preview.topLeft(), QPoint(welcome.left(), 438 / 2 + 40));
  EXPECT_EQ(frame.imgBackground->geometry(), frame.rect());

  frame.resize(828, 538);
  // The frame grew by 200 by 100, so its centre moved by 100 and 50 and the column moves with it.
  // The links keep their indent: 10 + 100 = 110.
  EXPECT_EQ(frame.lblWelcome->x(), welcome.left() + 100);
  EXPECT_EQ(frame.lblWelcome->y(), welcome.top() + 50);
  EXPECT_EQ(frame.lblBrowse->x(), welcome.left() + 110);
  EXPECT_EQ(frame.imgPreview->pos(), QPoint(welcome.left() + 100, 538 / 2 + 40));
  EXPECT_EQ(frame.imgBackground->geometry(), frame.rect());
  const QRect line = frame.lblEmptyFolder->geometry();
  EXPECT_LE(std::abs(line.center().x() - 828 / 2), 1);
  EXPECT_LE(std::abs(line.center().y() - 538 / 2), 1);
}

TEST(TFrameWelcomeScreen, LinksReportTheirClicks) {
  TFrameWelcomeScreen frame;
  int opened = 0;
  int browsed = 0;
  frame.lblClickHere->OnClick = [&opened](QObject*) { ++opened; };
  frame.lblBrowse->OnClick = [&browsed](QObject*) { ++browsed; };
  frame.show();
  // One click on the first link and two on the second, so that swapped callbacks would be noticed
  // as 2 and 1.
  QTest::mouseClick(frame.lblClickHere, Qt::LeftButton);
  QTest::mouseClick(frame.lblBrowse, Qt::LeftButton);
  QTest::mouseClick(frame.lblBrowse, Qt::LeftButton);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(browsed, 2);
}

// On a screen scaled by 2 the drawn camera keeps its size and is drawn at the screen's pixels: its round outline
// steps inside pairs of device pixels, which a picture drawn at view pixels and shown doubled never does.
TEST(TFrameWelcomeScreen, OnAScaledScreenThePicturesAreDrawnAtTheScreensPixels) {
  if (!ScaledScreen::IsInner()) {
    ScaledScreen::RunInner();
    return;
  }
  TFrameWelcomeScreen frame;
  EXPECT_EQ(frame.imgIcon->size(), QSize(55, 55));
  const QImage icon = frame.imgIcon->pixmap().toImage();
  // 55 view pixels at a scale of 2 make 110 device pixels. The test stops here on any other size,
  // since the scan below relies on two device columns for each view pixel.
  ASSERT_EQ(icon.size(), QSize(110, 110));
  int splitPairs = 0;
  // x moves in steps of 2, so each pair holds the two device columns of one view pixel. Pairs
  // starting at an odd x would straddle two view pixels and could differ even in a doubled
  // picture.
  for (int y = 0; y < icon.height(); ++y)
    for (int x = 0; x + 1 < icon.width(); x += 2) splitPairs += icon.pixel(x, y) != icon.pixel(x + 1, y);
  EXPECT_GT(splitPairs, 0);
}
