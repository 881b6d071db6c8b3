/*
 * Parses ini text into an ordered list of sections, each with an ordered list of entries, and
 * turns it back into text. Beside each list stands a hash from the case-folded name to a position,
 * so lookups are quick while the order and first spelling survive; whatever changes a list must
 * bring its hash up to date. Loading funnels through SetText, the typed readers look up the stored
 * string and then decode it, and the typed writers format a string and hand it to WriteString.
 * Changes stay in memory until UpdateFile or SaveToFile.
 */
#include "platform/skin/IniText.h"

#include "platform/SaveFileCommit.h"

#include <QFile>
#include <QStringView>
#include <limits>

namespace {

QString Fold(const QString& name) { return name.toCaseFolded(); }

// The length test keeps a lone quote character from counting as both the opening and the closing
// one.
bool IsQuoted(QStringView value) {
  return value.size() >= 2 && value.front() == QLatin1Char('"') && value.back() == QLatin1Char('"');
}

// A value that already has quotes of its own gets a second pair, since loading strips exactly one:
// "a" is written as ""a"" and comes back as "a". The empty check must come first, because front()
// needs a character.
bool NeedsQuotes(const QString& value) {
  if (value.isEmpty()) return false;
  return value.front().isSpace() || value.back().isSpace() || IsQuoted(value);
}

QString LineSafe(QString text) {
  // A line break would end the entry early; a value or name never legitimately holds one.
  text.replace(QLatin1Char('\r'), QLatin1Char(' '));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return text;
}

// Gathers the ASCII digits and skips everything else, so "-12" gives 12 and "1a2" also gives 12.
// The limit is tested after each digit, which keeps the 64-bit sum from overflowing however long
// the text is; a number above the int range gives 0.
int DigitsOnly(QStringView part) {
  qint64 value = 0;
  for (QChar c : part) {
    if (!c.isDigit() || c.unicode() > 127) continue;
    value = value * 10 + (c.unicode() - '0');
    if (value > std::numeric_limits<int>::max()) return 0;
  }
  return int(value);
}

}  // namespace

// A file that does not exist leaves the content empty but the name is kept, so a later
// UpdateFile() writes to it.
IniText::IniText(const QString& fileName) : m_fileName(fileName) {
  if (QFile::exists(fileName)) LoadFromFile(fileName);
}

bool IniText::UpdateFile() const { return !m_fileName.isEmpty() && SaveToFile(m_fileName); }

void IniText::Clear() {
  m_sections.clear();
  m_sectionIndex.clear();
}

void IniText::SetData(const QByteArray& utf8) { SetText(QString::fromUtf8(utf8)); }

// Line endings of both kinds work: the split is at '\n' and trimming removes a leftover '\r'.
void IniText::SetText(const QString& text) {
  Clear();
  Section* current = nullptr;
  const QStringView all(text);
  for (QStringView line : all.split(QLatin1Char('\n'))) {
    line = line.trimmed();
    // A byte order mark is not a blank, so trimming leaves it in front and the first "[Section]"
    // line would not be recognised.
    if (!line.isEmpty() && line.front() == QChar(0xFEFF)) line = line.mid(1).trimmed();
    if (line.isEmpty() || line.front() == QLatin1Char(';') || line.front() == QLatin1Char('#')) continue;
    if (line.front() == QLatin1Char('[')) {
      // The last ']' closes the name, so "[a]b]" names the section "a]b". A line without one is
      // skipped and the keys after it still go to the section before.
      const qsizetype close = line.lastIndexOf(QLatin1Char(']'));
      if (close < 1) continue;
      // The pointer leads into m_sections, which may move when a section is appended; it stays
      // valid because it is set anew at each call that can append.
      current = &SectionForWrite(line.mid(1, close - 1).trimmed().toString());
      continue;
    }
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (!current || equals <= 0) continue;
    const QString key = line.left(equals).trimmed().toString();
    QStringView value = line.mid(equals + 1).trimmed();
    if (IsQuoted(value)) value = value.mid(1, value.size() - 2);
    // The first of several equal keys wins; later ones are dropped, even when they differ in
    // letter case.
    if (key.isEmpty() || current->keyIndex.contains(Fold(key))) continue;
    current->keyIndex.insert(Fold(key), current->entries.size());
    current->entries.append({key, value.toString()});
  }
}

// Clears before opening, so a failed load does not leave the old content behind. m_fileName is not
// touched: after loading another file, UpdateFile() still writes to the one given on construction.
bool IniText::LoadFromFile(const QString& fileName) {
  Clear();
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return false;
  SetData(file.readAll());
  return true;
}

QString IniText::Text() const {
  QString out;
  for (const Section& section : m_sections) {
    if (!out.isEmpty()) out += QLatin1Char('\n');
    out += QLatin1Char('[') + LineSafe(section.name) + QLatin1String("]\n");
    for (const auto& [key, value] : section.entries) {
      // Line breaks are replaced before the quoting test, because a value ending in one now ends
      // in a blank and needs quotes to keep it.
      const QString safe = LineSafe(value);
      out += LineSafe(key) + QLatin1Char('=') +
             (NeedsQuotes(safe) ? QLatin1Char('"') + safe + QLatin1Char('"') : safe) + QLatin1Char('\n');
    }
  }
  return out;
}

bool IniText::SaveToFile(const QString& fileName) const {
  return WriteFileAtomically(fileName, Text().toUtf8());
}

const IniText::Section* IniText::FindSection(const QString& name) const {
  const auto it = m_sectionIndex.constFind(Fold(name));
  return it == m_sectionIndex.constEnd() ? nullptr : &m_sections[*it];
}

// Finds the section or appends an empty one under the given spelling. The reference holds only
// until m_sections next grows or shrinks. The index entry is made first, while size() is still the
// position the new section will take.
IniText::Section& IniText::SectionForWrite(const QString& name) {
  const QString folded = Fold(name);
  const auto it = m_sectionIndex.constFind(folded);
  if (it != m_sectionIndex.constEnd()) return m_sections[*it];
  m_sectionIndex.insert(folded, m_sections.size());
  m_sections.append(Section{name, {}, {}});
  return m_sections.last();
}

// Returns a pointer into the stored entry, or null when the section or the key is missing, so
// callers can tell a missing key from an empty value. Use it before the next change to the
// content.
const QString* IniText::FindValue(const QString& section, const QString& key) const {
  const Section* s = FindSection(section);
  if (!s) return nullptr;
  const auto it = s->keyIndex.constFind(Fold(key));
  return it == s->keyIndex.constEnd() ? nullptr : &s->entries[*it].second;
}

// Needed after a removal, because each later section moves down one place and its stored position
// would name its neighbour.
void IniText::RebuildSectionIndex() {
  m_sectionIndex.clear();
  for (qsizetype i = 0; i < m_sections.size(); ++i) m_sectionIndex.insert(Fold(m_sections[i].name), i);
}

void IniText::RebuildKeyIndex(Section& section) {
  section.keyIndex.clear();
  for (qsizetype i = 0; i < section.entries.size(); ++i) section.keyIndex.insert(Fold(section.entries[i].first), i);
}

bool IniText::SectionExists(const QString& section) const { return FindSection(section) != nullptr; }

bool IniText::ValueExists(const QString& section, const QString& key) const {
  return FindValue(section, key) != nullptr;
}

QStringList IniText::ReadSections() const {
  QStringList names;
  for (const Section& s : m_sections) names << s.name;
  return names;
}

// A missing section gives an empty list, as does one without keys; SectionExists tells them apart.
QStringList IniText::ReadSection(const QString& section) const {
  QStringList keys;
  if (const Section* s = FindSection(section))
    for (const auto& entry : s->entries) keys << entry.first;
  return keys;
}

QList<QPair<QString, QString>> IniText::ReadSectionValues(const QString& section) const {
  const Section* s = FindSection(section);
  return s ? s->entries : QList<QPair<QString, QString>>{};
}

void IniText::EraseSection(const QString& section) {
  const auto it = m_sectionIndex.constFind(Fold(section));
  if (it == m_sectionIndex.constEnd()) return;
  m_sections.removeAt(*it);
  RebuildSectionIndex();
}

void IniText::DeleteKey(const QString& section, const QString& key) {
  const auto sit = m_sectionIndex.constFind(Fold(section));
  if (sit == m_sectionIndex.constEnd()) return;
  Section& s = m_sections[*sit];
  const auto kit = s.keyIndex.constFind(Fold(key));
  if (kit == s.keyIndex.constEnd()) return;
  s.entries.removeAt(*kit);
  RebuildKeyIndex(s);
}

QString IniText::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
  const QString* value = FindValue(section, key);
  return value ? *value : defaultValue;
}

// Creates the section when it is missing, even if it held no place in the text before.
void IniText::WriteString(const QString& section, const QString& key, const QString& value) {
  Section& s = SectionForWrite(section);
  const QString folded = Fold(key);
  const auto it = s.keyIndex.constFind(folded);
  if (it != s.keyIndex.constEnd()) {
    s.entries[*it].second = value;
    return;
  }
  s.keyIndex.insert(folded, s.entries.size());
  s.entries.append({key, value});
}

// Leaves value untouched on failure. The sign comes before the prefix, so "-$10" is -16.
bool IniText::ParseInteger(const QString& text, int& value) {
  QStringView digits = QStringView(text).trimmed();
  bool negative = false;
  if (!digits.isEmpty() && (digits.front() == QLatin1Char('-') || digits.front() == QLatin1Char('+'))) {
    negative = digits.front() == QLatin1Char('-');
    digits = digits.mid(1);
  }
  int base = 10;
  if (digits.startsWith(QLatin1Char('$'))) {
    base = 16;
    digits = digits.mid(1);
  } else if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    base = 16;
    digits = digits.mid(2);
  }
  // toULongLong would accept its own prefixes and blanks; only plain digits are a number here.
  const QLatin1String allowed = base == 16 ? QLatin1String("0123456789abcdefABCDEF") : QLatin1String("0123456789");
  for (QChar c : digits)
    if (!allowed.contains(c)) return false;
  bool ok = false;
  // Fails on an empty digit string, which is how "", "-" and "0x" are refused, and on numbers
  // beyond 64 bits.
  const qulonglong magnitude = digits.toULongLong(&ok, base);
  if (!ok) return false;
  qint64 result;
  if (base == 16) {
    if (magnitude > 0xFFFFFFFFull) return false;
    // Eight hex digits are read as a signed bit pattern: "$FFFFFFFF" is -1, and "-$FFFFFFFF" is
    // therefore 1.
    result = qint32(quint32(magnitude));
    if (negative) result = -result;
  } else {
    // The negative range reaches one further, so "-2147483648" passes and "2147483648" does not.
    if (magnitude > qulonglong(std::numeric_limits<int>::max()) + (negative ? 1 : 0)) return false;
    result = negative ? -qint64(magnitude) : qint64(magnitude);
  }
  // Catches "-$80000000": the pattern is already the lowest int, and its negation, 2147483648,
  // fits only the 64-bit result.
  if (result < std::numeric_limits<int>::min() || result > std::numeric_limits<int>::max()) return false;
  value = int(result);
  return true;
}

int IniText::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
  const QString* text = FindValue(section, key);
  int value = defaultValue;
  return text && ParseInteger(*text, value) ? value : defaultValue;
}

void IniText::WriteInteger(const QString& section, const QString& key, int value) {
  WriteString(section, key, QString::number(value));
}

bool IniText::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
  // The default is passed on as 1 or 0 so that one comparison serves both cases. A stored 2 reads
  // as false even when the default is true.
  return ReadInteger(section, key, defaultValue ? 1 : 0) == 1;
}

void IniText::WriteBool(const QString& section, const QString& key, bool value) {
  WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// "10,-5,30" gives 10, 5, 30, 0; parts after the fourth are ignored.
TRect IniText::ParseRect(const QString& text) {
  const QList<QStringView> parts = QStringView(text).split(QLatin1Char(','));
  auto part = [&](int i) { return i < parts.size() ? DigitsOnly(parts[i]) : 0; };
  return {part(0), part(1), part(2), part(3)};
}

TPoint IniText::ParsePoint(const QString& text) {
  const QList<QStringView> parts = QStringView(text).split(QLatin1Char(','));
  auto part = [&](int i) { return i < parts.size() ? DigitsOnly(parts[i]) : 0; };
  return {part(0), part(1)};
}

QString IniText::FormatRect(const TRect& r) {
  return QStringLiteral("%1,%2,%3,%4").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom);
}

QString IniText::FormatPoint(TPoint p) { return QStringLiteral("%1,%2").arg(p.X).arg(p.Y); }

// The default applies only when the key is missing: a key with an empty value gives a rectangle of
// zeros.
TRect IniText::ReadRect(const QString& section, const QString& key, const TRect& defaultValue) const {
  const QString* text = FindValue(section, key);
  return text ? ParseRect(*text) : defaultValue;
}

void IniText::WriteRect(const QString& section, const QString& key, const TRect& value) {
  WriteString(section, key, FormatRect(value));
}

TPoint IniText::ReadPoint(const QString& section, const QString& key, TPoint defaultValue) const {
  const QString* text = FindValue(section, key);
  return text ? ParsePoint(*text) : defaultValue;
}

void IniText::WritePoint(const QString& section, const QString& key, TPoint value) {
  WriteString(section, key, FormatPoint(value));
}

TFontStyles IniText::ReadFontStyles(const QString& section, const QString& key, TFontStyles defaultValue) const {
  const QString* text = FindValue(section, key);
  return text ? FontStylesFromText(*text) : defaultValue;
}

void IniText::WriteFontStyles(const QString& section, const QString& key, TFontStyles value) {
  WriteString(section, key, FontStylesToText(value));
}
