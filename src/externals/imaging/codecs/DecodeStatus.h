#pragma once

// Results and limits shared by every reader.

#include <QtGlobal>

namespace vek {

enum class DecodeStatus {
  Ok,
  FileError,    // missing, unreadable
  Unsupported,  // not a picture we know, or a variant we do not decode
  Corrupt,      // truncated, damaged or inconsistent data
  TooLarge,     // beyond the pixel limit: refused before allocating
  OutOfMemory,
};

// Pictures above this many pixels are refused (a header claiming more is treated as hostile or too large to edit).
constexpr qint64 kMaxDecodePixels = 250'000'000;
// Neither side may exceed this; it also keeps row sizes inside int arithmetic.
constexpr int kMaxDecodeSide = 65535;

inline bool DimensionsAllowed(qint64 width, qint64 height) {
  return width > 0 && height > 0 && width <= kMaxDecodeSide && height <= kMaxDecodeSide &&
         width * height <= kMaxDecodePixels;
}

}  // namespace vek
