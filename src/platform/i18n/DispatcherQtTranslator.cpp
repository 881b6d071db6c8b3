#include "platform/i18n/DispatcherQtTranslator.h"

#include "platform/i18n/SystemQtTranslations.h"
#include "platform/i18n/TsiLang.h"
#include "platform/i18n/TsiLangDispatcher.h"

#include <QLocale>

namespace {

// The locale of a language named in English as the translation file names it ("German"); C when Qt knows none.
QLocale LocaleOfLanguageName(const QString& name) {
  for (int language = QLocale::AnyLanguage + 1; language <= QLocale::LastLanguage; ++language)
    if (QLocale::languageToString(QLocale::Language(language)) == name) return QLocale(QLocale::Language(language));
  return QLocale::c();
}

}  // namespace

DispatcherQtTranslator::DispatcherQtTranslator(TsiLang* texts, QObject* parent, const QString& qtFolder)
    : QTranslator(parent),
      m_texts(texts),
      m_qtFolder(qtFolder.isEmpty() ? SystemQtTranslations::DefaultFolder() : qtFolder) {}

QString DispatcherQtTranslator::translate(const char* context, const char* sourceText, const char* disambiguation,
                                          int n) const {
  if (!m_texts || !sourceText) return {};
  if (context && qstrcmp(context, "QShortcut") == 0) return KeyName(sourceText, disambiguation, n);
  if (m_texts->ActiveLanguage() == TsiLangDispatcher::DefaultLanguage) return {};
  const QString key = m_texts->KeyOfEnglishText(QString::fromUtf8(sourceText));
  return key.isEmpty() ? QString() : m_texts->GetTextOrDefault(key);
}

QString DispatcherQtTranslator::KeyName(const char* sourceText, const char* disambiguation, int n) const {
  const int language = m_texts->ActiveLanguage();
  if (language != m_keyNamesLanguage) {
    m_keyNamesLanguage = language;
    const QLocale locale = LocaleOfLanguageName(
        m_texts->LangDispatcher() ? m_texts->LangDispatcher()->LanguageName(language) : QString());
    if (locale.language() == QLocale::English || locale.language() == QLocale::C ||
        !m_keyNames.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), m_qtFolder))
      (void)m_keyNames.load(QString());  // unloads: Qt's English names
  }
  const QString name = m_keyNames.translate("QShortcut", sourceText, disambiguation, n);
  return name.isEmpty() ? QString::fromUtf8(sourceText) : name;
}
