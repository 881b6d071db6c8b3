#pragma once

#include <QString>

#include "itemviews/OxbStandardList.h"
#include "platform/shellnamespace/ShellFolder.h"
#include "platform/shellnamespace/ShellItemData.h"

#include <optional>

class OxbFileCollection;

// An item of a file collection: one shell entry, named by its absolute item-ID list (owned by the item), with its
// icon index in the system image list and a caption in the collection's CaptionContent form.
class OxbFileItem : public OxbStandardListItem {
 public:
  OxbFileItem();
  // Takes ownership of the list.
  explicit OxbFileItem(PItemIDList absolute);
  ~OxbFileItem() override;
  // A folder's items come from shared blocks while the collection lists it (OxbItemBatch).
  static void* operator new(std::size_t size);
  static void operator delete(void* item) noexcept;

  // Takes ownership of the list; the item's own list again changes nothing.
  void SetPidl(PItemIDList absolute);
  PCItemIDList Pidl() const { return m_pidl.get(); }
  int IconIndex() const { return m_iconIndex; }

  // The attribute bits (ShellAttr::...) of the entry; false without a list, outside a file collection, or when
  // the shell cannot answer.
  bool TestItemFlag(quint32 mask) const;
  bool IsFolder() const;
  bool IsCompressed() const;
  bool IsReadOnly() const;
  bool IsHidden() const;
  bool IsShortcut() const;
  // The full path, or only the name part of it; empty without a list.
  QString GetFileName(bool full) const;
  // Icon index and caption, written without a change report.
  virtual void RefreshItemInfo();

  OxbFileCollection* FileCollection() const;
  // The attribute bits of `mask` that hold for an entry. Folder, hidden and link bits are read from the list
  // itself (recorded when the folder was read); others ask the file system.
  static quint32 AttributesOf(const ShellFolder* desktop, PCItemIDList absolute, quint32 mask);
  // The entry's full path and its name, read from the list without asking the file system.
  static QString PathOf(const ShellFolder* desktop, PCItemIDList absolute);
  static QString NameOf(const ShellFolder* desktop, PCItemIDList absolute);
  // An entry's kind, flags and name as the file system gave it, viewed in the list itself; none for places and
  // damaged lists.
  static std::optional<ShellItemData::View> EntryOf(PCItemIDList absolute);
  // The shell's compressed-entry bit; no file system here reports it.
  static constexpr quint32 kCompressedAttribute = 0x04000000;

  // While one lives, the entry of its list is read on this thread from what it read once: a new entry is asked
  // for by the filters, the picture test and the item made for it in a row. The list must outlive it unchanged.
  class SharedEntryRead {
   public:
    explicit SharedEntryRead(PCItemIDList absolute);
    ~SharedEntryRead();
    SharedEntryRead(const SharedEntryRead&) = delete;
    SharedEntryRead& operator=(const SharedEntryRead&) = delete;
  };

 protected:
  QString MakeCaption() const override;

 private:
  UniquePidl m_pidl;
  int m_iconIndex = -1;
};
