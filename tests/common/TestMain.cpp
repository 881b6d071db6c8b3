#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

// One QApplication for the whole test binary, on the offscreen platform unless the caller chose another.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Keeps tests away from the user's real settings and data folders.
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("VEKKandra"));
  QApplication::setOrganizationName(QStringLiteral("MORVANE"));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
