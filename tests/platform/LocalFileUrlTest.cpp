/*
 * Checks which URLs are turned into a path on this machine. A file URL qualifies when its host is
 * absent, localhost in any case, or this machine's name; the rest must give an empty path.
 */
#include "platform/LocalFileUrl.h"

#include <QSysInfo>
#include <QUrl>

#include <gtest/gtest.h>

TEST(LocalFileUrl, OnlyAddressesOfThisMachineNameALocalFile) {
  const struct {
    QString url;
    QString path;
  } cases[] = {
      {"file:///pics/a%20b.jpg", "/pics/a b.jpg"},
      {"file:///pics/%C3%A9t%C3%A9.jpg", QString::fromUtf8("/pics/\xC3\xA9t\xC3\xA9.jpg")},
      {"file:/pics/a.jpg", "/pics/a.jpg"},
      {"file://localhost/pics/a.jpg", "/pics/a.jpg"},
      {"file://LOCALHOST/pics/a.jpg", "/pics/a.jpg"},
      {"file://" + QSysInfo::machineHostName() + "/pics/a.jpg", "/pics/a.jpg"},
      // Read as local paths, these would name other files here ("//server/share" is "/server/share").
      {"file://server/share/a.jpg", QString()},
      {"file:pics/a.jpg", QString()},
      {"file:///pics/a.jpg%00.png", QString()},
      {"smb://server/share/a.jpg", QString()},
      {"http://example.org/a.jpg", QString()},
      {"/pics/a.jpg", QString()},
      {"", QString()},
  };
  // A null QString equals an empty one here, so callers should test for emptiness, not for null.
  for (const auto& c : cases) EXPECT_EQ(LocalFileUrl::Path(QUrl(c.url)), c.path) << c.url.toStdString();
}
