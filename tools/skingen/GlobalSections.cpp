// The colour table and the skin's own sections: the skinned forms' frame [FORM], the hint window [HINT] and the
// popup menus [POPUPMENU]. Their keys are read by TspSkinFormData, TspDataSkinLabelControl and
// TspSkinPopupMenuData (src/platform/skin).

#include "SkinArt.h"
#include "SkinEntryTables.h"
#include "SkinGenerator.h"

using namespace SkinArt;

namespace {

QString Key(const char* key) { return QLatin1String(key); }

void AddColors(SkinGenerator& g) {
  SkinSectionBuilder& c = g.Colors();
  c.Color(Key("cWindow"), Window());
  c.Color(Key("cWindowText"), Text());
  c.Color(Key("cBtnFace"), Face());
  c.Color(Key("cBtnText"), Text());
  c.Color(Key("cBtnShadow"), Shadow());
  c.Color(Key("cBtnHighlight"), Light());
  c.Color(Key("cHighLight"), Selection());
  c.Color(Key("cHighLightText"), BrightText());
  c.Color(Key("cGrayText"), DimText());
  // This literal repeats the second colour that AddHint passes to Surface, so change the two
  // together or the table and the hint window drift apart.
  c.Color(Key("cInfoBk"), QColor(0x2a, 0x2c, 0x30));
  c.Color(Key("cInfoText"), Text());
  c.Color(Key("cHotLight"), Link());
}

enum class CaptionGlyph { Close, Max, Restore, Min };

// States are 0 normal, 1 hot and 2 down, the same numbers as the indices of the states array in
// AddForm. A normal button gets no face, just its glyph in a slightly darkened text colour.
void DrawCaptionButton(QPainter& p, const QRectF& r, CaptionGlyph glyph, int state) {
  if (state == 1) Fill(p, r.adjusted(1, 1, -1, -1), glyph == CaptionGlyph::Close ? QColor(0xa8, 0x3c, 0x36) : Hover(), 3);
  if (state == 2) Fill(p, r.adjusted(1, 1, -1, -1), glyph == CaptionGlyph::Close ? QColor(0x7a, 0x2a, 0x26) : Pressed(), 3);
  const QColor ink = state == 0 ? Text().darker(115) : BrightText();
  p.save();
  QPen pen(ink, 1.4);
  pen.setCapStyle(Qt::RoundCap);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // The glyph spans 4 units either way from the centre. In a 20 by 20 rectangle at the origin the
  // centre is (10, 10), so the cross runs from (6, 6) to (14, 14).
  const QPointF c = r.center();
  const double s = 4;
  switch (glyph) {
    case CaptionGlyph::Close:
      p.drawLine(QPointF(c.x() - s, c.y() - s), QPointF(c.x() + s, c.y() + s));
      p.drawLine(QPointF(c.x() - s, c.y() + s), QPointF(c.x() + s, c.y() - s));
      break;
    case CaptionGlyph::Max: p.drawRect(QRectF(c.x() - s, c.y() - s, 2 * s, 2 * s)); break;
    // Two overlapping windows: with the centre at (10, 10) the front one is the square from (6, 8)
    // to (12, 14), and of the one behind just the top and right edges are drawn, through (8, 6),
    // (14, 6) and (14, 12).
    case CaptionGlyph::Restore:
      p.drawRect(QRectF(c.x() - s, c.y() - s + 2, 2 * s - 2, 2 * s - 2));
      p.drawPolyline(QPolygonF() << QPointF(c.x() - s + 2, c.y() - s) << QPointF(c.x() + s, c.y() - s)
                                 << QPointF(c.x() + s, c.y() + s - 2));
      break;
    case CaptionGlyph::Min: p.drawLine(QPointF(c.x() - s, c.y() + 2), QPointF(c.x() + s, c.y() + 2)); break;
  }
  p.restore();
}

void AddForm(SkinGenerator& g) {
  SkinEntryBuilder& e = g.GlobalSection(Key("FORM"), Key("pack.png"));
  const int w = 64, h = 64, caption = 28, border = 4;
  // Both frames share this painter and the 64 by 64 size, so the slice margins and the client
  // rectangle given for the active one fit the inactive one too.
  auto frame = [&](bool active) {
    return e.Piece(w, h, [=](QPainter& p, const QRectF& r) {
      Fill(p, r, Border());
      const QRectF inner = r.adjusted(1, 1, -1, -1);
      Fill(p, inner, active ? QColor(0x26, 0x27, 0x2a) : QColor(0x21, 0x22, 0x24));
      // The gradient starts one pixel down, inside the outer border, and is caption - 1 high, so
      // it ends at 28, where the client area begins.
      VerticalGradient(p, QRectF(inner.left(), inner.top(), inner.width(), caption - 1),
                       {{0, active ? QColor(0x33, 0x35, 0x39) : QColor(0x29, 0x2a, 0x2d)},
                        {1, active ? QColor(0x28, 0x29, 0x2c) : QColor(0x23, 0x24, 0x26)}},
                       0);
      p.fillRect(QRectF(inner.left(), inner.top(), inner.width(), 1), active ? Light().darker(125) : Raised());
      // the client edge
      p.fillRect(QRectF(border - 1, caption - 1, w - 2 * border + 2, h - caption - border + 2), Border());
    });
  };
  e.NineSlice(frame(true), border + 4, caption, border + 4, border);
  // Works out to (4, 28, 60, 60). The block painted last in the frame runs from (3, 27) to (61,
  // 61), which leaves a one-pixel edge around the client area.
  e.Rect(Key("clientrect"), {border, caption, w - border, h - border});
  e.Rect(Key("inactiveskinrect"), frame(false));
  e.Int(Key("captionheight"), caption);
  e.Int(Key("captionleftoffset"), 12);
  e.Font(kFontName, 13, {}, Text());
  e.Color(Key("inactivefontcolor"), DimText());
  e.Int(Key("buttonstopoffset"), 4);
  e.Int(Key("buttonsrightoffset"), 6);
  e.Int(Key("buttonsspacing"), 2);
  const QPair<const char*, CaptionGlyph> buttons[] = {{"close", CaptionGlyph::Close},
                                                       {"max", CaptionGlyph::Max},
                                                       {"restore", CaptionGlyph::Restore},
                                                       {"min", CaptionGlyph::Min}};
  // Key names are joined from state, button name and a common ending, for example closebuttonrect,
  // activeclosebuttonrect and downclosebuttonrect, which makes twelve pieces in all.
  for (const auto& [name, glyph] : buttons) {
    const char* states[] = {"", "active", "down"};
    for (int s = 0; s < 3; ++s) {
      // A structured binding cannot be captured by a lambda in C++17, hence the plain copy. Inside
      // the loop this g hides the generator parameter.
      const CaptionGlyph g = glyph;
      e.Rect(QLatin1String(states[s]) + QLatin1String(name) + QLatin1String("buttonrect"),
             e.Piece(20, 20, [g, s](QPainter& p, const QRectF& r) { DrawCaptionButton(p, r, g, s); }));
    }
  }
}

void AddHint(SkinGenerator& g) {
  SkinEntryBuilder& e = g.GlobalSection(Key("HINT"), Key("pack.png"));
  e.NineSlice(e.Piece(16, 16, [](QPainter& p, const QRectF& r) {
    Surface(p, r, QColor(0x30, 0x32, 0x36), QColor(0x2a, 0x2c, 0x30), Light().darker(120), 3);
  }), 5, 4, 5, 4);
  e.Font(kFontName, kFontHeight, {}, Text());
  e.Color(Key("disabledfontcolor"), DimText());
}

void AddPopupMenu(SkinGenerator& g) {
  SkinEntryBuilder& e = g.GlobalSection(Key("POPUPMENU"), Key("pack.png"));
  e.NineSlice(e.Piece(16, 16, [](QPainter& p, const QRectF& r) {
    Fill(p, r, Border());
    Fill(p, r.adjusted(1, 1, -1, -1), QColor(0x28, 0x29, 0x2c));
    p.fillRect(QRectF(r.left() + 1, r.top() + 1, r.width() - 2, 1), Raised());
  }), 4, 4, 4, 4);
  e.Int(Key("itemheight"), 22);
  e.Int(Key("separatorheight"), 7);
  e.Int(Key("itemleftoffset"), 26);
  e.Int(Key("itemrightoffset"), 18);
  e.Rect(Key("activeitemrect"), e.Piece(24, 22, [](QPainter& p, const QRectF& r) { Fill(p, r, Selection(), 3); }));
  // The two points lie 4 pixels inside the 24 by 22 item piece above: 24 - 4 is 20 and 22 - 4 is
  // 18. Change them with the piece.
  e.Point(Key("itemltpoint"), {4, 4});
  e.Point(Key("itemrbpoint"), {20, 18});
  e.Rect(Key("dividerrect"), e.Piece(8, 2, [](QPainter& p, const QRectF& r) {
    p.fillRect(QRectF(r.left(), r.top(), r.width(), 1), Border());
    p.fillRect(QRectF(r.left(), r.top() + 1, r.width(), 1), Raised());
  }));
  e.Rect(Key("checkimagerect"), e.Piece(14, 14, [](QPainter& p, const QRectF& r) { CheckMark(p, r, BrightText()); }));
  e.Rect(Key("radioimagerect"), e.Piece(14, 14, [](QPainter& p, const QRectF& r) { Dot(p, r.center(), 3, BrightText()); }));
  e.Rect(Key("subarrowrect"), e.Piece(10, 10, [](QPainter& p, const QRectF& r) { Arrow(p, r, Qt::RightArrow, 8, Text()); }));
  e.Font(kFontName, kFontHeight, {}, Text());
  e.Color(Key("activefontcolor"), BrightText());
  e.Color(Key("disabledfontcolor"), DimText());
}

}  // namespace

// The steps do not depend on one another: the colours go to the generator's colour builder, and
// the other three functions each open a section of their own.
void AddGlobalSections(SkinGenerator& generator) {
  AddColors(generator);
  AddForm(generator);
  AddHint(generator);
  AddPopupMenu(generator);
}
