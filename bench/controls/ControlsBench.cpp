#include <benchmark/benchmark.h>

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QApplication>

#include "controls/TSkinData.h"
#include "controls/jix/TJIXEditTrackBar.h"
#include "controls/jix/TJIXSimpleDiagram.h"

// The numeric slider and the histogram chart are what a photographer's drags repaint. Each benchmark has a
// baseline in the same run: one plain blit of the control's size, so the numbers read as ratios.

namespace {

TSkinData& Skin() {
  static TSkinData module;
  return module;
}

}  // namespace

static void BM_BlitBaseline(benchmark::State& state) {
  QImage source(240, 18, QImage::Format_ARGB32_Premultiplied);
  source.fill(Qt::gray);
  QImage target(source.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter p(&target);
    p.drawImage(0, 0, source);
  }
}
BENCHMARK(BM_BlitBaseline);

// One step of a drag: the pointer moves, the value changes, the handler runs and the slider paints.
static void BM_SliderDragStep(benchmark::State& state) {
  TJIXEditTrackBar bar;
  bar.SetSkinData(Skin().GlobalSkinData);
  bar.resize(240, 18);
  bar.SetMinValue(0);
  bar.SetMaxValue(100);
  int handled = 0;
  bar.OnChange = [&](QObject*) { ++handled; };
  QImage target(bar.size(), QImage::Format_ARGB32_Premultiplied);
  const QPoint thumb = bar.ThumbRect().CenterPoint().ToQPoint();
  QMouseEvent press(QEvent::MouseButtonPress, thumb, bar.mapToGlobal(thumb), Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(&bar, &press);
  int x = thumb.x();
  int direction = 1;
  for (auto _ : state) {
    x += direction;
    if (x >= bar.width() - 2 || x <= 2) direction = -direction;
    const QPoint at(x, thumb.y());
    QMouseEvent move(QEvent::MouseMove, at, bar.mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&bar, &move);
    bar.render(&target);
  }
  benchmark::DoNotOptimize(handled);
}
BENCHMARK(BM_SliderDragStep);

// A full redraw of a histogram of four series of 256 values: the plot picture rebuilt, then composed.
static void BM_ChartRedraw4x256(benchmark::State& state) {
  TJIXSimpleDiagram chart;
  chart.SetSkinData(Skin().GlobalSkinData);
  chart.resize(280, 140);
  chart.SetPointsCount(256);
  const TJIXDrawType types[] = {dtArea, dtSteps, dtLines, dtArea};
  for (int s = 0; s < 4; ++s) {
    std::vector<int> values(256);
    for (int i = 0; i < 256; ++i) values[i] = (i * (s + 3) * 37) % 1000;
    TJIXDiagramSeries* series = chart.AddSeries();
    series->SetDrawType(types[s]);
    series->SetAlphaBlend(true);
    series->SetAlphaBlendValue(128);
    series->AddPoints(256, values.data());
  }
  QImage target(chart.size(), QImage::Format_ARGB32_Premultiplied);
  TColor color = 0;
  for (auto _ : state) {
    chart.GetSeries(0)->SetColor(++color & 0xFF);  // makes the plot picture stale
    chart.render(&target);
  }
}
BENCHMARK(BM_ChartRedraw4x256);
