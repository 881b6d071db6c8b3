#include "controls/files/TJIXExtTreeView.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <memory>

// A tree of 100,000 nodes with 1,000 of them expanded against a tree of 1,000 nodes: painting one frame and
// answering hit tests over the visible rows. Row positions come from a cache, so the big tree should cost about
// what the small one does; the target for the ratio is at most 1.5.
namespace {

// parents top-level nodes, each with `children` leaves; the first `expanded` parents are open.
std::unique_ptr<TJIXExtTreeView> MakeTree(int parents, int children, int expanded) {
  auto tree = std::make_unique<TJIXExtTreeView>();
  tree->resize(400, 600);
  tree->AddSection("Size");
  tree->SetSectionWidth(0, 250);
  tree->SetSectionWidth(1, 120);
  tree->SetShowCheckBoxes(true);
  auto* items = tree->Items();
  items->BeginUpdate();
  for (int p = 0; p < parents; ++p) {
    auto* parent = items->Add(nullptr, QString("Folder %1").arg(p));
    for (int c = 0; c < children; ++c) items->AddChild(parent, QString("Picture %1").arg(c))->SubItems().Add("1.2 Mb");
    if (p < expanded) parent->SetExpanded(true);
  }
  items->EndUpdate();
  // Half way down, where a walk from the top would cost the most.
  tree->SetVisibleNode(items->GetItem(items->GetItemsCount() / 2));
  return tree;
}

double SecondsPerFrame(TJIXExtTreeView& tree, int frames) {
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < frames; ++i) {
    const QImage image = tree.RenderToImage();
    benchmark::DoNotOptimize(image.constBits());
    for (int y = 0; y < tree.GetClientHeight(); y += 7) {
      auto* node = tree.GetItemAt(40, y);
      benchmark::DoNotOptimize(tree.GetHitTestInfo(40, y, node));
    }
  }
  return timer.nsecsElapsed() / 1e9 / frames;
}

void BM_BigTreeFrameAndHitTests(benchmark::State& state) {
  auto small = MakeTree(100, 9, 100);    // 1,000 nodes, all rows open
  auto big = MakeTree(1000, 99, 1000);   // 100,000 nodes, 1,000 parents open
  SecondsPerFrame(*small, 5);
  SecondsPerFrame(*big, 5);
  double smallSeconds = 0, bigSeconds = 0;
  for (auto _ : state) {
    smallSeconds += SecondsPerFrame(*small, 20);
    bigSeconds += SecondsPerFrame(*big, 20);
  }
  state.counters["ratio_big_to_small"] = bigSeconds / smallSeconds;
}
BENCHMARK(BM_BigTreeFrameAndHitTests)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
