// libFuzzer harness for the records kept beside the pixels, read from a picture and carried into the file saved from
// it, and for the colour descriptions the decoders turn into conversions. The input's first byte chooses:
//   0  a JPEG file: its marker segments and extended XMP read by hand, its records read and carried into a JPEG
//      saved from it (same pixels, or turned when the second byte is odd);
//   1  a PNG file: its chunks rewritten as a save does, its records read and carried into a PNG saved from it;
//   2  high dynamic range samples (BT.2100 PQ or HLG) and a grey profile of a gAMA chunk's gamma: the second byte
//      picks the curve and the primaries, the next four the gamma, the rest are 16-bit samples.

#include "externals/imaging/codecs/ColorProfile.h"
#include "externals/imaging/codecs/HdrTransfer.h"
#include "externals/imaging/codecs/ImageMetadata.h"
#include "externals/imaging/codecs/JpegCodec.h"
#include "externals/imaging/codecs/JpegSegments.h"
#include "externals/imaging/codecs/PngChunks.h"
#include "externals/imaging/codecs/XmpBeside.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QtEndian>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

QString g_folder;
QByteArray g_jpeg, g_png;  // small pictures as just encoded, before their records go in
const QSize kSaved(8, 6);

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
  file.write(bytes);
}

QByteArray EncodedPng(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

void CarryOver(const QString& path, QByteArray saved, bool turned) {
  const auto meta = vek::ImageMetadata::ReadFromFile(path);
  vek::PictureGeometry geometry;
  geometry.before = kSaved.transposed();
  geometry.map.rotate(90);
  meta->CarryOverInto(saved, kSaved, nullptr, false, turned ? &geometry : nullptr);
}

void Jpeg(const QByteArray& input, bool turned) {
  QBuffer buffer;
  buffer.setData(input);
  buffer.open(QIODevice::ReadOnly);
  std::vector<QByteArray> payloads;
  QByteArray guid;
  for (vek::JpegSegment& segment : vek::ReadJpegSegments(buffer)) {
    // The first extension piece names the packet, so that the pieces are put together whatever the main packet says.
    if (guid.isEmpty() && segment.payload.startsWith("http://ns.adobe.com/xmp/extension/"))
      guid = segment.payload.mid(35, 32);
    payloads.push_back(std::move(segment.payload));
  }
  vek::ReassembleExtendedXmp(payloads, guid);
  const QString path = g_folder + QStringLiteral("/input.jpg");
  Write(path, input);
  CarryOver(path, g_jpeg, turned);
}

void Png(const QByteArray& input, bool turned) {
  QByteArray png = input;
  vek::ClearPngTextLanguages(png);
  png = input;
  vek::PutPngExifChunk(png, QByteArray("II*\0\x08\0\0\0\0\0\0\0\0\0", 14));
  const QString path = g_folder + QStringLiteral("/input.png");
  Write(path, input);
  CarryOver(path, g_png, turned);
}

void HighDynamicRange(const QByteArray& input) {
  if (input.size() < 6) return;
  // The primaries a colour description may name: BT.2020, Display P3, BT.709.
  static constexpr std::array<double, 8> kPrimaries[] = {{0.3127, 0.3290, 0.708, 0.292, 0.170, 0.797, 0.131, 0.046},
                                                        {0.3127, 0.3290, 0.680, 0.320, 0.265, 0.690, 0.150, 0.060},
                                                        {0.3127, 0.3290, 0.640, 0.330, 0.300, 0.600, 0.150, 0.060}};
  const auto choice = uchar(input[0]);
  const vek::HdrCurve curve = choice & 1 ? vek::HdrCurve::Hlg : vek::HdrCurve::Pq;
  const auto& primaries = kPrimaries[(choice >> 1) % std::size(kPrimaries)];
  // As a PNG's gAMA chunk gives it: the encoding exponent in hundred-thousandths, its inverse the curve's gamma.
  const quint32 gAMA = qFromBigEndian<quint32>(input.constData() + 1);
  const double gamma = gAMA ? 100000.0 / gAMA : 0.0;
  if (gamma > 0.0) {
    const QByteArray grey = vek::ColorProfile::GrayGamma(gamma, "Gray fuzzed");
    if (const auto toLinear = vek::ColorProfile::ToLinear(grey, vek::PixelLayout::Gray8)) {
      const unsigned char samples[4] = {0, 1, 128, 255};
      float linear[12];
      toLinear->Convert(samples, linear, 4);
    }
    vek::ColorProfile::MatrixProfile(primaries, gamma, "RGB fuzzed");
  }
  const QByteArray samples = input.mid(5);
  const int width = 1 + int(uchar(input[5]) % 16);
  const int height = int(samples.size() / (8 * width));
  if (height < 1) return;
  QImage image(width, height, QImage::Format_RGBA64);
  for (int y = 0; y < height; ++y)
    std::memcpy(image.scanLine(y), samples.constData() + qsizetype(y) * 8 * width, size_t(8 * width));
  vek::HdrTransfer(curve, primaries).ToLinear(image);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication* app = new QGuiApplication(*argc, *argv);
  (void)app;
  g_folder = QStringLiteral("/dev/shm/vek-fuzz-records-%1").arg(getpid());
  QDir().mkpath(g_folder);
  std::atexit([] { QDir(g_folder).removeRecursively(); });
  QImage picture(kSaved, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  if (!vek::EncodeJpeg(picture, {}, g_jpeg)) std::abort();
  g_png = EncodedPng(picture);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const QByteArray input(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
  const bool turned = data[1] & 1;
  switch (data[0] % 3) {
    case 0: Jpeg(input, turned); break;
    case 1: Png(input, turned); break;
    default: HighDynamicRange(QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1))); break;
  }
  return 0;
}
