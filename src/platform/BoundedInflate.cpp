/*
 * Inflates in chunks of 64 KB and checks the total after each, so the output exceeds the ceiling
 * by at most one chunk before the loop ends. UncompressAtMost tests the announced length and then
 * passes the stream on, where the real length is held to the same ceiling.
 */
#include "platform/BoundedInflate.h"

#include <QtEndian>
#include <zlib.h>

#include <limits>

bool InflateAtMost(const char* data, qsizetype size, qint64 maxSize, QByteArray& out) {
  out.clear();
  // zlib counts its input in a uInt, so a larger size would be cut short by the cast below.
  if (size <= 0 || size > qsizetype(std::numeric_limits<uInt>::max())) return false;
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return false;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
  stream.avail_in = uInt(size);
  char chunk[64 * 1024];
  int result = Z_OK;
  while (result == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk);
    stream.avail_out = sizeof(chunk);
    result = inflate(&stream, Z_NO_FLUSH);
    if (result != Z_OK && result != Z_STREAM_END) break;
    out.append(chunk, qsizetype(sizeof(chunk) - stream.avail_out));
    // Replaces Z_STREAM_END too, so a stream that ends just past the ceiling still fails.
    if (out.size() > maxSize) result = Z_MEM_ERROR;
    // No progress with input left means the stream is cut short.
    if (result == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) result = Z_BUF_ERROR;
  }
  inflateEnd(&stream);
  return result == Z_STREAM_END;
}

bool UncompressAtMost(const QByteArray& compressed, qint64 maxSize, QByteArray& out) {
  out.clear();
  if (compressed.size() < 4 || qint64(qFromBigEndian<quint32>(compressed.constData())) > maxSize) return false;
  return InflateAtMost(compressed.constData() + 4, compressed.size() - 4, maxSize, out);
}
