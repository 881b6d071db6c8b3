/*
 * Looks texts up by key, first in the dispatcher's file table and then in the built-in English
 * texts. The dispatcher is held weakly, so after its destruction lookups fall back to English.
 */
#include "platform/i18n/TsiLang.h"

#include "platform/i18n/TsiLangDispatcher.h"

namespace {

QString WithoutMarks(QString text) { return text.remove(QLatin1Char('&')); }

}  // namespace

TsiLang::TsiLang(const QString& name, Texts englishTexts, TsiLangDispatcher* dispatcher, QObject* parent)
    : QObject(parent), m_name(name), m_english(std::move(englishTexts)) {
  SetLangDispatcher(dispatcher);
}

void TsiLang::SetLangDispatcher(TsiLangDispatcher* dispatcher) {
  // Otherwise the former dispatcher's switches would still raise ChangeLanguage. Rebinding itself
  // does not raise it.
  disconnect(m_connection);
  m_dispatcher = dispatcher;
  if (dispatcher)
    m_connection = connect(dispatcher, &TsiLangDispatcher::ActiveLanguageChanged, this, &TsiLang::ChangeLanguage);
}

int TsiLang::ActiveLanguage() const {
  return m_dispatcher ? m_dispatcher->ActiveLanguage() : TsiLangDispatcher::DefaultLanguage;
}

QString TsiLang::GetTextOrDefault(const QString& key) const {
  if (m_dispatcher) {
    const QString active = m_dispatcher->FileText(m_name, key, m_dispatcher->ActiveLanguage());
    // FileText answers null for an empty column too, so this one test covers both missing and
    // blank texts.
    if (!active.isNull()) return active;
    const QString fallback = m_dispatcher->FileText(m_name, key, TsiLangDispatcher::DefaultLanguage);
    if (!fallback.isNull()) return fallback;
  }
  return m_english.value(key);
}

QString TsiLang::KeyOfEnglishText(const QString& english) const {
  const QString wanted = WithoutMarks(english);
  // "&Yes" finds a key whose text is "yes". If several keys share a text, the hash order decides
  // which is returned.
  for (auto it = m_english.cbegin(); it != m_english.cend(); ++it)
    if (WithoutMarks(it.value()).compare(wanted, Qt::CaseInsensitive) == 0) return it.key();
  return {};
}
