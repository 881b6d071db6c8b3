#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

// Ends the application when its main form has closed. Auto-created forms stay hidden all along, so the last visible
// window cannot be the signal; the main form's own hiding is.
class MainFormQuit : public QObject {
  Q_OBJECT
 public:
  MainFormQuit(QWidget* mainForm, std::function<void()> quit);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> m_mainForm;
  std::function<void()> m_quit;
};
