/*
 * Builds the texts of a picture's information list, from file facts and from the metadata XML.
 * ReadMetadata fills one value per row of the fixed table, finding the row by the element's name,
 * and keeps some values a second time without the decoration added for display. The small
 * formatters beside it hold no state and can be called in any order.
 */
#include "mainwindow/FileInfoTexts.h"

#include "shell/XMLWrapper.h"

#include <QLocale>

namespace {

// The position in this table is also the index into Reading::values, so moving a row moves its
// value too. The third text of a row is the element name looked up in the metadata; the row of
// null pointers has none and keeps its "-".
const QList<FileInfoTexts::Row> kRows = {
    {"IDS_28", "Title", "Title"},
    {"IDS_29", "Author", "Author"},
    {"IDS_52", "DatePictureTaken", "DateTime"},
    {"IDS_30", "Description", "Description"},
    {"IDS_31", "Copyright", "Copyright"},
    {"IDS_32", "Disclaimer", "Disclaimer"},
    {"IDS_33", "Comment", "Comment"},
    {"IDS_34", "EquipmentType", "EquipmentType"},
    {"IDS_35", "EquipmentModel", "EquipmentModel"},
    {"IDS_36", "SoftwareID", "SoftwareID"},
    {"IDS_37", "VersionNumber", "VersionNumber"},
    {"IDS_38", "VersionLetter", "VersionLetter"},
    {"IDS_39", "HostComputer", "HostComputer"},
    {"IDS_40", "Warning", "Warning"},
    {"IDS_41", "DocumentName", "DocumentName"},
    {nullptr, "", nullptr},
    {"IDS_42", "ExposureTime", "ExposureTime"},
    {"IDS_43", "ExposureCompensation", "ExposureCompensation"},
    {"IDS_44", "ExposureProgram", "ExposureProgram"},
    {"IDS_45", "ShutterSpeed", "ShutterSpeed"},
    {"IDS_46", "LensAperture", "LensAperture"},
    {"IDS_47", "FocalLength", "FocalLength"},
    {"IDS_48", "FNumber", "FNumber"},
    {"IDS_49", "ISOSpeed", "ISOSpeed"},
    {"IDS_50", "MeteringMode", "MeteringMode"},
    {"IDS_51", "FlashMode", "FlashMode"},
    {"IDS_58", "Bitmap Type", "BitDepth"},
    {"IDS_59", "Color Space", "ColorSpace"},
};

const QString kNone = QStringLiteral("-");

// Pads a single digit and gives back anything else untouched: "7" becomes "07", while "12", empty
// text and words stay as they are.
QString TwoDigits(const QString& part) {
  bool ok = false;
  const int value = part.trimmed().toInt(&ok);
  return ok && value >= 0 && value < 10 ? QStringLiteral("0") + QString::number(value) : part;
}

// A missing child gives empty text, the same as an empty one.
QString ChildText(const XML::XMLNodeWrapper& node, const char* name) {
  QString text;
  if (const XML::XMLNodeWrapper child = node.GetNode(QString::fromLatin1(name))) child.GetText(text);
  return text;
}

}  // namespace

const QList<FileInfoTexts::Row>& FileInfoTexts::Rows() { return kRows; }

// The comparison is exact, including case. The null test keeps the row without a tag out of the
// search.
int FileInfoTexts::RowOfTag(const QString& tag) {
  for (int i = 0; i < kRows.size(); ++i)
    if (kRows[i].tag && tag == QLatin1String(kRows[i].tag)) return i;
  return -1;
}

QString FileInfoTexts::SizeText(qint64 bytes) {
  // "0.00" with the regional decimal separator, as the thumbnails' file sizes show it.
  QLocale locale;
  // Without this option a large file would get a thousands separator; 2 GiB is to read 2048.00,
  // not 2,048.00.
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  // A megabyte is 1024 * 1024 bytes here: 1572864 bytes give 1.50 with a decimal point.
  return locale.toString(double(bytes) / 1048576.0, 'f', 2) + QStringLiteral(" Mb");
}

QString FileInfoTexts::DateTimeText(const QDateTime& time) {
  if (!time.isValid()) return kNone;
  return time.toString(QStringLiteral("dd.MM.yyyy  hh:mm:ss"));
}

QString FileInfoTexts::DateTimeText(const QStringList& parts) {
  QStringList p = parts;
  while (p.size() < 6) p.append(QString());
  return TwoDigits(p[0]) + '.' + TwoDigits(p[1]) + '.' + p[2] + QStringLiteral("  ") + TwoDigits(p[3]) + ':' +
         TwoDigits(p[4]) + ':' + TwoDigits(p[5]);
}

QString FileInfoTexts::DimensionsText(const QString& width, const QString& height, const QString& widthInches,
                                      const QString& heightInches) {
  return width + QStringLiteral(" x ") + height + QStringLiteral(" (") + widthInches + QStringLiteral("\" x ") +
         heightInches + QStringLiteral("\")");
}

// Vertical comes first in the parameters and in the text, unlike DimensionsText, which starts with
// the width.
QString FileInfoTexts::ResolutionText(const QString& vertical, const QString& horizontal) {
  return vertical + QStringLiteral(" dpi x ") + horizontal + QStringLiteral(" dpi");
}

QString FileInfoTexts::ImageSizeText(int width, int height) {
  return QString::number(width) + QLatin1Char('x') + QString::number(height);
}

// Numbers are tried first, so "0" is false and "-1" is true; then true and false in any case.
// Other text gives no value, so the caller can tell it from false.
std::optional<bool> FileInfoTexts::BooleanOf(const QString& text) {
  const QString trimmed = text.trimmed();
  bool ok = false;
  const qlonglong number = trimmed.toLongLong(&ok);
  if (ok) return number != 0;
  if (trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
  if (trimmed.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
  return std::nullopt;
}

FileInfoTexts::Reading FileInfoTexts::ReadMetadata(const QString& xml, const QString& secondsSuffix) {
  Reading reading;
  // No metadata at all counts as parsed, with "-" in every row. Malformed XML returns with
  // `values` still unfilled, so check `parsed` before indexing it.
  if (xml.isEmpty()) {
    reading.parsed = true;
    for (int i = 0; i < kRows.size(); ++i) reading.values.append(kNone);
    return reading;
  }
  XML::XMLDocumentWrapper document;
  if (!document.LoadXML(xml)) return reading;
  const XML::XMLNodeWrapper root = document.GetRootNode();
  if (!root) return reading;
  reading.parsed = true;
  // All rows are filled first, because elements may be absent or come in any order. When an
  // element is repeated, the last one sets the row.
  for (int i = 0; i < kRows.size(); ++i) reading.values.append(kNone);
  for (int i = 0; i < root.GetNodesCount(); ++i) {
    const XML::XMLNodeWrapper element = root.GetNode(i);
    QString name;
    if (element.GetNodeType() != XML::NODE_ELEMENT || !element.GetName(name)) continue;
    QString text;
    element.GetText(text);
    if (name == QLatin1String("MultiPageImage")) {
      // Unreadable text leaves the flag as it was.
      if (const auto value = BooleanOf(text)) reading.multiPage = value;
    }
    const int row = RowOfTag(name);
    if (row < 0) continue;
    QString value = text.isEmpty() ? kNone : text;
    if (name == QLatin1String("ExposureTime")) {
      // The bare number is kept apart from the row's text, which gets the suffix: "1/60" is stored
      // as it is and shown with `secondsSuffix` behind it. An empty element stores "0" but shows
      // "-".
      reading.exposure = text.isEmpty() ? QStringLiteral("0") : text;
      if (!text.isEmpty()) value = text + secondsSuffix;
    } else if (name == QLatin1String("DateTime")) {
      // The date is assembled from child elements, so the element's own text plays no part in this
      // row.
      value = DateTimeText({ChildText(element, "Day"), ChildText(element, "Month"), ChildText(element, "Year"),
                            ChildText(element, "Hour"), ChildText(element, "Minute"), ChildText(element, "Second")});
    } else if (name == QLatin1String("ISOSpeed")) {
      reading.iso = text;
    } else if (name == QLatin1String("FocalLength")) {
      reading.focalLength = text;
    } else if (name == QLatin1String("FNumber")) {
      reading.fNumber = text;
    } else if (name == QLatin1String("BitDepth") && !text.isEmpty()) {
      value = text + QStringLiteral(" bpp");
    }
    reading.values[row] = value;
  }
  return reading;
}
