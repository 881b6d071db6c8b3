#pragma once

// StripShrinker: area averaging of a picture whose rows arrive in strips (a decoder's output converted on the
// pixel pool), in any order and on any thread. Each row of the result is made as soon as the last of the rows it
// averages has arrived, so the shrunk picture is done when the decode is, instead of costing a pass after it.
//
//   StripShrinker shrink(decoded.size(), BufferPool::Instance().AllocateImage(w, h, QImage::Format_RGB32));
//   ... on each strip's task, once rows y0 .. y0 + n - 1 of `decoded` are final:
//   shrink.RowsArrived(decoded, y0, n);
//   ... after every strip: shrink.Result()
//
// The weights are those of cv::INTER_AREA: every target pixel is the mean of the source area it covers.

#include <QImage>
#include <QSize>

#include <atomic>
#include <memory>
#include <vector>

namespace vek {

class StripShrinker {
 public:
  // `target` is an RGB32 image no larger than `sourceSize` on either side, written by RowsArrived.
  StripShrinker(QSize sourceSize, QImage target);
  StripShrinker(const StripShrinker&) = delete;
  StripShrinker& operator=(const StripShrinker&) = delete;

  // Rows y0 .. y0 + count - 1 of `source` (RGB32 or ARGB32, of sourceSize) are final. Each source row is reported
  // once; concurrent calls for different rows are fine.
  void RowsArrived(const QImage& source, int y0, int count);
  // Complete once every source row has arrived.
  const QImage& Result() const { return m_target; }

  // A whole picture shrunk to fit `limit` as RGB32 (aspect kept; the picture itself when it fits), its strips
  // shrunk on the pixel pool at once. A null image when out of memory.
  static QImage ShrinkToFit(const QImage& picture, QSize limit);

 private:
  // The source pixels that make each target pixel along one axis: target i averages source indices
  // first[i] .. first[i] + weights of i - 1 with weights[offset[i] ..].
  struct Axis {
    std::vector<int> first;
    std::vector<int> offset;  // one more than there are target pixels
    std::vector<float> weights;
    int Count(int i) const { return offset[std::size_t(i) + 1] - offset[std::size_t(i)]; }
  };
  static Axis AreaWeights(int sourceLength, int targetLength);
  void MakeRow(const QImage& source, int row) const;

  QImage m_target;
  uchar* m_bits = nullptr;
  Axis m_columns;
  Axis m_rows;
  std::unique_ptr<std::atomic<int>[]> m_missing;  // per target row: its source rows yet to arrive
};

}  // namespace vek
