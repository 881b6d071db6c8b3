// The skin pack's entries of the built-in skin: every entry of a pack type that the program's skin lists, drawn
// from a few looks with variants. Keys follow src/platform/skin/README.md.

#include "SkinArt.h"
#include "SkinEntryTables.h"
#include "SkinGenerator.h"

using namespace SkinArt;

namespace {

using Draw = std::function<void(QPainter&, const QRectF&)>;

QString Key(const char* key) { return QLatin1String(key); }

// ---------------------------------------------------------------------------------------------------------------
// Buttons

struct ButtonLook {
  // Width and Height are the size of the piece that is painted. WriteButtonStates takes its slice
  // margin from Radius, so both must stay larger than 2 * (Radius + 1): the spin look in PackRows,
  // 15 by 11 with radius 2, keeps a stretchable middle of 9 by 5.
  int Width = 24, Height = 22, Radius = 3, FontHeight = kFontHeight;
  bool Flat = false;        // tool buttons: no face until hovered
  bool Primary = false;     // accent-filled
  // Takes precedence over the other flags: ButtonFace draws a header section in the unwidened
  // rectangle and returns before Flat, Primary or Glyph is looked at.
  bool Header = false;      // list header sections
  int Segment = 0;          // 0 whole, 1 first, 2 middle, 3 last of a segmented row
  Qt::ArrowType Glyph = Qt::NoArrow;
  // Face colour of an ordinary button in the normal and focused states. Hot, pressed and disabled
  // faces use palette colours, a Primary look puts AccentDark in its place, and Flat and Header
  // looks do not read it.
  QColor Base = Raised();

  static ButtonLook Medium() {
    ButtonLook l;
    l.Width = 20, l.Height = 16, l.Radius = 2, l.FontHeight = 11;
    return l;
  }
  static ButtonLook Tool(int size = 22) {
    ButtonLook l;
    l.Width = size + 2, l.Height = size, l.Flat = true;
    return l;
  }
};

// The face of a button in a state: 0 normal, 1 hot, 2 down, 3 disabled, 4 focused.
void ButtonFace(QPainter& p, const QRectF& r, const ButtonLook& look, int state) {
  // A copy that may be widened, used for the face alone. The header parts and the glyph keep to r,
  // so an arrow does not shift when a first or last segment grows to one side.
  QRectF face = r;
  // Segments overlap their neighbours' rounded ends, so a row of them reads as one bar.
  if (look.Segment == 1) face.setRight(face.right() + look.Radius);
  // A middle segment of the default size grows from 0..24 to -3..27, which puts its rounded
  // corners on both sides outside the piece.
  if (look.Segment == 2) face.adjust(-look.Radius, 0, look.Radius, 0);
  if (look.Segment == 3) face.setLeft(face.left() - look.Radius);
  // A header section has looks of its own for hot and pressed; disabled and focused fall through
  // to the normal colours. The separator at the right stops 3 pixels short of the top and bottom.
  if (look.Header) {
    const QColor top = state == 1 ? Hover() : state == 2 ? Pressed() : Raised();
    Fill(p, r, top);
    p.fillRect(QRectF(r.left(), r.bottom() - 1, r.width(), 1), Border());
    p.fillRect(QRectF(r.right() - 1, r.top() + 3, 1, r.height() - 6), Shadow());
    p.fillRect(QRectF(r.left(), r.top(), r.width(), 1), state == 2 ? Pressed() : Light());
    return;
  }
  // Flat buttons have no face when normal or disabled: no branch here matches states 0 and 3, so
  // nothing is painted except a glyph, if the look has one.
  if (look.Flat) {
    if (state == 1) Surface(p, face, Hover(), Raised(), Border(), look.Radius, Light());
    if (state == 2) Surface(p, face, Pressed(), Pressed(), Border(), look.Radius);
    if (state == 4) Surface(p, face, Face(), Face(), AccentDark(), look.Radius);
  } else {
    QColor base = look.Primary ? AccentDark() : look.Base;
    QColor hot = look.Primary ? Accent() : Hover();
    // Primary changes the normal, hot and focused faces; pressed and disabled ones are the same as
    // an ordinary button's. Focus differs from normal just by the accent colour of the border.
    switch (state) {
      case 1: Surface(p, face, hot.lighter(108), hot, Border(), look.Radius, Light()); break;
      case 2: Surface(p, face, Pressed(), Pressed().lighter(110), Border(), look.Radius); break;
      case 3: Surface(p, face, Face(), Face(), Shadow(), look.Radius); break;
      case 4: Surface(p, face, base.lighter(106), base, Accent(), look.Radius, Light()); break;
      default: Surface(p, face, base.lighter(106), base, Border(), look.Radius, Light()); break;
    }
  }
  if (look.Glyph != Qt::NoArrow)
    Arrow(p, r, look.Glyph, qMin(r.width(), r.height()) * 0.4, state == 3 ? DimText() : Text());
}

// Draws the five states as separate pieces of the same size and writes their keys. Just the normal
// piece is passed to NineSlice, so its margins have to suit the other four as well. Without
// withFontKeys the font entry is left out, but the state font colours are still written.
void WriteButtonStates(SkinEntryBuilder& e, const ButtonLook& look, bool withFontKeys) {
  auto state = [&](int s) {
    return e.Piece(look.Width, look.Height, [look, s](QPainter& p, const QRectF& r) { ButtonFace(p, r, look, s); });
  };
  const TRect normal = state(0);
  // One pixel more than the rounding keeps the corners and the border out of the stretched middle.
  // With the default radius 3 the margin is 4, and a 24 by 22 piece keeps a middle of 16 by 14.
  const int m = look.Radius + 1;
  e.NineSlice(normal, m, m, m, m);
  if (withFontKeys) e.Font(kFontName, look.FontHeight, {}, Text());
  const QColor hotText = look.Flat ? BrightText() : BrightText();
  e.Rect(Key("activeskinrect"), state(1));
  e.Color(Key("activefontcolor"), hotText);
  e.Rect(Key("downskinrect"), state(2));
  e.Color(Key("downfontcolor"), Text());
  e.Rect(Key("disabledskinrect"), state(3));
  e.Color(Key("disabledfontcolor"), DimText());
  e.Rect(Key("focusedskinrect"), state(4));
  e.Color(Key("focusedfontcolor"), BrightText());
}

// Draws nothing itself: it returns a function that holds its own copy of the look and does the
// work once it is called with an entry's builder. The other entry functions below follow the same
// pattern, so the looks they are given may be temporaries.
SkinEntryFunction Button(ButtonLook look = {}) {
  return [look](SkinEntryBuilder& e) { WriteButtonStates(e, look, true); };
}

// A button with a drop-down part at its right: the arrow part in three states.
SkinEntryFunction MenuButton(ButtonLook look) {
  return [look](SkinEntryBuilder& e) {
    WriteButtonStates(e, look, true);
    const int w = 12;
    auto part = [&](int s) {
      return e.Piece(w, look.Height, [look, s](QPainter& p, const QRectF& r) {
        // The captured look is const inside the lambda, so the glyph is cleared in a copy;
        // otherwise ButtonFace would draw the look's own glyph under the down arrow.
        ButtonLook arrowLook = look;
        arrowLook.Glyph = Qt::NoArrow;
        if (s > 0) ButtonFace(p, r, arrowLook, s);
        Arrow(p, r, Qt::DownArrow, 7, s == 2 ? Accent() : Text());
      });
    };
    e.Rect(Key("trackbuttonrect"), part(0));
    e.Rect(Key("activetrackbuttonrect"), part(1));
    e.Rect(Key("downtrackbuttonrect"), part(2));
  };
}

// ---------------------------------------------------------------------------------------------------------------
// Panels

struct PanelLook {
  QColor Fill = Face();
  QColor Border = Shadow();
  QColor Highlight;          // one pixel under the top edge
  QColor GradientTo;         // vertical gradient to this colour
  int Radius = 0;
  bool Sunken = false;
  bool Group = false;        // a group box: a rounded frame with a caption strip
  bool NoBorder = false;
};

// The flags are tested in the order Group, Sunken, NoBorder, and the first that is set decides the
// drawing. Border, Highlight and GradientTo count just for a panel with none of the three, and a
// group frame also ignores Radius and uses its own rounding of 3.
void PanelFace(QPainter& p, const QRectF& r, const PanelLook& look) {
  if (look.Group) {
    Fill(p, r, look.Fill);
    p.save();
    p.setPen(QPen(Light().darker(130), 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the centre of the one-pixel pen in the middle of the pixels, so
    // the line covers whole pixels at the piece's edge and is not cut off.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    p.restore();
    return;
  }
  if (look.Sunken) {
    SkinArt::Sunken(p, r, look.Fill, look.Radius);
    return;
  }
  if (look.NoBorder) {
    Fill(p, r, look.Fill, look.Radius);
    return;
  }
  const QColor bottom = look.GradientTo.isValid() ? look.GradientTo : look.Fill;
  Surface(p, r, look.Fill, bottom, look.Border, look.Radius, look.Highlight);
}

SkinEntryFunction Panel(PanelLook look) {
  return [look](SkinEntryBuilder& e) {
    // A radius of 0 would give a margin of 1, too little for a border and the highlight line under
    // it, so 2 is the minimum. The middle of the 16 by 16 piece is then 12 by 12.
    const int size = 16, m = qMax(2, look.Radius + 1);
    const TRect face = e.Piece(size, size, [look](QPainter& p, const QRectF& r) { PanelFace(p, r, look); });
    // Borders are one pixel; the corners are only as large as the rounding needs.
    e.NineSlice(face, m, m, m, m);
    e.Int(Key("bgpictureindex"), -1);
    if (look.Group) {
      const TRect strip = e.Piece(32, 18, [](QPainter& p, const QRectF& r) {
        Surface(p, r.adjusted(0, 0, 0, 0), Raised(), Face(), Shadow(), 3, Light());
      });
      e.Rect(Key("captionrect"), strip);
    }
    e.Int(Key("alignment"), 0);
    // An empty brace list cannot stand in a conditional expression, so the empty style set is
    // spelled out as TFontStyles().
    e.Font(kFontName, kFontHeight, look.Group ? TFontStyles(fsBold) : TFontStyles(), Text());
  };
}

// ---------------------------------------------------------------------------------------------------------------
// Check boxes and radio buttons

void CheckGlyph(QPainter& p, const QRectF& r, bool radio, bool checked, int state) {
  // state: 0 normal, 1 hot, 2 disabled
  const QColor border = state == 1 ? Accent() : state == 2 ? Shadow() : Light().darker(115);
  const QColor fill = state == 2 ? Face() : Field();
  const QRectF box = r.adjusted(0.5, 0.5, -0.5, -0.5);
  p.save();
  p.setPen(QPen(border, 1));
  p.setBrush(checked && state != 2 ? AccentDark() : fill);
  if (radio)
    p.drawEllipse(box);
  else
    p.drawRoundedRect(box, 2, 2);
  p.restore();
  if (!checked) return;
  const QColor mark = state == 2 ? DimText() : BrightText();
  if (radio)
    Dot(p, r.center(), r.width() * 0.2, mark);
  else
    CheckMark(p, r, mark);
}

// Size sets the glyph and, with it, the font: from 14 up the normal font height is used, below
// that 11, so the 12-pixel medium variants get the small font. Gray dims the normal text colour
// and leaves the glyphs as they are.
SkinEntryFunction CheckRadio(bool radio, int size = 14, bool gray = false) {
  return [radio, size, gray](SkinEntryBuilder& e) {
    auto glyph = [&](bool checked, int state) {
      return e.Piece(size, size, [=](QPainter& p, const QRectF& r) { CheckGlyph(p, r, radio, checked, state); });
    };
    e.Font(kFontName, size >= 14 ? kFontHeight : 11, {}, gray ? DimText() : Text());
    e.Color(Key("activefontcolor"), BrightText());
    // Darker than DimText, so disabled text still differs from normal text in the gray variant,
    // where DimText is already the normal colour.
    e.Color(Key("disabledfontcolor"), DimText().darker(120));
    // Six pieces, checked and unchecked for normal, hot and disabled. The numbers are
    // CheckGlyph's, where 2 means disabled, unlike the button states, where 2 is down.
    e.Rect(Key("checkimagerect"), glyph(true, 0));
    e.Rect(Key("uncheckimagerect"), glyph(false, 0));
    e.Rect(Key("activecheckimagerect"), glyph(true, 1));
    e.Rect(Key("activeuncheckimagerect"), glyph(false, 1));
    e.Rect(Key("disabledcheckimagerect"), glyph(true, 2));
    e.Rect(Key("disableduncheckimagerect"), glyph(false, 2));
    e.Bool(Key("imagestransparent"), false);
  };
}

// ---------------------------------------------------------------------------------------------------------------
// Sliders and track bars

struct SliderLook {
  QList<QPair<double, QColor>> Track;  // gradient stops; empty: a plain groove with an accent progress
  bool Contrast = false;               // the track shows contrast growing: grey splitting into black and white
  bool Automatic = false;              // the thumb marks an automatic value
  int Height = 18;
  int TrackHeight = 4;
  QColor Groove = Field();
};

// Spaces the colours evenly from 0 to 1: three colours get 0, 0.5 and 1. A single colour gets 0,
// which avoids dividing by n - 1 = 0, and an empty list gives no stops, which Slider takes as a
// plain groove unless Contrast is set.
QList<QPair<double, QColor>> Stops(const QList<QColor>& colors) {
  QList<QPair<double, QColor>> stops;
  const int n = int(colors.size());
  int i = 0;
  for (const QColor& c : colors) stops.append({n > 1 ? double(i++) / (n - 1) : 0.0, c});
  return stops;
}

// Shared by the sliders and the track bars. The automatic mark is a 3-pixel accent bar that ends 4
// pixels short of the top and bottom; in a 10 by 18 thumb it covers 3.5 to 6.5 across and 4 to 14
// down. A disabled thumb loses the mark and the highlight.
void SliderThumb(QPainter& p, const QRectF& r, int state, bool automatic) {
  // state: 0 normal, 1 hot, 2 down, 3 disabled
  const QRectF knob = r.adjusted(0.5, 1.5, -0.5, -1.5);
  const QColor top = state == 1 ? Hover().lighter(115) : state == 2 ? Text() : state == 3 ? Face() : Hover();
  const QColor bottom = state == 3 ? Face() : state == 2 ? DimText() : Raised();
  Surface(p, knob, top, bottom, state == 3 ? Shadow() : Border(), 3, state == 3 ? QColor() : Light().lighter(120));
  if (automatic && state != 3) Fill(p, QRectF(r.center().x() - 1.5, r.top() + 4, 3, r.height() - 8), Accent(), 1);
}

SkinEntryFunction Slider(SliderLook look) {
  return [look](SkinEntryBuilder& e) {
    // Gradient tracks are wide, so stretching them to a long slider does not show steps.
    const int w = look.Track.isEmpty() && !look.Contrast ? 48 : 240, h = look.Height, thumbW = 10, m = thumbW / 2;
    // With the plain look w is 48, h is 18 and m is 5, so the track starts at (3, 7) and is 42 by
    // 4. It reaches 2 pixels past trackarea at both ends. Dividing by 2.0 keeps halves: the
    // 14-pixel player slider with its 3-pixel track starts at 5.5.
    const QRectF track(m - 2, (h - look.TrackHeight) / 2.0, w - 2 * m + 4, look.TrackHeight);
    // The painter ignores the rectangle it is given and draws at the track's own coordinates,
    // which count from the top left corner of the piece. The track and its border must therefore
    // fit within w by h.
    auto back = [&](bool enabled) {
      return e.Piece(w, h, [=](QPainter& p, const QRectF&) {
        // A plain groove shows the disabled state by its fill colour and returns, so the veil at
        // the end applies to coloured tracks alone.
        if (look.Track.isEmpty() && !look.Contrast) {
          SkinArt::Sunken(p, track, enabled ? look.Groove : Face(), 2);
          return;
        }
        Fill(p, track.adjusted(-1, -1, 1, 1), Border(), 3);
        if (look.Contrast) {
          const QColor grey(0x80, 0x80, 0x80);
          // The track is split at half its height. Both halves start from the same grey at the
          // left; the upper one runs to near white and the lower one to near black, so the
          // difference between them grows to the right. A track of 6 gives two bands of 3.
          const QRectF upper(track.left(), track.top(), track.width(), track.height() / 2);
          const QRectF lower(track.left(), track.center().y(), track.width(), track.height() / 2);
          HorizontalGradient(p, upper, Stops({grey, QColor(0xf0, 0xf0, 0xf0)}), 0);
          HorizontalGradient(p, lower, Stops({grey, QColor(0x0c, 0x0c, 0x0c)}), 0);
        } else {
          HorizontalGradient(p, track, look.Track, 2);
        }
        // A partly transparent layer over the finished track, 170 of 255 or about two thirds
        // opaque, so the colours of a disabled slider still show through faintly. It has to come
        // last.
        if (!enabled) Fill(p, track, QColor(0x2b, 0x2c, 0x2f, 170), 2);
      });
    };
    const TRect normal = back(true);
    // The side margins of 7 hold the groove's rounded ends, which start at 3 with a radius of 2,
    // so stretching affects the straight part alone. Nothing is reserved at the top and bottom.
    e.NineSlice(normal, m + 2, 0, m + 2, 0);
    e.Rect(Key("disabledskinrect"), back(false));
    // Runs from 5 to w - 5, half a thumb in from both ends. A thumb 10 wide that is centred on
    // either limit just touches the end of the picture.
    e.Rect(Key("trackarea"), {m, 0, w - m, h});
    auto thumb = [&](int state) {
      return e.Piece(thumbW, h, [=](QPainter& p, const QRectF& r) { SliderThumb(p, r, state, look.Automatic); });
    };
    e.Rect(Key("thumbrect"), thumb(0));
    e.Rect(Key("activethumbrect"), thumb(1));
    e.Rect(Key("downthumbrect"), thumb(2));
    e.Rect(Key("disabledthumbrect"), thumb(3));
    e.Bool(Key("thumbtransparent"), false);
    if (look.Track.isEmpty() && !look.Contrast) {
      const TRect progress = e.Piece(16, look.TrackHeight, [](QPainter& p, const QRectF& r) {
        Fill(p, r, Accent(), 2);
      });
      e.Rect(Key("progressrect"), progress);
      e.Point(Key("progressltpoint"), {2, 0});
      e.Point(Key("progressrbpoint"), {14, look.TrackHeight});
    }
    e.Bool(Key("vertical"), false);
    e.Font(kFontName, 11, {}, Text());
    e.Color(Key("disabledfontcolor"), DimText());
  };
}

// Uses the slider's geometry with a groove fixed at 4: for height 20 it lies at (3, 8) and is 42
// by 4. The active and disabled pictures change the groove's fill, and the thumb comes from
// SliderThumb without the automatic mark.
SkinEntryFunction TrackBar(int height) {
  return [height](SkinEntryBuilder& e) {
    const int w = 48, thumbW = 10, m = thumbW / 2;
    const QRectF groove(m - 2, (height - 4) / 2.0, w - 2 * m + 4, 4);
    auto back = [&](const QColor& fill) {
      return e.Piece(w, height, [=](QPainter& p, const QRectF&) { SkinArt::Sunken(p, groove, fill, 2); });
    };
    e.NineSlice(back(Field()), m + 2, 0, m + 2, 0);
    e.Rect(Key("activeskinrect"), back(Field().lighter(120)));
    e.Rect(Key("disableSkinRect"), back(Face()));
    e.Rect(Key("trackarea"), {m, 0, w - m, height});
    auto thumb = [&](int state) {
      return e.Piece(thumbW, height, [=](QPainter& p, const QRectF& r) { SliderThumb(p, r, state, false); });
    };
    e.Rect(Key("buttonrect"), thumb(0));
    e.Rect(Key("activebuttonrect"), thumb(1));
    e.Rect(Key("disablebuttonrect"), thumb(3));
    e.Bool(Key("vertical"), false);
    e.Bool(Key("buttontransparent"), false);
  };
}

// ---------------------------------------------------------------------------------------------------------------
// Edits, spin edits, memos and rich edits

struct FieldLook {
  int Height = 22;
  QColor Fill = Field();
  int FontHeight = kFontHeight;
};

// The states of a field differ in border colour alone, so the caller passes just that. The pieces
// share one size, which lets the margins of 3, one more than the radius of 2, serve the normal and
// the active picture.
TRect FieldPiece(SkinEntryBuilder& e, const FieldLook& look, const QColor& border) {
  return e.Piece(24, look.Height, [=](QPainter& p, const QRectF& r) { SkinArt::Sunken(p, r, look.Fill, 2, border); });
}

SkinEntryFunction Edit(FieldLook look = {}, bool withButton = false) {
  return [look, withButton](SkinEntryBuilder& e) {
    e.NineSlice(FieldPiece(e, look, Border()), 3, 3, 3, 3);
    e.Rect(Key("activeskinrect"), FieldPiece(e, look, AccentDark()));
    e.Font(kFontName, look.FontHeight, {}, Text());
    e.Color(Key("disabledfontcolor"), DimText());
    e.Color(Key("defaultfontcolor"), Text());
    e.Color(Key("activefontcolor"), BrightText());
    if (withButton) {
      ButtonLook button;
      // Six pixels shorter than the field, which is twice the slice margin of 3: a 22-pixel field
      // gets a button of 16, an 18-pixel one a button of 12.
      button.Width = 18, button.Height = look.Height - 6, button.Radius = 2;
      auto face = [&](int s) {
        return e.Piece(button.Width, button.Height, [button, s](QPainter& p, const QRectF& r) {
          ButtonFace(p, r, button, s);
          for (int i = -1; i <= 1; ++i) Dot(p, QPointF(r.center().x() + i * 4, r.center().y() + 1), 1, Text());
        });
      };
      e.Rect(Key("buttonrect"), face(0));
      e.Rect(Key("activebuttonrect"), face(1));
      e.Rect(Key("downbuttonrect"), face(2));
      e.Rect(Key("unenabledbuttonrect"), face(3));
    }
  };
}

SkinEntryFunction Memo() {
  return [](SkinEntryBuilder& e) {
    // Runs the plain edit's function on the same builder first, so a memo has the edit's keys
    // followed by its own background colours. A key added to Edit appears here too.
    Edit()(e);
    e.Color(Key("bgcolor"), Field());
    e.Color(Key("activebgcolor"), Field());
    e.Color(Key("disabledbgcolor"), Face());
  };
}

SkinEntryFunction SpinEdit(FieldLook look = {}) {
  return [look](SkinEntryBuilder& e) {
    e.NineSlice(FieldPiece(e, look, Border()), 3, 3, 3, 3);
    e.Rect(Key("activeskinrect"), FieldPiece(e, look, AccentDark()));
    e.Font(kFontName, look.FontHeight, {}, Text());
    e.Color(Key("activefontcolor"), BrightText());
    e.Color(Key("disabledfontcolor"), DimText());
    // Refers to another entry by name. Nothing here checks the name, so an entry called vupdown
    // has to stay in PackRows; the same goes for other such references, like headerskin and
    // listboxskin.
    e.Text(Key("updownskin"), Key("vupdown"));
  };
}

SkinEntryFunction RichEdit() {
  return [](SkinEntryBuilder& e) {
    e.NineSlice(FieldPiece(e, {}, Border()), 3, 3, 3, 3);
    e.Font(kFontName, kFontHeight, {}, Text());
    e.Color(Key("bgcolor"), Field());
    e.Color(Key("linkcolor"), Link());
  };
}

// Frames of the item views: only a picture, no stretch points; the controls stretch its middle.
SkinEntryFunction ViewFrame(bool listView) {
  return [listView](SkinEntryBuilder& e) {
    e.Rect(Key("skinrect"), e.Piece(9, 9, [](QPainter& p, const QRectF& r) { SkinArt::Sunken(p, r, Field(), 0); }));
    e.Font(kFontName, kFontHeight, {}, Text());
    e.Color(Key("bgcolor"), Field());
    if (listView) {
      e.Color(Key("selectedcolor"), Selection());
      e.Color(Key("selectedfontcolor"), BrightText());
      e.Text(Key("headerskin"), Key("listheader"));
    }
  };
}

// ---------------------------------------------------------------------------------------------------------------
// Combo boxes and list boxes

void ItemKeys(SkinEntryBuilder& e, int rowHeight) {
  const int w = 24;
  // An empty rectangle: a row that is neither active nor focused has no picture of its own.
  e.Rect(Key("itemrect"), {});
  e.Rect(Key("activeitemrect"), e.Piece(w, rowHeight, [](QPainter& p, const QRectF& r) { Fill(p, r, Selection(), 2); }));
  e.Rect(Key("focusitemrect"), e.Piece(w, rowHeight, [](QPainter& p, const QRectF& r) {
    Fill(p, r, Selection(), 2);
    p.save();
    p.setPen(QPen(AccentDark(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    p.restore();
  }));
  // Both points lie 3 pixels inside the piece, so rowHeight must be above 6. The lowest row in use
  // is 12, from an 18-pixel combo box, which leaves 3 to 9.
  e.Point(Key("itemltpoint"), {3, 3});
  e.Point(Key("itemrbpoint"), {w - 3, rowHeight - 3});
  e.Rect(Key("itemtextrect"), {4, 0, w - 4, rowHeight});
}

SkinEntryFunction ComboBox(int height = 22) {
  return [height](SkinEntryBuilder& e) {
    ButtonLook face;
    face.Height = height, face.Width = 32;
    auto facePiece = [&](int s) {
      return e.Piece(face.Width, height, [face, s](QPainter& p, const QRectF& r) { ButtonFace(p, r, face, s); });
    };
    e.NineSlice(facePiece(0), 4, 3, 4, 3);
    e.Rect(Key("activeskinrect"), facePiece(1));
    // Rows and the drop-down arrow are both 6 pixels shorter than the box, 16 for a height of 22
    // and 12 for 18.
    ItemKeys(e, height - 6);
    e.Font(kFontName, height >= 20 ? kFontHeight : 11, {}, Text());
    e.Color(Key("activefontcolor"), BrightText());
    e.Color(Key("focusfontcolor"), BrightText());
    e.Color(Key("disabledfontcolor"), DimText());
    auto arrow = [&](const QColor& color, bool pressed) {
      return e.Piece(16, height - 6, [=](QPainter& p, const QRectF& r) {
        if (pressed) Fill(p, r, Pressed(), 2);
        // A thin line separates the arrow from the rest of the box. It is painted after the
        // pressed fill, which would hide it otherwise, and the arrow is placed in the area to its
        // right.
        p.fillRect(QRectF(r.left(), r.top() + 2, 1, r.height() - 4), Shadow());
        Arrow(p, r.adjusted(1, 0, 0, 0), Qt::DownArrow, 8, color);
      });
    };
    e.Rect(Key("buttonrect"), arrow(Text(), false));
    e.Rect(Key("activebuttonrect"), arrow(BrightText(), false));
    e.Rect(Key("downbuttonrect"), arrow(Accent(), true));
    e.Rect(Key("unenabledbuttonrect"), arrow(DimText(), false));
    e.Text(Key("listboxskin"), Key("listboxcombo"));
  };
}

SkinEntryFunction ListBox(bool popup, bool checks = false) {
  return [popup, checks](SkinEntryBuilder& e) {
    const TRect frame = e.Piece(16, 16, [popup](QPainter& p, const QRectF& r) {
      // The fill is the same expression as bgcolor below. Change them together, or the frame's
      // inside and the list's background differ.
      SkinArt::Sunken(p, r, popup ? Raised().darker(125) : Field(), 0, popup ? Light().darker(140) : Border());
    });
    e.NineSlice(frame, 2, 2, 2, 2);
    ItemKeys(e, 18);
    e.Font(kFontName, kFontHeight, {}, Text());
    e.Color(Key("activefontcolor"), BrightText());
    e.Color(Key("focusfontcolor"), BrightText());
    e.Color(Key("bgcolor"), popup ? Raised().darker(125) : Field());
    e.Text(Key("vscrollbarskin"), Key("vscrollbar"));
    e.Text(Key("hscrollbarskin"), Key("hscrollbar"));
    if (checks) {
      e.Rect(Key("checkimagerect"), e.Piece(14, 14, [](QPainter& p, const QRectF& r) { CheckGlyph(p, r, false, true, 0); }));
      e.Rect(Key("uncheckimagerect"), e.Piece(14, 14, [](QPainter& p, const QRectF& r) { CheckGlyph(p, r, false, false, 0); }));
    }
  };
}

// ---------------------------------------------------------------------------------------------------------------
// Tabs, up-down buttons, scroll bars, splitters, gauges

SkinEntryFunction Tab(bool down) {
  return [down](SkinEntryBuilder& e) {
    const TRect pane = e.Piece(16, 16, [](QPainter& p, const QRectF& r) { Surface(p, r, Face(), Face(), Shadow(), 0); });
    e.NineSlice(pane, 2, 2, 2, 2);
    const int w = 40, h = 22;
    // An invalid line colour means no stripe. Idle and hovered tabs use that, so the accent stripe
    // marks the active and the focused tab.
    auto tab = [&](const QColor& fill, const QColor& line) {
      return e.Piece(w, h, [=](QPainter& p, const QRectF& r) {
        p.save();
        if (down) {
          // Turns the drawing upside down for the down variant: y becomes 22 - y, so the stripe
          // drawn at 1 to 3 ends up at 19 to 21. This counts on the rectangle starting at 0.
          p.translate(0, r.height());
          p.scale(1, -1);
        }
        // Reaches 3 pixels past the piece, as much as the radius, so the rounding and border on
        // that side fall outside and the tab looks open there.
        Surface(p, r.adjusted(0, 0, 0, 3), fill, fill, Shadow(), 3);
        if (line.isValid()) Fill(p, QRectF(r.left() + 2, r.top() + 1, r.width() - 4, 2), line, 1);
        p.restore();
      });
    };
    e.Rect(Key("tabrect"), tab(Pressed(), QColor()));
    e.Rect(Key("activetabrect"), tab(Face(), Accent()));
    e.Rect(Key("focustabrect"), tab(Face(), Accent().lighter(115)));
    e.Rect(Key("mouseintabrect"), tab(Raised(), QColor()));
    e.Point(Key("tabltpoint"), {4, 4});
    e.Point(Key("tabrbpoint"), {w - 4, h - 4});
    e.Font(kFontName, kFontHeight, {}, DimText().lighter(125));
    e.Color(Key("activefontcolor"), BrightText());
    e.Color(Key("focusfontcolor"), BrightText());
    e.Color(Key("mouseinfontcolor"), Text());
    e.Text(Key("updownskin"), Key("tabupdown"));
  };
}

SkinEntryFunction UpDown(bool vertical, int size) {
  return [vertical, size](SkinEntryBuilder& e) {
    // The short side is worked out in integers: 15 gives 15 * 2 / 3 + 1 = 11, and 18 gives 13. A
    // vertical pair of size 15 has buttons of 15 by 11 on a background of 15 by 22.
    const int w = vertical ? size : size * 2 / 3 + 1, h = vertical ? size * 2 / 3 + 1 : size;
    const TRect back = e.Piece(vertical ? w : w * 2, vertical ? h * 2 : h, [](QPainter& p, const QRectF& r) {
      Fill(p, r, Pressed(), 2);
    });
    e.NineSlice(back, 2, 2, 2, 2);
    // "up" raises the value: the top button of a vertical pair, the right one of a horizontal pair.
    auto button = [&](bool up, int state) {
      return e.Piece(w, h, [=](QPainter& p, const QRectF& r) {
        ButtonLook look;
        look.Radius = 2;
        ButtonFace(p, r, look, state == 0 ? 0 : state == 1 ? 1 : state == 2 ? 2 : 3);
        const Qt::ArrowType arrow = vertical ? (up ? Qt::UpArrow : Qt::DownArrow) : (up ? Qt::RightArrow : Qt::LeftArrow);
        Arrow(p, r, arrow, qMin(r.width(), r.height()) * 0.55, state == 3 ? DimText() : state == 2 ? Accent() : Text());
      });
    };
    // The order matches the state numbers passed to the painter. The held state is called pressed,
    // since down names a button in these keys, as in pressedupbuttonrect and
    // presseddownbuttonrect.
    const char* states[] = {"", "active", "pressed", "disabled"};
    for (bool up : {true, false})
      for (int s = 0; s < 4; ++s)
        e.Rect(QLatin1String(states[s]) + (up ? QLatin1String("upbuttonrect") : QLatin1String("downbuttonrect")),
               button(up, s));
    e.Bool(Key("buttonstransparent"), false);
  };
}

SkinEntryFunction ScrollBar(bool vertical) {
  return [vertical](SkinEntryBuilder& e) {
    const int t = 14, len = 56;
    const int w = vertical ? t : len, h = vertical ? len : t;
    const TRect back = e.Piece(w, h, [vertical](QPainter& p, const QRectF& r) {
      Fill(p, r, QColor(0x20, 0x21, 0x24));
      // The edge line runs along the left side of a vertical bar and along the top of a horizontal
      // one, which is why the margins below reserve one pixel on that side and none on the
      // opposite one.
      if (vertical)
        p.fillRect(QRectF(r.left(), r.top(), 1, r.height()), Border());
      else
        p.fillRect(QRectF(r.left(), r.top(), r.width(), 1), Border());
    });
    // The margins of 16 at the ends cover the 14-pixel buttons and 2 pixels more, which leaves 24
    // of the 56 to stretch.
    if (vertical)
      e.NineSlice(back, 1, t + 2, 0, t + 2);
    else
      e.NineSlice(back, t + 2, 1, t + 2, 0);
    e.Rect(Key("trackarea"), vertical ? TRect(0, t, t, len - t) : TRect(t, 0, len - t, t));
    // "up" moves the position forward: the bottom (right) button; "down" is the top (left) one.
    auto button = [&](bool up, int state) {
      return e.Piece(t, t, [=](QPainter& p, const QRectF& r) {
        if (state == 1) Fill(p, r.adjusted(2, 2, -2, -2), Hover(), 2);
        if (state == 2) Fill(p, r.adjusted(2, 2, -2, -2), Pressed(), 2);
        const Qt::ArrowType arrow =
            vertical ? (up ? Qt::DownArrow : Qt::UpArrow) : (up ? Qt::RightArrow : Qt::LeftArrow);
        Arrow(p, r, arrow, 7, state == 0 ? DimText() : state == 1 ? BrightText() : Accent());
      });
    };
    const char* states[] = {"", "active", "pressed"};
    for (bool up : {true, false})
      for (int s = 0; s < 3; ++s)
        e.Rect(QLatin1String(states[s]) + (up ? QLatin1String("upbuttonrect") : QLatin1String("downbuttonrect")),
               button(up, s));
    auto thumb = [&](const QColor& color) {
      const int tw = vertical ? t : 24, th = vertical ? 24 : t;
      return e.Piece(tw, th, [=](QPainter& p, const QRectF& r) {
        Fill(p, vertical ? r.adjusted(3, 0, -3, 0) : r.adjusted(0, 3, 0, -3), color, 3);
      });
    };
    e.Rect(Key("thumbrect"), thumb(Hover()));
    e.Rect(Key("activethumbrect"), thumb(Light()));
    e.Rect(Key("pressedthumbrect"), thumb(DimText()));
    e.Int(Key("thumboffset1"), 4);
    e.Int(Key("thumboffset2"), 4);
    e.Bool(Key("thumbtransparent"), false);
  };
}

SkinEntryFunction Splitter(bool vertical) {
  return [vertical](SkinEntryBuilder& e) {
    const int w = vertical ? 5 : 30, h = vertical ? 30 : 5;
    e.NineSlice(e.Piece(w, h, [](QPainter& p, const QRectF& r) { Fill(p, r, Window()); }), 1, 1, 1, 1);
    e.Rect(Key("gripperrect"), e.Piece(vertical ? 5 : 20, vertical ? 20 : 5, [vertical](QPainter& p, const QRectF& r) {
      Grip(p, r, !vertical, 4, Light());
    }));
    e.Bool(Key("grippertransparent"), false);
  };
}

SkinEntryFunction Gauge(bool vertical) {
  return [vertical](SkinEntryBuilder& e) {
    const int w = vertical ? 14 : 40, h = vertical ? 40 : 14;
    e.NineSlice(e.Piece(w, h, [](QPainter& p, const QRectF& r) { SkinArt::Sunken(p, r, Field(), 3); }), 4, 4, 4, 4);
    // Leaves 2 pixels around, so the area of a horizontal gauge is 36 by 10, the size of the
    // progress piece below. The two are written out separately and have to be changed together.
    e.Rect(Key("progressarea"), {2, 2, w - 2, h - 2});
    const int pw = vertical ? 10 : 36, ph = vertical ? 36 : 10;
    e.Rect(Key("progressrect"), e.Piece(pw, ph, [vertical](QPainter& p, const QRectF& r) {
      // In both cases the gradient runs across the bar, not along it, so a longer bar keeps the
      // same shading.
      if (vertical)
        HorizontalGradient(p, r, Stops({AccentDark(), Accent(), AccentDark()}), 2);
      else
        VerticalGradient(p, r, Stops({Accent(), AccentDark()}), 2);
    }));
    e.Point(Key("progressltpoint"), {3, 3});
    e.Point(Key("progressrbpoint"), {pw - 3, ph - 3});
    e.Int(Key("beginoffset"), 0);
    e.Int(Key("endoffset"), 0);
    e.Bool(Key("vertical"), vertical);
    e.Font(kFontName, 11, {}, BrightText());
  };
}

// ---------------------------------------------------------------------------------------------------------------
// Labels, bevels, roll-up panels and the kept-keys types

SkinEntryFunction Label(bool status) {
  return [status](SkinEntryBuilder& e) {
    e.NineSlice(e.Piece(16, 16, [status](QPainter& p, const QRectF& r) {
      // A plain label leaves its piece unpainted, but the piece is still made and sliced, so both
      // kinds of label have the same keys.
      if (status) SkinArt::Sunken(p, r, Face().darker(110), 0, Shadow());
    }), 2, 2, 2, 2);
    e.Font(kFontName, kFontHeight, {}, Text());
    e.Color(Key("disabledfontcolor"), DimText());
  };
}

SkinEntryFunction StdLabel(int height, const QColor& color) {
  // Text keys alone, with no picture. The colour is captured by value: the parameter refers to a
  // temporary in PackRows that is gone by the time the function runs.
  return [height, color](SkinEntryBuilder& e) {
    e.Font(kFontName, height, {}, color);
    e.Color(Key("activefontcolor"), BrightText());
    e.Color(Key("disabledfontcolor"), DimText());
  };
}

SkinEntryFunction Bevel(const QColor& dark, const QColor& light) {
  return [dark, light](SkinEntryBuilder& e) {
    e.NineSlice(e.Piece(4, 4, [](QPainter&, const QRectF&) {}), 1, 1, 1, 1);
    e.Color(Key("lightcolor"), light);
    e.Color(Key("darkcolor"), dark);
    e.Rect(Key("dividerrect"), e.Piece(8, 2, [=](QPainter& p, const QRectF& r) {
      p.fillRect(QRectF(r.left(), r.top(), r.width(), 1), dark);
      p.fillRect(QRectF(r.left(), r.top() + 1, r.width(), 1), light);
    }));
    e.Rect(Key("vertdividerrect"), e.Piece(2, 8, [=](QPainter& p, const QRectF& r) {
      p.fillRect(QRectF(r.left(), r.top(), 1, r.height()), dark);
      p.fillRect(QRectF(r.left() + 1, r.top(), 1, r.height()), light);
    }));
  };
}

struct ExPanelLook {
  QColor Body = Face();
  bool NoPad = false;
};

SkinEntryFunction ExPanel(ExPanelLook look) {
  return [look](SkinEntryBuilder& e) {
    // captionHeight is used for the strips, the lower caption point and the captionheight key, so
    // the values agree when it is changed here.
    const int w = 40, h = 40, captionHeight = 22;
    // The padless panel has no border of its own: its contents reach its edges.
    const TRect body = e.Piece(w, h, [look](QPainter& p, const QRectF& r) {
      if (look.NoPad)
        Fill(p, r, look.Body);
      else
        Surface(p, r, look.Body, look.Body, Shadow(), 0);
    });
    e.NineSlice(body, 1, 1, 1, 1);
    if (look.NoPad) e.Rect(Key("clientrect"), {0, 0, w, h});
    auto strip = [&](bool rolled) {
      return e.Piece(w, captionHeight, [rolled](QPainter& p, const QRectF& r) {
        Surface(p, r, Raised(), Raised().darker(112), Shadow(), 0, Light());
        if (!rolled) p.fillRect(QRectF(r.left(), r.bottom() - 1, r.width(), 1), Border());
      });
    };
    e.Rect(Key("captionrect"), strip(false));
    e.Point(Key("captionltpoint"), {3, 3});
    e.Point(Key("captionrbpoint"), {w - 3, captionHeight - 3});
    e.Rect(Key("rolledskinrect"), strip(true));
    auto glyph = [&](Qt::ArrowType arrow, const QColor& color) {
      return e.Piece(12, 12, [=](QPainter& p, const QRectF& r) { Arrow(p, r, arrow, 8, color); });
    };
    // Expanded panels show the arrow that rolls them up; rolled-up ones the arrow that restores them.
    e.Rect(Key("rollbuttonrect"), glyph(Qt::DownArrow, DimText().lighter(130)));
    e.Rect(Key("activerollbuttonrect"), glyph(Qt::DownArrow, BrightText()));
    e.Rect(Key("restorebuttonrect"), glyph(Qt::RightArrow, DimText().lighter(130)));
    e.Rect(Key("activerestorebuttonrect"), glyph(Qt::RightArrow, BrightText()));
    e.Bool(Key("buttonstransparent"), false);
    e.Int(Key("captionheight"), captionHeight);
    e.Font(kFontName, kFontHeight, fsBold, Text());
    e.Color(Key("disabledfontcolor"), DimText());
  };
}

// Writes the frame and nothing else, so these entries have no font or caption keys. The margin is
// fixed at 2 and does not follow the look's radius, which is 0 for the looks passed in below.
SkinEntryFunction Plain(PanelLook look) {
  return [look](SkinEntryBuilder& e) {
    e.NineSlice(e.Piece(16, 16, [look](QPainter& p, const QRectF& r) { PanelFace(p, r, look); }), 2, 2, 2, 2);
  };
}

// ---------------------------------------------------------------------------------------------------------------

PanelLook Look(QColor fill, QColor border = Shadow()) {
  PanelLook l;
  l.Fill = fill;
  l.Border = border;
  return l;
}

// Builds the looks first and then the table rows of entry name, type and function. The functions
// keep copies of their looks, so the locals may go out of scope when the rows are returned.
// Entries name one another, for example combobox refers to listboxcombo, so renaming a row also
// means changing the functions that mention it.
std::vector<SkinEntryRow> PackRows() {
  ButtonLook medium = ButtonLook::Medium();
  ButtonLook toolMedium = ButtonLook::Tool(16);
  ButtonLook big = ButtonLook::Tool(32);
  ButtonLook combo;
  combo.Width = 17, combo.Height = 20, combo.Glyph = Qt::DownArrow;
  ButtonLook spin;
  spin.Width = 15, spin.Height = 11, spin.Radius = 2, spin.FontHeight = 10;
  ButtonLook header;
  header.Header = true, header.Height = 20, header.Radius = 1;
  ButtonLook menuItem = ButtonLook::Tool(20);
  ButtonLook first, middle, last;
  first.Segment = 1, middle.Segment = 2, last.Segment = 3;
  ButtonLook gray = ButtonLook::Tool(22);
  gray.Base = Raised();
  ButtonLook primary;
  primary.Primary = true;
  ButtonLook small = medium;
  small.Width = 18;
  ButtonLook left, right;
  left.Glyph = Qt::LeftArrow, right.Glyph = Qt::RightArrow;
  left.Width = right.Width = 16;
  ButtonLook bigPrimary = primary;
  bigPrimary.Height = 28, bigPrimary.Width = 32;

  PanelLook toolPanel = Look(Face());
  toolPanel.Highlight = Light().darker(140);
  PanelLook gradient = Look(Raised());
  gradient.GradientTo = Face();
  PanelLook group;
  group.Group = true;
  PanelLook flat = Look(Face(), QColor(0x24, 0x25, 0x27));
  PanelLook invert = Look(Field());
  PanelLook pressed;
  pressed.Sunken = true, pressed.Fill = Pressed();
  PanelLook noBorder;
  noBorder.NoBorder = true;
  PanelLook dark = Look(Window());
  PanelLook tips = Look(QColor(0x2a, 0x33, 0x3d), QColor(0x3a, 0x4a, 0x5c));
  PanelLook blackBar = Look(QColor(0x12, 0x12, 0x13), Border());
  PanelLook midBar = Look(QColor(0x26, 0x27, 0x2a));
  midBar.GradientTo = QColor(0x1d, 0x1e, 0x20);

  // An empty track stands for contrast here, not for a plain groove: the lambda sets Contrast when
  // it gets no colours. That is what the contrast row of the gradients table relies on.
  auto slider = [](const QList<QColor>& track, bool automatic) {
    SliderLook l;
    l.Track = track.isEmpty() ? QList<QPair<double, QColor>>() : Stops(track);
    l.Contrast = track.isEmpty();
    l.TrackHeight = 6;
    l.Automatic = automatic;
    return Slider(l);
  };
  const QColor black(0x0c, 0x0c, 0x0c), white(0xf0, 0xf0, 0xf0), grey(0x80, 0x80, 0x80);
  const QColor blue(0x3f, 0x6f, 0xd8), yellow(0xe0, 0xc8, 0x40), green(0x48, 0xb0, 0x50), magenta(0xc0, 0x48, 0xb8);
  const QColor cyan(0x40, 0xb8, 0xc8), red(0xd0, 0x48, 0x40);
  SliderLook plain;
  SliderLook plainAuto;
  plainAuto.Automatic = true;
  // The underscore keeps the name apart from the colour grey above.
  SliderLook grey_;
  grey_.Groove = Raised().darker(130);
  SliderLook player;
  player.TrackHeight = 3;
  player.Height = 14;

  struct Gradient {
    const char* name;
    QList<QColor> track;
  };
  // The adjustment sliders' tracks show what moving the thumb does to the picture.
  const Gradient gradients[] = {
      {"yellowblue", {yellow, grey, blue}},
      {"greenmagenta", {green, grey, magenta}},
      {"blackwhite", {black, white}},
      {"whiteblack", {white, black}},
      {"blacks", {black, grey}},
      {"contrast", {}},  // drawn as contrast, not as a gradient
      {"cyanred", {cyan, grey, red}},
      {"magentagreen", {magenta, grey, green}},
      {"saturation", {grey, QColor(0xd8, 0x60, 0x40), QColor(0x40, 0xa0, 0xe0)}},
      {"temperature", {blue, grey, yellow}},
  };

  std::vector<SkinEntryRow> rows = {
      // buttons
      {"button", "button", Button()},
      {"toolbutton", "button", Button(ButtonLook::Tool())},
      {"resizebutton", "button", Button()},
      {"bigtoolbutton", "button", Button(big)},
      {"resizetoolbutton", "button", Button(ButtonLook::Tool())},
      {"vtracktoolbutton", "button", Button(ButtonLook::Tool(16))},
      {"htracktoolbutton", "button", Button(ButtonLook::Tool(16))},
      {"combobutton", "button", Button(combo)},
      {"menuitembutton", "button", Button(menuItem)},
      {"listheader", "button", Button(header)},
      {"spineditbutton", "button", Button(spin)},
      {"AcorFirstButton", "button", Button(first)},
      {"AcorMidButton", "button", Button(middle)},
      {"AcorLastButton", "button", Button(last)},
      {"graytoolbarbutton", "button", Button(gray)},
      {"blacktoolbarbutton", "button", Button(ButtonLook::Tool())},
      {"timeline_button", "button", Button(small)},
      {"rb_bigbutton", "button", Button(bigPrimary)},
      {"rb_button", "button", Button(primary)},
      {"button_bl", "button", Button(primary)},
      {"bedit_button", "button", Button(small)},
      {"leftArrowbutton", "button", Button(left)},
      {"rightArrowbutton", "button", Button(right)},
      {"button_medium", "button", Button(medium)},
      {"toolbutton_medium", "button", Button(toolMedium)},
      // panels
      {"toolpanel", "panel", Panel(toolPanel)},
      {"panel_gradient", "panel", Panel(gradient)},
      {"groupbox", "panel", Panel(group)},
      {"statusbar", "panel", Panel(Look(Face().darker(110)))},
      {"bigtoolpanel", "panel", Panel(toolPanel)},
      {"resizetoolpanel", "panel", Panel(toolPanel)},
      {"groupbox2", "panel", Panel(group)},
      {"panelinvert", "panel", Panel(invert)},
      {"flatpanel", "panel", Panel(flat)},
      {"pressedpanel", "panel", Panel(pressed)},
      {"graytoolbar", "panel", Panel(Look(Raised()))},
      {"blacktoolbar", "panel", Panel(blackBar)},
      {"bmid_toolbar_bg", "panel", Panel(midBar)},
      {"bmid_toolbar", "panel", Panel(midBar)},
      {"grouppanel", "panel", Panel(group)},
      {"rb_groupbox", "panel", Panel(group)},
      {"rb_panel", "panel", Panel(Look(Face()))},
      {"tipspanel", "panel", Panel(tips)},
      {"navPanel", "panel", Panel(dark)},
      {"panel_middle", "panel", Panel(Look(QColor(0x27, 0x28, 0x2b)))},
      {"panel_dark", "panel", Panel(dark)},
      {"panel_medium", "panel", Panel(Look(QColor(0x30, 0x31, 0x35)))},
      {"panel", "panel", Panel(Look(Face()))},
      {"panel_control", "panel", Panel(noBorder)},
      // check boxes and radio buttons
      {"checkbox", "checkradio", CheckRadio(false)},
      {"radiobox", "checkradio", CheckRadio(true)},
      {"rb_checkbox", "checkradio", CheckRadio(false)},
      {"checkboxGray", "checkradio", CheckRadio(false, 14, true)},
      {"radiobox_medium", "checkradio", CheckRadio(true, 12)},
      {"checkbox_medium", "checkradio", CheckRadio(false, 12)},
      // sliders
      {"slider", "slider", Slider(plain)},
      {"rb_slider", "slider", Slider(plain)},
      {"player_slider", "slider", Slider(player)},
      {"sliderGrey", "slider", Slider(grey_)},
      {"slider_medium", "slider", Slider(plain)},
      {"slider_A_medium", "slider", Slider(plainAuto)},
  };
  // The ten gradients give ten entries here and ten more in the next loop, named for example
  // slider_yellowblue_medium and slider_A_yellowblue_medium. The second set differs by the
  // automatic mark on the thumb. A new gradient therefore adds two entries.
  for (const Gradient& g : gradients)
    rows.push_back({QStringLiteral("slider_%1_medium").arg(QLatin1String(g.name)), QStringLiteral("slider"),
                    slider(g.track, false)});
  for (const Gradient& g : gradients)
    rows.push_back({QStringLiteral("slider_A_%1_medium").arg(QLatin1String(g.name)), QStringLiteral("slider"),
                    slider(g.track, true)});

  FieldLook mediumField;
  mediumField.Height = 18, mediumField.FontHeight = 11;
  FieldLook grayField;
  grayField.Fill = Raised().darker(120);
  FieldLook statusField;
  statusField.Height = 18;

  const std::vector<SkinEntryRow> more = {
      // edits
      {"edit", "edit", Edit()},
      {"buttonedit", "edit", Edit({}, true)},
      {"statusedit", "edit", Edit(statusField)},
      {"statusbuttonedit", "edit", Edit(statusField, true)},
      {"editGrey", "edit", Edit(grayField)},
      {"edit_medium", "edit", Edit(mediumField)},
      // combo boxes and lists
      {"combobox", "combobox", ComboBox()},
      {"captioncombobox", "combobox", ComboBox()},
      {"statuscombobox", "combobox", ComboBox(18)},
      {"rb_combobox", "combobox", ComboBox()},
      {"combobox_medium", "combobox", ComboBox(18)},
      {"listbox", "listbox", ListBox(false)},
      {"captionlistbox", "listbox", ListBox(false)},
      {"listboxcombo", "listbox", ListBox(true)},
      {"listboxHitems", "listbox", ListBox(false)},
      {"checklistbox", "checklistbox", ListBox(false, true)},
      {"captionchecklistbox", "checklistbox", ListBox(false, true)},
      // tabs and up-down buttons
      {"tab", "tab", Tab(false)},
      {"tabdown", "tab", Tab(true)},
      {"pagedown", "tab", Tab(true)},
      {"TabControl", "tab", Tab(false)},
      {"rb_tab", "tab", Tab(false)},
      {"vupdown", "updown", UpDown(true, 15)},
      {"hupdown", "updown", UpDown(false, 15)},
      {"tabupdown", "updown", UpDown(false, 18)},
      // gauges and track bars
      {"gauge", "gauge", Gauge(false)},
      {"vgauge", "gauge", Gauge(true)},
      {"statusgauge", "gauge", Gauge(false)},
      {"splashgauge", "gauge", Gauge(false)},
      {"trackbar", "trackbar", TrackBar(20)},
      {"htrackbar", "trackbar", TrackBar(20)},
      {"htrackbar_medium", "trackbar", TrackBar(16)},
      // scroll bars and splitters
      {"hscrollbar", "scrollbar", ScrollBar(false)},
      {"vscrollbar", "scrollbar", ScrollBar(true)},
      {"bothhscrollbar", "scrollbar", ScrollBar(false)},
      {"vsplitter", "splitter", Splitter(true)},
      {"hsplitter", "splitter", Splitter(false)},
      // labels
      {"label", "label", Label(false)},
      {"statuspanel", "label", Label(true)},
      {"stdlabel", "stdlabel", StdLabel(kFontHeight, Text())},
      {"rb_stdlabel", "stdlabel", StdLabel(kFontHeight, Text())},
      {"stdlabel_medium", "stdlabel", StdLabel(11, Text())},
      // menu buttons
      {"toolmenubutton", "menubutton", MenuButton(ButtonLook::Tool())},
      {"toolmenutrackbutton", "menubutton", MenuButton(ButtonLook::Tool())},
      {"bigtoolmenubutton", "menubutton", MenuButton(big)},
      {"bigtoolmenutrackbutton", "menubutton", MenuButton(big)},
      // spin edits and bevels
      {"spinedit", "spinedit", SpinEdit()},
      {"statusspinedit", "spinedit", SpinEdit(statusField)},
      {"bevel", "bevel", Bevel(Shadow(), QColor(0x3a, 0x3c, 0x40))},
      {"bevelGray", "bevel", Bevel(QColor(0x50, 0x52, 0x56), QColor(0x70, 0x72, 0x76))},
      // one entry each
      {"grid", "grid", Plain(invert)},
      {"memo", "memo", Memo()},
      {"controlbar", "controlbar", Plain(toolPanel)},
      {"mainmenubar", "mainmenubar", Plain(Look(Face()))},
      {"scrollbox", "scrollbox", Plain(invert)},
      {"treeview", "treeview", ViewFrame(false)},
      {"listview", "listview", ViewFrame(true)},
      {"richedit", "richedit", RichEdit()},
      // roll-up panels
      {"expanel", "expanel", ExPanel({})},
      {"expanel_whitebg", "expanel", ExPanel({Field(), false})},
      {"expanel_nopad", "expanel", ExPanel({Face(), true})},
  };
  rows.insert(rows.end(), more.begin(), more.end());
  return rows;
}

}  // namespace

// The rows go to the generator together with the name of their picture; AddForm, AddHint and
// AddPopupMenu name the same one for the global sections.
void AddPackEntries(SkinGenerator& generator) { generator.AddEntries(QStringLiteral("pack.png"), PackRows()); }
