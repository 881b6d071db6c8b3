#pragma once

#include <QString>

#include <array>
#include <functional>
#include <memory>

#include "platform/shellnamespace/ShellFolder.h"

class OxbThreadFilesUpdating;

// The file collection's access to the shell namespace: the desktop, the fifteen special locations the collection
// names, parsing of paths, enumeration of one folder (every entry, hidden ones included, in the shell's order: by
// name as people sort them, so that stepping through the pictures is stable) and the watcher of that folder.
// GUI thread only.
class OxbFileController {
 public:
  // The special locations in the order the collection's names refer to them.
  enum SpecialLocation : int {
    slDrives = 0, slNetwork, slDesktop, slBitBucket, slControls, slFonts, slNetHood, slPersonal, slPrinters,
    slPrograms, slRecent, slSendTo, slStartMenu, slStartup, slTemplates, slCount
  };

  OxbFileController();
  virtual ~OxbFileController();
  OxbFileController(const OxbFileController&) = delete;
  OxbFileController& operator=(const OxbFileController&) = delete;

  // The absolute list of a path; null when the shell cannot parse it. The caller owns the list.
  UniquePidl GetPidlByName(const QString& path) const;
  // Watches the folder and enumerates it, raising OnAddFile for every entry. Nothing for a null list; a folder
  // that cannot be bound is neither enumerated nor watched (the watcher keeps its previous folder).
  virtual void CheckDirectory(PCItemIDList absolute);
  // The watcher's change event.
  void FileChanged(OxbThreadFilesUpdating* sender, int action, const QString& fullPath);

  const ShellFolder* DesktopFolder() const { return m_desktop.get(); }
  ShellFolderPtr Desktop() const { return m_desktop; }
  ShellFolderPtr CurrentFolder() const { return m_current; }
  // Null for a location that does not exist here.
  PCItemIDList SpecialPidl(int location) const;
  OxbThreadFilesUpdating* Watcher() const { return m_watcher.get(); }

  // The receiver owns the list.
  std::function<void(OxbFileController* Sender, UniquePidl Absolute)> OnAddFile;
  std::function<void(OxbFileController* Sender, int Action, const QString& FullPath)> OnFileChange;

 private:
  ShellFolderPtr m_desktop;
  ShellFolderPtr m_current;
  std::array<UniquePidl, slCount> m_special;
  std::unique_ptr<OxbThreadFilesUpdating> m_watcher;
};
