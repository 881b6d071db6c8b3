#pragma once

#include <QSet>
#include <QString>

#include "platform/Color.h"
#include "platform/Geometry.h"
#include "platform/skin/SkinFont.h"

class IniText;

// Skin-data classes describe their keys once, as a list of calls on a visitor, in the order the section holds
// them; the same list then sets the construction values, reads a section and writes it. Each call names the key,
// the field and the value a missing key gives.
class SkinFieldVisitor {
 public:
  enum class Mode { Defaults, Read, Write };

  virtual ~SkinFieldVisitor() = default;
  virtual Mode GetMode() const = 0;
  bool Writing() const { return GetMode() == Mode::Write; }

  virtual void Integer(const QString& key, int& field, int defaultValue) = 0;
  // Colours are stored as their integer: 0x00BBGGRR, a system colour negative.
  void Color(const QString& key, TColor& field, TColor defaultValue) { Integer(key, field, defaultValue); }
  virtual void Rect(const QString& key, TRect& field, const TRect& defaultValue = {}) = 0;
  virtual void Point(const QString& key, TPoint& field, TPoint defaultValue = {}) = 0;
  virtual void Boolean(const QString& key, bool& field, bool defaultValue = false) = 0;
  virtual void FontStyles(const QString& key, TFontStyles& field, TFontStyles defaultValue = {}) = 0;
  virtual void Text(const QString& key, QString& field, const QString& defaultValue = {}) = 0;
};

// Sets every field to its default: the construction values.
class SkinDefaultsVisitor final : public SkinFieldVisitor {
 public:
  Mode GetMode() const override { return Mode::Defaults; }
  void Integer(const QString&, int& field, int defaultValue) override { field = defaultValue; }
  void Rect(const QString&, TRect& field, const TRect& defaultValue) override { field = defaultValue; }
  void Point(const QString&, TPoint& field, TPoint defaultValue) override { field = defaultValue; }
  void Boolean(const QString&, bool& field, bool defaultValue) override { field = defaultValue; }
  void FontStyles(const QString&, TFontStyles& field, TFontStyles defaultValue) override { field = defaultValue; }
  void Text(const QString&, QString& field, const QString& defaultValue) override { field = defaultValue; }
};

// Reads every field from one section; a missing key gives the default. Remembers the keys it asked for, so a
// class can keep the keys it does not know.
class SkinReadVisitor final : public SkinFieldVisitor {
 public:
  SkinReadVisitor(const IniText& ini, const QString& section) : m_ini(ini), m_section(section) {}
  Mode GetMode() const override { return Mode::Read; }
  void Integer(const QString& key, int& field, int defaultValue) override;
  void Rect(const QString& key, TRect& field, const TRect& defaultValue) override;
  void Point(const QString& key, TPoint& field, TPoint defaultValue) override;
  void Boolean(const QString& key, bool& field, bool defaultValue) override;
  void FontStyles(const QString& key, TFontStyles& field, TFontStyles defaultValue) override;
  void Text(const QString& key, QString& field, const QString& defaultValue) override;

  bool AskedFor(const QString& key) const { return m_asked.contains(key.toCaseFolded()); }

 private:
  void Remember(const QString& key) { m_asked.insert(key.toCaseFolded()); }

  const IniText& m_ini;
  const QString m_section;
  QSet<QString> m_asked;
};

// Writes every field into one section, in call order.
class SkinWriteVisitor final : public SkinFieldVisitor {
 public:
  SkinWriteVisitor(IniText& ini, const QString& section) : m_ini(ini), m_section(section) {}
  Mode GetMode() const override { return Mode::Write; }
  void Integer(const QString& key, int& field, int defaultValue) override;
  void Rect(const QString& key, TRect& field, const TRect& defaultValue) override;
  void Point(const QString& key, TPoint& field, TPoint defaultValue) override;
  void Boolean(const QString& key, bool& field, bool defaultValue) override;
  void FontStyles(const QString& key, TFontStyles& field, TFontStyles defaultValue) override;
  void Text(const QString& key, QString& field, const QString& defaultValue) override;

 private:
  IniText& m_ini;
  const QString m_section;
};

// A font group of keys <prefix>Name, <prefix>Style, <prefix>Height, <prefix>Color: read in that order, written
// name, height, style, colour, as the skin files of the in-house controls have it.
void SkinFontGroup(SkinFieldVisitor& v, const QString& prefix, QString& name, TFontStyles& style, int& height,
                   TColor& color, const QString& defaultName, int defaultHeight, TColor defaultColor);

// The skin pack's own lower-case font keys "fontname", "fontheight", "fontstyle", "fontcolor", read and written
// in that order.
void SkinPackFont(SkinFieldVisitor& v, QString& name, int& height, TFontStyles& style, TColor& color);

// An enumeration stored as its integer; a value outside 0..last reads as the default.
template <class E>
void SkinEnum(SkinFieldVisitor& v, const QString& key, E& field, E defaultValue, E last) {
  int value = int(field);
  v.Integer(key, value, int(defaultValue));
  field = value >= 0 && value <= int(last) ? E(value) : defaultValue;
}
