#pragma once

#include <QFont>
#include <QString>

#include "platform/Color.h"
#include "platform/Geometry.h"
#include "platform/skin/SkinFieldVisitor.h"
#include "platform/skin/SkinFont.h"
#include "platform/skin/SkinSlices.h"

// Key groups that many skin-data classes of the in-house controls share. Each group is a small struct with the
// fields a control draws from, and a Describe function that takes the group's key names, since every class
// names its keys its own way.

// A font as a skin describes it.
struct TSkinFont {
  QString Name;
  TFontStyles Style;
  int Height = 12;
  TColor Color = clBlack;

  QFont Font() const { return MakeSkinFont(Name, Height, Style); }
};

// The four keys of a font group. Most groups are "<prefix>FontName" … "<prefix>FontColor<suffix>"; a few classes
// spell them otherwise and list them by hand.
struct SkinFontKeys {
  QString Name, Style, Height, Color;

  static SkinFontKeys Prefixed(const QString& prefix, const QString& suffix = {});
};

// Writers put the height before the style; one class alone writes them in reading order.
enum class SkinFontWriteOrder { HeightFirst, StyleFirst };

// Read name, style, height, colour; written name, height, style, colour unless told otherwise. A missing name
// reads "Arial", a missing style none.
void DescribeSkinFont(SkinFieldVisitor& v, const SkinFontKeys& keys, TSkinFont& font, int defaultHeight = 12,
                      TColor defaultColor = clBlack, SkinFontWriteOrder order = SkinFontWriteOrder::HeightFirst);

// A picture rectangle drawn in nine parts: the rectangle, its client (middle) rectangle and the inner corners of
// its four corner areas, all relative to the rectangle's top-left corner.
struct TSkinNinePart {
  TRect Rect, ClRect;
  TPoint LT, RT, LB, RB;

  TspSkinSlices Slices() const { return {LT, RT, LB, RB, ClRect}; }
};

// Keys in the order rectangle, client rectangle, left-top, right-top, left-bottom, right-bottom.
void DescribeNinePart(SkinFieldVisitor& v, TSkinNinePart& part, const QString& rectKey, const QString& clientKey,
                      const QString& ltKey, const QString& rtKey, const QString& lbKey, const QString& rbKey);

// A picture rectangle whose middle, between two inner corners, stretches.
struct TSkinStretchRect {
  TRect Rect;
  TPoint LT, RB;

  TspSkinSlices Slices() const { return TspSkinSlices::FromCorners(LT, RB); }
};

// Keys in the order rectangle, left-top, right-bottom.
void DescribeStretchRect(SkinFieldVisitor& v, TSkinStretchRect& part, const QString& rectKey, const QString& ltKey,
                         const QString& rbKey);
