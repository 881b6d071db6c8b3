#include "platform/shellnamespace/DirectoryReader.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

// Kept for the thread's next folder: a block this large would come fresh from the system (and fault its pages in)
// every time.
thread_local std::unique_ptr<char[]> t_spareBlock;

}  // namespace

DirectoryReader::DirectoryReader(const char* path) : m_fd(::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (m_fd < 0) return;
  m_block = std::move(t_spareBlock);  // a reader open on this thread already keeps it: this one makes its own
  if (!m_block) m_block = std::make_unique_for_overwrite<char[]>(kBlockBytes);
}

DirectoryReader::~DirectoryReader() {
  if (m_fd >= 0) ::close(m_fd);
  if (m_block && !t_spareBlock) t_spareBlock = std::move(m_block);
}

const dirent64* DirectoryReader::Next() {
  if (m_fd < 0) return nullptr;
  if (m_at >= m_filled) {
    const ssize_t read = ::getdents64(m_fd, m_block.get(), kBlockBytes);
    if (read <= 0) return nullptr;
    m_filled = std::size_t(read);
    m_at = 0;
  }
  const auto* entry = reinterpret_cast<const dirent64*>(m_block.get() + m_at);
  m_at += entry->d_reclen;
  return entry;
}
