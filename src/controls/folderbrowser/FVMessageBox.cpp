/*
 * Shows a message box or passes the question to the installed answerer, which Scope puts in place
 * and takes out again.
 */
#include "controls/folderbrowser/FVMessageBox.h"

FVMessageBox::Answerer& FVMessageBox::Current() {
  static Answerer answerer;
  return answerer;
}

QMessageBox::StandardButton FVMessageBox::Show(QWidget* parent, const QString& text, const QString& caption,
                                               QMessageBox::StandardButtons buttons) {
  if (Current()) return Current()(parent, text, caption, buttons);
  QMessageBox box(QMessageBox::NoIcon, caption, text, buttons, parent);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

FVMessageBox::Scope::Scope(Answerer answerer) : m_previous(std::move(Current())) { Current() = std::move(answerer); }

// Nested scopes must end in reverse order of creation, or an outdated answerer would be put back.
FVMessageBox::Scope::~Scope() { Current() = std::move(m_previous); }
