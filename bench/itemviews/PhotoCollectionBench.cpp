#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <dirent.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "externals/imaging/codecs/Thumbnailer.h"
#include "itemviews/OxbAnimation.h"
#include "itemviews/OxbContainer.h"
#include "itemviews/OxbTickTimer.h"
#include "itemviews/layouts/ImageFileItemView.h"
#include "itemviews/layouts/OxbFileFilters.h"
#include "itemviews/layouts/OxbImageFileItem.h"
#include "itemviews/layouts/OxbPhotoFileCollection.h"
#include "itemviews/layouts/OxbWrappedLineView.h"

// The photo collection against plain baselines of the same run:
// - listing a folder of 10,000 pictures (items made, first frame of the grid painted, no thumbnails yet) against a
//   bare read of the folder's names (readdir) and against a read sorted by name with the files' details
//   (QDir::entryInfoList); the goal is at most 3 times;
// - the thumbnails of a folder of camera-size JPEGs (VEK_BENCH_PHOTOS files, 16 by default, of 6000 x 4000) arriving
//   through the collection's worker against the engine's thumbnailer run over the same files one by one; the goal
//   is at most 1.5 times, with the longest stall of the GUI thread reported beside it.
namespace {

// Idle comes when the benchmark says so, not 560 ms later.
class SteppedTimer : public IOxbTickTimer {
 public:
  int Interval() const override { return m_interval; }
  void SetInterval(int ms) override { m_interval = std::max(1, ms); }
  bool Enabled() const override { return m_enabled; }
  void SetEnabled(bool value) override { m_enabled = value; }
  void Tick() {
    if (m_enabled && OnTimer) OnTimer(this);
  }

 private:
  int m_interval = 80;
  bool m_enabled = false;
};

struct PhotoGrid {
  PhotoGrid()
      : factory([this] {
          auto timer = std::make_unique<SteppedTimer>();
          ticks = timer.get();
          return timer;
        }) {
    collection.Filters()->SetShowFolders(false);
    grid.SetItemWidth(150);
    grid.SetItemHeight(150);
    painter.SetLayout(OxbStandardListItemView::lThumbText);
    painter.SetThumbAlignment(OxbStandardListItemView::taThumbTop);
    painter.SetThumbSize(-80);
    container.resize(1920, 1080);
    container.SetView(&grid);
    container.SetItemView(&painter);
    container.SetCollection(&collection);
  }
  ~PhotoGrid() {
    container.SetCollection(nullptr);
    container.SetItemView(nullptr);
    container.SetView(nullptr);
  }
  void MakeIdle() {
    for (int i = 0; i < 8 && ticks; ++i) ticks->Tick();
  }
  int Waiting() const {
    int waiting = 0;
    for (int i = 0; i < collection.GetCount(); ++i) {
      const auto* item = dynamic_cast<const OxbImageFileItem*>(collection.GetItem(i));
      if (item && !item->GraphicContainer() && !item->SkipLoadingThumbnail()) ++waiting;
    }
    return waiting;
  }

  SteppedTimer* ticks = nullptr;
  OxbAnimationManager::ScopedTimerFactory factory;
  OxbPhotoFileCollection collection;
  OxbContainer container;
  OxbWrappedLineView grid;
  ImageFileItemView painter;
};

int BareDirectoryRead(const QString& folder) {
  int count = 0;
  DIR* dir = ::opendir(QFile::encodeName(folder).constData());
  if (!dir) return 0;
  while (dirent* entry = ::readdir(dir)) count += entry->d_name[0] != '.';
  ::closedir(dir);
  return count;
}

double Ms(const std::function<void()>& work) {
  QElapsedTimer timer;
  timer.start();
  work();
  return timer.nsecsElapsed() / 1e6;
}

void BM_ListFolderOf10000(benchmark::State& state) {
  QTemporaryDir dir;
  for (int i = 0; i < 10000; ++i) {
    QFile file(QDir(dir.path()).filePath(QStringLiteral("IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0'))));
    file.open(QIODevice::WriteOnly);
  }
  PhotoGrid grid;
  auto list = [&] {
    grid.collection.SetDirectory(QString());
    grid.collection.SetDirectory(dir.path());
    grid.container.Paint();
  };
  for (auto _ : state) list();
  double bare = 1e9, sortedRead = 1e9, listed = 1e9;
  for (int run = 0; run < 5; ++run) {
    bare = std::min(bare, Ms([&] { benchmark::DoNotOptimize(BareDirectoryRead(dir.path())); }));
    sortedRead = std::min(sortedRead, Ms([&] {
      benchmark::DoNotOptimize(QDir(dir.path()).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase).size());
    }));
    listed = std::min(listed, Ms(list));
  }
  state.counters["items"] = grid.collection.GetCount();
  state.counters["bare_ms"] = bare;
  state.counters["listed_ms"] = listed;
  state.counters["sorted_read_ms"] = sortedRead;
  state.counters["listed_over_bare"] = listed / bare;
  state.counters["listed_over_sorted_read"] = listed / sortedRead;
}
BENCHMARK(BM_ListFolderOf10000)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ThumbnailsOfCameraJpegs(benchmark::State& state) {
  const int count = qEnvironmentVariableIsSet("VEK_BENCH_PHOTOS") ? qEnvironmentVariableIntValue("VEK_BENCH_PHOTOS") : 16;
  QTemporaryDir dir;
  QImage picture(6000, 4000, QImage::Format_RGB32);
  {
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 6000, 4000);
    gradient.setColorAt(0, Qt::darkBlue);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(picture.rect(), gradient);
    QRandomGenerator random(7);
    for (int i = 0; i < 3000; ++i)
      painter.fillRect(random.bounded(6000), random.bounded(4000), 40, 40, QColor::fromRgb(random.generate()));
  }
  QStringList files;
  for (int i = 0; i < count; ++i) {
    files << QDir(dir.path()).filePath(QStringLiteral("DSC_%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
    picture.save(files.back(), "JPEG", 90);
  }
  picture = QImage();
  // The engine's first decode sets up what every later one shares; neither side below should pay for it.
  benchmark::DoNotOptimize(vek::LoadThumbnail(files.front(), 150).constBits());

  double collectionMs = 0, stallMs = 0;
  for (auto _ : state) {
    PhotoGrid grid;
    grid.collection.SetDirectory(dir.path());
    grid.container.Paint();
    grid.MakeIdle();
    QElapsedTimer total, step;
    total.start();
    stallMs = 0;
    while (grid.Waiting() > 0 && total.elapsed() < 600000) {
      step.start();
      grid.container.Paint();
      QCoreApplication::processEvents();
      stallMs = std::max(stallMs, step.nsecsElapsed() / 1e6);
    }
    collectionMs = total.nsecsElapsed() / 1e6;
  }
  // The same thumbnails straight from the engine, one file after another.
  const double engineMs = Ms([&] {
    for (const QString& file : files) benchmark::DoNotOptimize(vek::LoadThumbnail(file, 150).constBits());
  });
  state.counters["files"] = count;
  state.counters["collection_ms"] = collectionMs;
  state.counters["engine_ms"] = engineMs;
  state.counters["collection_over_engine"] = collectionMs / engineMs;
  state.counters["longest_gui_stall_ms"] = stallMs;
}
BENCHMARK(BM_ThumbnailsOfCameraJpegs)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
