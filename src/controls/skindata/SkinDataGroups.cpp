/*
 * Builds the four key names of a font and passes them with references to its fields to a visitor,
 * so that one routine serves both reading and writing.
 */
#include "controls/skindata/SkinDataGroups.h"

SkinFontKeys SkinFontKeys::Prefixed(const QString& prefix, const QString& suffix) {
  // Prefix "PL" with suffix "1" gives "PLFontName1" to "PLFontColor1"; with both empty the keys
  // are plain "FontName" to "FontColor".
  const QString font = prefix + QLatin1String("Font");
  return {font + QLatin1String("Name") + suffix, font + QLatin1String("Style") + suffix,
          font + QLatin1String("Height") + suffix, font + QLatin1String("Color") + suffix};
}

void DescribeSkinFont(SkinFieldVisitor& v, const SkinFontKeys& keys, SkinFontFields font, int defaultHeight,
                      TColor defaultColor, SkinFontWriteOrder order) {
  v.Text(keys.Name, font.Name, QStringLiteral("Arial"));
  if (v.Writing() && order == SkinFontWriteOrder::HeightFirst) {
    v.Integer(keys.Height, font.Height, defaultHeight);
    v.FontStyles(keys.Style, font.Style);
  } else {
    v.FontStyles(keys.Style, font.Style);
    v.Integer(keys.Height, font.Height, defaultHeight);
  }
  v.Color(keys.Color, font.Color, defaultColor);
}
