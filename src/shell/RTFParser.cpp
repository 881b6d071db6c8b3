/*
 * Draws the plain text of an RTF file word by word and reports the height used. DrawFile loads the
 * file, and Parse takes it byte by byte, sending control words through ParseControl and
 * TranslateKeyword and text through ParseChar. OutputChar gathers bytes into a word and draws it
 * at the next blank or paragraph mark, wrapping at the clip width. Groups save and restore the
 * destination and the input state, which is how skipped parts such as font tables end. A nonzero
 * result of the parsing steps is an error code that stops the drawing.
 */
#include "shell/RTFParser.h"

#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QPaintDevice>
#include <limits>
#include <new>

namespace {

constexpr int kMargin = 4;
constexpr int kMaxKeywordLetters = 31;
constexpr std::int64_t kMaxParameter = std::numeric_limits<std::int32_t>::max();

// What a known word does: hand on a character, skip the rest of its group, nothing at all for a
// property, or run a special action.
enum class Kind { Character, Destination, Property, Special };
enum class SpecialAction { Binary, Hex, SkipUnknown };

struct Keyword {
  const char* name;
  Kind kind;
  int value;  // the character handed on, or the special action
};

// Looked up from the first entry to the last, names compared exactly.
constexpr Keyword kKeywords[] = {
    {"b", Kind::Property, 0},        {"u", Kind::Property, 0},        {"i", Kind::Property, 0},
    {"li", Kind::Property, 0},       {"ri", Kind::Property, 0},       {"fi", Kind::Property, 0},
    {"cols", Kind::Property, 0},     {"sbknone", Kind::Property, 0},  {"sbkcol", Kind::Property, 0},
    {"sbkeven", Kind::Property, 0},  {"sbkodd", Kind::Property, 0},   {"sbkpage", Kind::Property, 0},
    {"pgnx", Kind::Property, 0},     {"pgny", Kind::Property, 0},     {"pgndec", Kind::Property, 0},
    {"pgnucrm", Kind::Property, 0},  {"pgnlcrm", Kind::Property, 0},  {"pgnucltr", Kind::Property, 0},
    {"pgnlcltr", Kind::Property, 0}, {"qc", Kind::Property, 0},       {"ql", Kind::Property, 0},
    {"qr", Kind::Property, 0},       {"qj", Kind::Property, 0},       {"paperw", Kind::Property, 0},
    {"paperh", Kind::Property, 0},   {"margl", Kind::Property, 0},    {"margr", Kind::Property, 0},
    {"margt", Kind::Property, 0},    {"margb", Kind::Property, 0},    {"pgnstart", Kind::Property, 0},
    {"facingp", Kind::Property, 0},  {"landscape", Kind::Property, 0},
    {"par", Kind::Character, '\n'},  {"\n", Kind::Character, '\n'},   {"\r", Kind::Character, '\n'},
    {"tab", Kind::Character, '\t'},  {"ldblquote", Kind::Character, '"'}, {"rdblquote", Kind::Character, '"'},
    {"bin", Kind::Special, int(SpecialAction::Binary)},
    {"*", Kind::Special, int(SpecialAction::SkipUnknown)},
    {"'", Kind::Special, int(SpecialAction::Hex)},
    {"author", Kind::Destination, 0},   {"buptim", Kind::Destination, 0},   {"colortbl", Kind::Destination, 0},
    {"comment", Kind::Destination, 0},  {"creatim", Kind::Destination, 0},  {"doccomm", Kind::Destination, 0},
    {"fonttbl", Kind::Destination, 0},  {"footer", Kind::Destination, 0},   {"footerf", Kind::Destination, 0},
    {"footerl", Kind::Destination, 0},  {"footerr", Kind::Destination, 0},  {"footnote", Kind::Destination, 0},
    {"ftncn", Kind::Destination, 0},    {"ftnsep", Kind::Destination, 0},   {"ftnsepc", Kind::Destination, 0},
    {"header", Kind::Destination, 0},   {"headerf", Kind::Destination, 0},  {"headerl", Kind::Destination, 0},
    {"headerr", Kind::Destination, 0},  {"info", Kind::Destination, 0},     {"keywords", Kind::Destination, 0},
    {"operator", Kind::Destination, 0}, {"pict", Kind::Destination, 0},     {"printim", Kind::Destination, 0},
    {"private1", Kind::Destination, 0}, {"revtim", Kind::Destination, 0},   {"rxe", Kind::Destination, 0},
    {"stylesheet", Kind::Destination, 0}, {"subject", Kind::Destination, 0}, {"tc", Kind::Destination, 0},
    {"title", Kind::Destination, 0},    {"txe", Kind::Destination, 0},      {"xe", Kind::Destination, 0},
    {"{", Kind::Character, '{'},        {"}", Kind::Character, '}'},        {"\\", Kind::Character, '\\'},
};
static_assert(std::size(kKeywords) == 77);

// Null means an unknown word, which TranslateKeyword ignores or, after "\*", uses to skip the
// group.
const Keyword* FindKeyword(const QByteArray& name) {
  for (const Keyword& keyword : kKeywords)
    if (name == keyword.name) return &keyword;
  return nullptr;
}

// Plain ASCII tests: bytes of 0x80 and above must count as text in whatever charset the file uses.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Text mode: a carriage return and line feed pair arrives as one line feed.
QByteArray CollapseLineEnds(const QByteArray& bytes) {
  QByteArray out;
  out.reserve(bytes.size());
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    // Drops the carriage return of a pair; the line feed follows in the next round. A lone
    // carriage return stays.
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    out += bytes[i];
  }
  return out;
}

// Lets the parser draw on a QPainter. The metrics are taken once at construction, so the painter's
// font must be set before.
class PainterCanvas : public RTFCanvas {
 public:
  explicit PainterCanvas(QPainter& painter) : m_painter(painter), m_metrics(painter.fontMetrics()) {}

  int TextWidth(const QString& text) override { return m_metrics.horizontalAdvance(text); }
  int TextHeight(const QString&) override { return m_metrics.height(); }
  // The parser gives the top of a line, while drawText wants the baseline, hence the added ascent.
  void TextOut(int x, int y, const QString& text) override { m_painter.drawText(x, y + m_metrics.ascent(), text); }
  int ClipWidth() override {
    if (m_painter.hasClipping()) return m_painter.clipBoundingRect().toAlignedRect().width();
    // In the painter's units: a picture made for a scaled screen has more pixels than that.
    const QPaintDevice* device = m_painter.device();
    // A picture 800 pixels wide with a ratio of 2 gives 400.
    return device ? int(device->width() / device->devicePixelRatioF()) : 0;
  }

 private:
  QPainter& m_painter;
  QFontMetrics m_metrics;
};

}  // namespace

RFTParser::RFTParser() = default;

void RFTParser::Reset() {
  // Every file starts from a clean state, also after an earlier file stopped with an error.
  m_x = kMargin;
  m_y = 0;
  m_word.clear();
  m_groupDepth = 0;
  m_skipUnknown = false;
  m_binaryCount = 0;
  m_parameter = 0;
  m_charsetFound = 0;
  m_destination = Destination::Normal;
  m_inputState = Input::Normal;
  m_hexValue = 0;
  m_hexDigits = 0;
  m_groupStack.clear();
}

int RFTParser::DrawFile(const QString& path, QPainter* canvas, std::uint8_t& charset, std::uint8_t canvasCharset) {
  if (!canvas || !canvas->isActive()) return 8;
  PainterCanvas painterCanvas(*canvas);
  return DrawFile(path, painterCanvas, charset, canvasCharset);
}

int RFTParser::DrawFile(const QString& path, RTFCanvas& canvas, std::uint8_t& charset, std::uint8_t canvasCharset) {
  Reset();
  m_canvas = &canvas;
  m_canvasCharset = canvasCharset;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return 8;
  m_input = CollapseLineEnds(file.readAll());
  m_position = 0;
  // Words drawn before an error stay on the canvas; the charset is then left untouched.
  const int error = Parse();
  m_input.clear();
  if (error != 0) return error;
  // The text after the last blank or paragraph mark is a word like any other.
  if (!m_word.isEmpty()) OutputChar('\n');
  // 0 when the file names no charset other than the canvas's own.
  charset = m_charsetFound;
  return m_y != 0 ? m_y : -1;
}

// Gives 0 at a proper end, 1 for a closing brace too many, 3 for a group left open, 4 for a bad
// hex digit, and otherwise the code of the step that failed.
int RFTParser::Parse() {
  while (m_position < m_input.size()) {
    const char c = m_input[m_position++];
    // Comes before the switch, since braces and backslashes inside binary data are plain data.
    if (m_inputState == Input::Binary) {
      ParseChar(c);
      continue;
    }
    switch (c) {
      case '{':
        try {
          // The new group inherits the destination. In "{\fonttbl{\f0 Arial;}}Hi" the inner group
          // is skipped too, and the outer closing brace brings normal text back for "Hi".
          m_groupStack.push_back({m_destination, m_inputState});
        } catch (const std::bad_alloc&) {
          return 2;
        }
        m_inputState = Input::Normal;
        ++m_groupDepth;
        break;
      case '}':
        if (m_groupStack.empty()) return 1;
        m_destination = m_groupStack.back().destination;
        m_inputState = m_groupStack.back().input;
        m_groupStack.pop_back();
        --m_groupDepth;
        break;
      case '\\': {
        const int error = ParseControl();
        if (error != 0) return error;
        break;
      }
      case '\n':
      // Line ends in the file are mere layout; a paragraph comes from "\par" or from a backslash
      // before the line end.
      case '\r': break;
      default:
        if (m_inputState == Input::Normal) {
          ParseChar(c);
          break;
        }
        const int digit = HexDigit(c);
        if (digit < 0) return 4;
        // For "\'e9" the digits give 14 and then 14 * 16 + 9 = 233, handed on as one byte in the
        // file's charset.
        m_hexValue = m_hexValue * 16 + digit;
        if (++m_hexDigits == 2) {
          ParseChar(char(m_hexValue));
          m_hexValue = 0;
          m_hexDigits = 0;
          m_inputState = Input::Normal;
        }
        break;
    }
  }
  return m_groupDepth > 0 ? 3 : 0;
}

int RFTParser::ParseControl() {
  if (m_position >= m_input.size()) return 7;
  char c = m_input[m_position++];
  // A control symbol is a single character without number or delimiter, so a blank after it is
  // text.
  if (!IsLetter(c)) return TranslateKeyword(QByteArray(1, c), 0);

  m_parameter = 0;
  QByteArray keyword;
  // Letters beyond what any keyword has are read and dropped; such a word is unknown either way.
  while (true) {
    if (keyword.size() < kMaxKeywordLetters) keyword += c;
    // The input may end right after the word, which still counts.
    if (m_position >= m_input.size()) return TranslateKeyword(keyword, 0);
    c = m_input[m_position++];
    if (!IsLetter(c)) break;
  }
  bool negative = false;
  if (c == '-') {
    negative = true;
    if (m_position >= m_input.size()) return 7;
    c = m_input[m_position++];
  }
  std::int64_t parameter = 0;
  bool atEnd = false;
  while (IsDigit(c)) {
    parameter = std::min(parameter * 10 + (c - '0'), kMaxParameter);  // an over-long number is clamped
    if (m_position >= m_input.size()) {
      atEnd = true;
      break;
    }
    c = m_input[m_position++];
  }
  // "\par Text" swallows its blank, while "\par\b" steps back so that the second backslash is
  // seen. At the end of the input the last character read was a digit and must not be read again.
  if (!atEnd && c != ' ') --m_position;  // the delimiter is read again unless it is a blank
  m_parameter = parameter;
  return TranslateKeyword(keyword, negative ? -parameter : parameter);
}

int RFTParser::TranslateKeyword(const QByteArray& keyword, std::int64_t parameter) {
  // Tested before the lookup because the word is not in the table. Control words are also
  // translated in skipped groups, so the charsets in a font table are found; the last one that
  // fits wins.
  if (keyword == "fcharset" && parameter > 0 && parameter <= 255 && parameter != m_canvasCharset)
    m_charsetFound = std::uint8_t(parameter);
  const Keyword* entry = FindKeyword(keyword);
  if (!entry) {
    // After "\*" an unknown word skips the rest of its group: "{\*\foo text}" draws nothing. The
    // mark counts for one word, so known words clear it as well.
    if (m_skipUnknown) m_destination = Destination::Skip;
    m_skipUnknown = false;
    return 0;
  }
  m_skipUnknown = false;
  switch (entry->kind) {
    case Kind::Character: ParseChar(char(entry->value)); return 0;
    case Kind::Destination: m_destination = Destination::Skip; return 0;
    case Kind::Property: return 0;
    case Kind::Special:
      switch (SpecialAction(entry->value)) {
        case SpecialAction::Binary:
          m_inputState = Input::Binary;
          m_binaryCount = m_parameter;  // the digits, without the sign
          return 0;
        case SpecialAction::Hex:
          // In skipped text the two digits pass as ordinary characters and are dropped, so a bad
          // digit there is no error.
          if (m_destination != Destination::Skip) {
            m_inputState = Input::Hex;
            m_hexValue = 0;
            m_hexDigits = 0;
          }
          return 0;
        case SpecialAction::SkipUnknown:
          if (m_destination != Destination::Skip) m_skipUnknown = true;
          return 0;
      }
  }
  // Not reached with the table's present entries.
  return 5;
}

void RFTParser::ParseChar(char c) {
  // Counted before the skip test, so that binary data in a skipped group also finds its end. After
  // "\bin3" the third byte brings the count to 0 and the input back to normal.
  if (m_inputState == Input::Binary && --m_binaryCount <= 0) m_inputState = Input::Normal;
  if (m_destination == Destination::Skip) return;
  OutputChar(c);
}

// Bytes wait in m_word until a blank or line feed, so that a word is decoded, measured and wrapped
// as a whole.
void RFTParser::OutputChar(char c) {
  if (c != ' ' && c != '\n') {
    m_word += c;
    return;
  }
  if (m_word.isEmpty()) {
    m_x = kMargin;
    m_y += m_canvas->TextHeight(QStringLiteral("L"));
    return;
  }
  // The blank is drawn with its word, and its width keeps the next word apart.
  if (c == ' ') m_word += ' ';
  const QString text = CharsetCodec::Decode(m_word, m_canvasCharset);
  const int width = m_canvas->TextWidth(text);
  // With a clip width of 100 and words 50 wide, the first fits at 4 (4 + 50 + 4 = 58) and the next
  // at 54 does not (108), so it goes to a new line. A word wider than the clip is still drawn,
  // from the left margin.
  if (m_x + width + kMargin < m_canvas->ClipWidth()) {
    m_canvas->TextOut(m_x, m_y, text);
  } else {
    m_x = kMargin;
    m_y += m_canvas->TextHeight(text);
    m_canvas->TextOut(kMargin, m_y, text);
  }
  m_x += width;
  m_word.clear();
  if (c == '\n') {
    m_x = kMargin;
    m_y += m_canvas->TextHeight(QStringLiteral("L"));
  }
}
