#pragma once

#include "platform/RegistryStore.h"

#include <QString>
#include <QStringList>

// Access to one registry key, made as a local object for one access or a short run of them. Every operation opens
// the key and is finished before it returns, so two accessors on one key never get in each other's way.
//
// Reads never create the key and answer the caller's default when the key or the value is missing, and also when
// the value is stored with another type than the read expects (a string where a number belongs, say): a damaged
// setting then behaves like a missing one. Writes create the key with every missing parent and answer whether the
// value was stored; callers that do not care may ignore the answer.
class VEKRegistry {
 public:
  VEKRegistry(HKEY rootKey, const QString& keyPath);

  QString ReadString(const QString& name, const QString& defaultValue) const;
  int ReadInteger(const QString& name, int defaultValue) const;
  bool ReadBool(const QString& name, bool defaultValue) const;
  double ReadFloat(const QString& name, double defaultValue) const;
  // Clears the list, then fills it with the names of the key's values when the key exists.
  void ReadNames(QStringList& names) const;
  // The one read that creates a missing key (empty); the list holds the key's subkeys.
  void ReadSubKeys(QStringList& names);

  bool WriteString(const QString& name, const QString& value);
  bool WriteInteger(const QString& name, int value);
  // Stored as the integer 0 or 1.
  bool WriteBool(const QString& name, bool value);
  // Stored as the 8 bytes of the double, a binary value.
  bool WriteFloat(const QString& name, double value);

  bool ValueExists(const QString& name) const;
  bool KeyExists(const QString& subKey) const;
  bool DeleteValue(const QString& name);
  // Deletes the subkey with everything below it.
  bool DeleteKey(const QString& subKey);

 private:
  RegistryStore m_registry;
  QString m_keyPath;
};
