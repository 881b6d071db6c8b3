#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class TsiLangDispatcher;

// The texts of one translated form or frame. It holds the form's English texts by key, built into the program, and
// finds the other languages through its dispatcher; a text that the active language lacks is the default
// language's, and without a file the built-in English one.
class TsiLang : public QObject {
  Q_OBJECT
 public:
  using Texts = QHash<QString, QString>;

  // `name` is the translator's section in the translation file.
  TsiLang(const QString& name, Texts englishTexts, TsiLangDispatcher* dispatcher, QObject* parent = nullptr);

  void SetLangDispatcher(TsiLangDispatcher* dispatcher);
  TsiLangDispatcher* LangDispatcher() const { return m_dispatcher; }
  QString Name() const { return m_name; }
  const Texts& EnglishTexts() const { return m_english; }

  int ActiveLanguage() const;
  // The active language's text of a key, else the default language's, else the built-in English one; empty for an
  // unknown key.
  QString GetTextOrDefault(const QString& key) const;
  // The key whose English text is `english` (compared without '&' marks); empty when none is.
  QString KeyOfEnglishText(const QString& english) const;

 signals:
  // The dispatcher's language changed; forms re-apply their texts.
  void ChangeLanguage();

 private:
  QString m_name;
  Texts m_english;
  QPointer<TsiLangDispatcher> m_dispatcher;
  QMetaObject::Connection m_connection;
};
