/*
 * Keeps adopted objects in a list with their setters; the first widget adopted becomes the main
 * form.
 */
#include "app/TFormOwner.h"

#include <QWidget>

QObject* TFormOwner::Adopt(QObject* object, Assign assignGlobal) {
  if (!object) return nullptr;
  m_owned.push_back({object, std::move(assignGlobal)});
  if (auto* widget = qobject_cast<QWidget*>(object); widget && !m_mainForm) m_mainForm = widget;
  if (m_owned.back().AssignGlobal) m_owned.back().AssignGlobal(object);
  return object;
}

void TFormOwner::DestroyForms() {
  while (!m_owned.empty()) {
    Owned last = std::move(m_owned.back());
    // Taken off the list before the delete, so the object's destructor finds it neither counted
    // nor reachable through its global.
    m_owned.pop_back();
    if (last.Object == m_mainForm) m_mainForm = nullptr;
    if (last.AssignGlobal) last.AssignGlobal(nullptr);
    delete last.Object;
  }
}
