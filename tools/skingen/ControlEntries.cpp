// Entries of the in-house controls and of the item views: one row per entry in kRows (see SkinGenerator.h for the
// pattern). The entries the program's windows use get real artwork: the numeric slider, the chart, the busy bars
// and the item views' table of named rectangles. The others serve library controls that no window places; each
// gets a neutral framed surface, so it has a usable picture, and its keys keep their defaults.

#include <QPolygonF>
#include <cmath>
#include <map>

#include "SkinArt.h"
#include "SkinEntryTables.h"
#include "SkinGenerator.h"
#include "controls/skindata/ControlSkinDataTypes.h"
#include "controls/skindata/OxbSkinData.h"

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
    e.Rect(Key("ProgressArea"), e.Piece(16, 8, [](QPainter& p, const QRectF& r) {
      VerticalGradient(p, r, {{0, Accent()}, {1, AccentDark()}}, 3);
    }));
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

void AddThumbnailBackgrounds(RectTable& table, const QString& family, bool edited) {
  for (const QString& state : kItemStates)
    for (const QString& piece : {QStringLiteral("T"), QStringLiteral("B"), QStringLiteral("Solid")}) {
      ItemLook look = LookOf(state, false);
      // An edited photo keeps an accent hairline along its bottom, so changed pictures stand out in the grid.
      const bool marked = edited && piece != "T";
      const QString name = "ItemViews.Thumbnails." + family + "." + state + piece;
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
  for (const char* button : {"DefaultButton", "ButtonDelete", "ButtonRightRotate", "ButtonLeftRotate",
                             "ButtonAutoCorrect", "LineViewScrollButton"}) {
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
    table.Add("Views.Default.Background", "view", 158, 65, TRect(7, 7, 151, 58), [](QPainter& p, const QRectF& r) {
      Fill(p, r, Window());
      p.setPen(QPen(Shadow(), 1));
      p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    });
    table.Add("Views.Default.Borders", "borders", 16, 16, TRect(1, 1, 15, 15), [](QPainter& p, const QRectF& r) {
      p.setPen(QPen(Border(), 1));
      p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    });
    AddRowBackgrounds(table, "Default", false);
    AddThumbnailBackgrounds(table, "Background", false);
    AddThumbnailBackgrounds(table, "BackgroundEdit", true);
    table.Add("ItemViews.Thumbnails.ImageItemEdge", "edge", 12, 12, TRect(3, 3, 9, 9), [](QPainter& p, const QRectF& r) {
      // A soft shadow around the thumbnail and a hairline on its edge.
      for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(QColor(0, 0, 0, 40 + 30 * i), 1));
        p.drawRect(r.adjusted(i + 0.5, i + 0.5, -i - 0.5, -i - 0.5));
      }
    });
    AddRowBackgrounds(table, "Presets", true);
    AddButtons(table);
    AddIcons(table);

    OxbSkinData& data = table.Data();
    data.PictureIndex = e.PictureIndex();
    data.FontName = kFontName;
    data.FontHeight = kFontHeight;
    data.FontColor = FromQColor(Text());
    IniText ini;
    data.SaveToFile(ini);
    for (const auto& [key, value] : ini.ReadSectionValues(data.IDName)) e.Text(key, value);
  };
}

}  // namespace

void AddControlEntries(SkinGenerator& generator) {
  const std::vector<SkinEntryRow> kRows = {
      {"JIXDiskInfoView", "diskinfoview", Frame()},
      {"JIXDiscInfo", "diskinfo", Frame()},
      {"StoryBoard", "storyboard", Frame()},
      {"JIXThumbnailItems", "thumbnailbrowser", Frame()},
      {"JIXThumbnailItemsMultiPage", "thumbnailbrowser", Frame()},
      {"VEKSelection", "selection", Frame()},
      {"VEKLine", "line", Frame()},
      {"VEKGroupLine", "groupline", Frame()},
      {"VEKAudioSelection", "audioselection", Frame()},
      {"VEKScaleSlider", "scaleslider", Frame()},
      {"VEKScaleSlider3", "scaleslider3", Frame()},
      {"JIXMultyTrim", "multytrim", Frame()},
      {"VEKTimeline", "timeline", Frame()},
      {"JIXBoundlessSlider", "boundlessslider", BoundlessSlider()},
      {"JIXProgressBar", "boundlessslider", BoundlessSlider()},
      {"JIXTreeView", "exttreeview", PlainFrame()},
      {"JIXExtTreeView", "jixtreeview", PlainFrame()},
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
