#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The texts of the "File Info" panel and of the picture's metadata list, made from the editor's image
// properties and its metadata XML (one root element, one child per tag: the element's name is the tag, its text
// the value).
class FileInfoTexts {
 public:
  struct Row {
    const char* captionKey;  // the form text of the caption; null for the spacer row
    const char* caption;     // English
    const char* tag;         // the metadata element it shows; null for the spacer row
  };
  static const QList<Row>& Rows();
  // The row that shows a tag, -1 when none (names compared exactly).
  static int RowOfTag(const QString& tag);

  // "1.50 Mb": bytes in megabytes with two decimals.
  static QString SizeText(qint64 bytes);
  // "05.03.2008  07:30:09"; "-" for an invalid time.
  static QString DateTimeText(const QDateTime& time);
  // The same form from parts that may be anything: a whole number below 10 gets a leading "0", anything else
  // stands as it is.
  static QString DateTimeText(const QStringList& dayMonthYearHourMinuteSecond);
  // 640 x 480 (6.67" x 5") from the editor's properties as it reports them.
  static QString DimensionsText(const QString& width, const QString& height, const QString& widthInches,
                                const QString& heightInches);
  static QString ResolutionText(const QString& vertical, const QString& horizontal);
  // The pixel size of the information bar: "640x480".
  static QString ImageSizeText(int width, int height);

  // What one metadata text says.
  struct Reading {
    bool parsed = false;      // false: not well-formed or without a root; nothing below is meant
    QStringList values;       // one per row, "-" where the picture says nothing
    std::optional<bool> multiPage;
    QString iso, focalLength, fNumber, exposure;  // for the histogram's photo line
  };
  // `secondsSuffix` is the translated " sec" after an exposure time. An empty text gives "-" in every row and
  // four empty photo texts.
  static Reading ReadMetadata(const QString& xml, const QString& secondsSuffix);
  // A text read as a yes or no: a number (non-zero is yes) or the words true and false in any letter case.
  static std::optional<bool> BooleanOf(const QString& text);
};
