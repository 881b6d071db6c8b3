/*
 * Fills the set of default-look colours one by one, taking each from the skin if it has that name
 * and from the palette otherwise.
 */
#include "platform/skin/TspSkinColors.h"

#include "platform/skin/TspSkinData.h"

TspSkinColors TspSkinColors::Of(const TspSkinData* skin, const QPalette& palette) {
  // A null skin is allowed and gives palette colours throughout; the choice is made per colour, so
  // both sources can mix.
  auto pick = [&](const char* name, QPalette::ColorRole role) {
    const QString key = QLatin1String(name);
    return skin && skin->HasColor(key) ? ToQColor(skin->GetColor(key, clBlack)) : palette.color(role);
  };
  TspSkinColors c;
  c.Face = pick("cBtnFace", QPalette::Button);
  c.Text = pick("cBtnText", QPalette::ButtonText);
  c.Window = pick("cWindow", QPalette::Base);
  c.WindowText = pick("cWindowText", QPalette::Text);
  c.Shadow = pick("cBtnShadow", QPalette::Dark);
  c.Light = pick("cBtnHighlight", QPalette::Light);
  c.Highlight = pick("cHighLight", QPalette::Highlight);
  c.HighlightText = pick("cHighLightText", QPalette::HighlightedText);
  // Written out because its fallback needs the palette's Disabled group, which pick cannot ask
  // for.
  c.GrayText = skin && skin->HasColor(QStringLiteral("cGrayText"))
                   ? ToQColor(skin->GetColor(QStringLiteral("cGrayText"), clGray))
                   : palette.color(QPalette::Disabled, QPalette::WindowText);
  c.InfoBack = pick("cInfoBk", QPalette::ToolTipBase);
  c.InfoText = pick("cInfoText", QPalette::ToolTipText);
  return c;
}
