// libFuzzer harness for the watermark descriptions kept in a stored edit: the input, as the text the state file
// holds, is both the text and the picture description; both are measured and painted on a small frame.

#include "externals/imaging/core/WatermarkPainter.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Text watermarks need the font database, which needs an application object.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication* app = new QGuiApplication(*argc, *argv);
  (void)app;
  // Picture decoding has targets of its own; any named picture is a small one here.
  vek::editor::WatermarkPainter::SetPictureLoader([](const QString& path) {
    QImage picture(16, 12, QImage::Format_ARGB32);
    picture.fill(path.isEmpty() ? Qt::transparent : Qt::red);
    return picture;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vek::editor::WatermarkSet set;
  set.textXml = set.imageXml = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const QSizeF frame(160, 120);
  QImage image(80, 60, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  vek::editor::WatermarkPainter::TextBox(set, frame);
  vek::editor::WatermarkPainter::ImageBox(set, frame);
  vek::editor::WatermarkPainter::Paint(image, set, frame);
  return 0;
}
