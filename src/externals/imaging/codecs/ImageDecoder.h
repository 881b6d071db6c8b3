#pragma once

// ImageDecoder: opening picture files of every supported format.
//
//   vek::DecodedImage d = vek::DecodeImage(path);          // full resolution, linear float working buffer
//   if (d.status == vek::DecodeStatus::Ok) { d.pixels.rgb ...; d.info.metadata->Text(...); }
//
//   QImage shown = vek::DecodeDisplayImage(path);          // 8-bit sRGB pixels for views and thumbnails
//
// Every result is upright (EXIF orientation applied) and colour-managed (embedded ICC profiles converted to sRGB
// primaries through lcms2; camera RAW rendered by LibRaw with the as-shot white balance). Failures are results,
// never exceptions: truncated, damaged, hostile or oversized files give a status other than Ok and no pixels.
//
// Reentrant: call from any thread; the pixel conversion uses the shared pixel thread pool.

#include "externals/imaging/codecs/DecodeStatus.h"
#include "externals/imaging/codecs/SourceInfo.h"
#include "externals/imaging/pixels/WorkingImage.h"

#include <QImage>
#include <QString>

#include <atomic>

namespace vek {

struct DecodeOptions {
  // Read EXIF/IPTC/XMP through exiv2. Without it info.metadata holds only what the decoder saw on its way
  // (orientation included).
  bool readMetadata = true;
  // When above 0 a reduced decode is fine as long as the result's long side stays at least this large (JPEG
  // decodes at 1/2..1/8 scale, RAW at half size). The result is not resized to it.
  int minimumSide = 0;
  // A quick JPEG decode that has display pixels also shrinks them to fit this size (upright) while it decodes:
  // DecodedImage::fittedDisplay, the first picture of a view that size.
  QSize displayFit;
  // False: a quick JPEG decode that has display pixels gives only those, with `pixels` empty: a caller that shows
  // them first converts them (ImageToLinear gives the same linear picture) when it needs to.
  bool linearWithDisplay = true;
  // Set by another thread to give up: the decode stops within a strip of rows (JPEG, camera RAW) or between its
  // steps (other formats) and reports Cancelled.
  const std::atomic<bool>* cancel = nullptr;
};

struct DecodedImage {
  DecodeStatus status = DecodeStatus::Unsupported;
  WorkingImage pixels;
  SourceInfo info;
  // The decoded 8-bit pixels (Format_RGB32) whose sRGB decoding `pixels` is, where the decoder had them: what a
  // render without adjustments gives, without rendering. Only the quick JPEG path fills it.
  QImage display;
  // `display` shrunk to fit DecodeOptions::displayFit, when asked for and smaller than `display`.
  QImage fittedDisplay;

  bool IsOk() const { return status == DecodeStatus::Ok; }
};

DecodedImage DecodeImage(const QString& path, const DecodeOptions& options = {});

// A quick first picture for an editor opening `path`: a DCT-scaled JPEG decode or a camera file's embedded preview,
// at least options.minimumSide pixels on the long side where the file allows, upright, as linear floats (and as
// display pixels where those decode to them; then only as those with options.linearWithDisplay off).
// info.size is the size of the whole picture (what DecodeImage will give). `complete` tells whether the result
// already is the whole picture (a file no larger than the preview). Unsupported for formats without a quick path;
// a preview smaller than asked is still Ok.
DecodedImage DecodePreviewImage(const QString& path, const DecodeOptions& options, bool* complete = nullptr);

// Display-referred 8-bit sRGB pixels (Format_RGB32, or Format_ARGB32 for transparent pictures; RGB888 for CMYK
// JPEGs). A null image on failure; `status` and `info` are filled when given.
QImage DecodeDisplayImage(const QString& path, const DecodeOptions& options = {}, SourceInfo* info = nullptr,
                          DecodeStatus* status = nullptr);

}  // namespace vek
