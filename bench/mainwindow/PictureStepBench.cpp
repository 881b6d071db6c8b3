// Stepping Next through a folder of 24 MP JPEGs in the real main window: from the step until the editor has
// painted the next picture's first pixels, against the engine's own first pixels of the same picture in a bare
// engine. Goal: within 100 ms of the step.
//
// The picture-change timer is fired by hand at once: its 500 ms wait gathers a burst of steps into one open, and
// is the window's designed pause, not work. What is measured is everything the window does from the step on:
// the selection, the leave step, the open, the refresh of the panels and the first paint.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <algorithm>
#include <vector>

#include "../../tests/mainwindow/ManualFormTimer.h"
#include "../editing/EditingBenchFixtures.h"
#include "itemviews/layouts/OxbPhotoFileCollection.h"
#include "mainwindow/TViewEditForm.h"

namespace {

using bench::Clock;
using bench::Seconds;

constexpr int kPictures = 4;

const QTemporaryDir& Folder() {
  static QTemporaryDir dir;
  return dir;
}

const std::vector<QString>& Pictures() {
  static const std::vector<QString> paths = [] {
    std::vector<QString> written;
    for (int i = 0; i < kPictures; ++i)
      written.push_back(bench::WriteJpeg(Folder(), QStringLiteral("step%1.jpg").arg(i), 31 + i));
    return written;
  }();
  return paths;
}

// Notes the paints of one widget.
class PaintCounter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
  int paints = 0;
};

struct SteppingWindow {
  SteppingWindow() {
    TViewEditForm::Seams seams;
    seams.DataFolder = data.path();
    seams.ProgramFolder = data.path();
    seams.PicturesFolder = data.path();
    seams.Arguments = {QStringLiteral("kandra")};
    seams.Timers = [this](QObject*) {
      auto timer = std::make_unique<ManualFormTimer>();
      timers.push_back(timer.get());
      return timer;
    };
    form = std::make_unique<TViewEditForm>(nullptr, seams);
    form->show();
    form->resize(1920, 1200);
    form->FAskAboutChanges = false;
    form->OpenImage(Pictures().front());
    while (form->MainFileCollection->GetCount() < kPictures) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    Settle();
    control = form->frameImageViewer->ieMainImageControl;
    control->installEventFilter(&counter);
  }
  ~SteppingWindow() { form->FAskAboutChanges = false; }

  void Settle() {
    auto* engine = qobject_cast<vek::editor::ImageEditorEngine*>(form->frameImageViewer->ieMainImage);
    while (engine && engine->IsLoading()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    if (auto* widget = qobject_cast<vek::editor::ImageEditorWidget*>(control)) widget->FlushRendering();
    QCoreApplication::processEvents();
  }

  // One Next; seconds until the editor has painted the next picture, and the picture it opened.
  double Step(QString& opened) {
    const QString before = form->frameImageViewer->GetFileName();
    const int paints = counter.paints;
    const auto t0 = Clock::now();
    form->actNextImage->trigger();
    timers.front()->Fire();
    while ((counter.paints == paints || form->frameImageViewer->GetFileName() == before) &&
           Seconds(t0, Clock::now()) < 10)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    const double seconds = Seconds(t0, Clock::now());
    opened = form->frameImageViewer->GetFileName();
    return seconds;
  }

  QTemporaryDir data;
  std::vector<ManualFormTimer*> timers;
  std::unique_ptr<TViewEditForm> form;
  QWidget* control = nullptr;
  PaintCounter counter;
};

// The engine's own first pixels of a picture, for a view of the given size.
double EngineFirstPixels(const QString& path, QSize view) {
  vek::editor::ImageEditorEngine engine;
  engine.SetPreviewLimit(view);
  const auto t0 = Clock::now();
  engine.Open(path);
  const double seconds = Seconds(t0, Clock::now());
  engine.FlushRendering();
  return seconds;
}

void BM_NextPictureFirstPixelsInTheWindow(benchmark::State& state) {
  Pictures();
  SteppingWindow window;
  const QSize view = window.control->size();
  double step = 0, engine = 0, slowest = 0;
  for (auto _ : state) {
    QString opened;
    const double s = window.Step(opened);
    window.Settle();
    step += s;
    slowest = std::max(slowest, s);
    engine += EngineFirstPixels(opened, view);
    state.SetIterationTime(s);
  }
  const double n = double(state.iterations());
  state.counters["step_to_painted_ms"] = step / n * 1000;
  state.counters["slowest_step_ms"] = slowest * 1000;
  state.counters["goal_ms"] = 100;
  state.counters["engine_first_pixels_ms"] = engine / n * 1000;
  state.counters["window_share_ms"] = (step - engine) / n * 1000;
  state.counters["ratio"] = step / engine;
  state.counters["machine_load"] = bench::MachineLoad();
}
BENCHMARK(BM_NextPictureFirstPixelsInTheWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace
