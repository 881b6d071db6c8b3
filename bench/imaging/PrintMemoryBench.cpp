// What printing a 24 MP JPEG costs in memory, in full-size float buffers (24 MP x 12 bytes), on the PDF engine that
// every printer here goes through: the spooler's printers take a PDF from Qt at 1200 dots per inch, as a PDF file
// does. The picture is opened, corrected and its full render finished, as when the user enters print mode; then one
// page is printed, fitted on A4 and on a 10 x 15 cm card. Counters: the peak resident size while printing above the
// one before it, and what the print left resident once its device was closed.
//
// Beside it, what a change of the print layout costs (the page turned, as the orientation list sends it, until
// every render it causes has finished), as a ratio against one full render of a correction; with the full renders
// each layout change makes, counted by the engine.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <chrono>
#include <fstream>

#include "ImagingBenchFixtures.h"
#include "externals/activexctrls/ICommand.h"
#include "externals/activexctrls/ICommandParam.h"
#include "externals/activexctrls/PrintTargetRegistry.h"
#include "externals/imaging/core/ImageEditorEngine.h"
#include "externals/imaging/core/ParameterTable.h"
#include "externals/imaging/pixels/BufferPool.h"

namespace {

using namespace vek::editor;

const QTemporaryDir& Folder() {
  static QTemporaryDir dir;
  return dir;
}

const QString& Jpeg() {
  static const QString path = bench::WriteJpeg(Folder(), QStringLiteral("print.jpg"), 7);
  return path;
}

double InFloatBuffers(long kilobytes) {
  return double(kilobytes) * 1024.0 / (double(bench::kWidth) * bench::kHeight * 12.0);
}

ICommandParam* Param(ICommand* command, int id) {
  for (int i = 0; i < command->GetParamsCount(); ++i)
    if (command->GetParam(i)->GetName() == QLatin1String(FindParam(id)->name)) return command->GetParam(i);
  return nullptr;
}

void Correct(ImageEditorEngine& engine) {
  ICommand* background = engine.GetBackgroundCommand();
  background->StartChangingParamsGroup();
  Param(background, ParamId::Brightness)->SetValue(30);
  Param(background, ParamId::Saturation)->SetValue(20);
  Param(background, ParamId::Clarity)->SetValue(35);
  background->FinishChangingParamsGroup();
}

// The picture opened, corrected and its full render finished; the print command started.
ICommand* EnterPrintMode(ImageEditorEngine& engine) {
  engine.SetPreviewLimit(QSize(1920, 1080));
  engine.Open(Jpeg());
  Correct(engine);
  engine.FlushRendering();
  engine.StartCommand(CommandId::Print);
  engine.FlushRendering();
  return engine.GetCommand();
}

// Args: the page's width and height in millimetres.
void BM_PeakMemoryOfPrint(benchmark::State& state) {
  const int pageW = int(state.range(0)), pageH = int(state.range(1));
  double worst = 0, kept = 0;
  for (auto _ : state) {
    ImageEditorEngine engine;
    ICommand* print = EnterPrintMode(engine);
    Param(print, ParamId::PageWidth)->SetValue(pageW);
    Param(print, ParamId::PageHeight)->SetValue(pageH);
    engine.FlushRendering();
    vek::BufferPool::Instance().Trim();
    std::ofstream("/proc/self/clear_refs") << "5";  // resets the peak resident size
    const long before = bench::ReadStatusKb("VmRSS:");
    {
      QPdfWriter writer(Folder().filePath(QStringLiteral("page.pdf")));
      writer.setPageSize(QPageSize(QSizeF(pageW, pageH), QPageSize::Millimeter));
      writer.setPageMargins(QMarginsF(0, 0, 0, 0));
      writer.setResolution(1200);
      QPainter painter(&writer);
      const qint64 handle = PrintTargetRegistry::Register(&painter);
      Param(print, ParamId::PrintStart)->SetValue(1);
      Param(print, ParamId::Printer)->SetValue(handle);
      PrintTargetRegistry::Release(handle);
    }
    worst = std::max(worst, InFloatBuffers(bench::ReadStatusKb("VmHWM:") - before));
    kept = std::max(kept, InFloatBuffers(bench::ReadStatusKb("VmRSS:") - before));
    engine.StopCommand(false);
  }
  state.counters["peak_in_float_buffers"] = worst;
  state.counters["kept_in_float_buffers"] = kept;
}

double Seconds(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

void BM_LayoutChangeAgainstAFullRender(benchmark::State& state) {
  ImageEditorEngine engine;
  ICommand* print = EnterPrintMode(engine);
  ICommandParam* exposure = Param(engine.GetBackgroundCommand(), ParamId::Exposure);
  double full = 0, layout = 0;
  int renders = 0, changes = 0, k = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    exposure->SetValue(10 + (++k % 7));
    engine.FlushRendering();
    full += Seconds(t0);
    const int before = engine.FullRendersForTests();
    t0 = std::chrono::steady_clock::now();
    for (int turn = 0; turn < 4; ++turn) {
      const QVariant width = Param(print, ParamId::PageWidth)->GetValue();
      Param(print, ParamId::PageWidth)->SetValue(Param(print, ParamId::PageHeight)->GetValue());
      Param(print, ParamId::PageHeight)->SetValue(width);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
      engine.FlushRendering();
    }
    layout += Seconds(t0) / 4;
    renders += engine.FullRendersForTests() - before;
    changes += 4;
    state.SetIterationTime(Seconds(t0));
  }
  const double n = double(state.iterations());
  state.counters["full_render_ms"] = full / n * 1000;
  state.counters["layout_change_ms"] = layout / n * 1000;
  state.counters["ratio"] = layout / full;
  state.counters["full_renders_per_layout_change"] = double(renders) / changes;
}
BENCHMARK(BM_LayoutChangeAgainstAFullRender)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK(BM_PeakMemoryOfPrint)->Args({210, 297})->Args({100, 150})->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
