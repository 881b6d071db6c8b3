#pragma once

#include <QString>

class QUrl;

// The file that a "file:" address names on this machine. An address with the host of another machine names a file
// there: read as a local path ("//server/share/x", which the system takes for "/server/share/x") it would name an
// unrelated file here. "localhost" and this machine's own name are this machine.
class LocalFileUrl {
 public:
  // The absolute local path; empty for other schemes, other hosts, relative paths and a path with a zero character
  // (the system would cut the name there and find another file).
  static QString Path(const QUrl& url);
};
