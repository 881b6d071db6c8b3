#pragma once

// The file reader of the compare layouts' before view. It gives a frame holding the picture scaled to the view's
// size (the editor's first picture of the file when it has one, else a DCT-scaled decode for JPEG files) that
// makes the whole picture only when the view is zoomed past it, and
// it keeps the last picture read: asking again for the same unchanged file gives the same frame, so switching
// layouts on and off costs no decode at all. Other formats decode whole once and are kept the same way.
// Safe to use from several threads.

#include "externals/activexctrls/VEKImageFile3.h"
#include "externals/imaging/core/SourceFingerprint.h"

#include <atomic>
#include <memory>
#include <mutex>

class StagedPictureFrame;

class BeforePictureReader : public IImageFile3 {
 public:
  // How many decodes the reader ran, for tests and benchmarks: scaled ones for the view, whole ones; and how
  // often the editor's copy served instead.
  struct Decodes {
    int scaled = 0;
    int whole = 0;
    int copies = 0;
  };

  // The long side, in device pixels, the first copy must have at least (a picture fitted into the view never
  // needs more); 0 decodes whole pictures only.
  void SetPreviewSide(int side);
  bool LoadImage2(const QString& path, IVEKMediaDataPtr& media) override;
  Decodes DecodeCounts() const;

 private:
  struct Counters {
    std::atomic<int> scaled{0};
    std::atomic<int> whole{0};
    std::atomic<int> copies{0};
  };
  std::shared_ptr<StagedPictureFrame> FromOpenedCopy(const QString& path,
                                                     const vek::editor::SourceFingerprint& fingerprint, int side) const;
  std::shared_ptr<StagedPictureFrame> Decode(const QString& path, int side) const;

  mutable std::mutex m_lock;
  int m_previewSide = 0;
  QString m_cachedPath;
  vek::editor::SourceFingerprint m_cachedFingerprint;
  std::shared_ptr<StagedPictureFrame> m_cached;
  std::shared_ptr<Counters> m_counters = std::make_shared<Counters>();
};
