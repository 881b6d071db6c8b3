/*
 * Checks the texts of a picture's information panel: the fixed table of 28 rows, the formatting of
 * sizes, dates and dimensions, and the reading of metadata from XML. ReadMetadata returns one
 * display text per row plus a few raw values, and the tests look a row up by its tag. Expected
 * texts use a decimal point, so they depend on the default locale, which one test changes and puts
 * back.
 */
#include "mainwindow/FileInfoTexts.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QScopeGuard>

namespace {

// RowOfTag gives -1 for an unknown tag, and value() then returns an empty string, so a mistyped
// tag fails the comparison instead of reading out of range. A row without data holds "-".
QString ValueOf(const FileInfoTexts::Reading& reading, const char* tag) {
  return reading.values.value(FileInfoTexts::RowOfTag(QString::fromLatin1(tag)));
}

}  // namespace

TEST(FileInfoTexts, TwentyEightRowsWithASpacer) {
  const auto& rows = FileInfoTexts::Rows();
  // Fatal on purpose, since the lines below index up to row 27.
  ASSERT_EQ(rows.size(), 28);
  EXPECT_STREQ(rows[2].tag, "DateTime");
  EXPECT_STREQ(rows[2].caption, "DatePictureTaken");
  EXPECT_EQ(rows[15].tag, nullptr);
  EXPECT_STREQ(rows[26].tag, "BitDepth");
  EXPECT_STREQ(rows[27].captionKey, "IDS_59");
  EXPECT_EQ(FileInfoTexts::RowOfTag("bitdepth"), -1);  // names compare exactly
}

// Sizes are divided by 1024 * 1024: 1572864 / 1048576 = 1.50. An invalid date gives "-".
TEST(FileInfoTexts, PanelTexts) {
  EXPECT_EQ(FileInfoTexts::SizeText(1'572'864), "1.50 Mb");
  EXPECT_EQ(FileInfoTexts::SizeText(5'368'709'120LL), "5120.00 Mb");  // beyond 32 bits
  EXPECT_EQ(FileInfoTexts::DateTimeText(QDateTime(QDate(2008, 3, 5), QTime(7, 30, 9))), "05.03.2008  07:30:09");
  EXPECT_EQ(FileInfoTexts::DateTimeText(QDateTime()), "-");
  EXPECT_EQ(FileInfoTexts::DimensionsText("640", "480", "6.67", "5"), "640 x 480 (6.67\" x 5\")");
  EXPECT_EQ(FileInfoTexts::ResolutionText("96", "72"), "96 dpi x 72 dpi");
  EXPECT_EQ(FileInfoTexts::ImageSizeText(640, 480), "640x480");
}

TEST(FileInfoTexts, TheFileSizeTakesTheRegionalDecimalSeparator) {
  // A default-constructed QLocale is a copy of the current default. The guard restores it on
  // leaving the test, otherwise later size checks would see a decimal comma.
  const QLocale previous;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const auto restore = qScopeGuard([previous] { QLocale::setDefault(previous); });
  EXPECT_EQ(FileInfoTexts::SizeText(1'572'864), "1,50 Mb");
  EXPECT_EQ(FileInfoTexts::SizeText(5'368'709'120LL), "5120,00 Mb");  // no thousands separator
}

// The row text and the raw value differ: the exposure row gets the unit while exposure stays
// "1/125", and an empty ISOSpeed shows "-" while iso stays empty. An element without a row is
// skipped and does not spoil the parse.
TEST(FileInfoTexts, MetadataValues) {
  const QString xml = QStringLiteral(
      "<MetaData><Title>Harbour</Title><ExposureTime>1/125</ExposureTime>"
      "<DateTime><Day>5</Day><Month>3</Month><Year>2008</Year><Hour>7</Hour><Minute>30</Minute><Second>9</Second>"
      "</DateTime><BitDepth>24</BitDepth><ISOSpeed></ISOSpeed><FNumber>2.8</FNumber><FocalLength>50</FocalLength>"
      "<MultiPageImage>TRUE</MultiPageImage><Unknown>x</Unknown></MetaData>");
  const FileInfoTexts::Reading reading = FileInfoTexts::ReadMetadata(xml, " sec");
  ASSERT_TRUE(reading.parsed);
  EXPECT_EQ(ValueOf(reading, "Title"), "Harbour");
  EXPECT_EQ(ValueOf(reading, "ExposureTime"), "1/125 sec");
  EXPECT_EQ(reading.exposure, "1/125");
  EXPECT_EQ(ValueOf(reading, "DateTime"), "05.03.2008  07:30:09");
  EXPECT_EQ(ValueOf(reading, "BitDepth"), "24 bpp");
  EXPECT_EQ(ValueOf(reading, "ISOSpeed"), "-");
  EXPECT_EQ(reading.iso, "");
  EXPECT_EQ(reading.fNumber, "2.8");
  EXPECT_EQ(reading.focalLength, "50");
  EXPECT_EQ(ValueOf(reading, "Author"), "-");
  EXPECT_EQ(reading.multiPage, std::optional<bool>(true));
}

// If a date part is not a number, the pieces are joined as they stand, with gaps for the missing
// ones: "x", no month, "2008", then "12" and two empty places. An empty exposure reads "0" but
// shows "-" without the unit.
TEST(FileInfoTexts, EmptyExposureAndDatePartsThatAreNoNumbers) {
  const FileInfoTexts::Reading reading = FileInfoTexts::ReadMetadata(
      "<m><ExposureTime/><DateTime><Day>x</Day><Year>2008</Year><Hour>12</Hour></DateTime>"
      "<MultiPageImage>maybe</MultiPageImage></m>",
      " sec");
  EXPECT_EQ(ValueOf(reading, "ExposureTime"), "-");
  EXPECT_EQ(reading.exposure, "0");
  EXPECT_EQ(ValueOf(reading, "DateTime"), "x..2008  12::");
  EXPECT_FALSE(reading.multiPage.has_value());
}

// No metadata counts as parsed, with "-" in all rows; XML that breaks off does not.
TEST(FileInfoTexts, NoMetadataAndBrokenMetadata) {
  const FileInfoTexts::Reading none = FileInfoTexts::ReadMetadata(QString(), " sec");
  EXPECT_TRUE(none.parsed);
  EXPECT_EQ(none.values, QStringList(28, "-"));
  EXPECT_FALSE(FileInfoTexts::ReadMetadata("<m><Title>open", " sec").parsed);
}

// Numbers count as true unless zero, so "-2" is true. Other words give no value, which is distinct
// from false.
TEST(FileInfoTexts, YesOrNoTexts) {
  EXPECT_EQ(FileInfoTexts::BooleanOf("1"), std::optional<bool>(true));
  EXPECT_EQ(FileInfoTexts::BooleanOf("0"), std::optional<bool>(false));
  EXPECT_EQ(FileInfoTexts::BooleanOf("False"), std::optional<bool>(false));
  EXPECT_EQ(FileInfoTexts::BooleanOf("-2"), std::optional<bool>(true));
  EXPECT_FALSE(FileInfoTexts::BooleanOf("yes").has_value());
}
