#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "platform/Color.h"
#include "platform/Geometry.h"
#include "platform/skin/SkinFont.h"

enum TJIXAlignText : int { altLeft = 0, altRight, altCenter, altWidth };

// The font a piece of marked-up text is drawn in.
struct MarkupFont {
  TFontStyles Style;
  TColor Color = clBlack;
  int Height = 14;
  friend bool operator==(const MarkupFont&, const MarkupFont&) = default;
};

// One link of the text: where its target and its shown text lie in the whole text.
struct MarkupLink {
  int TargetStart = 0, TargetEnd = 0;
  int TextStart = 0, TextEnd = -1;
  QString Target;
  QString LinkText;  // the shown words, tags left out
};

// One piece of a link on one line, in label coordinates.
struct MarkupLinkArea {
  TRect Rect;
  int Link = -1;
};

// One wrapped line: a piece of the text, tags included.
struct OneString {
  QString Text;
  int Width = 0;
  int Words = 0;
  int Start = 0;
};

// The markup state: styles, colours and font heights that tags change while the text is drawn.
struct MarkupState {
  TFontStyles TextStyle;
  TColor TextColor = clBlack;
  int TextHeight = 14;
  TFontStyles LinkNormalStyle;
  TColor LinkNormalColor = clBlue;
  TFontStyles LinkActiveStyle;
  TColor LinkActiveColor = clRed;
};

// Measures text for the layout; the label measures with real fonts, tests with fixed widths.
class MarkupMetrics {
 public:
  virtual ~MarkupMetrics() = default;
  virtual int Width(const QString& text, const MarkupFont& font) const = 0;
  virtual int LineHeight(const MarkupFont& font) const = 0;
};

// Reads the label's markup: wraps the text into lines by pixel width and walks the lines through the tag grammar,
// handing every text run with its font and place to a drawing function and recording the links and their areas.
// Styles and colours flow from line to line; a link that wraps gets one area per line.
class MarkupLayout {
 public:
  using DrawRun = std::function<void(const QString& run, const TRect& rect, const MarkupFont& font)>;
  // Kind 0 the text font, 1 the link normal font, 2 the link active font, from the skin.
  using LoadFont = std::function<void(int kind, MarkupState& state)>;

  // The wrapped lines of text for a width; with oneLine, or without any blank, the whole text is one line.
  static std::vector<OneString> CreateStringList(const QString& text, int width, bool oneLine,
                                                 const MarkupMetrics& metrics, const MarkupFont& textFont);
  // A colour value as the class library reads integers: decimal, "$" or "0x" hexadecimal, else 0.
  static TColor ColorValue(const QString& value);
  // The text without its tags: what the label shows of it.
  static QString VisibleText(const QString& text);

  // Lays the whole text out over width and draws it through draw (which may be empty).
  void Build(const QString& text, int width, TJIXAlignText align, bool oneLine, int hoveredLink,
             const MarkupMetrics& metrics, const DrawRun& draw, const LoadFont& loadFont = {});

  const std::vector<MarkupLink>& Links() const { return m_links; }
  const std::vector<MarkupLinkArea>& Areas() const { return m_areas; }
  int LineCount() const { return m_lineCount; }
  int LineHeight() const { return m_lineHeight; }
  // The font in effect when the drawing ended.
  const MarkupFont& FinalFont() const { return m_current; }
  // The link whose area holds the point, the first area in order winning; -1 for none.
  int HitTest(int x, int y) const;

 private:
  void DrawOneString(const OneString& line, int top, int bottom);
  int ReadTag(const QString& line, int p, int lineStart, int top, int bottom);
  void ApplyTextFont();
  void ApplyLinkNormalFont();
  void ApplyLinkActiveFont();
  void OpenLink(const QString& target, int targetStart, int textStart, int top, int bottom);
  void CloseLink(int textEnd);

  MarkupState m_state;
  MarkupFont m_current;
  bool m_insideLink = false;
  int m_linkCounter = -1;
  int m_hovered = -1;
  int m_width = 0;
  int m_x = 0;
  TJIXAlignText m_align = altLeft;
  int m_lineCount = 0;
  int m_lineHeight = 0;
  QString m_text;
  const MarkupMetrics* m_metrics = nullptr;
  DrawRun m_draw;
  LoadFont m_loadFont;
  std::vector<MarkupLink> m_links;
  std::vector<MarkupLinkArea> m_areas;
};
