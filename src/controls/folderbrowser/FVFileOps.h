#pragma once

#include <QString>

// The file operations of the browser's renames and deletions, on native paths.
namespace FVFileOps {

// Renames without replacing what already carries the new name; false when it does, or the rename fails.
bool MoveWithoutReplacing(const QString& from, const QString& to);
// Whether the path itself is a symbolic link (not followed).
bool IsLink(const QString& path);

}  // namespace FVFileOps
