#pragma once

// Shared pieces of the metafile readers (WMF, EMF). Internal to the codecs.

#include "externals/imaging/codecs/DecodeStatus.h"

#include <QImage>

#include <cstddef>
#include <cstdint>

namespace vek {

// A device-independent bitmap (BITMAPINFO header, colour table, bits) as metafiles embed it. `bitsSize` bytes of
// pixels start `bitsOffset` bytes after `info`; both parts must lie inside the record, which the caller checks.
DecodeStatus DecodeDib(const std::uint8_t* info, std::size_t infoSize, const std::uint8_t* bits, std::size_t bitsSize,
                       QImage& out);

// A DIB whose colour table and pixels follow its header directly (packed), `size` bytes in all.
DecodeStatus DecodePackedDib(const std::uint8_t* dib, std::size_t size, QImage& out);

// Vector metafiles are rendered at their natural size, but never above this many pixels (scaled down to fit).
constexpr qint64 kMaxMetafileRenderPixels = 16'000'000;

}  // namespace vek
