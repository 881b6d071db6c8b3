#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class QWidget;
class TViewEditForm;

// The main window on a scratch data folder, browsing a scratch folder the screenshot tools fill with pictures, with
// what they need to wait for the engine and save what is on screen.
class MainWindowShotSession {
 public:
  explicit MainWindowShotSession(const QString& outFolder);
  ~MainWindowShotSession();

  TViewEditForm& Form() { return *m_form; }
  QString ScratchFile(const QString& name) const { return m_scratch.filePath(name); }
  // Points the folder tree at the scratch folder and waits until it shows there.
  void BrowseScratchFolder();
  // Waits for the engine's open and renders, then lets the window repaint.
  void Settle();
  void Shoot(QWidget& widget, const QString& name) const;
  void Shoot(const QString& name) const;

 private:
  QTemporaryDir m_scratch;
  QDir m_out;
  std::unique_ptr<TViewEditForm> m_form;
};
