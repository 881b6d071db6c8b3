#include "externals/imaging/core/WatermarkPainter.h"

#include "ImagingFixtures.h"

#include <QFile>
#include <QSaveFile>

using namespace vek::editor;

namespace {

bool WriteSolidPng(const QString& path, QRgb colour) {
  QImage picture(10, 10, QImage::Format_RGB32);
  picture.fill(colour);
  QSaveFile file(path);  // a new file put in place of the old one, as editors save
  return file.open(QIODevice::WriteOnly) && picture.save(&file, "PNG") && file.commit();
}

QRgb CentreAfterPainting(const WatermarkSet& set) {
  QImage canvas(40, 40, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  WatermarkPainter::Paint(canvas, set, QSizeF(40, 40));
  return canvas.pixel(20, 20);
}

}  // namespace

TEST(WatermarkPainter, APictureReplacedUnderTheSameNameIsReadAgain) {
  QTemporaryDir dir;
  const QString path = dir.filePath("logo.png");
  WatermarkSet set;
  set.imageXml = QStringLiteral("<ImagePaint-DrawImageFromFile filepath=\"%1\" alpha=\"255\"/>").arg(path);

  ASSERT_TRUE(WriteSolidPng(path, qRgb(255, 0, 0)));
  EXPECT_EQ(CentreAfterPainting(set), qRgb(255, 0, 0));
  EXPECT_EQ(CentreAfterPainting(set), qRgb(255, 0, 0));
  ASSERT_TRUE(WriteSolidPng(path, qRgb(0, 0, 255)));
  EXPECT_EQ(CentreAfterPainting(set), qRgb(0, 0, 255));
  ASSERT_TRUE(QFile::remove(path));
  EXPECT_EQ(CentreAfterPainting(set), qRgb(255, 255, 255));
}

TEST(WatermarkPainter, NumbersBeyondTheirRangePaintAsTheirReadableCounterpart) {
  const auto painted = [](const QString& attributes) {
    WatermarkSet set;
    set.textXml =
        QStringLiteral("<ImagePaint-DrawAnimatedText text=\"Mark\" brush-color2=\"255\" %1/>").arg(attributes);
    set.textBox = QRectF(0.4, 0.4, 0.2, 0.2);  // small enough for the widest readable edge to leave the corners
    QImage canvas(120, 60, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    WatermarkPainter::Paint(canvas, set, QSizeF(120, 60));
    return canvas;
  };
  const QString shadow = QStringLiteral("shadow-visible=\"1\" shadow-alpha=\"60\" ");
  const struct {
    QString stored, readable;
  } cases[] = {
      // The blur's kernel grew with the softness: out of memory, or seconds of blurring a thumbnail.
      {shadow + "shadow-blursize=\"1e12\"", shadow + "shadow-blursize=\"100\""},
      {shadow + "shadow-blursize=\"1e5\"", shadow + "shadow-blursize=\"100\""},
      // Stroking the edge took seconds.
      {"edge-visible=\"1\" edge-dist=\"1e6\"", "edge-visible=\"1\" edge-dist=\"100\""},
      // Converting these to integers was undefined; they are unreadable, as text would be.
      {"brush-color1=\"1e300\"", "brush-color1=\"x\""},
      {"brush-type=\"-1e300\"", "brush-type=\"x\""},
  };
  ASSERT_NE(painted(shadow + "shadow-blursize=\"100\""), painted(QString())) << "the shadow shows";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.toStdString());
    EXPECT_EQ(painted(c.stored), painted(c.readable));
  }
}
