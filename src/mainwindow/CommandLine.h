#pragma once

#include <QString>
#include <QStringList>

// The program's arguments read as one picture path. A path with blanks may arrive split into several arguments, so
// the arguments are joined again with one blank between them; "-f" anywhere asks for the window to come to the
// front and is left out of the path (a "-f" at the end leaves the joined path ending in a blank).
class CommandLine {
 public:
  struct Request {
    QString Path;
    bool BringToFront = false;
  };

  // `arguments` as the program received them: the program itself first. A file address ("file:///...") stands for
  // the file it names.
  static Request Parse(const QStringList& arguments);
  // The file named by a "file:" address of this machine; any other text (other hosts included) as it is.
  static QString LocalPath(const QString& argument);
  // The path as the file system names it: absolute, without "." and ".." steps. A path that names nothing is
  // given back unchanged.
  static QString LongForm(const QString& path);
};
