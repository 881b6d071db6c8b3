// libFuzzer harness for the stored edit of a picture: the input is "<stem>.xml", "<stem>.vekpack" and "<stem>.iwe"
// joined by EditSeparator (the side file takes the rest, so it may hold any byte). The files are written into a
// folder in memory and read back with Load and LoadPack; every input must end in an answer.

#include "externals/imaging/core/EditStateFile.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

#include "FuzzStoredEdit.h"

namespace {

QString g_folder;

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Every damaged point list would print qUncompress's complaint; the output slowed the runs down.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  g_folder = QStringLiteral("/dev/shm/vek-fuzz-edit-%1").arg(getpid());
  QDir().mkpath(g_folder);
  std::atexit([] { QDir(g_folder).removeRecursively(); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  const QByteArray separator(vek::fuzz::EditSeparator);
  const qsizetype first = input.indexOf(separator);
  const qsizetype second = first < 0 ? -1 : input.indexOf(separator, first + separator.size());
  if (second < 0) return 0;
  using namespace vek::editor;
  const QString state = g_folder + QStringLiteral("/edit.xml");
  const QString pack = EditStateFile::PackPath(state);
  const qsizetype packStart = first + separator.size();
  Write(state, input.left(first));
  Write(pack, input.mid(packStart, second - packStart));
  Write(EditStateFile::SidePath(state), input.mid(second + separator.size()));
  EditorState loaded;
  EditStateFile::Load(state, loaded);
  EditStateFile::LoadPack(pack, loaded);
  return 0;
}
