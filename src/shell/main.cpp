/*
 * Shows a single centred label in a window of 1024 by 700 and runs the event loop; the window
 * lives on the stack, so it goes before the application object and takes its label along.
 */
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

// Starts a plain main window until the application's own windows exist.
int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("VEKKandra"));
  QApplication::setOrganizationName(QStringLiteral("MORVANE"));

  QMainWindow window;
  window.setObjectName(QStringLiteral("TViewEditForm"));
  window.setWindowTitle(QStringLiteral("VEKKandra"));
  auto* label = new QLabel(QStringLiteral("VEKKandra"), &window);
  label->setAlignment(Qt::AlignCenter);
  window.setCentralWidget(label);
  window.resize(1024, 700);
  window.show();
  return app.exec();
}
