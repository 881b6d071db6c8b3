// The histogram and the navigator following an edit, on a 24 MP JPEG in a 1920 x 1080 image viewer frame,
// against the fitted render the same edit costs (an adjustment changed at fit: the editor renders the picture at
// the view's size). Following means what the owner does after each change: the editor's histogram fetched and
// given to the histogram frame as four series and drawn, and the editor's thumbnail given to the navigator with
// the view rectangle and drawn. Goal: a small fraction of the fitted render, so both can follow a slider drag.

#include <benchmark/benchmark.h>

#include <numeric>

#include "EditingBenchFixtures.h"
#include "editing/HistogrammFrame.h"
#include "editing/Navigator.h"

namespace {

using bench::Clock;
using bench::Seconds;

const QString& Jpeg() {
  static QTemporaryDir dir;
  static const QString path = bench::WriteJpeg(dir, QStringLiteral("follow.jpg"), 11);
  return path;
}

// What the owner does after each change: the histogram and the navigator brought up to date and drawn.
struct Followers {
  Followers() {
    histogramm.resize(316, 140);
    histogramm.show();
    navigatorRoom.resize(316, 200);
    navigatorRoom.show();
  }

  double FollowHistogram(TImageViewer& frame) {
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

  double FollowNavigator(TImageViewer& frame) {
    const auto t0 = Clock::now();
    navigator.SetThumbnail(frame.GetThumbnail());
    navigator.SetViewRect(0.25, 0.75, 0.25, 0.75);
    navigator.repaint();
    return Seconds(t0, Clock::now());
  }

  THistogramm histogramm;
  QWidget navigatorRoom;
  TNavigator navigator{&navigatorRoom};
};

void BM_FramesFollowAnEditAgainstAFittedRender(benchmark::State& state) {
  bench::OpenedViewer viewer(Jpeg());
  Followers followers;
  double fitted = 0, histogram = 0, navigator = 0;
  int k = 0;
  for (auto _ : state) {
    fitted += viewer.FittedRender(10 + ++k);
    viewer.Settle();
    const double h = followers.FollowHistogram(viewer.frame);
    const double n = followers.FollowNavigator(viewer.frame);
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
  state.counters["machine_load"] = bench::MachineLoad();
}
BENCHMARK(BM_FramesFollowAnEditAgainstAFittedRender)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);

}  // namespace
