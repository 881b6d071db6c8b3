// libFuzzer harness for the path-based entry points every picture of a folder goes through: the thumbnail, the
// editor's quick preview, the display decode, the full decode and the description built from its metadata.
// The first byte of the input chooses the file's extension (the decoders route by name as well as by content);
// the rest is the file, written into a private temporary folder.

#include "FuzzDecode.h"
#include "externals/imaging/codecs/ImageDecoder.h"
#include "externals/imaging/codecs/MetadataXml.h"
#include "externals/imaging/codecs/Thumbnailer.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

// Small, so that a run stays quick: the reduced decodes are what the thumbnails and previews use anyway.
constexpr int kPreviewSide = 48;

// Every process of a -jobs or -fork run has its own. Removed at a normal exit only: the processes that end on a
// finding or at -max_total_time leave theirs (fuzz-decode-XXXXXX) in the temporary folder.
const QTemporaryDir& Folder() {
  static const QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/fuzz-decode-XXXXXX"));
  if (!folder.isValid()) std::abort();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Metafile text needs the font database and Qt's image plugins an application object.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication* app = new QGuiApplication(*argc, *argv);
  (void)app;
  Folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const char* extension = vek::fuzz::DecodeExtensions[data[0] % vek::fuzz::DecodeExtensionCount];
  const QString path = Folder().filePath(QStringLiteral("input.") + QString::fromLatin1(extension));
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    file.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
  }

  vek::SourceInfo info;
  vek::DecodeStatus status = vek::DecodeStatus::Ok;
  vek::LoadThumbnail(path, kPreviewSide, &info, &status);

  vek::DecodeOptions preview;
  preview.minimumSide = kPreviewSide;
  preview.displayFit = QSize(kPreviewSide / 2, kPreviewSide / 2);
  preview.linearWithDisplay = false;
  bool complete = false;
  vek::DecodePreviewImage(path, preview, &complete);

  vek::DecodeOptions display;
  display.readMetadata = false;
  display.minimumSide = kPreviewSide;
  vek::DecodeDisplayImage(path, display, &info, &status);

  const vek::DecodedImage whole = vek::DecodeImage(path);
  if (whole.IsOk()) vek::BuildMetadataXml(whole.info);

  QFile::remove(path);
  return 0;
}
