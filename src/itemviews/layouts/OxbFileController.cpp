/*
 * Reads one shell folder at a time for its owner and reports what changes in it. The constructor
 * looks up the special places once and starts the watcher, whose events pass through FileChanged
 * to OnFileChange. CheckDirectory sets the current folder, turns the watcher to it and hands the
 * entries out one by one through OnAddFile, so that callback has to be set beforehand.
 */
#include "itemviews/layouts/OxbFileController.h"

#include "itemviews/layouts/OxbThreadFilesUpdating.h"
#include "platform/shellnamespace/SpecialFolders.h"

namespace {

// The special folder of each location, in SpecialLocation order.
constexpr int kSpecialIds[OxbFileController::slCount] = {
    SpecialFolderId::Drives,   SpecialFolderId::Network,  SpecialFolderId::Desktop,  SpecialFolderId::BitBucket,
    SpecialFolderId::Controls, SpecialFolderId::Fonts,    SpecialFolderId::NetHood,  SpecialFolderId::Personal,
    SpecialFolderId::Printers, SpecialFolderId::Programs, SpecialFolderId::Recent,   SpecialFolderId::SendTo,
    SpecialFolderId::StartMenu, SpecialFolderId::Startup, SpecialFolderId::Templates,
};

}  // namespace

OxbFileController::OxbFileController() : m_desktop(ShellFolder::Desktop()) {
  // The table is read by index, so its order must match SpecialLocation; a location added to one
  // needs its line in the other.
  for (int i = 0; i < slCount; ++i) m_special[size_t(i)] = SpecialFolders::Location(kSpecialIds[i]);
  m_watcher = std::make_unique<OxbThreadFilesUpdating>(m_desktop);
  m_watcher->OnFileChange = [this](OxbThreadFilesUpdating* sender, int action, const QString& path) {
    FileChanged(sender, action, path);
  };
}

// The watcher's callback reaches this object through a captured pointer, so the watcher goes while
// the other members still exist.
OxbFileController::~OxbFileController() { m_watcher.reset(); }

UniquePidl OxbFileController::GetPidlByName(const QString& path) const {
  return m_desktop ? m_desktop->ParseDisplayName(path) : nullptr;
}

PCItemIDList OxbFileController::SpecialPidl(int location) const {
  return location >= 0 && location < slCount ? m_special[size_t(location)].get() : nullptr;
}

void OxbFileController::CheckDirectory(PCItemIDList absolute) {
  if (!m_desktop || !absolute) return;
  // Dropped before the bind, so that after a failed one CurrentFolder() is null and not the former
  // folder.
  m_current.reset();
  const bool isDesktop = m_desktop->CompareIDs(0, absolute, m_desktop->AbsoluteIDList()) == 0;
  ShellFolderPtr folder = isDesktop ? ShellFolder::Desktop() : m_desktop->BindToObject(absolute);
  if (!folder) return;
  m_current = folder;
  // Watched before it is read: an entry made meanwhile is both listed and reported, and the collection lists a
  // name once; watched after, it would be missed.
  m_watcher->SetPidl(absolute);
  std::vector<UniquePidl> entries;
  if (folder->EnumObjects(ShellEnum::Folders | ShellEnum::NonFolders | ShellEnum::IncludeHidden, entries, absolute)) {
    for (UniquePidl& entry : entries)
      if (OnAddFile) OnAddFile(this, std::move(entry));
  }
}

void OxbFileController::FileChanged(OxbThreadFilesUpdating*, int action, const QString& fullPath) {
  if (OnFileChange) OnFileChange(this, action, fullPath);
}
