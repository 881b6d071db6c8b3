#pragma once

#include <QList>

namespace Templates {

// A small map that keeps its entries in the order they were added. Keys are compared exactly (for paths: letter
// case counts); lookups walk the keys from the first, which is all a store of a few dozen photos needs.
template <typename Key, typename Value>
class CMap {
 public:
  int GetCount() const { return int(FKeys.size()); }
  bool IsEmpty() const { return FKeys.isEmpty(); }

  // Position of the key, -1 when absent.
  int IndexOf(const Key& key) const {
    for (int i = 0; i < FKeys.size(); ++i)
      if (FKeys.at(i) == key) return i;
    return -1;
  }
  bool Contains(const Key& key) const { return IndexOf(key) >= 0; }
  // False, and `value` untouched, when the key is absent.
  bool Lookup(const Key& key, Value& value) const {
    const int index = IndexOf(key);
    if (index < 0) return false;
    value = FValues.at(index);
    return true;
  }

  // Appends a new entry; false for a key that is already there.
  bool Add(const Key& key, const Value& value) {
    if (Contains(key)) return false;
    FKeys.append(key);
    FValues.append(value);
    return true;
  }
  // Removes the entry; the later ones move down by one. False when the key is absent.
  bool Remove(const Key& key) {
    const int index = IndexOf(key);
    if (index < 0) return false;
    FKeys.removeAt(index);
    FValues.removeAt(index);
    return true;
  }
  void Clear() {
    FKeys.clear();
    FValues.clear();
  }

  const Key& GetKey(int index) const { return FKeys.at(index); }
  const Value& GetValue(int index) const { return FValues.at(index); }
  const QList<Key>& Keys() const { return FKeys; }

 private:
  QList<Key> FKeys;
  QList<Value> FValues;
};

}  // namespace Templates
