#include "controls/files/TJIXListViewer.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

// How long the item strip takes to empty itself of 100,000 items (what a thumbnail browser does when it leaves a
// huge folder, and what the strip's destructor does) against filling it with them. The ratio is what counts; the
// target is at most 2.
namespace {

constexpr int kItems = 100000;

void BM_EmptyingAgainstFilling(benchmark::State& state) {
  double fillSeconds = 0, emptySeconds = 0;
  for (auto _ : state) {
    TJIXListViewer strip;
    strip.resize(600, 400);
    strip.show();
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    strip.SetItemCount(kItems);
    fillSeconds += timer.nsecsElapsed() / 1e9;
    timer.restart();
    strip.SetItemCount(0);
    emptySeconds += timer.nsecsElapsed() / 1e9;
  }
  state.counters["ratio_empty_to_fill"] = emptySeconds / fillSeconds;
}
BENCHMARK(BM_EmptyingAgainstFilling)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
