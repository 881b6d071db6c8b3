#pragma once

#include "platform/skin/SkinFieldVisitor.h"

// The font of an entry in the skin pack's own lower-case keys "fontname", "fontheight", "fontstyle",
// "fontcolor". Every pack entry type with a font carries it, so a control can ask any entry for its font with one
// cast.
struct TspSkinPackFontFields {
  QString FontName;
  TFontStyles FontStyle;
  int FontHeight = 12;
  TColor FontColor = clBlack;

  void Describe(SkinFieldVisitor& v) { SkinPackFont(v, FontName, FontHeight, FontStyle, FontColor); }
  QFont Font() const { return MakeSkinFont(FontName, FontHeight, FontStyle); }
};

