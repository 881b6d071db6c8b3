/*
 * Names picture formats, from a file's extension and from its first bytes. ExtensionOf reduces a
 * path, a dotted or a bare extension to one lower-case word, on which the extension checks rest.
 * FormatOfFile weighs the name found that way against the signature in the file's head, which
 * FileHead can supply. The code keeps no state, so calls may come in any order.
 */
#include "externals/imaging/codecs/ImageFormats.h"

#include <QFile>
#include <QFileInfo>

namespace vek {
namespace {

QString ExtensionOf(const QString& pathOrExtension) {
  const int dot = pathOrExtension.lastIndexOf(QLatin1Char('.'));
  const int slash = pathOrExtension.lastIndexOf(QLatin1Char('/'));
  // A dot before the last slash belongs to a folder: "a.b/photo" has no extension and gives an
  // empty string. Without dot or slash the text is itself the extension, so "PNG" gives "png".
  if (dot < 0 || dot < slash) return slash < 0 ? pathOrExtension.toLower() : QString();
  return pathOrExtension.mid(dot + 1).toLower();
}

quint32 ReadLe32(const QByteArray& bytes, int offset) {
  // Too few bytes read as 0, which matches neither number the EMF check looks for.
  if (bytes.size() < offset + 4) return 0;
  const auto* b = reinterpret_cast<const uchar*>(bytes.constData()) + offset;
  return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
}

// The major brand of an ISO media file names what its primary picture is coded with. Films share the container and
// are not pictures.
QByteArray HeifKindOfBrand(const QByteArray& brand) {
  if (brand == "avif" || brand == "avis") return "avif";
  for (const char* kind : {"heic", "heix", "heim", "heis", "hevc", "hevx", "hevm", "hevs", "mif1", "msf1"})
    if (brand == kind) return "heif";
  // Any other brand stays unnamed, and FormatOfFile falls back on the extension.
  return {};
}

}  // namespace

QStringList RawExtensions() {
  return {".crw", ".cr2", ".raf", ".dng", ".mef", ".nef", ".pef", ".orf", ".arw", ".raw",
          ".sr2", ".rw2", ".dcr", ".kdc", ".bay", ".3fr", ".rwl", ".mrw", ".x3f", ".erf"};
}

QStringList ModernExtensions() { return {".webp", ".heic", ".heif", ".avif"}; }

QStringList WritableExtensions() {
  return {".jpg", ".jpeg", ".gif", ".bmp", ".png", ".wmf", ".emf", ".tif", ".tiff", ".ras", ".pcx", ".tga"};
}

QStringList ReadableExtensions() {
  QStringList list = WritableExtensions();
  // Index 5 is the place right after ".png", so it depends on the order in WritableExtensions.
  list.insert(5, QStringLiteral(".ico"));
  return list + ModernExtensions() + RawExtensions();
}

bool IsRawExtension(const QString& pathOrExtension) {
  // A path without an extension becomes a lone ".", which is in none of the lists.
  return RawExtensions().contains(QLatin1Char('.') + ExtensionOf(pathOrExtension));
}

bool IsReadableExtension(const QString& pathOrExtension) {
  return ReadableExtensions().contains(QLatin1Char('.') + ExtensionOf(pathOrExtension));
}

bool IsWritableExtension(const QString& pathOrExtension) {
  return WritableExtensions().contains(QLatin1Char('.') + ExtensionOf(pathOrExtension));
}

QByteArray FormatForExtension(const QString& pathOrExtension) {
  const QString ext = ExtensionOf(pathOrExtension);
  if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) return "jpeg";
  if (ext == QLatin1String("tif") || ext == QLatin1String("tiff")) return "tiff";
  // ".heic" shares the name of ".heif", while ".avif" keeps its own, matching the two names
  // HeifKindOfBrand gives.
  if (ext == QLatin1String("heic")) return "heif";
  for (const char* name : {"gif", "bmp", "png", "ico", "wmf", "emf", "ras", "pcx", "tga", "webp", "heif", "avif"})
    if (ext == QLatin1String(name)) return name;
  if (IsRawExtension(ext)) return "raw";
  return {};
}

QByteArray FormatFromSignature(const QByteArray& head) {
  if (head.startsWith("\xFF\xD8\xFF")) return "jpeg";
  if (head.startsWith("\x89PNG\r\n\x1A\n")) return "png";
  if (head.startsWith("GIF87a") || head.startsWith("GIF89a")) return "gif";
  if (head.startsWith("BM")) return "bmp";
  // The length is spelled out because a plain literal would end at its first zero byte, here
  // leaving nothing to compare.
  if (head.startsWith(QByteArray("\0\0\1\0", 4))) return "ico";
  if (head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4))) return "tiff";
  if (head.startsWith("\x59\xA6\x6A\x95")) return "ras";
  if (head.startsWith("\xD7\xCD\xC6\x9A")) return "wmf";
  if (head.startsWith(QByteArray("\1\0\x09\0", 4)) || head.startsWith(QByteArray("\2\0\x09\0", 4))) return "wmf";
  // A leading 1 is too common to decide alone, so the mark at offset 40 must agree; that takes a
  // head of at least 44 bytes.
  if (ReadLe32(head, 0) == 1 && ReadLe32(head, 40) == 0x464D4520) return "emf";  // " EMF"
  // RIFF also wraps sound and video, so the kind at offset 8 decides; bytes 4 to 7 hold a size.
  if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP") return "webp";
  if (head.mid(4, 4) == "ftyp") return HeifKindOfBrand(head.mid(8, 4));
  return {};
}

QByteArray FormatOfFile(const QString& path, const QByteArray& head) {
  const QByteArray byExtension = FormatForExtension(path);
  // Most camera files are TIFF containers; their extension says how to read them.
  if (byExtension == "raw") return byExtension;
  // Content wins over the name: PNG bytes in "photo.jpg" give "png".
  const QByteArray byContent = FormatFromSignature(head);
  if (!byContent.isEmpty()) return byContent;
  // One byte is all that marks a PCX, so it counts only together with the extension. A ".pcx" file
  // without it ends up with no format, whereas other extensions are believed below.
  if (byExtension == "pcx" && !head.isEmpty() && head.at(0) == '\x0A') return byExtension;
  if (byExtension == "tga") return byExtension;
  return byExtension == "pcx" ? QByteArray() : byExtension;
}

bool IsRegularFile(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

QByteArray FileHead(const QString& path) {
  if (!IsRegularFile(path)) return {};
  QFile file(path);
  // 64 bytes cover the furthest check, EMF's at 40 to 43. A shorter file gives what it has.
  return file.open(QIODevice::ReadOnly) ? file.peek(64) : QByteArray();
}

}  // namespace vek
