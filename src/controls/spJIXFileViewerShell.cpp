/*
 * Supplies the folder browser's names, path clean-up, deletion and sort orders, handing most of
 * the work to VEKUTILS and the shell folder. The sort folder is one shared slot, empty until
 * SetShellItemsSortFolder fills it.
 */
#include "controls/spJIXFileViewerShell.h"

#include "shell/VEKShell.h"
#include "shell/VEKShellItems.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {

ShellFolderPtr& SortFolder() {
  static ShellFolderPtr folder;
  return folder;
}

}  // namespace

QString FVDisplayName(const ShellFolder* folder, PCItemIDList relative, bool forParsing) {
  return VEKUTILS::DisplayNameOf(folder, relative, forParsing ? ShellName::ForParsing : ShellName::InFolder);
}

QString FVDisplayNameABS(const ShellFolder* desktop, PCItemIDList absolute, bool forParsing) {
  return VEKUTILS::DisplayNameABSOf(desktop, absolute, forParsing ? ShellName::ForParsing : ShellName::InFolder);
}

QString NormalizeSlashes(const QString& path) {
  QString result = path;
  // Scanning from the end means a removal shifts only characters already checked: "a///b" loses
  // one at index 2, then one at index 1, leaving "a/b".
  for (qsizetype i = result.size() - 2; i >= 0; --i)
    if (result[i] == QLatin1Char('/') && result[i + 1] == QLatin1Char('/')) result.remove(i, 1);
  return result;
}

bool DeleteFolderTree(const QString& path) {
  // The shared deletion answers true for a folder that is not there; the browser counts that as a failure.
  struct stat info {};
  // cleanPath drops a trailing delimiter, with which lstat would look at a link's target instead
  // of the link.
  if (path.isEmpty() || ::lstat(QFile::encodeName(QDir::cleanPath(path)).constData(), &info) != 0) return false;
  return VEKUTILS::DeleteDirectory(path, false);
}

void SetShellItemsSortFolder(ShellFolderPtr folder) { SortFolder() = std::move(folder); }

int CompareShellItems(const TspFVShellItem* a, const TspFVShellItem* b) {
  if (!SortFolder() || !a || !b) return 0;
  return SortFolder()->CompareIDs(0, a->ItemID, b->ItemID);
}

int CompareIndexesDescending(int a, int b) { return a > b ? -1 : (a < b ? 1 : 0); }
