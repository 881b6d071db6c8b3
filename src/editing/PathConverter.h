#pragma once

#include <QString>
#include <cstdint>

namespace EditorBase {

// Stands for the folder of the file that names a companion file, so preset folders can be moved as a whole.
inline constexpr char BasePathMarker[] = "$basepath$";

// Turns paths stored in a preset file into real paths and back, relative to the folder of that file. Paths that
// would lead out of that folder are refused, so a data file can never make the program read elsewhere.
class PathConverter {
 public:
  enum Mode : std::uint8_t { ModeNone = 0, ModeConvert = 1, ModeConvertAndCopy = 2 };

  explicit PathConverter(const QString& basePath);
  virtual ~PathConverter() = default;

  virtual void SetBasePath(const QString& path);
  virtual void SetMode(std::uint8_t mode);
  // In mode 1 (ModeConvert) only: the marker (first occurrence, exact case) is taken out, the base path is put in front of
  // what remains and the result expanded to a clean absolute path; a path without the marker comes back as it is.
  // An expanded path outside the base folder gives an empty text.
  virtual QString ToAbsolute(const QString& path) const;
  // In convert modes: a path inside the base folder as the marker followed by its relative form; any other path
  // (outside the folder, or not absolute) comes back unchanged.
  virtual QString ToRelative(const QString& path) const;

  // Whether the path, once cleaned, lies in the base folder or below it, also after following symbolic links.
  bool IsInsideBase(const QString& path) const;
  const QString& GetBasePath() const { return FBasePath; }
  std::uint8_t GetMode() const { return FMode; }

 private:
  QString BaseFolder() const;

  QString FBasePath;
  std::uint8_t FMode = ModeConvert;
};

}  // namespace EditorBase
