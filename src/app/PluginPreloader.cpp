#include "app/PluginPreloader.h"

#include <QDir>
#include <QFile>

#include <dlfcn.h>

const QStringList& PluginPreloader::Folders() {
  static const QStringList folders = {QStringLiteral("imageformats"), QStringLiteral("printsupport")};
  return folders;
}

QStringList PluginPreloader::PluginFiles(const QStringList& pluginPaths) {
  QStringList files;
  for (const QString& path : pluginPaths)
    for (const QString& folder : Folders()) {
      const QDir dir(QDir(path).filePath(folder));
      for (const QString& name : dir.entryList({QStringLiteral("*.so")}, QDir::Files, QDir::Name))
        files << dir.filePath(name);
    }
  return files;
}

PluginPreloader::PluginPreloader(QStringList pluginPaths)
    : m_thread([paths = std::move(pluginPaths)] {
        // The same flags as Qt's loader, so that its later open is the same mapping and not a second one. The
        // handles are never closed: Qt keeps its plugins to the end of the process as well.
        for (const QString& file : PluginFiles(paths))
          dlopen(QFile::encodeName(file).constData(), RTLD_LAZY | RTLD_LOCAL);
      }) {}

PluginPreloader::~PluginPreloader() {
  if (m_thread.joinable()) m_thread.join();
}
