/*
 * Loads Qt's own texts for a locale and keeps them installed as long as the object lives. The
 * application object must exist first, since installTranslator fails without one and IsInstalled
 * then stays false.
 */
#include "platform/i18n/SystemQtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

SystemQtTranslations::SystemQtTranslations(const QLocale& locale, const QString& folder) {
  if (locale.language() == QLocale::English || locale.language() == QLocale::C) return;
  if (!m_translator.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) return;
  m_installed = QCoreApplication::installTranslator(&m_translator);
}

SystemQtTranslations::~SystemQtTranslations() {
  if (m_installed) QCoreApplication::removeTranslator(&m_translator);
}

QString SystemQtTranslations::DefaultFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }
