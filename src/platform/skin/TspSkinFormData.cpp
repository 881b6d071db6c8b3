/*
 * Ties the keys of the form section to the frame's fields: each visitor call pairs a key with a
 * field and, for numbers and colours, the default.
 */
#include "platform/skin/TspSkinFormData.h"

void TspSkinFormData::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Rect(QStringLiteral("inactiveskinrect"), InactiveSkinRect);
  v.Integer(QStringLiteral("captionheight"), CaptionHeight, 0);
  v.Integer(QStringLiteral("captionleftoffset"), CaptionLeftOffset, 0);
  // The font fields belong to the second base class, so this explicit call brings their keys in.
  TspSkinPackFontFields::Describe(v);
  v.Color(QStringLiteral("inactivefontcolor"), InactiveFontColor, clGray);
  v.Integer(QStringLiteral("buttonstopoffset"), ButtonsTopOffset, 0);
  v.Integer(QStringLiteral("buttonsrightoffset"), ButtonsRightOffset, 0);
  v.Integer(QStringLiteral("buttonsspacing"), ButtonsSpacing, 0);
  struct Button {
    const char* name;
    TRect *normal, *active, *down;
  };
  const Button buttons[] = {{"close", &CloseButtonRect, &ActiveCloseButtonRect, &DownCloseButtonRect},
                            {"max", &MaxButtonRect, &ActiveMaxButtonRect, &DownMaxButtonRect},
                            {"restore", &RestoreButtonRect, &ActiveRestoreButtonRect, &DownRestoreButtonRect},
                            {"min", &MinButtonRect, &ActiveMinButtonRect, &DownMinButtonRect}};
  // Each name yields three keys: "close" gives "closebuttonrect", "activeclosebuttonrect" and
  // "downclosebuttonrect", in the order of the table's pointers.
  for (const Button& b : buttons) {
    const QString name = QLatin1String(b.name) + QLatin1String("buttonrect");
    v.Rect(name, *b.normal);
    v.Rect(QLatin1String("active") + name, *b.active);
    v.Rect(QLatin1String("down") + name, *b.down);
  }
}
