#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QWidget;

// Owns the auto-created forms and data modules: keeps them in the order of creation, knows the main form (the first
// form created) and destroys them in the reverse order, so the crash module, created first, is the last to go.
class TFormOwner {
 public:
  using Assign = std::function<void(QObject*)>;

  TFormOwner() = default;
  ~TFormOwner() { DestroyForms(); }
  TFormOwner(const TFormOwner&) = delete;
  TFormOwner& operator=(const TFormOwner&) = delete;

  // Takes the object and points its global at it (the global is cleared again before the object is destroyed).
  QObject* Adopt(QObject* object, Assign assignGlobal);
  QWidget* MainForm() const { return m_mainForm; }
  int Count() const { return static_cast<int>(m_owned.size()); }
  void DestroyForms();

 private:
  struct Owned {
    QObject* Object;
    Assign AssignGlobal;
  };
  std::vector<Owned> m_owned;
  QWidget* m_mainForm = nullptr;
};
