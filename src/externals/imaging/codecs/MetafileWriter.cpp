// Metafiles that carry the picture as one 24-bit device-independent bitmap: a placeable WMF with a StretchDIB
// record, or an EMF with a StretchDIBits record. The physical size follows the picture's resolution.

#include "externals/imaging/codecs/ByteReader.h"
#include "externals/imaging/codecs/FormatWriters.h"

namespace vek {
namespace {

constexpr std::uint32_t kSourceCopy = 0x00CC0020;

// BITMAPINFOHEADER and bottom-up 24-bit rows padded to four bytes.
QByteArray Dib(const QImage& input, double dpi) {
  const QImage image = input.convertToFormat(QImage::Format_RGB32);
  const int rowBytes = (image.width() * 3 + 3) & ~3;
  QByteArray dib;
  dib.reserve(40 + rowBytes * image.height());
  PutU32Le(dib, 40);
  PutU32Le(dib, std::uint32_t(image.width()));
  PutU32Le(dib, std::uint32_t(image.height()));
  PutU16Le(dib, 1);
  PutU16Le(dib, 24);
  PutU32Le(dib, 0);
  PutU32Le(dib, std::uint32_t(rowBytes * image.height()));
  const std::uint32_t perMetre = std::uint32_t(std::lround(dpi / 0.0254));
  PutU32Le(dib, perMetre);
  PutU32Le(dib, perMetre);
  PutU32Le(dib, 0);
  PutU32Le(dib, 0);
  QByteArray row(rowBytes, '\0');
  for (int y = image.height() - 1; y >= 0; --y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      row[3 * x] = char(qBlue(line[x]));
      row[3 * x + 1] = char(qGreen(line[x]));
      row[3 * x + 2] = char(qRed(line[x]));
    }
    dib.append(row);
  }
  return dib;
}

void PutWmfRecord(QByteArray& out, std::uint16_t function, const QByteArray& parameters, std::uint32_t& largest) {
  const std::uint32_t words = std::uint32_t(3 + parameters.size() / 2);
  largest = std::max(largest, words);
  PutU32Le(out, words);
  PutU16Le(out, function);
  out.append(parameters);
}

void PutRect(QByteArray& out, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  PutU32Le(out, std::uint32_t(left));
  PutU32Le(out, std::uint32_t(top));
  PutU32Le(out, std::uint32_t(right));
  PutU32Le(out, std::uint32_t(bottom));
}

}  // namespace

bool WriteWmf(const QImage& image, double dpi, QByteArray& out) {
  // Coordinates of a WMF are 16-bit.
  if (image.isNull() || image.width() > 32767 || image.height() > 32767) return false;
  const int w = image.width(), h = image.height();
  const int unitsPerInch = std::clamp(int(std::lround(dpi)), 1, 65535);
  out.clear();
  // Placeable header: key, handle, bounding box, units per inch, reserved, checksum of the ten words before it.
  QByteArray placeable;
  PutU32Le(placeable, 0x9AC6CDD7);
  PutU16Le(placeable, 0);
  PutU16Le(placeable, 0);
  PutU16Le(placeable, 0);
  PutU16Le(placeable, unsigned(w));
  PutU16Le(placeable, unsigned(h));
  PutU16Le(placeable, unsigned(unitsPerInch));
  PutU32Le(placeable, 0);
  std::uint16_t checksum = 0;
  for (int i = 0; i < 10; ++i)
    checksum ^= std::uint16_t(std::uint8_t(placeable[2 * i]) | std::uint8_t(placeable[2 * i + 1]) << 8);
  PutU16Le(placeable, checksum);

  QByteArray records;
  std::uint32_t largest = 0;
  QByteArray p;
  PutU16Le(p, 0), PutU16Le(p, 0);  // y, x
  PutWmfRecord(records, 0x020B, p, largest);  // SetWindowOrg
  p.clear();
  PutU16Le(p, unsigned(h)), PutU16Le(p, unsigned(w));
  PutWmfRecord(records, 0x020C, p, largest);  // SetWindowExt
  p.clear();
  PutU32Le(p, kSourceCopy);
  PutU16Le(p, 0);  // colours are RGB
  for (int v : {h, w, 0, 0, h, w, 0, 0}) PutU16Le(p, unsigned(v));  // source h, w, y, x; destination h, w, y, x
  p.append(Dib(image, dpi));
  if (p.size() % 2) p.append('\0');
  PutWmfRecord(records, 0x0F43, p, largest);  // StretchDIB
  PutWmfRecord(records, 0x0000, QByteArray(), largest);  // end of file

  QByteArray header;
  PutU16Le(header, 1);  // in memory
  PutU16Le(header, 9);  // header words
  PutU16Le(header, 0x0300);
  PutU32Le(header, std::uint32_t((18 + records.size()) / 2));
  PutU16Le(header, 0);  // objects
  PutU32Le(header, largest);
  PutU16Le(header, 0);
  out = placeable + header + records;
  return true;
}

bool WriteEmf(const QImage& image, double dpi, QByteArray& out) {
  if (image.isNull()) return false;
  const int w = image.width(), h = image.height();
  // The reference device has the picture's resolution: one logical unit is one pixel.
  const std::int32_t deviceCx = 10000, deviceCy = 10000;
  const std::int32_t millimetresCx = std::int32_t(std::lround(deviceCx * 25.4 / dpi));
  const std::int32_t millimetresCy = millimetresCx;
  const auto hundredthsOfMm = [&](int pixels) { return std::int32_t(std::lround(pixels * 2540.0 / dpi)); };

  const QByteArray dib = Dib(image, dpi);
  QByteArray bitmap;
  PutU32Le(bitmap, 81);  // StretchDIBits
  PutU32Le(bitmap, std::uint32_t(80 + dib.size()));
  PutRect(bitmap, 0, 0, w - 1, h - 1);
  for (std::int32_t v : {0, 0, 0, 0, w, h}) PutU32Le(bitmap, std::uint32_t(v));  // destination, source rectangle
  PutU32Le(bitmap, 80);  // header offset
  PutU32Le(bitmap, 40);
  PutU32Le(bitmap, 120);  // bits offset
  PutU32Le(bitmap, std::uint32_t(dib.size() - 40));
  PutU32Le(bitmap, 0);  // RGB colours
  PutU32Le(bitmap, kSourceCopy);
  PutU32Le(bitmap, std::uint32_t(w));
  PutU32Le(bitmap, std::uint32_t(h));
  bitmap.append(dib);

  QByteArray end;
  PutU32Le(end, 14);
  PutU32Le(end, 20);
  PutU32Le(end, 0);
  PutU32Le(end, 16);
  PutU32Le(end, 20);

  constexpr int kHeaderSize = 108;
  QByteArray header;
  PutU32Le(header, 1);
  PutU32Le(header, kHeaderSize);
  PutRect(header, 0, 0, w - 1, h - 1);
  PutRect(header, 0, 0, hundredthsOfMm(w) - 1, hundredthsOfMm(h) - 1);
  PutU32Le(header, 0x464D4520);  // " EMF"
  PutU32Le(header, 0x10000);
  PutU32Le(header, std::uint32_t(kHeaderSize + bitmap.size() + end.size()));
  PutU32Le(header, 3);  // records
  PutU16Le(header, 1);  // handles: the reserved one
  PutU16Le(header, 0);
  PutU32Le(header, 0);  // description
  PutU32Le(header, 0);
  PutU32Le(header, 0);  // palette entries
  PutU32Le(header, std::uint32_t(deviceCx));
  PutU32Le(header, std::uint32_t(deviceCy));
  PutU32Le(header, std::uint32_t(millimetresCx));
  PutU32Le(header, std::uint32_t(millimetresCy));
  PutU32Le(header, 0);  // pixel format
  PutU32Le(header, 0);
  PutU32Le(header, 0);  // OpenGL
  PutU32Le(header, std::uint32_t(millimetresCx * 1000));
  PutU32Le(header, std::uint32_t(millimetresCy * 1000));
  out = header + bitmap + end;
  return true;
}

}  // namespace vek
