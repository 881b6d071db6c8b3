#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>

// Qt's own dialogs (choosing a file or a folder, setting up the page) stand in for the system's common dialogs,
// which speak the language of the user's regional settings whatever language the program's texts are in. Qt keeps
// those texts in its own translation files; without them a German desktop showed every file dialog in English.
// Installed before the program's own translator, which then still answers the standard buttons it knows.
class SystemQtTranslations {
 public:
  explicit SystemQtTranslations(const QLocale& locale = QLocale::system(), const QString& folder = DefaultFolder());
  ~SystemQtTranslations();
  SystemQtTranslations(const SystemQtTranslations&) = delete;
  SystemQtTranslations& operator=(const SystemQtTranslations&) = delete;

  // Whether Qt's texts for the locale were found and are in use (English needs none).
  bool IsInstalled() const { return m_installed; }
  static QString DefaultFolder();

 private:
  QTranslator m_translator;
  bool m_installed = false;
};
