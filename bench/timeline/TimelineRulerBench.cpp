#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QWidget>

#include "controls/TSkinData.h"
#include "controls/timeline/TVEKTimeLine3.h"

// Painting the time ruler of a timeline holding 100 clips against one holding 10,000, at the same zoom: the ruler walks
// only what its width shows, so the two read within a small ratio of each other. The baseline is one blit of the
// ruler's size.

namespace {

TSkinData& Skin() {
  static TSkinData module;
  return module;
}

constexpr int kRows = 10;
constexpr double kClipLength = 4000;

// A timeline 1200 pixels wide whose axis holds clips clips of four seconds end to end over kRows rows, showing one
// minute around the middle.
struct Timeline {
  QWidget window;
  TVEKTimeLine3* timeline = new TVEKTimeLine3(&window);
  TVEKScaleSlider3* ruler = new TVEKScaleSlider3(&window);

  explicit Timeline(int clips) {
    window.resize(1200, 500);
    timeline->setGeometry(0, 0, 1200, 500);
    const double axisEnd = kClipLength * (clips / kRows + 1);
    ruler->SetMaxPos(axisEnd);
    timeline->SetScale(ruler);
    TspSkinnable::SetSkinDataOfTree(&window, Skin().GlobalSkinData);
    std::vector<TVEKLine3*> lines;
    for (int i = 0; i < kRows; ++i) lines.push_back(timeline->AddLine());
    for (int n = 0; n < clips; ++n) {
      TVEKSelection3* clip = lines[n % kRows]->AddSelection();
      const double at = kClipLength * (n / kRows);
      clip->SetPos(at, at + kClipLength - 500);
    }
    for (int m = 0; m < 20; ++m) ruler->Markers()->AddMarker(axisEnd * m / 20);
    const double middle = axisEnd / 2;
    ruler->SetViewRange(middle - 30000, middle + 30000);
    ruler->SetSelectPos(middle);
    window.show();
  }
};

}  // namespace

static void BM_RulerBlitBaseline(benchmark::State& state) {
  QImage source(1119, 24, QImage::Format_ARGB32_Premultiplied);
  source.fill(Qt::gray);
  QImage target(source.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter p(&target);
    p.drawImage(0, 0, source);
  }
}
BENCHMARK(BM_RulerBlitBaseline);

// One frame of the ruler: the picture is rebuilt and drawn. (Moving the cursor would redraw the canvas too, which is
// the canvas's own benchmark.)
static void BM_RulerPaint(benchmark::State& state) {
  Timeline t(int(state.range(0)));
  QImage target(t.ruler->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    t.ruler->RePaint();
    t.ruler->render(&target);
  }
  state.counters["clips"] = double(state.range(0));
}
BENCHMARK(BM_RulerPaint)->Arg(100)->Arg(10000);
