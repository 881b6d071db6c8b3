#pragma once

#include "app/TFormOwner.h"

#include <QString>
#include <functional>
#include <vector>

// The forms and data modules the program creates at start-up, in their fixed order. Each entry starts with a plain
// stand-in of its class name; the unit that builds the real class registers its factory and the setter of its
// global, so the order stays in one place whichever classes exist yet.
class AutoCreateTable {
 public:
  using Factory = std::function<QObject*()>;

  struct Entry {
    QString ClassName;
    QString GlobalName;
    bool IsForm;
    Factory Create;
    TFormOwner::Assign AssignGlobal;
    bool IsPlaceholder = true;
  };

  AutoCreateTable();

  // Replaces the stand-in of a class; false for a class that is not in the table.
  bool Register(const QString& className, Factory factory, TFormOwner::Assign assignGlobal);
  const std::vector<Entry>& Entries() const { return m_entries; }
  const Entry* Find(const QString& className) const;

  // Creates every entry in order into the owner. Only the main form is shown later; the rest stay hidden.
  void CreateAll(TFormOwner& owner) const;

 private:
  std::vector<Entry> m_entries;
};
