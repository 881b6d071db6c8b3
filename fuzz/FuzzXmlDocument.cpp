// libFuzzer harness for the XML documents the program reads back (settings, presets, paper formats): the input is
// the file's content, loaded as the program loads it, then walked and written out again as the program does.

#include "shell/XMLWrapper.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

QString g_path;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static const QString folder = QStringLiteral("/dev/shm/vek-fuzz-xml-%1").arg(getpid());
  QDir().mkpath(folder);
  std::atexit([] { QDir(folder).removeRecursively(); });
  g_path = folder + QStringLiteral("/document.xml");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    QFile file(g_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  XML::XMLDocumentWrapper document;
  if (!document.Load(g_path)) return 0;
  QString text;
  document.GetRootNode().GetText(text);
  document.GetRootNode().FindNodes(QStringLiteral("//@*")).GetCount();
  document.GetXML(text);
  return 0;
}
