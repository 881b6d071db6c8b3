/*
 * Keeps the registered classes in one list, in the order they came, and answers every query by
 * walking through it. Create finds the entry by class name and calls its factory with the parent.
 */
#include "platform/ComponentRegistry.h"

ComponentRegistry& ComponentRegistry::Global() {
  // Made on the first call, so code that registers during static initialisation finds it ready
  // whatever the order.
  static ComponentRegistry registry;
  return registry;
}

bool ComponentRegistry::RegisterComponent(const QString& page, const QString& className, Factory factory) {
  // Refusing a known name keeps names unique, so the first match in Find is the only one.
  if (className.isEmpty() || !factory || Find(className)) return false;
  m_entries.push_back({page, className, std::move(factory)});
  return true;
}

// The pointer leads into m_entries and holds only until the next registration, which may move the
// entries.
const ComponentRegistry::Entry* ComponentRegistry::Find(const QString& className) const {
  for (const Entry& entry : m_entries)
    if (entry.ClassName == className) return &entry;
  return nullptr;
}

QStringList ComponentRegistry::Pages() const {
  QStringList pages;
  for (const Entry& entry : m_entries)
    if (!pages.contains(entry.Page)) pages << entry.Page;
  return pages;
}

QStringList ComponentRegistry::Classes(const QString& page) const {
  QStringList classes;
  for (const Entry& entry : m_entries)
    if (entry.Page == page) classes << entry.ClassName;
  return classes;
}

bool ComponentRegistry::Contains(const QString& className) const { return Find(className) != nullptr; }

QString ComponentRegistry::PageOf(const QString& className) const {
  const Entry* entry = Find(className);
  return entry ? entry->Page : QString();
}

QObject* ComponentRegistry::Create(const QString& className, QWidget* parent) const {
  const Entry* entry = Find(className);
  return entry ? entry->Make(parent) : nullptr;
}
