#include "controls/files/FilesComponents.h"

#include "controls/files/TJIXListViewer.h"
#include "controls/files/TJIXThumbnailBrowser.h"

void RegisterFilesComponents(ComponentRegistry& registry) {
  const QString page = QStringLiteral("JIXComponents");
  registry.RegisterComponent<TJIXListViewer>(page, QStringLiteral("TJIXListViewer"));
  registry.RegisterComponent<TJIXThumbnailBrowser>(page, QStringLiteral("TJIXThumbnailBrowser"));
}
