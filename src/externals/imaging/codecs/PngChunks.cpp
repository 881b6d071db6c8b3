/*
 * Edits a PNG held in memory by copying it chunk by chunk. RewriteChunks walks the file and
 * appends what a callback returns for each chunk: its bytes as they stand, a replacement built by
 * Chunk, or nothing to drop it. The array is replaced only after the whole walk succeeds.
 */
#include "externals/imaging/codecs/PngChunks.h"

#include <QtEndian>

#include <zlib.h>

#include <functional>

namespace vek {
namespace {

constexpr int kSignatureBytes = 8;
constexpr int kChunkOverhead = 12;  // length, type, CRC

bool IsExifTextChunk(const QByteArray& type, const QByteArray& data) {
  if (type != "tEXt" && type != "zTXt" && type != "iTXt") return false;
  // The keyword is stored uncompressed in all three types, so nothing needs inflating.
  const QByteArray keyword = data.left(data.indexOf('\0'));
  return keyword == "Raw profile type exif" || keyword == "Raw profile type APP1";
}

QByteArray Chunk(const QByteArray& type, const QByteArray& data) {
  QByteArray chunk(4, Qt::Uninitialized);
  qToBigEndian(quint32(data.size()), chunk.data());
  chunk += type + data;
  // The checksum covers type and data but not the length.
  uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(type.constData()), uInt(type.size()));
  crc = crc32(crc, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()));
  QByteArray tail(4, Qt::Uninitialized);
  qToBigEndian(quint32(crc), tail.data());
  return chunk + tail;
}

// Rebuilds `png` from what `rewrite` makes of each chunk (its type, its data and its bytes as they stand).
bool RewriteChunks(QByteArray& png,
                   const std::function<QByteArray(const QByteArray&, const QByteArray&, const QByteArray&)>& rewrite) {
  if (png.size() < kSignatureBytes) return false;
  QByteArray out = png.left(kSignatureBytes);
  for (qsizetype at = kSignatureBytes; at < png.size();) {
    if (png.size() - at < kChunkOverhead) return false;
    const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
    // Compared by subtraction so that a huge length cannot overflow: with 20 bytes left, at most 8
    // may be data.
    if (length > quint32(png.size() - at - kChunkOverhead)) return false;
    const qsizetype whole = kChunkOverhead + qsizetype(length);
    out += rewrite(png.mid(at + 4, 4), png.mid(at + 8, qsizetype(length)), png.mid(at, whole));
    at += whole;
  }
  png = out;
  return true;
}

}  // namespace

bool PutPngExifChunk(QByteArray& png, const QByteArray& tiffExif) {
  if (tiffExif.isEmpty()) return false;
  bool placed = false;
  QByteArray rebuilt = png;
  const auto placeBeforeData = [&](const QByteArray& type, const QByteArray& data, const QByteArray& whole) {
    QByteArray kept = type == "eXIf" || IsExifTextChunk(type, data) ? QByteArray() : whole;
    // The first IDAT or IEND gets the new chunk in front of it; later ones pass through. Old EXIF
    // chunks are dropped on either side of that point.
    if (placed || (type != "IDAT" && type != "IEND")) return kept;
    placed = true;
    return Chunk("eXIf", tiffExif) + kept;
  };
  const bool read = RewriteChunks(rebuilt, placeBeforeData);
  // Without an IDAT or IEND there was no place for the chunk, so the rebuilt copy is discarded.
  if (!read || !placed) return false;
  png = rebuilt;
  return true;
}

bool ClearPngTextLanguages(QByteArray& png) {
  return RewriteChunks(png, [](const QByteArray& type, const QByteArray& data, const QByteArray& whole) {
    if (type != "iTXt") return whole;
    // keyword \0, compression flag and method, language \0, translated keyword \0, text
    const qsizetype keywordEnd = data.indexOf('\0');
    if (keywordEnd < 0 || data.size() < keywordEnd + 3) return whole;
    const qsizetype languageAt = keywordEnd + 3;
    const qsizetype languageEnd = data.indexOf('\0', languageAt);
    if (languageEnd < 0 || data.mid(languageAt, languageEnd - languageAt) != "UTF-8") return whole;
    const qsizetype translatedEnd = data.indexOf('\0', languageEnd + 1);
    if (translatedEnd < 0) return whole;
    // The two zero bytes end an empty language and an empty translated keyword. For the keyword
    // "Title" the first 8 bytes are kept, and the text follows unchanged, compressed or not.
    return Chunk(type, data.left(languageAt) + QByteArray(2, '\0') + data.mid(translatedEnd + 1));
  });
}

}  // namespace vek
