#pragma once

// A minimal camera file made by the tests: an uncompressed 16-bit Bayer (RGGB) DNG whose camera space is linear
// sRGB, with an as-shot neutral, so RAW decoding can be checked without shipping camera files. With a preview it is
// laid out as cameras write theirs: the preview JPEG in the first directory, the sensor data in a sub-directory.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QtEndian>

#include <array>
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
  // Linear sRGB colour at a pixel; when set it is recorded in place of `scene`.
  std::function<std::array<double, 3>(int x, int y)> colourScene;
  // The camera's own rendering, stored as stored the sensor data (the orientation applies to both).
  QImage preview;
  // The space the preview is written in, as DNG numbers it (1 grey, 2 sRGB, 3 Adobe RGB, 4 ProPhoto); 0 leaves the tag
  // out.
  int previewColorSpace = 0;
  // EXIF ColorSpace (1 sRGB, 2 Adobe RGB as some cameras write it) in records beside the preview; 0 leaves them out.
  int exifColorSpace = 0;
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

// One directory at `at` with its values after it; `offsets` gets the place in it of each tag's value field.
inline QByteArray Directory(const std::vector<Entry>& entries, quint32 at,
                            std::vector<std::pair<quint16, int>>& offsets) {
  QByteArray ifd = Le16(quint16(entries.size()));
  QByteArray extra;
  const quint32 extraStart = at + 2 + 12 * quint32(entries.size()) + 4;
  for (const Entry& e : entries) {
    ifd += Le16(e.tag) + Le16(e.type) + Le32(e.count);
    offsets.push_back({e.tag, int(ifd.size())});
    if (e.data.size() <= 4) {
      ifd += e.data + QByteArray(4 - e.data.size(), '\0');
    } else {
      ifd += Le32(extraStart + quint32(extra.size()));
      extra += e.data;
      if (extra.size() % 2) extra += '\0';
    }
  }
  ifd += Le32(0);
  return ifd + extra;
}

inline void Patch(QByteArray& ifd, const std::vector<std::pair<quint16, int>>& offsets, quint16 tag, quint32 value) {
  for (const auto& [t, position] : offsets)
    if (t == tag) ifd.replace(position, 4, Le32(value));
}

inline QByteArray SensorData(const DngRecipe& recipe) {
  QByteArray pixels;
  pixels.reserve(recipe.width * recipe.height * 2);
  for (int y = 0; y < recipe.height; ++y)
    for (int x = 0; x < recipe.width; ++x) {
      const int channel = (y % 2 == 0) ? (x % 2 == 0 ? 0 : 1) : (x % 2 == 0 ? 1 : 2);  // RGGB
      const double level = recipe.colourScene ? recipe.colourScene(x, y)[std::size_t(channel)] : recipe.scene(x, y);
      const double value = level * recipe.neutral[channel];
      pixels += Le16(quint16(std::clamp(value, 0.0, 1.0) * 65535.0 + 0.5));
    }
  return pixels;
}

}  // namespace detail

inline QByteArray MakeDng(const DngRecipe& recipe) {
  using namespace detail;
  const QByteArray pixels = SensorData(recipe);
  const std::vector<Entry> camera = {
      Ascii(271, "VekTest"),
      Ascii(272, "Bayer16"),
      Short(274, {quint16(recipe.orientation)}),
      Bytes(50706, {1, 4, 0, 0}),
      Ascii(50708, "VekTest Bayer16"),
      Rationals(50721, true, {3.2406, -1.5372, -0.4986, -0.9689, 1.8758, 0.0415, 0.0557, -0.2040, 1.0570}),
      Rationals(50728, false, {recipe.neutral[0], recipe.neutral[1], recipe.neutral[2]}),
      Short(50778, {21}),
  };
  const std::vector<Entry> sensor = {
      Long(254, 0),
      Long(256, quint32(recipe.width)),
      Long(257, quint32(recipe.height)),
      Short(258, {16}),
      Short(259, {1}),
      Short(262, {32803}),
      Long(273, 0),  // strip offset, patched below
      Short(277, {1}),
      Long(278, quint32(recipe.height)),
      Long(279, quint32(pixels.size())),
      Short(284, {1}),
      Short(33421, {2, 2}),
      Bytes(33422, {0, 1, 1, 2}),
      Long(50717, 65535),
  };
  const auto byTag = [](std::vector<Entry> entries) {
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
    return entries;
  };
  const QByteArray head = QByteArray("II*\0", 4) + Le32(8);
  std::vector<std::pair<quint16, int>> first, second;
  if (recipe.preview.isNull()) {
    std::vector<Entry> entries = camera;
    entries.insert(entries.end(), sensor.begin(), sensor.end());
    QByteArray ifd = Directory(byTag(entries), 8, first);
    Patch(ifd, first, 273, 8 + quint32(ifd.size()));
    return head + ifd + pixels;
  }
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  recipe.preview.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", 95);
  std::vector<Entry> entries = camera;
  for (const Entry& e : {Long(254, 1), Long(256, quint32(recipe.preview.width())),
                         Long(257, quint32(recipe.preview.height())), Short(258, {8, 8, 8}), Short(259, {7}),
                         Short(262, {6}), Long(273, 0), Short(277, {3}), Long(278, quint32(recipe.preview.height())),
                         Long(279, quint32(jpeg.size())), Short(284, {1}), Long(330, 0)})
    entries.push_back(e);
  if (recipe.previewColorSpace > 0) entries.push_back(Long(50970, quint32(recipe.previewColorSpace)));
  if (recipe.exifColorSpace > 0) entries.push_back(Long(34665, 0));
  QByteArray ifd0 = Directory(byTag(entries), 8, first);
  if (ifd0.size() % 2) ifd0 += '\0';
  const quint32 subAt = 8 + quint32(ifd0.size());
  QByteArray sub = Directory(byTag(sensor), subAt, second);
  if (sub.size() % 2) sub += '\0';
  const quint32 exifAt = subAt + quint32(sub.size());
  std::vector<std::pair<quint16, int>> third;
  QByteArray exif;
  if (recipe.exifColorSpace > 0) exif = Directory({Short(40961, {quint16(recipe.exifColorSpace)})}, exifAt, third);
  const quint32 jpegAt = exifAt + quint32(exif.size());
  if (jpeg.size() % 2) jpeg += '\0';
  Patch(ifd0, first, 330, subAt);
  Patch(ifd0, first, 273, jpegAt);
  Patch(ifd0, first, 34665, exifAt);
  Patch(sub, second, 273, jpegAt + quint32(jpeg.size()));
  return head + ifd0 + sub + exif + jpeg + pixels;
}

// A camera file of 320 x 240 pixels with `preview`, its sensor data cut short as a copy that stopped early leaves it.
inline QByteArray CutShortDng(const QImage& preview) {
  DngRecipe recipe;
  recipe.width = 320;
  recipe.height = 240;
  recipe.preview = preview;
  QByteArray dng = MakeDng(recipe);
  dng.chop(1000);
  return dng;
}

}  // namespace fixtures
