#pragma once

// Replacing a file atomically, with every write failure seen before the target is touched.
//
// QSaveFile buffers small writes and flushes them only when it is committed; a write that fails there (a full disk,
// a quota) is not reported by commit(), which then puts a short or empty file in place of the old one. A network
// share or a quota may also take every write and refuse the data only when it is synced to the disk, which commit()
// does not look at either. These helpers flush and sync first and commit only when neither failed, so a failed save
// leaves the old file as it was.
//
// A replacement takes the old file's owner, group, permissions and extended attributes (its access control list
// among them) where the system allows. Other names the old file had (hard links) keep the old content: a new file
// takes the name's place, which is what makes the replacement atomic.

#include <QByteArray>
#include <QString>

class QSaveFile;

// Flushes `file`, then commits it when nothing failed on the way; otherwise discards it. True when the target was
// replaced.
bool CommitSaveFile(QSaveFile& file);

// Writes `bytes` to `path` (to the file a link there names) through a hidden file beside it, named
// ".<name>.vek-save-" and six random letters or digits, that is renamed over it once complete. Where the file system
// makes files without a name, the content goes into one that gets that name only at the end; elsewhere (a memory
// card's FAT, many network shares) a program killed mid-save leaves the named file behind. The next save of the
// same target removes it, and only one that no save still holds, that is a plain file of this user's or the target
// owner's, and that has no other name.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes);

// How CommitSaveFile asks that a file's data be on the disk (fsync by default); answers 0 or -1 with errno set.
// Tests put a failing one in to play a file system that refuses data only at that point; the previous one comes
// back.
using SaveFileSync = int (*)(int fd);
SaveFileSync SetSaveFileSync(SaveFileSync sync);
