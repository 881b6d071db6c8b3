/*
 * Shows a file's path in a label in place of opening it. Paths come from the command line at the
 * first show or from a later start's record, and both end in OpenIfFile, which changes nothing
 * unless the file check answers 1.
 */
#include "app/PlaceholderMainForm.h"

#include "shell/VEKHelp.h"
#include "shell/VEKShell.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>

PlaceholderMainForm::PlaceholderMainForm(QWidget* parent) : QMainWindow(parent), m_label(new QLabel(this)) {
  setObjectName(QLatin1String(kWindowClass));
  setWindowTitle(QStringLiteral("VEKKandra"));
  m_label->setAlignment(Qt::AlignCenter);
  m_label->setText(QStringLiteral("VEKKandra"));
  setCentralWidget(m_label);
  resize(1024, 700);
  VEKHelp::Initialize(QCoreApplication::applicationDirPath() + QStringLiteral("/VEKKandra.chm"), VEKHelp::htOnline);
}

PlaceholderMainForm::~PlaceholderMainForm() { VEKHelp::Deinitialize(); }

void PlaceholderMainForm::WMCopyData(const CopyData& data) {
  // Reading stops at the zero byte, so a record holding only that byte gives an empty path and
  // just the flash.
  const QString path = QString::fromUtf8(data.lpData.constData());
  if (!path.isEmpty()) OpenIfFile(path);
  Flash();
}

void PlaceholderMainForm::ProcessCommandLine(const QStringList& arguments) {
  QStringList parts;
  bool toFront = false;
  for (const QString& argument : arguments) {
    if (argument == QLatin1String("-f")) toFront = true;
    else parts.append(argument);
  }
  // Joining lets an unquoted name with a blank survive: "-f", "my", "pic.jpg" gives "my pic.jpg"
  // and brings the window forward.
  const QString path = parts.join(QLatin1Char(' '));
  if (!path.isEmpty()) OpenIfFile(QFileInfo(path).absoluteFilePath());
  if (toFront) {
    raise();
    activateWindow();
  }
}

void PlaceholderMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Showing the window again after a hide must not process the arguments a second time.
  if (m_shown) return;
  m_shown = true;
  ProcessCommandLine(QCoreApplication::arguments().mid(1));
}

void PlaceholderMainForm::OpenIfFile(const QString& path) {
  if (VEKUTILS::FileExists(path) != 1) return;
  m_openedPath = path;
  m_label->setText(QDir::toNativeSeparators(path));
  emit Opened(path);
}

void PlaceholderMainForm::Flash() {
  ++m_flashCount;
  QApplication::alert(this);
  emit Flashed();
}
