/*
 * Accepts a URL only if its host is this machine, then checks the decoded path.
 */
#include "platform/LocalFileUrl.h"

#include <QSysInfo>
#include <QUrl>

namespace {

bool IsThisMachine(const QString& host) {
  return host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
         host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0;
}

}  // namespace

QString LocalFileUrl::Path(const QUrl& url) {
  if (!url.isValid() || url.scheme() != QLatin1String("file") || !IsThisMachine(url.host())) return QString();
  // Decoding comes before the checks, so an encoded "%00" is already a zero character when
  // contains looks for it.
  const QString path = url.path(QUrl::FullyDecoded);
  if (!path.startsWith(QLatin1Char('/')) || path.contains(QChar(0))) return QString();
  return path;
}
