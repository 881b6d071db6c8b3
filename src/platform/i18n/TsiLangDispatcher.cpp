/*
 * Holds the active language number and the table from the last successful load, which translators
 * query through FileText and follow through ActiveLanguageChanged.
 */
#include "platform/i18n/TsiLangDispatcher.h"

TsiLangDispatcher::TsiLangDispatcher(const QStringList& languageNames, QObject* parent)
    : QObject(parent), m_languages(languageNames) {
  setObjectName(QStringLiteral("LangDispatcher"));
}

bool TsiLangDispatcher::LoadAllFromFile() {
  std::optional<LanguageTable> table = LanguageFile::Load(m_fileName);
  if (!table) return false;
  m_table = std::move(*table);
  m_languages = m_table.Languages;
  // Runs after the new table is in place, so listeners read the new texts. With language 3 active
  // and a file of two, it switches to 1; a number still in range raises no signal.
  if (m_activeLanguage > LanguageCount()) SetActiveLanguage(DefaultLanguage);
  return true;
}

void TsiLangDispatcher::SetActiveLanguage(int language) {
  if (language < 1 || language > LanguageCount() || language == m_activeLanguage) return;
  m_activeLanguage = language;
  emit ActiveLanguageChanged(language);
}

QString TsiLangDispatcher::FileText(const QString& translator, const QString& key, int language) const {
  const auto section = m_table.Sections.constFind(translator);
  if (section == m_table.Sections.cend()) return {};
  const auto texts = section->constFind(key);
  if (texts == section->cend()) return {};
  // Languages count from 1 and the list from 0; a column beyond the list gives a null string.
  const QString text = texts->value(language - 1);
  return text.isEmpty() ? QString() : text;
}
