/*
 * Shrinks a picture by area averaging while its rows are still being delivered. The constructor
 * works out which source pixels each target row and column averages, and gives each target row a
 * countdown of the source rows it needs. RowsArrived lowers the countdowns that a strip touches,
 * and the call that brings one to zero runs MakeRow for that row. ShrinkToFit sends a finished
 * picture down the same path by cutting it into strips on the pixel pool.
 */
#include "externals/imaging/pixels/StripShrinker.h"

#include "externals/imaging/pixels/BufferPool.h"
#include "externals/imaging/pixels/PixelThreadPool.h"
#include "externals/imaging/pixels/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vek {

namespace {

// Slivers of a source pixel this thin at either end of a target pixel's span are left out, as cv::INTER_AREA does.
constexpr double kSliver = 1e-3;

}  // namespace

// Shrinking 5 pixels to 2 gives a scale of 2.5. Target 0 spans 0 to 2.5 and gets weights 0.4, 0.4,
// 0.2 from sources 0 to 2; target 1 spans 2.5 to 5 and gets 0.2, 0.4, 0.4 from sources 2 to 4.
// Source 2 feeds both, so neighbouring targets can share a source pixel.
StripShrinker::Axis StripShrinker::AreaWeights(int sourceLength, int targetLength) {
  Axis axis;
  const double scale = double(sourceLength) / targetLength;
  axis.offset.push_back(0);
  for (int i = 0; i < targetLength; ++i) {
    const double from = i * scale;
    const double to = std::min(from + scale, double(sourceLength));
    int s = int(std::floor(from));
    int end = std::min(sourceLength, int(std::ceil(to)));
    // The end - s > 1 tests keep at least one source pixel per target. Dividing by covered below
    // makes the weights add up to 1 even after a sliver was dropped.
    if (end - s > 1 && std::min(s + 1.0, to) - from < kSliver) ++s;
    if (end - s > 1 && to - std::max(end - 1.0, from) < kSliver) --end;
    double covered = 0.0;
    for (int k = s; k < end; ++k) covered += std::min(k + 1.0, to) - std::max(double(k), from);
    for (int k = s; k < end; ++k)
      axis.weights.push_back(float((std::min(k + 1.0, to) - std::max(double(k), from)) / covered));
    axis.first.push_back(s);
    axis.offset.push_back(int(axis.weights.size()));
  }
  return axis;
}

// Members are initialised in declaration order, so m_target must stay declared ahead of m_columns,
// m_rows and m_missing, which read its size after the parameter has been moved from.
StripShrinker::StripShrinker(QSize sourceSize, QImage target)
    : m_target(std::move(target)),
      m_columns(AreaWeights(sourceSize.width(), m_target.width())),
      m_rows(AreaWeights(sourceSize.height(), m_target.height())),
      m_missing(new std::atomic<int>[std::size_t(m_target.height())]) {
  // Taken once here: scanLine() on the workers could detach the image under each other.
  m_bits = m_target.bits();
  for (int row = 0; row < m_target.height(); ++row) m_missing[std::size_t(row)].store(m_rows.Count(row));
}

QImage StripShrinker::ShrinkToFit(const QImage& picture, QSize limit) {
  const cv::Size fit = FittedSize({picture.width(), picture.height()}, {limit.width(), limit.height()});
  if (picture.isNull() || limit.isEmpty() || fit == cv::Size(picture.width(), picture.height())) return picture;
  const QImage source = picture.format() == QImage::Format_RGB32 ? picture
                                                                  : picture.convertToFormat(QImage::Format_RGB32);
  QImage target = BufferPool::Instance().AllocateImage(fit.width, fit.height, QImage::Format_RGB32);
  if (source.isNull() || target.isNull()) return {};
  StripShrinker shrinker(source.size(), std::move(target));
  // The strips capture the local shrinker by reference, so they all have to be finished before
  // Result() is read.
  ParallelFor(0, source.height(), 32, [&](int y0, int y1) { shrinker.RowsArrived(source, y0, y1 - y0); });
  return shrinker.Result();
}

void StripShrinker::RowsArrived(const QImage& source, int y0, int count) {
  const int y1 = y0 + count;
  const int rows = m_target.height();
  // Row first[] only grows: start just before the row the first arrived row falls into.
  int row = std::max(0, int(std::int64_t(y0) * rows / std::max(1, source.height())) - 1);
  for (; row < rows && m_rows.first[std::size_t(row)] < y1; ++row) {
    const int from = m_rows.first[std::size_t(row)];
    // Counts only the part of this strip that the target row averages; a source row on a boundary
    // is counted for both target rows that share it.
    const int arrived = std::min(from + m_rows.Count(row), y1) - std::max(from, y0);
    if (arrived <= 0) continue;
    // The caller that delivers a row's last source rows makes it; acquire/release carry the other rows' bytes.
    if (m_missing[std::size_t(row)].fetch_sub(arrived, std::memory_order_acq_rel) == arrived) MakeRow(source, row);
  }
}

// Runs without a lock because a single caller reaches it for a given row, and it writes only that
// row's bytes through m_bits.
void StripShrinker::MakeRow(const QImage& source, int row) const {
  const int width = m_target.width();
  std::vector<float> sums(std::size_t(width) * 3, 0.0f);
  const int rowFirst = m_rows.first[std::size_t(row)];
  const float* rowWeights = m_rows.weights.data() + m_rows.offset[std::size_t(row)];
  for (int k = 0; k < m_rows.Count(row); ++k) {
    const uchar* line = source.constScanLine(rowFirst + k);
    const float wy = rowWeights[k];
    float* sum = sums.data();
    for (int x = 0; x < width; ++x, sum += 3) {
      const uchar* p = line + 4 * m_columns.first[std::size_t(x)];
      const float* w = m_columns.weights.data() + m_columns.offset[std::size_t(x)];
      float b = 0.0f, g = 0.0f, r = 0.0f;
      for (int t = 0; t < m_columns.Count(x); ++t, p += 4) {
        b += w[t] * p[0];
        g += w[t] * p[1];
        r += w[t] * p[2];
      }
      sum[0] += wy * b;
      sum[1] += wy * g;
      sum[2] += wy * r;
    }
  }
  // Adding 0.5 before the cut to int rounds to nearest. No lower clamp is needed since weights and
  // source bytes are never negative.
  const auto byte = [](float v) { return std::min(255, int(v + 0.5f)); };
  auto* out = reinterpret_cast<QRgb*>(m_bits + std::size_t(row) * std::size_t(m_target.bytesPerLine()));
  for (int x = 0; x < width; ++x) out[x] = qRgb(byte(sums[3 * x + 2]), byte(sums[3 * x + 1]), byte(sums[3 * x]));
}

}  // namespace vek
