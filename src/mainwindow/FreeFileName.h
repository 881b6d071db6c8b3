#pragma once

#include <QString>
#include <functional>

// Names for a picture written into a folder that already holds one of the same name. When the name (without its
// extension) ends in "_" and a number within its last three characters, that number counts up (b_7 -> b_8);
// otherwise "_1", "_2", ... is appended (a -> a_1, name_x -> name_x_1). The first name that does not exist wins.
class FreeFileName {
 public:
  // Answers whether a path names a file or folder; tests replace the file system with a list.
  using ExistsTest = std::function<bool(const QString& path)>;

  // The target itself when nothing exists there, else the first free name in the same folder; empty when no
  // free name turned up within a bound no real folder reaches.
  static QString For(const QString& target, const ExistsTest& exists = {});
};
