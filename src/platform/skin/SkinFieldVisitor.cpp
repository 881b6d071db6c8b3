/*
 * Moves values between fields and one section of ini text. The reading half notes each key and
 * then looks it up with the caller's default as fallback; the writing half hands the field over as
 * it stands. The two font helpers at the end know only the abstract visitor, so a single call list
 * serves defaults, reading and writing.
 */
#include "platform/skin/SkinFieldVisitor.h"

#include "platform/skin/IniText.h"

void SkinReadVisitor::Integer(const QString& key, int& field, int defaultValue) {
  // The key is noted before the lookup and whatever its outcome, so AskedFor tells which keys the
  // class knows, not which ones the section held.
  Remember(key);
  field = m_ini.ReadInteger(m_section, key, defaultValue);
}

void SkinReadVisitor::Rect(const QString& key, TRect& field, const TRect& defaultValue) {
  Remember(key);
  field = m_ini.ReadRect(m_section, key, defaultValue);
}

void SkinReadVisitor::Point(const QString& key, TPoint& field, TPoint defaultValue) {
  Remember(key);
  field = m_ini.ReadPoint(m_section, key, defaultValue);
}

void SkinReadVisitor::Boolean(const QString& key, bool& field, bool defaultValue) {
  Remember(key);
  field = m_ini.ReadBool(m_section, key, defaultValue);
}

void SkinReadVisitor::FontStyles(const QString& key, TFontStyles& field, TFontStyles defaultValue) {
  Remember(key);
  field = m_ini.ReadFontStyles(m_section, key, defaultValue);
}

void SkinReadVisitor::Text(const QString& key, QString& field, const QString& defaultValue) {
  Remember(key);
  field = m_ini.ReadString(m_section, key, defaultValue);
}

// The default goes unused, so a field equal to its default is still written. Colours come through
// here too, because Color forwards to Integer.
void SkinWriteVisitor::Integer(const QString& key, int& field, int) { m_ini.WriteInteger(m_section, key, field); }

void SkinWriteVisitor::Rect(const QString& key, TRect& field, const TRect&) { m_ini.WriteRect(m_section, key, field); }

void SkinWriteVisitor::Point(const QString& key, TPoint& field, TPoint) { m_ini.WritePoint(m_section, key, field); }

void SkinWriteVisitor::Boolean(const QString& key, bool& field, bool) { m_ini.WriteBool(m_section, key, field); }

void SkinWriteVisitor::FontStyles(const QString& key, TFontStyles& field, TFontStyles) {
  m_ini.WriteFontStyles(m_section, key, field);
}

void SkinWriteVisitor::Text(const QString& key, QString& field, const QString&) {
  m_ini.WriteString(m_section, key, field);
}

void SkinFontGroup(SkinFieldVisitor& v, const QString& prefix, QString& name, TFontStyles& style, int& height,
                   TColor& color, const QString& defaultName, int defaultHeight, TColor defaultColor) {
  v.Text(prefix + QLatin1String("Name"), name, defaultName);
  // Call order decides the order in which keys are handed to the ini text, so it matters when
  // writing. A read looks keys up by name, so its order leaves the values unchanged. Defaults mode
  // takes the else branch as well.
  if (v.Writing()) {
    v.Integer(prefix + QLatin1String("Height"), height, defaultHeight);
    v.FontStyles(prefix + QLatin1String("Style"), style);
  } else {
    v.FontStyles(prefix + QLatin1String("Style"), style);
    v.Integer(prefix + QLatin1String("Height"), height, defaultHeight);
  }
  v.Color(prefix + QLatin1String("Color"), color, defaultColor);
}

void SkinPackFont(SkinFieldVisitor& v, QString& name, int& height, TFontStyles& style, TColor& color) {
  v.Text(QStringLiteral("fontname"), name, QStringLiteral("Arial"));
  v.Integer(QStringLiteral("fontheight"), height, 12);
  v.FontStyles(QStringLiteral("fontstyle"), style);
  v.Color(QStringLiteral("fontcolor"), color, clBlack);
}
