#pragma once

#include <QString>
#include <QStringList>

// The picture files the main window opens: 37 extensions, lower case with their dot, in the order the window lists
// them (WebP, HEIF and AVIF among them, which the program reads but does not write). A path is judged by its
// extension alone, except that only a file is ever handed on to the editor: a folder whose name happens to end like
// a picture is refused like any other unsupported path.
class SupportedFiles {
 public:
  enum class OpenCheck { Openable, NotSupported, NotFound };

  static const QStringList& Extensions();
  // The masks of every picture type, ";"-separated, as the Open dialog's first filter and the photo collection
  // (which lists only these files and takes them for pictures) use them.
  static QString AllSupportedMasks();
  // The masks of WebP pictures, and of HEIF pictures with their HEVC and AV1 kinds, ";"-separated.
  static QString WebpMasks();
  static QString HeifMasks();
  // The camera RAW masks, ";"-separated.
  static QString RawMasks();
  // The path's extension with its dot, lower-cased: ".jpg" for "a/b.JPG", empty without one.
  static QString LowerExtension(const QString& path);
  // True when the lower-cased extension equals one of the list's entries.
  static bool IsSupportedFile(const QStringList& extensions, const QString& path);
  // What opening the path meets: an unsupported extension or a folder, nothing at the path, or a file to open.
  static OpenCheck CheckOpenPath(const QStringList& extensions, const QString& path);
};
