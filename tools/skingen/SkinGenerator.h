#pragma once

// The skin generator: builds the program's built-in skin (resources/skin) from code, so that every rectangle in the
// ini text matches the artwork drawn for it. Entries are rows of a table: a name, a type, the sheet (picture file)
// their artwork goes on, and a function that draws the artwork and writes the keys. Output is deterministic: the
// same code writes the same files byte for byte.
//
// Adding an entry is adding one row:
//
//   {"button_medium", "button", [](SkinEntryBuilder& e) { PackArt::Button(e, PackArt::ButtonLook::Medium()); }},
//
// and inside the drawing function:
//
//   TRect normal = e.Piece(24, 20, [](QPainter& p, QRectF r) { SkinArt::Face(p, r, ...); });
//   e.NineSlice(normal, 4, 4, 4, 4);
//   e.Rect("activeskinrect", e.Piece(24, 20, ...));
//   e.Font(SkinArt::kFontName, 12, {}, SkinArt::Text());

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Geometry.h"
#include "platform/skin/IniText.h"
#include "platform/skin/SkinFont.h"

// One picture of the skin that pieces of artwork are packed onto, row by row, in the order they are asked for.
class SkinSheet {
 public:
  SkinSheet(QString fileName, int width);
  // A picture that holds another sheet's alpha as grey (the value in each colour byte), for entries whose class
  // takes per-pixel alpha from a mask picture of the same size.
  SkinSheet(QString fileName, const SkinSheet& alphaOf);

  const QString& FileName() const { return m_fileName; }
  // Places a width x height piece, lets draw paint it (origin at the piece's top-left, antialiasing on) and
  // returns where it landed.
  TRect Place(int width, int height, const std::function<void(QPainter&, const QRectF&)>& draw);
  // The sheet cut to the rows in use.
  QImage Image() const;

 private:
  void Grow(int height);

  QString m_fileName;
  QImage m_image;
  const SkinSheet* m_alphaOf = nullptr;
  int m_width;
  int m_x = 0, m_y = 0, m_rowHeight = 0, m_usedHeight = 0;
};

// Writes one section of the ini text, keys in call order.
class SkinSectionBuilder {
 public:
  SkinSectionBuilder(IniText& ini, QString section) : m_ini(ini), m_section(std::move(section)) {}

  void Int(const QString& key, int value) { m_ini.WriteInteger(m_section, key, value); }
  // Colours are stored as the class library's 0x00BBGGRR integer.
  void Color(const QString& key, const QColor& color);
  void Rect(const QString& key, const TRect& rect) { m_ini.WriteRect(m_section, key, rect); }
  void Point(const QString& key, TPoint point) { m_ini.WritePoint(m_section, key, point); }
  void Bool(const QString& key, bool value) { m_ini.WriteBool(m_section, key, value); }
  void Text(const QString& key, const QString& value) { m_ini.WriteString(m_section, key, value); }
  // The pack's lower-case font group: fontname, fontheight, fontstyle, fontcolor.
  void Font(const QString& name, int height, TFontStyles style, const QColor& color);
  // The nine-slice keys of a rectangle of the sheet: "skinrect", the four inner corners at the given margins,
  // "clientrect", the four edge switches and the middle's (all stretching unless tile is set) and "stretchtype".
  void NineSlice(const TRect& skinRect, int left, int top, int right, int bottom, bool tile = false);

  const QString& Section() const { return m_section; }

 private:
  IniText& m_ini;
  QString m_section;
};

// What an entry's function works with: the sheet its artwork goes on and its own section. The entry's
// "pictureindex" is written before the function runs.
class SkinEntryBuilder : public SkinSectionBuilder {
 public:
  SkinEntryBuilder(IniText& ini, const QString& section, SkinSheet& sheet, int pictureIndex,
                   std::function<int()> maskPictureIndex = {});

  TRect Piece(int width, int height, const std::function<void(QPainter&, const QRectF&)>& draw) {
    return m_sheet.Place(width, height, draw);
  }
  int PictureIndex() const { return m_pictureIndex; }
  // The index of the mask picture of the entry's sheet (its alpha as grey), added to the skin on first request;
  // -1 where the builder has none.
  int MaskPictureIndex() const { return m_maskPictureIndex ? m_maskPictureIndex() : -1; }

 private:
  SkinSheet& m_sheet;
  int m_pictureIndex;
  std::function<int()> m_maskPictureIndex;
};

using SkinEntryFunction = std::function<void(SkinEntryBuilder&)>;

struct SkinEntryRow {
  QString Name;
  QString Type;
  SkinEntryFunction Build;
};

class SkinGenerator {
 public:
  explicit SkinGenerator(int sheetWidth = 512);

  // Entries are listed in [SKINCONTROLS] in the order they are added; each goes on the named sheet (a PNG file of
  // the skin, numbered in [PICTURES] in order of first use).
  void AddEntry(const QString& sheet, const SkinEntryRow& row);
  void AddEntries(const QString& sheet, const std::vector<SkinEntryRow>& rows);
  // A section of the skin's own (colours, form frame, hint, menus), written before the entries in the order first
  // asked for. Sections that hold artwork use the builder's sheet like entries do.
  SkinEntryBuilder& GlobalSection(const QString& section, const QString& sheet);
  SkinSectionBuilder& Colors();

  // Writes skin.ini and the sheets into folder.
  bool Write(const QString& folder, QString* error) const;
  QString IniText() const;
  QStringList EntryNames() const { return m_entryNames; }

 private:
  SkinSheet& Sheet(const QString& fileName, int* index);
  int MaskSheetIndex(const SkinSheet& sheet);

  int m_sheetWidth;
  std::vector<std::unique_ptr<SkinSheet>> m_sheets;
  ::IniText m_globals;
  ::IniText m_entries;
  QStringList m_entryNames, m_entryTypes;
  std::unique_ptr<SkinSectionBuilder> m_colors;
  std::vector<std::unique_ptr<SkinEntryBuilder>> m_globalBuilders;
};
