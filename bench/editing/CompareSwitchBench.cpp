// Switching a compare layout on in the image viewer frame, on a 24 MP JPEG in a 1920 x 1080 frame, against a
// fitted render (an adjustment changed at fit: the editor renders the picture at the view's size). Each figure is
// printed beside its goal; the machine's load beside each ratio.
// - switching on up to the before pane drawn: the before picture read (from the file, or the editor's picture
//   without effects) and drawn fitted, the first time for a picture and again (goal: at most one fitted render);
// - the whole switch: also the editor's render at its new size, which is itself a fitted render.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QPixmap>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <utility>

#include "../imaging/ImagingBenchFixtures.h"
#include "editing/ImageViewer.h"
#include "externals/activexctrls/ICommand.h"
#include "externals/activexctrls/ICommandParam.h"
#include "externals/imaging/core/ImageEditorEngine.h"
#include "externals/imaging/media/BeforePictureReader.h"
#include "externals/imaging/widgets/ImageEditorWidget.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// CPU seconds of all the process's threads: on a loaded machine the wall time of a short step is mostly waiting
// for a core, while its CPU time is what it costs.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Wall and CPU seconds of one step.
struct Cost {
  double wall = 0, cpu = 0;
  Cost& operator+=(const Cost& c) {
    wall += c.wall;
    cpu += c.cpu;
    return *this;
  }
};

template <typename Step>
Cost Measure(Step step) {
  const auto t0 = Clock::now();
  const double c0 = CpuSeconds();
  step();
  return {Seconds(t0, Clock::now()), CpuSeconds() - c0};
}

void ReportLoad(benchmark::State& state) {
  double load[1] = {0.0};
  if (getloadavg(load, 1) == 1) state.counters["machine_load"] = load[0];
}

const QString& Jpeg() {
  static QTemporaryDir dir;
  static const QString path = bench::WriteJpeg(dir, QStringLiteral("compare.jpg"), 7);
  return path;
}

QPixmap FilledPixmap(QSize size) {
  QPixmap pixmap(size);
  pixmap.fill(Qt::black);
  return pixmap;
}

struct Viewer {
  Viewer() {
    frame.resize(1920, 1080);
    paneTarget = FilledPixmap(frame.size());
    frame.show();
    control = qobject_cast<vek::editor::ImageEditorWidget*>(frame.ieMainImageControl);
    frame.Open(Jpeg());
    Settle();
    // A picture being corrected: most adjustments on, as one step.
    const std::pair<const char*, int> values[] = {{"Brightness", 30}, {"Contrast", 15},   {"Red", 10},
                                                  {"Smart Saturation", 20}, {"Temperature", 12}, {"Fill Light", 60},
                                                  {"Recovery", 80}, {"Detailing", 40}, {"Smart Clarity", 35},
                                                  {"Smart Vibrance", 25}, {"Vignette Amount", -30}};
    ICommand* background = frame.ieMainImage->GetBackgroundCommand();
    background->StartChangingParamsGroup();
    for (int i = 0; i < background->GetParamsCount(); ++i) {
      ICommandParam* param = background->GetParam(i);
      if (param->GetName() == QLatin1String("Explosure")) exposure = param;
      for (const auto& [name, value] : values)
        if (param->GetName() == QLatin1String(name)) param->SetValue(value);
    }
    background->FinishChangingParamsGroup();
    Settle();
  }
  // Delivers what is queued: the whole picture of a staged open, the editor's render at the view's size and the
  // repaints.
  void Settle() {
    auto* engine = qobject_cast<vek::editor::ImageEditorEngine*>(frame.ieMainImage);
    while (engine && engine->IsLoading()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents();
    control->FlushRendering();
    QCoreApplication::sendPostedEvents();
  }
  // An adjustment at fit: the change, the editor's render at the view's size and its delivery. A value not rendered
  // since the open, as in OpenedViewer::FittedRender.
  Cost FittedRender(int value) {
    return Measure([&] {
      exposure->SetValue(value);
      QCoreApplication::sendPostedEvents();
    });
  }
  // The layout switched on, up to the before pane drawn; the editor's render at its new size is still queued. The
  // pane is drawn into a picture made once, as a window draws into its backing store: a picture made at each switch
  // (as grab() makes one) is paged in anew, which on this machine cost more than the switch itself.
  Cost SwitchOn(int layout) {
    return Measure([&] {
      frame.SetBeforeAfterView(true, layout);
      frame.ivBeforeImage->Widget()->render(&paneTarget);
    });
  }

  TImageViewer frame;
  QPixmap paneTarget;
  vek::editor::ImageEditorWidget* control = nullptr;
  ICommandParam* exposure = nullptr;
};

void BM_CompareBeforePaneAgainstAFittedRender(benchmark::State& state) {
  const bool fromEditor = state.range(0) != 0;
  Viewer viewer;
  viewer.frame.SetBeforeFromEditor(fromEditor);
  Cost fitted, first, again, whole;
  double decodes = 0;
  int k = 0;
  for (auto _ : state) {
    fitted += viewer.FittedRender(10 + ++k);
    viewer.Settle();
    // A picture the pane has not shown yet: a new reader, or a newly opened picture in the editor.
    viewer.frame.ifBeforeImage = std::make_unique<BeforePictureReader>();
    if (fromEditor) {
      viewer.frame.Open(Jpeg());
      viewer.Settle();
    }
    const Cost once = viewer.SwitchOn(1);
    const auto* reader = dynamic_cast<const BeforePictureReader*>(viewer.frame.ifBeforeImage.get());
    decodes += reader->DecodeCounts().scaled + reader->DecodeCounts().whole;
    viewer.Settle();
    viewer.frame.SetBeforeAfterView(false, 1);
    viewer.Settle();
    const Cost twice = viewer.SwitchOn(0);
    viewer.Settle();
    viewer.frame.SetBeforeAfterView(false, 0);
    viewer.Settle();
    first += once;
    again += twice;
    state.SetIterationTime(once.wall);
    whole += Measure([&] {
      viewer.frame.SetBeforeAfterView(true, 2);
      viewer.Settle();
    });
    viewer.frame.SetBeforeAfterView(false, 2);
    viewer.Settle();
  }
  const double n = double(state.iterations());
  state.counters["fitted_render_ms"] = fitted.wall / n * 1000;
  state.counters["first_switch_on_ms"] = first.wall / n * 1000;
  state.counters["again_switch_on_ms"] = again.wall / n * 1000;
  state.counters["whole_switch_ms"] = whole.wall / n * 1000;
  state.counters["file_decodes_per_first_switch"] = decodes / n;
  state.counters["ratio"] = first.wall / fitted.wall;
  state.counters["again_ratio"] = again.wall / fitted.wall;
  state.counters["switch_ratio"] = whole.wall / fitted.wall;
  // The same as CPU time over all threads: what the ratios are where nothing else wants the cores.
  state.counters["cpu_ratio"] = first.cpu / fitted.cpu;
  state.counters["again_cpu_ratio"] = again.cpu / fitted.cpu;
  state.counters["switch_cpu_ratio"] = whole.cpu / fitted.cpu;
  state.counters["goal_ratio"] = 1;
  ReportLoad(state);
}
BENCHMARK(BM_CompareBeforePaneAgainstAFittedRender)
    ->ArgName("from_editor")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
