#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

// Read by the leak checker of a sanitizer build at exit. The HEVC encoder that the HEIF fixtures write with keeps a
// block of every encoder it opens, which its own close never gives back: a library's leak in test-only code.
extern "C" const char* __lsan_default_suppressions() { return "leak:libx265\n"; }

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
