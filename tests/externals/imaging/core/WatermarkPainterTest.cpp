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
