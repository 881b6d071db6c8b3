#include "controls/files/TJIXTBItem.h"
#include "controls/files/TJIXThumbTread.h"
#include "controls/files/TJIXThumbnailBrowser.h"
#include "externals/imaging/codecs/Thumbnailer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

// How long the thumbnail browser takes from being sent to a folder of 2,000 camera-sized JPEGs to showing the
// thumbnails of its first screen, against the engine's thumbnailer run over just those files. The ratio is what
// counts; the target is at most 2.
namespace {

constexpr int kFiles = 2000;

struct CameraFolder {
  QTemporaryDir dir;
  CameraFolder() {
    QImage picture(4000, 3000, QImage::Format_RGB32);
    QPainter p(&picture);
    QLinearGradient gradient(0, 0, 4000, 3000);
    gradient.setColorAt(0, Qt::darkBlue);
    gradient.setColorAt(1, Qt::yellow);
    p.fillRect(picture.rect(), gradient);
    p.end();
    const QString first = dir.filePath("IMG_0000.jpg");
    picture.save(first, "JPEG", 90);
    for (int i = 1; i < kFiles; ++i) QFile::copy(first, dir.filePath(QString("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'))));
  }
};

CameraFolder& Folder() {
  static CameraFolder folder;
  return folder;
}

bool FirstScreenDone(TJIXThumbnailBrowser& browser, int& visible) {
  const TJIXListItem* first = browser.Strip()->FirstVisibleItem();
  const TJIXListItem* last = browser.Strip()->LastVisibleItem();
  if (!first || !last) return false;
  visible = last->Index - first->Index + 1;
  for (int i = first->Index; i <= last->Index; ++i)
    if (!browser.Entry(i)->IsFolder && browser.Entry(i)->Thumbnail.isNull()) return false;
  return true;
}

void BM_FirstScreenOfThumbnails(benchmark::State& state) {
  CameraFolder& folder = Folder();
  double browserSeconds = 0, baselineSeconds = 0;
  for (auto _ : state) {
    TJIXThumbnailBrowser browser;
    browser.SetViewStyle(tbbPreviewLeft);
    browser.SetMetrics(96, 72, 10, 10, 110);
    browser.resize(900, 700);
    browser.show();
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    browser.SetDirectory(folder.dir.path());
    state.counters["fill_ms"] = timer.nsecsElapsed() / 1e6;
    browser.Strip()->repaint();
    int visible = 0;
    if (!QTest::qWaitFor([&] { return FirstScreenDone(browser, visible); }, 120000)) state.SkipWithError("timed out");
    browserSeconds += timer.nsecsElapsed() / 1e9;

    timer.restart();
    const TJIXListItem* first = browser.Strip()->FirstVisibleItem();
    for (int i = first->Index; i < first->Index + visible; ++i) {
      const QImage thumb = vek::LoadThumbnail(QString(folder.dir.filePath("IMG_%1.jpg")).arg(i - first->Index, 4, 10, QLatin1Char('0')), 96);
      benchmark::DoNotOptimize(thumb.constBits());
    }
    baselineSeconds += timer.nsecsElapsed() / 1e9;
    state.counters["first_screen_cells"] = visible;
  }
  state.counters["ratio_to_thumbnailer"] = browserSeconds / baselineSeconds;
}
BENCHMARK(BM_FirstScreenOfThumbnails)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// How long an incremental refresh of a folder of 20,000 pictures takes when one picture was added (what a watcher
// notice of a new file runs) against filling the browser with that folder. The ratio is what counts; the target is
// at most 1.
void BM_IncrementalRefreshOfAHugeFolder(benchmark::State& state) {
  QTemporaryDir dir;
  for (int i = 0; i < 20000; ++i) QFile(dir.filePath(QString("IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0')))).open(QIODevice::WriteOnly);
  double fillSeconds = 0, refreshSeconds = 0;
  int added = 0;
  for (auto _ : state) {
    TJIXThumbnailBrowser browser;
    browser.resize(900, 700);
    browser.show();
    QElapsedTimer timer;
    timer.start();
    browser.SetDirectory(dir.path());
    fillSeconds += timer.nsecsElapsed() / 1e9;
    QFile(dir.filePath(QString("new_%1.jpg").arg(added++))).open(QIODevice::WriteOnly);
    timer.restart();
    browser.Refresh(false, true);
    refreshSeconds += timer.nsecsElapsed() / 1e9;
  }
  state.counters["ratio_refresh_to_fill"] = refreshSeconds / fillSeconds;
}
BENCHMARK(BM_IncrementalRefreshOfAHugeFolder)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
