/*
 * Turns Qt's English source text into a key and returns that key's text in the active language. A
 * null answer makes Qt ask its other translators and finally use the source text.
 */
#include "platform/i18n/DispatcherQtTranslator.h"

#include "platform/i18n/TsiLang.h"
#include "platform/i18n/TsiLangDispatcher.h"

DispatcherQtTranslator::DispatcherQtTranslator(TsiLang* texts, QObject* parent)
    : QTranslator(parent), m_texts(texts) {}

QString DispatcherQtTranslator::translate(const char*, const char* sourceText, const char*, int) const {
  if (!m_texts || !sourceText || m_texts->ActiveLanguage() == TsiLangDispatcher::DefaultLanguage) return {};
  const QString key = m_texts->KeyOfEnglishText(QString::fromUtf8(sourceText));
  return key.isEmpty() ? QString() : m_texts->GetTextOrDefault(key);
}
