#pragma once

#include "platform/i18n/TsiLang.h"
#include "platform/i18n/TsiLangDispatcher.h"

#include <QObject>

class DispatcherQtTranslator;

// The application's language: the one dispatcher every translated form binds to, and the texts of Qt's own
// dialog buttons and captions. Created before any form; picks the user's language ("CurLang") once when a
// translation file lies beside the program.
class TLanguageData : public QObject {
  Q_OBJECT
 public:
  explicit TLanguageData(QObject* owner = nullptr);
  ~TLanguageData() override;

  TsiLangDispatcher* const LangDispatcher;
  TsiLang* const Lang;

  static QStringList LanguageNames();
  static TsiLang::Texts DialogTexts();

  // The translation file beside a program: its name with ".sib", else ".sil" when the first names nothing (a
  // folder counts as something); empty when neither exists.
  static QString TranslationFile(const QString& programPath);
  // The language to activate for a stored "CurLang" among `count` languages: CurLang + 1 inside the list, else 1.
  static int LanguageFor(int curLang, int count);

  // Where the program file is taken to be; empty restores the real one. Tests put translation files beside a
  // program of their own.
  static void SetProgramFilePath(const QString& path);
  static QString ProgramFilePath();

 private:
  DispatcherQtTranslator* m_qtTranslator;
};

// The module while it lives.
extern TLanguageData* LanguageData;
