/*
 * Passes an address to the installed handler, or to the desktop when there is none, after checking
 * its scheme.
 */
#include "platform/UrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

UrlOpener::Handler& CurrentHandler() {
  static UrlOpener::Handler handler;
  return handler;
}

}  // namespace

bool UrlOpener::IsAllowed(const QString& url) {
  // Text without a scheme, such as "example/page", gives an empty one and is refused.
  const QString scheme = QUrl(url).scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

bool UrlOpener::Open(const QString& url) {
  if (!IsAllowed(url)) return false;
  if (CurrentHandler()) return CurrentHandler()(url);
  return QDesktopServices::openUrl(QUrl(url));
}

UrlOpener::Handler UrlOpener::SetHandler(Handler handler) {
  Handler previous = std::move(CurrentHandler());
  CurrentHandler() = std::move(handler);
  return previous;
}
