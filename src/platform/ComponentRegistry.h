#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QObject;
class QWidget;

// The palette of components: each library registers its components by class name on a named page, with a
// function that makes one. The gallery lists the pages and makes the components from here. Class names are
// unique across all pages; registering a name again changes nothing. GUI thread only.
class ComponentRegistry {
 public:
  using Factory = std::function<QObject*(QWidget* parent)>;

  static ComponentRegistry& Global();

  // False when the class name is empty, already registered, or the factory is empty.
  bool RegisterComponent(const QString& page, const QString& className, Factory factory);
  template <class T>
  bool RegisterComponent(const QString& page, const QString& className) {
    return RegisterComponent(page, className, [](QWidget* parent) -> QObject* { return new T(parent); });
  }

  // Pages in the order of their first component; a page's classes in registration order.
  QStringList Pages() const;
  QStringList Classes(const QString& page) const;
  bool Contains(const QString& className) const;
  QString PageOf(const QString& className) const;
  // A new component of the class with the given parent (which owns it), or null for an unknown class.
  QObject* Create(const QString& className, QWidget* parent = nullptr) const;

 private:
  struct Entry {
    QString Page;
    QString ClassName;
    Factory Make;
  };
  const Entry* Find(const QString& className) const;

  std::vector<Entry> m_entries;
};
