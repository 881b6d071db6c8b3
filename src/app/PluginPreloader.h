#pragma once

#include <QStringList>

#include <thread>

// Maps Qt's image-format and print-support plugins, and the codec and printing libraries they pull in, on a thread
// of its own while the window is built. Qt loads those plugins on the GUI thread at its first icon and its first
// printer list, where mapping and relocating them cost tens of milliseconds of the start; mapped ahead, Qt's own
// load of them only finds them there. Nothing is instantiated here: Qt's plugin loader stays the only user.
class PluginPreloader {
 public:
  // The plugin folders under each of Qt's plugin paths that are mapped.
  static const QStringList& Folders();

  explicit PluginPreloader(QStringList pluginPaths);
  ~PluginPreloader();  // waits for the thread: the process may not end while it maps
  PluginPreloader(const PluginPreloader&) = delete;
  PluginPreloader& operator=(const PluginPreloader&) = delete;

  // The plugin files the thread maps, in order.
  static QStringList PluginFiles(const QStringList& pluginPaths);

 private:
  std::thread m_thread;
};
