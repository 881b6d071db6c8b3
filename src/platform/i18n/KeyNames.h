#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>

// Names keys in the words of one language, as Qt names them there ("Strg+O" in German, "Ctrl+O" in English). Qt's
// own widgets name keys in the language of the regional settings; the program's menus stand beside texts in the
// program's language and name their keys in that one.
class KeyNames {
 public:
  explicit KeyNames(const QLocale& language, const QString& folder = DefaultFolder());
  KeyNames(const KeyNames&) = delete;
  KeyNames& operator=(const KeyNames&) = delete;

  // The keys of a portable key text ("Ctrl+O") in the language's words; English words for a language Qt has no
  // texts for.
  QString Text(const QString& portableKeys) const;

  // The locale of a language named in English ("German"); C for a name Qt does not know.
  static QLocale LocaleOfLanguageName(const QString& name);
  static QString DefaultFolder();

 private:
  QTranslator m_translator;
};
