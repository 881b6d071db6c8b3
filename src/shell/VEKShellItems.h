#pragma once

#include "platform/shellnamespace/ItemIdList.h"
#include "platform/shellnamespace/ShellAllocator.h"
#include "platform/shellnamespace/ShellFolder.h"

#include <QFlags>
#include <QString>

class QWidget;

// Options of the folder browser: each one refuses a kind of folder (the OK button stays disabled on it).
enum VEKSelDirOption {
  sdpExcludeRemovable = 0x01,  // on a removable drive
  sdpExcludeCDROM = 0x02,      // on an optical drive
  sdpExcludeRAMDisk = 0x04,    // on a RAM disk
  sdpExcludeRemote = 0x08,     // on a network drive, or on no drive at all
  sdpExcludeDrive = 0x10,      // the root of a drive (a mount point)
  sdpExcludeLink = 0x20,       // a symbolic link
  sdpExcludeReadOnly = 0x40,   // not writable
};
Q_DECLARE_FLAGS(VEKSelDirParam, VEKSelDirOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(VEKSelDirParam)

// Item-ID list functions over our shell namespace (platform/shellnamespace). Lists made here come from
// ShellAllocator and are freed with DisposePIDL. A folder argument is any ShellFolder (the desktop for absolute
// lists); a null folder or list gives the failure result. None of these keeps state; the list and name functions
// may run on any thread, SelectDirectory on the GUI thread only.
namespace VEKUTILS {

// A block of `size` bytes marked as an empty list (its first four bytes, or as many as it has, zeroed); null when
// memory runs out.
PItemIDList CreatePIDL(int size);
void DisposePIDL(PItemIDList list);
// The item after this one.
PItemIDList NextPIDL(PItemIDList item);
// The list's size in bytes with its terminator; 0 for null.
int PIDLSize(PCItemIDList list);
PItemIDList CopyPIDL(PCItemIDList list);
// A one-item list holding the first item of the list, made with the given allocator.
PItemIDList CopyITEMID(ShellAllocator* allocator, PCItemIDList list);
// The last item of the list (the list itself when empty, null for null). Changes nothing: a caller may cut the
// list there by zeroing that item's size field and writing it back afterwards.
PItemIDList StripLastID(PItemIDList list);
// The first list's items followed by the whole second list; a null first list counts as empty. Null when the
// second list is null or memory runs out.
PItemIDList ConcatPIDLs(PCItemIDList first, PCItemIDList second);

// The item's icon index in SystemImageList (small and large pictures share indexes); 0, the plain document, when
// the list names nothing known; -1 when something failed unexpectedly.
int ImageIndex(PCItemIDList absolute, bool large, bool open);
bool IsFolder(const ShellFolder* folder, PCItemIDList relative);
bool HasChildrenFolders(const ShellFolder* folder, PCItemIDList relative);
// The item's name in the folder, or its full path when for parsing; empty when the folder refuses.
QString DisplayName(const ShellFolder* folder, PCItemIDList relative, bool forParsing);
// The name of the item an absolute list names, asked of the folder that holds its last item (reached from the
// given folder, normally the desktop); when that folder cannot be reached, asked of the given folder for the whole
// list. The caller's list is never written, so it may be shared with other threads.
QString DisplayNameABS(const ShellFolder* folder, PCItemIDList list, bool forParsing);
// The same two with the shell's name flags (ShellName::...), for callers that want another form.
QString DisplayNameOf(const ShellFolder* folder, PCItemIDList relative, quint32 flags);
QString DisplayNameABSOf(const ShellFolder* folder, PCItemIDList list, quint32 flags);

// Shows our folder browser on top of every window, starting at `path`. True, with the chosen folder in `path`,
// when the user confirms a folder of the file system; false, with `path` unchanged, otherwise.
bool SelectDirectory(const QString& title, QString& path, VEKSelDirParam options, QWidget* owner);

}  // namespace VEKUTILS
