#pragma once

#include <cstddef>

// Files of a crash report hold process memory, so they are kept from other users: the folder is created 0700 and
// must belong to this user, files are created 0600 and never through a symbolic link. Safe in a signal handler.
namespace PrivateFiles {

// Creates the folder when missing and closes one of this user's to everyone else; true when it is a real folder
// of this user that no one else may enter. A link or another user's folder is refused as it is.
bool EnsureFolder(const char* path);
// Opens the file anew for writing (truncated); -1 on failure or when the name is a link.
int Create(const char* path);
bool WriteAll(int fd, const void* data, std::size_t length);
// Creates the file, writes the bytes and closes it.
bool WriteFile(const char* path, const void* data, std::size_t length);

}  // namespace PrivateFiles
