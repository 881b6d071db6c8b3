/*
 * Rebuilds a PNG in memory in one walk over its chunks, copying them to a second array without the
 * old EXIF ones and writing the new eXIf chunk ahead of the first IDAT or IEND. Chunk frames the
 * new data with its length and checksum. The caller's array is assigned last, so every early
 * return leaves it intact.
 */
#include "externals/imaging/codecs/PngExifChunk.h"

#include <QtEndian>

#include <zlib.h>

namespace vek {
namespace {

constexpr int kSignatureBytes = 8;
constexpr int kChunkOverhead = 12;  // length, type, CRC

bool IsExifTextChunk(const QByteArray& type, const QByteArray& data) {
  if (type != "tEXt" && type != "zTXt" && type != "iTXt") return false;
  const QByteArray keyword = data.left(data.indexOf('\0'));
  return keyword == "Raw profile type exif" || keyword == "Raw profile type APP1";
}

QByteArray Chunk(const QByteArray& type, const QByteArray& data) {
  QByteArray chunk(4, Qt::Uninitialized);
  qToBigEndian(quint32(data.size()), chunk.data());
  chunk += type + data;
  // Type and data are checksummed in one running value; the length is left out.
  uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(type.constData()), uInt(type.size()));
  crc = crc32(crc, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()));
  QByteArray tail(4, Qt::Uninitialized);
  qToBigEndian(quint32(crc), tail.data());
  return chunk + tail;
}

}  // namespace

bool PutPngExifChunk(QByteArray& png, const QByteArray& tiffExif) {
  if (png.size() < kSignatureBytes || tiffExif.isEmpty()) return false;
  QByteArray out = png.left(kSignatureBytes);
  bool placed = false;
  for (qsizetype at = kSignatureBytes; at < png.size();) {
    if (png.size() - at < kChunkOverhead) return false;
    const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
    // The check above keeps this subtraction from going negative.
    if (length > quint32(png.size() - at - kChunkOverhead)) return false;
    const QByteArray type = png.mid(at + 4, 4);
    const QByteArray data = png.mid(at + 8, qsizetype(length));
    // IEND also counts, so a file without pixel data still gets the chunk.
    if (!placed && (type == "IDAT" || type == "IEND")) {
      out += Chunk("eXIf", tiffExif);
      placed = true;
    }
    if (type != "eXIf" && !IsExifTextChunk(type, data)) out += png.mid(at, kChunkOverhead + qsizetype(length));
    at += kChunkOverhead + qsizetype(length);
  }
  if (!placed) return false;
  png = out;
  return true;
}

}  // namespace vek
