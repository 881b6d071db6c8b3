#pragma once

// Replacing a file atomically, with every write failure seen before the target is touched.
//
// QSaveFile buffers small writes and flushes them only when it is committed; a write that fails there (a full disk,
// a quota) is not reported by commit(), which then puts a short or empty file in place of the old one. These
// helpers flush first and commit only when the file reports no error, so a failed save leaves the old file as it was.

#include <QByteArray>
#include <QString>

class QSaveFile;

// Flushes `file`, then commits it when nothing failed on the way; otherwise discards it. True when the target was
// replaced.
bool CommitSaveFile(QSaveFile& file);

// Writes `bytes` to `path` through a QSaveFile and CommitSaveFile.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes);
