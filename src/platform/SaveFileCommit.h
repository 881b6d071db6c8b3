#pragma once

// Replacing a file atomically, with every write failure seen before the target is touched.
//
// QSaveFile buffers small writes and flushes them only when it is committed; a write that fails there (a full disk,
// a quota) is not reported by commit(), which then puts a short or empty file in place of the old one. A network
// share or a quota may also take every write and refuse the data only when it is synced to the disk, which commit()
// does not look at either. These helpers flush and sync first and commit only when neither failed, so a failed save
// leaves the old file as it was.

#include <QByteArray>
#include <QString>

class QSaveFile;

// Flushes `file`, then commits it when nothing failed on the way; otherwise discards it. True when the target was
// replaced.
bool CommitSaveFile(QSaveFile& file);

// Writes `bytes` to `path` through a QSaveFile and CommitSaveFile.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes);

// How CommitSaveFile asks that a file's data be on the disk (fsync by default); answers 0 or -1 with errno set.
// Tests put a failing one in to play a file system that refuses data only at that point; the previous one comes
// back.
using SaveFileSync = int (*)(int fd);
SaveFileSync SetSaveFileSync(SaveFileSync sync);
