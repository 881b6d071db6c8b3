#include "externals/imaging/pixels/StripShrinker.h"

#include "ImagingFixtures.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <random>
#include <thread>

using namespace vek;

namespace {

// What cv::INTER_AREA makes of the whole picture at once.
QImage AreaResized(const QImage& source, QSize size) {
  const cv::Mat in(source.height(), source.width(), CV_8UC4, const_cast<uchar*>(source.constBits()),
                   std::size_t(source.bytesPerLine()));
  QImage out(size, QImage::Format_RGB32);
  cv::Mat to(size.height(), size.width(), CV_8UC4, out.bits(), std::size_t(out.bytesPerLine()));
  cv::resize(in, to, to.size(), 0, 0, cv::INTER_AREA);
  return out;
}

// The picture's rows handed over in strips of `strip` rows, in a shuffled order, by `threads` threads at once.
QImage ShrunkInStrips(const QImage& source, QSize size, int strip, int threads) {
  QImage target(size, QImage::Format_RGB32);
  target.fill(Qt::magenta);  // a row never made shows
  StripShrinker shrinker(source.size(), target);
  target = QImage();  // the shrinker's copy is the only one, as in the decoder
  std::vector<int> starts;
  for (int y = 0; y < source.height(); y += strip) starts.push_back(y);
  std::shuffle(starts.begin(), starts.end(), std::mt19937(7));
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t)
    workers.emplace_back([&, t] {
      for (std::size_t i = std::size_t(t); i < starts.size(); i += std::size_t(threads))
        shrinker.RowsArrived(source, starts[i], std::min(strip, source.height() - starts[i]));
    });
  for (std::thread& w : workers) w.join();
  return shrinker.Result();
}

}  // namespace

TEST(StripShrinker, StripsInAnyOrderMakeTheAreaAverageOfTheWholePicture) {
  struct Case {
    QSize source, target;
    int strip;
  };
  const Case cases[] = {
      {{225, 150}, {162, 108}, 32},  // the preview's own ratio: spans of 1.39 source pixels
      {{300, 200}, {150, 100}, 32},  // a whole factor
      {{301, 97}, {100, 32}, 5},     // a little over 3, strips that split every target row
      {{64, 480}, {8, 60}, 1},       // tall, one row at a time
      {{90, 60}, {1, 1}, 7},         // everything into one pixel
      {{120, 80}, {120, 80}, 32},    // nothing to shrink
  };
  for (const Case& c : cases) {
    const QImage source = fixtures::Gradient(c.source.width(), c.source.height());
    const QImage shrunk = ShrunkInStrips(source, c.target, c.strip, 4);
    EXPECT_LE(fixtures::MaxDifference(shrunk, AreaResized(source, c.target)), 1)
        << c.source.width() << "x" << c.source.height() << " to " << c.target.width() << "x" << c.target.height();
  }
}

TEST(StripShrinker, AveragesDetailInsteadOfPickingPixels) {
  // One-pixel black and white columns: every target pixel covers both, so all come out mid grey.
  QImage stripes(300, 30, QImage::Format_RGB32);
  for (int y = 0; y < stripes.height(); ++y)
    for (int x = 0; x < stripes.width(); ++x) stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
  const QImage shrunk = ShrunkInStrips(stripes, QSize(100, 10), 4, 2);
  for (int y = 0; y < shrunk.height(); ++y)
    for (int x = 0; x < shrunk.width(); ++x) EXPECT_NEAR(qGray(shrunk.pixel(x, y)), 128, 43) << x << "," << y;
}

TEST(StripShrinker, AWholePictureShrinksOnThePoolToTheFittedSize) {
  const QImage picture = fixtures::Gradient(450, 300);
  const QImage shrunk = StripShrinker::ShrinkToFit(picture, QSize(324, 324));
  ASSERT_EQ(shrunk.size(), QSize(324, 216));
  EXPECT_LE(fixtures::MaxDifference(shrunk, AreaResized(picture, shrunk.size())), 1);
  EXPECT_EQ(StripShrinker::ShrinkToFit(picture, QSize(450, 400)).constBits(), picture.constBits()) << "it fits";
}
