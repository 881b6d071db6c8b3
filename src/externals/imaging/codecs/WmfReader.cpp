// WMF pictures. The records are checked first (sizes inside the file, an end record); a metafile that only carries
// one bitmap gives that bitmap back at its own resolution, any other is played onto a white page: lines, polygons,
// rectangles, ellipses, pens, brushes, text and bitmaps, with the window mapped onto the picture's frame.

#include "externals/imaging/codecs/ByteReader.h"
#include "externals/imaging/pixels/BufferPool.h"
#include "externals/imaging/codecs/Metafiles.h"
#include "externals/imaging/codecs/SourcePixels.h"

#include "externals/imaging/codecs/GdiCanvas.h"

#include <cmath>
#include <optional>
#include <set>
#include <variant>
#include <vector>

namespace vek {
namespace {

// Turns the bytes of a metafile into one picture. ReadWmf has Walk list the records with their
// offsets and sizes, counts them by kind, and from the counts either decodes a single bitmap with
// BitmapOf or calls Render. Render gets its frame from FrameOf, sizes a page for it and lets a
// WmfPlayer play the list onto that page. Walk alone checks that records lie inside the data, and
// the later steps build pointers from the list without testing again, so a list may only be used
// with the data it came from. The player's window, drawing state and object table carry over from
// record to record, which makes their order matter.
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr int kPlaceableSize = 22;
// Walk gives up when this many records have passed without an end record, which bounds the memory
// the list can take.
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
  // Counted in bytes from the start of the whole data, a placeable header included. The size is in
  // bytes too and covers the record's own first six, its length and function.
  std::size_t offset;
  std::size_t size;
};

struct WmfLayout {
  bool placeable = false;
  std::size_t objects = 0;  // size of the object table the header asks for
  QRect bounds;            // placeable bounding box, logical units
  int unitsPerInch = 0;    // placeable resolution
  std::vector<WmfRecordRef> records;
};

// Fills the layout and returns true only once an end record is reached; on false the layout may be
// partly filled and must not be used.
bool Walk(const QByteArray& data, WmfLayout& layout) {
  ByteReader in(data);
  std::size_t start = 0;
  if (in.U32Le() == kPlaceableKey) {
    layout.placeable = true;
    in.U16Le();
    const std::int16_t left = in.S16Le(), top = in.S16Le(), right = in.S16Le(), bottom = in.S16Le();
    // A QRect's second corner is inclusive, hence the minus one: left 0 and right 100 give a width
    // of 100.
    layout.bounds = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).normalized();
    layout.unitsPerInch = in.U16Le();
    start = kPlaceableSize;
  }
  // Without the placeable key start is still 0, so this goes back over the four bytes read to look
  // for it.
  in.Seek(start);
  const std::uint16_t type = in.U16Le(), headerWords = in.U16Le();
  in.Skip(6);  // version, size
  layout.objects = in.U16Le();
  // The header length is counted in words, and 9 of them are the 18 bytes added to find the first
  // record.
  if (!in.Ok() || (type != 1 && type != 2) || headerWords != 9) return false;
  std::size_t offset = start + 18;
  const std::size_t size = std::size_t(data.size());
  while (layout.records.size() < kMaxRecords) {
    // An offset at or past the end is clamped to it, which gives an empty reader whose reads fail,
    // instead of a pointer outside the data.
    ByteReader record(reinterpret_cast<const std::uint8_t*>(data.constData()) + std::min(offset, size),
                      size - std::min(offset, size));
    const std::uint64_t words = record.U32Le();
    const std::uint16_t function = record.U16Le();
    // Three words are the length and the function themselves. Anything less would leave the walk
    // standing still or stepping into the same record. The length is held in 64 bits so that
    // doubling it cannot wrap.
    if (!record.Ok() || words < 3 || words * 2 > record.Size()) return false;
    layout.records.push_back({function, offset, std::size_t(words * 2)});
    if (function == EndOfFile) return true;
    offset += std::size_t(words * 2);
  }
  return false;
}

// The DIB of a bitmap record, cut to the part the record shows, and where the record puts it.
DecodeStatus BitmapOf(const QByteArray& data, const WmfRecordRef& ref, QImage& out, QRectF* destination = nullptr) {
  const auto* base = reinterpret_cast<const std::uint8_t*>(data.constData()) + ref.offset;
  ByteReader in(base, ref.size);
  // The three layouts share these ten bytes. What follows differs, and dib is where the bitmap
  // starts after it: 10 plus eight 16-bit values is 26, two more bytes of colour usage make 28,
  // and six values make 22.
  in.Seek(10);  // size, function, raster operation
  std::int16_t ySrc = 0, xSrc = 0, height = 0, width = 0, yDst = 0, xDst = 0, heightDst = 0, widthDst = 0;
  std::size_t dib = 0;
  if (ref.function == StretchDib) {
    in.U16Le();  // colour usage
    height = in.S16Le(), width = in.S16Le(), ySrc = in.S16Le(), xSrc = in.S16Le();
    heightDst = in.S16Le(), widthDst = in.S16Le(), yDst = in.S16Le(), xDst = in.S16Le();
    dib = 28;
  } else if (ref.function == DibStretchBlt) {
    height = in.S16Le(), width = in.S16Le(), ySrc = in.S16Le(), xSrc = in.S16Le();
    heightDst = in.S16Le(), widthDst = in.S16Le(), yDst = in.S16Le(), xDst = in.S16Le();
    dib = 26;
  } else {
    ySrc = in.S16Le(), xSrc = in.S16Le(), height = in.S16Le(), width = in.S16Le(), yDst = in.S16Le();
    xDst = in.S16Le();
    // This record has no destination size of its own, so the bitmap is placed at its source size
    // in logical units.
    heightDst = height, widthDst = width;
    dib = 22;
  }
  // Set before the checks below, so it means something only when the result is Ok.
  if (destination) *destination = QRectF(xDst, yDst, widthDst, heightDst);
  if (!in.Ok() || dib >= ref.size) return DecodeStatus::Corrupt;
  QImage image;
  const DecodeStatus status = DecodePackedDib(base + dib, ref.size - dib, image);
  if (status != DecodeStatus::Ok) return status;
  // Rows of the source rectangle count from the bottom of the bitmap.
  const QRect part = QRect(xSrc, image.height() - ySrc - height, width, height).normalized().intersected(image.rect());
  // For a bitmap of 100 rows, ySrc 10 and height 20 start the part at row 70 and end it at row 89.
  // A part that is empty, as with a width of 0 or one wholly outside the bitmap, gives the whole
  // bitmap instead of nothing.
  out = part.isEmpty() || part == image.rect() ? image : image.copy(part);
  return DecodeStatus::Ok;
}

using WmfObject = std::variant<std::monostate, QPen, QBrush, QFont>;

struct WmfMapping {
  QPointF windowOrg;
  QSizeF windowExt;
};

// Plays the records onto a white page. The page is the placeable frame (or the first window), and the current
// window is mapped onto it, as the metafile's author saw it.
class WmfPlayer {
 public:
  // The data is kept by reference and must outlive the player. Until a record sets a window, the
  // frame itself is the window, so it fills the page exactly.
  WmfPlayer(const QByteArray& data, const WmfLayout& layout, QImage& page, const QRectF& frame)
      : m_data(data), m_canvas(page), m_page(page.rect()), m_objects(std::min<std::size_t>(layout.objects, 65535)) {
    m_mapping.windowOrg = frame.topLeft();
    m_mapping.windowExt = frame.size();
  }

  void Play(const std::vector<WmfRecordRef>& records) {
    for (const WmfRecordRef& ref : records) {
      // Each record gets a reader of its own, limited to its size, so a record that is read short
      // or too far cannot shift the next one.
      ByteReader in(reinterpret_cast<const std::uint8_t*>(m_data.constData()) + ref.offset, ref.size);
      in.Seek(6);
      // Stopping early is not reported: what was drawn up to here stays on the page and Render
      // still returns Ok.
      if (!PlayRecord(ref, in)) break;
    }
  }

 private:
  // Window records only change m_mapping; the canvas learns of it here. Every case that draws
  // therefore calls this first, and a new drawing case has to do the same.
  void ApplyTransform() {
    const WmfMapping& m = m_mapping;
    // A zero extent would divide by zero below, so the canvas keeps the transform it had.
    if (m.windowExt.width() == 0 || m.windowExt.height() == 0) return;
    QTransform t;
    // QTransform applies the later call first: a point is moved by the origin, then scaled. With a
    // page 200 wide, origin 100 and extent 1000, x 600 becomes (600 - 100) * 0.2 = 100. A negative
    // extent mirrors the axis.
    t.scale(m_page.width() / m.windowExt.width(), m_page.height() / m.windowExt.height());
    t.translate(-m.windowOrg.x(), -m.windowOrg.y());
    m_canvas.SetTransform(t);
  }

  // New objects take the lowest free slot; palettes, regions and pattern brushes take one too. Searching the table
  // for it on every new object made a metafile of a megabyte of them, in a table of 65535, play for minutes.
  void Create(WmfObject object) {
    std::size_t slot = m_neverTaken;
    // Slots given back all lie below m_neverTaken, so the smallest of them is the lowest free
    // slot, and only when there is none is a fresh one opened. After three objects and a delete of
    // slot 1, the next object takes 1 and the one after it 3.
    if (!m_given.empty()) {
      slot = *m_given.begin();
      m_given.erase(m_given.begin());
    } else if (m_neverTaken < m_objects.size()) {
      ++m_neverTaken;
    } else {
      // The table is full, and the new object is dropped.
      return;
    }
    m_objects[slot] = std::move(object);
  }

  void Delete(std::uint16_t index) {
    // An empty slot is left alone, so deleting twice does not offer the slot twice.
    if (index >= m_objects.size() || !m_objects[index]) return;
    m_objects[index].reset();
    m_given.insert(index);
  }

  void Select(std::uint16_t index) {
    // The state receives a copy, so deleting a selected object later does not change what is drawn
    // with it. A slot holding monostate matches none of the types below and leaves the state as it
    // is.
    if (index >= m_objects.size() || !m_objects[index]) return;
    GdiState& s = m_canvas.state;
    if (const auto* pen = std::get_if<QPen>(&*m_objects[index])) s.pen = *pen;
    if (const auto* brush = std::get_if<QBrush>(&*m_objects[index])) s.brush = *brush;
    if (const auto* font = std::get_if<QFont>(&*m_objects[index])) s.font = *font;
  }

  static QPointF ReadPoint(ByteReader& in) {
    // The two reads are separate initialisers because those run in order; as arguments of one
    // constructor call their order would be unspecified, and x and y could swap.
    const double x = in.S16Le(), y = in.S16Le();
    return QPointF(x, y);
  }
  // Most records give y before x.
  static QPointF ReadYx(ByteReader& in) {
    const double y = in.S16Le(), x = in.S16Le();
    return QPointF(x, y);
  }
  static QRectF ReadBox(ByteReader& in) {
    const double bottom = in.S16Le(), right = in.S16Le(), top = in.S16Le(), left = in.S16Le();
    return QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
  }

  bool ReadPolygon(ByteReader& in, std::uint16_t count, QPolygonF& points) {
    // A point takes four bytes. The count is checked against the record, and accepted by the
    // canvas, before any point is stored; a refusal ends the whole playback through PlayRecord.
    if (std::size_t(count) * 4 > in.Remaining() || !m_canvas.TakePoints(count)) return false;
    for (int i = 0; i < count; ++i) points.append(ReadPoint(in));
    return true;
  }

  void Text(ByteReader& in, const WmfRecordRef& ref, bool extended) {
    QPointF at;
    std::uint16_t length = 0;
    if (extended) {
      at = ReadYx(in);
      length = in.U16Le();
      const std::uint16_t options = in.U16Le();
      if (options & 0x0006) in.Skip(8);  // clipping or opaque rectangle
    } else {
      length = in.U16Le();
    }
    if (!in.Ok() || length > in.Remaining()) return;
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(in.Current()), length);
    if (!extended) {
      // The string is padded to an even length before the position: 5 characters take 6 bytes, 4
      // take 4.
      in.Skip(std::size_t(length + 1) & ~std::size_t(1));
      at = ReadYx(in);
      if (!in.Ok()) return;
    }
    (void)ref;
    ApplyTransform();
    m_canvas.Text(at, text);
  }

  // Returns false only when a polygon's counts are refused. Unknown functions are passed over, and
  // a bitmap that fails to decode is left out while the rest is still played.
  bool PlayRecord(const WmfRecordRef& ref, ByteReader& in) {
    GdiState& s = m_canvas.state;
    switch (ref.function) {
      case 0x020B: m_mapping.windowOrg = ReadYx(in); break;  // SetWindowOrg
      case 0x020C: {                                          // SetWindowExt
        const QPointF extent = ReadYx(in);
        m_mapping.windowExt = QSizeF(extent.x(), extent.y());
        break;
      }
      case 0x020F: m_mapping.windowOrg += ReadYx(in); break;  // OffsetWindowOrg
      case 0x0106: s.fillRule = in.U16Le() == 2 ? Qt::WindingFill : Qt::OddEvenFill; break;
      case 0x012E: s.textAlign = in.U16Le(); break;
      case 0x0209: s.textColor = GdiCanvas::ColourRef(in.U32Le()); break;
      case 0x001E:  // SaveDC
        // The cap keeps a file made of saves from growing the stack without end.
        if (m_saved.size() < 1024) m_saved.push_back({s, m_mapping});
        break;
      case 0x0127: {  // RestoreDC
        const std::int64_t relative = in.S16Le();
        if (relative < 0 && std::size_t(-relative) <= m_saved.size()) {
          // The entry asked for is kept as the last one and those above it are dropped, then it is
          // popped too. With 3 saved and -2 given, 2 remain, the second is restored and 1 is left.
          m_saved.resize(m_saved.size() - std::size_t(-relative) + 1);
          s = m_saved.back().first;
          m_mapping = m_saved.back().second;
          m_saved.pop_back();
        }
        break;
      }
      case 0x02FA: {  // CreatePenIndirect
        const std::uint16_t style = in.U16Le();
        const double width = in.S16Le();
        in.S16Le();
        const std::uint32_t colour = in.U32Le();
        Create(GdiCanvas::MakePen(style, width, colour));
        break;
      }
      case 0x02FC: {  // CreateBrushIndirect
        const std::uint16_t style = in.U16Le();
        const std::uint32_t colour = in.U32Le();
        const std::uint16_t hatch = in.U16Le();
        Create(GdiCanvas::MakeBrush(style, colour, hatch));
        break;
      }
      case 0x02FB: {  // CreateFontIndirect
        const std::int16_t height = in.S16Le();
        in.Skip(6);
        const std::int16_t weight = in.S16Le();
        const int italic = in.U8(), underline = in.U8(), strike = in.U8();
        in.Skip(5);
        QString face;
        // The name ends at a zero, after 32 characters or with the record, whichever comes first.
        for (int i = 0; i < 32 && in.Remaining() > 0; ++i) {
          const char c = char(in.U8());
          if (!c) break;
          face.append(QLatin1Char(c));
        }
        Create(GdiCanvas::MakeFont(height, weight, italic, underline, strike, face));
        break;
      }
      // These kinds are not drawn with, but they must occupy a slot: the file refers to objects by
      // slot number, and skipping one would shift the numbers of those created after it.
      case 0x00F7: case 0x0142: case 0x01F9: case 0x06FF: Create(std::monostate()); break;
      case 0x012D: Select(in.U16Le()); break;
      case 0x01F0: Delete(in.U16Le()); break;  // DeleteObject
      case 0x0214: m_canvas.MoveTo(ReadYx(in)); break;
      case 0x0213:  // LineTo
        ApplyTransform();
        m_canvas.Line(ReadYx(in));
        break;
      case 0x041B: case 0x0418: case 0x061C: {  // Rectangle, Ellipse, RoundRect
        QPainterPath path;
        if (ref.function == 0x061C) {
          const double height = in.S16Le(), width = in.S16Le();
          // The record holds the full width and height of the corner ellipse, while addRoundedRect
          // takes radii, hence the halves.
          path.addRoundedRect(ReadBox(in), width / 2, height / 2);
        } else if (ref.function == 0x041B) {
          path.addRect(ReadBox(in));
        } else {
          path.addEllipse(ReadBox(in));
        }
        ApplyTransform();
        m_canvas.Draw(path, true, true);
        break;
      }
      case 0x0324: case 0x0325: {  // Polygon, Polyline
        QPolygonF points;
        if (!ReadPolygon(in, in.U16Le(), points)) return false;
        if (points.isEmpty()) break;
        QPainterPath path;
        path.addPolygon(points);
        if (ref.function == 0x0324) path.closeSubpath();
        ApplyTransform();
        m_canvas.Draw(path, ref.function == 0x0324, true);
        break;
      }
      case 0x0538: {  // PolyPolygon
        const std::uint16_t polygons = in.U16Le();
        if (std::size_t(polygons) * 2 > in.Remaining()) return false;
        std::vector<std::uint16_t> counts(polygons);
        for (auto& count : counts) count = in.U16Le();
        QPainterPath path;
        // All polygons are gathered into one path and drawn once, so that areas where they overlap
        // are filled as one shape, not painted one over the other.
        for (std::uint16_t count : counts) {
          QPolygonF points;
          if (!ReadPolygon(in, count, points)) return false;
          path.addPolygon(points);
          path.closeSubpath();
        }
        ApplyTransform();
        m_canvas.Draw(path, true, true);
        break;
      }
      case 0x061D: {  // PatBlt
        in.U32Le();
        const double height = in.S16Le(), width = in.S16Le();
        const QPointF at = ReadYx(in);
        ApplyTransform();
        m_canvas.Fill(QRectF(at, QSizeF(width, height)), s.brush);
        break;
      }
      case 0x041F: {  // SetPixel
        const QColor colour = GdiCanvas::ColourRef(in.U32Le());
        const QPointF at = ReadYx(in);
        ApplyTransform();
        // The pixel is one logical unit square, so it grows or shrinks with the window.
        m_canvas.Fill(QRectF(at, QSizeF(1, 1)), colour);
        break;
      }
      case 0x0521: Text(in, ref, false); break;
      case 0x0A32: Text(in, ref, true); break;
      case DibBitBlt: case DibStretchBlt: case StretchDib: {
        QImage image;
        QRectF destination;
        if (BitmapOf(m_data, ref, image, &destination) == DecodeStatus::Ok) {
          ApplyTransform();
          m_canvas.Image(destination, image, image.rect());
        }
        break;
      }
      default: break;
    }
    return true;
  }

  const QByteArray& m_data;
  GdiCanvas m_canvas;
  QRectF m_page;
  std::vector<std::optional<WmfObject>> m_objects;
  std::size_t m_neverTaken = 0;    // the slots from here on have never held an object
  std::set<std::size_t> m_given;  // slots below it given back by DeleteObject
  WmfMapping m_mapping;
  std::vector<std::pair<GdiState, WmfMapping>> m_saved;
};

// The page: the placeable frame, else the first window the records set.
QRectF FrameOf(const QByteArray& data, const WmfLayout& layout) {
  if (layout.placeable && layout.bounds.isValid()) return QRectF(layout.bounds.topLeft(), QSizeF(layout.bounds.size()));
  QPointF origin;
  for (const WmfRecordRef& ref : layout.records) {
    ByteReader in(reinterpret_cast<const std::uint8_t*>(data.constData()) + ref.offset, ref.size);
    in.Seek(6);
    // Read for every record, whatever its kind, and used only for the two window functions; a
    // record too short for two values is passed over.
    const double y = in.S16Le(), x = in.S16Le();
    if (!in.Ok()) continue;
    if (ref.function == 0x020B) origin = QPointF(x, y);
    // The first extent decides, together with the last origin set before it, or 0, 0 if there was
    // none. An origin that comes later does not move the frame.
    if (ref.function == 0x020C) return QRectF(origin, QSizeF(x, y)).normalized();
  }
  return {};
}

DecodeStatus Render(const QByteArray& data, const WmfLayout& layout, QImage& out) {
  const QRectF frame = FrameOf(data, layout);
  // Also catches the empty frame FrameOf returns when no window was found.
  if (!(frame.width() >= 1 && frame.height() >= 1)) return DecodeStatus::Corrupt;
  // Placeable frames say how many units make an inch; others are taken as screen pixels.
  const double perInch = layout.placeable && layout.unitsPerInch > 0 ? layout.unitsPerInch : 96.0;
  // At 1440 units per inch, a frame 14400 units wide is 10 inches and becomes 960 pixels.
  double width = frame.width() * 96.0 / perInch, height = frame.height() * 96.0 / perInch;
  const double pixels = width * height;
  if (pixels > double(kMaxMetafileRenderPixels)) {
    // The root is taken because the scale applies to both sides: four times the allowed pixels
    // halves the width and the height. A very thin frame may round to 0 on one side, so the sizes
    // below are held at 1 or more.
    const double scale = std::sqrt(double(kMaxMetafileRenderPixels) / pixels);
    width *= scale;
    height *= scale;
  }
  QImage page = BufferPool::Instance().AllocateImage(std::max(1, int(std::lround(width))),
                                                    std::max(1, int(std::lround(height))), QImage::Format_RGB32);
  if (page.isNull()) return DecodeStatus::OutOfMemory;
  page.fill(Qt::white);
  {
    WmfPlayer player(data, layout, page, frame);  // its painter ends before the page is handed on
    player.Play(layout.records);
  }
  out = page;
  return DecodeStatus::Ok;
}

}  // namespace

DecodeStatus ReadWmf(const QByteArray& data, SourceInfo& info, SourcePixels& out) {
  WmfLayout layout;
  if (!Walk(data, layout)) return DecodeStatus::Corrupt;
  int bitmaps = 0, drawings = 0;
  const WmfRecordRef* bitmapRecord = nullptr;
  for (const WmfRecordRef& ref : layout.records) {
    // The pointer leads into layout.records, which must not change before it is used below.
    if (IsBitmapRecord(ref.function)) ++bitmaps, bitmapRecord = &ref;
    else if (!IsSetupRecord(ref.function)) ++drawings;
  }
  const DecodeStatus status =
      bitmaps == 1 && drawings == 0 ? BitmapOf(data, *bitmapRecord, out.image) : Render(data, layout, out.image);
  if (status != DecodeStatus::Ok) return status;
  info.storedSize = out.image.size();
  info.bitDepth = 24;
  // When the box is as wide in units as the picture is in pixels, a unit is a pixel, and units per
  // inch are then dots per inch. Otherwise the resolution is left as it was.
  if (layout.placeable && layout.unitsPerInch > 0 && layout.bounds.width() == out.image.width())
    info.dpiX = info.dpiY = layout.unitsPerInch;
  return DecodeStatus::Ok;
}

}  // namespace vek
