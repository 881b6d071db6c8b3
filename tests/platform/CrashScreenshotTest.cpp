#include "platform/crash/CrashScreenshot.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Paints a small picture stretched smoothly over the whole window, as the skin does with its frames: large enough that
// Qt shares the work out to its worker threads.
class StretchedPictureWindow : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QImage tile(64, 64, QImage::Format_ARGB32_Premultiplied);
    tile.fill(QColor(20, 160, 40));
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(rect()), tile, QRectF(tile.rect()));
  }
};

// The picture after a crash is taken in a forked copy of the process, which has none of Qt's worker threads; while the
// pool believes its idle threads are waiting, painting anew would hand them work and wait for ever.
TEST(CrashScreenshotTest, AForkedCopyTakesThePictureWhileThePoolHasIdleThreads) {
  QSemaphore ran;
  QThreadPool::globalInstance()->start([&ran] { ran.release(); });
  ran.acquire();
  StretchedPictureWindow window;
  window.setGeometry(40, 30, 900, 700);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QCoreApplication::processEvents();

  QTemporaryDir folder;
  const QByteArray path = QFile::encodeName(folder.filePath("shot.png"));
  ASSERT_TRUE(CrashScreenshot::SaveDetached(path.constData(), 10000)) << "the copy was stopped or failed";
  const QImage shot(QFile::decodeName(path));
  ASSERT_EQ(shot.size(), QSize(900, 700));
  EXPECT_EQ(shot.pixelColor(450, 350), QColor(20, 160, 40));
  struct stat info {};
  ASSERT_EQ(::stat(path.constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

}  // namespace
