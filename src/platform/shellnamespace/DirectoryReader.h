#pragma once

#include <dirent.h>

#include <cstddef>
#include <memory>

// A folder's entries read straight from the kernel in large blocks. The C library's reader asks for 32 KB at a
// time and takes a lock for every entry it hands out, which a folder of thousands of files notices.
//
//   DirectoryReader reader(path);
//   while (const dirent64* entry = reader.Next()) use(entry->d_name, entry->d_type);
//
// One thread at a time per reader; "." and ".." are handed out as the kernel gives them.
class DirectoryReader {
 public:
  explicit DirectoryReader(const char* path);
  ~DirectoryReader();
  DirectoryReader(const DirectoryReader&) = delete;
  DirectoryReader& operator=(const DirectoryReader&) = delete;

  bool IsOpen() const { return m_fd >= 0; }
  // The open folder, for *at() calls on its entries; -1 when it could not be opened.
  int Descriptor() const { return m_fd; }
  // The next entry; null at the end, on a read error and when the folder is not open.
  const dirent64* Next();

  static constexpr std::size_t kBlockBytes = 256 * 1024;

 private:
  int m_fd = -1;
  std::unique_ptr<char[]> m_block;
  std::size_t m_filled = 0;
  std::size_t m_at = 0;
};
