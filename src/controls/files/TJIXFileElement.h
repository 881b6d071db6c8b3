#pragma once

#include <QString>

#include <optional>

// The last-write stamp of a file. The size and the file's identity take part because two writes can fall within
// one tick of the file system's clock.
struct TJIXFileAge {
  qint64 ModifiedNs = 0;
  qint64 Size = -1;
  quint64 Inode = 0;
  friend bool operator==(const TJIXFileAge&, const TJIXFileAge&) = default;
};

// A file registered with the shell change notifier: how many registrations it has and its age as last seen (the
// zero age until it was first read, so a file registered before it exists is reported once it appears).
class TJIXFileElement {
 public:
  // One registration; the age is read at once.
  explicit TJIXFileElement(const QString& path);

  int RefCount = 1;
  const QString& Path() const { return m_path; }
  const TJIXFileAge& Age() const { return m_age; }

  void AddRef();
  void ReleaseRef();
  // Stores the current age, when the file has one and is registered.
  void UpdateFileInfo();
  // Whether the file exists, is registered and its age differs from the stored one.
  bool GetChanged() const;

  // Nothing for a file that cannot be read (a missing file).
  static std::optional<TJIXFileAge> ReadAge(const QString& path);

 private:
  QString m_path;
  TJIXFileAge m_age;
};
