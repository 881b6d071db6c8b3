// GIF through giflib. Pictures with at most 256 colours keep them exactly; others get a median-cut palette and
// Floyd-Steinberg dithering. Pixels with alpha below one half become the transparent colour.

#include "externals/imaging/codecs/FormatWriters.h"

#include <gif_lib.h>

#include <QHash>

#include <array>
#include <vector>

namespace vek {
namespace {

constexpr int kHistogramBits = 5;  // per channel: 32768 cells
constexpr int kCells = 1 << (3 * kHistogramBits);

// Alpha 127 is transparent and 128 opaque. Pixels of Format_RGB32 carry alpha 255 and so count as
// opaque.
bool IsTransparent(QRgb pixel) { return qAlpha(pixel) < 128; }

// Packs the top five bits of each channel, red highest: (255, 128, 8) becomes 31, 16 and 1, which
// is 31 * 1024 + 16 * 32 + 1 = 32257.
int CellOf(int r, int g, int b) {
  constexpr int shift = 8 - kHistogramBits;
  return (r >> shift) << (2 * kHistogramBits) | (g >> shift) << kHistogramBits | (b >> shift);
}

// Every colour of the picture when there are few enough of them; empty otherwise.
std::vector<QRgb> ExactPalette(const QImage& image, int limit) {
  QHash<QRgb, int> seen;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (IsTransparent(row[x])) continue;
      // Alpha is forced to full, so pixels differing only in partial alpha share one entry.
      const QRgb colour = row[x] | 0xFF000000u;
      if (!seen.contains(colour)) {
        // One colour more than the limit ends the scan early. A picture without an opaque pixel
        // also yields an empty palette, and the caller then turns to MedianCutPalette, which
        // answers with a single black.
        if (seen.size() == limit) return {};
        seen.insert(colour, seen.size());
      }
    }
  }
  std::vector<QRgb> palette(std::size_t(seen.size()));
  // The hash iterates in no useful order, so each colour goes to the index it got when first seen.
  for (auto it = seen.cbegin(); it != seen.cend(); ++it) palette[std::size_t(it.value())] = it.key();
  return palette;
}

// One group of similar colours, which ends up as one palette entry. The weight is the number of
// pixels in its cells, not the number of cells.
struct Box {
  std::vector<int> cells;  // histogram cells inside the box
  long long weight = 0;
};

// Median cut over a 15-bit histogram: split the box with the widest channel range at its weighted median.
std::vector<QRgb> MedianCutPalette(const QImage& image, int colours) {
  std::vector<long long> histogram(kCells, 0);
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (!IsTransparent(row[x])) ++histogram[std::size_t(CellOf(qRed(row[x]), qGreen(row[x]), qBlue(row[x])))];
  }
  Box all;
  for (int cell = 0; cell < kCells; ++cell)
    if (histogram[std::size_t(cell)]) all.cells.push_back(cell), all.weight += histogram[std::size_t(cell)];
  if (all.cells.empty()) return {qRgb(0, 0, 0)};

  auto channel = [](int cell, int c) { return (cell >> ((2 - c) * kHistogramBits)) & ((1 << kHistogramBits) - 1); };
  std::vector<Box> boxes{all};
  while (int(boxes.size()) < colours) {
    // Cells in a box are distinct, so a box of two or more differs in at least one channel. No
    // pick therefore means each box is down to one cell, and the palette stays smaller than asked
    // for. Ties go to the earlier box and channel.
    int pick = -1, pickChannel = 0, pickRange = 0;
    for (int i = 0; i < int(boxes.size()); ++i) {
      if (boxes[std::size_t(i)].cells.size() < 2) continue;
      for (int c = 0; c < 3; ++c) {
        int low = 255, high = 0;
        for (int cell : boxes[std::size_t(i)].cells) low = std::min(low, channel(cell, c)), high = std::max(high, channel(cell, c));
        if (high - low > pickRange) pick = i, pickChannel = c, pickRange = high - low;
      }
    }
    if (pick < 0) break;
    Box& box = boxes[std::size_t(pick)];
    std::sort(box.cells.begin(), box.cells.end(),
              [&](int a, int b) { return channel(a, pickChannel) < channel(b, pickChannel); });
    long long running = 0;
    // split counts the cells kept in the lower half. With sorted weights 10, 30, 5, 5 the running
    // sum reaches half of 50 at the second cell, so split is 2.
    std::size_t split = 1;
    for (; split < box.cells.size(); ++split) {
      running += histogram[std::size_t(box.cells[split - 1])];
      if (running * 2 >= box.weight) break;
    }
    // Both halves must keep a cell. Weights 1, 1, 8 reach the half only with the last cell, so the
    // loop ends at split 3, which would leave the upper box empty; the clamp makes it 2.
    split = std::clamp<std::size_t>(split, 1, box.cells.size() - 1);
    Box upper;
    upper.cells.assign(box.cells.begin() + long(split), box.cells.end());
    box.cells.resize(split);
    box.weight = 0;
    for (int cell : box.cells) box.weight += histogram[std::size_t(cell)];
    for (int cell : upper.cells) upper.weight += histogram[std::size_t(cell)];
    // Adding a box may reallocate the vector and leave the reference box dangling, so this has to
    // come last.
    boxes.push_back(std::move(upper));
  }
  std::vector<QRgb> palette;
  constexpr int shift = 8 - kHistogramBits;
  // Each entry is the pixel-weighted mean of its cells' centres. A cell value of 31 stands for 31
  // * 8 + 4 = 252 and 0 stands for 4.
  for (const Box& box : boxes) {
    long double r = 0, g = 0, b = 0;
    for (int cell : box.cells) {
      const long long n = histogram[std::size_t(cell)];
      r += n * ((channel(cell, 0) << shift) + (1 << (shift - 1)));
      g += n * ((channel(cell, 1) << shift) + (1 << (shift - 1)));
      b += n * ((channel(cell, 2) << shift) + (1 << (shift - 1)));
    }
    const long double n = std::max<long double>(1, box.weight);
    palette.push_back(qRgb(int(r / n + 0.5L), int(g / n + 0.5L), int(b / n + 0.5L)));
  }
  return palette;
}

// Nearest palette entry, remembered per histogram cell.
class NearestColour {
 public:
  // Keeps a reference to the palette, which must outlive this object and stay unchanged, since
  // cached indices point into it. A cache value of -1 marks a cell not looked up yet.
  explicit NearestColour(const std::vector<QRgb>& palette) : m_palette(palette), m_cache(kCells, -1) {}
  int Find(int r, int g, int b) {
    // The first colour asked for in a cell decides the answer for the whole cell, so results can
    // depend on the order of the calls.
    int& cached = m_cache[std::size_t(CellOf(r, g, b))];
    if (cached >= 0) return cached;
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < int(m_palette.size()); ++i) {
      const QRgb p = m_palette[std::size_t(i)];
      // Squared distance with green weighted most and blue least, roughly as the eye tells them
      // apart.
      const long distance = long(qRed(p) - r) * (qRed(p) - r) * 3 + long(qGreen(p) - g) * (qGreen(p) - g) * 4 +
                            long(qBlue(p) - b) * (qBlue(p) - b) * 2;
      if (bestDistance < 0 || distance < bestDistance) best = i, bestDistance = distance;
    }
    return cached = best;
  }

 private:
  const std::vector<QRgb>& m_palette;
  std::vector<int> m_cache;
};

// giflib's output callback. UserData is the QByteArray given to EGifOpen, and returning the full
// length reports success.
int WriteToBuffer(GifFileType* gif, const GifByteType* data, int length) {
  static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
  return length;
}

std::vector<GifByteType> MapExactly(const QImage& image, const std::vector<QRgb>& palette, int transparentIndex) {
  QHash<QRgb, int> index;
  for (int i = 0; i < int(palette.size()); ++i) index.insert(palette[std::size_t(i)], i);
  std::vector<GifByteType> pixels(std::size_t(image.width()) * std::size_t(image.height()));
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    // The lookup forces alpha to full just as ExactPalette did, or partly transparent pixels would
    // miss their key and read as index 0.
    for (int x = 0; x < image.width(); ++x)
      pixels[std::size_t(y) * std::size_t(image.width()) + std::size_t(x)] =
          GifByteType(IsTransparent(row[x]) ? transparentIndex : index.value(row[x] | 0xFF000000u));
  }
  return pixels;
}

std::vector<GifByteType> MapWithDithering(const QImage& image, const std::vector<QRgb>& palette,
                                          int transparentIndex) {
  const int width = image.width();
  std::vector<GifByteType> pixels(std::size_t(width) * std::size_t(image.height()));
  NearestColour nearest(palette);
  // Errors of the current and the next row, in 1/16ths, three channels, with a guard pixel on each side.
  std::vector<int> current(std::size_t(width + 2) * 3, 0), next(std::size_t(width + 2) * 3, 0);
  for (int y = 0; y < image.height(); ++y) {
    std::fill(next.begin(), next.end(), 0);
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      GifByteType& out = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
      // Transparent pixels neither use the error that reached them nor pass it on.
      if (IsTransparent(row[x])) {
        out = GifByteType(transparentIndex);
        continue;
      }
      // The guard pixel shifts the row by one, so x + 1 is this pixel, x + 2 its right neighbour
      // and, in next, x the one below left. The first and last columns then need no border checks.
      int* error = &current[std::size_t(x + 1) * 3];
      const int want[3] = {std::clamp(qRed(row[x]) + error[0] / 16, 0, 255),
                           std::clamp(qGreen(row[x]) + error[1] / 16, 0, 255),
                           std::clamp(qBlue(row[x]) + error[2] / 16, 0, 255)};
      const int index = nearest.Find(want[0], want[1], want[2]);
      out = GifByteType(index);
      const QRgb got = palette[std::size_t(index)];
      // The shares 7, 3, 5 and 1 add up to 16, so the whole difference is handed on. A difference
      // of 16 adds 112 to the right neighbour, which reads it back as 112 / 16 = 7.
      const int diff[3] = {want[0] - qRed(got), want[1] - qGreen(got), want[2] - qBlue(got)};
      for (int c = 0; c < 3; ++c) {
        current[std::size_t(x + 2) * 3 + std::size_t(c)] += diff[c] * 7;
        next[std::size_t(x) * 3 + std::size_t(c)] += diff[c] * 3;
        next[std::size_t(x + 1) * 3 + std::size_t(c)] += diff[c] * 5;
        next[std::size_t(x + 2) * 3 + std::size_t(c)] += diff[c];
      }
    }
    // The row below becomes the current one. The old row lands in next and is zeroed at the top of
    // the loop.
    current.swap(next);
  }
  return pixels;
}

}  // namespace

bool WriteGif(const QImage& input, QByteArray& out) {
  // GIF stores width and height in 16 bits. A refusal here leaves out untouched, while later
  // failures leave it empty.
  if (input.isNull() || input.width() > 65535 || input.height() > 65535) return false;
  // The loops here and in the helpers read rows as QRgb, which needs one of these 32-bit formats.
  const QImage image = input.convertToFormat(input.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  bool anyTransparent = false;
  if (image.hasAlphaChannel()) {
    for (int y = 0; y < image.height() && !anyTransparent; ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < image.width() && !anyTransparent; ++x) anyTransparent = IsTransparent(row[x]);
    }
  }
  // With transparency one of the 256 entries is set aside, so its index, the size of the colour
  // palette, is at most 255.
  const int room = anyTransparent ? 255 : 256;
  std::vector<QRgb> palette = ExactPalette(image, room);
  const bool exact = !palette.empty();
  if (!exact) palette = MedianCutPalette(image, room);
  const int transparentIndex = anyTransparent ? int(palette.size()) : NO_TRANSPARENT_COLOR;
  if (anyTransparent) palette.push_back(qRgb(0, 0, 0));
  const std::vector<GifByteType> pixels =
      exact ? MapExactly(image, palette, transparentIndex) : MapWithDithering(image, palette, transparentIndex);

  // giflib accepts only colour maps whose size is a power of two: 5 colours get a map of 8, the
  // rest filled with black.
  int mapSize = 2;
  while (mapSize < int(palette.size())) mapSize *= 2;
  std::vector<GifColorType> colours(std::size_t(mapSize), GifColorType{0, 0, 0});
  for (std::size_t i = 0; i < palette.size(); ++i)
    colours[i] = {GifByteType(qRed(palette[i])), GifByteType(qGreen(palette[i])), GifByteType(qBlue(palette[i]))};

  out.clear();
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteToBuffer, &error);
  if (!gif) return false;
  ColorMapObject* map = GifMakeMapObject(mapSize, colours.data());
  bool ok = map != nullptr;
  if (ok) {
    // The version goes out with the screen descriptor, so it must be set before that. Graphics
    // control extensions exist only from GIF89a on.
    EGifSetGifVersion(gif, true);
    ok = EGifPutScreenDesc(gif, image.width(), image.height(), 8, 0, map) == GIF_OK;
  }
  // The graphics control block applies to the image that follows it, so it is written before the
  // image descriptor.
  if (ok && anyTransparent) {
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, transparentIndex};
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK;
  }
  if (ok) ok = EGifPutImageDesc(gif, 0, 0, image.width(), image.height(), false, nullptr) == GIF_OK;
  for (int y = 0; ok && y < image.height(); ++y)
    ok = EGifPutLine(gif, const_cast<GifByteType*>(pixels.data()) + std::size_t(y) * std::size_t(image.width()),
                     image.width()) == GIF_OK;
  // Runs after a failure too, because it releases gif. Its own result counts as well, since
  // closing writes the end of the file.
  if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  // giflib made its own copy for the screen descriptor, so this one is still ours to free.
  GifFreeMapObject(map);
  if (!ok) out.clear();
  return ok;
}

}  // namespace vek
