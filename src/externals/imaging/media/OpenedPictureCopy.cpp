/*
 * Holds one picture in a process-wide record guarded by a mutex. Offer replaces the record, Find
 * answers from it only if path, fingerprint and size all suit, and Forget empties it.
 */
#include "externals/imaging/media/OpenedPictureCopy.h"

#include "externals/imaging/pixels/Resample.h"
#include "externals/imaging/pixels/SrgbLinear.h"

#include <algorithm>
#include <mutex>

namespace vek {

namespace {

struct Kept {
  std::mutex lock;
  QString path;
  editor::SourceFingerprint fingerprint;
  cv::Mat linear;
  QImage display;
  QSize wholeSize;
};

Kept& TheCopy() {
  static Kept kept;
  return kept;
}

}  // namespace

void OpenedPictureCopy::Offer(const QString& path, const editor::SourceFingerprint& fingerprint, const cv::Mat& linear,
                              const QImage& display, QSize wholeSize) {
  Kept& kept = TheCopy();
  std::lock_guard<std::mutex> hold(kept.lock);
  kept.path = path;
  kept.fingerprint = fingerprint;
  // Assigning a cv::Mat shares its pixels instead of copying them, so a later write by the caller
  // would show up here.
  kept.linear = linear;
  kept.display = display;
  kept.wholeSize = wholeSize;
}

void OpenedPictureCopy::Forget() {
  Kept& kept = TheCopy();
  // Declared outside the locked block, so the pixels swapped into them are released after the lock
  // is let go.
  cv::Mat linear;
  QImage display;
  {
    std::lock_guard<std::mutex> hold(kept.lock);
    kept.path.clear();
    kept.fingerprint = {};
    std::swap(linear, kept.linear);
    std::swap(display, kept.display);
  }
}

QImage OpenedPictureCopy::Find(const QString& path, const editor::SourceFingerprint& fingerprint, int side,
                               QSize* wholeSize) {
  Kept& kept = TheCopy();
  std::lock_guard<std::mutex> hold(kept.lock);
  // The emptiness test comes first, so nothing is found after Forget, whatever the path.
  if ((kept.linear.empty() && kept.display.isNull()) || path != kept.path || !(fingerprint == kept.fingerprint))
    return {};
  const int longSide = kept.display.isNull() ? std::max(kept.linear.cols, kept.linear.rows)
                                             : std::max(kept.display.width(), kept.display.height());
  // The whole picture's long side caps the demand. For side 2000, a 1920 copy of a 6000 x 4000
  // picture is refused, while a 1200 copy of a 1200 x 800 one is accepted.
  if (longSide < std::min(side, std::max(kept.wholeSize.width(), kept.wholeSize.height()))) return {};
  if (wholeSize) *wholeSize = kept.wholeSize;
  // Display pixels are preferred, as they need no conversion. For side 1000, a copy 2400 long is
  // scaled down and one 1800 long is returned as it is.
  if (!kept.display.isNull()) return longSide >= 2 * side ? ScaleToFit(kept.display, side) : kept.display;
  // Much larger than the view needs, shrunk before the conversion, which costs by the pixel; a little larger is
  // cheaper to convert than to shrink.
  return LinearToImage8(longSide >= 2 * side ? ShrinkToLongSide(kept.linear, side) : kept.linear);
}

}  // namespace vek
