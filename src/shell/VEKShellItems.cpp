/*
 * Gives callers item-ID lists as raw pointers, while ItemIDs, ShellAllocator and ShellFolder do
 * the work beneath. A list built here belongs to the caller, whereas NextPIDL and StripLastID
 * point into the list they were given. The name and attribute functions ask a folder about an item
 * relative to it; the absolute variant first binds to the folder that holds the last item.
 * ImageIndex and SelectDirectory turn exceptions into their failure results.
 */
#include "shell/VEKShellItems.h"

#include "platform/shellnamespace/SystemImageList.h"
#include "shell/DialogSizeMemory.h"
#include "shell/FolderBrowserDialog.h"

#include <cstring>

namespace VEKUTILS {

PItemIDList CreatePIDL(int size) {
  if (size < 0) return nullptr;
  void* block = ShellAllocator::Instance().Alloc(size);
  if (!block) return nullptr;
  // The qMin keeps a block shorter than 4 bytes from being written past its end; bytes after the
  // fourth are not cleared here.
  std::memset(block, 0, static_cast<std::size_t>(qMin(size, 4)));
  return static_cast<PItemIDList>(block);
}

void DisposePIDL(PItemIDList list) { ShellAllocator::Instance().Free(list); }

PItemIDList NextPIDL(PItemIDList item) { return ItemIDs::Next(item); }

int PIDLSize(PCItemIDList list) { return ItemIDs::ListSize(list); }

PItemIDList CopyPIDL(PCItemIDList list) { return ItemIDs::Copy(list).release(); }

PItemIDList CopyITEMID(ShellAllocator* allocator, PCItemIDList list) {
  if (!allocator || !list) return nullptr;
  const int itemSize = ItemIDs::ItemSize(list);
  // The 2 extra bytes hold the zero size that ends the list: a 20-byte item takes 22 bytes, with
  // the terminator at offset 20.
  auto* copy = static_cast<PItemIDList>(allocator->Alloc(itemSize + 2));
  if (!copy) return nullptr;
  if (itemSize > 0) std::memcpy(copy, list, static_cast<std::size_t>(itemSize));
  ItemIDs::SetItemSize(reinterpret_cast<PItemIDList>(reinterpret_cast<char*>(copy) + itemSize), 0);
  return copy;
}

PItemIDList StripLastID(PItemIDList list) { return ItemIDs::Last(list); }

PItemIDList ConcatPIDLs(PCItemIDList first, PCItemIDList second) { return ItemIDs::Concat(first, second).release(); }

int ImageIndex(PCItemIDList absolute, bool large, bool open) {
  Q_UNUSED(large);  // small and large pictures share their index
  try {
    return SystemImageList::Instance().IndexOf(absolute, open);
  } catch (...) {
    return -1;
  }
}

namespace {

bool HasAttribute(const ShellFolder* folder, PCItemIDList relative, quint32 attribute) {
  if (!folder || !relative) return false;
  // Goes in as the attribute asked for and comes back as the folder's answer, so the bit must be
  // tested even when the call succeeds.
  quint32 attributes = attribute;
  return folder->GetAttributesOf(relative, attributes) && (attributes & attribute);
}

}  // namespace

bool IsFolder(const ShellFolder* folder, PCItemIDList relative) {
  return HasAttribute(folder, relative, ShellAttr::Folder);
}

bool HasChildrenFolders(const ShellFolder* folder, PCItemIDList relative) {
  return HasAttribute(folder, relative, ShellAttr::HasSubFolder);
}

QString DisplayNameOf(const ShellFolder* folder, PCItemIDList relative, quint32 flags) {
  QString name;
  if (!folder || !relative || !folder->GetDisplayNameOf(relative, flags, name)) return {};
  return name;
}

QString DisplayNameABSOf(const ShellFolder* folder, PCItemIDList list, quint32 flags) {
  if (!folder || !list) return {};
  // The parent is cut from a copy: other threads may be reading the caller's list.
  const int count = ItemIDs::Count(list);
  // Of three items, the first two lead to the parent and the third is named in it. Once the parent
  // is bound its answer is final, even an empty one.
  if (count > 0) {
    const UniquePidl parentList = ItemIDs::Prefix(list, count - 1);
    const UniquePidl last = ItemIDs::LastOnly(list);
    if (parentList && last) {
      if (const ShellFolderPtr parent = folder->BindToObject(parentList.get()))
        return DisplayNameOf(parent.get(), last.get(), flags);
    }
  } else if (const ShellFolderPtr self = folder->BindToObject(list)) {
    return DisplayNameOf(self.get(), list, flags);
  }
  return DisplayNameOf(folder, list, flags);
}

QString DisplayName(const ShellFolder* folder, PCItemIDList relative, bool forParsing) {
  return DisplayNameOf(folder, relative, forParsing ? ShellName::ForParsing : ShellName::Normal);
}

QString DisplayNameABS(const ShellFolder* folder, PCItemIDList list, bool forParsing) {
  return DisplayNameABSOf(folder, list, forParsing ? ShellName::ForParsing : ShellName::Normal);
}

bool SelectDirectory(const QString& title, QString& path, VEKSelDirParam options, QWidget* owner) {
  try {
    FolderBrowserDialog dialog(title, options, owner);
    dialog.SetSelectedPath(path);
    if (DialogSizeMemory(QStringLiteral("FolderBrowser"), {0.4, 0.6}).Exec(dialog) != QDialog::Accepted) return false;
    const QString chosen = dialog.SelectedPath();
    if (chosen.isEmpty()) return false;
    // Assigned only after both checks, so a cancelled or empty choice leaves the caller's path
    // alone.
    path = chosen;
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace VEKUTILS
