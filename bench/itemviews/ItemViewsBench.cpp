/*
 * Fills list collections with numbered items, attaches them through a layout view and a
 * flat-colour painter to a 1920 x 1080 container, and times frames and insertions. A frame is an
 * invalidation followed by Paint, because the invalidation decides how much gets redrawn. The
 * benchmark loops supply the reported times, while the ratio counters come from separate 20-run
 * means taken outside them. Scenes hold their collection, container, view and painter as members,
 * so their destructors must unhook these before they are destroyed.
 */
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <algorithm>
#include <memory>
#include <vector>

#include "itemviews/OxbContainer.h"
#include "itemviews/OxbDrawDescriptor.h"
#include "itemviews/OxbInvalidateInfo.h"
#include "itemviews/OxbItemView.h"
#include "itemviews/OxbSelectedItems.h"
#include "itemviews/OxbStandardList.h"
#include "itemviews/OxbStandardGroups.h"
#include "itemviews/layouts/OxbStackView.h"
#include "itemviews/layouts/OxbWrappedLineView.h"

#include <QPainter>

// Item-view costs as ratios measured in the same run: a one-item repaint against a full repaint of a 1920 x 1080
// grid, a frame of the grid over 100,000 items against one over 1,000, and a selection following an insertion
// into 100,000 items against one following an insertion into 1,000.
namespace {

// Two flat rectangles per item keep drawing cheap, so the frame times mostly show the cost of the
// views.
class FillPainter : public OxbItemView {
 public:
  int Drawn = 0;
  void DrawItem(OxbItem*, OxbDrawDescriptor* d, OxbItemStateFlags states) override {
    ++Drawn;
    QPainter& p = *d->Painter();
    p.fillRect(d->DrawRect().ToQRect(), (states & osSelected) ? Qt::red : Qt::lightGray);
    // The right and bottom insets are 5 because drawRect's one-pixel outline reaches one pixel
    // past the width: in a 150-pixel item it runs from 4 to 145, leaving 4 pixels on either side.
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
  // Members die in reverse order, painter and view before the container, so the container must let
  // go of them first.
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

// Reads the clock once around all runs, so 20 runs taking 50 ms give 2.5. The value of runs must
// be above zero.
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
  // Made once and reused: nothing scrolls or changes the items afterwards, so the rectangle of
  // item 3 stays right.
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
  // Half the content height leaves about 50,000 items ahead of the visible ones, so a frame that
  // walked them from the start would raise the ratio.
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
    // Every tenth item is selected, 10,000 of 100,000 against 100 of 1,000. Each insertion at 0
    // then shifts all of them by one place; only the insertions are timed by MeanMs.
    for (int i = 0; i < count; i += 10) scene.view.GetSelectedItems()->Select(i);
    return MeanMs([&] { scene.collection.Insert(0, new OxbStandardListItem("new")); }, 20);
  };
  for (auto _ : state) benchmark::DoNotOptimize(run(int(state.range(0))));
  state.counters["large_over_1000"] = run(int(state.range(0))) / run(1000);
}
BENCHMARK(BM_SelectionFollowsAnInsertion)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// A list in groups of a hundred, 1920 x 1080, scrolled to the middle.
struct GroupedListScene {
  explicit GroupedListScene(int count) {
    collection.AllowItemsDestroying = true;
    collection.BeginUpdate();
    for (int i = 0; i < count; ++i) collection.Add(new OxbStandardListItem(QString::number(i)));
    OxbStandardGroups* list = collection.StandardGroups();
    // The last group takes what is left: 250 items would give groups of 100, 100 and 50.
    for (int first = 0; first < count; first += 100) {
      groups.push_back(std::make_unique<OxbStandardGroup>(list));
      for (int i = first; i < std::min(count, first + 100); ++i) groups.back()->Add(collection.GetItem(i));
      list->Add(groups.back().get());
    }
    collection.EndUpdate();
    view.SetShowInGroups(true);
    container.resize(1920, 1080);
    container.SetView(&view);
    container.SetItemView(&painter);
    container.SetCollection(&collection);
    view.SetScrollsPosHard(view.ItemsBound().cy / 2, -1);
  }
  ~GroupedListScene() {
    container.SetCollection(nullptr);
    container.SetItemView(nullptr);
    container.SetView(nullptr);
    // The collection's group list holds plain pointers to groups owned by the vector, which is
    // destroyed before the collection, so the list is emptied while they still exist.
    collection.StandardGroups()->Clear();
  }
  OxbStandardListCollection collection;
  std::vector<std::unique_ptr<OxbStandardGroup>> groups;
  OxbContainer container;
  OxbStackView view;
  FillPainter painter;
};

// A frame of a grouped list over 100,000 items against one over 1,000: the walk over the groups is the only part
// that grows.
void BM_GroupedListFrameByItemCount(benchmark::State& state) {
  GroupedListScene small(1000);
  GroupedListScene large(int(state.range(0)));
  auto frame = [](GroupedListScene& scene) {
    scene.container.Invalidate();
    scene.container.Paint();
    benchmark::DoNotOptimize(scene.view.GetItemAt(500, 500, nullptr));
  };
  for (auto _ : state) frame(large);
  state.counters["large_over_1000"] = MeanMs([&] { frame(large); }, 20) / MeanMs([&] { frame(small); }, 20);
  // Both frames show the same number of rows, so the ratio compares like with like.
  small.painter.Drawn = large.painter.Drawn = 0;
  // One frame each after the reset, so the counts leave out the timed frames above.
  frame(small);
  frame(large);
  state.counters["rows_small"] = small.painter.Drawn;
  state.counters["rows_large"] = large.painter.Drawn;
}
BENCHMARK(BM_GroupedListFrameByItemCount)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
