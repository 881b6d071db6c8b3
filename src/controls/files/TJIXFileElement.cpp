/*
 * Detects changes to one file by comparing a fresh stat with the stamp stored while the file is
 * registered.
 */
#include "controls/files/TJIXFileElement.h"

#include <QFile>

#include <sys/stat.h>

TJIXFileElement::TJIXFileElement(const QString& path) : m_path(path) { UpdateFileInfo(); }

void TJIXFileElement::AddRef() {
  // Only the step from zero registrations reads the age again; a further one leaves the stored
  // stamp alone, so a change not yet noticed still shows in GetChanged.
  if (RefCount++ == 0) UpdateFileInfo();
}

void TJIXFileElement::ReleaseRef() {
  if (RefCount > 0) --RefCount;
}

void TJIXFileElement::UpdateFileInfo() {
  if (RefCount <= 0) return;
  if (const std::optional<TJIXFileAge> age = ReadAge(m_path)) m_age = *age;
}

bool TJIXFileElement::GetChanged() const {
  if (RefCount <= 0) return false;
  const std::optional<TJIXFileAge> age = ReadAge(m_path);
  return age && !(*age == m_age);
}

std::optional<TJIXFileAge> TJIXFileElement::ReadAge(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
  return TJIXFileAge{qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec, qint64(info.st_size),
                     quint64(info.st_ino)};
}
