#pragma once

// Results and limits shared by every reader.

#include <QtGlobal>

#include <cstddef>
#include <cstdint>

namespace vek {

enum class DecodeStatus {
  Ok,
  FileError,    // missing, unreadable
  Unsupported,  // not a picture we know, or a variant we do not decode
  Corrupt,      // truncated, damaged or inconsistent data
  TooLarge,     // beyond the pixel limit: refused before allocating
  OutOfMemory,
  Cancelled,    // given up on request (a newer picture was opened)
};

// Pictures above this many pixels are refused on any machine (a header claiming more is treated as hostile or too
// large to edit).
constexpr qint64 kMaxDecodePixels = 250'000'000;
// Neither side may exceed this; it also keeps row sizes inside int arithmetic.
constexpr int kMaxDecodeSide = 65535;
// Whole-file reads are bounded: nothing we decode needs more, and a hostile file (a film renamed, or a sparse file
// of gigabytes that takes no room on the disk) should not make us try.
constexpr qint64 kMaxFileBytes = qint64(1536) << 20;

// The pixel limit for a machine with `memoryBytes` of memory: an opened picture is held in several float buffers
// (source, stages, display), so a picture is refused where those alone would not fit.
qint64 MaxDecodePixelsFor(std::size_t memoryBytes);
// The pixel limit of this machine.
qint64 MaxDecodePixels();

bool DimensionsAllowed(qint64 width, qint64 height);

// Whether `available` bytes can hold `needed` bytes of pixel data stored by a coding whose every stored byte stands
// for at most `expansion` bytes (1 for plain rows, the longest run per code byte for run-length coding). A reader
// refuses a file that cannot before it allocates anything for the claimed size.
bool PixelDataFits(qint64 needed, qint64 available, qint64 expansion = 1);

// The same for a BMP or DIB: its rows as the header describes them (plain, bit fields or RLE4/RLE8) against the
// bytes that follow the header and colour table. Codings that are not read here are let through; a side beyond
// kMaxDecodeSide never fits.
bool DibPixelsFit(qint64 width, qint64 height, int bitCount, std::uint32_t compression, qint64 available);

}  // namespace vek
