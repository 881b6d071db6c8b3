// The histogram and the navigator following an edit, on a 24 MP JPEG in a 1920 x 1080 image viewer frame,
// against the fitted render the same edit costs (an adjustment changed at fit: the editor renders the picture at
// the view's size). Following means what the owner does after each change: the editor's histogram fetched and
// given to the histogram frame as four series and drawn, and the editor's thumbnail given to the navigator with
// the view rectangle and drawn. Goal: a small fraction of the fitted render, so both can follow a slider drag.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <chrono>
#include <cstdlib>
#include <numeric>

#include "../imaging/ImagingBenchFixtures.h"
#include "editing/HistogrammFrame.h"
#include "editing/ImageViewer.h"
#include "editing/Navigator.h"
#include "externals/activexctrls/ICommand.h"
#include "externals/activexctrls/ICommandParam.h"
#include "externals/imaging/core/ImageEditorEngine.h"
#include "externals/imaging/widgets/ImageEditorWidget.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

const QString& Jpeg() {
  static QTemporaryDir dir;
  static const QString path = bench::WriteJpeg(dir, QStringLiteral("follow.jpg"), 11);
  return path;
}

struct Editing {
  Editing() {
    frame.resize(1920, 1080);
    frame.show();
    histogramm.resize(316, 140);
    histogramm.show();
    navigatorRoom.resize(316, 200);
    navigatorRoom.show();
    control = qobject_cast<vek::editor::ImageEditorWidget*>(frame.ieMainImageControl);
    frame.Open(Jpeg());
    Settle();
    ICommand* background = frame.ieMainImage->GetBackgroundCommand();
    for (int i = 0; i < background->GetParamsCount(); ++i)
      if (background->GetParam(i)->GetName() == QLatin1String("Explosure")) exposure = background->GetParam(i);
  }

  void Settle() {
    auto* engine = qobject_cast<vek::editor::ImageEditorEngine*>(frame.ieMainImage);
    while (engine && engine->IsLoading()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents();
    control->FlushRendering();
    QCoreApplication::sendPostedEvents();
  }

  double FittedRender(int value) {
    const auto t0 = Clock::now();
    exposure->SetValue(value);
    QCoreApplication::sendPostedEvents();
    control->FlushRendering();
    return Seconds(t0, Clock::now());
  }

  double FollowHistogram() {
    const auto t0 = Clock::now();
    histogramm.ClearSeries();
    if (frame.UpdateHistogramm() && frame.GetHistogrammSize() > 0) {
      const int n = frame.GetHistogrammSize();
      const QVector<qint32>* channels[] = {&frame.GetHistogrammGreen(), &frame.GetHistogrammRed(),
                                           &frame.GetHistogrammBlue(), &frame.GetHistogrammGray()};
      qint64 sum = 0;
      for (const QVector<qint32>* channel : channels) {
        sum = std::accumulate(channel->begin(), channel->begin() + n, sum);
        histogramm.AddSeries(channel->data(), n, clGray, channel == channels[3] ? 180 : 255);
      }
      histogramm.SetMaxValue(long(sum * 5 / (qint64(n) * 4)));
    }
    histogramm.repaint();
    return Seconds(t0, Clock::now());
  }

  double FollowNavigator() {
    const auto t0 = Clock::now();
    navigator.SetThumbnail(frame.GetThumbnail());
    navigator.SetViewRect(0.25, 0.75, 0.25, 0.75);
    navigator.repaint();
    return Seconds(t0, Clock::now());
  }

  TImageViewer frame;
  THistogramm histogramm;
  QWidget navigatorRoom;
  TNavigator navigator{&navigatorRoom};
  vek::editor::ImageEditorWidget* control = nullptr;
  ICommandParam* exposure = nullptr;
};

void BM_FramesFollowAnEditAgainstAFittedRender(benchmark::State& state) {
  Editing editing;
  double fitted = 0, histogram = 0, navigator = 0;
  int k = 0;
  for (auto _ : state) {
    fitted += editing.FittedRender(10 + (++k % 2));
    editing.Settle();
    const double h = editing.FollowHistogram();
    const double n = editing.FollowNavigator();
    histogram += h;
    navigator += n;
    state.SetIterationTime(h + n);
  }
  const double n = double(state.iterations());
  state.counters["fitted_render_ms"] = fitted / n * 1000;
  state.counters["histogram_ms"] = histogram / n * 1000;
  state.counters["navigator_ms"] = navigator / n * 1000;
  state.counters["ratio"] = (histogram + navigator) / fitted;
  state.counters["goal_ratio"] = 0.2;
  double load[1] = {0.0};
  if (getloadavg(load, 1) == 1) state.counters["machine_load"] = load[0];
}
BENCHMARK(BM_FramesFollowAnEditAgainstAFittedRender)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);

}  // namespace
