#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// The program's translation files, read as a whole at start-up.
//
// ".sil" is UTF-8 text. Blank lines and lines starting with '#' or ';' are ignored. The section "[Languages]" names
// the languages in order, one "N=Name" line each (N from 1). Every other "[Name]" section holds the texts of the
// translator of that name, one line per key:
//
//     Key=text of language 1|text of language 2|...|text of language N
//
// A missing or empty column means "no text in that language"; readers then use language 1. Inside a text "\|" is a
// bar, "\n" a line break, "\t" a tab and "\\" a backslash. Keys are compared exactly.
//
// ".sib" is the same text compressed: the eight bytes "VEKSIB1\n" followed by the text as qCompress gives it.
//
// A file that is not of either form, cannot be read or is larger than kMaxFileSize, stored or unpacked, gives
// nothing; the caller keeps the texts it has.
struct LanguageTable {
  QStringList Languages;
  // Section name -> key -> one text per language (the list may be shorter than Languages).
  QHash<QString, QHash<QString, QStringList>> Sections;
};

class LanguageFile {
 public:
  static constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

  static std::optional<LanguageTable> Load(const QString& path);
  static std::optional<LanguageTable> Parse(const QByteArray& utf8Text);
  static QByteArray Format(const LanguageTable& table);
  // The compressed form of a text file's contents.
  static QByteArray Compress(const QByteArray& utf8Text);

  static QString EscapeText(const QString& text);
  static QStringList SplitTexts(const QString& line);
};
