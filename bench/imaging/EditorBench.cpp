// Benchmarks of the editing engine, each reported as a ratio against a baseline measured in the same run (see the
// "ratio" counters):
// - re-rendering the screen-sized proxy after a change of one background value, against three plain memory passes
//   over the full 24 MP float buffer (the physical floor of touching the picture at all);
// - the full-resolution render with every background adjustment on, against one LUT pass over the same buffer;
// - saving a 24 MP JPEG with every adjustment on (the batch save from a pack: decode, replay, render, encode),
//   against a plain decode and encode of the same file;
// - undoing an adjustment, against a full render: only the adjustments are rendered again.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <ctime>

#include "ImagingBenchFixtures.h"
#include "externals/activexctrls/ICommand.h"
#include "externals/activexctrls/ICommandParam.h"
#include "externals/activexctrls/IHistoryStack.h"
#include "externals/imaging/codecs/ImageDecoder.h"
#include "externals/imaging/codecs/ImageEncoder.h"
#include "externals/imaging/core/AdjustmentPlan.h"
#include "externals/imaging/core/EditDocument.h"
#include "externals/imaging/core/ImageEditorEngine.h"
#include "externals/imaging/core/ParameterTable.h"
#include "externals/imaging/core/StageRenderer.h"
#include "externals/imaging/pixels/BufferPool.h"
#include "externals/imaging/pixels/PixelThreadPool.h"

namespace {

using namespace vek::editor;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// CPU time of the whole process (all threads), to tell work from waiting on a busy machine.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

const QTemporaryDir& Folder() {
  static QTemporaryDir dir;
  return dir;
}

const QString& Jpeg() {
  static const QString path = bench::WriteJpeg(Folder(), QStringLiteral("edit.jpg"), 3);
  return path;
}

const cv::Mat& Linear() {
  static const cv::Mat linear = vek::DecodeImage(Jpeg()).pixels.rgb;
  return linear;
}

// Every background adjustment on, at a moderate setting.
AdjustmentValues AllOn(int exposure = 30) {
  AdjustmentValues v;
  const std::pair<int, int> values[] = {{ParamId::Brightness, 30},
                                        {ParamId::Contrast, 15},
                                        {ParamId::Red, 10},
                                        {ParamId::Green, -5},
                                        {ParamId::Blue, 5},
                                        {ParamId::Hue, 4},
                                        {ParamId::Saturation, 20},
                                        {ParamId::Posterize, 0},
                                        {ParamId::Temperature, 12},
                                        {ParamId::Black, 20},
                                        {ParamId::FillLight, 60},
                                        {ParamId::Recovery, 80},
                                        {ParamId::Exposure, exposure},
                                        {ParamId::Detailing, 40},
                                        {ParamId::VignetteAmount, -30},
                                        {ParamId::VignetteMidPoint, 10},
                                        {ParamId::VignetteRoundness, 20},
                                        {ParamId::VignetteFeather, 50},
                                        {ParamId::Tint, 6},
                                        {ParamId::Clarity, 35},
                                        {ParamId::Vibrance, 25}};
  for (auto [id, value] : values) v.Set(id, value);
  return v;
}

// One plain pass: the buffer copied, on all cores, into a buffer that is already paged in.
void PlainPass(const cv::Mat& from, cv::Mat& to) {
  vek::ParallelFor(0, from.rows, 64, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) std::memcpy(to.ptr(y), from.ptr(y), from.cols * from.elemSize());
  });
}

// One LUT pass: each channel through a table to 8-bit, on all cores (what the simplest render must do).
void LutPass(const cv::Mat& from, cv::Mat& to) {
  const Lut1D& encode = EncodeBySqrtLut();
  vek::ParallelFor(0, from.rows, 16, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      const cv::Vec3f* s = from.ptr<cv::Vec3f>(y);
      uchar* d = to.ptr<uchar>(y);
      for (int x = 0; x < from.cols; ++x) {
        d[4 * x + 0] = uchar(encode(std::sqrt(std::clamp(s[x][2], 0.0f, 1.0f))) * 255.0f + 0.5f);
        d[4 * x + 1] = uchar(encode(std::sqrt(std::clamp(s[x][1], 0.0f, 1.0f))) * 255.0f + 0.5f);
        d[4 * x + 2] = uchar(encode(std::sqrt(std::clamp(s[x][0], 0.0f, 1.0f))) * 255.0f + 0.5f);
        d[4 * x + 3] = 255;
      }
    }
  });
}

void BM_ProxyRenderAfterAParameterChange(benchmark::State& state) {
  EditDocument doc;
  doc.Load(Linear());
  const StageImagePtr proxy = doc.Proxy(cv::Size(1920, 1920));
  RenderSources sources{proxy, doc.Analysis(), AllOn(), {}};
  cv::Mat copy = vek::BufferPool::Instance().Allocate(Linear().rows, Linear().cols, CV_32FC3);
  cv::Mat out;
  StageRenderer::RenderAll(sources, OutputDepth::Bgra8, out);
  PlainPass(Linear(), copy);
  double floor = 0, worst = 0, typical = 0, typicalCpu = 0;
  int renders = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < 3; ++i) PlainPass(Linear(), copy);
    const auto t1 = Clock::now();
    floor += Seconds(t0, t1);
    // Each historic value changed in turn, as a slider would; the slowest one is what a user can feel.
    double slowest = 0;
    int slowestId = 0;
    for (size_t k = 0; k < AdjustmentValues::Count; ++k) {
      const int id = AdjustmentValues::IdAt(k);
      sources.values.Set(id, sources.values.Get(id) + (renders % 2 ? 1 : -1) * 3);
      const auto a = Clock::now();
      const double c = CpuSeconds();
      StageRenderer::RenderAll(sources, OutputDepth::Bgra8, out);
      const double s = Seconds(a, Clock::now());
      typicalCpu += CpuSeconds() - c;
      if (s > slowest) {
        slowest = s;
        slowestId = id;
      }
      typical += s;
      ++renders;
    }
    worst += slowest;
    state.counters["slowest_param"] = slowestId;
    state.SetIterationTime(slowest);
  }
  const double n = double(state.iterations());
  state.counters["proxy_mp"] = proxy->Size().area() / 1e6;
  state.counters["three_passes_ms"] = floor / n * 1000;
  state.counters["slowest_change_ms"] = worst / n * 1000;
  state.counters["mean_change_ms"] = typical / renders * 1000;
  // CPU over all threads: divided by the number of cores, what one change costs on an idle machine.
  state.counters["mean_change_cpu_ms"] = typicalCpu / renders * 1000;
  state.counters["ratio"] = worst / floor;
}
BENCHMARK(BM_ProxyRenderAfterAParameterChange)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FullRenderAllAdjustments(benchmark::State& state) {
  EditDocument doc;
  doc.Load(Linear());
  RenderSources sources{doc.Stage(), doc.Analysis(), AllOn(), {}};
  cv::Mat out = vek::BufferPool::Instance().Allocate(Linear().rows, Linear().cols, CV_8UC4);
  cv::Mat lut = vek::BufferPool::Instance().Allocate(Linear().rows, Linear().cols, CV_8UC4);
  StageRenderer::RenderAll(sources, OutputDepth::Bgra8, out);  // sharpening detail computed once per picture
  LutPass(Linear(), lut);
  double base = 0, ours = 0, baseCpu = 0, oursCpu = 0;
  int k = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const double c0 = CpuSeconds();
    LutPass(Linear(), lut);
    const auto t1 = Clock::now();
    const double c1 = CpuSeconds();
    sources.values.Set(ParamId::Exposure, 30 + (++k % 2));
    StageRenderer::RenderAll(sources, OutputDepth::Bgra8, out);
    const auto t2 = Clock::now();
    const double c2 = CpuSeconds();
    base += Seconds(t0, t1);
    ours += Seconds(t1, t2);
    baseCpu += c1 - c0;
    oursCpu += c2 - c1;
    state.SetIterationTime(Seconds(t1, t2));
  }
  const double n = double(state.iterations());
  state.counters["lut_pass_ms"] = base / n * 1000;
  state.counters["render_ms"] = ours / n * 1000;
  state.counters["ratio"] = ours / base;
  state.counters["cpu_ratio"] = oursCpu / baseCpu;
}
BENCHMARK(BM_FullRenderAllAdjustments)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveWithAllAdjustments(benchmark::State& state) {
  ImageEditorEngine engine;
  engine.SetSynchronousRendering(true);
  engine.Open(Jpeg());
  ICommand* background = engine.GetBackgroundCommand();
  const AdjustmentValues values = AllOn();
  background->StartChangingParamsGroup();
  for (size_t i = 0; i < AdjustmentValues::Count; ++i)
    for (int p = 0; p < background->GetParamsCount(); ++p)
      if (background->GetParam(p)->GetName() == QLatin1String(FindParam(AdjustmentValues::IdAt(i))->name))
        background->GetParam(p)->SetValue(values.Get(AdjustmentValues::IdAt(i)));
  background->FinishChangingParamsGroup();
  engine.FlushRendering();
  const QString state1 = Folder().filePath(QStringLiteral("1_xml.xml"));
  engine.SaveState(state1);
  const QString pack = Folder().filePath(QStringLiteral("1_xml.vekpack"));
  double plain = 0, fast = 0, save = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    {
      const vek::DecodedImage decoded = vek::DecodeImage(Jpeg());
      vek::SaveImage(Folder().filePath(QStringLiteral("plain.jpg")), decoded.pixels, &decoded.info);
    }
    const auto t1 = Clock::now();
    engine.FastSave(pack, Folder().filePath(QStringLiteral("fast.jpg")));
    const auto t2 = Clock::now();
    engine.Save(Folder().filePath(QStringLiteral("saved.jpg")));
    const auto t3 = Clock::now();
    plain += Seconds(t0, t1);
    fast += Seconds(t1, t2);
    save += Seconds(t2, t3);
    state.SetIterationTime(Seconds(t1, t2));
  }
  const double n = double(state.iterations());
  state.counters["decode_encode_ms"] = plain / n * 1000;
  state.counters["fast_save_ms"] = fast / n * 1000;
  state.counters["save_open_picture_ms"] = save / n * 1000;
  state.counters["ratio"] = fast / plain;
}
BENCHMARK(BM_SaveWithAllAdjustments)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UndoOfAnAdjustment(benchmark::State& state) {
  ImageEditorEngine engine;
  engine.SetSynchronousRendering(true);
  engine.Open(Jpeg());
  engine.FlushRendering();
  ICommandParam* exposure = nullptr;
  ICommand* background = engine.GetBackgroundCommand();
  for (int p = 0; p < background->GetParamsCount(); ++p)
    if (background->GetParam(p)->GetName() == QLatin1String("Explosure")) exposure = background->GetParam(p);
  double undo = 0, full = 0;
  int k = 0;
  for (auto _ : state) {
    exposure->SetValue(40 + (++k % 2));
    engine.FlushRendering();
    const auto t0 = Clock::now();
    engine.GetUndoStack()->Pop(1);
    engine.FlushRendering();
    const auto t1 = Clock::now();
    RenderSources sources{engine.DocumentForTests().Stage(), engine.DocumentForTests().Analysis(), {}, {}};
    cv::Mat out;
    StageRenderer::RenderAll(sources, OutputDepth::Bgra8, out);
    const auto t2 = Clock::now();
    undo += Seconds(t0, t1);
    full += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t0, t1));
  }
  const double n = double(state.iterations());
  state.counters["undo_ms"] = undo / n * 1000;
  state.counters["plain_full_render_ms"] = full / n * 1000;
  state.counters["ratio"] = undo / full;
}
BENCHMARK(BM_UndoOfAnAdjustment)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
