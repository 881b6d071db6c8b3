/*
 * Computes the print panel's numbers without keeping state; the caller passes the unit along, and
 * inches go through InchesPerMillimetre. PrintResolution and ScalePercent lead from a printed
 * width to the scale, ResolutionForScale and WidthForResolution lead back, and HeightForWidth adds
 * the matching height. Sizes, resolutions and scales that cannot be divided by give 0.
 */
#include "mainwindow/PrintLayout.h"

#include "editing/Truncation.h"

#include <cmath>

namespace {

double InchesOf(double value, bool inches) { return inches ? value : value * PrintLayout::InchesPerMillimetre; }

// The values are doubles but only whole steps count: 210 matches 211 and not 210.5.
bool WithinOne(double a, double b) { return a == b || a == b + 1 || a == b - 1; }

}  // namespace

int PrintLayout::ToEditorMillimetres(double value, bool inches) {
  return TruncToInt(inches ? value / InchesPerMillimetre : value);
}

double PrintLayout::FromEditorMillimetres(int millimetres, bool inches) {
  return inches ? TruncateForEdit(millimetres * InchesPerMillimetre, true) : millimetres;
}

double PrintLayout::ConvertUnit(double value, bool toInches) {
  if (toInches) return TruncateForEdit(value * InchesPerMillimetre, true);
  return TruncateForEdit(value / InchesPerMillimetre, false);
}

double PrintLayout::TruncateForEdit(double value, bool inches) {
  if (!std::isfinite(value)) return 0;
  if (!inches) return std::trunc(value);
  // Inches are rounded to what the edit shows: cut off, 254 mm would show as 9.99 inches.
  const double scale = std::pow(10.0, InchDecimals);
  return std::round(value * scale) / scale;
}

double PrintLayout::PrintResolution(qint64 pictureWidth, double printedWidth, bool inches) {
  const double widthInches = InchesOf(printedWidth, inches);
  // Negated so that NaN also ends here, which a test for <= 0 would let through.
  if (!(widthInches > 0)) return 0;
  return double(pictureWidth) / widthInches;
}

int PrintLayout::ScalePercent(double verticalResolution, double printResolution) {
  if (!(printResolution > 0)) return 0;
  // The picture's resolution loses its fraction first: 300.9 over 50 gives 600, not 601.
  return TruncToInt(std::trunc(verticalResolution) / printResolution * 100.0);
}

double PrintLayout::ResolutionForScale(double verticalResolution, int scale) {
  if (scale <= 0) return 0;
  return verticalResolution / scale * 100.0;
}

double PrintLayout::WidthForResolution(qint64 pictureWidth, double printResolution, bool inches) {
  if (!(printResolution > 0)) return 0;
  const double widthInches = double(pictureWidth) / printResolution;
  // Returned at full precision; HeightForWidth and WidthForHeight cut or round to what the edit
  // holds.
  return inches ? widthInches : widthInches / InchesPerMillimetre;
}

double PrintLayout::HeightForWidth(double width, qint64 pictureWidth, qint64 pictureHeight, bool inches) {
  if (pictureWidth <= 0 || pictureHeight <= 0) return 0;
  // A 3000 x 2000 picture 150 mm wide gives 150 / 1.5 = 100 mm.
  return TruncateForEdit(width / (double(pictureWidth) / double(pictureHeight)), inches);
}

double PrintLayout::WidthForHeight(double height, qint64 pictureWidth, qint64 pictureHeight, bool inches) {
  if (pictureWidth <= 0 || pictureHeight <= 0) return 0;
  return TruncateForEdit(height * (double(pictureWidth) / double(pictureHeight)), inches);
}

int PrintLayout::CopiesForPrinter(double value) {
  const int copies = TruncToInt(value);
  return copies >= 1 && copies <= 999 ? copies : 1;
}

double PrintLayout::NumberOf(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  return ok && std::isfinite(value) ? value : 0;
}

int PrintLayout::MatchPaperFormat(const QList<PaperFormat>& formats, int paperId, double width, double height) {
  for (int i = 0; i < formats.size(); ++i) {
    const PaperFormat& format = formats.at(i);
    // A standard paper skips the size test, so its id matches even when width and height differ.
    if (paperId < 0 ? WithinOne(format.width, width) && WithinOne(format.height, height) : format.paperId == paperId)
      return i;
  }
  return -1;
}
