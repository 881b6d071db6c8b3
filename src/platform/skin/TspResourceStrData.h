#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>

// The texts the skin pack shows in its own menus, buttons, hints and dialogs, as "KEY=Text" lines, with the
// character set the pack's fonts are told to use. Attached to a skin data object, it replaces the pack's built-in
// English texts. Qt draws Unicode, so the character set changes no drawing; it is kept because callers set and
// read it.
class TspResourceStrData : public QObject {
  Q_OBJECT
 public:
  explicit TspResourceStrData(QObject* parent = nullptr);

  int CharSet = 1;  // DEFAULT_CHARSET

  QStringList ResStrings() const { return m_lines; }
  void SetResStrings(const QStringList& lines);
  // The text of a key (everything after the first '=' of its line, blanks kept); the default without the key.
  QString GetResStr(const QString& key, const QString& defaultText = {}) const;

 private:
  QStringList m_lines;
  QHash<QString, QString> m_texts;
};
