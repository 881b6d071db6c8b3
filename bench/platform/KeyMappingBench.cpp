#include "platform/VirtualKeys.h"

#include <benchmark/benchmark.h>

// Key mapping runs for every key event that passes the application-wide hook; it must stay a few nanoseconds.
static void BM_QtKeyToVirtualKey(benchmark::State& state) {
  const int keys[] = {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Left, Qt::Key_Z, Qt::Key_F5, Qt::Key_Period};
  for (auto _ : state)
    for (int key : keys) benchmark::DoNotOptimize(VirtualKeys::FromQtKey(key));
}
BENCHMARK(BM_QtKeyToVirtualKey);
