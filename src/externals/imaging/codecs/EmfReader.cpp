// EMF pictures. A metafile that only carries one bitmap (a photo saved as a metafile) gives that bitmap back at its
// own resolution; any other is played onto a white page with QPainter: lines, curves, polygons, rectangles and
// ellipses, paths, pens and brushes, text, bitmaps, the window/viewport mapping and world transforms. Records are
// checked with libuemf's safety checks and our own bounds before use; a broken record fails the whole picture.

#include "externals/imaging/codecs/ByteReader.h"
#include "externals/imaging/pixels/BufferPool.h"
#include "externals/imaging/codecs/GdiCanvas.h"
#include "externals/imaging/codecs/Metafiles.h"
#include "externals/imaging/codecs/SourcePixels.h"

#include <uemf_safe.h>


#include <cmath>
#include <optional>
#include <variant>
#include <vector>

namespace vek {
namespace {

// Record type numbers as stored in the file; the enum is unscoped so they compare directly with
// the words read. The 16-bit poly records 85 to 91 stand in the same order as their 32-bit forms 2
// to 8, and PlayPoly depends on that.
enum Record : std::uint32_t {
  Header = 1, PolyBezier = 2, Polygon = 3, Polyline = 4, PolyBezierTo = 5, PolylineTo = 6, PolyPolyline = 7,
  PolyPolygon = 8, SetWindowExtEx = 9, SetWindowOrgEx = 10, SetViewportExtEx = 11, SetViewportOrgEx = 12,
  EndOfFile = 14, SetMapMode = 17, SetBkMode = 18, SetPolyFillMode = 19, SetTextAlign = 22, SetTextColor = 24,
  SetBkColor = 25, MoveToEx = 27, SaveDc = 33, RestoreDc = 34, SetWorldTransform = 35, ModifyWorldTransform = 36,
  SelectObject = 37, CreatePen = 38, CreateBrushIndirect = 39, DeleteObject = 40, Ellipse = 42, Rectangle = 43,
  RoundRect = 44, LineTo = 54, BeginPath = 59, EndPath = 60, CloseFigure = 61, FillPath = 62, StrokeAndFillPath = 63,
  StrokePath = 64, BitBlt = 76, StretchBlt = 77, SetDiBitsToDevice = 80, StretchDiBits = 81,
  ExtCreateFontIndirectW = 82, ExtTextOutW = 84, PolyBezier16 = 85, Polygon16 = 86, Polyline16 = 87,
  PolyBezierTo16 = 88, PolylineTo16 = 89, PolyPolyline16 = 90, PolyPolygon16 = 91, ExtCreatePen = 95,
};

// Beyond these the picture is hostile or pathological; playing stops there (what was drawn stays).
constexpr std::size_t kMaxRecords = 2'000'000;
constexpr std::size_t kMaxObjects = 65536;

bool IsBitmapRecord(std::uint32_t type) {
  return type == BitBlt || type == StretchBlt || type == SetDiBitsToDevice || type == StretchDiBits;
}

// Records that set state only and draw nothing.
bool IsSetupRecord(std::uint32_t type) {
  // ReadEmf counts whatever is neither listed here nor a bitmap record as drawing, so an unknown
  // type makes it play the picture instead of returning the lone bitmap.
  switch (type) {
    case Header: case EndOfFile: case SetWindowExtEx: case SetWindowOrgEx: case SetViewportExtEx:
    case SetViewportOrgEx: case SetMapMode: case SetBkMode: case SetPolyFillMode: case SetTextAlign:
    case SetTextColor: case SetBkColor: case MoveToEx: case SaveDc: case RestoreDc: case SetWorldTransform:
    case ModifyWorldTransform: case SelectObject: case CreatePen: case CreateBrushIndirect: case DeleteObject:
    case ExtCreatePen: case ExtCreateFontIndirectW: return true;
    default:
      // Clipping, colour adjustment, stretch mode, comments, palettes...: no pixels of their own.
      return type == 15 || type == 16 || type == 20 || type == 21 || type == 26 || (type >= 28 && type <= 32) ||
             type == 48 || type == 49 || type == 50 || type == 51 || type == 52 || type == 70 || type == 75;
  }
}

// One record by position: the offset counts from the start of the file, and the size includes the
// eight bytes of type and length. WalkRecords only stores references that lie wholly inside the
// data.
struct EmfRecordRef {
  std::uint32_t type;
  std::size_t offset;
  std::size_t size;
};

struct EmfHeader {
  QRect bounds;  // device pixels, inclusive
  QRectF frame;  // 0.01 mm, inclusive
  // 96 dpi, about 3.78 pixels per millimetre, stays in force when the header gives no usable
  // device size.
  double pixelsPerMmX = 96 / 25.4, pixelsPerMmY = 96 / 25.4;
  std::uint32_t handles = 1;
};

// Reads the fixed fields strictly in file order and tests the reader once at the end, so a short
// file fails there and not at each field.
bool ParseHeader(const QByteArray& data, EmfHeader& h) {
  ByteReader in(data);
  if (in.U32Le() != Header) return false;
  const std::uint32_t size = in.U32Le();
  const std::int32_t bl = in.S32Le(), bt = in.S32Le(), br = in.S32Le(), bb = in.S32Le();
  const std::int32_t fl = in.S32Le(), ft = in.S32Le(), fr = in.S32Le(), fb = in.S32Le();
  if (in.U32Le() != 0x464D4520) return false;
  in.Skip(12);  // version, bytes, records
  h.handles = in.U16Le();
  in.Skip(2 + 12);  // reserved, description, palette entries
  const std::int32_t deviceCx = in.S32Le(), deviceCy = in.S32Le(), mmCx = in.S32Le(), mmCy = in.S32Le();
  // 88 is exactly where the last field read above ends, so a smaller header would have lent its
  // values from the next record.
  if (!in.Ok() || size < 88 || size > std::uint32_t(data.size())) return false;
  h.bounds = QRect(QPoint(bl, bt), QPoint(br, bb));
  h.frame = QRectF(QPointF(fl, ft), QPointF(fr, fb));
  // All four must be positive, since they end up as divisors and scales. A device of 1920 pixels
  // over 508 mm gives 3.78 pixels per millimetre, which is 96 dpi.
  if (deviceCx > 0 && deviceCy > 0 && mmCx > 0 && mmCy > 0) {
    h.pixelsPerMmX = double(deviceCx) / mmCx;
    h.pixelsPerMmY = double(deviceCy) / mmCy;
  }
  return true;
}

// Splits the file into records; false when one is malformed.
bool WalkRecords(const QByteArray& data, std::vector<EmfRecordRef>& records) {
  std::size_t offset = 0;
  const std::size_t size = std::size_t(data.size());
  // Fewer than eight bytes left over cannot hold a type and length and are ignored. At the record
  // limit the walk ends and keeps what it has.
  while (offset + 8 <= size && records.size() < kMaxRecords) {
    ByteReader in(reinterpret_cast<const std::uint8_t*>(data.constData()) + offset, size - offset);
    const std::uint32_t type = in.U32Le();
    const std::uint32_t length = in.U32Le();
    // A length under 8 would stop the walk from advancing past the record's own head. Comparing
    // with size - offset cannot wrap, because the loop condition keeps offset below size.
    if (length < 8 || length % 4 != 0 || length > size - offset) return false;
    // Runs after the length check, so the record is known to lie inside the buffer before the
    // library looks into it. Types outside 1 to 122 skip this check and are ignored when played.
    if (type >= 1 && type <= 122 && !U_emf_record_safe(data.constData() + offset)) return false;
    records.push_back({type, offset, length});
    // Bytes behind the end record are not looked at.
    if (type == EndOfFile) return true;
    offset += length;
  }
  // A file that stops without an end record is accepted as long as it yielded one record.
  return !records.empty();
}

// The bitmap of a bitmap record: the DIB and, in source pixels, the part of it the record shows.
struct RecordBitmap {
  QImage image;
  // Counted from the top of the decoded image, whichever way the rows were stored.
  QRectF source;
  // In logical units; the world and page mapping is applied only when the bitmap is drawn.
  QRectF destination;
};

// Handles both record families, which store the same facts in a different order. Nothing is
// returned when the record carries no bitmap, points outside itself or holds one that DecodeDib
// refuses; the callers decide what that means.
std::optional<RecordBitmap> BitmapOf(const QByteArray& data, const EmfRecordRef& ref) {
  const auto* base = reinterpret_cast<const std::uint8_t*>(data.constData()) + ref.offset;
  ByteReader in(base, ref.size);
  // Eight bytes of type and length and sixteen of bounds come first.
  in.Seek(24);
  std::int32_t xDest = 0, yDest = 0, cxDest = 0, cyDest = 0, xSrc = 0, ySrc = 0, cxSrc = 0, cySrc = 0;
  std::uint32_t offBmi = 0, cbBmi = 0, offBits = 0, cbBits = 0;
  if (ref.type == StretchDiBits || ref.type == SetDiBitsToDevice) {
    xDest = in.S32Le(), yDest = in.S32Le(), xSrc = in.S32Le(), ySrc = in.S32Le(), cxSrc = in.S32Le();
    cySrc = in.S32Le();
    offBmi = in.U32Le(), cbBmi = in.U32Le(), offBits = in.U32Le(), cbBits = in.U32Le();
    in.U32Le();  // usage
    if (ref.type == StretchDiBits) {
      in.U32Le();  // raster operation
      cxDest = in.S32Le(), cyDest = in.S32Le();
    } else {
      // This record has no destination size because it never scales: the source size serves for
      // both.
      cxDest = cxSrc, cyDest = cySrc;
    }
  } else {  // BitBlt, StretchBlt
    xDest = in.S32Le(), yDest = in.S32Le(), cxDest = in.S32Le(), cyDest = in.S32Le();
    in.U32Le();  // raster operation
    xSrc = in.S32Le(), ySrc = in.S32Le();
    in.Skip(24 + 4 + 4);  // source transform, background colour, usage
    offBmi = in.U32Le(), cbBmi = in.U32Le(), offBits = in.U32Le(), cbBits = in.U32Le();
    if (ref.type == StretchBlt) {
      cxSrc = in.S32Le(), cySrc = in.S32Le();
    } else {
      // BitBlt likewise stores a single size, here the destination's.
      cxSrc = cxDest, cySrc = cyDest;
    }
  }
  if (!in.Ok() || cbBmi == 0 || cbBits == 0) return std::nullopt;
  // Written with subtractions because the offsets and sizes are 32-bit values from the file:
  // 0xFFFFFFF0 + 0x20 would wrap to 0x10 and pass a plain sum test.
  if (offBmi > ref.size || cbBmi > ref.size - offBmi || offBits > ref.size || cbBits > ref.size - offBits)
    return std::nullopt;
  RecordBitmap bitmap;
  if (DecodeDib(base + offBmi, cbBmi, base + offBits, cbBits, bitmap.image) != DecodeStatus::Ok) return std::nullopt;
  // Source rows of bottom-up bitmaps count from the bottom.
  const qint64 dibHeight = qint64(std::int32_t(base[offBmi + 8] | base[offBmi + 9] << 8 | base[offBmi + 10] << 16 |
                                               std::uint32_t(base[offBmi + 11]) << 24));
  // In a 100-row bottom-up bitmap, ySrc 10 and cySrc 30 give a top of 100 - 10 - 30 = 60. The sign
  // of the height comes from the raw header, as the decoded image no longer shows the row order;
  // those bytes exist, since DecodeDib has accepted the header.
  const double top = dibHeight > 0 ? double(bitmap.image.height()) - ySrc - cySrc : ySrc;
  bitmap.source = QRectF(xSrc, top, cxSrc, cySrc);
  bitmap.destination = QRectF(xDest, yDest, cxDest, cyDest);
  return bitmap;
}

using GdiObject = std::variant<QPen, QBrush, QFont>;

// What SaveDC keeps besides the drawing state: the mapping from logical to device units.
struct Mapping {
  // Mode 1 maps one logical unit to one device pixel. With it, extents of 1 and an identity world,
  // a file that sets no mapping is drawn unscaled.
  std::uint32_t mapMode = 1;
  QPointF windowOrg, viewportOrg;
  QSizeF windowExt = QSizeF(1, 1), viewportExt = QSizeF(1, 1);
  QTransform world;
};

// Plays records in file order against two pieces of state: the drawing state inside m_canvas and
// the logical-to-device mapping kept here. Mapping records only store numbers, so each drawing
// path calls ApplyTransform before it hands anything to the canvas.
class EmfPlayer {
 public:
  // The object table gets its size once, from the header's handle count, with at least one slot;
  // it never grows, and handles beyond it are ignored.
  EmfPlayer(const QByteArray& data, const EmfHeader& header, QImage& canvas, const QTransform& deviceToImage)
      : m_data(data), m_header(header), m_canvas(canvas), m_deviceToImage(deviceToImage),
        m_objects(std::min<std::size_t>(std::max<std::uint32_t>(header.handles, 1), kMaxObjects)) {}

  void Play(const std::vector<EmfRecordRef>& records) {
    for (const EmfRecordRef& ref : records) {
      // Each record gets its own reader that ends with the record, so bad contents cannot run into
      // the next one.
      ByteReader in(reinterpret_cast<const std::uint8_t*>(m_data.constData()) + ref.offset, ref.size);
      in.Seek(8);
      if (!PlayRecord(ref, in)) break;
    }
  }

 private:
  // QTransform applies the call made last first: the window origin is subtracted, then the scale,
  // then the viewport origin is added. With window extent 1000, viewport extent 500, window origin
  // 100 and viewport origin 20, x = 300 becomes (300 - 100) * 0.5 + 20 = 120.
  QTransform PageToDevice() const {
    QTransform t;
    const Mapping& m = m_mapping;
    if (m.mapMode == 7 || m.mapMode == 8) {  // isotropic, anisotropic
      // A zero window extent would divide by zero, so that axis stays unscaled.
      double sx = m.windowExt.width() != 0 ? m.viewportExt.width() / m.windowExt.width() : 1.0;
      double sy = m.windowExt.height() != 0 ? m.viewportExt.height() / m.windowExt.height() : 1.0;
      if (m.mapMode == 7) {
        // Isotropic mode uses the smaller scale on both axes while each keeps its own direction: 2
        // and -0.5 become 0.5 and -0.5.
        const double uniform = std::min(std::abs(sx), std::abs(sy));
        sx = std::copysign(uniform, sx);
        sy = std::copysign(uniform, sy);
      }
      t.translate(m.viewportOrg.x(), m.viewportOrg.y());
      t.scale(sx, sy);
      t.translate(-m.windowOrg.x(), -m.windowOrg.y());
    } else {
      // Fixed map modes measure in physical units with y growing upwards.
      double mm = 0.0;
      switch (m.mapMode) {
        case 2: mm = 0.1; break;          // low metric
        case 3: mm = 0.01; break;         // high metric
        case 4: mm = 0.254; break;        // low English
        case 5: mm = 0.0254; break;       // high English
        case 6: mm = 25.4 / 1440; break;  // twips
        default: break;
      }
      t.translate(m.viewportOrg.x(), m.viewportOrg.y());
      // mm stays 0 for mode 1 and unknown modes, which then only shift. Low metric at 96 dpi gives
      // 0.1 * 3.78, about 0.38 pixels a unit, with y negated.
      if (mm > 0.0) t.scale(mm * m_header.pixelsPerMmX, -mm * m_header.pixelsPerMmY);
      t.translate(-m.windowOrg.x(), -m.windowOrg.y());
    }
    return t;
  }

  // Qt multiplies row vectors, so the leftmost matrix acts first: world, then page, then the
  // scaling of the page into the image. Swapping the factors would change the result.
  void ApplyTransform() { m_canvas.SetTransform(m_mapping.world * PageToDevice() * m_deviceToImage); }

  bool ReadPoints(ByteReader& in, bool sixteen, std::uint32_t count, QPolygonF& points) {
    const std::size_t each = sixteen ? 4 : 8;
    // The count is compared with the bytes left before anything is reserved, so a false count
    // cannot cause a large allocation. Dividing instead of multiplying keeps the test free of
    // overflow, and the canvas's point budget is charged only for counts that fit.
    if (count > in.Remaining() / each || !m_canvas.TakePoints(count)) return false;
    points.reserve(int(count));
    for (std::uint32_t i = 0; i < count; ++i) {
      const double x = sixteen ? in.S16Le() : in.S32Le();
      const double y = sixteen ? in.S16Le() : in.S32Le();
      points.append(QPointF(x, y));
    }
    return in.Ok();
  }

  bool PlayPoly(std::uint32_t type, ByteReader& in) {
    in.Skip(16);  // bounds
    const bool sixteen = type >= PolyBezier16 && type <= PolyPolygon16;
    // Folds the 16-bit types onto the 32-bit ones so the rest needs one set of cases: Polygon16 is
    // 86 - 85 + 2 = 3, Polygon.
    const std::uint32_t base = sixteen ? type - PolyBezier16 + PolyBezier : type;
    std::vector<std::uint32_t> counts;
    if (base == PolyPolyline || base == PolyPolygon) {
      const std::uint32_t polys = in.U32Le();
      const std::uint32_t total = in.U32Le();
      // Each count takes four bytes, which bounds the list before it is filled.
      if (polys > in.Remaining() / 4) return false;
      std::uint64_t sum = 0;
      for (std::uint32_t i = 0; i < polys; ++i) counts.push_back(in.U32Le()), sum += counts.back();
      // The sum is 64-bit so many large counts cannot wrap round to match the stated total.
      if (sum != total) return false;
    } else {
      counts.push_back(in.U32Le());
    }
    QPainterPath path;
    for (std::uint32_t count : counts) {
      QPolygonF points;
      if (!ReadPoints(in, sixteen, count, points)) return false;
      if (points.isEmpty()) continue;
      // The "To" records continue from the current position and use every point. The others start
      // at their first point, which is then removed so that it is not taken again as a line end or
      // a control point.
      if (base == PolyBezierTo || base == PolylineTo) {
        path.moveTo(m_canvas.state.current);
      } else {
        path.moveTo(points.front());
        points.removeFirst();
      }
      if (base == PolyBezier || base == PolyBezierTo) {
        // Each curve takes two control points and an end point; an incomplete group at the end is
        // dropped, so seven points give two curves.
        for (int i = 0; i + 2 < points.size(); i += 3) path.cubicTo(points[i], points[i + 1], points[i + 2]);
      } else {
        for (const QPointF& p : points) path.lineTo(p);
      }
      if (base == Polygon || base == PolyPolygon) path.closeSubpath();
      m_canvas.state.current = path.currentPosition();
    }
    ApplyTransform();
    // Only polygons ask for filling; the outline is asked for in every case.
    m_canvas.Draw(path, base == Polygon || base == PolyPolygon, true);
    return true;
  }

  // Fields are read in separate statements: the order of a call's arguments is not defined.
  static QPointF ReadPoint(ByteReader& in) {
    const double x = in.S32Le();
    const double y = in.S32Le();
    return QPointF(x, y);
  }
  static QSizeF ReadSize(ByteReader& in) {
    const QPointF p = ReadPoint(in);
    return QSizeF(p.x(), p.y());
  }

  static QRectF ReadBox(ByteReader& in) {
    // Declarators in one declaration are evaluated from left to right, so the reads keep file
    // order. Corners may be stored swapped, hence the normalising.
    const double l = in.S32Le(), t = in.S32Le(), r = in.S32Le(), b = in.S32Le();
    return QRectF(QPointF(l, t), QPointF(r, b)).normalized();
  }

  void Select(std::uint32_t handle) {
    GdiState& s = m_canvas.state;
    // The high bit marks a predefined object that has no slot in the table: 0x80000005 selects the
    // empty brush. Qt draws pens of width 0 one pixel wide under any transform.
    if (handle & 0x80000000u) {  // stock objects
      switch (handle & 0x7FFFFFFFu) {
        case 0: s.brush = QBrush(Qt::white); break;
        case 1: s.brush = QBrush(QColor(192, 192, 192)); break;
        case 2: s.brush = QBrush(QColor(128, 128, 128)); break;
        case 3: s.brush = QBrush(QColor(64, 64, 64)); break;
        case 4: s.brush = QBrush(Qt::black); break;
        case 5: s.brush = QBrush(Qt::NoBrush); break;
        case 6: s.pen = QPen(Qt::white, 0); break;
        case 7: s.pen = QPen(Qt::black, 0); break;
        case 8: s.pen = QPen(Qt::NoPen); break;
        default: s.font = QFont(); break;
      }
      return;
    }
    // An unknown or deleted handle leaves the current selection as it was.
    if (handle >= m_objects.size() || !m_objects[handle]) return;
    // A slot holds one kind of object, so one of the three tests succeeds. The object is copied
    // into the state, and deleting or replacing the slot later does not disturb what is selected.
    if (const auto* pen = std::get_if<QPen>(&*m_objects[handle])) s.pen = *pen;
    if (const auto* brush = std::get_if<QBrush>(&*m_objects[handle])) s.brush = *brush;
    if (const auto* font = std::get_if<QFont>(&*m_objects[handle])) s.font = *font;
  }

  void Store(std::uint32_t handle, GdiObject object) {
    // Handle 0 stands for the metafile itself in EMF and never names an object. Storing into a
    // used slot replaces its contents.
    if (handle != 0 && handle < m_objects.size()) m_objects[handle] = std::move(object);
  }

  // Draws the string at its reference point; the record's own character spacing is not read, so
  // the advance widths come from the font.
  void DrawText(ByteReader& in, const EmfRecordRef& ref) {
    in.Seek(36);
    const double x = in.S32Le(), y = in.S32Le();
    const std::uint32_t chars = in.U32Le();
    const std::uint32_t offString = in.U32Le();
    // The string offset counts from the start of the record. Comparing chars with half the
    // remaining bytes also ensures that chars * 2 below stays inside the record.
    if (!in.Ok() || offString > ref.size || chars > (ref.size - offString) / 2) return;
    ByteReader text(reinterpret_cast<const std::uint8_t*>(m_data.constData()) + ref.offset + offString, chars * 2);
    QString string;
    string.reserve(int(chars));
    for (std::uint32_t i = 0; i < chars; ++i) string.append(QChar(text.U16Le()));
    ApplyTransform();
    m_canvas.Text(QPointF(x, y), string);
  }

  void DrawBitmap(const EmfRecordRef& ref) {
    const auto bitmap = BitmapOf(m_data, ref);
    ApplyTransform();
    if (bitmap) {
      m_canvas.Image(bitmap->destination, bitmap->image, bitmap->source);
    } else if (ref.type == BitBlt || ref.type == StretchBlt) {
      // Without a bitmap the record fills its rectangle with the brush (or black, or white).
      ByteReader in(reinterpret_cast<const std::uint8_t*>(m_data.constData()) + ref.offset, ref.size);
      // The same four fields BitmapOf starts with, read again because it returns nothing in this
      // case. The two DIB record types have no such fallback and draw nothing.
      in.Seek(24);
      const double x = in.S32Le(), y = in.S32Le(), w = in.S32Le(), h = in.S32Le();
      const std::uint32_t rop = in.U32Le();
      const QRectF area(x, y, w, h);
      if (rop == 0x00000042) m_canvas.Fill(area, Qt::black);
      else if (rop == 0x00FF0062) m_canvas.Fill(area, Qt::white);
      else m_canvas.Fill(area, m_canvas.state.brush);
    }
  }

  // False stops playing (the point budget is spent or a record lies about its contents).
  bool PlayRecord(const EmfRecordRef& ref, ByteReader& in) {
    // The reader arrives just behind the type and length. Types without a case are passed over,
    // and only the poly records can stop the playing.
    GdiState& s = m_canvas.state;
    Mapping& m = m_mapping;
    switch (ref.type) {
      case PolyBezier: case Polygon: case Polyline: case PolyBezierTo: case PolylineTo: case PolyPolyline:
      case PolyPolygon: case PolyBezier16: case Polygon16: case Polyline16: case PolyBezierTo16: case PolylineTo16:
      case PolyPolyline16: case PolyPolygon16:
        return PlayPoly(ref.type, in);
      case SetWindowExtEx: m.windowExt = ReadSize(in); break;
      case SetWindowOrgEx: m.windowOrg = ReadPoint(in); break;
      case SetViewportExtEx: m.viewportExt = ReadSize(in); break;
      case SetViewportOrgEx: m.viewportOrg = ReadPoint(in); break;
      case SetMapMode: m.mapMode = in.U32Le(); break;
      // Mode 2 is winding; any other value is treated as alternate filling.
      case SetPolyFillMode: s.fillRule = in.U32Le() == 2 ? Qt::WindingFill : Qt::OddEvenFill; break;
      case SetTextAlign: s.textAlign = in.U32Le(); break;
      case SetTextColor: s.textColor = GdiCanvas::ColourRef(in.U32Le()); break;
      case MoveToEx: {
        const double x = in.S32Le(), y = in.S32Le();
        m_canvas.MoveTo(QPointF(x, y));
        break;
      }
      case LineTo: {
        const double x = in.S32Le(), y = in.S32Le();
        ApplyTransform();
        m_canvas.Line(QPointF(x, y));
        break;
      }
      case SaveDc:
        // The depth limit keeps a file made of SaveDc records from growing the stack without end.
        if (m_saved.size() < 1024) m_saved.push_back({s, m});
        break;
      case RestoreDc: {
        // Widened to 64 bits so that negating the smallest 32-bit value is defined.
        const std::int64_t relative = in.S32Le();
        if (relative < 0 && std::size_t(-relative) <= m_saved.size()) {
          // -1 means the latest save. With five saved and -2, the list shrinks to four, the fourth
          // is restored and removed, and three remain: the saves made after the restored one are
          // lost too. Absolute levels and depths beyond the stack are ignored.
          m_saved.resize(m_saved.size() - std::size_t(-relative) + 1);
          s = m_saved.back().first;
          m = m_saved.back().second;
          m_saved.pop_back();
        }
        break;
      }
      case SetWorldTransform:
      case ModifyWorldTransform: {
        float f[6];
        for (float& v : f) {
          // Reading the word first and copying its bits gives the float without depending on the
          // record's alignment.
          const std::uint32_t bits = in.U32Le();
          std::memcpy(&v, &bits, 4);
        }
        const QTransform xform(f[0], f[1], f[2], f[3], f[4], f[5]);
        // SetWorldTransform has no mode field and acts as mode 4, plain replacement.
        const std::uint32_t mode = ref.type == SetWorldTransform ? 4 : in.U32Le();
        // One NaN or infinity makes the whole sum non-finite, so a single test covers all six
        // values; the old transform then stays.
        if (!std::isfinite(f[0] + f[1] + f[2] + f[3] + f[4] + f[5])) break;
        // 1 resets to identity. 2 puts the new transform before the existing one and 3 after it,
        // as the left factor acts first in Qt. Other modes change nothing.
        if (mode == 1) m.world = QTransform();
        else if (mode == 2) m.world = xform * m.world;
        else if (mode == 3) m.world = m.world * xform;
        else if (mode == 4) m.world = xform;
        break;
      }
      case SelectObject: Select(in.U32Le()); break;
      case DeleteObject: {
        const std::uint32_t handle = in.U32Le();
        if (handle < m_objects.size()) m_objects[handle].reset();
        break;
      }
      case CreatePen: {
        const std::uint32_t handle = in.U32Le(), style = in.U32Le();
        const std::int32_t width = in.S32Le();
        // The pen width is stored as a point; its y part has no use but must be read to reach the
        // colour.
        in.S32Le();
        const std::uint32_t colour = in.U32Le();
        if (in.Ok()) Store(handle, GdiCanvas::MakePen(style, width, colour));
        break;
      }
      case ExtCreatePen: {
        const std::uint32_t handle = in.U32Le();
        // The pattern and the brush style are passed over, so such a pen is built from its style,
        // width and colour alone.
        in.Skip(16);  // pattern bitmap
        const std::uint32_t style = in.U32Le(), width = in.U32Le();
        in.U32Le();  // brush style
        const std::uint32_t colour = in.U32Le();
        if (in.Ok()) Store(handle, GdiCanvas::MakePen(style, width, colour));
        break;
      }
      case CreateBrushIndirect: {
        const std::uint32_t handle = in.U32Le(), style = in.U32Le(), colour = in.U32Le(), hatch = in.U32Le();
        if (in.Ok()) Store(handle, GdiCanvas::MakeBrush(style, colour, hatch));
        break;
      }
      case ExtCreateFontIndirectW: {
        const std::uint32_t handle = in.U32Le();
        const std::int32_t height = in.S32Le();
        // Width, escapement and orientation are not used.
        in.Skip(12);
        const std::int32_t weight = in.S32Le();
        const int italic = in.U8(), underline = in.U8(), strike = in.U8();
        in.Skip(5);
        QString face;
        // The name field has 32 units and ends at the first zero; a name that fills it entirely
        // needs no terminator.
        for (int i = 0; i < 32; ++i) {
          const std::uint16_t unit = in.U16Le();
          if (!unit) break;
          face.append(QChar(unit));
        }
        Store(handle, GdiCanvas::MakeFont(height, weight, italic, underline, strike, face));
        break;
      }
      case Rectangle: case Ellipse: case RoundRect: {
        const QRectF box = ReadBox(in);
        QPainterPath path;
        if (ref.type == Rectangle) path.addRect(box);
        else if (ref.type == Ellipse) path.addEllipse(box);
        else {
          // The corner size follows the box in the record and is that of a whole ellipse, while Qt
          // wants radii: 20 by 10 becomes 10 and 5.
          const QSizeF corner = ReadSize(in);
          path.addRoundedRect(box, corner.width() / 2.0, corner.height() / 2.0);
        }
        ApplyTransform();
        m_canvas.Draw(path, true, true);
        break;
      }
      case BeginPath: m_canvas.BeginPath(); break;
      case EndPath: m_canvas.EndPath(); break;
      case CloseFigure: m_canvas.CloseFigure(); break;
      case FillPath: case StrokeAndFillPath: case StrokePath:
        ApplyTransform();
        // The first flag fills and the second outlines, so StrokeAndFillPath, which matches
        // neither exclusion, gets both.
        m_canvas.PaintPath(ref.type != StrokePath, ref.type != FillPath);
        break;
      case BitBlt: case StretchBlt: case SetDiBitsToDevice: case StretchDiBits: DrawBitmap(ref); break;
      case ExtTextOutW: DrawText(in, ref); break;
      default: break;
    }
    return true;
  }

  // This and the header are references to the caller's objects, which must outlive the player.
  const QByteArray& m_data;
  const EmfHeader& m_header;
  GdiCanvas m_canvas;
  QTransform m_deviceToImage;
  // Indexed by handle; an empty entry is one never created or since deleted.
  std::vector<std::optional<GdiObject>> m_objects;
  Mapping m_mapping;
  // Drawing state and mapping are saved as pairs so that RestoreDc always brings back both from
  // the same moment.
  std::vector<std::pair<GdiState, Mapping>> m_saved;
};

}  // namespace

// Parses the header, lists all records, then counts them by kind to choose between extracting the
// bitmap and playing the records. Both branches leave their picture in out.image, from which the
// common end takes the size.
DecodeStatus ReadEmf(const QByteArray& data, SourceInfo& info, SourcePixels& out) {
  EmfHeader header;
  if (!ParseHeader(data, header)) return DecodeStatus::Corrupt;
  std::vector<EmfRecordRef> records;
  if (!WalkRecords(data, records)) return DecodeStatus::Corrupt;

  int bitmaps = 0, drawings = 0;
  const EmfRecordRef* bitmapRecord = nullptr;
  for (const EmfRecordRef& ref : records) {
    // The pointer is used only when exactly one bitmap was counted, and stays valid because the
    // list is not changed afterwards.
    if (IsBitmapRecord(ref.type)) ++bitmaps, bitmapRecord = &ref;
    else if (!IsSetupRecord(ref.type)) ++drawings;
  }
  if (bitmaps == 1 && drawings == 0) {
    // A photo kept in a metafile: its own pixels, not a resampled rendering.
    const auto bitmap = BitmapOf(data, *bitmapRecord);
    // With nothing else to show, a bitmap that cannot be read fails the picture, whereas during
    // playing it would be skipped or replaced by a fill.
    if (!bitmap) return DecodeStatus::Corrupt;
    // Only the part the record shows is kept. If that part misses the image altogether, the whole
    // bitmap is used, so the result is not empty.
    const QRect part = bitmap->source.toRect().intersected(bitmap->image.rect());
    out.image = part.isEmpty() || part == bitmap->image.rect() ? bitmap->image : bitmap->image.copy(part);
  } else {
    // The page in reference-device pixels, scaled down to the render limit.
    QRectF device = header.frame.isValid()
                        ? QRectF(header.frame.left() / 100.0 * header.pixelsPerMmX,
                                 header.frame.top() / 100.0 * header.pixelsPerMmY,
                                 (header.frame.width() + 1) / 100.0 * header.pixelsPerMmX,
                                 (header.frame.height() + 1) / 100.0 * header.pixelsPerMmY)
                        // From the corners: QRect's own width overflows for the extreme values a file may hold.
                        : QRectF(QPointF(header.bounds.left(), header.bounds.top()),
                                 QPointF(double(header.bounds.right()) + 1, double(header.bounds.bottom()) + 1));
    // The frame is inclusive, hence the added 1 above: a width of 20999 hundredths is 210 mm,
    // about 794 pixels at 96 dpi. The negated comparison also rejects NaN.
    if (!(device.width() >= 1 && device.height() >= 1) || !std::isfinite(device.width() * device.height()))
      return DecodeStatus::Corrupt;
    double scale = 1.0;
    const double pixels = device.width() * device.height();
    // The pixel count grows with the square of the scale, so a page of four times the limit is
    // halved on each side.
    if (pixels > double(kMaxMetafileRenderPixels)) scale = std::sqrt(double(kMaxMetafileRenderPixels) / pixels);
    // A very thin page could round to zero after scaling; one pixel is kept.
    const int width = std::max(1, int(std::lround(device.width() * scale)));
    const int height = std::max(1, int(std::lround(device.height() * scale)));
    // Scaling limits only the pixel count; a long narrow page can still exceed the side limit.
    if (!DimensionsAllowed(width, height)) return DecodeStatus::TooLarge;
    QImage canvas = BufferPool::Instance().AllocateImage(width, height, QImage::Format_RGB32);
    if (canvas.isNull()) return DecodeStatus::OutOfMemory;
    canvas.fill(Qt::white);
    QTransform deviceToImage;
    // As in PageToDevice, the later call acts first: the page's corner moves to the origin, then
    // the scale applies. With left 50 and scale 0.5, x = 250 lands at 100.
    deviceToImage.scale(scale, scale);
    deviceToImage.translate(-device.left(), -device.top());
    {
      EmfPlayer player(data, header, canvas, deviceToImage);  // its painter ends before the canvas is handed on
      player.Play(records);
    }
    out.image = canvas;
  }
  // The size after cropping or scaling, not the one claimed by the header. Depth is reported as 24
  // whatever the embedded bitmap used, and the resolution is that of the reference device.
  info.storedSize = out.image.size();
  info.bitDepth = 24;
  info.dpiX = header.pixelsPerMmX * 25.4;
  info.dpiY = header.pixelsPerMmY * 25.4;
  return DecodeStatus::Ok;
}

}  // namespace vek
