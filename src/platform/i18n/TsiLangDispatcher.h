#pragma once

#include "platform/i18n/LanguageFile.h"

#include <QObject>
#include <QStringList>

// The one place that knows the languages, the active one and the texts read from the translation file. Every
// translator binds to it, so one switch of the active language changes every window.
class TsiLangDispatcher : public QObject {
  Q_OBJECT
 public:
  explicit TsiLangDispatcher(const QStringList& languageNames, QObject* parent = nullptr);

  void SetFileName(const QString& path) { m_fileName = path; }
  QString FileName() const { return m_fileName; }
  // Reads every translator's texts from the file. A file that cannot be read leaves the languages and texts as they
  // were (the built-in English texts stay) and answers false.
  bool LoadAllFromFile();

  int LanguageCount() const { return static_cast<int>(m_languages.size()); }
  // One-based; empty outside 1 .. LanguageCount().
  QString LanguageName(int language) const { return m_languages.value(language - 1); }
  QStringList Languages() const { return m_languages; }

  // One-based; numbers outside the list are ignored.
  void SetActiveLanguage(int language);
  int ActiveLanguage() const { return m_activeLanguage; }
  QString ActiveLanguageName() const { return LanguageName(m_activeLanguage); }
  // The language whose texts stand in for missing ones.
  static constexpr int DefaultLanguage = 1;

  // The file's text of a translator's key in a language; null when the file has none or it is empty.
  QString FileText(const QString& translator, const QString& key, int language) const;

 signals:
  void ActiveLanguageChanged(int language);

 private:
  QStringList m_languages;
  int m_activeLanguage = DefaultLanguage;
  QString m_fileName;
  LanguageTable m_table;
};
