#include "controls/folderbrowser/TspJIXFileViewer.h"
#include "platform/shellnamespace/ShellEnvironment.h"
#include "platform/skin/TspSkinCustomListView.h"
#include "platform/skin/TspSkinTreeView.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <memory>

// How long the browser takes from being sent to a folder of 10,000 files (or 10,000 sub-folders) to painting its
// first rows, against a plain read of the same folder's names. The ratio is what counts: the browser reads names,
// kinds and sort order off the GUI thread and the costly details only for the rows it paints.
namespace {

constexpr int kEntries = 10000;

struct BigFolders {
  QTemporaryDir dir;
  BigFolders() {
    QDir().mkpath(Path("home/files"));
    QDir().mkpath(Path("home/folders"));
    for (int i = 0; i < kEntries; ++i) {
      QFile(Path("home/files/picture%1.jpg").arg(i)).open(QIODevice::WriteOnly);
      QDir().mkdir(Path("home/folders/folder%1").arg(i));
    }
    ShellEnvironment::SetHomeFolder(Path("home"));
    ShellEnvironment::SetPicturesFolder(Path("home"));
    ShellEnvironment::SetFileSystemRoot(Path("home"));
  }
  QString Path(const char* rel) const { return dir.path() + QLatin1Char('/') + QLatin1String(rel); }
};

BigFolders& Fixture() {
  static BigFolders folders;
  return folders;
}

int PlainRead(const QString& path) {
  DIR* dir = ::opendir(QFile::encodeName(path).constData());
  int count = 0;
  while (dirent* entry = ::readdir(dir)) count += entry->d_name[0] != '.';
  ::closedir(dir);
  return count;
}

// Mean milliseconds of a plain read of the folder, the baseline of the ratio.
double PlainReadMs(const QString& path) {
  QElapsedTimer timer;
  timer.start();
  constexpr int kRuns = 5;
  for (int i = 0; i < kRuns; ++i) benchmark::DoNotOptimize(PlainRead(path));
  return timer.nsecsElapsed() / 1e6 / kRuns;
}

bool Settle(TspJIXFileViewer& browser) {
  QDeadlineTimer deadline(60000);
  while (browser.IsReading() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  QCoreApplication::processEvents();
  return !browser.IsReading();
}

void BM_PlainDirectoryRead(benchmark::State& state, const char* rel) {
  const QString path = Fixture().Path(rel);
  for (auto _ : state) benchmark::DoNotOptimize(PlainRead(path));
}

// The list shows the folder: time until its first rows are painted.
void BM_ListFirstPaint(benchmark::State& state) {
  TspJIXFileViewer browser;
  browser.resize(800, 600);
  browser.show();
  Settle(browser);
  const QString home = Fixture().Path("home"), files = Fixture().Path("home/files");
  const double baseline = PlainReadMs(files);
  double total = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    browser.SetPath(files);
    Settle(browser);
    browser.ListView()->CurrentView()->viewport()->repaint();
    total += timer.nsecsElapsed() / 1e6;
    state.PauseTiming();
    browser.SetPath(home);
    Settle(browser);
    state.ResumeTiming();
  }
  state.counters["ratio_to_plain_read"] = total / static_cast<double>(state.iterations()) / baseline;
}

// The tree opens a folder: time until its children are painted.
void BM_TreeExpandFirstPaint(benchmark::State& state) {
  TspJIXFileViewer browser;
  browser.resize(800, 600);
  browser.show();
  Settle(browser);
  const QString home = Fixture().Path("home"), folders = Fixture().Path("home/folders");
  const double baseline = PlainReadMs(folders);
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    browser.SetPath(folders);
    Settle(browser);
    QStandardItem* node = browser.SelectedNode();
    state.ResumeTiming();
    QElapsedTimer timer;
    timer.start();
    browser.TreeView()->SetExpanded(node, true);
    Settle(browser);
    browser.TreeView()->viewport()->repaint();
    total += timer.nsecsElapsed() / 1e6;
    state.PauseTiming();
    browser.TreeView()->SetExpanded(node, false);
    browser.SetPath(home);
    Settle(browser);
    state.ResumeTiming();
  }
  state.counters["ratio_to_plain_read"] = total / static_cast<double>(state.iterations()) / baseline;
}

}  // namespace

BENCHMARK_CAPTURE(BM_PlainDirectoryRead, files, "home/files")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PlainDirectoryRead, folders, "home/folders")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeExpandFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();
