/*
 * Converts between translation files and a LanguageTable. Load tells the two stored forms apart by
 * their first bytes, unpacks the compressed one and gives the text to Parse, which refuses the
 * whole file at the first malformed line. Format and Compress go the other way, and EscapeText and
 * SplitTexts must stay each other's inverse for the escaped characters.
 */
#include "platform/i18n/LanguageFile.h"

#include "platform/BoundedInflate.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QByteArray kCompressedMagic = QByteArrayLiteral("VEKSIB1\n");
const QString kLanguagesSection = QStringLiteral("Languages");

QString Unescape(QChar code) {
  switch (code.unicode()) {
    case 'n': return QStringLiteral("\n");
    case 't': return QStringLiteral("\t");
    default: return QString(code);
  }
}

bool ReadLanguageLine(const QString& key, const QString& value, QStringList& languages) {
  bool ok = false;
  const int number = key.toInt(&ok);
  // The upper limit also bounds the padding below. Lines may come in any order: "3=German" first
  // makes two empty names, which later lines must fill or Parse refuses the table.
  if (!ok || number < 1 || number > 64) return false;
  while (languages.size() < number) languages.append(QString());
  languages[number - 1] = value.trimmed();
  return true;
}

}  // namespace

QStringList LanguageFile::SplitTexts(const QString& line) {
  QStringList texts{QString()};
  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar c = line.at(i);
    // An escaped character is consumed together with its backslash, so it cannot act as a
    // separator: "a\|b|c" gives "a|b" and "c". A lone backslash at the end of the line is kept as
    // text.
    if (c == QLatin1Char('\\') && i + 1 < line.size()) {
      texts.last() += Unescape(line.at(++i));
    } else if (c == QLatin1Char('|')) {
      texts.append(QString());
    } else {
      texts.last() += c;
    }
  }
  return texts;
}

QString LanguageFile::EscapeText(const QString& text) {
  QString escaped;
  for (const QChar c : text) {
    if (c == QLatin1Char('\\')) escaped += QStringLiteral("\\\\");
    else if (c == QLatin1Char('|')) escaped += QStringLiteral("\\|");
    else if (c == QLatin1Char('\n')) escaped += QStringLiteral("\\n");
    else if (c == QLatin1Char('\t')) escaped += QStringLiteral("\\t");
    else escaped += c;
  }
  return escaped;
}

std::optional<LanguageTable> LanguageFile::Parse(const QByteArray& utf8Text) {
  LanguageTable table;
  QString section;
  bool sawLanguages = false;
  for (const QByteArray& rawLine : utf8Text.split('\n')) {
    // Texts keep their blanks; only the line's end marks go.
    const QString raw = QString::fromUtf8(rawLine.endsWith('\r') ? rawLine.chopped(1) : rawLine);
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';'))) continue;
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
      section = line.mid(1, line.size() - 2).trimmed();
      sawLanguages = sawLanguages || section == kLanguagesSection;
      continue;
    }
    const qsizetype equals = raw.indexOf(QLatin1Char('='));
    // The key must be there and a section must be open; a stray line makes the whole file invalid
    // instead of being skipped.
    if (equals <= 0 || section.isEmpty()) return std::nullopt;
    const QString key = raw.left(equals).trimmed();
    const QString value = raw.mid(equals + 1);
    if (section == kLanguagesSection) {
      if (!ReadLanguageLine(key, value, table.Languages)) return std::nullopt;
    } else {
      // A repeated key replaces the earlier one, and a section that appears twice is merged. The
      // number of texts is not checked against the languages.
      table.Sections[section].insert(key, SplitTexts(value));
    }
  }
  // An empty name here is either a gap in the numbering or a line such as "2=" without a name.
  if (!sawLanguages || table.Languages.isEmpty() || table.Languages.contains(QString())) return std::nullopt;
  return table;
}

QByteArray LanguageFile::Format(const LanguageTable& table) {
  QString text = QLatin1Char('[') + kLanguagesSection + QStringLiteral("]\n");
  for (int i = 0; i < table.Languages.size(); ++i)
    text += QStringLiteral("%1=%2\n").arg(i + 1).arg(table.Languages.at(i));
  // QHash has no fixed order, so sections and keys may come out in a different order from one run
  // to the next.
  for (auto section = table.Sections.cbegin(); section != table.Sections.cend(); ++section) {
    text += QStringLiteral("\n[%1]\n").arg(section.key());
    for (auto entry = section->cbegin(); entry != section->cend(); ++entry) {
      QStringList escaped;
      // Each text is escaped before joining, which leaves only the separating bars bare.
      for (const QString& t : entry.value()) escaped.append(EscapeText(t));
      text += entry.key() + QLatin1Char('=') + escaped.join(QLatin1Char('|')) + QLatin1Char('\n');
    }
  }
  return text.toUtf8();
}

QByteArray LanguageFile::Compress(const QByteArray& utf8Text) { return kCompressedMagic + qCompress(utf8Text); }

std::optional<LanguageTable> LanguageFile::Load(const QString& path) {
  const QFileInfo info(path);
  if (!info.isFile() || info.size() > kMaxFileSize) return std::nullopt;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  // The content decides the form, not the file's extension.
  if (!bytes.startsWith(kCompressedMagic)) return Parse(bytes);
  QByteArray text;
  if (!UncompressAtMost(bytes.mid(kCompressedMagic.size()), kMaxFileSize, text) || text.isEmpty()) return std::nullopt;
  return Parse(text);
}
