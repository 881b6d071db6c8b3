/*
 * Reads and writes typed values under one fixed key of a RegistryStore. The typed reads go through
 * ReadTyped, which folds a missing value and a wrong type into one empty result, so each reader
 * only has to choose between the value and the default. Booleans share the DWord type with
 * integers, and doubles travel as 8 little-endian bytes.
 */
#include "shell/VEKRegistry.h"

#include <QtEndian>
#include <cstring>

namespace {

using ValueType = RegistryStore::ValueType;

std::optional<RegistryStore::Value> ReadTyped(const RegistryStore& registry, const QString& keyPath,
                                              const QString& name, ValueType type) {
  std::optional<RegistryStore::Value> value = registry.ReadValue(keyPath, name);
  if (!value || value->Type != type) return std::nullopt;
  return value;
}

}  // namespace

VEKRegistry::VEKRegistry(HKEY rootKey, const QString& keyPath) : m_registry(rootKey), m_keyPath(keyPath) {}

QString VEKRegistry::ReadString(const QString& name, const QString& defaultValue) const {
  const auto value = ReadTyped(m_registry, m_keyPath, name, ValueType::String);
  return value ? value->Text : defaultValue;
}

int VEKRegistry::ReadInteger(const QString& name, int defaultValue) const {
  const auto value = ReadTyped(m_registry, m_keyPath, name, ValueType::DWord);
  // The cast undoes the one in WriteInteger: -1 is stored as 4294967295 and comes back as -1.
  return value ? int(value->DWord) : defaultValue;
}

bool VEKRegistry::ReadBool(const QString& name, bool defaultValue) const {
  const auto value = ReadTyped(m_registry, m_keyPath, name, ValueType::DWord);
  // Any number other than 0 counts as true, not just the 1 that WriteBool stores.
  return value ? value->DWord != 0 : defaultValue;
}

double VEKRegistry::ReadFloat(const QString& name, double defaultValue) const {
  const auto value = ReadTyped(m_registry, m_keyPath, name, ValueType::Binary);
  // Binary data of another length cannot be a double and is treated like a missing value; the
  // check also keeps the 8-byte read inside the buffer.
  if (!value || value->Binary.size() != qsizetype(sizeof(double))) return defaultValue;
  const quint64 bits = qFromLittleEndian<quint64>(value->Binary.constData());
  double number;
  // Copying the bits avoids reading a double through a pointer of another type.
  std::memcpy(&number, &bits, sizeof number);
  return number;
}

void VEKRegistry::ReadNames(QStringList& names) const {
  names = m_registry.ValueNames(m_keyPath).value_or(QStringList());
}

void VEKRegistry::ReadSubKeys(QStringList& names) {
  names.clear();
  // If the key neither exists nor can be created, the list stays empty.
  if (!m_registry.KeyExists(m_keyPath) && !m_registry.CreateKey(m_keyPath)) return;
  names = m_registry.SubKeyNames(m_keyPath).value_or(QStringList());
}

bool VEKRegistry::WriteString(const QString& name, const QString& value) {
  return m_registry.WriteValue(m_keyPath, name, RegistryStore::Value::FromString(value));
}

bool VEKRegistry::WriteInteger(const QString& name, int value) {
  return m_registry.WriteValue(m_keyPath, name, RegistryStore::Value::FromDWord(std::uint32_t(value)));
}

bool VEKRegistry::WriteBool(const QString& name, bool value) {
  return m_registry.WriteValue(m_keyPath, name, RegistryStore::Value::FromDWord(value ? 1 : 0));
}

bool VEKRegistry::WriteFloat(const QString& name, double value) {
  quint64 bits;
  std::memcpy(&bits, &value, sizeof bits);
  QByteArray bytes(sizeof bits, Qt::Uninitialized);
  // The fixed byte order matches ReadFloat and makes the stored bytes independent of the machine.
  qToLittleEndian(bits, bytes.data());
  return m_registry.WriteValue(m_keyPath, name, RegistryStore::Value::FromBinary(bytes));
}

// True for a value of whatever type, so a typed read may still answer its default.
bool VEKRegistry::ValueExists(const QString& name) const {
  return m_registry.ReadValue(m_keyPath, name).has_value();
}

bool VEKRegistry::KeyExists(const QString& subKey) const {
  // An empty name or one of backslashes only would address this key itself, not a subkey, and is
  // answered with false.
  if (subKey.split(QLatin1Char('\\'), Qt::SkipEmptyParts).isEmpty()) return false;
  return m_registry.KeyExists(m_keyPath + QLatin1Char('\\') + subKey);
}

bool VEKRegistry::DeleteValue(const QString& name) { return m_registry.DeleteValue(m_keyPath, name); }

bool VEKRegistry::DeleteKey(const QString& subKey) { return m_registry.DeleteKey(m_keyPath, subKey); }
