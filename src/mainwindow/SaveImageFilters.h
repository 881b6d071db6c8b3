#pragma once

#include <QString>
#include <QStringList>

// The file types of the Save As dialog: twelve filters, numbered from 1 as the dialog numbers them, and the
// extension each stands for.
class SaveImageFilters {
 public:
  static constexpr int Count = 12;
  static constexpr int AllSupported = 1;
  static constexpr int AllFiles = 12;

  struct Filter {
    const char* description;
    const char* masks;  // separated by ";"
  };
  // The filter of a 1-based index; index 1 for anything outside 1..Count.
  static const Filter& At(int index);
  // One line per filter as file dialogs take them: the description followed by its masks in parentheses.
  static QStringList DialogFilters(const QStringList& descriptions = {});
  // The English descriptions, in index order.
  static QStringList Descriptions();

  // The filter to pre-select for an extension (with its dot, any letter case): 2..11, or 0 when no single type
  // matches it.
  static int IndexForExtension(const QString& extension);
  // The default extension (with its dot) a filter sets; empty for 1, 12 and anything else.
  static QString ExtensionForIndex(int index);

  // Extensions the batch save does not write and Save is disabled for: icons, camera RAW files, WebP, HEIF and AVIF.
  static bool IsReadOnlyFormat(const QString& extension);
  static const QStringList& ReadOnlyFormats();
  // GIF and TIFF, whose files may hold several pictures; the editor writes one.
  static bool IsMultiPageFormat(const QString& extension);
  // A GIF or TIFF file that holds more than one picture: writing the edited one over it would lose the others.
  static bool HasSeveralPages(const QString& path);

  // The name Save As proposes: the picture's name without its extension, followed by the copy suffix.
  static QString ProposedName(const QString& fileName, const QString& copySuffix);
};
