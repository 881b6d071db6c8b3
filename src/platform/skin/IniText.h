#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "platform/Geometry.h"
#include "platform/skin/SkinFont.h"

// An ini text: sections of key=value lines. Section and key names are compared without regard to letter case,
// values exactly; sections and keys keep the order in which they first appeared. It serves in memory (the text of
// a stored skin) and bound to a file (a skin ini on disk): the file form reads its file on construction and
// writes it back, atomically, on UpdateFile().
//
// Text format: "[Section]" lines, "key=value" lines, comments starting with ';' or '#'. Blanks around the key and
// the value are not part of them; a value that must keep outer blanks (or that is itself enclosed in double
// quotes) is written enclosed in double quotes, which reading removes again, so every value survives a save and a
// load unchanged. Keys before the first section, lines without '=' and repeated keys of a section are ignored;
// a repeated section continues the first one.
class IniText {
 public:
  IniText() = default;
  explicit IniText(const QString& fileName);

  // The file form's file; empty for the in-memory form.
  QString FileName() const { return m_fileName; }
  // Writes the text to FileName(); false without a file name or when the file cannot be written.
  bool UpdateFile() const;

  // Replaces the whole content. LoadFromFile is false (and the content empty) when the file cannot be read.
  void SetText(const QString& text);
  void SetData(const QByteArray& utf8);
  bool LoadFromFile(const QString& fileName);
  QString Text() const;
  bool SaveToFile(const QString& fileName) const;
  void Clear();

  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& key) const;
  QStringList ReadSections() const;
  // The key names of a section, in order.
  QStringList ReadSection(const QString& section) const;
  QList<QPair<QString, QString>> ReadSectionValues(const QString& section) const;
  void EraseSection(const QString& section);
  void DeleteKey(const QString& section, const QString& key);

  QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
  // Replaces the value of an existing key in place (keeping its position and spelling), else appends the key.
  void WriteString(const QString& section, const QString& key, const QString& value);

  // Decimal, or hexadecimal after "0x" or "$" (up to 32 bits, taken as the bit pattern), with an optional sign;
  // anything else, a number out of range included, gives the default.
  int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
  void WriteInteger(const QString& section, const QString& key, int value);

  // True only for the integer 1; a missing or non-numeric value gives the default. Written "1" or "0".
  bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
  void WriteBool(const QString& section, const QString& key, bool value);

  // "left,top,right,bottom" and "x,y": of each comma part only its digits count, so signs are dropped; missing
  // parts read 0. A missing key gives the default.
  TRect ReadRect(const QString& section, const QString& key, const TRect& defaultValue = {}) const;
  void WriteRect(const QString& section, const QString& key, const TRect& value);
  TPoint ReadPoint(const QString& section, const QString& key, TPoint defaultValue = {}) const;
  void WritePoint(const QString& section, const QString& key, TPoint value);

  TFontStyles ReadFontStyles(const QString& section, const QString& key, TFontStyles defaultValue = {}) const;
  void WriteFontStyles(const QString& section, const QString& key, TFontStyles value);

  // The value codecs, for callers that hold a value rather than an ini key.
  static bool ParseInteger(const QString& text, int& value);
  static TRect ParseRect(const QString& text);
  static TPoint ParsePoint(const QString& text);
  static QString FormatRect(const TRect& r);
  static QString FormatPoint(TPoint p);

 private:
  struct Section {
    QString name;
    QList<QPair<QString, QString>> entries;
    QHash<QString, qsizetype> keyIndex;  // folded key -> position in entries
  };

  const Section* FindSection(const QString& name) const;
  Section& SectionForWrite(const QString& name);
  const QString* FindValue(const QString& section, const QString& key) const;
  void RebuildSectionIndex();
  static void RebuildKeyIndex(Section& section);

  QString m_fileName;
  QList<Section> m_sections;
  QHash<QString, qsizetype> m_sectionIndex;  // folded name -> position in m_sections
};
