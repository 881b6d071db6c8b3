// How the engine feels to a user, on a 24 MP JPEG, each figure printed beside its goal ("goal_*" counters) and as
// a ratio against a baseline measured in the same run. The machine's load average is printed beside each ratio:
// other work on the machine skews them.
// - first pixels: Open until the first picture is on screen, against a bare scaled libjpeg-turbo decode of the
//   same file at the same scale (goal: 100 ms);
// - the whole picture arriving after that first picture: the GUI thread's CPU from its delivery to its first render
//   at the view's size, against one memory pass of the whole float picture (goal: well under one pass);
// - a slider change at the 1920 x 1080 and 2560 x 1440 view sizes (the change, the engine's render at the view's
//   size and its delivery), against one memory pass of that size, the fastest of the run: a float picture of the
//   view copied on all cores (goal: 3 passes); beside the time ratio, the passes over picture-sized buffers a change
//   makes and the bytes they move, counted by the engine;
// - peak memory of open, correct and save, in full-size float buffers (goal: 3);
// - undo of an adjustment and redo of it, against a plain full render (goal: 1);
// - a compare layout switched on (the picture without effects that the before pane shows), the first time after
//   opening and again, against a fitted render (goal: 1); bench_compareswitch measures the whole switch.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <jpeglib.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ImagingBenchFixtures.h"
#include "externals/activexctrls/ICommand.h"
#include "externals/activexctrls/ICommandParam.h"
#include "externals/activexctrls/IHistoryStack.h"
#include "externals/imaging/core/ImageEditorEngine.h"
#include "externals/imaging/core/ParameterTable.h"
#include "externals/imaging/core/PixelTraffic.h"
#include "externals/imaging/pixels/BufferPool.h"
#include "externals/imaging/pixels/PixelThreadPool.h"

namespace {

using namespace vek::editor;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// CPU seconds of all the process's threads: on a shared machine, CPU per change divided by the cores is what the
// change costs on an idle one.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// CPU seconds of the calling thread: what a step costs the GUI thread, whatever else wants the cores.
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void ReportLoad(benchmark::State& state) {
  double load[1] = {0.0};
  if (getloadavg(load, 1) == 1) state.counters["machine_load"] = load[0];
}

const QTemporaryDir& Folder() {
  static QTemporaryDir dir;
  return dir;
}

const QString& Jpeg() {
  static const QString path = bench::WriteJpeg(Folder(), QStringLiteral("speed.jpg"), 5);
  return path;
}

ICommandParam* Param(IImageEditor& editor, int id) {
  ICommand* c = editor.GetBackgroundCommand();
  for (int i = 0; i < c->GetParamsCount(); ++i)
    if (c->GetParam(i)->GetName() == QLatin1String(FindParam(id)->name)) return c->GetParam(i);
  return nullptr;
}

// Every background adjustment on, at a moderate setting, as one step.
void CorrectEverything(IImageEditor& editor) {
  const std::pair<int, int> values[] = {
      {ParamId::Brightness, 30}, {ParamId::Contrast, 15},  {ParamId::Red, 10},          {ParamId::Green, -5},
      {ParamId::Blue, 5},        {ParamId::Hue, 4},        {ParamId::Saturation, 20},   {ParamId::Temperature, 12},
      {ParamId::Black, 20},      {ParamId::FillLight, 60}, {ParamId::Recovery, 80},     {ParamId::Exposure, 30},
      {ParamId::Detailing, 40},  {ParamId::Tint, 6},       {ParamId::VignetteAmount, -30},
      {ParamId::Clarity, 35},    {ParamId::Vibrance, 25}};
  editor.GetBackgroundCommand()->StartChangingParamsGroup();
  for (auto [id, value] : values) Param(editor, id)->SetValue(value);
  editor.GetBackgroundCommand()->FinishChangingParamsGroup();
}

// One memory pass: a buffer copied on all cores into one that is already paged in.
struct MemoryPass {
  double seconds = 0, cpuSeconds = 0;
};

MemoryPass MeasureMemoryPass(const cv::Mat& from, cv::Mat& to) {
  const double c0 = CpuSeconds();
  const auto t0 = Clock::now();
  vek::ParallelFor(0, from.rows, 32, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) std::memcpy(to.ptr(y), from.ptr(y), from.cols * from.elemSize());
  });
  return {Seconds(t0, Clock::now()), CpuSeconds() - c0};
}

// The baseline of the first pixels: the file read and decoded by libjpeg-turbo at eighths/8 scale.
void BareScaledDecode(const QString& path, int eighths, std::vector<unsigned char>& buffer) {
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  const QByteArray bytes = file.readAll();
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr error;
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  cinfo.scale_num = unsigned(eighths);
  cinfo.scale_denom = 8;
  jpeg_start_decompress(&cinfo);
  const std::size_t stride = std::size_t(cinfo.output_width) * 3;
  buffer.resize(stride * cinfo.output_height);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = buffer.data() + std::size_t(cinfo.output_scanline) * stride;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
}

void BM_FirstPixelsAfterOpen(benchmark::State& state) {
  const QSize view(1920, 1080);
  ImageEditorEngine engine;
  engine.SetPreviewLimit(view);
  // The scale the engine picks for this view: the smallest whose long side still covers the view's.
  int eighths = 1;
  while (eighths < 8 && (bench::kWidth * eighths + 7) / 8 < std::max(view.width(), view.height())) ++eighths;
  std::vector<unsigned char> buffer;
  BareScaledDecode(Jpeg(), eighths, buffer);
  double bare = 0, first = 0, bareCpu = 0, firstCpu = 0;
  for (auto _ : state) {
    const double c0 = ThreadCpuSeconds();
    const auto t0 = Clock::now();
    BareScaledDecode(Jpeg(), eighths, buffer);
    const auto t1 = Clock::now();
    const double c1 = ThreadCpuSeconds();
    engine.Open(Jpeg());
    const auto t2 = Clock::now();
    const double c2 = ThreadCpuSeconds();
    if (engine.PreviewImage().isNull()) state.SkipWithError("no first picture after Open");
    bare += Seconds(t0, t1);
    first += Seconds(t1, t2);
    bareCpu += c1 - c0;
    firstCpu += c2 - c1;
    state.SetIterationTime(Seconds(t1, t2));
    engine.FlushRendering();  // the whole picture and its render, outside the measurement
  }
  const double n = double(state.iterations());
  state.counters["first_pixels_ms"] = first / n * 1000;
  state.counters["goal_ms"] = 100;
  state.counters["bare_scaled_decode_ms"] = bare / n * 1000;
  state.counters["scale_eighths"] = eighths;
  state.counters["ratio"] = first / bare;
  // The same on the opening thread's CPU clock: on a loaded machine the wall time is mostly waiting for a core
  // (the pixel conversion runs on the pool beside the decode and needs cores of its own).
  state.counters["first_pixels_thread_cpu_ms"] = firstCpu / n * 1000;
  state.counters["bare_scaled_decode_cpu_ms"] = bareCpu / n * 1000;
  state.counters["thread_cpu_ratio"] = firstCpu / bareCpu;
  ReportLoad(state);
}
BENCHMARK(BM_FirstPixelsAfterOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The whole picture of a staged open arriving: from its delivery to the GUI thread until its first render at the
// view's size is shown, on the GUI thread's CPU clock, against one memory pass of the whole float picture (goal:
// well under one pass; everything picture-sized is made beside the decode).
void BM_WholePictureArrivalOnTheGuiThread(benchmark::State& state) {
  ImageEditorEngine engine;
  engine.SetPreviewLimit(QSize(1920, 1080));
  engine.SetFullRenderDelay(60000);  // the view's render only
  PictureLoader& loader = engine.LoaderForTests();
  double deliveredCpu = 0;
  loader.OnLoaded = [&, deliver = loader.OnLoaded](DecodeResult result, PictureSource& source) {
    deliveredCpu = ThreadCpuSeconds();
    deliver(result, source);
  };
  const cv::Size whole(bench::kWidth, bench::kHeight);
  cv::Mat from = vek::BufferPool::Instance().Allocate(whole.height, whole.width, CV_32FC3);
  cv::Mat to = vek::BufferPool::Instance().Allocate(whole.height, whole.width, CV_32FC3);
  from.setTo(0.5);
  to.setTo(0.0);
  double arrival = 0, pass = 0;
  for (auto _ : state) {
    pass += MeasureMemoryPass(from, to).cpuSeconds;
    engine.Open(Jpeg());
    Param(engine, ParamId::FillLight)->SetValue(60);  // a render that uses the large-radius maps
    while (engine.IsLoading()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::sendPostedEvents(&engine, QEvent::MetaCall);
    const double cpu = ThreadCpuSeconds() - deliveredCpu;
    arrival += cpu;
    state.SetIterationTime(cpu);
  }
  state.counters["arrival_thread_cpu_ms"] = arrival / double(state.iterations()) * 1000;
  state.counters["memory_pass_cpu_ms"] = pass / double(state.iterations()) * 1000;
  state.counters["ratio"] = arrival / pass;
  ReportLoad(state);
}
BENCHMARK(BM_WholePictureArrivalOnTheGuiThread)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

// One engine per view size with the picture open and every adjustment on; the full render waits while values
// change, as during a drag.
ImageEditorEngine& EngineFor(QSize view) {
  static std::map<int, std::unique_ptr<ImageEditorEngine>> engines;
  auto& engine = engines[view.width()];
  if (!engine) {
    engine = std::make_unique<ImageEditorEngine>();
    engine->SetPreviewLimit(view);
    engine->Open(Jpeg());
    CorrectEverything(*engine);
    engine->FlushRendering();
    engine->SetFullRenderDelay(60000);
  }
  return *engine;
}

void BM_SliderChangeAtViewSize(benchmark::State& state) {
  const QSize view(int(state.range(0)), int(state.range(1)));
  ImageEditorEngine& engine = EngineFor(view);
  const cv::Mat a = vek::BufferPool::Instance().Allocate(view.height(), view.width(), CV_32FC3);
  cv::Mat b = vek::BufferPool::Instance().Allocate(view.height(), view.width(), CV_32FC3);
  a.copyTo(b);
  // The baseline is the fastest memory pass of the run, in time and in CPU alike: other work on the machine only
  // ever slows a pass down, and the mean of a few passes moved by half from run to run with the machine's load.
  double pass = 1e9, passCpu = 1e9, change = 0, slowest = 0, changeCpu = 0;
  int changes = 0, slowestId = 0;
  const PixelTraffic::Totals trafficBefore = PixelTraffic::Read();
  for (auto _ : state) {
    for (int i = 0; i < 3; ++i) {
      const MemoryPass p = MeasureMemoryPass(a, b);
      pass = std::min(pass, p.seconds);
      passCpu = std::min(passCpu, p.cpuSeconds);
    }
    double iteration = 0;
    for (size_t k = 0; k < AdjustmentValues::Count; ++k) {
      const int id = AdjustmentValues::IdAt(k);
      ICommandParam* p = Param(engine, id);
      const int v = p->GetValue().toInt();
      const auto t0 = Clock::now();
      const double c0 = CpuSeconds();
      p->SetValue(v + (v < p->GetMaxValue().toInt() ? 1 : -1));
      QCoreApplication::sendPostedEvents(&engine, QEvent::MetaCall);  // the engine's render of the change
      const double s = Seconds(t0, Clock::now());
      changeCpu += CpuSeconds() - c0;
      change += s;
      iteration += s;
      ++changes;
      if (s > slowest) {
        slowest = s;
        slowestId = id;
      }
    }
    state.SetIterationTime(iteration / AdjustmentValues::Count);
  }
  const double mean = change / changes;
  state.counters["render_px"] = double(engine.PreviewImage().width()) * engine.PreviewImage().height();
  state.counters["memory_pass_ms"] = pass * 1000;
  state.counters["mean_change_ms"] = mean * 1000;
  state.counters["slowest_change_ms"] = slowest * 1000;
  state.counters["slowest_param"] = slowestId;
  state.counters["ratio"] = mean / pass;
  state.counters["slowest_ratio"] = slowest / pass;
  state.counters["goal_ratio"] = 3;
  // The passes counted rather than timed: the pixels the engine's passes over picture-sized buffers traversed per
  // change, in renders of the view's size, and the bytes they moved in memory passes of the benchmark's kind (a
  // float picture of the view read and written: 24 bytes a pixel).
  const PixelTraffic::Totals traffic = PixelTraffic::Read();
  const double renderPx = double(engine.PreviewImage().width()) * engine.PreviewImage().height();
  const double viewPx = double(view.width()) * view.height();
  state.counters["passes_per_change"] = double(traffic.pixels - trafficBefore.pixels) / changes / renderPx;
  state.counters["traffic_in_memory_passes"] = double(traffic.bytes - trafficBefore.bytes) / changes / (viewPx * 24.0);
  // The same figures as CPU time over all threads: what the ratio is where nothing else wants the cores.
  state.counters["mean_change_cpu_ms"] = changeCpu / changes * 1000;
  state.counters["memory_pass_cpu_ms"] = passCpu * 1000;
  state.counters["cpu_ratio"] = (changeCpu / changes) / passCpu;
  ReportLoad(state);
}
BENCHMARK(BM_SliderChangeAtViewSize)
    ->Args({1920, 1080})
    ->Args({2560, 1440})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_PeakMemoryOfOpenCorrectSave(benchmark::State& state) {
  const QString saved = Folder().filePath(QStringLiteral("saved.jpg"));
  double worst = 0;
  for (auto _ : state) {
    vek::BufferPool::Instance().Trim();
    std::ofstream("/proc/self/clear_refs") << "5";  // resets the peak resident size
    const long before = bench::ReadStatusKb("VmRSS:");
    {
      ImageEditorEngine engine;
      engine.Open(Jpeg());
      CorrectEverything(engine);
      engine.FlushRendering();
      engine.Save(saved);
      state.counters["after_save_in_float_buffers"] =
          double(bench::ReadStatusKb("VmRSS:") - before) * 1024.0 / (double(bench::kWidth) * bench::kHeight * 12.0);
    }
    const long peak = bench::ReadStatusKb("VmHWM:");
    worst = std::max(worst, double(peak - before) * 1024.0 / (double(bench::kWidth) * bench::kHeight * 12.0));
  }
  state.counters["peak_in_float_buffers"] = worst;
  state.counters["goal_float_buffers"] = 3;
  ReportLoad(state);
}
BENCHMARK(BM_PeakMemoryOfOpenCorrectSave)->Unit(benchmark::kMillisecond)->Iterations(2);

// A plain full render: what the engine does for any change once it has paused.
double PlainFullRender(ImageEditorEngine& engine, ICommandParam* exposure, int value) {
  const auto t0 = Clock::now();
  exposure->SetValue(value);
  engine.FlushRendering();
  return Seconds(t0, Clock::now());
}

void BM_UndoAndRedoAgainstAFullRender(benchmark::State& state) {
  ImageEditorEngine engine;
  engine.SetSynchronousRendering(true);
  engine.SetPreviewLimit(QSize(1920, 1080));
  engine.Open(Jpeg());
  CorrectEverything(engine);
  engine.FlushRendering();
  ICommandParam* exposure = Param(engine, ParamId::Exposure);
  double full = 0, undo = 0, redo = 0;
  int k = 0;
  for (auto _ : state) {
    full += PlainFullRender(engine, exposure, 40 + (++k % 7));
    const auto t0 = Clock::now();
    engine.GetUndoStack()->Pop(1);
    engine.FlushRendering();
    const auto t1 = Clock::now();
    engine.GetRedoStack()->Pop(1);
    engine.FlushRendering();
    const auto t2 = Clock::now();
    undo += Seconds(t0, t1);
    redo += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t0, t1));
  }
  const double n = double(state.iterations());
  state.counters["full_render_ms"] = full / n * 1000;
  state.counters["undo_ms"] = undo / n * 1000;
  state.counters["redo_ms"] = redo / n * 1000;
  state.counters["ratio"] = undo / full;
  state.counters["redo_ratio"] = redo / full;
  state.counters["goal_ratio"] = 1;
  ReportLoad(state);
}
BENCHMARK(BM_UndoAndRedoAgainstAFullRender)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_CompareLayoutOnAgainstAFittedRender(benchmark::State& state) {
  ImageEditorEngine engine;
  engine.SetPreviewLimit(QSize(1920, 1080));
  double compare = 0, again = 0, fitted = 0;
  for (auto _ : state) {
    // A newly opened and corrected picture: the engine has made nothing for the before pane yet.
    engine.Open(Jpeg());
    CorrectEverything(engine);
    engine.FlushRendering();
    ICommandParam* exposure = Param(engine, ParamId::Exposure);
    const auto t0 = Clock::now();
    exposure->SetValue(exposure->GetValue().toInt() + 1);
    QCoreApplication::sendPostedEvents(&engine, QEvent::MetaCall);
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(engine.GetAdditionalParam(QStringLiteral("ImageWithoutEffects")));
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(engine.GetAdditionalParam(QStringLiteral("ImageWithoutEffects")));
    const auto t3 = Clock::now();
    fitted += Seconds(t0, t1);
    compare += Seconds(t1, t2);
    again += Seconds(t2, t3);
    state.SetIterationTime(Seconds(t1, t2));
  }
  const double n = double(state.iterations());
  state.counters["fitted_render_ms"] = fitted / n * 1000;
  state.counters["compare_on_ms"] = compare / n * 1000;
  state.counters["compare_again_ms"] = again / n * 1000;
  state.counters["ratio"] = compare / fitted;
  state.counters["again_ratio"] = again / fitted;
  state.counters["goal_ratio"] = 1;
  ReportLoad(state);
}
BENCHMARK(BM_CompareLayoutOnAgainstAFittedRender)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace
