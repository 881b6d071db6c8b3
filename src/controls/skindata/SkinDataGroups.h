#pragma once

#include <QString>

#include "platform/Color.h"
#include "platform/skin/SkinFieldVisitor.h"
#include "platform/skin/SkinFont.h"

// Fonts of the in-house controls' skin data. Every class keeps a font's four values as plain fields named after
// their keys ("FontName", "EmptyFontHeight", "PLFontColor1"), since controls read them by those names; these
// helpers only list the four keys in the order the skin files hold them.

// The four keys of a font group. Most groups are "<prefix>FontName" … "<prefix>FontColor<suffix>"; a few classes
// spell them otherwise and list them by hand.
struct SkinFontKeys {
  QString Name, Style, Height, Color;

  static SkinFontKeys Prefixed(const QString& prefix, const QString& suffix = {});
};

// The fields a font group fills, by reference.
struct SkinFontFields {
  QString& Name;
  TFontStyles& Style;
  int& Height;
  TColor& Color;
};

// Writers put the height before the style; one class alone writes them in reading order.
enum class SkinFontWriteOrder { HeightFirst, StyleFirst };

// Read name, style, height, colour; written name, height, style, colour unless told otherwise. A missing name
// reads "Arial", a missing style none.
void DescribeSkinFont(SkinFieldVisitor& v, const SkinFontKeys& keys, SkinFontFields font, int defaultHeight = 12,
                      TColor defaultColor = clBlack, SkinFontWriteOrder order = SkinFontWriteOrder::HeightFirst);
