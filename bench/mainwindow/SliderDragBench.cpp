// A slider drag in the real main window on a 24 MP JPEG, against the editor's own fitted render of the same step
// in a bare image viewer frame of the same size. One step is what the user waits for: the mouse move on the
// Brightness slider, the value sent to the editor, the render at the view's size delivered, and the window
// following it (histogram, navigators, the edited thumbnail). Goals: a step within 2x the fitted render; the
// followers under a quarter of a step; one preview per step (no render left queued behind the drag).

#include <benchmark/benchmark.h>

#include <QMouseEvent>
#include <QTemporaryDir>

#include <algorithm>

#include "../editing/EditingBenchFixtures.h"
#include "mainwindow/TViewEditForm.h"
#include "platform/skin/TspSkinSlider.h"

namespace {

using bench::Clock;
using bench::Seconds;

const QString& Jpeg() {
  static QTemporaryDir dir;
  static const QString path = bench::WriteJpeg(dir, QStringLiteral("drag.jpg"), 17);
  return path;
}

struct Window {
  Window() {
    TViewEditForm::Seams seams;
    seams.DataFolder = data.path();
    seams.ProgramFolder = data.path();
    seams.Arguments = {QStringLiteral("kandra")};
    form = std::make_unique<TViewEditForm>(nullptr, seams);
    form->show();
    form->resize(1920, 1200);
    form->FAskAboutChanges = false;
    form->OpenImage(Jpeg());
    Settle();
    QObject::connect(form->frameImageViewer->ieMainImage, &IImageEditor::OnChangePreview,
                     [this] { ++previews; });
  }

  void Settle() {
    auto* engine = qobject_cast<vek::editor::ImageEditorEngine*>(form->frameImageViewer->ieMainImage);
    while (engine && engine->IsLoading()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents();
    Flush();
  }

  void Flush() {
    QCoreApplication::sendPostedEvents();
    if (auto* control = qobject_cast<vek::editor::ImageEditorWidget*>(form->frameImageViewer->ieMainImageControl))
      control->FlushRendering();
    QCoreApplication::sendPostedEvents();
  }

  // One mouse move of the held thumb to x; seconds until the step is on the screen and followed.
  double Step(int x) {
    TspSkinSlider* slider = form->slBrightness;
    const QPointF at(x, slider->height() / 2.0);
    const auto t0 = Clock::now();
    QMouseEvent move(QEvent::MouseMove, at, slider->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(slider, &move);
    Flush();
    return Seconds(t0, Clock::now());
  }

  void Press(int x) {
    TspSkinSlider* slider = form->slBrightness;
    const QPointF at(x, slider->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, slider->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(slider, &press);
    Flush();
  }

  QTemporaryDir data;
  std::unique_ptr<TViewEditForm> form;
  int previews = 0;
};

void BM_SliderDragInTheWindowAgainstAFittedRender(benchmark::State& state) {
  Window window;
  bench::OpenedViewer viewer(Jpeg());
  viewer.frame.resize(window.form->frameImageViewer->size());
  viewer.Settle();
  TspSkinSlider* slider = window.form->slBrightness;
  const int left = slider->width() / 4;
  window.Press(left);

  // Each iteration: the editor's own fitted render, a step of the window, and a step with the window's followers
  // held off (the histogram, navigators and edited thumbnail no longer listening to the editor's preview).
  IImageEditor* editor = window.form->frameImageViewer->ieMainImage;
  double fitted = 0, step = 0, bare = 0;
  int k = 0, previews = 0;
  for (auto _ : state) {
    fitted += viewer.FittedRender(10 + ++k);
    viewer.Settle();
    const int before = window.previews;
    const double s = window.Step(left + 8 * k);
    previews += window.previews - before;
    step += s;
    const bool blocked = editor->blockSignals(true);
    bare += window.Step(left + 8 * k + 4);
    editor->blockSignals(blocked);
    state.SetIterationTime(s);
  }
  const double n = double(state.iterations());
  state.counters["fitted_render_ms"] = fitted / n * 1000;
  state.counters["window_step_ms"] = step / n * 1000;
  state.counters["step_without_followers_ms"] = bare / n * 1000;
  state.counters["ratio"] = step / fitted;
  state.counters["goal_ratio"] = 2.0;
  state.counters["followers_share"] = std::max(0.0, step - bare) / step;
  state.counters["goal_followers_share"] = 0.25;
  state.counters["previews_per_step"] = previews / n;
  state.counters["machine_load"] = bench::MachineLoad();
}
BENCHMARK(BM_SliderDragInTheWindowAgainstAFittedRender)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);

}  // namespace
