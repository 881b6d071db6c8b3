/*
 * Enters ten control classes in a component registry, all on one palette page and each under a
 * text equal to its class name.
 */
#include "controls/files/FilesComponents.h"

#include "controls/files/TJIXDirectoryComboBox.h"
#include "controls/files/TJIXDiskInfo.h"
#include "controls/files/TJIXDiskInfoView.h"
#include "controls/files/TJIXExtTreeView.h"
#include "controls/files/TJIXFileNameEdit.h"
#include "controls/files/TJIXImageListView.h"
#include "controls/files/TJIXListViewer.h"
#include "controls/files/TJIXShellChangeNotify.h"
#include "controls/files/TJIXThumbnailBrowser.h"
#include "controls/files/TJIXTreeComboBox.h"

// Class and text are given separately, and the compiler does not compare them, so a renamed
// control needs both changed on its line. A new control needs its include above and a line of its
// own here; the registry defaults to the global one, but a caller may pass another.
void RegisterFilesComponents(ComponentRegistry& registry) {
  const QString page = QStringLiteral("JIXComponents");
  registry.RegisterComponent<TJIXListViewer>(page, QStringLiteral("TJIXListViewer"));
  registry.RegisterComponent<TJIXThumbnailBrowser>(page, QStringLiteral("TJIXThumbnailBrowser"));
  registry.RegisterComponent<TJIXExtTreeView>(page, QStringLiteral("TJIXExtTreeView"));
  registry.RegisterComponent<TJIXTreeComboBox>(page, QStringLiteral("TJIXTreeComboBox"));
  registry.RegisterComponent<TJIXImageListView>(page, QStringLiteral("TJIXImageListView"));
  registry.RegisterComponent<TJIXShellChangeNotify>(page, QStringLiteral("TJIXShellChangeNotify"));
  registry.RegisterComponent<TJIXDirectoryComboBox>(page, QStringLiteral("TJIXDirectoryComboBox"));
  registry.RegisterComponent<TJIXDiskInfo>(page, QStringLiteral("TJIXDiskInfo"));
  registry.RegisterComponent<TJIXDiskInfoView>(page, QStringLiteral("TJIXDiskInfoView"));
  registry.RegisterComponent<TJIXFileNameEdit>(page, QStringLiteral("TJIXFileNameEdit"));
}
