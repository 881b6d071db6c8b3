#include <benchmark/benchmark.h>

#include <memory>

#include "controls/TSkinData.h"
#include "controls/timeline/TVEKLineContainer3.h"

// The track canvas paints what is visible: a timeline of 10,000 clips costs about as much per frame as one of
// 100 clips at the same zoom, when the same part of it is in view. Both timelines have a dozen rows in three
// groups and clips 80 units long every 100 units; the view shows units 0 .. 1000 (one pixel per unit), so about a
// hundred clips are in view in both. Compare each benchmark's /10000 with its /100.

namespace {

TSkinData& Skin() {
  static TSkinData module;
  return module;
}

std::unique_ptr<TVEKLineContainer3> MakeCanvas(int clips) {
  auto canvas = std::make_unique<TVEKLineContainer3>();
  canvas->SetSkinData(Skin().GlobalSkinData);
  canvas->resize(1081, 12 * 60 + 3 * 20);
  canvas->Param->GetParentParametr = [](int code, double value) -> double {
    switch (code) {
      case 3: return value == 1 ? 1000 : value == 5 ? 1e9 : 0;
      case 4: case 5: case 6: case 7: return value;
      default: return 0;
    }
  };
  std::vector<TVEKLine3*> lines;
  for (int g = 0; g < 3; ++g) {
    TVEKLineGroup3* group = canvas->AddGroup();
    for (int i = 0; i < 4; ++i) lines.push_back(canvas->AddLine(group));
  }
  for (int k = 0; k < clips; ++k) {
    TVEKLine3* line = lines[k % lines.size()];
    const double start = 100.0 * (k / int(lines.size()));
    line->AddSelection()->SetPos(start, start + 80);
  }
  canvas->RedrawContainer(true);
  return canvas;
}

}  // namespace

// A whole frame: every row picture rebuilt from the clips' cached pictures and composed (what a vertical scroll,
// a row change or a skin colour change costs).
static void BM_PaintFrame(benchmark::State& state) {
  auto canvas = MakeCanvas(int(state.range(0)));
  for (auto _ : state) {
    canvas->InvalidateTL(false);
    canvas->RedrawContainer(true);
    benchmark::DoNotOptimize(canvas->ScreenBitmap.constBits());
  }
}
BENCHMARK(BM_PaintFrame)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same with every clip picture rebuilt too (what a zoom costs once the clips are placed).
static void BM_PaintFrameWithClips(benchmark::State& state) {
  auto canvas = MakeCanvas(int(state.range(0)));
  for (auto _ : state) {
    canvas->InvalidateTL(true);
    canvas->RedrawContainer(true);
    benchmark::DoNotOptimize(canvas->ScreenBitmap.constBits());
  }
}
BENCHMARK(BM_PaintFrameWithClips)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// One step of dragging a clip to the next row and back, with the overlay painted.
static void BM_DragStep(benchmark::State& state) {
  auto canvas = MakeCanvas(int(state.range(0)));
  const int head = canvas->GetLineHeaderWidth();
  canvas->MouseDown(TMouseButton::mbLeft, ssLeft, head + 40, 50);
  canvas->MouseMove(ssLeft, head + 45, 50);
  int step = 0;
  for (auto _ : state) {
    ++step;
    canvas->MouseMove(ssLeft, head + 45 + step % 40, step % 2 ? 110 : 50);
    canvas->RedrawContainer(false);
    benchmark::DoNotOptimize(canvas->ScreenBitmap.constBits());
  }
  canvas->MouseUp(TMouseButton::mbLeft, 0, head + 45, 50);
}
BENCHMARK(BM_DragStep)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
