/*
 * Checks the text helpers of VEKUTILS: placeholders, quoting, escaping, number formatting and
 * above all the ClipString overloads. These fit text to a width in pixels and take the measuring
 * as a function, so most tests pass TenPerCharacter and can state exact results without a font.
 * The last test replaces it with real fonts and compares the painter overload with TextWidthOf.
 */
#include "shell/VEKStrings.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace VEKUTILS;

namespace {

// Ten pixels for every character, so widths in the tests read as character counts.
int TenPerCharacter(const QString& text) { return int(text.size()) * 10; }

TEST(VEKStrings, FormatStringReplacesEachPlaceholderInTurn) {
  EXPECT_EQ(FormatString("%1 of %2", "3", "7", ""), "3 of 7");
  EXPECT_EQ(FormatString("no placeholders", "a", "b", "c"), "no placeholders");
  EXPECT_EQ(FormatString("%1%1 %3", "x", "y", "z"), "xx z");
  // The placeholders are replaced one after the other over the whole text. %1 brings in a new %2,
  // and the next pass replaces both, giving <two> twice.
  EXPECT_EQ(FormatString("%1 then %2", "<%2>", "two", ""), "<two> then two");  // kept on purpose
}

TEST(VEKStrings, MakeQuotedStringQuotesOnce) {
  // Text counts as quoted only if it has both outer quotes and any inner ones are doubled. A lone
  // opening quote is therefore content: it is doubled and the whole wrapped again.
  const std::pair<QString, QString> cases[] = {
      {"", "\"\""},
      {"plain", "\"plain\""},
      {"\"already\"", "\"already\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"\"a\"\"b\"", "\"a\"\"b\""},
      {"\"open", "\"\"\"open\""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(MakeQuotedString(text), expected) << text.toStdString();
}

TEST(VEKStrings, ConvertToInternetSafeEscapesBlanksAndLineFeedsOnly) {
  // The line feed alone becomes %0d%0a and the carriage return before it stays, so \r\n turns into
  // \r%0d%0a. The ampersand is not escaped.
  EXPECT_EQ(ConvertToInternetSafe("Dear team,\r\nthe app & I"), "Dear%20team,\r%0d%0athe%20app%20&%20I");
}

TEST(VEKStrings, StringToDoubleReadsBothSeparatorsAndASign) {
  // Point and comma both work as decimal separator. Text that does not parse as a whole gives 0,
  // so 12a is not read as 12.
  const std::pair<QString, double> cases[] = {
      {"12.5", 12.5}, {"12,5", 12.5}, {"7", 7}, {"", 0}, {"-1.25", -1.25}, {" 3.5 ", 3.5}, {"0.05", 0.05},
      {"1.2.3", 0},   {"12a", 0},     {"abc", 0},
  };
  for (const auto& [text, expected] : cases) EXPECT_DOUBLE_EQ(StringToDouble(text), expected) << text.toStdString();
}

TEST(VEKStrings, NumbersArePaddedToTheirWidth) {
  EXPECT_EQ(LongToString(7, 3, ""), "007");
  EXPECT_EQ(LongToString(42, 3, ""), "042");
  EXPECT_EQ(LongToString(123, 3, ""), "123");
  // A width of -1 means no padding and also drops a zero together with its suffix; with a width of
  // 2 the zero is kept as 00s.
  EXPECT_EQ(LongToString(0, -1, "s"), "");
  EXPECT_EQ(LongToString(5, -1, "s"), "5s");
  EXPECT_EQ(LongToString(0, 2, "s"), "00s");
  EXPECT_EQ(LongToString(12, 2, ":"), "12:");
  EXPECT_EQ(LongToStr(5, 3), "005");
  EXPECT_EQ(LongToStr(1234, 2), "1234");
}

TEST(VEKStrings, LastStringTakesTheTextAfterTheLastLineFeed) {
  EXPECT_EQ(LastString("one\ntwo\nthree"), "three");
  // A line feed at the very end does not start a new last line; it stays attached to the line
  // before.
  EXPECT_EQ(LastString("one\ntwo\n"), "two\n");
  EXPECT_EQ(LastString("single"), "single");
  EXPECT_EQ(LastString(""), "");
}

TEST(VEKStrings, ClipStringFitsOneLine) {
  const QString name = "holiday_2006_beach.jpg";  // 22 characters
  const std::pair<long, QString> cases[] = {
      {220, name},           // fits as it is
      {100, "holiday..."},   // about ten characters: seven and the ellipsis
      {35, "h.."},           // no start with "..." fits
      {25, "h."},
      {5, "h"},              // narrower than one character
  };
  for (const auto& [width, expected] : cases) EXPECT_EQ(ClipString(name, TenPerCharacter, width), expected) << width;
  EXPECT_EQ(ClipString("", TenPerCharacter, 0), "");
  // Without a measuring function nothing can be fitted, so the result is empty.
  EXPECT_EQ(ClipString(name, nullptr, 100), "");
}

TEST(VEKStrings, ClipStringNeverSplitsACharacter) {
  // "e" + combining acute, and a character outside the basic plane (two UTF-16 units).
  const QString text = QStringLiteral("e\u0301\U0001F600abcdef");
  for (long width = 0; width < 200; width += 10) {
    const QString clipped = ClipString(text, TenPerCharacter, width);
    // A result beginning with "e." would have cut off the accent, which is a code unit of its own
    // after the e.
    EXPECT_FALSE(clipped.startsWith(QStringLiteral("e.")));
    // A high surrogate at the end would be the first half of a pair whose second half was cut off.
    EXPECT_FALSE(clipped.size() > 1 && clipped.at(clipped.size() - 1).isHighSurrogate());
    EXPECT_FALSE(clipped.contains(QStringLiteral("\U0001F600").at(0)) &&
                 !clipped.contains(QStringLiteral("\U0001F600")));
  }
}

TEST(VEKStrings, ClipStringWrapsWordsUpToTheLineLimit) {
  const QString sentence = "the quick brown fox jumps over the lazy dog";
  QStringList lines;
  // Ten characters fit on a line. The second line is the last one allowed, so it takes the rest of
  // the sentence and is clipped with an ellipsis instead of ending at a word.
  ClipString(&lines, sentence, TenPerCharacter, 100, 2);
  EXPECT_EQ(lines, (QStringList{"the quick", "brown f..."}));

  lines = QStringList{"kept"};
  ClipString(&lines, sentence, TenPerCharacter, 100, 10);
  // New lines are appended after what the list already holds. Note that "jumps over" would measure
  // exactly 100, yet the break comes after "jumps".
  EXPECT_EQ(lines, (QStringList{"kept", "the quick", "brown fox", "jumps", "over the", "lazy dog"}));

  lines.clear();
  ClipString(&lines, "abcdefghijkl", TenPerCharacter, 50, 10);  // no blank: cut at the width
  EXPECT_EQ(lines, (QStringList{"abcde", "fghij", "kl"}));
  // A null list has to be tolerated; there is no result to compare.
  ClipString(nullptr, sentence, TenPerCharacter, 100, 2);
}

TEST(VEKStrings, ClipStringCountsTheLinesATextNeeds) {
  EXPECT_EQ(ClipString("short", TenPerCharacter, 100, 0, 5), 1);
  // 25 characters at ten per line need 3 lines. The last argument caps the answer, so a limit of 2
  // gives 2.
  EXPECT_EQ(ClipString("abcdefghijklmnopqrstuvwxy", TenPerCharacter, 100, 0, 5), 3);
  EXPECT_EQ(ClipString("abcdefghijklmnopqrstuvwxy", TenPerCharacter, 100, 0, 2), 2);
  EXPECT_EQ(ClipString("abcdefghij", TenPerCharacter, 5, 0, 5), 1);  // narrower than "W"
}

TEST(VEKStrings, ClipStringMeasuresWithThePaintersFont) {
  QImage image(200, 50, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  // A size in pixels makes the font independent of the resolution of the device, so the painter
  // and TextWidthOf can agree.
  font.setPixelSize(12);
  painter.setFont(font);
  const QString name = "a rather long file name that cannot fit.jpg";
  // Derives the limit from the font actually present, as no fixed number would suit every machine.
  const int width = painter.fontMetrics().horizontalAdvance("a rather lo...");
  const QString clipped = ClipString(name, &painter, width);
  EXPECT_TRUE(clipped.endsWith("..."));
  EXPECT_LE(painter.fontMetrics().horizontalAdvance(clipped), width);
  EXPECT_EQ(clipped, ClipString(name, TextWidthOf(font), width));
  // A painter that was never begun on a device has no usable font, and the result is empty.
  QPainter idle;
  EXPECT_EQ(ClipString(name, &idle, width), "");
}

}  // namespace
