#pragma once

// Inflating stored zlib data with a ceiling on what it may grow to.
//
// Compressed data expands up to a thousand times: a damaged or crafted file of a few megabytes can ask for
// gigabytes. qUncompress also trusts the length its data announces and, when the stream is longer, doubles its
// buffer and starts over until the stream fits, however far that goes. These readers stop at the ceiling instead.

#include <QByteArray>

// Inflates the zlib stream `data` into `out`. False when the stream is damaged, cut short or would grow past
// `maxSize` bytes; `out` is then of no use.
bool InflateAtMost(const char* data, qsizetype size, qint64 maxSize, QByteArray& out);

// The same for what qCompress writes: the length, four bytes big-endian, then the zlib stream. A length above
// `maxSize` is refused before anything is inflated.
bool UncompressAtMost(const QByteArray& compressed, qint64 maxSize, QByteArray& out);
