// Writes a small starting corpus for the fuzz targets: one picture per format in the variants our encoders make,
// plus vector metafiles. Usage: fuzz_seeds <folder>  (creates <folder>/<format>/...)

#include "externals/imaging/codecs/FormatWriters.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QtEndian>

namespace {

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

QImage Picture(int width, int height, bool alpha) {
  QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgba(x * 20, y * 30, (x ^ y) * 10, alpha ? x * 25 : 255));
  return image;
}

void Le16(QByteArray& b, int v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); }
void Le32(QByteArray& b, quint32 v) { Le16(b, int(v & 0xFFFF)), Le16(b, int(v >> 16)); }

QByteArray EmfRecord(quint32 type, std::initializer_list<qint32> values) {
  QByteArray r;
  Le32(r, type);
  Le32(r, quint32(8 + 4 * values.size()));
  for (qint32 v : values) Le32(r, quint32(v));
  return r;
}

QByteArray VectorEmf() {
  QByteArray header;
  Le32(header, 1);
  Le32(header, 88);
  for (qint32 v : {0, 0, 99, 99, 0, 0, 2645, 2645, 0x464D4520, 0x10000, 0, 0}) Le32(header, quint32(v));
  Le16(header, 4), Le16(header, 0);
  for (qint32 v : {0, 0, 0, 960, 960, 254, 254}) Le32(header, quint32(v));
  return header + EmfRecord(39, {1, 0, 0x0000FF, 0}) + EmfRecord(37, {1}) + EmfRecord(43, {0, 0, 50, 100}) +
         EmfRecord(38, {2, 0, 6, 0, 0xFF0000}) + EmfRecord(37, {2}) + EmfRecord(27, {60, 50}) +
         EmfRecord(54, {95, 50}) + EmfRecord(3, {0, 0, 9, 9, 3, 1, 1, 8, 1, 4, 8}) + EmfRecord(14, {0, 16, 20});
}

QByteArray WmfRecord(int function, std::initializer_list<int> parameters) {
  QByteArray r;
  Le32(r, quint32(3 + parameters.size()));
  Le16(r, function);
  for (int p : parameters) Le16(r, p);
  return r;
}

QByteArray VectorWmf() {
  const QByteArray body = WmfRecord(0x020B, {0, 0}) + WmfRecord(0x020C, {100, 200}) +
                          WmfRecord(0x02FC, {0, 0xFF00, 0, 0}) + WmfRecord(0x012D, {0}) +
                          WmfRecord(0x041B, {100, 100, 0, 0}) + WmfRecord(0x0324, {3, 0, 0, 50, 90, 150, 10}) +
                          WmfRecord(0x0521, {2, 0x6948, 10, 10}) + WmfRecord(0, {});
  QByteArray header;
  Le16(header, 1), Le16(header, 9), Le16(header, 0x0300);
  Le32(header, quint32((18 + body.size()) / 2));
  Le16(header, 4);
  Le32(header, 16);
  Le16(header, 0);
  return header + body;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc < 2) return 1;
  const QDir root(QString::fromLocal8Bit(argv[1]));
  for (const char* format : {"pcx", "ras", "tga", "wmf", "emf"}) root.mkpath(format);
  const QImage colour = Picture(9, 7, false);
  const QImage alpha = Picture(9, 7, true);
  const QImage gray = colour.convertToFormat(QImage::Format_Grayscale8);
  QByteArray bytes;
  int n = 0;
  for (const QImage& image : {colour, alpha, gray}) {
    ++n;
    if (vek::WritePcx(image, bytes)) Write(root.filePath(QStringLiteral("pcx/%1.pcx").arg(n)), bytes);
    if (vek::WriteSunRaster(image, bytes)) Write(root.filePath(QStringLiteral("ras/%1.ras").arg(n)), bytes);
    if (vek::WriteTga(image, bytes)) Write(root.filePath(QStringLiteral("tga/%1.tga").arg(n)), bytes);
    if (vek::WriteWmf(image, 96, bytes)) Write(root.filePath(QStringLiteral("wmf/%1.wmf").arg(n)), bytes);
    if (vek::WriteEmf(image, 96, bytes)) Write(root.filePath(QStringLiteral("emf/%1.emf").arg(n)), bytes);
  }
  Write(root.filePath("wmf/vector.wmf"), VectorWmf());
  Write(root.filePath("emf/vector.emf"), VectorEmf());
  return 0;
}
