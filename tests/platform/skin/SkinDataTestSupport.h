#pragma once

#include <QStringList>
#include <ostream>

#include "platform/skin/IniText.h"
#include "platform/skin/SkinFieldVisitor.h"
#include "platform/skin/TspDataSkinControl.h"

// Gives every field a value that differs from its default and from every other field's, so a round trip shows
// fields that are not read, not written, or read into the wrong place.
class DistinctValuesVisitor final : public SkinFieldVisitor {
 public:
  Mode GetMode() const override { return Mode::Read; }
  void Integer(const QString&, int& field, int defaultValue) override {
    field = 1000 + Next();
    if (field == defaultValue) field = 1000 + Next();
  }
  void Rect(const QString&, TRect& field, const TRect&) override {
    const int n = Next();
    field = {n, n + 1, n + 2, n + 3};
  }
  void Point(const QString&, TPoint& field, TPoint) override {
    const int n = Next();
    field = {n, n + 1};
  }
  void Boolean(const QString&, bool& field, bool defaultValue) override { field = !defaultValue; }
  void FontStyles(const QString&, TFontStyles& field, TFontStyles defaultValue) override {
    field = TFontStyles::fromInt(1 + Next() % 15);
    if (field == defaultValue) field = TFontStyles::fromInt(15);
  }
  void Text(const QString&, QString& field, const QString& defaultValue) override {
    field = QStringLiteral("text%1").arg(Next());
    Q_UNUSED(defaultValue);
  }

 private:
  int Next() { return m_counter += 4; }
  int m_counter = 0;
};

// Lists the keys a class describes, in order.
class KeyListVisitor final : public SkinFieldVisitor {
 public:
  Mode GetMode() const override { return Mode::Read; }
  void Integer(const QString& key, int&, int) override { Keys << key; }
  void Rect(const QString& key, TRect&, const TRect&) override { Keys << key; }
  void Point(const QString& key, TPoint&, TPoint) override { Keys << key; }
  void Boolean(const QString& key, bool&, bool) override { Keys << key; }
  void FontStyles(const QString& key, TFontStyles&, TFontStyles) override { Keys << key; }
  void Text(const QString& key, QString&, const QString&) override { Keys << key; }
  QStringList Keys;
};

// The section an entry writes, as "key=value" lines.
inline QStringList SavedSection(TspDataSkinControl& entry) {
  IniText ini;
  entry.SaveToFile(ini);
  QStringList lines;
  for (const auto& [key, value] : ini.ReadSectionValues(entry.IDName)) lines << key + QLatin1Char('=') + value;
  return lines;
}

// Readable failure messages for the types these tests compare.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os) {
  *os << '{' << list.join(QStringLiteral(" | ")).toStdString() << '}';
}
inline void PrintTo(const TRect& r, std::ostream* os) {
  *os << '(' << r.Left << ',' << r.Top << ',' << r.Right << ',' << r.Bottom << ')';
}
inline void PrintTo(const TPoint& p, std::ostream* os) { *os << '(' << p.X << ',' << p.Y << ')'; }
