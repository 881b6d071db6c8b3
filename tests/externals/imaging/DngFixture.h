#pragma once

// A minimal camera file made by the tests: an uncompressed 16-bit Bayer (RGGB) DNG whose camera space is linear
// sRGB, with an as-shot neutral, so RAW decoding can be checked without shipping camera files.

#include <QByteArray>
#include <QtEndian>

#include <functional>
#include <vector>

namespace fixtures {

struct DngRecipe {
  int width = 64;
  int height = 48;
  int orientation = 1;
  double neutral[3] = {0.5, 1.0, 0.8};  // camera response to grey: R and B weaker than G
  // Scene grey level (fraction of white) at a pixel; the camera records it through `neutral`.
  std::function<double(int x, int y)> scene = [](int, int) { return 0.25; };
};

namespace detail {

struct Entry {
  quint16 tag;
  quint16 type;  // 1 BYTE, 2 ASCII, 3 SHORT, 4 LONG, 5 RATIONAL, 10 SRATIONAL
  quint32 count;
  QByteArray data;
};

inline QByteArray Le16(quint16 v) { QByteArray b(2, 0); qToLittleEndian(v, b.data()); return b; }
inline QByteArray Le32(quint32 v) { QByteArray b(4, 0); qToLittleEndian(v, b.data()); return b; }

inline Entry Short(quint16 tag, std::initializer_list<quint16> values) {
  Entry e{tag, 3, quint32(values.size()), {}};
  for (quint16 v : values) e.data += Le16(v);
  return e;
}
inline Entry Long(quint16 tag, quint32 value) { return {tag, 4, 1, Le32(value)}; }
inline Entry Bytes(quint16 tag, std::initializer_list<quint8> values) {
  Entry e{tag, 1, quint32(values.size()), {}};
  for (quint8 v : values) e.data += char(v);
  return e;
}
inline Entry Ascii(quint16 tag, const char* text) {
  QByteArray data(text);
  data += '\0';
  return {tag, 2, quint32(data.size()), data};
}
inline Entry Rationals(quint16 tag, bool isSigned, const std::vector<double>& values) {
  Entry e{tag, quint16(isSigned ? 10 : 5), quint32(values.size()), {}};
  for (double v : values) {
    e.data += Le32(quint32(qint32(std::lround(v * 10000))));
    e.data += Le32(10000);
  }
  return e;
}

}  // namespace detail

inline QByteArray MakeDng(const DngRecipe& recipe) {
  using namespace detail;
  QByteArray pixels;
  pixels.reserve(recipe.width * recipe.height * 2);
  for (int y = 0; y < recipe.height; ++y)
    for (int x = 0; x < recipe.width; ++x) {
      const int channel = (y % 2 == 0) ? (x % 2 == 0 ? 0 : 1) : (x % 2 == 0 ? 1 : 2);  // RGGB
      const double value = recipe.scene(x, y) * recipe.neutral[channel];
      pixels += Le16(quint16(std::clamp(value, 0.0, 1.0) * 65535.0 + 0.5));
    }
  std::vector<Entry> entries = {
      Long(254, 0),
      Long(256, quint32(recipe.width)),
      Long(257, quint32(recipe.height)),
      Short(258, {16}),
      Short(259, {1}),
      Short(262, {32803}),
      Ascii(271, "VekTest"),
      Ascii(272, "Bayer16"),
      Long(273, 0),  // strip offset, patched below
      Short(274, {quint16(recipe.orientation)}),
      Short(277, {1}),
      Long(278, quint32(recipe.height)),
      Long(279, quint32(pixels.size())),
      Short(284, {1}),
      Short(33421, {2, 2}),
      Bytes(33422, {0, 1, 1, 2}),
      Bytes(50706, {1, 4, 0, 0}),
      Ascii(50708, "VekTest Bayer16"),
      Long(50717, 65535),
      Rationals(50721, true, {3.2406, -1.5372, -0.4986, -0.9689, 1.8758, 0.0415, 0.0557, -0.2040, 1.0570}),
      Rationals(50728, false, {recipe.neutral[0], recipe.neutral[1], recipe.neutral[2]}),
      Short(50778, {21}),
  };
  const quint32 ifdOffset = 8;
  const quint32 ifdSize = 2 + 12 * quint32(entries.size()) + 4;
  QByteArray extra;
  QByteArray ifd = Le16(quint16(entries.size()));
  const quint32 extraStart = ifdOffset + ifdSize;
  std::vector<int> stripOffsetPositions;
  for (const Entry& e : entries) {
    ifd += Le16(e.tag) + Le16(e.type) + Le32(e.count);
    if (e.tag == 273) stripOffsetPositions.push_back(ifd.size());
    if (e.data.size() <= 4) {
      ifd += e.data + QByteArray(4 - e.data.size(), '\0');
    } else {
      ifd += Le32(extraStart + quint32(extra.size()));
      extra += e.data;
      if (extra.size() % 2) extra += '\0';
    }
  }
  ifd += Le32(0);
  const quint32 stripOffset = extraStart + quint32(extra.size());
  for (int position : stripOffsetPositions) ifd.replace(position, 4, Le32(stripOffset));
  return QByteArray("II*\0", 4) + Le32(ifdOffset) + ifd + extra + pixels;
}

}  // namespace fixtures
