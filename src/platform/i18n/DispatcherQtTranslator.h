#pragma once

#include <QPointer>
#include <QTranslator>

class TsiLang;

// Answers Qt's own texts of standard buttons and message boxes ("OK", "&Yes", "Cancel", ...) from a translator that
// holds them by key, so Qt's dialogs follow the program's language. English is left to Qt.
class DispatcherQtTranslator : public QTranslator {
  Q_OBJECT
 public:
  explicit DispatcherQtTranslator(TsiLang* texts, QObject* parent = nullptr);

  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                    int n = -1) const override;

 private:
  QPointer<TsiLang> m_texts;
};
