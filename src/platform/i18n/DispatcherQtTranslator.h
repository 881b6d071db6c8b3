#pragma once

#include <QPointer>
#include <QTranslator>

class TsiLang;

// Answers Qt's own texts of standard buttons and message boxes ("OK", "&Yes", "Cancel", ...) from a translator that
// holds them by key, so Qt's dialogs follow the program's language. English is left to Qt.
// The names of keys ("Ctrl", "Shift", ...) come from Qt's own texts of the program's language, whatever the regional
// settings say: they stand beside the program's menu commands, and a German menu reads "Strg+O" also on an English
// desktop, an English one "Ctrl+O" also on a German desktop.
class DispatcherQtTranslator : public QTranslator {
  Q_OBJECT
 public:
  // `qtFolder` holds Qt's translation files (qtbase_de.qm, ...).
  explicit DispatcherQtTranslator(TsiLang* texts, QObject* parent = nullptr, const QString& qtFolder = QString());

  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                    int n = -1) const override;

 private:
  QString KeyName(const char* sourceText, const char* disambiguation, int n) const;

  QPointer<TsiLang> m_texts;
  QString m_qtFolder;
  // Qt's texts of the language last asked for, loaded when a key name is first wanted in it.
  mutable QTranslator m_keyNames;
  mutable int m_keyNamesLanguage = 0;
};
