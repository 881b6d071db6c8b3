#pragma once

namespace vek::fuzz {

// The extension the decode target gives its file, chosen by the input's first byte (index modulo the count). The
// names a file in a user's folder may carry; "bin" is one no reader claims, left to the content alone.
// New names go at the end, so that the first byte of an existing corpus keeps naming the same extension.
inline constexpr const char* DecodeExtensions[] = {"jpg", "bmp", "png", "tif",  "gif",  "ico",  "dng",
                                                   "cr2", "nef", "pcx", "tga",  "ras",  "wmf",  "emf",
                                                   "jpeg", "bin", "heic", "avif", "webp"};
inline constexpr int DecodeExtensionCount = int(sizeof(DecodeExtensions) / sizeof(DecodeExtensions[0]));

}  // namespace vek::fuzz
