/*
 * Runs small RTF documents through the parser and compares what comes back with positions and
 * codes worked out by hand. The fixture writes the bytes to a temporary file, lets the parser draw
 * that file on a canvas that records each TextOut call, and hands back the parser's result. That
 * one number is either the drawn height or a code, and the codes expected here stay below 12, the
 * height of one recorded line. The last test draws through a real QPainter and looks for dark
 * pixels instead.
 */
#include "shell/RTFParser.h"

#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Drawn {
  int x, y;
  QString text;
  friend bool operator==(const Drawn&, const Drawn&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Drawn;
// without it a failed comparison prints raw bytes.
void PrintTo(const Drawn& d, std::ostream* os) { *os << "(" << d.x << "," << d.y << ",\"" << d.text.toStdString() << "\")"; }

// Ten pixels a character and twelve a line, so positions can be worked out by hand.
class RecordingCanvas : public RTFCanvas {
 public:
  int TextWidth(const QString& text) override { return int(text.size()) * 10; }
  int TextHeight(const QString&) override { return 12; }
  void TextOut(int x, int y, const QString& text) override { drawn.push_back({x, y, text}); }
  int ClipWidth() override { return clipWidth; }

  QStringList Words() const {
    QStringList words;
    for (const Drawn& d : drawn) words.append(d.text);
    return words;
  }

  std::vector<Drawn> drawn;
  int clipWidth = 200;
};

class RTFParserTest : public ::testing::Test {
 protected:
  // Returns -100 when the file cannot be written, a value no test expects from the parser. The
  // character set starts at 0xEE (238), so an expected 0 or 204 shows that the parser stored it.
  // Closing the file first flushes the bytes that DrawFile is about to read.
  int Draw(const QByteArray& rtf, std::uint8_t canvasCharset = DEFAULT_CHARSET) {
    const QString path = m_dir.filePath("doc.rtf");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(rtf) != rtf.size()) return -100;
    file.close();
    m_canvas.drawn.clear();
    m_charset = 0xEE;
    return m_parser.DrawFile(path, m_canvas, m_charset, canvasCharset);
  }

  QTemporaryDir m_dir;
  RFTParser m_parser;
  RecordingCanvas m_canvas;
  std::uint8_t m_charset = 0;
};

TEST_F(RTFParserTest, WordsAreDrawnOnALineAndTheParagraphEndsIt) {
  // Text starts 4 pixels in. "Hello " keeps its space and is 6 x 10 = 60 wide, so "world" begins
  // at 64.
  EXPECT_EQ(Draw("{\\rtf1 Hello world\\par}"), 12);
  EXPECT_EQ(m_canvas.drawn, (std::vector<Drawn>{{4, 0, "Hello "}, {64, 0, "world"}}));
}

TEST_F(RTFParserTest, TheLastWordIsDrawnAndCounted) {
  EXPECT_EQ(Draw("{\\rtf1 Hello world}"), 12);
  EXPECT_EQ(m_canvas.Words(), (QStringList{"Hello ", "world"}));
  EXPECT_EQ(Draw("{\\rtf1 Hello world}\r\n"), 12);
}

TEST_F(RTFParserTest, AnEmptyParagraphLeavesAnEmptyLine) {
  // "a" takes row 0, the second \par leaves row 12 empty and "b" lands on 24, which makes three
  // lines or 36 pixels.
  EXPECT_EQ(Draw("{\\rtf1 a\\par\\par b\\par}"), 36);
  EXPECT_EQ(m_canvas.drawn, (std::vector<Drawn>{{4, 0, "a"}, {4, 24, "b"}}));
}

TEST_F(RTFParserTest, GroupsWithoutBodyTextAreNotDrawn) {
  // \bin4 claims the next four bytes, an opening and a closing brace, a backslash and an "x", as
  // raw data. Were they parsed, the group would end at the wrong brace. After \* a group with a
  // known word such as \b is still drawn.
  Draw("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\info{\\title T}{\\author A}}{\\*\\unknownthing hidden}"
       "{\\*\\b shown }{\\pict\\bin4 {}\\x}after\\par}");
  EXPECT_EQ(m_canvas.Words(), (QStringList{"shown ", "after"}));
}

TEST_F(RTFParserTest, EscapesAndSpecialCharacters) {
  Draw("{\\rtf1 caf\\'e9 \\{x\\} a\\tab b \\ldblquote q\\rdblquote\\par}");
  EXPECT_EQ(m_canvas.Words(), (QStringList{QStringLiteral("café "), "{x} ", "a\tb ", "\"q\""}));
  Draw("{\\rtf1 \\'e9\\'f2\\par}", RUSSIAN_CHARSET);  // the bytes are read in the canvas font's character set
  EXPECT_EQ(m_canvas.Words(), QStringList{QStringLiteral("йт")});
}

TEST_F(RTFParserTest, ReportsTheCharacterSetTheFontTableNames) {
  const QByteArray rtf = "{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset204 Arial;}}\\f0 \\'cf\\'f0\\par}";
  // The same bytes give 204 on a default canvas but 0 once the canvas itself is Russian.
  EXPECT_EQ(Draw(rtf, DEFAULT_CHARSET), 12);
  EXPECT_EQ(m_charset, 204);
  EXPECT_EQ(Draw(rtf, RUSSIAN_CHARSET), 12);
  EXPECT_EQ(m_charset, 0);
  EXPECT_EQ(m_canvas.Words(), QStringList{QStringLiteral("Пр")});
  Draw("{\\rtf1{\\fonttbl{\\f0\\fcharset0 A;}{\\f1\\fcharset128 B;}{\\f2\\fcharset238 C;}}x}");
  EXPECT_EQ(m_charset, 238);  // the last one wins
}

TEST_F(RTFParserTest, LongParagraphsWrapBeforeTheRightMargin) {
  m_canvas.clipWidth = 200;
  Draw("{\\rtf1 The licence agreement is long enough to need several lines on a narrow canvas, and "
       "Supercalifragilisticexpialidocious is wider than one\\par}");
  int lines = 0, lastY = -1;
  for (const Drawn& d : m_canvas.drawn) {
    // With 4 pixels kept free on both sides, 19 characters (190 + 8) fit and 20 (200 + 8) do not.
    // The 34-letter word can therefore never fit and is exempt.
    const bool tooWide = d.text.trimmed().size() * 10 + 8 > 200;
    if (!tooWide) {
      EXPECT_LE(d.x + d.text.size() * 10, 196) << d.text.toStdString();
    }
    if (d.y != lastY) {
      ++lines;
      lastY = d.y;
    }
  }
  // The 83 characters before the long word need at least five lines of 19.
  EXPECT_GE(lines, 5);
}

TEST_F(RTFParserTest, ErrorsAreReportedByTheirCodes) {
  const std::pair<QByteArray, int> cases[] = {
      {"}{\\rtf1 a}", 1}, {"{\\rtf1 a", 3}, {"{\\rtf1 \\'zz}", 4}, {"{\\rtf1 a}\\", 7},
      {"{\\rtf1 \\li-", 7}, {"", -1},      {"{\\rtf1 }", -1},
  };
  for (const auto& [rtf, code] : cases) EXPECT_EQ(Draw(rtf), code) << rtf.toStdString();
  std::uint8_t charset = 0;
  EXPECT_EQ(m_parser.DrawFile(m_dir.filePath("missing.rtf"), m_canvas, charset), 8);
}

TEST_F(RTFParserTest, AReaderRecoversFromAnEarlierError) {
  EXPECT_EQ(Draw("{\\rtf1 {{{ unbalanced"), 3);
  EXPECT_EQ(Draw("{\\rtf1 fine\\par}"), 12);
  EXPECT_EQ(m_canvas.Words(), QStringList{"fine"});
}

TEST_F(RTFParserTest, OverLongWordsAndNumbersAreHarmless) {
  // A 200-letter control word with a 26-digit number is skipped, and the text after it must still
  // appear.
  const QByteArray longWord = "\\" + QByteArray(200, 'q') + "99999999999999999999999999 ";
  EXPECT_EQ(Draw("{\\rtf1 " + longWord + "text \\li-99999999999999999999999 more\\par}"), 12);
  EXPECT_EQ(m_canvas.Words(), (QStringList{"text ", "more"}));
  // The huge count swallows both closing braces as data, hence code 3, the one for a group left
  // open.
  EXPECT_EQ(Draw("{\\rtf1 {\\pict\\bin99999999999999999999999 swallowed}}"), 3);  // the data runs to the end
}

TEST(RTFParserDrawing, ASmallDocumentDrawsIntoAnImage) {
  QTemporaryDir dir;
  const QString path = dir.filePath("About.rtf");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\r\n\\f0 Credits\\par\r\n\\par\r\nMMMM MMMM MMMM MMMM}");
  file.close();

  QImage image(200, 120, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPixelSize(14);
  painter.setFont(font);
  painter.setPen(Qt::black);
  const int line = painter.fontMetrics().height();
  RFTParser parser;
  std::uint8_t charset = 0xEE;
  const int height = parser.DrawFile(path, &painter, charset);
  painter.end();

  EXPECT_EQ(charset, 0);
  EXPECT_GE(height, 3 * line);  // "Credits", an empty line, then the last paragraph
  // Counts dark pixels, with bottom and right excluded. Rows are clamped to the image but columns
  // are not, so callers must keep those within 0 to 200.
  auto inkIn = [&](int top, int bottom, int left, int right) {
    int ink = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y)
      for (int x = left; x < right; ++x) ink += qGray(image.pixel(x, y)) < 128;
    return ink;
  };
  EXPECT_GT(inkIn(0, line, 0, 200), 0);
  EXPECT_EQ(inkIn(line, 2 * line, 0, 200), 0);
  EXPECT_GT(inkIn(2 * line, height, 0, 200), 0);
  EXPECT_EQ(inkIn(0, 120, 196, 200), 0);  // nothing reaches the right margin
  EXPECT_EQ(inkIn(height + line, 120, 0, 200), 0);
}

}  // namespace
