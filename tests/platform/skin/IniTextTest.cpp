/*
 * Pins down the text format that IniText reads and writes: name matching, the order of sections
 * and keys, and the conversion of values to integers, booleans, rectangles, points and font
 * styles. Most tests put raw text in through SetText or WriteString and read it back through a
 * typed reader, or write a typed value and look at the raw string. The last test does the same
 * through a file on disk.
 */
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/skin/IniText.h"

namespace {

const QString S = QStringLiteral("S");

}  // namespace

TEST(IniText, NamesMatchWithoutCaseValuesExactlyAndOrderIsKept) {
  IniText ini;
  ini.SetText(QStringLiteral("[Zeta]\nB=1\n[alpha]\nKey = Mixed Case \nA=2\n"));
  EXPECT_EQ(ini.ReadSections(), QStringList({"Zeta", "alpha"}));
  // The blanks around the key and the value in the text are trimmed, while the case of the value
  // is kept.
  EXPECT_EQ(ini.ReadString("ALPHA", "key", "-"), "Mixed Case");
  EXPECT_EQ(ini.ReadSection("alpha"), QStringList({"Key", "A"}));

  // A write to an existing key keeps its place and spelling; a new key goes to the end.
  ini.WriteString("ALPHA", "KEY", "x");
  // This key is new, so it is listed after A; the write before it only replaced a value.
  ini.WriteString("alpha", "C", "3");
  EXPECT_EQ(ini.ReadSection("alpha"), QStringList({"Key", "A", "C"}));
  EXPECT_EQ(ini.ReadString("alpha", "key", "-"), "x");
  EXPECT_EQ(ini.ReadString("alpha", "missing", "dflt"), "dflt");
}

TEST(IniText, CommentsStrayLinesRepeatsAndRepeatedSectionsAreHandledOnRead) {
  IniText ini;
  ini.SetText(QStringLiteral("\xFEFForphan=1\n; note\n[s]\n# other\nno equals sign\nk=first\nK=second\n=nokey\n"
                             "[other]\nx=1\n[S]\nlater=2\r\n"));
  // A key ahead of the first section header does not end up in the section that follows.
  EXPECT_FALSE(ini.ValueExists("s", "orphan"));
  EXPECT_EQ(ini.ReadString("s", "k", ""), "first");
  // The second [S] block continues [s], a repeated key keeps its first value, and lines without a
  // key or an equals sign are not listed.
  EXPECT_EQ(ini.ReadSection("s"), QStringList({"k", "later"}));
  EXPECT_EQ(ini.ReadString("s", "later", ""), "2");
}

TEST(IniText, EveryValueSurvivesSaveAndLoad) {
  // Plain reading trims blanks, so values with outer spaces, or with quotes of their own, survive
  // only if writing protects them.
  const QStringList values = {"", " leading", "trailing ", "  both  ", "\"quoted\"", "\"", "a=b=c", "x;y", "ünï"};
  IniText ini;
  for (int i = 0; i < values.size(); ++i) ini.WriteString(S, QString::number(i), values[i]);
  IniText back;
  back.SetText(ini.Text());
  for (int i = 0; i < values.size(); ++i) EXPECT_EQ(back.ReadString(S, QString::number(i), "-"), values[i]) << i;
}

TEST(IniText, EraseDeleteAndExistence) {
  IniText ini;
  ini.SetText(QStringLiteral("[a]\nx=1\ny=2\n[b]\nz=3\n[c]\n"));
  EXPECT_TRUE(ini.SectionExists("C"));
  ini.DeleteKey("A", "X");
  EXPECT_EQ(ini.ReadSection("a"), QStringList({"y"}));
  ini.EraseSection("B");
  EXPECT_FALSE(ini.SectionExists("b"));
  EXPECT_EQ(ini.ReadSections(), QStringList({"a", "c"}));
  // Lookups still work after the positions moved.
  EXPECT_EQ(ini.ReadString("a", "y", ""), "2");
  // Writing to an erased section creates it again at the end, not in its old place.
  ini.WriteString("b", "z", "new");
  EXPECT_EQ(ini.ReadSections(), QStringList({"a", "c", "b"}));
}

TEST(IniText, IntegersAcceptDecimalAndHexAndRejectEverythingElse) {
  struct Case {
    const char* text;
    int expected;
  };
  // The default of -99 marks a rejected text. Decimals must fit a signed 32-bit int, so 2147483648
  // is refused. Hex may use all 32 bits and wraps to negative: $FF000013 is 4278190099, which less
  // 4294967296 gives -16777197. $100000000 needs a 33rd bit and is refused.
  const Case cases[] = {
      {"42", 42},          {"-7", -7},         {" 12 ", 12},        {"0x1F", 31},        {"$1F", 31},
      {"$ff", 255},        {"-$10", -16},      {"0XfF", 255},       {"-16777197", -16777197},
      {"$FF000013", int(0xFF000013)},          {"2147483647", 2147483647},
      {"-2147483648", int(-2147483647 - 1)},   {"2147483648", -99},  {"$100000000", -99},
      {"abc", -99},        {"12abc", -99},     {"", -99},           {"$", -99},          {"0x", -99},
      {"1.5", -99},        {"+3", 3},          {"--3", -99},        {"0x-1", -99},
  };
  for (const Case& c : cases) {
    IniText ini;
    ini.WriteString(S, "k", QString::fromUtf8(c.text));
    EXPECT_EQ(ini.ReadInteger(S, "k", -99), c.expected) << c.text;
  }
  IniText ini;
  EXPECT_EQ(ini.ReadInteger(S, "missing", 5), 5);
  ini.WriteInteger(S, "k", -16777197);
  EXPECT_EQ(ini.ReadString(S, "k", ""), "-16777197");
}

TEST(IniText, BooleansAreTrueOnlyForOne) {
  struct Case {
    const char* text;
    bool expected;
  };
  // The text is judged as a number, which is why 0x1 counts as true and the word "true" does not.
  const Case cases[] = {{"1", true}, {"0", false}, {"2", false}, {"-1", false}, {"true", false}, {"0x1", true}};
  for (const Case& c : cases) {
    IniText ini;
    ini.WriteString(S, "b", QString::fromUtf8(c.text));
    EXPECT_EQ(ini.ReadBool(S, "b", false), c.expected) << c.text;
  }
  IniText ini;
  EXPECT_FALSE(ini.ReadBool(S, "missing", false));
  ini.WriteBool(S, "b", true);
  EXPECT_EQ(ini.ReadString(S, "b", ""), "1");
}

TEST(IniText, RectanglesAndPointsKeepOnlyDigits) {
  struct Case {
    const char* text;
    TRect expected;
  };
  // Characters other than digits are dropped within each field, so -3 reads as 3 and "a1b,c,99x,"
  // as 1,0,99,0. Missing or empty fields become 0, a fifth is ignored, and a number too large for
  // an int turns only its own field into 0.
  const Case cases[] = {
      {"1,2,3,4", {1, 2, 3, 4}},       {"-3,4,-5,6", {3, 4, 5, 6}},       {" 1 , 2 ,3,4", {1, 2, 3, 4}},
      {"1,2", {1, 2, 0, 0}},           {"a1b,c,99x,", {1, 0, 99, 0}},      {"", {0, 0, 0, 0}},
      {"1,2,3,4,5", {1, 2, 3, 4}},     {"99999999999,1,2,3", {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    IniText ini;
    ini.WriteString(S, "r", QString::fromUtf8(c.text));
    EXPECT_EQ(ini.ReadRect(S, "r"), c.expected) << c.text;
  }
  IniText ini;
  // The default applies only when the key is absent; an empty value reads as all zeros, as in the
  // table above.
  EXPECT_EQ(ini.ReadRect(S, "missing", {5, 6, 7, 8}), TRect(5, 6, 7, 8));
  ini.WriteRect(S, "r", {10, 20, 30, 40});
  EXPECT_EQ(ini.ReadString(S, "r", ""), "10,20,30,40");
  ini.WriteString(S, "p", "-5,x7");
  EXPECT_EQ(ini.ReadPoint(S, "p"), TPoint(5, 7));
  ini.WritePoint(S, "p", {3, 4});
  EXPECT_EQ(ini.ReadString(S, "p", ""), "3,4");
}

TEST(IniText, FontStylesReadAnyOrderAndWriteInFixedOrder) {
  IniText ini;
  ini.WriteString(S, "f", "fsitalic,fsbold");
  EXPECT_EQ(ini.ReadFontStyles(S, "f"), TFontStyles(fsBold | fsItalic));
  ini.WriteFontStyles(S, "f", fsStrikeOut | fsItalic | fsBold | fsUnderline);
  EXPECT_EQ(ini.ReadString(S, "f", ""), "fsbold,fsitalic,fsunderline,fsstrikeout");
  ini.WriteString(S, "f", "fsBold fsUnderline");
  EXPECT_EQ(ini.ReadFontStyles(S, "f"), TFontStyles(fsBold | fsUnderline));
  ini.WriteFontStyles(S, "f", {});
  // An empty set is stored as an empty value: the key exists, so the "-" default is not returned.
  EXPECT_EQ(ini.ReadString(S, "f", "-"), "");
}

TEST(IniText, FileFormReadsOnConstructionAndWritesOnUpdate) {
  QTemporaryDir dir;
  const QString path = dir.filePath("skin.ini");
  {
    // The enclosing block closes the file, which flushes it to disk before IniText opens it.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Colors]\ncWindow=255\n");
  }
  IniText ini(path);
  EXPECT_EQ(ini.ReadInteger("colors", "cwindow", 0), 255);
  ini.WriteInteger("Colors", "cBtnFace", 7);
  ASSERT_TRUE(ini.UpdateFile());
  // A second object reads the file afresh, so this sees what was saved and not what ini holds in
  // memory.
  EXPECT_EQ(IniText(path).ReadInteger("COLORS", "CBTNFACE", 0), 7);

  EXPECT_FALSE(IniText().UpdateFile());
  IniText missing;
  EXPECT_FALSE(missing.LoadFromFile(dir.filePath("none.ini")));
  // Saving does not create missing folders; it returns false.
  EXPECT_FALSE(ini.SaveToFile(dir.filePath("no/such/folder/x.ini")));
}
