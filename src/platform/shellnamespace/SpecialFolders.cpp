/*
 * Maps special folder numbers to an ID list or to a path as text. Virtual folders are picked out
 * first by VirtualWord; most others get a path from RealPath, which is used only if the folder
 * exists. The two public methods differ for the desktop number: Location gives the virtual root,
 * Path a directory on disk.
 */
#include "platform/shellnamespace/SpecialFolders.h"

#include "platform/shellnamespace/ShellEnvironment.h"
#include "platform/shellnamespace/ShellFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace {

// A non-null word also serves as the test for a virtual folder, so a number listed here never
// reaches RealPath.
const char* VirtualWord(int id) {
  switch (id) {
    case SpecialFolderId::Controls: return "ControlPanel";
    case SpecialFolderId::Printers: return "Printers";
    case SpecialFolderId::Recent: return "Recent";
    case SpecialFolderId::SendTo: return "SendTo";
    case SpecialFolderId::BitBucket: return "RecycleBin";
    case SpecialFolderId::Network: return "Network";
    case SpecialFolderId::NetHood: return "NetHood";
    default: return nullptr;
  }
}

// Qt may offer several directories for one location, in order of priority; the first that exists
// wins, and with none the result is empty.
QString Standard(QStandardPaths::StandardLocation location) {
  const QStringList found = QStandardPaths::standardLocations(location);
  for (const QString& path : found)
    if (QDir(path).exists()) return path;
  return {};
}

QString RealPath(int id) {
  const QString home = ShellEnvironment::HomeFolder();
  switch (id) {
    case SpecialFolderId::Profile: return home;
    case SpecialFolderId::MyPictures: return ShellEnvironment::PicturesFolder();
    case SpecialFolderId::Personal: return Standard(QStandardPaths::DocumentsLocation);
    case SpecialFolderId::MyMusic: return Standard(QStandardPaths::MusicLocation);
    case SpecialFolderId::MyVideo: return Standard(QStandardPaths::MoviesLocation);
    case SpecialFolderId::DesktopDirectory: return Standard(QStandardPaths::DesktopLocation);
    case SpecialFolderId::Fonts: return Standard(QStandardPaths::FontsLocation);
    case SpecialFolderId::Programs:
    case SpecialFolderId::StartMenu: return Standard(QStandardPaths::ApplicationsLocation);
    case SpecialFolderId::Startup: return Standard(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
    case SpecialFolderId::Templates: return home + QStringLiteral("/Templates");
    case SpecialFolderId::AppData: return Standard(QStandardPaths::GenericConfigLocation);
    case SpecialFolderId::LocalAppData: return Standard(QStandardPaths::GenericDataLocation);
    case SpecialFolderId::InternetCache: return Standard(QStandardPaths::GenericCacheLocation);
    default: return {};
  }
}

}  // namespace

UniquePidl SpecialFolders::Location(int id) {
  // The empty list is a successful result here, distinct from null, which reports failure.
  if (id == SpecialFolderId::Desktop || id == SpecialFolderId::Drives) return ItemIDs::Empty();
  if (const char* word = VirtualWord(id)) return ShellFolder::Desktop()->ParseDisplayName(QStringLiteral("::") + QLatin1String(word));
  const QString path = RealPath(id);
  // The empty test is needed because QDir takes an empty path as the working directory, which
  // would then pass as an existing folder.
  if (path.isEmpty() || !QDir(path).exists()) return nullptr;
  return ShellFolder::Desktop()->ParseDisplayName(path);
}

QString SpecialFolders::Path(int id) {
  if (VirtualWord(id) || id == SpecialFolderId::Drives) return {};
  if (id == SpecialFolderId::Desktop) return Standard(QStandardPaths::DesktopLocation);
  const QString path = RealPath(id);
  return !path.isEmpty() && QDir(path).exists() ? QDir::cleanPath(path) : QString();
}
