/*
 * Parses the lines once into a hash, so that a lookup need not scan them.
 */
#include "platform/skin/TspResourceStrData.h"

TspResourceStrData::TspResourceStrData(QObject* parent) : QObject(parent) {}

void TspResourceStrData::SetResStrings(const QStringList& lines) {
  m_lines = lines;
  m_texts.clear();
  for (const QString& line : lines) {
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals <= 0) continue;
    const QString key = line.left(equals);
    // The first of duplicate keys wins; "A=b=c" gives key "A" and text "b=c".
    if (!m_texts.contains(key)) m_texts.insert(key, line.mid(equals + 1));
  }
}

QString TspResourceStrData::GetResStr(const QString& key, const QString& defaultText) const {
  return m_texts.value(key, defaultText);
}
