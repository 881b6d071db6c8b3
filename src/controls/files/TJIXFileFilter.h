#pragma once

#include <QString>
#include <QStringList>

// One "description|*.a;*.b" pair of the thumbnail browser's Filters or Association text.
class TJIXFileFilter {
 public:
  QString Description;
  QStringList Extensions;  // with their leading dot, as written

  void Parse(const QString& text);
  bool Contains(const QString& extension) const;
};
