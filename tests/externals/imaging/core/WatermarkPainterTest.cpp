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

namespace {

QByteArray Le16(int v) { return QByteArray(1, char(v & 0xFF)) + char((v >> 8) & 0xFF); }
QByteArray Be32(quint32 v) {
  return QByteArray(1, char(v >> 24)) + char((v >> 16) & 0xFF) + char((v >> 8) & 0xFF) + char(v & 0xFF);
}

// A Sun raster picture of one colour, a format only our own readers know.
QByteArray SolidSunRaster(int side, int red, int green, int blue) {
  QByteArray bytes = Be32(0x59A66A95) + Be32(side) + Be32(side) + Be32(24) + Be32(side * side * 3) + Be32(1) +
                     Be32(0) + Be32(0);
  for (int i = 0; i < side * side; ++i) bytes += char(blue) + QByteArray(1, char(green)) + char(red);
  return bytes;
}

// A GIF of a few dozen bytes whose screen and frame claim `side` x `side` pixels.
QByteArray GifClaiming(int side) {
  return "GIF89a" + Le16(side) + Le16(side) + QByteArray("\x80\0\0" "\0\0\xFF" "\xFF\0\0", 9) + "," +
         Le16(0) + Le16(0) + Le16(side) + Le16(side) + QByteArray("\0\x02\x02\x44\x01\0;", 7);
}

}  // namespace

// The watermark's picture is read as any opened picture is: in every format we open, and refused when its header
// claims a picture its data cannot hold (a GIF of 40 bytes claiming 8000 x 8000 was a picture of 256 MB).
TEST(WatermarkPainter, PicturesAreReadByTheDecoderOfOpenedPictures) {
  QTemporaryDir dir;
  const auto centre = [&](const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    if (!fixtures::WriteBytes(path, bytes)) return QRgb(0);
    WatermarkSet set;
    set.imageXml = QStringLiteral("<ImagePaint-DrawImageFromFile filepath=\"%1\" alpha=\"255\"/>").arg(path);
    return CentreAfterPainting(set);
  };
  EXPECT_EQ(centre("logo.ras", SolidSunRaster(10, 200, 40, 200)), qRgb(200, 40, 200));
  EXPECT_EQ(centre("claims.gif", GifClaiming(8000)), qRgb(255, 255, 255));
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

// A large picture is saved a strip of rows at a time: the watermark painted strip by strip must be the one painted
// over the whole picture, soft shadow included.
TEST(WatermarkPainter, PaintedInStripsAsOverTheWholePicture) {
  WatermarkSet set;
  set.textXml = QStringLiteral(
      "<ImagePaint-DrawAnimatedText text=\"Mark\" brush-alpha1=\"255\" brush-color1=\"16777215\" shadow-visible=\"1\" "
      "shadow-alpha=\"100\" shadow-blursize=\"60\" shadow-distancex=\"3\" shadow-distancey=\"3\" edge-visible=\"1\" "
      "edge-dist=\"2\" edge-color=\"255\"/>");
  const QSize size(600, 400);
  QImage whole(size, QImage::Format_RGB32);
  whole.fill(qRgb(128, 160, 96));
  QImage strips = whole;
  WatermarkPainter::Paint(whole, set, QSizeF(size));
  const int rows = 16;
  for (int top = 0; top < size.height(); top += rows) {
    QImage strip = strips.copy(0, top, size.width(), rows);
    WatermarkPainter::PaintRegion(strip, set, QSizeF(size), QRectF(0, top, size.width(), rows));
    for (int y = 0; y < rows; ++y) memcpy(strips.scanLine(top + y), strip.constScanLine(y), size_t(strip.bytesPerLine()));
  }
  ASSERT_NE(whole.pixel(300, 200), qRgb(128, 160, 96)) << "the mark is painted";
  int worst = 0;
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) {
      const QRgb a = whole.pixel(x, y), b = strips.pixel(x, y);
      worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                        std::abs(qBlue(a) - qBlue(b))});
    }
  EXPECT_LE(worst, 2);
}
