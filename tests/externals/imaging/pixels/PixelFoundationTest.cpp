/*
 * Covers the pixel groundwork: pooled cv::Mat memory, parallel loops, sRGB and linear light, and
 * Exif orientation. The pool tests follow a block by its data address and by the counters of
 * GetStats: it is live while a cv::Mat refers to it, idle once the last one lets go, and then
 * reused or given back. MappingFlags and mincore ask the kernel where the counters cannot tell.
 * The conversion tests go to linear light and back and compare the result with the source.
 */
#include "externals/imaging/pixels/BufferPool.h"
#include "externals/imaging/pixels/Orientation.h"
#include "externals/imaging/pixels/PixelThreadPool.h"
#include "externals/imaging/pixels/SrgbLinear.h"

#include "ImagingFixtures.h"

#include <QFile>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

using namespace vek;

TEST(BufferPool, ReleasedBlockServesTheNextSimilarRequest) {
  BufferPool pool(64 << 20);
  const void* first;
  {
    cv::Mat a = pool.Allocate(1000, 1000, CV_32FC3);
    ASSERT_FALSE(a.empty());
    first = a.data;
    cv::Mat shared = a;  // a copy keeps the block out of the pool
    a.release();
    cv::Mat other = pool.Allocate(1000, 1000, CV_32FC3);
    EXPECT_NE(other.data, first);
  }
  // Two equal blocks are idle by now. Locals die in reverse order, so the block of other went back
  // first and the one at first went back last; the pool must hand out the latter. Asking for 999
  // instead of 1000 shows that a slightly larger block will do.
  cv::Mat again = pool.Allocate(1000, 999, CV_32FC3);
  EXPECT_EQ(again.data, first);
  EXPECT_EQ(pool.GetStats().reuses, 1u);
}

TEST(BufferPool, KeepsSmallRequestsAndFarSmallerRequestsOutOfLargeBlocks) {
  BufferPool pool(64 << 20);
  { cv::Mat big = pool.Allocate(2000, 1000, CV_32FC3); }
  // The idle block has 2000 * 1000 * 12 = 24,000,000 bytes and this request needs 12,000,000.
  cv::Mat half = pool.Allocate(1000, 1000, CV_32FC3);  // would waste half of the idle block
  cv::Mat tiny = pool.Allocate(4, 4, CV_8UC1);
  EXPECT_EQ(pool.GetStats().reuses, 0u);
  // Only the big block counts as idle, since half and tiny are still held.
  EXPECT_EQ(pool.GetStats().idleBytes, std::size_t(2000) * 1000 * 12);
}

TEST(BufferPool, DropsTheOldestIdleBlocksBeyondTheLimit) {
  const std::size_t block = std::size_t(1000) * 1000 * 4;
  // Room for two idle blocks of 4,000,000 bytes. The three released together below come to
  // 12,000,000, so one has to go.
  BufferPool pool(2 * block);
  {
    cv::Mat a = pool.Allocate(1000, 1000, CV_32FC1), b = pool.Allocate(1000, 1000, CV_32FC1),
            c = pool.Allocate(1000, 1000, CV_32FC1);
  }
  EXPECT_EQ(pool.GetStats().idleBytes, 2 * block);
  pool.Trim();
  EXPECT_EQ(pool.GetStats().idleBytes, 0u);
}

namespace {

// The VmFlags of the mapping that holds `address`, from /proc/self/smaps; empty when nothing maps it.
QByteArray MappingFlags(const void* address) {
  QFile smaps(QStringLiteral("/proc/self/smaps"));
  if (!smaps.open(QIODevice::ReadOnly)) return {};
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  // State carried from line to line: a mapping starts with a header such as "7f00-7f10 rw-p", and
  // its attribute lines follow. Those do not parse as a pair of hexadecimal addresses, so they
  // leave this as the last header set it.
  bool inside = false;
  for (const QByteArray& line : smaps.readAll().split('\n')) {
    const int dash = line.indexOf('-'), space = line.indexOf(' ');
    bool startOk = false, endOk = false;
    const auto start = line.left(dash).toULongLong(&startOk, 16);
    const auto end = line.mid(dash + 1, space - dash - 1).toULongLong(&endOk, 16);
    if (dash > 0 && space > dash && startOk && endOk)
      inside = start <= at && at < end;
    else if (inside && line.startsWith("VmFlags:"))
      return line.mid(8).trimmed();
  }
  return {};
}

}  // namespace

TEST(BufferPool, LargeBlocksAreAdvisedForHugePagesAndGoBackWhenTrimmed) {
  BufferPool pool(64 << 20);
  const void* data;
  {
    cv::Mat big = pool.Allocate(3000, 1000, CV_32FC3);
    ASSERT_FALSE(big.empty());
    data = big.data;
    // A huge page can only back memory aligned to its own size, here 2 MiB.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(data) % (2 << 20), 0u);
    if (QFile::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"))) {  // kernels built with them
      // The kernel lists "hg" for a mapping that was advised to use huge pages.
      EXPECT_TRUE(MappingFlags(data).split(' ').contains("hg")) << MappingFlags(data).constData();
    }
    big.setTo(cv::Scalar::all(1));
  }
  pool.Trim();
  // The pointer serves only as a number to look up; the memory behind it must no longer be mapped.
  EXPECT_TRUE(MappingFlags(data).isEmpty());
}

TEST(BufferPool, GivesBackBlocksLeftIdleForTheIdleTimeButNeverOnesInUse) {
  BufferPool pool(64 << 20);
  qint64 now = 0;
  // The pool reads the time through this reference, so assigning to now moves its clock without
  // any waiting.
  pool.SetClock([&now] { return now; });
  const std::size_t block = std::size_t(1000) * 1000 * 4;
  cv::Mat held = pool.Allocate(1000, 1000, CV_32FC1);
  const void* old;
  {
    cv::Mat a = pool.Allocate(1000, 1000, CV_32FC1);
    old = a.data;
  }
  // The first block has been idle since 0 and the next one becomes idle at half the idle time.
  // That one needs 8,000,000 bytes, too many for the idle 4,000,000, so it is a fresh allocation
  // and the idle total becomes 1 + 2 = 3 blocks.
  now = BufferPool::IdleMsecs / 2;
  { cv::Mat b = pool.Allocate(2000, 1000, CV_32FC1); }
  pool.TrimStale();
  EXPECT_EQ(pool.GetStats().idleBytes, 3 * block) << "nothing idle long enough yet";

  // The first block has now been idle for exactly IdleMsecs, which is already enough; the larger
  // one has reached only half and stays.
  now = BufferPool::IdleMsecs;
  pool.TrimStale();
  EXPECT_EQ(pool.GetStats().idleBytes, 2 * block);
  EXPECT_TRUE(MappingFlags(old).isEmpty()) << "the block went back to the system";

  // Returning a block also clears out the stale ones, for a pool no timer looks after.
  now = 10 * BufferPool::IdleMsecs;
  // Writing to the held block shows that its memory survived the trims. Its release then makes it
  // idle at the current time, while the larger block, idle far too long, is dropped in the same
  // step.
  held.setTo(cv::Scalar::all(1));
  held.release();
  EXPECT_EQ(pool.GetStats().idleBytes, block);
  EXPECT_EQ(pool.GetStats().liveBytes, 0u);
  EXPECT_FALSE(pool.Allocate(1000, 1000, CV_32FC1).empty());
  EXPECT_EQ(pool.GetStats().reuses, 1u) << "the block returned last stays for the next request";
}

TEST(BufferPool, KeepReadyLeavesOnePagedInIdleBlockForTheSize) {
  BufferPool pool(64 << 20);
  pool.KeepReady(1000, 1000, CV_8UC4);
  pool.KeepReady(1000, 999, CV_8UC4);  // the idle block serves this size too
  pool.KeepReady(10, 10, CV_8UC4);     // below the pooled sizes: nothing to keep
  // One allocation for three calls: the second finds the idle block large enough and the third is
  // too small to pool.
  EXPECT_EQ(pool.GetStats().fresh, 1u);
  EXPECT_EQ(pool.GetStats().idleBytes, std::size_t(1000) * 1000 * 4);
  cv::Mat m = pool.Allocate(1000, 1000, CV_8UC4);
  EXPECT_EQ(pool.GetStats().reuses, 1u);
  const std::size_t bytes = m.total() * m.elemSize(), page = std::size_t(sysconf(_SC_PAGESIZE));
  // One byte for each page, rounded up so that a partly used last page counts: with 4096-byte
  // pages, 4,000,000 bytes take 977. mincore sets the lowest bit of a byte when its page is in
  // memory, and it needs a page-aligned start address.
  std::vector<unsigned char> resident((bytes + page - 1) / page);
  ASSERT_EQ(mincore(m.data, bytes, resident.data()), 0);
  EXPECT_EQ(std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return !(r & 1); }), 0)
      << "pages of the kept block not yet faulted in";
}

TEST(BufferPool, AnImpossibleRequestGivesAnEmptyMat) {
  BufferPool pool;
  // The product is 12 * 2^50 bytes, so the allocation has to fail, and the caller sees an empty
  // matrix instead of an exception.
  EXPECT_TRUE(pool.Allocate(1 << 30, 1 << 20, CV_32FC3).empty());
  EXPECT_TRUE(pool.Allocate(0, 10, CV_8UC1).empty());
}

TEST(PixelThreadPool, RunsEveryIndexOnceIncludingNestedAndConcurrentCalls) {
  constexpr int kCount = 5000;
  // Atomic because the four loops below raise the same counters at the same time.
  std::vector<std::atomic<int>> hits(kCount);
  auto visit = [&](int from, int to) {
    for (int i = from; i < to; ++i) hits[std::size_t(i)]++;
  };
  std::vector<std::thread> callers;
  for (int t = 0; t < 3; ++t)
    callers.emplace_back([&] { EXPECT_TRUE(ParallelFor(0, kCount, 7, visit)); });
  // Nested: the outer chunks start inner loops on the same pool.
  EXPECT_TRUE(ParallelFor(0, 10, 1, [&](int from, int to) {
    // Outer index i covers 500 * i up to 500 * (i + 1), so the ten inner loops together visit each
    // of the 5000 indices once. They start from inside a running chunk, where a caller that merely
    // waited could block the workers it needs.
    for (int i = from; i < to; ++i) ParallelFor(i * 500, (i + 1) * 500, 16, visit);
  }));
  for (auto& caller : callers) caller.join();
  // Three from the separate threads and one from the nested loops.
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(hits[std::size_t(i)].load(), 4) << i;
}

TEST(PixelThreadPool, ChunksCoverTheRangeAndShrinkTowardsItsEnd) {
  struct Case {
    int count, grain, threads;
  };
  for (const Case c : {Case{1080, 4, 8}, Case{4000, 16, 8}, Case{100, 1, 2}, Case{5, 7, 8}, Case{64, 64, 4}}) {
    SCOPED_TRACE(testing::Message() << c.count << " by " << c.grain << " on " << c.threads);
    // Each entry is the exclusive end of a chunk, which starts where the one before it ended.
    const std::vector<int> ends = PixelThreadPool::ChunkEnds(c.count, c.grain, c.threads);
    ASSERT_FALSE(ends.empty());
    EXPECT_EQ(ends.back(), c.count);
    // Past the middle no chunk is more than a quarter of an even share, so the threads end close together.
    const int lateMost = std::max(c.grain, (c.count + 4 * c.threads - 1) / (4 * c.threads));
    for (std::size_t i = 0; i < ends.size(); ++i) {
      const int from = i ? ends[i - 1] : 0;
      ASSERT_GT(ends[i], from);
      // The last chunk may be shorter than the grain: 5 indices with a grain of 7 make a single
      // chunk of 5.
      if (ends[i] < c.count) {
        EXPECT_GE(ends[i] - from, c.grain);
      }
      // For 1080 by 4 on 8 threads the bound is (1080 + 31) / 32 = 34 indices for chunks that
      // start at 540 or later. For 5 by 7 the division gives 1 and the grain of 7 takes over.
      if (from >= c.count / 2) {
        EXPECT_LE(ends[i] - from, lateMost);
      }
    }
  }
}

TEST(PixelThreadPool, ReportsABodyThatThrows) {
  EXPECT_FALSE(ParallelFor(0, 100, 1, [](int from, int to) {
    // Exactly one chunk contains index 50, however the range is cut, so the body throws once.
    if (from <= 50 && 50 < to) throw std::runtime_error("boom");
  }));
  TaskGroup group;
  std::atomic<int> done{0};
  for (int i = 0; i < 20; ++i) group.Run([&] { done++; });
  // An int is no std::exception, so the group has to catch whatever is thrown. The failure must
  // not cancel the twenty tasks queued before it.
  group.Run([] { throw 1; });
  EXPECT_FALSE(group.Wait());
  EXPECT_EQ(done.load(), 20);
}

TEST(SrgbLinear, EightBitCodesSurviveTheRoundTripExactly) {
  const float* table = Srgb8ToLinearTable();
  for (int code = 0; code < 256; ++code) ASSERT_EQ(LinearToSrgb8(table[code]), code) << code;
  EXPECT_NEAR(SrgbToLinear(0.5f), 0.21404f, 1e-4);
  EXPECT_NEAR(LinearToSrgb(0.18f), 0.46135f, 1e-4);
  EXPECT_EQ(LinearToSrgb8(-1.0f), 0);
  EXPECT_EQ(LinearToSrgb8(7.0f), 255);
  // Every comparison with NaN is false, so an ordinary range check can let it through, and
  // converting it to an integer is undefined.
  EXPECT_EQ(LinearToSrgb8(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(SrgbLinear, PicturesConvertBothWaysWithAlphaOnlyWhenTranslucent) {
  QImage source = fixtures::Gradient(37, 23, QImage::Format_ARGB32);
  cv::Mat alpha;
  cv::Mat linear = ImageToLinear(source, &alpha);
  ASSERT_EQ(linear.type(), CV_32FC3);
  EXPECT_TRUE(alpha.empty()) << "every pixel is opaque";
  EXPECT_EQ(fixtures::MaxDifference(LinearToImage8(linear), source), 0);
  EXPECT_NEAR(linear.at<cv::Vec3f>(0, 36)[0], 1.0f, 1e-6) << "channel order is R, G, B";

  // A single translucent pixel is enough to get an alpha plane. setPixel takes x before y, while
  // the matrix below is read as row 4, column 3.
  source.setPixel(3, 4, qRgba(10, 20, 30, 128));
  linear = ImageToLinear(source, &alpha);
  ASSERT_FALSE(alpha.empty());
  EXPECT_NEAR(alpha.at<float>(4, 3), 128.0f / 255.0f, 1e-6);
  const QImage back = LinearToImage8(linear, alpha);
  EXPECT_EQ(back.format(), QImage::Format_ARGB32);
  EXPECT_EQ(fixtures::MaxDifference(back, source), 0);
}

TEST(SrgbLinear, SixteenBitPicturesKeepTheirPrecision) {
  QImage source(256, 256, QImage::Format_RGBX64);
  for (int y = 0; y < 256; ++y) {
    auto* row = reinterpret_cast<quint16*>(source.scanLine(y));
    for (int x = 0; x < 256; ++x) {
      // Red runs through all 65536 values once, from 0 to 255 * 256 + 255 = 65535, and green runs
      // through them backwards.
      row[4 * x] = quint16(y * 256 + x);
      row[4 * x + 1] = quint16(65535 - (y * 256 + x));
      row[4 * x + 2] = 1000;
      row[4 * x + 3] = 65535;
    }
  }
  const QImage back = LinearToImage16(ImageToLinear(source));
  int worst = 0;
  for (int y = 0; y < 256; ++y) {
    const auto* a = reinterpret_cast<const quint16*>(source.constScanLine(y));
    const auto* b = reinterpret_cast<const quint16*>(back.constScanLine(y));
    for (int i = 0; i < 256 * 4; ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
  }
  // Allows one step for rounding on the way through float.
  EXPECT_LE(worst, 1);
}

TEST(Orientation, EachExifValuePutsTheTopLeftPixelInItsPlace) {
  // A 3 x 2 picture whose pixel values are their index.
  cv::Mat source = (cv::Mat_<uchar>(2, 3) << 0, 1, 2, 3, 4, 5);
  struct Case {
    int orientation;
    cv::Mat expected;
  };
  const Case cases[] = {
      {1, (cv::Mat_<uchar>(2, 3) << 0, 1, 2, 3, 4, 5)}, {2, (cv::Mat_<uchar>(2, 3) << 2, 1, 0, 5, 4, 3)},
      {3, (cv::Mat_<uchar>(2, 3) << 5, 4, 3, 2, 1, 0)}, {4, (cv::Mat_<uchar>(2, 3) << 3, 4, 5, 0, 1, 2)},
      {5, (cv::Mat_<uchar>(3, 2) << 0, 3, 1, 4, 2, 5)}, {6, (cv::Mat_<uchar>(3, 2) << 3, 0, 4, 1, 5, 2)},
      {7, (cv::Mat_<uchar>(3, 2) << 5, 2, 4, 1, 3, 0)}, {8, (cv::Mat_<uchar>(3, 2) << 2, 5, 1, 4, 0, 3)},
  };
  // Orientation 6, for example, turns the rows 0 1 2 / 3 4 5 clockwise into 3 0 / 4 1 / 5 2. Both
  // overloads, for cv::Mat and for QImage, must agree with the same table.
  for (const Case& c : cases) {
    const cv::Mat result = ApplyOrientation(source, c.orientation);
    ASSERT_EQ(result.size(), c.expected.size()) << c.orientation;
    EXPECT_EQ(cv::countNonZero(result != c.expected), 0) << c.orientation;

    QImage image(3, 2, QImage::Format_Grayscale8);
    // Copied row by row because QImage pads its lines to four bytes, while a matrix row here has
    // three.
    for (int y = 0; y < 2; ++y) std::memcpy(image.scanLine(y), source.ptr(y), 3);
    const QImage turned = ApplyOrientation(image, c.orientation);
    ASSERT_EQ(turned.height(), c.expected.rows) << c.orientation;
    for (int y = 0; y < turned.height(); ++y)
      for (int x = 0; x < turned.width(); ++x) EXPECT_EQ(turned.constScanLine(y)[x], c.expected.at<uchar>(y, x));
  }
}
