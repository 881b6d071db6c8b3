// WMF pictures. The records are checked first (sizes inside the file, an end record); a metafile that only carries
// one bitmap gives that bitmap back at its own resolution, any other is rendered by libwmf onto a white page.

#include "externals/imaging/codecs/ByteReader.h"
#include "externals/imaging/codecs/Metafiles.h"
#include "externals/imaging/codecs/SourcePixels.h"

#include <libwmf/api.h>
#include <libwmf/gd.h>

#include <cmath>
#include <mutex>
#include <vector>

namespace vek {
namespace {

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr int kPlaceableSize = 22;
constexpr std::size_t kMaxRecords = 2'000'000;

enum Function : std::uint16_t {
  EndOfFile = 0x0000, DibBitBlt = 0x0940, DibStretchBlt = 0x0B41, StretchDib = 0x0F43,
};

bool IsBitmapRecord(std::uint16_t function) {
  return function == DibBitBlt || function == DibStretchBlt || function == StretchDib;
}

// Records that set state only and draw nothing.
bool IsSetupRecord(std::uint16_t function) {
  switch (function) {
    case 0x001E: case 0x0035: case 0x0037: case 0x0102: case 0x0103: case 0x0104: case 0x0106: case 0x0107:
    case 0x0108: case 0x0127: case 0x012D: case 0x012E: case 0x0142: case 0x01F0: case 0x01F9: case 0x0201:
    case 0x0209: case 0x020A: case 0x020B: case 0x020C: case 0x020D: case 0x020E: case 0x0211: case 0x0212:
    case 0x0213: case 0x0214: case 0x0220: case 0x0231: case 0x0234: case 0x0410: case 0x0412: case 0x0415:
    case 0x0416: case 0x0626: case 0x02FA: case 0x02FB: case 0x02FC: case 0x00F7: case 0x0000:
      return true;
    default:
      return false;
  }
}

struct WmfRecordRef {
  std::uint16_t function;
  std::size_t offset;
  std::size_t size;
};

struct WmfLayout {
  bool placeable = false;
  QRect bounds;            // placeable bounding box, logical units
  int unitsPerInch = 0;    // placeable resolution
  std::vector<WmfRecordRef> records;
};

bool Walk(const QByteArray& data, WmfLayout& layout) {
  ByteReader in(data);
  std::size_t start = 0;
  if (in.U32Le() == kPlaceableKey) {
    layout.placeable = true;
    in.U16Le();
    const std::int16_t left = in.S16Le(), top = in.S16Le(), right = in.S16Le(), bottom = in.S16Le();
    layout.bounds = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).normalized();
    layout.unitsPerInch = in.U16Le();
    start = kPlaceableSize;
  }
  in.Seek(start);
  const std::uint16_t type = in.U16Le(), headerWords = in.U16Le();
  if (!in.Ok() || (type != 1 && type != 2) || headerWords != 9) return false;
  std::size_t offset = start + 18;
  const std::size_t size = std::size_t(data.size());
  while (layout.records.size() < kMaxRecords) {
    ByteReader record(reinterpret_cast<const std::uint8_t*>(data.constData()) + std::min(offset, size),
                      size - std::min(offset, size));
    const std::uint64_t words = record.U32Le();
    const std::uint16_t function = record.U16Le();
    if (!record.Ok() || words < 3 || words * 2 > record.Size()) return false;
    layout.records.push_back({function, offset, std::size_t(words * 2)});
    if (function == EndOfFile) return true;
    offset += std::size_t(words * 2);
  }
  return false;
}

// The DIB of a bitmap record, cut to the part the record shows.
DecodeStatus BitmapOf(const QByteArray& data, const WmfRecordRef& ref, QImage& out) {
  const auto* base = reinterpret_cast<const std::uint8_t*>(data.constData()) + ref.offset;
  ByteReader in(base, ref.size);
  in.Seek(10);  // size, function, raster operation
  std::int16_t ySrc = 0, xSrc = 0, height = 0, width = 0;
  std::size_t dib = 0;
  if (ref.function == StretchDib) {
    in.U16Le();  // colour usage
    height = in.S16Le(), width = in.S16Le(), ySrc = in.S16Le(), xSrc = in.S16Le();
    dib = 28;
  } else if (ref.function == DibStretchBlt) {
    height = in.S16Le(), width = in.S16Le(), ySrc = in.S16Le(), xSrc = in.S16Le();
    dib = 26;
  } else {
    ySrc = in.S16Le(), xSrc = in.S16Le(), height = in.S16Le(), width = in.S16Le();
    dib = 22;
  }
  if (!in.Ok() || dib >= ref.size) return DecodeStatus::Corrupt;
  QImage image;
  const DecodeStatus status = DecodePackedDib(base + dib, ref.size - dib, image);
  if (status != DecodeStatus::Ok) return status;
  // Rows of the source rectangle count from the bottom of the bitmap.
  const QRect part = QRect(xSrc, image.height() - ySrc - height, width, height).normalized().intersected(image.rect());
  out = part.isEmpty() || part == image.rect() ? image : image.copy(part);
  return DecodeStatus::Ok;
}

std::mutex g_libwmfLock;  // libwmf keeps font caches of its own: one rendering at a time

DecodeStatus Render(const QByteArray& data, QImage& out) {
  std::lock_guard<std::mutex> guard(g_libwmfLock);
  wmfAPI_Options options{};
  options.function = wmf_gd_function;
  wmfAPI* api = nullptr;
  const unsigned long flags = WMF_OPT_IGNORE_NONFATAL | WMF_OPT_FUNCTION | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
  if (wmf_api_create(&api, flags, &options) != wmf_E_None || !api) {
    if (api) wmf_api_destroy(api);
    return DecodeStatus::OutOfMemory;
  }
  DecodeStatus status = DecodeStatus::Corrupt;
  wmf_gd_t* device = WMF_GD_GetData(api);
  device->type = wmf_gd_image;
  QByteArray copy = data;  // libwmf takes a writable pointer
  wmfD_Rect bounds{};
  unsigned int width = 0, height = 0;
  if (wmf_mem_open(api, reinterpret_cast<unsigned char*>(copy.data()), long(copy.size())) == wmf_E_None) {
    if (wmf_scan(api, 0, &bounds) == wmf_E_None &&
        wmf_display_size(api, &width, &height, 96.0, 96.0) == wmf_E_None && width > 0 && height > 0) {
      const double pixels = double(width) * double(height);
      if (pixels > double(kMaxMetafileRenderPixels)) {
        const double scale = std::sqrt(double(kMaxMetafileRenderPixels) / pixels);
        width = std::max(1u, unsigned(width * scale));
        height = std::max(1u, unsigned(height * scale));
      }
      device->bbox = bounds;
      device->width = width;
      device->height = height;
      if (wmf_play(api, 0, &bounds) == wmf_E_None && device->gd_image) {
        const int* pixels = wmf_gd_image_pixels(device->gd_image);
        QImage image(int(width), int(height), QImage::Format_ARGB32);
        if (pixels && !image.isNull()) {
          for (int y = 0; y < int(height); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < int(width); ++x) {
              const unsigned p = unsigned(pixels[std::size_t(y) * width + std::size_t(x)]);
              const int transparency = int((p >> 24) & 0x7F);  // 0 opaque .. 127 clear
              row[x] = qRgba(int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF),
                             255 - transparency * 255 / 127);
            }
          }
          // Metafiles draw on paper: what they leave clear shows white.
          QImage page(image.size(), QImage::Format_RGB32);
          page.fill(Qt::white);
          QPainter painter(&page);
          painter.drawImage(0, 0, image);
          painter.end();
          out = page;
          status = DecodeStatus::Ok;
        } else {
          status = DecodeStatus::OutOfMemory;
        }
      }
    }
    wmf_mem_close(api);
  }
  wmf_api_destroy(api);
  return status;
}

}  // namespace

DecodeStatus ReadWmf(const QByteArray& data, SourceInfo& info, SourcePixels& out) {
  WmfLayout layout;
  if (!Walk(data, layout)) return DecodeStatus::Corrupt;
  int bitmaps = 0, drawings = 0;
  const WmfRecordRef* bitmapRecord = nullptr;
  for (const WmfRecordRef& ref : layout.records) {
    if (IsBitmapRecord(ref.function)) ++bitmaps, bitmapRecord = &ref;
    else if (!IsSetupRecord(ref.function)) ++drawings;
  }
  const DecodeStatus status =
      bitmaps == 1 && drawings == 0 ? BitmapOf(data, *bitmapRecord, out.image) : Render(data, out.image);
  if (status != DecodeStatus::Ok) return status;
  info.storedSize = out.image.size();
  info.bitDepth = 24;
  if (layout.placeable && layout.unitsPerInch > 0 && layout.bounds.width() == out.image.width())
    info.dpiX = info.dpiY = layout.unitsPerInch;
  return DecodeStatus::Ok;
}

}  // namespace vek
