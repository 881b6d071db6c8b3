/*
 * Translates a key combination part by part with Qt's "QShortcut" texts. The translator is loaded
 * but never installed, so it serves these lookups without changing the application's other texts.
 */
#include "platform/i18n/KeyNames.h"

#include "platform/i18n/SystemQtTranslations.h"

#include <QStringList>

KeyNames::KeyNames(const QLocale& language, const QString& folder) {
  if (language.language() != QLocale::English && language.language() != QLocale::C)
    (void)m_translator.load(language, QStringLiteral("qtbase"), QStringLiteral("_"), folder);
}

QString KeyNames::Text(const QString& portableKeys) const {
  QStringList names;
  for (const QString& key : portableKeys.split(QLatin1Char('+'))) {
    const QString name = m_translator.translate("QShortcut", key.toUtf8().constData());
    // A part without a translation stands for itself, so with no file loaded "Ctrl+O" comes back
    // unchanged.
    names << (name.isEmpty() ? key : name);
  }
  return names.join(QLatin1Char('+'));
}

QLocale KeyNames::LocaleOfLanguageName(const QString& name) {
  for (int language = QLocale::AnyLanguage + 1; language <= QLocale::LastLanguage; ++language)
    if (QLocale::languageToString(QLocale::Language(language)) == name) return QLocale(QLocale::Language(language));
  return QLocale::c();
}

QString KeyNames::DefaultFolder() { return SystemQtTranslations::DefaultFolder(); }
