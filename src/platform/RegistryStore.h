#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// Registry roots, with the values the settings code has always used, so a root can be passed around untyped.
using HKEY = std::uint32_t;
inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr HKEY HKEY_USERS = 0x80000003u;

// The settings tree of one registry root, kept as one JSON file per root ("HKLM.json", "HKCU.json", ...) in the
// user's configuration folder. Key paths are backslash-separated ("Software\MORVANE\Kandra\"); empty segments are
// ignored, so leading, trailing and doubled backslashes do not matter. Key and value names compare without regard
// to case and keep the spelling they were created with.
//
// Every call is complete in itself: it reads the file afresh, so two stores (or two processes) on one root see each
// other's writes. Writes take a lock file beside the JSON file and replace the file atomically; a write that cannot
// take the lock in time or cannot write the file changes nothing and answers false. A file that cannot be parsed
// reads as an empty tree; the first write after that moves it aside (".corrupt") before writing a new one.
class RegistryStore {
 public:
  enum class ValueType { String, DWord, Binary };

  struct Value {
    ValueType Type = ValueType::String;
    QString Text;              // String
    std::uint32_t DWord = 0;  // DWord
    QByteArray Binary;         // Binary

    static Value FromString(const QString& text);
    static Value FromDWord(std::uint32_t number);
    static Value FromBinary(const QByteArray& bytes);
    friend bool operator==(const Value&, const Value&) = default;
  };

  explicit RegistryStore(HKEY root);

  // False for a root this store does not keep; every call on it then fails.
  bool IsValid() const { return !m_fileName.isEmpty(); }
  QString FilePath() const;

  bool KeyExists(const QString& keyPath) const;
  std::optional<Value> ReadValue(const QString& keyPath, const QString& name) const;
  // nullopt when the key does not exist.
  std::optional<QStringList> ValueNames(const QString& keyPath) const;
  std::optional<QStringList> SubKeyNames(const QString& keyPath) const;

  // Creates the key with every missing parent; true when it exists afterwards.
  bool CreateKey(const QString& keyPath);
  // Creates the key when missing. An existing value of that name (in any case) is replaced, keeping its spelling.
  bool WriteValue(const QString& keyPath, const QString& name, const Value& value);
  // False when the key or the value is missing; never creates anything.
  bool DeleteValue(const QString& keyPath, const QString& name);
  // Deletes the subkey with everything below it; false when the key or the subkey is missing.
  bool DeleteKey(const QString& keyPath, const QString& subKey);

  // Where the files live. An empty folder restores the default: $VEK_REGISTRY_DIR when set, else the application's
  // configuration folder. Tests point this at a temporary folder.
  static void SetFolder(const QString& folder);
  static QString Folder();
  // How long a write waits for another writer's lock, in milliseconds.
  static void SetLockTimeout(int milliseconds);

 private:
  QString m_fileName;
};
