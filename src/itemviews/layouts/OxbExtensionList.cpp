#include "itemviews/layouts/OxbExtensionList.h"

#include <QFile>

#include <algorithm>

namespace {

// Asked of every entry for every name of a large folder: a length and one unit instead of a string comparison.
bool IsAny(const QString& entry) { return entry.size() == 1 && entry.front() == u'*'; }

// Case folds each unit to one unit, so names of other lengths never match: the length is looked at first, which
// spares most of the comparisons when a large folder is listed.
template <class Text>
bool HasExtension(const QStringList& list, Text extension) {
  for (const QString& entry : list) {
    if (IsAny(entry)) return true;
    if (entry.size() == extension.size() && entry.compare(extension, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; }

// Listing a large folder asks this of every name: ASCII is compared unit by unit without the general case folding.
// An entry with other characters may still fold to ASCII letters (the Kelvin sign to "k"), so it takes the full
// rules.
bool EqualsIgnoringCase(const QString& entry, QLatin1StringView ascii) {
  for (qsizetype i = 0; i < entry.size(); ++i) {
    const char16_t unit = entry.at(i).unicode();
    if (unit >= 0x80) return entry.compare(ascii, Qt::CaseInsensitive) == 0;
    if (AsciiLower(unit) != AsciiLower(char16_t(uchar(ascii.data()[i])))) return false;
  }
  return true;
}

bool HasAsciiExtension(const QStringList& list, QLatin1StringView extension) {
  for (const QString& entry : list) {
    if (IsAny(entry)) return true;
    if (entry.size() == extension.size() && EqualsIgnoringCase(entry, extension)) return true;
  }
  return false;
}

}  // namespace

namespace OxbExtensionList {

QStringList Parse(const QString& text) {
  QString rest = text;
  const int first = rest.indexOf(QLatin1Char('|'));
  if (first >= 0) {
    rest = rest.mid(first + 1);
    const int second = rest.indexOf(QLatin1Char('|'));
    if (second >= 0) rest.truncate(second);
  }
  QStringList list;
  for (const QString& part : rest.trimmed().split(QLatin1Char(';'))) {
    const QString token = part.trimmed();
    if (token.size() < 2 || !token.startsWith(QLatin1String("*."))) continue;
    const QString extension = token.mid(2);
    if (extension == QLatin1String("*")) list.prepend(extension);
    else list.append(extension);
  }
  return list;
}

QString ToText(const QStringList& list) {
  QStringList patterns;
  patterns.reserve(list.size());
  for (const QString& entry : list) patterns.append(QLatin1String("*.") + entry);
  return patterns.join(QLatin1Char(';'));
}

bool Matches(const QStringList& list, const QString& name) {
  if (list.isEmpty() || IsAny(list.first())) return true;
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  const int slash = name.lastIndexOf(QLatin1Char('/'));
  if (dot < 0 || dot < slash || dot + 1 >= name.size()) return false;
  return HasExtension(list, QStringView(name).mid(dot + 1));
}

bool MatchesNative(const QStringList& list, QByteArrayView nativeName) {
  if (list.isEmpty() || IsAny(list.first())) return true;
  const qsizetype dot = nativeName.lastIndexOf('.');
  if (dot < 0 || dot + 1 >= nativeName.size()) return false;
  // A dot is never part of a longer character, so the bytes after it decode to the name's extension.
  const QByteArrayView extension = nativeName.sliced(dot + 1);
  const bool ascii = std::all_of(extension.begin(), extension.end(), [](char c) { return uchar(c) < 0x80; });
  if (ascii) return HasAsciiExtension(list, QLatin1StringView(extension.data(), extension.size()));
  return HasExtension(list, QStringView(QFile::decodeName(extension.toByteArray())));
}

}  // namespace OxbExtensionList
