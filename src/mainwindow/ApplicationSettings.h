#pragma once

#include <QString>

// The last view between two runs: the path of the picture that was open, its zoom and its view centre, kept in
// "Settings.xml" in the per-user folder. Only the path is read back; a loaded record always asks for a fitted,
// centred picture.
class ApplicationSettings {
 public:
  // Zoom -1 is fit to window; the centre is a fraction 0..1 of the picture's width and height.
  static constexpr double kFitZoom = -1.0;
  static constexpr double kCentre = 0.5;

  // True when the file was read and its document element has a "Path" child; otherwise nothing changes.
  bool Load(const QString& fileName);
  // True when every element and attribute was made and the file written; a failed step writes nothing.
  bool Save(const QString& fileName) const;

  const QString& GetPath() const { return Path; }
  void SetPath(const QString& value) { Path = value; }
  double GetZoom() const { return Zoom; }
  void SetZoom(double value) { Zoom = value; }
  double GetScrollX() const { return ScrollX; }
  void SetScrollX(double value) { ScrollX = value; }
  double GetScrollY() const { return ScrollY; }
  void SetScrollY(double value) { ScrollY = value; }

  // A number as the file holds it: up to 15 significant digits without trailing zeros, with the user's decimal
  // separator and no digit grouping.
  static QString FormatNumber(double value);

  QString Path;
  double Zoom = kFitZoom;
  double ScrollX = kCentre;
  double ScrollY = kCentre;
};
