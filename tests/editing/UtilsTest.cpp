/*
 * Checks how numbers are read from text and how stored paths become absolute ones and back. The
 * table tests expect true even from unreadable text, so they judge the readers by what is left in
 * a preset target. The path tests give a converter a base folder and compare the strings it
 * returns; only the link test needs real files. The converter's mode decides which of its two
 * directions changes anything.
 */
#include "editing/PathConverter.h"
#include "editing/Utils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The preset 99 tells "nothing read" from a parsed zero: "ab" leaves 99, while "0x10" stops at the
// x and stores 0. Values out of range are limited to 2147483647 with either sign, so the negative
// limit is one above the smallest 32-bit value.
TEST(ParseInt, ReadsTheLeadingNumberOrLeavesTheTarget) {
  struct Case {
    const char* text;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"12ab", 12},         {"  -7", -7},      {"+5", 5},
      {"\t\n 42 ", 42},     {"ab", 99},        {"", 99},
      {"-", 99},            {" - 3", 99},      {"99999999999", 2147483647},
      {"-99999999999", -2147483647},       {"0x10", 0},
  };
  for (const Case& c : cases) {
    std::int32_t value = 99;
    EXPECT_TRUE(Utils::ParseInt(QString::fromUtf8(c.text), value));
    EXPECT_EQ(value, c.expected) << c.text;
  }
}

// Unlike ParseInt, unreadable text overwrites the target: the preset 7 must become 0, also for
// 1e300, which no float can hold.
TEST(ParseFloat, ReadsTheLeadingNumberAndStoresZeroForAnythingElse) {
  struct Case {
    const char* text;
    float expected;
  };
  const Case cases[] = {
      {"1.5", 1.5f},  {" 215.9mm", 215.9f}, {"-2e2", -200.0f}, {"+.5", 0.5f}, {"ab", 0.0f},
      {"", 0.0f},     {"1,5", 1.0f},        {"inf", 0.0f},     {"nan", 0.0f}, {"1e300", 0.0f},
  };
  for (const Case& c : cases) {
    float value = 7.0f;
    EXPECT_TRUE(Utils::ParseFloat(QString::fromUtf8(c.text), value));
    EXPECT_EQ(value, c.expected) << c.text;
  }
}

TEST(ParseFloat, IgnoresTheProcessLocale) {
  const QLocale before;
  // German writes the decimal sign as a comma, so a reader that followed the default locale would
  // not get 297.5 from this text.
  QLocale::setDefault(QLocale(QLocale::German));
  float value = 0.0f;
  Utils::ParseFloat(QStringLiteral("297.5"), value);
  // The default locale is shared by the whole process, so it is put back before the check.
  QLocale::setDefault(before);
  EXPECT_EQ(value, 297.5f);
}

using EditorBase::PathConverter;

TEST(PathConverter, ResolvesTheMarkerAgainstTheBaseFolder) {
  const PathConverter converter(QStringLiteral("/p/Presets/"));
  struct Case {
    const char* stored;
    const char* expected;
  };
  const Case cases[] = {
      {"$basepath$thumbs/a.png", "/p/Presets/thumbs/a.png"},
      {"$basepath$thumbs\\a.png", "/p/Presets/thumbs/a.png"},
      {"$basepath$./x/../a.png", "/p/Presets/a.png"},
      {"x$basepath$a.png", "/p/Presets/xa.png"},
      {"$BASEPATH$a.png", "$BASEPATH$a.png"},
      {"/elsewhere/a.png", "/elsewhere/a.png"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(converter.ToAbsolute(QString::fromUtf8(c.stored)), c.expected) << c.stored;
}

TEST(PathConverter, RefusesMarkerPathsThatLeaveTheBaseFolder) {
  const PathConverter converter(QStringLiteral("/p/Presets/"));
  // The last path collapses to /p/Presets2/a.png, which begins with the same letters as the base
  // folder, so a prefix test has to include the closing slash.
  for (const char* stored : {"$basepath$../secret.png", "../$basepath$a.png", "$basepath$a/../../../etc/passwd",
                             "$basepath$/../Presets2/a.png"}) {
    EXPECT_EQ(converter.ToAbsolute(QString::fromUtf8(stored)), QString()) << stored;
  }
}

TEST(PathConverter, RefusesALinkInsideTheFolderThatPointsOut) {
  QTemporaryDir root;
  ASSERT_TRUE(QDir(root.path()).mkpath("presets"));
  QFile outside(root.filePath("outside.png"));
  ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
  outside.close();
  // By its text the link's path lies inside the folder; only following the link shows that its
  // target does not.
  ASSERT_TRUE(QFile::link(root.filePath("outside.png"), root.filePath("presets/inside.png")));

  const PathConverter converter(root.filePath("presets") + u'/');
  EXPECT_EQ(converter.ToAbsolute(QStringLiteral("$basepath$inside.png")), QString());
}

TEST(PathConverter, MakesPathsInsideTheFolderRelativeAndLeavesOthers) {
  PathConverter converter(QStringLiteral("/p/Presets/"));
  EXPECT_EQ(converter.ToRelative(QStringLiteral("/p/Presets/thumbs/a.png")), "$basepath$thumbs/a.png");
  EXPECT_EQ(converter.ToRelative(QStringLiteral("/q/a.png")), "/q/a.png");
  EXPECT_EQ(converter.ToRelative(QStringLiteral("thumbs/a.png")), "thumbs/a.png");
  EXPECT_EQ(converter.ToAbsolute(converter.ToRelative(QStringLiteral("/p/Presets/t/a.png"))), "/p/Presets/t/a.png");

  // The copying mode makes paths relative as mode 1 does, but expands none.
  converter.SetMode(PathConverter::ModeConvertAndCopy);
  EXPECT_EQ(converter.ToRelative(QStringLiteral("/p/Presets/a.png")), "$basepath$a.png");
  EXPECT_EQ(converter.ToAbsolute(QStringLiteral("$basepath$a.png")), "$basepath$a.png");
  // With no mode set, both directions hand the text back, even for a path inside the base folder.
  converter.SetMode(PathConverter::ModeNone);
  EXPECT_EQ(converter.ToAbsolute(QStringLiteral("$basepath$a.png")), "$basepath$a.png");
  EXPECT_EQ(converter.ToRelative(QStringLiteral("/p/Presets/a.png")), "/p/Presets/a.png");
}
