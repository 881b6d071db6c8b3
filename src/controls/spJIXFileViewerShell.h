#pragma once

#include "controls/spFVShellItem.h"
#include "platform/shellnamespace/ShellFolder.h"

#include <QString>

// What the folder browser stands on besides its widgets: its display names, path clean-up, folder deletion and
// sort orders. The browser shares the item-list functions of VEKUTILS (VEKShellItems.h), DisposePIDL included.

// An item's name in a folder: its in-folder name, or its full path when for parsing; empty when refused.
QString FVDisplayName(const ShellFolder* folder, PCItemIDList relative, bool forParsing);
// The same for an absolute list, asked of the folder that holds its last item (reached from the desktop).
QString FVDisplayNameABS(const ShellFolder* desktop, PCItemIDList absolute, bool forParsing);

// Every run of path delimiters becomes one ("/home//u" -> "/home/u", "//srv/x" -> "/srv/x"), for paths the browser
// joins from a folder's path, a delimiter and a name.
QString NormalizeSlashes(const QString& path);

// Deletes a folder with everything in it, permanently. Never follows a link: a link is removed itself, and what
// it points to stays. Subfolders whose names begin with "." are left alone, and files whose owner may not write
// them are kept (the browser treats them as read-only), so both make the result false and keep the folders that
// hold them. False also when the folder is not there or cannot be opened; what was deleted stays deleted. Built
// on the shared VEKUTILS::DeleteDirectory.
bool DeleteFolderTree(const QString& path);

// The list's sort: the shell's order of the two entries' relative lists in the folder the list shows, set by the
// list before it sorts (GUI thread only). -1, 0 or 1; 0 without a folder.
void SetShellItemsSortFolder(ShellFolderPtr folder);
int CompareShellItems(const TspFVShellItem* a, const TspFVShellItem* b);
// Entry indexes for deletion: the larger first, so removing one does not move those still to go.
int CompareIndexesDescending(int a, int b);
