#include "controls/files/TJIXFileFilter.h"

#include "controls/TJIXspFileFilter.h"

void TJIXFileFilter::Parse(const QString& text) {
  // The folder browser reads its pairs by the same rule.
  TJIXspFileFilter pair;
  pair.Parse(text);
  Description = pair.Name;
  Extensions = pair.Extensions;
}

bool TJIXFileFilter::Contains(const QString& extension) const {
  return Extensions.contains(extension, Qt::CaseInsensitive);
}
