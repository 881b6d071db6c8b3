#include "app/PluginPreloader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void Touch(const QString& path) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a library");
}

}  // namespace

// Only the image and print plugins of every plugin path are mapped, in a stable order; files that are no library
// are passed over without harm.
TEST(PluginPreloaderTest, MapsTheImageAndPrintPluginsOfEveryPathAndSurvivesFilesThatAreNoLibrary) {
  QTemporaryDir first, second;
  for (const char* name : {"imageformats/libb.so", "imageformats/liba.so", "imageformats/readme.txt",
                           "printsupport/libc.so", "styles/libd.so", "platforms/libe.so"})
    Touch(first.filePath(QLatin1String(name)));
  Touch(second.filePath(QStringLiteral("printsupport/libf.so")));

  const QStringList paths = {first.path(), second.path(), first.filePath(QStringLiteral("missing"))};
  EXPECT_EQ(PluginPreloader::PluginFiles(paths),
            QStringList({first.filePath(QStringLiteral("imageformats/liba.so")),
                         first.filePath(QStringLiteral("imageformats/libb.so")),
                         first.filePath(QStringLiteral("printsupport/libc.so")),
                         second.filePath(QStringLiteral("printsupport/libf.so"))}));
  { const PluginPreloader preloader(paths); }  // joins: nothing of it outlives it
}
