#pragma once

#include <QString>
#include <QStringList>

// One filter of the folder browser: a description and the extensions it lets through, each with its leading dot
// (".*" lets every file through). Extensions are compared without regard to case.
class TJIXspFileFilter {
 public:
  QString Name;
  QStringList Extensions;

  void Clear();
  // Reads one "description|pattern;pattern" pair. Each extension runs from the latest "." seen to the next ";" or
  // the end. The "." is not forgotten after an extension, so "*.jpg;*" gives ".jpg" and ".jpg;*"; kept as the
  // browser has always read filter strings.
  void Parse(const QString& text);
  bool HasExtension(const QString& extension) const;
};
