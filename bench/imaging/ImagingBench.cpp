// Benchmarks of the imaging engine's file side, each reported as a ratio against a baseline measured in the same
// run (see the "ratio" counters):
// - decoding a 24 MP JPEG into the linear float working buffer vs a bare libjpeg-turbo decode of the same file;
// - thumbnails of a folder of 24 MP JPEGs on all cores vs decoding the same files whole, one after another;
// - peak memory while one 24 MP picture is opened, in full-size float buffers.

#include "ImagingBenchFixtures.h"

#include "externals/imaging/codecs/ImageDecoder.h"
#include "externals/imaging/codecs/Thumbnailer.h"
#include "externals/imaging/pixels/BufferPool.h"
#include "externals/imaging/pixels/PixelThreadPool.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <jpeglib.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

const QTemporaryDir& Folder() {
  static QTemporaryDir dir;
  return dir;
}

const QString& SingleJpeg() {
  static const QString path = bench::WriteJpeg(Folder(), "single.jpg", 1);
  return path;
}

const QStringList& JpegFolder() {
  static const QStringList paths = [] {
    QStringList list;
    for (int i = 0; i < 8; ++i) list << bench::WriteJpeg(Folder(), QStringLiteral("folder-%1.jpg").arg(i), 10 + i);
    return list;
  }();
  return paths;
}

// The baseline: the file read into memory and decoded by libjpeg-turbo into an RGB buffer that is already paged in.
void BareLibjpegDecode(const QString& path, std::vector<unsigned char>& buffer) {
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
  jpeg_start_decompress(&cinfo);
  const std::size_t stride = std::size_t(cinfo.output_width) * 3;
  buffer.resize(stride * cinfo.output_height);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW rows[16];
    for (int i = 0; i < 16; ++i)
      rows[i] = buffer.data() + std::min<std::size_t>(cinfo.output_scanline + i, cinfo.output_height - 1) * stride;
    jpeg_read_scanlines(&cinfo, rows, 16);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
}

void BM_JpegDecodeToWorkingBuffer(benchmark::State& state) {
  const QString path = SingleJpeg();
  std::vector<unsigned char> buffer;
  BareLibjpegDecode(path, buffer);  // page the baseline's buffer in, as the pool's is after the first decode
  vek::DecodeImage(path);
  double bare = 0.0, ours = 0.0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    BareLibjpegDecode(path, buffer);
    const auto t1 = Clock::now();
    const vek::DecodedImage decoded = vek::DecodeImage(path);
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(decoded.pixels.rgb.data);
    bare += Seconds(t0, t1);
    ours += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t1, t2));
  }
  const double n = double(state.iterations());
  state.counters["bare_libjpeg_ms"] = bare / n * 1000.0;
  state.counters["ours_ms"] = ours / n * 1000.0;
  state.counters["ratio"] = ours / bare;
  state.counters["file_mb"] = QFileInfo(path).size() / 1e6;
}
BENCHMARK(BM_JpegDecodeToWorkingBuffer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FolderThumbnailsVersusWholeDecodes(benchmark::State& state) {
  const QStringList paths = JpegFolder();
  double whole = 0.0, thumbs = 0.0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (const QString& path : paths) benchmark::DoNotOptimize(vek::DecodeImage(path).pixels.rgb.data);
    const auto t1 = Clock::now();
    // The photo collection's workers: one thread per core, each taking the next file.
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i)
      workers.emplace_back([&] {
        for (int k = next++; k < paths.size(); k = next++) benchmark::DoNotOptimize(vek::LoadThumbnail(paths[k], 256).bits());
      });
    for (auto& worker : workers) worker.join();
    const auto t2 = Clock::now();
    whole += Seconds(t0, t1);
    thumbs += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t1, t2));
  }
  const double files = double(paths.size()) * double(state.iterations());
  state.counters["whole_files_per_s"] = files / whole;
  state.counters["thumbs_files_per_s"] = files / thumbs;
  state.counters["ratio"] = whole / thumbs;
  double load[1] = {0.0};
  if (getloadavg(load, 1) == 1) state.counters["machine_load"] = load[0];  // other work on the machine skews it
}
BENCHMARK(BM_FolderThumbnailsVersusWholeDecodes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PeakMemoryOfOneOpenPicture(benchmark::State& state) {
  const QString path = SingleJpeg();
  double worst = 0.0;
  for (auto _ : state) {
    vek::BufferPool::Instance().Trim();
    std::ofstream("/proc/self/clear_refs") << "5";  // resets the peak resident size
    const long before = bench::ReadStatusKb("VmRSS:");
    vek::DecodedImage decoded = vek::DecodeImage(path);
    const long peak = bench::ReadStatusKb("VmHWM:");
    benchmark::DoNotOptimize(decoded.pixels.rgb.data);
    const double floatBuffer = double(bench::kWidth) * bench::kHeight * 3 * sizeof(float) / 1024.0;
    worst = std::max(worst, double(peak - before) / floatBuffer);
  }
  state.counters["peak_in_float_buffers"] = worst;
}
BENCHMARK(BM_PeakMemoryOfOneOpenPicture)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
