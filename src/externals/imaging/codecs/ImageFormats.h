#pragma once

// The picture formats the system knows, by file extension and by content.
//
// - Readable: ".jpg", ".jpeg", ".gif", ".bmp", ".png", ".ico", ".wmf", ".emf", ".tif", ".tiff", ".ras", ".pcx",
//   ".tga", ".webp", ".heic", ".heif", ".avif" and the camera RAW extensions.
// - Writable: the same without ".ico", WebP, HEIF, AVIF and RAW.
// Extensions are compared without case and may be given with or without the dot.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vek {

QStringList ReadableExtensions();   // with dots, lower case
QStringList RawExtensions();
// The read-only formats of phones and the web: WebP, and HEIF with its HEVC (".heic") and AV1 (".avif") kinds.
QStringList ModernExtensions();
QStringList WritableExtensions();

bool IsRawExtension(const QString& pathOrExtension);
bool IsReadableExtension(const QString& pathOrExtension);
bool IsWritableExtension(const QString& pathOrExtension);

// The short format name for an extension ("jpeg", "png", "gif", "bmp", "ico", "tiff", "tga", "pcx", "ras", "wmf",
// "emf", "webp", "heif", "avif", "raw"); empty for anything else.
QByteArray FormatForExtension(const QString& pathOrExtension);

// The format the first bytes of a file announce; empty when they name none. TGA (no signature) and PCX (a weak
// one) are only recognised together with their extension, which FormatOfFile combines.
QByteArray FormatFromSignature(const QByteArray& head);
// What a file most likely holds: its content where the content is unambiguous, else its extension.
QByteArray FormatOfFile(const QString& path, const QByteArray& head);

// Whether the path names a regular file, or a link to one. Only those are read as pictures: a named pipe or a device
// under a picture's name would block the read until some writer comes, or never end it.
bool IsRegularFile(const QString& path);
// The first bytes of a regular file, to tell its format by; empty for anything else.
QByteArray FileHead(const QString& path);

}  // namespace vek
