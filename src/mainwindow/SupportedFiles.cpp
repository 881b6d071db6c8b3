/*
 * Decides from a path's extension whether it is a picture to open, and supplies the matching file
 * masks. CheckOpenPath goes through IsSupportedFile and LowerExtension first and asks the file
 * system only about paths that pass. The extension list and the mask strings are separate, so a
 * new type has to be added to both.
 */
#include "mainwindow/SupportedFiles.h"

#include "shell/VEKShell.h"

const QStringList& SupportedFiles::Extensions() {
  static const QStringList extensions = {
      ".jpg",  ".jpeg", ".gif",  ".bmp",  ".png", ".ico", ".wmf", ".emf", ".tif", ".tiff", ".ras", ".pcx", ".tga",
      ".webp", ".heic", ".heif", ".avif", ".crw", ".cr2", ".raf", ".dng", ".mef", ".nef",  ".pef", ".orf", ".arw",
      ".raw",  ".sr2",  ".rw2",  ".dcr",  ".kdc", ".bay", ".3fr", ".rwl", ".mrw", ".x3f",  ".erf"};
  return extensions;
}

QString SupportedFiles::WebpMasks() { return QStringLiteral("*.webp"); }

QString SupportedFiles::HeifMasks() { return QStringLiteral("*.heic;*.heif;*.avif"); }

QString SupportedFiles::RawMasks() {
  return QStringLiteral(
      "*.crw;*.cr2;*.sr2;*.raf;*.dng;*.mef;*.nef;*.orf;*.arw;*.raf;*.pef;*.raw;*.rw2;*.dcr;*.kdc;*.bay;*.3fr;*.rwl;"
      "*.mrw;*.x3f;*.erf");
}

QString SupportedFiles::AllSupportedMasks() {
  // The first literal brings its own closing semicolon; the other groups end without one, so the
  // joints are added here.
  return QStringLiteral("*.bmp;*.ico;*.wmf;*.emf;*.jpg;*.jpeg;*.gif;*.png;*.tif;*.tiff;*.pcx;*.tga;*.ras;") +
         WebpMasks() + QLatin1Char(';') + HeifMasks() + QLatin1Char(';') + RawMasks();
}

QString SupportedFiles::LowerExtension(const QString& path) {
  const int dot = path.lastIndexOf(QLatin1Char('.'));
  // A slash after the last dot means the dot belongs to a folder, as in "a.b/photo".
  if (dot < 0 || path.indexOf(QLatin1Char('/'), dot) >= 0) return QString();
  return path.mid(dot).toLower();
}

bool SupportedFiles::IsSupportedFile(const QStringList& extensions, const QString& path) {
  const QString extension = LowerExtension(path);
  // The lookup is case-sensitive, so the list must hold lower-case entries.
  return !extension.isEmpty() && extensions.contains(extension);
}

SupportedFiles::OpenCheck SupportedFiles::CheckOpenPath(const QStringList& extensions, const QString& path) {
  if (!IsSupportedFile(extensions, path)) return OpenCheck::NotSupported;
  switch (VEKUTILS::FileExists(path)) {
    case 0: return OpenCheck::NotFound;
    case 1: return OpenCheck::Openable;
    default: return OpenCheck::NotSupported;  // a folder named like a picture is no picture
  }
}
