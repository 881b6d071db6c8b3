/*
 * Maps between file extensions, the numbered filters of a save dialog and the rules for what may
 * be written back. Three constant tables carry the filter data: the filters in dialog order, and
 * two lists that pair an index with an extension. The functions keep no state between calls, and
 * only HasSeveralPages opens a file.
 */
#include "mainwindow/SaveImageFilters.h"

#include <QFileInfo>
#include <QImageReader>

namespace {

// The order is the numbering: filter n stands at n - 1, so moving a row means changing the indices
// in both extension tables too.
const SaveImageFilters::Filter kFilters[SaveImageFilters::Count] = {
    {"All Supported Images", "*.bmp;*.wmf;*.emf;*.jpg;*.jpeg;*.gif;*.png;*.tif;*.tiff;*.pcx;*.tga;*.ras"},
    {"BMP (standard Windows Bitmap file format) ", "*.bmp"},
    {"WMF (standard Windows Metafile Format)", "*.wmf"},
    {"EMF (Enchanced Windows Metafile Format)", "*.emf"},
    {"JPEG (Joint Photographic Expert Group file format)", "*.jpg;*.jpeg"},
    {"GIF (Graphics Interchange File format)", "*.gif"},
    {"PNG ( Portable Network Graphics file format)", "*.png"},
    {"TIFF (Tagged-Image File Format)", "*.tiff"},
    {"PCX (ZSoft Painbrush file format)", "*.pcx"},
    {"TGA (Truevision Targa file format)", "*.tga"},
    {"RAS (Sun Raster Image file format)", "*.ras"},
    {"All Files", "*.*"},
};

struct ExtensionOfIndex {
  int index;
  const char* extension;
};
// The extension each single-type filter writes, and the one more that pre-selects it.
const ExtensionOfIndex kExtensions[] = {
    {2, ".bmp"}, {3, ".wmf"}, {4, ".emf"}, {5, ".jpg"}, {6, ".gif"}, {7, ".png"},
    {8, ".tiff"}, {9, ".pcx"}, {10, ".tga"}, {11, ".ras"},
};
// Searched only by IndexForExtension, so ".tif" selects filter 8 while ExtensionForIndex(8) still
// gives ".tiff".
const ExtensionOfIndex kAlsoSelecting[] = {{5, ".jpeg"}, {8, ".tif"}};

}  // namespace

const SaveImageFilters::Filter& SaveImageFilters::At(int index) {
  return index >= 1 && index <= Count ? kFilters[index - 1] : kFilters[0];
}

QStringList SaveImageFilters::Descriptions() {
  QStringList descriptions;
  for (const Filter& filter : kFilters) descriptions.append(QString::fromLatin1(filter.description));
  return descriptions;
}

QStringList SaveImageFilters::DialogFilters(const QStringList& descriptions) {
  QStringList lines;
  for (int i = 0; i < Count; ++i) {
    // The caller's texts are matched by position, so a short list gets the built-in English for
    // its remaining rows.
    const QString description =
        i < descriptions.size() ? descriptions.at(i) : QString::fromLatin1(kFilters[i].description);
    QString masks = QString::fromLatin1(kFilters[i].masks);
    // Qt separates the masks of a filter by blanks, so "*.jpg;*.jpeg" becomes "*.jpg *.jpeg".
    masks.replace(QLatin1Char(';'), QLatin1Char(' '));
    lines.append(description.trimmed() + QStringLiteral(" (") + masks + QLatin1Char(')'));
  }
  return lines;
}

int SaveImageFilters::IndexForExtension(const QString& extension) {
  const QString lower = extension.toLower();
  for (const auto& entry : kExtensions)
    if (lower == QLatin1String(entry.extension)) return entry.index;
  for (const auto& entry : kAlsoSelecting)
    if (lower == QLatin1String(entry.extension)) return entry.index;
  return 0;
}

QString SaveImageFilters::ExtensionForIndex(int index) {
  for (const auto& entry : kExtensions)
    if (entry.index == index) return QString::fromLatin1(entry.extension);
  return {};
}

const QStringList& SaveImageFilters::ReadOnlyFormats() {
  static const QStringList formats{".ico", ".crw", ".cr2", ".raf", ".dng", ".mef",  ".nef",  ".pef",  ".orf",
                                   ".arw", ".raw", ".sr2", ".rw2", ".dcr", ".kdc",  ".bay",  ".3fr",  ".rwl",
                                   ".mrw", ".x3f", ".erf", ".webp", ".heic", ".heif", ".avif"};
  return formats;
}

bool SaveImageFilters::IsReadOnlyFormat(const QString& extension) {
  return ReadOnlyFormats().contains(extension.toLower());
}

bool SaveImageFilters::IsMultiPageFormat(const QString& extension) {
  const QString lower = extension.toLower();
  return lower == QLatin1String(".tif") || lower == QLatin1String(".tiff") || lower == QLatin1String(".gif");
}

bool SaveImageFilters::HasSeveralPages(const QString& path) {
  // QFileInfo gives the suffix without the dot that the format test expects, so it is put back for
  // the check. Other types return here without the file being opened.
  const QString suffix = QFileInfo(path).suffix();
  if (suffix.isEmpty() || !IsMultiPageFormat(QLatin1Char('.') + suffix)) return false;
  QImageReader reader(path);
  // A file Qt cannot read gives no count above 1, so it is reported as not having several.
  return reader.imageCount() > 1;
}

QString SaveImageFilters::ProposedName(const QString& fileName, const QString& copySuffix) {
  // completeBaseName cuts at the last dot only: "trip.day1.jpg" with the suffix " copy" gives
  // "trip.day1 copy".
  return QFileInfo(fileName).completeBaseName() + copySuffix;
}
