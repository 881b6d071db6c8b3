#pragma once

// The screen-sized first picture the editor decoded of the file it opened last (the quick picture of a staged
// open), kept for the before view's reader: a compare layout switched on after opening a picture shows this copy
// instead of decoding the file again. One copy for the process; safe to use from any thread.

#include "externals/imaging/core/SourceFingerprint.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <opencv2/core.hpp>

namespace vek {

class OpenedPictureCopy {
 public:
  // `linear` is the upright picture as linear RGB floats (not changed afterwards), `wholeSize` the whole picture's;
  // `display`, when not null, the same picture as the display pixels it decodes from (then `linear` may be empty).
  static void Offer(const QString& path, const editor::SourceFingerprint& fingerprint, const cv::Mat& linear,
                    const QImage& display, QSize wholeSize);
  // Drops the copy: the editor opens another picture, and the pixels go back to the pool for its decode.
  static void Forget();
  // The copy as display pixels when it is of this file as it is now and its long side is at least `side` (or it is
  // the whole picture); a null image otherwise.
  static QImage Find(const QString& path, const editor::SourceFingerprint& fingerprint, int side, QSize* wholeSize);
};

}  // namespace vek
