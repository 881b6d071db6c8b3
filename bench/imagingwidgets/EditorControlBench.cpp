// Benchmarks of the editor control, driven offscreen on a 24 MP picture, each reported against a baseline measured
// in the same run (see the "ratio" counters):
// - one frame of a slider drag on a fitted picture: the write, the engine's screen-sized render and the control's
//   paint, against one pass of a lookup table over a buffer of the same size (the least any frame can cost);
// - one panning step at 100 % while the full-resolution render is not there: the tiles that come into view
//   rendered and painted, against the same slider frame; "tiles" counts the tiles rendered per step.

#include "../imaging/ImagingBenchFixtures.h"

#include "externals/activexctrls/ICommand.h"
#include "externals/activexctrls/ICommandParam.h"
#include "externals/activexctrls/IViewSettings.h"
#include "externals/imaging/core/ImageEditorEngine.h"
#include "externals/imaging/core/ParameterTable.h"
#include "externals/imaging/widgets/ImageEditorWidget.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <sys/resource.h>

#include <vector>

namespace {

using vek::editor::ImageEditorWidget;

constexpr QSize kControl(1400, 900);

// CPU seconds of all the process's threads: with the machine shared, time per frame times cores busy is the
// figure that carries over to an idle machine.
double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double g_lutSeconds = 0;

const QTemporaryDir& Folder() {
  static QTemporaryDir dir;
  return dir;
}

ICommandParam* Exposure(IImageEditor* editor) {
  ICommand* c = editor->GetBackgroundCommand();
  for (int i = 0; i < c->GetParamsCount(); ++i)
    if (c->GetParam(i)->GetName() == QLatin1String("Explosure")) return c->GetParam(i);
  return nullptr;
}

// One control with the picture open, shared by the benchmarks (opening 24 MP takes a while).
ImageEditorWidget& Control() {
  static ImageEditorWidget* control = [] {
    auto* w = new ImageEditorWidget;
    w->resize(kControl);
    w->show();
    const QString path = bench::WriteJpeg(Folder(), QStringLiteral("photo.jpg"), 7);
    w->Editor()->Open(path);
    w->FlushRendering();
    return w;
  }();
  return *control;
}

void WaitUntilIdle(ImageEditorWidget& w) {
  w.FlushRendering();
  while (w.Engine().IsBusy() || w.Tiles().IsWorking()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

void Fit(ImageEditorWidget& w) {
  w.Editor()->GetViewSettings()->SetZoomToWindow(true);
  w.Editor()->GetViewSettings()->Refresh();
}

void BM_LutPassBaseline(benchmark::State& state) {
  ImageEditorWidget& w = Control();
  Fit(w);
  const QImage preview = w.Engine().PreviewImage();
  std::vector<quint32> in(size_t(preview.width()) * preview.height(), 0x80604020u), out(in.size());
  std::vector<quint8> lut(256);
  for (int i = 0; i < 256; ++i) lut[i] = quint8(255 - i);
  QElapsedTimer timer;
  qint64 total = 0;
  int passes = 0;
  for (auto _ : state) {
    timer.start();
    for (size_t i = 0; i < in.size(); ++i) {
      const quint32 p = in[i];
      out[i] = 0xFF000000u | quint32(lut[(p >> 16) & 0xFF]) << 16 | quint32(lut[(p >> 8) & 0xFF]) << 8 | lut[p & 0xFF];
    }
    benchmark::DoNotOptimize(out.data());
    total += timer.nsecsElapsed();
    ++passes;
  }
  state.counters["pixels"] = double(in.size());
  g_lutSeconds = total / 1e9 / std::max(1, passes);
}

double g_frameSeconds = 0;

void BM_SliderDragFrame(benchmark::State& state) {
  ImageEditorWidget& w = Control();
  Fit(w);
  WaitUntilIdle(w);
  ICommandParam* exposure = Exposure(w.Editor());
  int step = 0;
  QElapsedTimer timer;
  qint64 total = 0;
  int frames = 0;
  const double cpu0 = ProcessCpuSeconds();
  for (auto _ : state) {
    timer.start();
    exposure->SetValue((step++ % 40) * 5 - 100);
    QCoreApplication::processEvents();  // the engine's render of the change
    w.repaint();
    total += timer.nsecsElapsed();
    ++frames;
  }
  g_frameSeconds = total / 1e9 / std::max(1, frames);
  state.counters["ms_per_frame"] = g_frameSeconds * 1e3;
  state.counters["cpu_ms_per_frame_all_threads"] = (ProcessCpuSeconds() - cpu0) * 1e3 / std::max(1, frames);
  if (g_lutSeconds > 0) state.counters["ratio_to_lut_pass"] = g_frameSeconds / g_lutSeconds;
  state.counters["preview_pixels"] = double(w.Engine().PreviewImage().width()) * w.Engine().PreviewImage().height();
  WaitUntilIdle(w);
}

void BM_PanStepAt100WhileBusy(benchmark::State& state) {
  ImageEditorWidget& w = Control();
  IViewSettings* view = w.Editor()->GetViewSettings();
  w.SetFullRenderDrawing(false);  // as while the full-resolution render of a change is under way
  view->SetZoomToWindow(false);
  view->SetZoom(1.0);
  double x = 1500;
  view->SetProperty(QStringLiteral("CenterX"), x);
  view->SetProperty(QStringLiteral("CenterY"), 2000.0);
  view->Refresh();
  w.repaint();
  WaitUntilIdle(w);
  const int before = w.Tiles().RenderedCount();
  int steps = 0;
  QElapsedTimer timer;
  qint64 total = 0;
  for (auto _ : state) {
    timer.start();
    x += 128;
    if (x > 4500) x = 1500;
    view->SetProperty(QStringLiteral("CenterX"), x);
    view->Refresh();
    w.repaint();
    while (w.Tiles().IsWorking()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    w.repaint();
    total += timer.nsecsElapsed();
    ++steps;
  }
  const double seconds = total / 1e9 / std::max(1, steps);
  state.counters["ms_per_step"] = seconds * 1e3;
  state.counters["tiles"] = double(w.Tiles().RenderedCount() - before) / std::max(1, steps);
  if (g_frameSeconds > 0) state.counters["ratio_to_slider_frame"] = seconds / g_frameSeconds;
  w.SetFullRenderDrawing(true);
  Fit(w);
}

}  // namespace

BENCHMARK(BM_LutPassBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SliderDragFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(60);
BENCHMARK(BM_PanStepAt100WhileBusy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
