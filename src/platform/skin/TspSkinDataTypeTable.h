#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/skin/TspDataSkinControl.h"

// The entry types a skin's control list may name: for each type name, how to create its skin-data object and
// how to tell that an object belongs to it. Reading looks a type name up exactly (letter case included); writing
// names an object by the first type, in table order, whose class the object is, so a class must come before
// every class it derives from. The skin pack's own types are always there; the program adds its own once at
// start-up, placing each before the pack type that it must precede.
class TspSkinDataTypeTable {
 public:
  using Factory = std::function<std::unique_ptr<TspDataSkinControl>(const QString& entryName)>;
  using Test = std::function<bool(const TspDataSkinControl&)>;
  struct Type {
    QString Name;
    Factory Create;
    Test IsA;
  };

  // The pack's 33 types, in the order the writer tests them.
  TspSkinDataTypeTable();

  // The table every skin data object uses unless told otherwise.
  static TspSkinDataTypeTable& Global();

  template <class T>
  static Type Of(const QString& name) {
    return {name, [](const QString& entry) { return std::make_unique<T>(entry); },
            [](const TspDataSkinControl& object) { return dynamic_cast<const T*>(&object) != nullptr; }};
  }

  // Adds a type before the type named `before` (at the end when that is empty or unknown). A type of the same
  // name is replaced where it stands, so adding the same types twice changes nothing.
  void Add(Type type, const QString& before = {});
  template <class T>
  void Add(const QString& name, const QString& before = {}) {
    Add(Of<T>(name), before);
  }

  // A new object of the type, named entryName; null for a type name the table does not hold.
  std::unique_ptr<TspDataSkinControl> Create(const QString& typeName, const QString& entryName) const;
  // The name the writer gives an object; empty when no type fits.
  QString TypeNameOf(const TspDataSkinControl& object) const;
  bool Contains(const QString& typeName) const { return m_index.contains(typeName); }
  QStringList Names() const;

 private:
  void RebuildIndex();

  QList<Type> m_types;
  QHash<QString, qsizetype> m_index;
};
