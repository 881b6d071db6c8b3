#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// The numbers of the print panel: the position and size edits in millimetres or inches, the printed resolution
// and scale, the height that keeps the picture's proportions, the copies the printer takes and the paper format
// that matches the printer's paper. The editor's print parameters are whole millimetres.
class PrintLayout {
 public:
  static constexpr double InchesPerMillimetre = 0.0393700787;
  // The edits in inches show this many decimals.
  static constexpr int InchDecimals = 2;

  // A value of an edit as the editor takes it: whole millimetres, truncated towards zero.
  static int ToEditorMillimetres(double value, bool inches);
  // Whole millimetres the editor reported, as an edit shows them.
  static double FromEditorMillimetres(int millimetres, bool inches);
  // An edit's value after a switch of unit: multiplied (to inches) or divided (to millimetres), as the edit holds
  // it.
  static double ConvertUnit(double value, bool toInches);
  // A computed edit value as the edit holds it: whole millimetres (truncated), or inches rounded to InchDecimals.
  static double TruncateForEdit(double value, bool inches);

  // Dots per inch of a picture printed that wide; 0 when the width is not above 0.
  static double PrintResolution(qint64 pictureWidth, double printedWidth, bool inches);
  // The scale the panel shows: the picture's own vertical resolution over the printed one, in per cent, truncated;
  // 0 when the printed resolution is 0.
  static int ScalePercent(double verticalResolution, double printResolution);
  // The printed resolution of a scale in per cent; 0 for a scale of 0 or less.
  static double ResolutionForScale(double verticalResolution, int scale);
  // The printed width at that resolution; 0 when the resolution is 0.
  static double WidthForResolution(qint64 pictureWidth, double printResolution, bool inches);

  // The printed height for a width (and back) at the picture's proportions; 0 when the picture has no width or
  // no height.
  static double HeightForWidth(double width, qint64 pictureWidth, qint64 pictureHeight, bool inches);
  static double WidthForHeight(double height, qint64 pictureWidth, qint64 pictureHeight, bool inches);

  // The copies handed to the printer: the edit's value truncated, 1 for anything outside 1..999.
  static int CopiesForPrinter(double value);

  // A text of the picture's properties read as a number; 0 when it is none.
  static double NumberOf(const QString& text);

  struct PaperFormat {
    QString name;
    double width = 0;   // millimetres, portrait
    double height = 0;  // millimetres, portrait
    int paperId = -1;   // below 0 for a custom size
  };
  // The format that matches the printer's paper: a custom size (paper id below 0) matches the first format whose
  // width and height each lie within 1 mm (exactly 0 or 1 apart); a standard paper matches by its id alone.
  // -1 when none does.
  static int MatchPaperFormat(const QList<PaperFormat>& formats, int paperId, double width, double height);
};
