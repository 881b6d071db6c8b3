#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <memory>

#include "itemviews/OxbContainer.h"
#include "itemviews/OxbDrawDescriptor.h"
#include "itemviews/OxbInvalidateInfo.h"
#include "itemviews/OxbItemView.h"
#include "itemviews/OxbSelectedItems.h"
#include "itemviews/OxbStandardList.h"
#include "itemviews/layouts/OxbWrappedLineView.h"

#include <QPainter>

// Item-view costs as ratios measured in the same run: a one-item repaint against a full repaint of a 1920 x 1080
// grid, a frame of the grid over 100,000 items against one over 1,000, and a selection following an insertion
// into 100,000 items against one following an insertion into 1,000.
namespace {

class FillPainter : public OxbItemView {
 public:
  void DrawItem(OxbItem*, OxbDrawDescriptor* d, OxbItemStateFlags states) override {
    QPainter& p = *d->Painter();
    p.fillRect(d->DrawRect().ToQRect(), (states & osSelected) ? Qt::red : Qt::lightGray);
    p.drawRect(d->DrawRect().ToQRect().adjusted(4, 4, -5, -5));
  }
};

struct GridScene {
  explicit GridScene(int count) {
    collection.AllowItemsDestroying = true;
    collection.BeginUpdate();
    for (int i = 0; i < count; ++i) collection.Add(new OxbStandardListItem(QString::number(i)));
    collection.EndUpdate();
    view.SetItemWidth(150);
    view.SetItemHeight(150);
    view.SetItemSpacing(1);
    view.SetLineSpacing(1);
    container.resize(1920, 1080);
    container.SetView(&view);
    container.SetItemView(&painter);
    container.SetCollection(&collection);
    view.GetSelectedItems()->SetMultiSelect(true);
  }
  ~GridScene() {
    container.SetCollection(nullptr);
    container.SetItemView(nullptr);
    container.SetView(nullptr);
  }
  OxbStandardListCollection collection;
  OxbContainer container;
  OxbWrappedLineView view;
  FillPainter painter;
};

double MeanMs(const std::function<void()>& work, int runs) {
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < runs; ++i) work();
  return timer.nsecsElapsed() / 1e6 / runs;
}

void BM_PartialRepaintOfOneItem(benchmark::State& state) {
  GridScene scene(5000);
  scene.container.Paint();
  const double full = MeanMs(
      [&] {
        scene.container.Invalidate();
        scene.container.Paint();
      },
      20);
  auto info = OxbInvalidateInfoItem::Create(3, scene.view.GetItemRect(3));
  for (auto _ : state) {
    scene.container.PartialInvalidate(info.get());
    benchmark::DoNotOptimize(scene.container.Paint().constBits());
  }
  const double partial = MeanMs(
      [&] {
        scene.container.PartialInvalidate(info.get());
        scene.container.Paint();
      },
      20);
  state.counters["partial_over_full"] = partial / full;
}
BENCHMARK(BM_PartialRepaintOfOneItem)->Unit(benchmark::kMillisecond);

void BM_GridFrameByItemCount(benchmark::State& state) {
  GridScene small(1000);
  GridScene large(int(state.range(0)));
  large.view.SetScrollsPosHard(large.view.ItemsBound().cy / 2, -1);
  auto frame = [](GridScene& scene) {
    scene.container.Invalidate();
    scene.container.Paint();
    benchmark::DoNotOptimize(scene.view.GetItemAt(500, 500, nullptr));
  };
  for (auto _ : state) frame(large);
  state.counters["large_over_1000"] = MeanMs([&] { frame(large); }, 20) / MeanMs([&] { frame(small); }, 20);
}
BENCHMARK(BM_GridFrameByItemCount)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SelectionFollowsAnInsertion(benchmark::State& state) {
  auto run = [](int count) {
    GridScene scene(count);
    for (int i = 0; i < count; i += 10) scene.view.GetSelectedItems()->Select(i);
    return MeanMs([&] { scene.collection.Insert(0, new OxbStandardListItem("new")); }, 20);
  };
  for (auto _ : state) benchmark::DoNotOptimize(run(int(state.range(0))));
  state.counters["large_over_1000"] = run(int(state.range(0))) / run(1000);
}
BENCHMARK(BM_SelectionFollowsAnInsertion)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
