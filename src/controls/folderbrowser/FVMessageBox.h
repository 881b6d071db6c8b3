#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

// The browser's questions and messages to the user go through here, so that tests (and hosts with their own
// message boxes) can answer them. Without an answerer a skinless standard box asks.
class FVMessageBox {
 public:
  using Answerer = std::function<QMessageBox::StandardButton(QWidget* parent, const QString& text,
                                                             const QString& caption, QMessageBox::StandardButtons)>;

  static QMessageBox::StandardButton Show(QWidget* parent, const QString& text, const QString& caption,
                                          QMessageBox::StandardButtons buttons);

  // Puts an answerer in place for the life of the guard, and the previous one back after it.
  class Scope {
   public:
    explicit Scope(Answerer answerer);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Answerer m_previous;
  };

 private:
  static Answerer& Current();
};
