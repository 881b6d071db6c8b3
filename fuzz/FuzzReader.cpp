// libFuzzer harness for one of our own readers; the format is chosen at build time (see CMakeLists.txt).
// A finding is any crash, sanitizer report, timeout or out-of-memory: every input must end in a result.

#include "externals/imaging/codecs/SourcePixels.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Metafile text needs the font database, which needs an application object.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication* app = new QGuiApplication(*argc, *argv);
  (void)app;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
  vek::SourceInfo info;
  vek::SourcePixels pixels;
#if defined(VEK_FUZZ_FORMAT_pcx)
  vek::ReadPcx(bytes, info, pixels);
#elif defined(VEK_FUZZ_FORMAT_ras)
  vek::ReadSunRaster(bytes, info, pixels);
#elif defined(VEK_FUZZ_FORMAT_tga)
  vek::ReadTga(bytes, info, pixels);
#elif defined(VEK_FUZZ_FORMAT_wmf)
  vek::ReadWmf(bytes, info, pixels);
#elif defined(VEK_FUZZ_FORMAT_emf)
  vek::ReadEmf(bytes, info, pixels);
#endif
  return 0;
}
