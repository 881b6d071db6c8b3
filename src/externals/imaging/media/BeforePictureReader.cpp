/*
 * Serves the before picture from the cheapest source that will do: the kept frame, then the
 * editor's opened copy, then a decode. Frames made from a reduced picture carry a callback that
 * decodes the whole file on demand. The lock covers the cache check and the cache update but not
 * the decoding, so two threads may decode the same file at once, and the last to finish stays
 * cached.
 */
#include "externals/imaging/media/BeforePictureReader.h"

#include "externals/imaging/codecs/ImageDecoder.h"
#include "externals/imaging/codecs/ImageFormats.h"
#include "externals/imaging/media/OpenedPictureCopy.h"
#include "externals/imaging/media/StagedPictureFrame.h"
#include "externals/imaging/pixels/Orientation.h"

#include <QPainter>

namespace {

// The editor opens a transparent picture laid on white; the before picture must be that same picture.
QImage LaidOnWhite(const QImage& image) {
  if (image.isNull() || !image.hasAlphaChannel()) return image;
  QImage flat(image.size(), QImage::Format_RGB32);
  // If the flat image cannot be allocated, the picture is returned with its alpha rather than
  // lost.
  if (flat.isNull()) return image;
  flat.fill(Qt::white);
  QPainter(&flat).drawImage(0, 0, image);
  return flat;
}

QImage DecodeWhole(const QString& path) {
  vek::DecodeOptions options;
  options.readMetadata = false;
  return LaidOnWhite(vek::DecodeDisplayImage(path, options));
}

bool IsJpegFile(const QString& path) {
  return vek::FormatOfFile(path, vek::FileHead(path)) == "jpeg";
}

int LongSide(QSize size) { return std::max(size.width(), size.height()); }

}  // namespace

void BeforePictureReader::SetPreviewSide(int side) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_previewSide = std::max(0, side);
}

BeforePictureReader::Decodes BeforePictureReader::DecodeCounts() const {
  return {m_counters->scaled.load(), m_counters->whole.load(), m_counters->copies.load()};
}

bool BeforePictureReader::LoadImage2(const QString& path, IVEKMediaDataPtr& media) {
  media.reset();
  // Taken before decoding: if the file changes meanwhile, the result is stored under the old
  // fingerprint, and the next call that sees a new one reads the file again.
  const vek::editor::SourceFingerprint fingerprint = vek::editor::SourceFingerprint::Of(path);
  if (!fingerprint.IsValid()) return false;
  int side = 0;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    side = m_previewSide;
    // A kept copy smaller than the view now needs would make the view wait for the whole picture.
    const bool sameFile = m_cached && path == m_cachedPath && fingerprint == m_cachedFingerprint;
    // The need is capped at the picture's own size. With a side of 1600, a 1200 pixel preview of a
    // 6000 pixel picture is too small, but an 800 pixel picture held at full size is enough.
    if (sameFile && (m_cached->HasWhole() ||
                     LongSide(m_cached->Preview().size()) >= std::min(side, LongSide(m_cached->WholeSize())))) {
      media = m_cached;
      return true;
    }
  }
  std::shared_ptr<StagedPictureFrame> frame = FromOpenedCopy(path, fingerprint, side);
  if (!frame) frame = Decode(path, side);
  // On failure media stays null and the previously kept frame remains cached.
  if (!frame) return false;
  std::lock_guard<std::mutex> hold(m_lock);
  m_cachedPath = path;
  m_cachedFingerprint = fingerprint;
  m_cached = frame;
  media = frame;
  return true;
}

std::shared_ptr<StagedPictureFrame> BeforePictureReader::FromOpenedCopy(
    const QString& path, const vek::editor::SourceFingerprint& fingerprint, int side) const {
  QSize whole;
  const QImage copy = vek::OpenedPictureCopy::Find(path, fingerprint, side, &whole);
  if (copy.isNull()) return nullptr;
  ++m_counters->copies;
  // The callback captures the shared counters and not the reader, so it stays valid if the frame
  // outlives the reader.
  const std::shared_ptr<Counters> counters = m_counters;
  return StagedPictureFrame::Create(copy, whole, [path, counters] {
    ++counters->whole;
    return DecodeWhole(path);
  });
}

std::shared_ptr<StagedPictureFrame> BeforePictureReader::Decode(const QString& path, int side) const {
  const std::shared_ptr<Counters> counters = m_counters;
  if (side <= 0 || !IsJpegFile(path)) {
    ++counters->whole;
    const QImage whole = DecodeWhole(path);
    // This frame already has every pixel, so it gets an empty callback.
    return whole.isNull() ? nullptr : StagedPictureFrame::Create(whole, whole.size(), {});
  }
  vek::DecodeOptions options;
  options.readMetadata = false;
  options.minimumSide = side;
  vek::SourceInfo info;
  ++counters->scaled;
  const QImage first = vek::DecodeDisplayImage(path, options, &info);
  if (first.isNull()) return nullptr;
  const QSize stored = info.storedSize.isValid() ? info.storedSize : first.size();
  // The stored size is before orientation: 6000 x 4000 turned on its side is shown as 4000 x 6000.
  const QSize whole = vek::OrientationSwapsSides(info.orientation) ? stored.transposed() : stored;
  return StagedPictureFrame::Create(first, whole, [path, counters] {
    ++counters->whole;
    return DecodeWhole(path);
  });
}
