/*
 * Runs the main window on temporary folders so that its screens can be saved as PNG files. The
 * constructor shows the form at a fixed size; BrowseScratchFolder and Settle then turn the event
 * loop until the form has caught up or a limit is reached. Shoot does not wait, so call Settle
 * before it.
 */
#include "MainWindowShotSession.h"

#include <QCoreApplication>

#include "controls/folderbrowser/TspJIXFileViewer.h"
#include "editing/ImageViewer.h"
#include "externals/imaging/core/ImageEditorEngine.h"
#include "externals/imaging/widgets/ImageEditorWidget.h"
#include "mainwindow/TViewEditForm.h"
#include "platform/skin/TspSkinData.h"

MainWindowShotSession::MainWindowShotSession(const QString& outFolder) : m_out(outFolder) {
  QDir().mkpath(m_out.path());
  TViewEditForm::Seams seams;
  seams.DataFolder = m_scratch.filePath(QStringLiteral("data"));
  seams.Arguments = {QStringLiteral("kandra")};
  m_form = std::make_unique<TViewEditForm>(nullptr, seams);
  m_form->show();
  m_form->resize(1600, 1000);
  m_form->FAskAboutChanges = false;
}

// Defined here because unique_ptr needs the complete TViewEditForm to delete it, and the header
// only declares that class.
MainWindowShotSession::~MainWindowShotSession() = default;

void MainWindowShotSession::BrowseScratchFolder() {
  m_form->fvFolders->SetPath(m_scratch.path());
  // Comparing as QDir ignores differences in spelling such as a trailing slash. After 200 turns
  // the wait ends without an error.
  for (int i = 0; i < 200 && QDir(m_form->fvFolders->Path()) != QDir(m_scratch.path()); ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void MainWindowShotSession::Settle() {
  auto* engine = qobject_cast<vek::editor::ImageEditorEngine*>(m_form->frameImageViewer->ieMainImage);
  // A failed cast leaves engine null and skips this wait.
  for (int i = 0; engine && engine->IsLoading() && i < 3000; ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  QCoreApplication::sendPostedEvents();
  if (auto* control = qobject_cast<vek::editor::ImageEditorWidget*>(m_form->frameImageViewer->ieMainImageControl))
    control->FlushRendering();
  for (int i = 0; i < 30; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void MainWindowShotSession::Shoot(QWidget& widget, const QString& name) const {
  widget.grab().save(m_out.filePath(name + QStringLiteral(".png")));
}

void MainWindowShotSession::Shoot(const QString& name) const { Shoot(*m_form, name); }
