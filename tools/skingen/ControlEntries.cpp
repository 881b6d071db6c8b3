// Entries of the in-house controls and of the item views: one row per entry in kRows (see SkinGenerator.h for the
// pattern). The entries the program's windows use get real artwork: the numeric slider, the chart, the busy bars
// and the item views' table of named rectangles; so do the thumbnail browser's cells, the multi-column tree and
// its combo box, and the disk-space bar and pie. The others serve library controls that no window places; each gets
// a neutral framed surface, so it has a usable picture, and its keys keep their defaults.

#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <map>

#include "SkinArt.h"
#include "SkinEntryTables.h"
#include "SkinGenerator.h"
#include "controls/skindata/ControlSkinDataTypes.h"
#include "controls/skindata/OxbSkinData.h"
#include "controls/skindata/ViewSkinData.h"

using namespace SkinArt;

namespace {

using Draw = std::function<void(QPainter&, const QRectF&)>;

QString Key(const char* key) { return QLatin1String(key); }

TRect FramePiece(SkinEntryBuilder& e) {
  return e.Piece(16, 16, [](QPainter& p, const QRectF& r) { Sunken(p, r, Face(), 2, Shadow()); });
}

// A neutral framed surface with a three-pixel frame, drawn in nine parts.
SkinEntryFunction Frame() {
  return [](SkinEntryBuilder& e) { e.NineSlice(FramePiece(e), 3, 3, 3, 3); };
}

// The same surface for the tree views, whose entries have no nine-slice keys.
SkinEntryFunction PlainFrame() {
  return [](SkinEntryBuilder& e) { e.Rect(Key("skinrect"), FramePiece(e)); };
}

// Writes every key of a skin-data object into the entry's section, so the key names are the class's own.
template <typename Data>
void WriteFields(SkinEntryBuilder& e, Data& data) {
  data.PictureIndex = e.PictureIndex();
  IniText ini;
  data.SaveToFile(ini);
  for (const auto& [key, value] : ini.ReadSectionValues(data.IDName)) e.Text(key, value);
}

// Glyph pieces sit on the transparent sheet and are blitted keyed on a colour that no piece uses.
const QColor kKeyColor(255, 0, 255);

// The multi-column tree: rows on the list field with a barely lighter alternate row, the selection blue, the
// list header, the skin's check box and scroll bars, and small chevrons for the expand buttons.
SkinEntryFunction ExtTreeView() {
  return [](SkinEntryBuilder& e) {
    TJIXExtTreeViewSkinData data(e.Section());
    data.SkinRect = FramePiece(e);
    data.FontName = data.RootItemFontName = kFontName;
    data.FontHeight = data.RootItemFontHeight = kFontHeight;
    data.FontColor = data.RootItemFontColor = FromQColor(Text());
    data.RootItemFontStyle = TFontStyles(fsBold);
    data.SkinHeaderName = Key("listheader");
    data.ItemColor = FromQColor(Field());
    data.ItemSecondColor = FromQColor(QColor(0x1e, 0x1f, 0x22));
    data.ItemActiveColor = FromQColor(Selection());
    data.GridColor = FromQColor(Face());
    data.LevelDrawColor = FromQColor(Light());
    data.TransparentColor = FromQColor(kKeyColor);
    data.ActiveFontColor = FromQColor(Link());
    data.SelectedFontColor = FromQColor(BrightText());
    data.DisabledFontColor = FromQColor(DimText());
    auto chevron = [&](Qt::ArrowType direction) {
      return e.Piece(9, 9, [direction](QPainter& p, const QRectF& r) { Arrow(p, r, direction, 7, DimText()); });
    };
    data.Expand = chevron(Qt::DownArrow);
    data.NotExpand = chevron(Qt::RightArrow);
    WriteFields(e, data);
  };
}

// The tree combo box: a sunken field with the combo button and a chevron; its drop-down is the tree entry above on
// the skin's panel.
SkinEntryFunction TreeComboBox() {
  return [](SkinEntryBuilder& e) {
    TJIXTreeComboBoxSkinData data(e.Section());
    const int w = 32, h = 22;
    auto face = [&](const QColor& fill, const QColor& border) {
      return e.Piece(w, h, [=](QPainter& p, const QRectF& r) { Sunken(p, r, fill, 2, border); });
    };
    data.SkinRect = face(Field(), Border());
    data.FocusedSkinRect = face(Field(), AccentDark());
    data.DisabledSkinRect = face(Face(), Shadow());
    data.LTPoint = {3, 3};
    data.RBPoint = {w - 3, h - 3};
    data.SkinButtonName = Key("combobutton");
    data.FontName = data.EmptyFontName = kFontName;
    data.FontHeight = data.EmptyFontHeight = kFontHeight;
    data.FontColor = FromQColor(Text());
    data.EmptyFontColor = FromQColor(DimText());
    data.LeftOffset = 3;
    data.TriangleSkinRect =
        e.Piece(9, 9, [](QPainter& p, const QRectF& r) { Arrow(p, r, Qt::DownArrow, 7, Text()); });
    data.TriangleTransparentColor = FromQColor(kKeyColor);
    WriteFields(e, data);
  };
}

// A rounded bar cut into a left end, a middle and a right end, so the control can stretch it to any length.
struct BarPieces {
  TRect Left, Middle, Right;
};

BarPieces RoundedBar(SkinEntryBuilder& e, int height, const Draw& fill) {
  const int end = 4, whole = 3 * end;
  auto cut = [&](int from) {
    return e.Piece(end, height, [=](QPainter& p, const QRectF&) {
      p.translate(-from, 0);
      fill(p, QRectF(0, 0, whole, height));
    });
  };
  return {cut(0), cut(end), cut(whole - end)};
}

// The disk-space bar: used space in the accent blue, free space as the raised grey, the space planned for the
// coming write hatched in blue; a legend square of each below, and the legend text in the skin's text colour.
SkinEntryFunction DiskInfoBar() {
  return [](SkinEntryBuilder& e) {
    TJIXDiskInfoSkinData data(e.Section());
    const int h = 18;
    data.SkinRect = e.Piece(12, h, [](QPainter& p, const QRectF& r) { Sunken(p, r, Field(), 3); });
    const Draw used = [](QPainter& p, const QRectF& r) { Surface(p, r, Accent(), AccentDark(), Border(), 3); };
    const Draw free = [](QPainter& p, const QRectF& r) { Surface(p, r, Hover(), Raised(), Border(), 3); };
    const Draw planned = [](QPainter& p, const QRectF& r) {
      Surface(p, r, Selection(), Selection().darker(120), Border(), 3);
      p.save();
      p.setClipRect(r.adjusted(1, 1, -1, -1));
      p.setPen(QPen(Accent(), 1.5));
      for (double x = -r.height(); x < r.width(); x += 4) p.drawLine(QPointF(x, r.bottom()), QPointF(x + r.height(), r.top()));
      p.restore();
    };
    const BarPieces u = RoundedBar(e, h, used), f = RoundedBar(e, h, free), m = RoundedBar(e, h, planned);
    data.UsedLRect = u.Left, data.UsedMRect = u.Middle, data.UsedRRect = u.Right;
    data.FreeLRect = f.Left, data.FreeMRect = f.Middle, data.FreeRRect = f.Right;
    data.RemainingLRect = m.Left, data.RemainingMRect = m.Middle, data.RemainingRRect = m.Right;
    auto legend = [&](const Draw& draw) { return e.Piece(12, 12, draw); };
    data.LegendUsedRect = legend(used);
    data.LegendFreeRect = legend(free);
    data.LegendRemainingRect = legend(planned);
    data.FontName = kFontName;
    data.FontHeight = 11;
    data.FontColor = FromQColor(Text());
    WriteFields(e, data);
  };
}

// The percentage pie: a grey disc for the free part and the same disc in the accent blue for the used part, of
// which the control shows a sector.
SkinEntryFunction DiskInfoPie() {
  return [](SkinEntryBuilder& e) {
    TJIXDiskInfoViewSkinData data(e.Section());
    const int size = 22;
    auto disc = [&](const QColor& light, const QColor& dark) {
      return e.Piece(size, size, [=](QPainter& p, const QRectF& r) {
        QLinearGradient gradient(r.topLeft(), r.bottomLeft());
        gradient.setColorAt(0, light);
        gradient.setColorAt(1, dark);
        p.setPen(QPen(Border(), 1));
        p.setBrush(gradient);
        p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
      });
    };
    // No "skinrect": the pie stands on its parent's background.
    data.FreeRect = disc(Hover(), Raised());
    data.UsedRect = disc(Accent(), AccentDark());
    WriteFields(e, data);
  };
}

// The numeric slider: a transparent background with the groove, an accent value fill and a thumb in three states.
// The groove and the track area lie inside "skinrect"; the value fill and the thumbs are pictures of their own.
SkinEntryFunction EditTrackBar() {
  return [](SkinEntryBuilder& e) {
    const int w = 40, h = 18, inset = 6;
    const TRect groove(inset - 2, 7, w - inset + 2, 11);
    auto back = [&](bool enabled) {
      return e.Piece(w, h, [=](QPainter& p, const QRectF&) {
        Sunken(p, QRectF(groove.Left, groove.Top, groove.Width(), groove.Height()), enabled ? Field() : Face(), 2);
      });
    };
    const TRect normal = back(true);
    e.NineSlice(normal, inset, 0, inset, 0);
    e.Rect(Key("activeskinrect"), normal);
    e.Rect(Key("disableSkinRect"), back(false));
    e.Rect(Key("trackarea"), {inset, groove.Top, w - inset, groove.Bottom});
    auto thumb = [&](int state) {
      return e.Piece(10, 14, [state](QPainter& p, const QRectF& r) {
        const QRectF knob = r.adjusted(0.5, 0.5, -0.5, -0.5);
        if (state == 3) {
          Surface(p, knob, Face(), Face(), Shadow(), 3);
          return;
        }
        Surface(p, knob, Hover().lighter(state == 1 ? 120 : 108), Raised(), state == 1 ? Accent() : Border(), 3,
                Light().lighter(120));
      });
    };
    e.Rect(Key("buttonrect"), thumb(0));
    e.Rect(Key("activebuttonrect"), thumb(1));
    e.Rect(Key("disablebuttonrect"), thumb(3));
    e.Bool(Key("vertical"), false);
    e.Bool(Key("buttontransparent"), false);
    e.Color(Key("buttontransparentcolor"), QColor(255, 0, 255));
    e.Rect(Key("RectForDrawTrackArea"), groove);
    e.Rect(Key("DisRectForDrawTrackArea"), groove);
    e.Point(Key("dtaLTPoint"), {groove.Left + 2, groove.Top});
    e.Point(Key("dtaRBPoint"), {groove.Right - 2, groove.Bottom});
    auto scale = [&](const QColor& color) {
      return e.Piece(12, 4, [color](QPainter& p, const QRectF& r) { Fill(p, r, color, 2); });
    };
    e.Rect(Key("ValueScaleRect"), scale(Accent()));
    e.Rect(Key("DisValueScaleRect"), scale(DimText()));
    e.Point(Key("TBVSLTPoint"), {2, 0});
    e.Point(Key("TBVSRBPoint"), {10, 4});
    e.Text(Key("SkinEditName"), Key("edit"));
    e.Text(Key("FontName"), kFontName);
    e.Int(Key("FontHeight"), 11);
    e.Text(Key("FontStyle"), {});
    e.Color(Key("FontColor"), Text());
  };
}

// The chart (the histogram): a sunken frame around the plot and the plot's colours.
SkinEntryFunction SimpleDiagram() {
  return [](SkinEntryBuilder& e) {
    e.NineSlice(e.Piece(24, 24, [](QPainter& p, const QRectF& r) { Sunken(p, r, Field(), 3); }), 4, 4, 4, 4);
    e.Text(Key("FontName"), kFontName);
    e.Int(Key("FontHeight"), 10);
    e.Text(Key("FontStyle"), {});
    e.Color(Key("FontColor"), DimText());
    e.Color(Key("BGColor"), Field());
    e.Color(Key("GridColor"), Raised());
    e.Color(Key("AxisColor"), Light());
    e.Color(Key("ActiveSectionColor"), Selection());
    e.Color(Key("LineSectionColor"), DimText());
  };
}

// The time ruler: a sunken strip, three translucent area bands (small, big, critical), the critical label, the
// play cursor and the move cursor each full height and small, and three marker pictures. Pictures sit on a
// transparent sheet, so the key colour is one no piece uses.
SkinEntryFunction ScaleSlider() {
  return [](SkinEntryBuilder& e) {
    e.NineSlice(e.Piece(24, 24, [](QPainter& p, const QRectF& r) { Sunken(p, r, Field(), 2); }), 3, 3, 3, 3);
    auto area = [&](const char* rect, const char* client, const char* prefix, const QColor& color) {
      const TRect piece = e.Piece(12, 16, [color](QPainter& p, const QRectF& r) {
        QColor fill = color;
        fill.setAlpha(90);
        Fill(p, r, fill, 2);
        p.setPen(QPen(color, 1));
        p.drawLine(QPointF(r.left(), r.top() + 0.5), QPointF(r.right(), r.top() + 0.5));
      });
      e.Rect(Key(rect), piece);
      e.Rect(Key(client), {2, 2, 10, 14});
      e.Point(QStringLiteral("LT%1Point").arg(QLatin1String(prefix)), {2, 2});
      e.Point(QStringLiteral("RT%1Point").arg(QLatin1String(prefix)), {10, 2});
      e.Point(QStringLiteral("LB%1Point").arg(QLatin1String(prefix)), {2, 14});
      e.Point(QStringLiteral("RB%1Point").arg(QLatin1String(prefix)), {10, 14});
    };
    auto cursor = [&](int height, const QColor& color) {
      return e.Piece(10, height, [color](QPainter& p, const QRectF& r) {
        const double tip = r.height() - 1;
        QPolygonF shape({QPointF(0.5, 0.5), QPointF(9.5, 0.5), QPointF(9.5, tip * 0.6), QPointF(5, tip + 0.5),
                         QPointF(0.5, tip * 0.6)});
        p.setPen(QPen(Border(), 1));
        p.setBrush(color);
        p.drawPolygon(shape);
        p.setPen(QPen(color.lighter(140), 1));
        p.drawLine(QPointF(2.5, 2), QPointF(7.5, 2));
      });
    };
    auto marker = [&](const QColor& color) {
      return e.Piece(9, 9, [color](QPainter& p, const QRectF&) {
        p.setPen(QPen(Border(), 1));
        p.setBrush(color);
        p.drawPolygon(QPolygonF({QPointF(0.5, 0.5), QPointF(8.5, 0.5), QPointF(4.5, 8.5)}));
      });
    };
    area("SelectAreaRect", "ClSARect", "SA", QColor(0xd8, 0xc0, 0x4a));
    e.Rect(Key("CursorRect"), cursor(22, Accent()));
    e.Rect(Key("SmallCursorRect"), cursor(10, Accent()));
    e.Int(Key("YForSmallCursor"), 6);
    area("BigSelectAreaRect", "ClBSRect", "BS", QColor(0x5c, 0xb8, 0x6a));
    area("CriticalSelectAreaRect", "ClCSRect", "CS", QColor(0xd8, 0x5a, 0x4e));
    e.Rect(Key("CriticalLabelRect"), e.Piece(4, 16, [](QPainter& p, const QRectF& r) {
      Fill(p, r.adjusted(1, 0, -1, 0), QColor(0xd8, 0x5a, 0x4e));
    }));
    e.Rect(Key("MoveCursorRect"), cursor(22, DimText()));
    e.Rect(Key("SmallMoveCursorRect"), cursor(10, DimText()));
    e.Int(Key("YForMoveCursor"), 6);
    e.Rect(Key("MarkerRect"), marker(QColor(0x5c, 0xb8, 0x6a)));
    e.Rect(Key("ActivedMarkerRect"), marker(QColor(0xe0, 0x60, 0x50)));
    e.Rect(Key("FixedMarkerRect"), marker(Accent()));
    e.Int(Key("YForMarker"), 18);
    e.Color(Key("TransparentColor"), QColor(255, 0, 255));
  };
}

// The timeline: the framed surface behind its rows and the colours of its cursor, guide and marker lines.
SkinEntryFunction Timeline() {
  return [](SkinEntryBuilder& e) {
    e.NineSlice(FramePiece(e), 3, 3, 3, 3);
    e.Color(Key("CursorColor"), Accent());
    e.Color(Key("MoveCursorColor"), DimText());
    e.Color(Key("FullLineColor"), QColor(0xd8, 0xc0, 0x4a));
    e.Color(Key("MarkerColor"), QColor(0x5c, 0xb8, 0x6a));
    e.Color(Key("ActivedMarkerColor"), QColor(0xe0, 0x60, 0x50));
    e.Color(Key("FixedMarkerColor"), Link());
    e.Color(Key("MoveRectColor"), Light());
  };
}

// The marquee and the progress bar: a sunken bar, a running accent thumb and the progress fill.
SkinEntryFunction BoundlessSlider() {
  return [](SkinEntryBuilder& e) {
    e.NineSlice(e.Piece(24, 12, [](QPainter& p, const QRectF& r) { Sunken(p, r, Field(), 3); }), 4, 4, 4, 4);
    e.Rect(Key("ThumbRect"), e.Piece(24, 8, [](QPainter& p, const QRectF& r) {
      HorizontalGradient(p, r, {{0, QColor(0x5b, 0x9b, 0xd5, 0)}, {0.5, Accent()}, {1, QColor(0x5b, 0x9b, 0xd5, 0)}},
                         3);
    }));
    e.Point(Key("ThumbLT"), {6, 0});
    e.Point(Key("ThumbRB"), {18, 8});
    // Where the runner moves and the fill grows, relative to the bar's skin rectangle: inside its sunken edge.
    e.Rect(Key("ProgressArea"), TRect(3, 3, 21, 9));
  };
}

// The thumbnail browser's cells ------------------------------------------------------------------------------------

// The sides of a cell piece that continue into the neighbouring piece of the same cell: drawn without border and
// corner there, so picture and caption frames join into one rounded cell.
enum class OpenSide { None, Bottom, Top, Right, Left };

struct CellColours {
  QColor Fill, Border;
};

CellColours CellColoursOf(int state) {
  switch (state) {
    case 1: return {Raised(), Light()};                  // hot
    case 2: return {Selection(), Accent()};              // selected
    default: return {Face(), QColor(0x34, 0x36, 0x3a)};  // normal
  }
}

// A cell piece: a rounded surface open on one side, with a dark well around the picture's place when well is set.
Draw CellPiece(int state, OpenSide open, const QRectF& well) {
  return [state, open, well](QPainter& p, const QRectF& r) {
    const CellColours colours = CellColoursOf(state);
    QRectF shape = r.adjusted(0.5, 0.5, -0.5, -0.5);
    const double reach = 8;
    if (open == OpenSide::Bottom) shape.setBottom(shape.bottom() + reach);
    if (open == OpenSide::Top) shape.setTop(shape.top() - reach);
    if (open == OpenSide::Right) shape.setRight(shape.right() + reach);
    if (open == OpenSide::Left) shape.setLeft(shape.left() - reach);
    p.save();
    p.setClipRect(r);
    p.setPen(QPen(colours.Border, 1));
    p.setBrush(colours.Fill);
    p.drawRoundedRect(shape, 4, 4);
    if (!well.isEmpty()) {
      p.setPen(QPen(Shadow(), 1));
      p.setBrush(Window());
      p.drawRect(well.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    p.restore();
  };
}

// One frame of a cell: its piece and the points bounding its stretchable middle.
void CellFrameKeys(SkinEntryBuilder& e, const QString& rect, const QString& lt, const QString& rb, const Draw& draw,
                   TPoint ltPoint, TPoint rbPoint) {
  e.Rect(rect, e.Piece(24, 24, draw));
  e.Point(lt, ltPoint);
  e.Point(rb, rbPoint);
}

// The browser's surround and its cells in three states for the three style families: captions below the picture
// (PT), captions to its right (PL) and no captions (PWI); the picture sits in a dark well, the caption on the
// cell's own surface. Also the insertion mark of moved items and the caption fonts.
SkinEntryFunction ThumbnailBrowser() {
  return [](SkinEntryBuilder& e) {
    e.NineSlice(e.Piece(16, 16, [](QPainter& p, const QRectF& r) { Sunken(p, r, Field(), 2, Shadow()); }), 3, 3, 3, 3);
    // Names of the three states' keys per family: frame rectangle, its two points.
    struct StateKeys {
      const char *Item, *ItemLT, *ItemRB, *Text, *TextLT, *TextRB;
    };
    const StateKeys top[3] = {{"PTItemRect", "PTLTIPoint", "PTRBIPoint", "PTTextRect", "PTLTTPoint", "PTRBTPoint"},
                              {"PTActiveItemRect", "PTLTSAPoint", "PTRBSAPoint", "PTActiveTextRect", "PTLTATPoint",
                               "PTRBATPoint"},
                              {"PTSelectItemRect", "PTLTSIPoint", "PTRBSIPoint", "PTSelectTextRect", "PTLTSTPoint",
                               "PTRBSTPoint"}};
    const StateKeys left[3] = {{"PLItemRect", "PLLTIPoint", "PLRBIPoint", "PLTextRect", "PLLTTPoint", "PLRBTPoint"},
                               {"PLActiveItemRect", "PLLTSAPoint", "PLRBSAPoint", "PLActiveTextRect", "PLLTATPoint",
                                "PLRBATPoint"},
                               {"PLSelectItemRect", "PLLTSIPoint", "PLRBSIPoint", "PLSelectTextRect", "PLLTSTPoint",
                                "PLRBSTPoint"}};
    const StateKeys bare[3] = {{"PWIItemRect", "PWILTIPoint", "PWIRBIPoint", nullptr, nullptr, nullptr},
                               {"PWIActiveItemRect", "PWILTSAPoint", "PWIRBSAPoint", nullptr, nullptr, nullptr},
                               {"PWISelectItemRect", "PWILTSIPoint", "PWIRBSIPoint", nullptr, nullptr, nullptr}};
    for (int state = 0; state < 3; ++state) {
      // Captions below: a 5-pixel frame round the picture, open at the bottom where the one-line caption follows.
      const StateKeys& t = top[state];
      CellFrameKeys(e, Key(t.Item), Key(t.ItemLT), Key(t.ItemRB), CellPiece(state, OpenSide::Bottom, {4, 4, 16, 17}),
                    {5, 5}, {19, 20});
      CellFrameKeys(e, Key(t.Text), Key(t.TextLT), Key(t.TextRB), CellPiece(state, OpenSide::Top, {}), {5, 1}, {19, 20});
      // Captions to the right: open on the right, where the caption column follows.
      const StateKeys& l = left[state];
      CellFrameKeys(e, Key(l.Item), Key(l.ItemLT), Key(l.ItemRB), CellPiece(state, OpenSide::Right, {4, 4, 17, 16}),
                    {5, 5}, {20, 19});
      CellFrameKeys(e, Key(l.Text), Key(l.TextLT), Key(l.TextRB), CellPiece(state, OpenSide::Left, {}), {2, 5}, {19, 19});
      const StateKeys& b = bare[state];
      CellFrameKeys(e, Key(b.Item), Key(b.ItemLT), Key(b.ItemRB), CellPiece(state, OpenSide::None, {4, 4, 16, 16}),
                    {5, 5}, {19, 19});
    }
    e.Rect(Key("ToInsertItemRect"), e.Piece(6, 24, [](QPainter& p, const QRectF& r) {
      Fill(p, QRectF(r.center().x() - 1, r.top() + 2, 2, r.height() - 4), Accent());
      Fill(p, QRectF(r.left(), r.top(), r.width(), 2), Accent(), 1);
      Fill(p, QRectF(r.left(), r.bottom() - 2, r.width(), 2), Accent(), 1);
    }));
    e.Point(Key("TIILTPoint"), {0, 4});
    e.Point(Key("TIIRBPoint"), {6, 20});
    auto font = [&e](const QString& prefix, const QString& suffix, int height, const QString& style, const QColor& c) {
      e.Text(prefix + "FontName" + suffix, kFontName);
      e.Int(prefix + "FontHeight" + suffix, height);
      e.Text(prefix + "FontStyle" + suffix, style);
      e.Color(prefix + "FontColor" + suffix, c);
    };
    font("PT", {}, 11, {}, Text());
    font("PL", {}, 11, "fsbold", BrightText());
    font("PL", "1", 10, {}, DimText().lighter(135));
    e.Int(Key("FirstTextInterval"), 3);
    e.Int(Key("SecondTextInterval"), 3);
  };
}

// The item views' named rectangles ---------------------------------------------------------------------------------

// The state prefixes of item backgrounds: every mix of selected, focused and hot.
const QStringList kItemStates = {"",          "Selected.",          "Focused.",          "Selected.Focused.",
                                 "Activated.", "Selected.Activated.", "Focused.Activated.", "Selected.Focused.Activated."};
// The state prefixes of sub-control buttons and their icons.
const QStringList kButtonStates = {"", "Activated.", "Activated.Pressed.", "Pressed.", "Disabled."};

struct ItemLook {
  QColor Fill;    // invalid: nothing
  QColor Border;  // invalid: none
};

ItemLook LookOf(const QString& state, bool second) {
  const bool selected = state.contains("Selected."), focused = state.contains("Focused."),
             hot = state.contains("Activated.");
  ItemLook look;
  if (selected) look.Fill = hot ? Selection().lighter(125) : Selection();
  else if (hot) look.Fill = Hover();
  else if (second) look.Fill = QColor(0x20, 0x21, 0x23);
  if (focused) look.Border = Accent();
  return look;
}

// Collects named rectangles, drawing each look once.
class RectTable {
 public:
  explicit RectTable(SkinEntryBuilder& e) : m_e(e) {}

  // A look drawn once per key; the client rectangle is inset by the margins.
  void Add(const QString& name, const QString& lookKey, int w, int h, TRect client, const Draw& draw) {
    auto it = m_drawn.find(lookKey);
    if (it == m_drawn.end()) it = m_drawn.emplace(lookKey, m_e.Piece(w, h, draw)).first;
    m_data.AddRect(name, it->second, client);
  }
  OxbSkinData& Data() { return m_data; }

 private:
  SkinEntryBuilder& m_e;
  std::map<QString, TRect> m_drawn;
  OxbSkinData m_data{QStringLiteral("KaCollections")};
};

// A rounded item background: piece "T" rounds the top corners only, "B" the bottom ones, "Solid" all four.
Draw ItemBackground(ItemLook look, const QString& piece) {
  return [look, piece](QPainter& p, const QRectF& r) {
    QRectF shape = r;
    if (piece == "T") shape.setBottom(shape.bottom() + 6);
    if (piece == "B") shape.setTop(shape.top() - 6);
    if (look.Fill.isValid()) Fill(p, shape.adjusted(0.5, 0.5, -0.5, -0.5), look.Fill, 4);
    if (look.Border.isValid()) {
      p.save();
      p.setClipRect(r);
      p.setPen(QPen(look.Border, 1));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(shape.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
      p.restore();
    }
  };
}

void AddThumbnailBackgrounds(RectTable& table, const QString& prefix, const QString& family, bool edited) {
  for (const QString& state : kItemStates)
    for (const QString& piece : {QStringLiteral("T"), QStringLiteral("B"), QStringLiteral("Solid")}) {
      ItemLook look = LookOf(state, false);
      // An edited photo keeps an accent hairline along its bottom, so changed pictures stand out in the grid.
      const bool marked = edited && piece != "T";
      const QString name = "ItemViews." + prefix + "." + family + "." + state + piece;
      const TRect client = piece == "T" ? TRect(6, 6, 18, 24) : piece == "B" ? TRect(6, 0, 18, 18) : TRect(6, 6, 18, 18);
      Draw base = ItemBackground(look, piece);
      table.Add(name, state + piece + (marked ? "+edit" : ""), 24, 24, client, [base, marked](QPainter& p, const QRectF& r) {
        base(p, r);
        if (marked) Fill(p, QRectF(r.left() + 4, r.bottom() - 2, r.width() - 8, 1), Accent());
      });
    }
}

void AddRowBackgrounds(RectTable& table, const QString& prefix, bool withSecond) {
  for (const QString& family : withSecond ? QStringList{"Background", "BackgroundSecond"} : QStringList{"Background"})
    for (const QString& state : kItemStates) {
      const ItemLook look = LookOf(state, family == "BackgroundSecond");
      table.Add("ItemViews." + prefix + "." + family + "." + state + "Solid",
                "row." + state + (family == "BackgroundSecond" ? "2" : ""), 16, 16, TRect(3, 3, 13, 13),
                [look](QPainter& p, const QRectF& r) {
                  if (look.Fill.isValid()) Fill(p, r, look.Fill, 2);
                  if (look.Border.isValid()) {
                    p.setPen(QPen(look.Border, 1));
                    p.setBrush(Qt::NoBrush);
                    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
                  }
                });
    }
}

void AddButtons(RectTable& table) {
  for (const char* button : {"DefaultButton", "ButtonDelete", "ButtonAutoCorrect", "LineViewScrollButton"}) {
    const bool flat = QLatin1String(button) == QLatin1String("ButtonDelete") ||
                      QLatin1String(button) == QLatin1String("LineViewScrollButton");
    for (const QString& state : kButtonStates) {
      const bool hot = state.contains("Activated."), down = state.contains("Pressed."),
                 disabled = state.contains("Disabled.");
      table.Add("SubControls.Common." + QLatin1String(button) + "." + state + "Solid",
                QStringLiteral("button.%1.%2").arg(flat).arg(state), 16, 16, TRect(4, 4, 12, 12),
                [=](QPainter& p, const QRectF& r) {
                  const QRectF face = r.adjusted(0.5, 0.5, -0.5, -0.5);
                  if (down) Surface(p, face, Pressed(), Pressed(), Border(), 3);
                  else if (hot) Surface(p, face, Hover().lighter(108), Hover(), Border(), 3, Light());
                  else if (disabled) { if (!flat) Surface(p, face, Face(), Face(), Shadow(), 3); }
                  else if (!flat) Surface(p, face, Raised().lighter(106), Raised(), Border(), 3, Light());
                });
    }
  }
}

// The thumbnail cells' rotate buttons carry no icon of their own: their face, drawn at the buttons' own size of
// 26 x 22 so that nothing of it is stretched, shows a curved arrow turning right (clockwise) or left.
void AddRotateButtons(RectTable& table) {
  for (const bool right : {true, false}) {
    const QString button = right ? QStringLiteral("ButtonRightRotate") : QStringLiteral("ButtonLeftRotate");
    for (const QString& state : kButtonStates) {
      const bool hot = state.contains("Activated."), down = state.contains("Pressed."),
                 disabled = state.contains("Disabled.");
      const QColor glyph = disabled ? DimText() : hot ? BrightText() : Text();
      table.Add("SubControls.Common." + button + "." + state + "Solid",
                QStringLiteral("rotate.%1.%2").arg(right).arg(state), 26, 22, TRect(4, 4, 22, 18),
                [=](QPainter& p, const QRectF& r) {
                  const QRectF face = r.adjusted(0.5, 0.5, -0.5, -0.5);
                  if (down) Surface(p, face, Pressed(), Pressed(), Border(), 3);
                  else if (hot) Surface(p, face, Hover().lighter(108), Hover(), Border(), 3, Light());
                  else if (disabled) Surface(p, face, Face(), Face(), Shadow(), 3);
                  else Surface(p, face, Raised().lighter(106), Raised(), Border(), 3, Light());
                  // Three quarters of a circle, open at the top on the side it turns towards, ending at the top
                  // with a head that points along the turn.
                  const QRectF ring(r.center() - QPointF(5, 5), QSizeF(10, 10));
                  const double start = right ? 0 : 180, sweep = right ? -270 : 270;
                  p.setRenderHint(QPainter::Antialiasing);
                  p.setPen(QPen(glyph, 1.6, Qt::SolidLine, Qt::RoundCap));
                  p.setBrush(Qt::NoBrush);
                  QPainterPath arc;
                  arc.arcMoveTo(ring, start);
                  arc.arcTo(ring, start, sweep);
                  p.drawPath(arc);
                  const QPointF end = arc.currentPosition();
                  const QPointF along(right ? 1 : -1, 0), across(0, 1);
                  QPolygonF head;
                  head << end + along * 3.5 << end - along * 1.0 - across * 3.0 << end - along * 1.0 + across * 3.0;
                  p.setPen(Qt::NoPen);
                  p.setBrush(glyph);
                  p.drawPolygon(head);
                });
    }
  }
}

// A 12 x 12 glyph.
using Glyph = std::function<void(QPainter&, const QRectF&, const QColor&)>;

void AddIcons(RectTable& table) {
  const std::pair<const char*, Glyph> icons[] = {
      {"IconExpanded", [](QPainter& p, const QRectF& r, const QColor& c) { Arrow(p, r, Qt::DownArrow, 7, c); }},
      {"IconCollapsed", [](QPainter& p, const QRectF& r, const QColor& c) { Arrow(p, r, Qt::RightArrow, 7, c); }},
      {"ScrollButtonLeft", [](QPainter& p, const QRectF& r, const QColor& c) { Arrow(p, r, Qt::LeftArrow, 7, c); }},
      {"ScrollButtonRight", [](QPainter& p, const QRectF& r, const QColor& c) { Arrow(p, r, Qt::RightArrow, 7, c); }},
      {"ScrollButtonTop", [](QPainter& p, const QRectF& r, const QColor& c) { Arrow(p, r, Qt::UpArrow, 7, c); }},
      {"ScrollButtonBottom", [](QPainter& p, const QRectF& r, const QColor& c) { Arrow(p, r, Qt::DownArrow, 7, c); }},
      {"ButtonIconDelete",
       [](QPainter& p, const QRectF& r, const QColor& c) {
         p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap));
         p.drawLine(r.topLeft() + QPointF(3, 3), r.bottomRight() - QPointF(3, 3));
         p.drawLine(r.topRight() + QPointF(-3, 3), r.bottomLeft() + QPointF(3, -3));
       }},
      {"ButtonIconAutoCorrect",
       [](QPainter& p, const QRectF& r, const QColor& c) {
         // A four-pointed spark.
         const QPointF m = r.center();
         QPolygonF spark;
         for (int i = 0; i < 8; ++i) {
           const double radius = i % 2 ? 1.5 : 5.0, angle = i * M_PI / 4;
           spark << m + QPointF(radius * std::sin(angle), -radius * std::cos(angle));
         }
         p.setPen(Qt::NoPen);
         p.setBrush(c);
         p.drawPolygon(spark);
       }},
  };
  for (const auto& [icon, glyph] : icons)
    for (const QString& state : kButtonStates) {
      if (state == "Pressed.") continue;
      const QColor color = state.contains("Disabled.") ? DimText() : state.contains("Activated.") ? BrightText() : Text();
      const Glyph draw = glyph;
      table.Add("SubControls.Icons." + QLatin1String(icon) + "." + state + "Solid",
                QLatin1String(icon) + color.name(), 12, 12, TRect(0, 0, 12, 12),
                [draw, color](QPainter& p, const QRectF& r) { draw(p, r, color); });
    }
}

SkinEntryFunction ItemViewKit() {
  return [](SkinEntryBuilder& e) {
    RectTable table(e);
    // The view's background: the picture surround, with a faint inner edge; corners of 7 pixels.
    // The grid shows the default view; the filmstrip under the picture names its own entries, drawn alike.
    for (const QString& view : {QStringLiteral("Default"), QStringLiteral("ThumbnailsLine")})
      table.Add("Views." + view + ".Background", "view", 158, 65, TRect(7, 7, 151, 58), [](QPainter& p, const QRectF& r) {
        Fill(p, r, Window());
        p.setPen(QPen(Shadow(), 1));
        p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
      });
    table.Add("Views.Default.Borders", "borders", 16, 16, TRect(1, 1, 15, 15), [](QPainter& p, const QRectF& r) {
      p.setPen(QPen(Border(), 1));
      p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    });
    AddRowBackgrounds(table, "Default", false);
    for (const QString& cells : {QStringLiteral("Thumbnails"), QStringLiteral("ThumbnailsLine")}) {
      AddThumbnailBackgrounds(table, cells, "Background", false);
      AddThumbnailBackgrounds(table, cells, "BackgroundEdit", true);
      table.Add("ItemViews." + cells + ".ImageItemEdge", "edge", 12, 12, TRect(3, 3, 9, 9), [](QPainter& p, const QRectF& r) {
        // A soft shadow around the thumbnail and a hairline on its edge.
        for (int i = 0; i < 3; ++i) {
          p.setPen(QPen(QColor(0, 0, 0, 40 + 30 * i), 1));
          p.drawRect(r.adjusted(i + 0.5, i + 0.5, -i - 0.5, -i - 0.5));
        }
      });
    }
    AddRowBackgrounds(table, "Presets", true);
    AddButtons(table);
    AddRotateButtons(table);
    AddIcons(table);

    OxbSkinData& data = table.Data();
    // Sub-control icons and faces, the views' borders and the thumbnails' edge are drawn with per-pixel alpha,
    // which the entry takes from a mask of the sheet: without it the transparent pixels around them come out black.
    data.RgbaSupport = true;
    data.MaskPictureIndex = e.MaskPictureIndex();
    data.FontName = kFontName;
    data.FontHeight = kFontHeight;
    data.FontColor = FromQColor(Text());
    WriteFields(e, data);
  };
}

}  // namespace

void AddControlEntries(SkinGenerator& generator) {
  const std::vector<SkinEntryRow> kRows = {
      {"JIXDiskInfoView", "diskinfoview", DiskInfoPie()},
      {"JIXDiscInfo", "diskinfo", DiskInfoBar()},
      {"StoryBoard", "storyboard", Frame()},
      {"JIXThumbnailItems", "thumbnailbrowser", ThumbnailBrowser()},
      {"JIXThumbnailItemsMultiPage", "thumbnailbrowser", ThumbnailBrowser()},
      {"VEKSelection", "selection", Frame()},
      {"VEKLine", "line", Frame()},
      {"VEKGroupLine", "groupline", Frame()},
      {"VEKAudioSelection", "audioselection", Frame()},
      {"VEKScaleSlider", "scaleslider", Frame()},
      {"VEKScaleSlider3", "scaleslider3", ScaleSlider()},
      {"JIXMultyTrim", "multytrim", Frame()},
      {"VEKTimeline", "timeline", Timeline()},
      {"JIXBoundlessSlider", "boundlessslider", BoundlessSlider()},
      {"JIXProgressBar", "boundlessslider", BoundlessSlider()},
      {"JIXTreeView", "exttreeview", PlainFrame()},
      {"JIXExtTreeView", "jixtreeview", ExtTreeView()},
      {"JIXTreeComboBox", "treecombobox", TreeComboBox()},
      {"JIXPanelListView", "panellistview", Frame()},
      {"JIXMaskSpin", "maskspin", Frame()},
      {"rb_maskSpin", "maskspin", Frame()},
      {"JIXSimpleDiagram", "simplediagram", SimpleDiagram()},
      {"JIXEditTrackBar", "edittrackbar", EditTrackBar()},
  };
  generator.AddEntries(QStringLiteral("controls.png"), kRows);
  // Entries of a pack type that only library controls use; they go with the pack's artwork.
  const std::vector<SkinEntryRow> kPackTypeRows = {
      {"volume_player", "frameregulator", Frame()},
      {"volume_ac", "frameregulator", Frame()},
      {"frameregulator", "frameregulator", Frame()},
      {"frameregulator_8", "frameregulator", Frame()},
  };
  generator.AddEntries(QStringLiteral("pack.png"), kPackTypeRows);
  generator.AddEntry(QStringLiteral("itemviews.png"), {"KaCollections", "oxbskindata", ItemViewKit()});
}

void RegisterControlEntryTypes() { RegisterControlSkinDataTypes(); }
