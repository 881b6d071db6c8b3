#include "controls/TJIXDocumentView.h"

#include "common/ScaledScreen.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(DocumentViewTest, WheelNotchesStopAtZeroAndStayWithinMaxStep) {
  TJIXDocumentView view;
  view.SetMaxStep(3);
  view.ScrollSpeed = 1;
  QList<int> speeds;
  for (int notch = 0; notch < 6; ++notch) {
    view.UpdateScrollSpeed(-1);
    speeds.append(view.ScrollSpeed);
  }
  // 0 stops, the next notch on is swallowed, then -1 ... never beyond -MaxStep.
  EXPECT_EQ(speeds, (QList<int>{0, 0, -1, -2, -3, -3}));
}

TEST(DocumentViewTest, AForwardNotchFromAStopScrollsForward) {
  TJIXDocumentView view;
  view.ScrollSpeed = 1;
  view.UpdateScrollSpeed(-1);
  ASSERT_EQ(view.ScrollSpeed, 0);
  view.UpdateScrollSpeed(1);
  EXPECT_EQ(view.ScrollSpeed, 1);
}

TEST(DocumentViewTest, MaxStepOfZeroOrLessKeepsTheOldValue) {
  TJIXDocumentView view;
  view.SetMaxStep(0);
  view.SetMaxStep(-4);
  EXPECT_EQ(view.MaxStep(), 30);
}

class ScrollingDocumentTest : public ::testing::Test {
 protected:
  QTemporaryDir folder;
  TJIXDocumentView view;

  void SetUp() override {
    const QString path = folder.filePath("credits.rtf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1\\ansi First line\\par Second line\\par Third line\\par}");
    file.close();
    view.resize(200, 100);
    view.show();
    view.FileName = path;
  }
};

TEST_F(ScrollingDocumentTest, TheDocumentStartsBelowTheViewAndMovesUpAtItsSpeed) {
  view.ScrollSpeed = 16;
  view.Execute();
  ASSERT_TRUE(view.Scrolling());
  EXPECT_EQ(view.ScrollOffset(), -100.0);
  EXPECT_GT(view.DocumentHeight(), 10);
  for (int tick = 0; tick < 40; ++tick) view.TimerEvent();  // one second
  EXPECT_NEAR(view.ScrollOffset(), -84.0, 1e-9);
  view.Execute();
  EXPECT_NEAR(view.ScrollOffset(), -84.0, 1e-9) << "a running view neither reloads nor restarts";
}

TEST_F(ScrollingDocumentTest, TheDocumentComesInAgainFromTheOtherSide) {
  view.Execute();
  view.ScrollSpeed = 16;
  view.SetScrollOffset(view.DocumentHeight() - 0.1);
  view.TimerEvent();
  EXPECT_EQ(view.ScrollOffset(), -100.0);
  view.ScrollSpeed = -16;
  view.SetScrollOffset(-99.9);
  view.TimerEvent();
  EXPECT_EQ(view.ScrollOffset(), double(view.DocumentHeight()));
}

TEST_F(ScrollingDocumentTest, TheTextIsDrawnOverTheBackground) {
  QImage blue(10, 10, QImage::Format_RGB32);
  blue.fill(Qt::blue);
  view.SetPictureBack(blue);
  view.Execute();
  view.SetScrollOffset(-1.5);
  view.ScrollSpeed = 40;
  view.TimerEvent();  // to row 0: the first line at the top
  const QImage& frame = view.Composite();
  int ink = 0;
  int ground = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < frame.width(); ++x) {
      const QRgb pixel = frame.pixel(x, y) & 0xFFFFFF;
      if (pixel == 0x0000FF) ++ground;
      else if (qGray(pixel) < 60) ++ink;
    }
  EXPECT_GT(ink, 10);
  EXPECT_GT(ground, ink) << "white around the letters lets the background through";
}

TEST_F(ScrollingDocumentTest, APictureMadeForAScaledScreenIsCentredByItsViewSize) {
  QImage sharp(40, 20, QImage::Format_RGB32);  // 20 x 10 view pixels
  sharp.fill(Qt::blue);
  sharp.setDevicePixelRatio(2.0);
  view.SetPictureStretch(false);
  view.SetPictureBack(sharp);
  view.Execute();
  const QImage& frame = view.Composite();
  const qreal ratio = frame.devicePixelRatio();
  const auto at = [&](int x, int y) { return frame.pixel(QPoint(x, y) * ratio) & 0xFFFFFF; };
  // The view is 200 x 100: the picture covers 90..109 across and 45..54 down.
  EXPECT_EQ(at(90, 45), 0x0000FFu);
  EXPECT_EQ(at(109, 54), 0x0000FFu);
  EXPECT_EQ(at(89, 50), 0xFFFFFFu);
  EXPECT_EQ(at(100, 44), 0xFFFFFFu);
}

TEST_F(ScrollingDocumentTest, ResizingWhileScrollingKeepsTheRelativePlace) {
  view.Execute();
  const double half = view.DocumentHeight() / 2.0;
  view.SetScrollOffset(half);
  view.resize(100, 100);  // narrower: the text wraps onto more rows
  EXPECT_NEAR(view.ScrollOffset() / view.DocumentHeight(), 0.5, 1e-9);
}

// The same letter, l with stroke, stored as a byte of two code pages: each document names its own character set,
// and both read as that letter (in Western European, the bytes would be two other letters).
TEST(DocumentViewTest, TheDocumentIsReadInTheCharacterSetItNames) {
  QTemporaryDir folder;
  const auto firstRow = [&](const char* name, const QByteArray& rtf) {
    QFile file(folder.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(rtf);
    file.close();
    TJIXDocumentView view;
    view.resize(200, 60);
    view.show();
    view.FileName = file.fileName();
    view.Execute();
    view.SetScrollOffset(-1.5);
    view.ScrollSpeed = 40;
    view.TimerEvent();
    return view.Composite().copy();
  };
  const QImage centralEuropean = firstRow("a.rtf", "{\\rtf1{\\fonttbl{\\f0\\fcharset238 Arial;}}\\f0 x\\'b3x\\par}");
  const QImage baltic = firstRow("b.rtf", "{\\rtf1{\\fonttbl{\\f0\\fcharset186 Arial;}}\\f0 x\\'f9x\\par}");
  const QImage western = firstRow("c.rtf", "{\\rtf1\\ansi x\\'b3x\\par}");
  ASSERT_FALSE(centralEuropean.isNull());
  EXPECT_EQ(centralEuropean, baltic);
  EXPECT_NE(centralEuropean, western);
}

TEST(DocumentViewTest, WithoutADocumentTheFirstTickStops) {
  TJIXDocumentView view;
  view.FileName = "/nonexistent/credits.rtf";
  view.Execute();
  view.TimerEvent();
  EXPECT_FALSE(view.Scrolling());
}

// On a screen scaled by 2 the text is drawn at the screen's own pixels: the letters' edges fall inside pairs of
// device pixels, which text drawn at the control's pixels and shown doubled never has.
TEST_F(ScrollingDocumentTest, OnAScaledScreenTheTextIsDrawnAtTheScreensOwnPixels) {
  if (!ScaledScreen::IsInner()) {
    ScaledScreen::RunInner();
    return;
  }
  view.Execute();
  view.SetScrollOffset(-1.5);
  view.ScrollSpeed = 40;
  view.TimerEvent();
  const QImage& frame = view.Composite();
  ASSERT_EQ(frame.size(), QSize(400, 200));
  int ink = 0, splitPairs = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < frame.width(); x += 2) {
      ink += qGray(frame.pixel(x, y)) < 60;
      splitPairs += frame.pixel(x, y) != frame.pixel(x + 1, y);
    }
  EXPECT_GT(ink, 10);
  EXPECT_GT(splitPairs, 0);
  EXPECT_LT(view.DocumentHeight(), 100) << "three lines, measured in the control's pixels";
}

}  // namespace
