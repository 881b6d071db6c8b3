/*
 * Keeps keys and typed values as a tree in a JSON file, and turns each read or write into a walk
 * over a tree parsed afresh from that file. Reading calls go through Load and Find without taking
 * the lock. Writing calls hand a lambda to Modify, which locks, loads, runs the lambda on the tree
 * and saves only when it reports a change. The folder and the lock timeout are shared by the whole
 * process, so changing them also affects stores that already exist.
 */
#include "platform/RegistryStore.h"

#include "platform/SaveFileCommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QStandardPaths>
#include <memory>
#include <vector>

namespace {

QString g_folder;
int g_lockTimeoutMs = 2000;

struct KeyNode {
  QString name;
  std::vector<std::pair<QString, RegistryStore::Value>> values;
  // Held by pointer so that a KeyNode* from Child stays valid when this vector grows.
  std::vector<std::unique_ptr<KeyNode>> keys;

  KeyNode* Child(const QString& childName) const {
    for (const auto& key : keys)
      if (key->name.compare(childName, Qt::CaseInsensitive) == 0) return key.get();
    return nullptr;
  }
  auto FindValue(const QString& valueName) {
    return std::find_if(values.begin(), values.end(), [&](const auto& entry) {
      return entry.first.compare(valueName, Qt::CaseInsensitive) == 0;
    });
  }
};

enum class FileState { Missing, Ok, Corrupt, Unreadable };

struct Tree {
  KeyNode root;
  FileState state = FileState::Missing;
};

QStringList SplitPath(const QString& keyPath) { return keyPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts); }

// An empty segment list gives the root itself, so the empty path exists even when there is no file
// yet.
KeyNode* Find(KeyNode& root, const QStringList& segments) {
  KeyNode* node = &root;
  for (const QString& segment : segments) {
    node = node->Child(segment);
    if (!node) return nullptr;
  }
  return node;
}

// Sets `created` to true when it adds a node but never resets it, so callers can pass their own
// change flag straight in. With only "Software" present, the path "Software\A\B" adds A and then B
// below it.
KeyNode* FindOrCreate(KeyNode& root, const QStringList& segments, bool& created) {
  KeyNode* node = &root;
  for (const QString& segment : segments) {
    KeyNode* child = node->Child(segment);
    if (!child) {
      node->keys.push_back(std::make_unique<KeyNode>());
      child = node->keys.back().get();
      child->name = segment;
      created = true;
    }
    node = child;
  }
  return node;
}

// ---- JSON form ----------------------------------------------------------------------------------------------------

QJsonValue ValueToJson(const RegistryStore::Value& value) {
  switch (value.Type) {
    // A double holds every 32-bit integer exactly, so the number survives the trip through JSON.
    case RegistryStore::ValueType::DWord: return double(value.DWord);
    case RegistryStore::ValueType::Binary: return QString::fromLatin1(value.Binary.toBase64());
    case RegistryStore::ValueType::String: break;
  }
  return value.Text;
}

// These words must match the ones ValueFromJson tests for. Binary and text both become JSON
// strings, so the word alone tells them apart on reading.
const char* TypeName(RegistryStore::ValueType type) {
  switch (type) {
    case RegistryStore::ValueType::DWord: return "dword";
    case RegistryStore::ValueType::Binary: return "binary";
    case RegistryStore::ValueType::String: break;
  }
  return "string";
}

QJsonObject KeyToJson(const KeyNode& key) {
  QJsonObject object;
  // The root has no name, so its object goes without one.
  if (!key.name.isEmpty()) object.insert(QStringLiteral("name"), key.name);
  QJsonArray values;
  for (const auto& [name, value] : key.values)
    values.append(QJsonObject{{QStringLiteral("name"), name},
                              {QStringLiteral("type"), QLatin1String(TypeName(value.Type))},
                              {QStringLiteral("data"), ValueToJson(value)}});
  QJsonArray keys;
  for (const auto& child : key.keys) keys.append(KeyToJson(*child));
  object.insert(QStringLiteral("values"), values);
  object.insert(QStringLiteral("keys"), keys);
  return object;
}

bool ValueFromJson(const QJsonObject& object, RegistryStore::Value& value) {
  const QString type = object.value(QStringLiteral("type")).toString();
  const QJsonValue data = object.value(QStringLiteral("data"));
  if (type == QLatin1String("dword") && data.isDouble()) {
    const double number = data.toDouble();
    // Checked before the cast, because converting a double outside the target's range is
    // undefined. 4294967295 passes; -1 and 4294967296 are refused.
    if (number < 0 || number > 4294967295.0) return false;
    value = RegistryStore::Value::FromDWord(std::uint32_t(number));
    return true;
  }
  if (type == QLatin1String("binary") && data.isString()) {
    value = RegistryStore::Value::FromBinary(QByteArray::fromBase64(data.toString().toLatin1()));
    return true;
  }
  if (type == QLatin1String("string") && data.isString()) {
    value = RegistryStore::Value::FromString(data.toString());
    return true;
  }
  return false;
}

bool KeyFromJson(const QJsonObject& object, KeyNode& key, int depth) {
  // The root comes in at depth 0, so a key 513 levels down fails the whole load. This bounds the
  // recursion on a damaged or hand-made file.
  if (depth > 512) return false;
  key.name = object.value(QStringLiteral("name")).toString();
  for (const QJsonValue& entry : object.value(QStringLiteral("values")).toArray()) {
    const QJsonObject valueObject = entry.toObject();
    RegistryStore::Value value;
    // One entry with an unknown type or mismatched data rejects the entire file, rather than
    // dropping that entry and losing it at the next save.
    if (!ValueFromJson(valueObject, value)) return false;
    key.values.emplace_back(valueObject.value(QStringLiteral("name")).toString(), value);
  }
  for (const QJsonValue& entry : object.value(QStringLiteral("keys")).toArray()) {
    auto child = std::make_unique<KeyNode>();
    // A key without a name could never be reached, since SplitPath drops empty segments.
    if (!KeyFromJson(entry.toObject(), *child, depth + 1) || child->name.isEmpty()) return false;
    key.keys.push_back(std::move(child));
  }
  return true;
}

// Missing, corrupt and unreadable files all give an empty tree. The reading calls ignore the
// state; Modify needs it to decide whether it may write.
Tree Load(const QString& path) {
  Tree tree;
  QFile file(path);
  if (!file.exists()) return tree;
  if (!file.open(QIODevice::ReadOnly)) {
    tree.state = FileState::Unreadable;
    return tree;
  }
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
  if (error.error != QJsonParseError::NoError || !document.isObject() ||
      !KeyFromJson(document.object(), tree.root, 0)) {
    // KeyFromJson may have filled part of the tree before it failed, so that part is thrown away.
    tree.root = KeyNode();
    tree.state = FileState::Corrupt;
    return tree;
  }
  tree.root.name.clear();
  tree.state = FileState::Ok;
  return tree;
}

bool Save(const QString& path, const KeyNode& root) {
  QJsonObject object = KeyToJson(root);
  object.insert(QStringLiteral("format"), 1);
  return WriteFileAtomically(path, QJsonDocument(object).toJson(QJsonDocument::Indented));
}

// Runs one change under the lock; `change` answers whether it succeeded and sets `changed` when the tree must be
// written back.
template <typename Change>
bool Modify(const QString& path, Change change) {
  // The folder must exist before the lock file can be created in it.
  if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  QLockFile lock(path + QStringLiteral(".lock"));
  if (!lock.tryLock(g_lockTimeoutMs)) return false;
  // Loaded only once the lock is held: two writers starting from the same older tree would each
  // save without the other's change. The lock is released when `lock` goes out of scope, after the
  // save.
  Tree tree = Load(path);
  if (tree.state == FileState::Unreadable) return false;  // never overwrite what could not be read
  bool changed = false;
  if (!change(tree.root, changed)) return false;
  // Without a change the file stays as it is, and a corrupt one is not moved aside either.
  if (!changed) return true;
  if (tree.state == FileState::Corrupt) {
    const QString aside = path + QStringLiteral(".corrupt");
    // QFile::rename does not overwrite an existing file, so an earlier aside copy has to go first.
    // Only the latest corrupt file is kept.
    QFile::remove(aside);
    if (!QFile::rename(path, aside)) return false;
  }
  return Save(path, tree.root);
}

QString RootFileName(HKEY root) {
  switch (root) {
    case HKEY_CLASSES_ROOT: return QStringLiteral("HKCR.json");
    case HKEY_CURRENT_USER: return QStringLiteral("HKCU.json");
    case HKEY_LOCAL_MACHINE: return QStringLiteral("HKLM.json");
    case HKEY_USERS: return QStringLiteral("HKU.json");
    // The empty name is what makes IsValid answer false for any other root.
    default: return QString();
  }
}

}  // namespace

// Each of these factories fills only the field that belongs to its type. The defaulted comparison
// looks at every field, so a leftover in another one would make equal values differ.
RegistryStore::Value RegistryStore::Value::FromString(const QString& text) {
  Value value;
  value.Type = ValueType::String;
  value.Text = text;
  return value;
}

RegistryStore::Value RegistryStore::Value::FromDWord(std::uint32_t number) {
  Value value;
  value.Type = ValueType::DWord;
  value.DWord = number;
  return value;
}

RegistryStore::Value RegistryStore::Value::FromBinary(const QByteArray& bytes) {
  Value value;
  value.Type = ValueType::Binary;
  value.Binary = bytes;
  return value;
}

RegistryStore::RegistryStore(HKEY root) : m_fileName(RootFileName(root)) {}

QString RegistryStore::FilePath() const {
  if (!IsValid()) return QString();
  return QDir(Folder()).filePath(m_fileName);
}

void RegistryStore::SetFolder(const QString& folder) { g_folder = folder; }

QString RegistryStore::Folder() {
  if (!g_folder.isEmpty()) return g_folder;
  const QString fromEnvironment = qEnvironmentVariable("VEK_REGISTRY_DIR");
  if (!fromEnvironment.isEmpty()) return fromEnvironment;
  return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

// QLockFile takes a negative timeout as "wait forever", hence the floor of 0, which means a single
// try.
void RegistryStore::SetLockTimeout(int milliseconds) { g_lockTimeoutMs = std::max(0, milliseconds); }

bool RegistryStore::KeyExists(const QString& keyPath) const {
  if (!IsValid()) return false;
  // No lock is needed to read: a save replaces the file as a whole, so this sees either the old
  // content or the new.
  Tree tree = Load(FilePath());
  return Find(tree.root, SplitPath(keyPath)) != nullptr;
}

std::optional<RegistryStore::Value> RegistryStore::ReadValue(const QString& keyPath, const QString& name) const {
  if (!IsValid()) return std::nullopt;
  Tree tree = Load(FilePath());
  KeyNode* key = Find(tree.root, SplitPath(keyPath));
  if (!key) return std::nullopt;
  const auto found = key->FindValue(name);
  if (found == key->values.end()) return std::nullopt;
  return found->second;
}

std::optional<QStringList> RegistryStore::ValueNames(const QString& keyPath) const {
  if (!IsValid()) return std::nullopt;
  Tree tree = Load(FilePath());
  KeyNode* key = Find(tree.root, SplitPath(keyPath));
  if (!key) return std::nullopt;
  QStringList names;
  for (const auto& entry : key->values) names.append(entry.first);
  return names;
}

std::optional<QStringList> RegistryStore::SubKeyNames(const QString& keyPath) const {
  if (!IsValid()) return std::nullopt;
  Tree tree = Load(FilePath());
  KeyNode* key = Find(tree.root, SplitPath(keyPath));
  if (!key) return std::nullopt;
  QStringList names;
  for (const auto& child : key->keys) names.append(child->name);
  return names;
}

bool RegistryStore::CreateKey(const QString& keyPath) {
  if (!IsValid()) return false;
  return Modify(FilePath(), [&](KeyNode& root, bool& changed) {
    // When the whole path is already there the flag stays false, and Modify succeeds without
    // writing.
    FindOrCreate(root, SplitPath(keyPath), changed);
    return true;
  });
}

bool RegistryStore::WriteValue(const QString& keyPath, const QString& name, const Value& value) {
  if (!IsValid()) return false;
  // The value it already holds: nothing to lock or to write, and no synced write of the lock file either.
  if (const std::optional<Value> held = ReadValue(keyPath, name); held && *held == value) return true;
  return Modify(FilePath(), [&](KeyNode& root, bool& changed) {
    KeyNode* key = FindOrCreate(root, SplitPath(keyPath), changed);
    const auto found = key->FindValue(name);
    // Looked up again under the lock, since another process may have written after the ReadValue
    // above.
    if (found == key->values.end()) {
      key->values.emplace_back(name, value);
      changed = true;
    } else if (!(found->second == value)) {
      found->second = value;
      changed = true;
    }
    return true;
  });
}

bool RegistryStore::DeleteValue(const QString& keyPath, const QString& name) {
  // Checked first so that a missing value fails without creating the folder or a lock file.
  if (!IsValid() || !ReadValue(keyPath, name)) return false;
  return Modify(FilePath(), [&](KeyNode& root, bool& changed) {
    KeyNode* key = Find(root, SplitPath(keyPath));
    // The key or the value may have gone between that check and the lock.
    if (!key) return false;
    const auto found = key->FindValue(name);
    if (found == key->values.end()) return false;
    key->values.erase(found);
    changed = true;
    return true;
  });
}

bool RegistryStore::DeleteKey(const QString& keyPath, const QString& subKey) {
  const QStringList subSegments = SplitPath(subKey);
  // An empty subkey has no last segment to delete, and its path would mean the key itself.
  if (!IsValid() || subSegments.isEmpty()) return false;
  // The subkey may span several levels: key "Software\A" with subkey "B\C" gives the parent
  // Software, A, B, and C is what gets erased.
  const QStringList parentSegments = SplitPath(keyPath) + subSegments.mid(0, subSegments.size() - 1);
  if (!KeyExists(keyPath) || !KeyExists(parentSegments.join(QLatin1Char('\\')) + QLatin1Char('\\') +
                                         subSegments.last()))
    return false;
  return Modify(FilePath(), [&](KeyNode& root, bool& changed) {
    KeyNode* parent = Find(root, parentSegments);
    if (!parent) return false;
    auto& keys = parent->keys;
    const auto found = std::find_if(keys.begin(), keys.end(), [&](const auto& key) {
      return key->name.compare(subSegments.last(), Qt::CaseInsensitive) == 0;
    });
    if (found == keys.end()) return false;
    // The node owns its children, so erasing it frees the whole branch.
    keys.erase(found);
    changed = true;
    return true;
  });
}
