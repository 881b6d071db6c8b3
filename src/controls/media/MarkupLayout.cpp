/*
 * Turns marked-up label text into positioned text runs and clickable link areas. Build resets all
 * state, has CreateStringList cut the text into lines, then passes each line to DrawOneString,
 * which alternates between ReadTag for tags and the draw callback for plain runs. Tags edit
 * m_state, while m_current is the font actually in effect and changes only through the Apply
 * functions. Fonts, the open link and the link counter carry over from one line to the next, so
 * lines must be walked in order. HitTest reads the areas the latest Build left behind.
 */
#include "controls/media/MarkupLayout.h"

#include <algorithm>

namespace {

const QString kBreak = QStringLiteral("<br>");
const QString kLineHeightSample = QStringLiteral("qW1T_yd");

// Where a tag starting at i ends (the index after its ">"), or -1 when i starts no tag. A tag is a "<" followed by
// a letter or "~", not preceded by another "<", up to the next ">".
int TagEnd(const QString& text, int i) {
  if (text.at(i) != u'<' || i + 1 >= text.size()) return -1;
  // In "<<b>" the second "<" is therefore no tag start for wrapping and for VisibleText.
  if (i > 0 && text.at(i - 1) == u'<') return -1;
  const QChar next = text.at(i + 1);
  if (!next.isLetter() && next != u'~') return -1;
  const int close = static_cast<int>(text.indexOf(u'>', i + 1));
  return close < 0 ? -1 : close + 1;
}

}  // namespace

TColor MarkupLayout::ColorValue(const QString& value) {
  const QString v = value.trimmed();
  bool ok = false;
  qlonglong n = 0;
  if (v.startsWith(u'$')) n = v.mid(1).toLongLong(&ok, 16);
  else if (v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) n = v.mid(2).toLongLong(&ok, 16);
  else n = v.toLongLong(&ok, 10);
  // The range spans both the signed and the unsigned 32-bit numbers, so "-1" and "$FFFFFFFF" both
  // pass. Text that does not parse, and numbers outside the range, give 0.
  if (!ok || n < INT_MIN || n > UINT_MAX) return 0;
  return static_cast<TColor>(n);
}

QString MarkupLayout::VisibleText(const QString& text) {
  QString visible;
  for (int i = 0; i < text.size();) {
    const int end = TagEnd(text, i);
    if (end > 0) {
      i = end;
      continue;
    }
    visible += text.at(i++);
  }
  return visible;
}

// Scans character by character and collects the letters of the current word without its tags, so
// only shown characters count towards the width, while each line's Text keeps the tags for
// ReadTag. With 10 pixels per character and width 100, "aaaa bbbb cccc" gives three lines starting
// at 0, 5 and 10, because two words need 50 + 50 and the limit is 98.
std::vector<OneString> MarkupLayout::CreateStringList(const QString& text, int width, bool oneLine,
                                                      const MarkupMetrics& metrics, const MarkupFont& textFont) {
  std::vector<OneString> lines;
  if (oneLine || !text.contains(u' ')) {
    lines.push_back({text, metrics.Width(text, textFont), 0, 0});
    return lines;
  }
  const int blank = metrics.Width(QStringLiteral(" "), textFont);
  const int n = static_cast<int>(text.size());
  int lineStart = 0, lineWidth = 0, words = 0;
  int wordStart = 0;
  QString word;
  // Start is stored with each line because ReadTag needs it to turn positions in the line into
  // positions in the whole text.
  auto endLine = [&](int end, int nextStart) {
    lines.push_back({text.mid(lineStart, end - lineStart), lineWidth, words, lineStart});
    lineStart = nextStart;
    lineWidth = 0;
    words = 0;
  };
  // The loop runs one step past the last character so that the end of the text closes the last
  // word just as a blank does.
  for (int i = 0; i <= n; ++i) {
    const bool atEnd = i == n;
    if (!atEnd && text.at(i) == u'<') {
      const int end = TagEnd(text, i);
      if (end > 0) {
        // A break with fewer than two characters after it ends no line and is passed over like
        // other tags: in "a b<br>c" only one character follows, in "a b<br>cd" the line ends.
        const bool isBreak = text.mid(i, 4) == kBreak && n - end >= 2;
        if (isBreak) {
          // A word ending at a break joins the line whatever its width; the line ends after the break.
          lineWidth += metrics.Width(word, textFont) + blank;
          ++words;
          endLine(end, end);
          word.clear();
          wordStart = end;
        }
        // The loop's own increment then lands on the first character after the tag. Skipping the
        // tag whole also keeps blanks inside it, as in a link target, from splitting a line.
        i = end - 1;
        continue;
      }
    }
    if (!atEnd && text.at(i) != u' ') {
      word += text.at(i);
      continue;
    }
    const int w = metrics.Width(word, textFont);
    // Each word is charged with a blank after it, the last one too, so a line's Width is one blank
    // more than its words and the blanks between them.
    if (lineWidth + w + blank < width - 2) {
      lineWidth += w + blank;
      ++words;
    } else if (words > 0) {
      // The word begins the next line and is measured again there.
      endLine(wordStart - 1, wordStart);
      // Since words is above 0, a blank stands just before wordStart; it belongs to neither line.
      // The increment resumes the scan at the word itself, now with words at 0, so the same word
      // cannot be sent back a second time.
      i = wordStart - 1;
      word.clear();
      continue;
    } else {
      // A word too wide for an empty line gets a line of its own and is not split. At the end of
      // the text the push after the loop adds that line instead.
      lineWidth = w + blank;
      words = 1;
      if (!atEnd) endLine(i, i + 1);
    }
    word.clear();
    wordStart = i + 1;
  }
  if (lineStart < n || lines.empty()) lines.push_back({text.mid(lineStart), lineWidth, words, lineStart});
  return lines;
}

// Copies the text part of m_state into the font in effect. Changes to m_state show only after one
// of these three functions has run.
void MarkupLayout::ApplyTextFont() { m_current = {m_state.TextStyle, m_state.TextColor, m_state.TextHeight}; }
// Links have no height of their own and share the text height.
void MarkupLayout::ApplyLinkNormalFont() {
  m_current = {m_state.LinkNormalStyle, m_state.LinkNormalColor, m_state.TextHeight};
}
void MarkupLayout::ApplyLinkActiveFont() {
  m_current = {m_state.LinkActiveStyle, m_state.LinkActiveColor, m_state.TextHeight};
}

void MarkupLayout::Build(const QString& text, int width, TJIXAlignText align, bool oneLine, int hoveredLink,
                         const MarkupMetrics& metrics, const DrawRun& draw, const LoadFont& loadFont) {
  m_state = MarkupState();
  m_text = text;
  m_width = width;
  m_align = align;
  m_hovered = hoveredLink;
  m_metrics = &metrics;
  m_draw = draw;
  m_loadFont = loadFont;
  if (m_loadFont) {
    // The callback fills m_state before the first ApplyTextFont, so fonts from the skin replace
    // the defaults of MarkupState from the first run on.
    for (int kind = 0; kind < 3; ++kind) m_loadFont(kind, m_state);
  }
  ApplyTextFont();
  m_links.clear();
  m_areas.clear();
  m_insideLink = false;
  // Kept equal to the index of the newest entry in m_links: OpenLink adds a link and raises the
  // counter together.
  m_linkCounter = -1;

  // A copy, because m_current changes while the lines are drawn. Wrapping and line height both
  // rest on this opening font, so style tags further on do not move the line ends, and all lines
  // are equally high.
  const MarkupFont textFont = m_current;
  const std::vector<OneString> lines = CreateStringList(text, width, oneLine, metrics, textFont);
  m_lineHeight = metrics.LineHeight(textFont);
  m_lineCount = static_cast<int>(lines.size());
  for (int k = 0; k < m_lineCount; ++k) DrawOneString(lines[static_cast<std::size_t>(k)], k * m_lineHeight,
                                                      (k + 1) * m_lineHeight);
  // The metrics object belongs to the caller, so the pointer is kept only while Build runs. Links,
  // areas and m_current stay for the accessors and HitTest.
  m_metrics = nullptr;
  m_draw = nullptr;
}

void MarkupLayout::DrawOneString(const OneString& line, int top, int bottom) {
  // Places the line by its measured Width: a line of 50 in a width of 100 starts at 50 for right
  // and 25 for centre. altWidth takes the default and starts at the left.
  switch (m_align) {
    case altRight: m_x = m_width - line.Width; break;
    case altCenter: m_x = (m_width - line.Width) / 2; break;
    default: m_x = 0; break;
  }
  // A link still open from the line above gets a new area here, with no width yet; its right edge
  // is set by CloseLink or at the end of this line.
  if (m_insideLink && !m_links.empty())
    m_areas.push_back({TRect(m_x, top, m_x, bottom), static_cast<int>(m_links.size()) - 1});
  const QString& s = line.Text;
  const int n = static_cast<int>(s.size());
  for (int p = 0; p < n;) {
    const int next = s.at(p) == u'<' ? ReadTag(s, p, line.Start, top, bottom) : -1;
    if (next > p) {
      p = next;
      continue;
    }
    // A text run, up to the next "<". A "<" that starts no known tag is shown as it stands.
    int end = static_cast<int>(s.indexOf(u'<', p + 1));
    if (end < 0) end = n;
    const QString run = s.mid(p, end - p);
    const int w = m_metrics->Width(run, m_current);
    if (m_draw) m_draw(run, TRect(m_x, top, m_x + w, bottom), m_current);
    m_x += w;
    p = end;
  }
  // The link goes on past this line, so its area here ends where the drawing stopped.
  if (m_insideLink && !m_areas.empty()) m_areas.back().Rect.Right = m_x;
}

// The positions count from the start of the whole text, not of the line. In "see <l=abc>here<~l>",
// kept on one line, the target spans 7 to 10 and the text 11 to 15.
void MarkupLayout::OpenLink(const QString& target, int targetStart, int textStart, int top, int bottom) {
  m_insideLink = true;
  MarkupLink link;
  link.Target = target;
  link.TargetStart = targetStart;
  link.TargetEnd = targetStart + static_cast<int>(target.size());
  link.TextStart = textStart;
  m_links.push_back(link);
  ++m_linkCounter;
  if (m_linkCounter == m_hovered) ApplyLinkActiveFont();
  else ApplyLinkNormalFont();
  m_areas.push_back({TRect(m_x, top, m_x, bottom), m_linkCounter});
}

// Needs an open link, which ReadTag checks before the call. The shown words are cut from m_text
// rather than from the line, so a link that wraps gets its full text. A link never closed keeps
// TextEnd at -1 and an empty LinkText.
void MarkupLayout::CloseLink(int textEnd) {
  MarkupLink& link = m_links.back();
  link.TextEnd = textEnd;
  link.LinkText = VisibleText(m_text.mid(link.TextStart, textEnd - link.TextStart));
  if (!m_areas.empty()) m_areas.back().Rect.Right = m_x;
  m_insideLink = false;
  ApplyTextFont();
}

// Reads the tag at p of a line; the position after it, or -1 when no tag applies there.
int MarkupLayout::ReadTag(const QString& s, int p, int lineStart, int top, int bottom) {
  auto at = [&](const char* literal) { return s.mid(p).startsWith(QLatin1String(literal)); };
  // Tags change m_state at once, but the font in effect only when it is of the tag's kind. A "<b>"
  // inside a link thus shows after the link closes, and "<lnb>" outside a link waits for the next
  // link that is not hovered.
  const bool inLink = m_insideLink;
  const bool hoveredLink = inLink && m_linkCounter == m_hovered;
  auto textFont = [&] {
    if (!inLink) ApplyTextFont();
  };
  auto normalFont = [&] {
    if (inLink && !hoveredLink) ApplyLinkNormalFont();
  };
  auto activeFont = [&] {
    if (hoveredLink) ApplyLinkActiveFont();
  };
  // The value of a colour tag runs to the first ">"; without one it is empty and reading goes on after the "=".
  auto colourTag = [&](int literalLength, TColor& colour) {
    const int valueStart = p + literalLength;
    const int close = static_cast<int>(s.indexOf(u'>', valueStart));
    colour = close < 0 ? 0 : ColorValue(s.mid(valueStart, close - valueStart));
    return close < 0 ? valueStart : close + 1;
  };
  struct StyleTag {
    const char* literal;
    // Selects which of the three style sets in m_state the tag changes.
    TFontStyles MarkupState::*styles;
    TFontStyle style;
    bool add;
    int font;  // 0 text, 1 link normal, 2 link active
  };
  // Each literal includes its closing ">", so none is the start of another and the order of the
  // rows does not matter.
  static const StyleTag kStyleTags[] = {
      {"<u>", &MarkupState::TextStyle, fsUnderline, true, 0},
      {"<s>", &MarkupState::TextStyle, fsStrikeOut, true, 0},
      {"<b>", &MarkupState::TextStyle, fsBold, true, 0},
      {"<i>", &MarkupState::TextStyle, fsItalic, true, 0},
      {"<~i>", &MarkupState::TextStyle, fsItalic, false, 0},
      {"<~b>", &MarkupState::TextStyle, fsBold, false, 0},
      {"<lnu>", &MarkupState::LinkNormalStyle, fsUnderline, true, 1},
      {"<lnb>", &MarkupState::LinkNormalStyle, fsBold, true, 1},
      {"<lni>", &MarkupState::LinkNormalStyle, fsItalic, true, 1},
      {"<lns>", &MarkupState::LinkNormalStyle, fsStrikeOut, true, 1},
      {"<~lnb>", &MarkupState::LinkNormalStyle, fsBold, false, 1},
      {"<~lni>", &MarkupState::LinkNormalStyle, fsItalic, false, 1},
      {"<lau>", &MarkupState::LinkActiveStyle, fsUnderline, true, 2},
      {"<las>", &MarkupState::LinkActiveStyle, fsStrikeOut, true, 2},
      {"<lab>", &MarkupState::LinkActiveStyle, fsBold, true, 2},
      {"<lai>", &MarkupState::LinkActiveStyle, fsItalic, true, 2},
      {"<~lab>", &MarkupState::LinkActiveStyle, fsBold, false, 2},
      {"<~lai>", &MarkupState::LinkActiveStyle, fsItalic, false, 2},
      {"<~u>", &MarkupState::TextStyle, fsUnderline, false, 0},
      {"<~s>", &MarkupState::TextStyle, fsStrikeOut, false, 0},
      {"<~lnu>", &MarkupState::LinkNormalStyle, fsUnderline, false, 1},
      {"<~lns>", &MarkupState::LinkNormalStyle, fsStrikeOut, false, 1},
      {"<~lau>", &MarkupState::LinkActiveStyle, fsUnderline, false, 2},
      {"<~las>", &MarkupState::LinkActiveStyle, fsStrikeOut, false, 2},
  };
  auto applyKind = [&](int font) {
    if (font == 0) textFont();
    else if (font == 1) normalFont();
    else activeFont();
  };

  // Nothing is drawn or moved here: CreateStringList has already ended the line after the break,
  // and the tag is still part of that line's text.
  if (at("<br>")) return p + 4;
  for (const StyleTag& tag : kStyleTags) {
    if (!at(tag.literal)) continue;
    TFontStyles& styles = m_state.*(tag.styles);
    styles.setFlag(tag.style, tag.add);
    applyKind(tag.font);
    return p + static_cast<int>(qstrlen(tag.literal));
  }
  // The kinds have the same numbers as in LoadFont and StyleTag. Without a callback the tag only
  // applies the current state again.
  auto skinFont = [&](int kind) {
    if (m_loadFont) m_loadFont(kind, m_state);
    applyKind(kind);
  };
  if (at("<sk>")) {
    skinFont(0);
    return p + 4;
  }
  if (at("<lnsk>")) {
    skinFont(1);
    return p + 6;
  }
  if (at("<lask>")) {
    skinFont(2);
    return p + 6;
  }
  if (at("<c=")) {
    const int next = colourTag(3, m_state.TextColor);
    textFont();
    return next;
  }
  if (at("<lnc=")) {
    const int next = colourTag(5, m_state.LinkNormalColor);
    normalFont();
    return next;
  }
  if (at("<lac=")) {
    const int next = colourTag(5, m_state.LinkActiveColor);
    activeFont();
    return next;
  }
  // Links do not nest: inside an open link this tag is not consumed and is drawn as text. Without
  // a ">" the target takes the rest of the line.
  if (at("<l=") && !inLink) {
    const int close = static_cast<int>(s.indexOf(u'>', p + 3));
    const int targetEnd = close < 0 ? static_cast<int>(s.size()) : close;
    const int next = close < 0 ? targetEnd : close + 1;
    OpenLink(s.mid(p + 3, targetEnd - p - 3), lineStart + p + 3, lineStart + next, top, bottom);
    return next;
  }
  if (at("<~l>") && inLink) {
    CloseLink(lineStart + p);
    return p + 4;
  }
  return -1;
}

// Areas date from the latest Build, so the point must be in the coordinates of that layout. The
// answer is an index into Links().
int MarkupLayout::HitTest(int x, int y) const {
  for (const MarkupLinkArea& area : m_areas)
    if (area.Rect.Contains(TPoint(x, y))) return area.Link;
  return -1;
}
