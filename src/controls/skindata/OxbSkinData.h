#pragma once

#include <QFont>
#include <QImage>
#include <QString>
#include <vector>

#include "platform/skin/TspDataSkinControl.h"

class TspSkinData;

// One named rectangle of an item-view skin entry: where the picture lies in the skin picture, and its inner part
// that stretches, relative to the rectangle's top-left corner.
struct OxbItemViewRectInfo {
  QString Name;
  TRect Rect;
  TRect ClientRect;
};

// The skin data of the item views ("oxbskindata"): a font and a table of named rectangles that cut the views'
// pictures out of the entry's skin picture, with an optional mask that gives the picture per-pixel alpha.
//
// Section keys: the common entry keys, "FontName", "FontStyle", "FontHeight", "FontColor", "RgbaSupport", then a
// key per rectangle name (the rectangle) and per name plus ".Client" (its client rectangle), and the names
// joined by single blanks under "RectNames", continued in pieces of at most 2047 characters under "RectNames1",
// "RectNames2" and so on (a piece may end in the middle of a name).
class OxbSkinData : public TspSkinDataFields<OxbSkinData, TspDataSkinControl> {
 public:
  explicit OxbSkinData(const QString& name);
  void DescribeOwnFields(SkinFieldVisitor& v);
  void LoadFromFile(const IniText& ini) override;
  void SaveToFile(IniText& ini) override;

  // Appends without sorting or checking for a name that is already there.
  void AddRect(const QString& name, const TRect& rect, const TRect& clientRect);
  // The rectangle of a name, compared without regard to ASCII letter case; a name ending in ".Client" asks for
  // the client rectangle of the name before it. Empty for an unknown name.
  TRect GetRect(const QString& name) const;
  void ClearRects();
  const std::vector<OxbItemViewRectInfo>& Rects() const { return m_rects; }

  // The entry's picture with the alpha of its mask (the mask's blue channel), premultiplied, built on the first
  // call that finds RgbaSupport on and a picture and a mask of one size in sd, then kept. Null while there is
  // none: painters then draw the picture without alpha.
  const QImage* GetRgbaHdc(const TspSkinData* sd);

  QFont Font() const;

  QString FontName;
  TFontStyles FontStyle;
  int FontHeight = 12;
  TColor FontColor = clBlack;
  bool RgbaSupport = false;
  // The joined rectangle names as last read or written.
  QString RectNames;

  // The longest value of one "RectNames" key.
  static constexpr int kRectNamesPiece = 2047;

 private:
  void ReadRects(const IniText& ini);
  void WriteRectNames(IniText& ini) const;

  std::vector<OxbItemViewRectInfo> m_rects;
  bool m_sorted = true;  // AddRect after a load leaves the list unsorted: lookups then scan it
  QImage m_rgba;
};
