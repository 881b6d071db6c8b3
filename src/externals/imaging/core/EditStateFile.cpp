/*
 * Saves an editor state as three files and loads it back: an XML state, an XML pack with the
 * applied steps alone, and a binary side file with the compressed point lists that strokes refer
 * to by index. Save walks the steps once per XML document, and a SideWriter hands out the indices
 * on the way. Loading checks the nesting, builds the DOM, splits the side file and lets a Reader
 * range-check the numbers it parses. Load and LoadPack fill a local EditorState and assign it at
 * the very end, so a refused file leaves the caller's state as it was.
 */
#include "externals/imaging/core/EditStateFile.h"

#include <QDataStream>
#include <QDomDocument>
#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>
#include <map>

#include "externals/imaging/codecs/DecodeStatus.h"
#include "externals/imaging/core/ParameterTable.h"
#include "platform/BoundedInflate.h"
#include "platform/SaveFileCommit.h"

namespace vek::editor::EditStateFile {

namespace {

// Eight characters, written and compared without the terminating zero.
constexpr char SideMagic[] = "VEKIWE01";
constexpr quint32 MaxPointsPerStroke = 4'000'000;
// Uncompressed size of the largest list: a four-byte count and two four-byte floats per point, 4 +
// 8 * 4,000,000 = 32,000,004 bytes. It has to follow the layout in SideWriter::Add, since PointsOf
// uses it as the inflate limit.
constexpr quint32 MaxPointListSize = 4 + 8 * MaxPointsPerStroke;
constexpr double MaxCoordinate = 1e6;
// Far beyond any edit's files; read whole, so a larger (or sparse) file is refused rather than loaded.
constexpr qint64 MaxStoredFileBytes = qint64(256) << 20;

// Cuts the extension in either letter case and returns a path without it unchanged, so callers can
// append a new one. "edit.XML" with ".xml" gives "edit".
QString Stem(const QString& path, const QString& extension) {
  return path.endsWith(extension, Qt::CaseInsensitive) ? path.left(path.size() - extension.size()) : path;
}

// ---- side data: point lists of strokes ----

class SideWriter {
 public:
  // Stores one list as a compressed blob and returns its index, which goes into the stroke's
  // points attribute. Coordinates are narrowed to float, so a reloaded stroke can differ slightly
  // from the one in memory.
  int Add(const std::vector<QPointF>& points) {
    QByteArray raw;
    QDataStream out(&raw, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // Without this QDataStream would write each float as an eight-byte double, and PointsOf, which
    // counts eight bytes per point, would refuse the list. Three points take 4 + 3 * 8 = 28 bytes
    // before compression.
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    out << quint32(points.size());
    for (const QPointF& p : points) out << float(p.x()) << float(p.y());
    m_blobs.push_back(qCompress(raw));
    return int(m_blobs.size()) - 1;
  }
  QByteArray Bytes() const {
    QByteArray bytes(SideMagic, 8);
    // Append mode makes the stream continue after the magic. The blob count follows, then a size
    // and the data for each blob.
    QDataStream out(&bytes, QIODevice::Append);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint32(m_blobs.size());
    for (const QByteArray& b : m_blobs) {
      out << quint32(b.size());
      // writeRawData adds no length of its own, hence the size written just before it.
      out.writeRawData(b.constData(), int(b.size()));
    }
    return bytes;
  }

 private:
  std::vector<QByteArray> m_blobs;
};

// Splits the side file into blobs without inflating them; PointsOf does that when a stroke asks
// for its list. On false, blobs may hold the ones read so far.
bool ReadSide(const QString& path, std::vector<QByteArray>& blobs) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() > MaxStoredFileBytes) return false;
  const QByteArray bytes = file.readAll();
  // Twelve bytes are the magic plus the count, which is the whole file when there are no strokes.
  if (bytes.size() < 12 || !bytes.startsWith(QByteArray(SideMagic, 8))) return false;
  QDataStream in(bytes.mid(8));
  in.setByteOrder(QDataStream::LittleEndian);
  quint32 count = 0;
  in >> count;
  // A blob takes at least its four-byte size, so a count above the file's length in bytes can't be
  // true. The test bounds the loop.
  if (count > quint32(bytes.size())) return false;
  for (quint32 i = 0; i < count; ++i) {
    quint32 size = 0;
    in >> size;
    // The size is compared with the file's length before the buffer is allocated, so a damaged
    // size can't ask for more memory than the file itself takes. The 256 MiB file limit also keeps
    // the cast to int in range.
    if (in.status() != QDataStream::Ok || size > quint32(bytes.size())) return false;
    QByteArray blob(int(size), Qt::Uninitialized);
    if (in.readRawData(blob.data(), int(size)) != int(size)) return false;
    blobs.push_back(blob);
  }
  return in.status() == QDataStream::Ok;
}

// Inflates one blob into points and refuses the whole list if one coordinate is bad. By then
// points may already be resized and partly filled.
bool PointsOf(const QByteArray& blob, std::vector<QPointF>& points) {
  QByteArray raw;
  if (!UncompressAtMost(blob, MaxPointListSize, raw) || raw.size() < 4) return false;
  QDataStream in(raw);
  in.setByteOrder(QDataStream::LittleEndian);
  in.setFloatingPointPrecision(QDataStream::SinglePrecision);
  quint32 count = 0;
  in >> count;
  // The count must match the inflated length exactly: 3 points need 3 * 8 + 4 = 28 bytes. Testing
  // it before the resize keeps the allocation within MaxPointsPerStroke. A list without points is
  // refused too.
  if (count == 0 || count > MaxPointsPerStroke || qsizetype(count) * 8 + 4 != raw.size()) return false;
  points.resize(count);
  for (QPointF& p : points) {
    float x = 0, y = 0;
    in >> x >> y;
    // NaN compares false with everything, so the range tests alone would let it through.
    if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > MaxCoordinate || std::abs(y) > MaxCoordinate)
      return false;
    p = QPointF(x, y);
  }
  return in.status() == QDataStream::Ok;
}

// ---- writing ----

QString Number(double v) { return QString::number(v, 'g', 17); }

// Writes one id:value pair for each of the Count ids. Reader::Values expects exactly that many
// pairs, so adding or dropping an adjustment makes texts saved before the change unreadable.
QString ValuesText(const AdjustmentValues& v) {
  QStringList parts;
  for (size_t i = 0; i < AdjustmentValues::Count; ++i) {
    const int id = AdjustmentValues::IdAt(i);
    parts << QStringLiteral("%1:%2").arg(id).arg(v.Get(id));
  }
  return parts.join(QLatin1Char(' '));
}

// A rectangle with zero or negative width or height becomes an empty string and loses its
// position; Box reads that back as a null rectangle. Number's 17 digits bring the doubles of other
// rectangles back exactly.
QString BoxText(const QRectF& r) {
  return r.isEmpty() ? QString()
                     : QStringList{Number(r.x()), Number(r.y()), Number(r.width()), Number(r.height())}.join(' ');
}

// Writes one Step element whose kind attribute picks the branch in Reader::Step, so a changed
// name, unit or value order has to change in both. The step's serial is not written.
void WriteStep(QXmlStreamWriter& xml, const HistoryStep& step, SideWriter& side) {
  xml.writeStartElement(QStringLiteral("Step"));
  auto attr = [&xml](const char* name, const QString& value) { xml.writeAttribute(QString::fromLatin1(name), value); };
  if (const auto* b = std::get_if<BackgroundStep>(&step.data)) {
    attr("kind", QStringLiteral("background"));
    attr("param", QString::number(b->paramId));
    attr("label", b->label);
    attr("before", ValuesText(b->before));
    attr("after", ValuesText(b->after));
  } else if (const auto* c = std::get_if<CropStep>(&step.data)) {
    attr("kind", QStringLiteral("crop"));
    attr("width", QString::number(c->width));
    attr("height", QString::number(c->height));
    attr("offsetX", QString::number(c->offsetX));
    attr("offsetY", QString::number(c->offsetY));
    attr("angle", QString::number(c->angle));
    attr("onlyRotate", c->onlyRotate ? QStringLiteral("1") : QStringLiteral("0"));
  } else if (const auto* r = std::get_if<ResizeStep>(&step.data)) {
    attr("kind", QStringLiteral("resize"));
    attr("width", QString::number(r->width));
    attr("height", QString::number(r->height));
    attr("type", QString::number(r->type));
    attr("color", QString::number(r->color));
    attr("keepAspect", r->keepAspect ? QStringLiteral("1") : QStringLiteral("0"));
  } else if (const auto* t = std::get_if<RetouchStep>(&step.data)) {
    attr("kind", QStringLiteral("retouch"));
    // The points go to the side file and just their index stays in the XML. Each Add makes a new
    // blob, even for equal lists, because Reader::Points accepts an index once.
    for (const RetouchStroke& s : t->strokes) {
      xml.writeStartElement(QStringLiteral("Stroke"));
      xml.writeAttribute(QStringLiteral("points"), QString::number(side.Add(s.points)));
      xml.writeAttribute(QStringLiteral("radius"), Number(s.radius));
      xml.writeAttribute(QStringLiteral("hardness"), Number(s.hardness));
      xml.writeAttribute(QStringLiteral("type"), QString::number(s.type));
      xml.writeAttribute(QStringLiteral("sourceX"), Number(s.sourceOffset.x()));
      xml.writeAttribute(QStringLiteral("sourceY"), Number(s.sourceOffset.y()));
      xml.writeEndElement();
    }
  } else if (const auto* e = std::get_if<RedEyeStep>(&step.data)) {
    attr("kind", QStringLiteral("redeye"));
    for (const RedEyeCircle& c2 : e->circles) {
      xml.writeStartElement(QStringLiteral("Circle"));
      xml.writeAttribute(QStringLiteral("x"), Number(c2.center.x()));
      xml.writeAttribute(QStringLiteral("y"), Number(c2.center.y()));
      xml.writeAttribute(QStringLiteral("radius"), Number(c2.radius));
      xml.writeEndElement();
    }
  } else if (const auto* br = std::get_if<BrushStep>(&step.data)) {
    attr("kind", QStringLiteral("brush"));
    const BrushLevels& l = br->levels;
    // The nine numbers carry no names, so their order is the format: Reader::Step assigns them by
    // position.
    attr("levels", QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                       .arg(l.brightness)
                       .arg(l.contrast)
                       .arg(l.blur)
                       .arg(l.sharpen)
                       .arg(l.saturation)
                       .arg(l.type)
                       .arg(l.posterize)
                       .arg(l.glow)
                       .arg(l.gamma));
    for (const BrushStroke& s : br->strokes) {
      xml.writeStartElement(QStringLiteral("Stroke"));
      xml.writeAttribute(QStringLiteral("points"), QString::number(side.Add(s.points)));
      xml.writeAttribute(QStringLiteral("radius"), Number(s.radius));
      xml.writeAttribute(QStringLiteral("hardness"), Number(s.hardness));
      xml.writeAttribute(QStringLiteral("flow"), Number(s.flow));
      xml.writeAttribute(QStringLiteral("erase"), s.erase ? QStringLiteral("1") : QStringLiteral("0"));
      xml.writeEndElement();
    }
  }
  xml.writeEndElement();
}

// Writes the part that state and pack share. The first undoDepth entries of steps must be the
// applied ones, oldest first, and the others the undone ones in the order they would be redone.
void WriteCommon(QXmlStreamWriter& xml, const EditorState& state, const std::vector<const HistoryStep*>& steps,
                 int undoDepth, SideWriter& side) {
  xml.writeStartElement(QStringLiteral("Source"));
  xml.writeAttribute(QStringLiteral("path"), state.sourcePath);
  xml.writeAttribute(QStringLiteral("size"), QString::number(state.fingerprint.size));
  xml.writeAttribute(QStringLiteral("modified"), QString::number(state.fingerprint.modifiedMs));
  xml.writeAttribute(QStringLiteral("head"), QString::fromLatin1(state.fingerprint.headHash));
  xml.writeEndElement();
  xml.writeStartElement(QStringLiteral("Background"));
  xml.writeAttribute(QStringLiteral("values"), ValuesText(state.values));
  xml.writeEndElement();
  xml.writeStartElement(QStringLiteral("History"));
  xml.writeAttribute(QStringLiteral("undoDepth"), QString::number(undoDepth));
  for (const HistoryStep* s : steps) WriteStep(xml, *s, side);
  xml.writeEndElement();
  xml.writeStartElement(QStringLiteral("Watermarks"));
  xml.writeAttribute(QStringLiteral("keepSizes"), Number(state.watermarks.keepSizes));
  xml.writeAttribute(QStringLiteral("proportions"), Number(state.watermarks.textProportions));
  xml.writeStartElement(QStringLiteral("Text"));
  xml.writeAttribute(QStringLiteral("box"), BoxText(state.watermarks.textBox));
  // The watermark XML is stored as escaped text, not as child elements, so its own tags neither
  // mix with these nor count towards MaxNesting.
  xml.writeCharacters(state.watermarks.textXml);
  xml.writeEndElement();
  xml.writeStartElement(QStringLiteral("Image"));
  xml.writeAttribute(QStringLiteral("box"), BoxText(state.watermarks.imageBox));
  xml.writeCharacters(state.watermarks.imageXml);
  xml.writeEndElement();
  xml.writeEndElement();
}


// ---- reading ----

class Reader {
 public:
  // The argument has already been moved from when m_taken is sized, so the size comes from m_side.
  // This relies on m_side being declared first.
  explicit Reader(std::vector<QByteArray> side) : m_side(std::move(side)), m_taken(m_side.size(), false) {}

  // Accepts a whole number from lo to hi, both included. A missing attribute reads as empty text
  // and fails the conversion, so what is read this way is required. out is written on success
  // alone.
  bool Int(const QDomElement& e, const char* name, int& out, int lo, int hi) const {
    bool ok = false;
    const int v = e.attribute(QString::fromLatin1(name)).toInt(&ok);
    if (!ok || v < lo || v > hi) return false;
    out = v;
    return true;
  }
  bool Real(const QDomElement& e, const char* name, double& out, double lo, double hi) const {
    bool ok = false;
    const double v = e.attribute(QString::fromLatin1(name)).toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < lo || v > hi) return false;
    out = v;
    return true;
  }
  // Save gives every stroke a point list of its own: a few bytes of references to one large list would otherwise
  // make gigabytes of points.
  bool Points(const QDomElement& e, std::vector<QPointF>& out) {
    int ref = -1;
    // Without blobs the upper bound is -1, below the lower bound 0, so every reference is refused
    // before m_side is indexed.
    if (!Int(e, "points", ref, 0, int(m_side.size()) - 1) || m_taken[size_t(ref)]) return false;
    m_taken[size_t(ref)] = true;
    return PointsOf(m_side[size_t(ref)], out);
  }

  // Parses ValuesText's output into a local copy, so out keeps its old value when a pair is
  // malformed, unknown or out of range.
  static bool Values(const QString& text, AdjustmentValues& out) {
    AdjustmentValues v;
    int seen = 0;
    for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      const QStringList kv = part.split(QLatin1Char(':'));
      bool okId = false, okValue = false;
      if (kv.size() != 2) return false;
      const int id = kv[0].toInt(&okId), value = kv[1].toInt(&okValue);
      const ParamDef* def = okId ? FindParam(id) : nullptr;
      // An unreadable id leaves def null, so the !def test has to come before its limits are used.
      // IndexOf turns away ids that FindParam knows but AdjustmentValues doesn't hold.
      if (!okValue || !def || AdjustmentValues::IndexOf(id) < 0 || value < def->minValue || value > def->maxValue)
        return false;
      v.Set(id, value);
      ++seen;
    }
    if (seen != int(AdjustmentValues::Count)) return false;
    out = v;
    return true;
  }

  // Fills out.data from one Step element. Each branch builds a local step and assigns it after its
  // checks have passed, so out is unchanged on false. ReadCommon gives up on the whole file at the
  // first false.
  bool Step(const QDomElement& e, HistoryStep& out) {
    const QString kind = e.attribute(QStringLiteral("kind"));
    if (kind == QLatin1String("background")) {
      BackgroundStep b;
      if (!Int(e, "param", b.paramId, -1, 1000) || !Values(e.attribute(QStringLiteral("before")), b.before) ||
          !Values(e.attribute(QStringLiteral("after")), b.after))
        return false;
      b.label = e.attribute(QStringLiteral("label"));
      out.data = b;
      return true;
    }
    // A crop or resize to more pixels than any picture we open comes from a damaged file: its replay asked for
    // tens of gigabytes at once.
    if (kind == QLatin1String("crop")) {
      CropStep c;
      // Int fills an int, so a flag is read as 0 or 1 and turned into a bool afterwards; any other
      // number is refused.
      int only = 0;
      // Each side may reach 65535 by itself; DimensionsAllowed comes last and judges the two
      // together.
      if (!Int(e, "width", c.width, 1, 65535) || !Int(e, "height", c.height, 1, 65535) ||
          !Int(e, "offsetX", c.offsetX, -65535, 65535) || !Int(e, "offsetY", c.offsetY, -65535, 65535) ||
          !Int(e, "angle", c.angle, -360, 360) || !Int(e, "onlyRotate", only, 0, 1) ||
          !DimensionsAllowed(c.width, c.height))
        return false;
      c.onlyRotate = only == 1;
      out.data = c;
      return true;
    }
    if (kind == QLatin1String("resize")) {
      ResizeStep r;
      int keep = 0;
      if (!Int(e, "width", r.width, 1, 65535) || !Int(e, "height", r.height, 1, 65535) ||
          !Int(e, "type", r.type, 0, 3) || !Int(e, "color", r.color, 0, 0xFFFFFF) ||
          !Int(e, "keepAspect", keep, 0, 1) || !DimensionsAllowed(r.width, r.height))
        return false;
      r.keepAspect = keep == 1;
      out.data = r;
      return true;
    }
    if (kind == QLatin1String("retouch")) {
      RetouchStep t;
      // Strokes come in document order, which is the order they were saved in. A step without
      // Stroke children is accepted and gets an empty list.
      for (QDomElement s = e.firstChildElement(QStringLiteral("Stroke")); !s.isNull();
           s = s.nextSiblingElement(QStringLiteral("Stroke"))) {
        RetouchStroke stroke;
        double radius = 0, hardness = 0, sx = 0, sy = 0;
        if (!Points(s, stroke.points) || !Real(s, "radius", radius, 0.01, 1e5) ||
            !Real(s, "hardness", hardness, 0, 1) || !Int(s, "type", stroke.type, 0, 1) ||
            !Real(s, "sourceX", sx, -MaxCoordinate, MaxCoordinate) ||
            !Real(s, "sourceY", sy, -MaxCoordinate, MaxCoordinate))
          return false;
        // Real works in doubles while the stroke keeps floats. Narrowing after the check is
        // harmless to the range: a radius between 0.01 and 1e5 can neither overflow a float nor
        // become zero.
        stroke.radius = float(radius);
        stroke.hardness = float(hardness);
        stroke.sourceOffset = QPointF(sx, sy);
        t.strokes.push_back(std::move(stroke));
      }
      out.data = t;
      return true;
    }
    if (kind == QLatin1String("redeye")) {
      RedEyeStep r;
      for (QDomElement c = e.firstChildElement(QStringLiteral("Circle")); !c.isNull();
           c = c.nextSiblingElement(QStringLiteral("Circle"))) {
        double x = 0, y = 0, radius = 0;
        if (!Real(c, "x", x, -MaxCoordinate, MaxCoordinate) || !Real(c, "y", y, -MaxCoordinate, MaxCoordinate) ||
            !Real(c, "radius", radius, 0.01, 1e5))
          return false;
        r.circles.push_back({QPointF(x, y), float(radius)});
      }
      out.data = r;
      return true;
    }
    if (kind == QLatin1String("brush")) {
      BrushStep b;
      const QStringList l = e.attribute(QStringLiteral("levels")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
      // The loop below indexes l[0] to l[8], so the count has to be settled first.
      if (l.size() != 9) return false;
      // fields and ids run in parallel: entry i of both belongs to number i of the levels text.
      // Swapping two entries in one of them would check a value against another parameter's
      // limits.
      int* fields[] = {&b.levels.brightness, &b.levels.contrast,   &b.levels.blur,
                       &b.levels.sharpen,    &b.levels.saturation, &b.levels.type,
                       &b.levels.posterize,  &b.levels.glow,       &b.levels.gamma};
      const int ids[] = {ParamId::BrushBrightness, ParamId::BrushContrast,   ParamId::BrushBlur,
                         ParamId::BrushSharpen,    ParamId::BrushSaturation, ParamId::BrushType,
                         ParamId::BrushPosterize,  ParamId::BrushGlow,       ParamId::BrushGamma};
      for (int i = 0; i < 9; ++i) {
        bool ok = false;
        const int v = l[i].toInt(&ok);
        // FindParam has to know all nine brush ids, as def is used here without a null test.
        const ParamDef* def = FindParam(ids[i]);
        if (!ok || v < def->minValue || v > def->maxValue) return false;
        *fields[i] = v;
      }
      for (QDomElement s = e.firstChildElement(QStringLiteral("Stroke")); !s.isNull();
           s = s.nextSiblingElement(QStringLiteral("Stroke"))) {
        BrushStroke stroke;
        double radius = 0, hardness = 0, flow = 0;
        int erase = 0;
        if (!Points(s, stroke.points) || !Real(s, "radius", radius, 0.01, 1e5) ||
            !Real(s, "hardness", hardness, 0, 1) || !Real(s, "flow", flow, 0, 1) || !Int(s, "erase", erase, 0, 1))
          return false;
        stroke.radius = float(radius);
        stroke.hardness = float(hardness);
        stroke.flow = float(flow);
        stroke.erase = erase == 1;
        b.strokes.push_back(std::move(stroke));
      }
      out.data = b;
      return true;
    }
    // An unknown kind fails the load instead of being skipped, because dropping a step would shift
    // the ones that undoDepth counts.
    return false;
  }

 private:
  std::vector<QByteArray> m_side;
  std::vector<bool> m_taken;
};

bool Box(const QString& text, QRectF& out) {
  if (text.isEmpty()) {
    out = QRectF();
    return true;
  }
  const QStringList p = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (p.size() != 4) return false;
  double v[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    v[i] = p[i].toDouble(&ok);
    if (!ok || !std::isfinite(v[i]) || std::abs(v[i]) > 100) return false;
  }
  out = QRectF(v[0], v[1], v[2], v[3]);
  return true;
}

// Reads back what WriteCommon wrote, for a state and a pack alike. On false, state and steps may
// be half filled, so both callers pass locals.
bool ReadCommon(const QDomElement& root, Reader& reader, EditorState& state, int& undoDepth,
                std::vector<HistoryStep>& steps) {
  const QDomElement source = root.firstChildElement(QStringLiteral("Source"));
  if (source.isNull()) return false;
  state.sourcePath = source.attribute(QStringLiteral("path"));
  bool ok1 = false, ok2 = false;
  state.fingerprint.size = source.attribute(QStringLiteral("size")).toLongLong(&ok1);
  state.fingerprint.modifiedMs = source.attribute(QStringLiteral("modified")).toLongLong(&ok2);
  state.fingerprint.headHash = source.attribute(QStringLiteral("head")).toLatin1();
  if (!ok1 || !ok2 || state.sourcePath.isEmpty()) return false;
  // Without a Background element the text is empty and holds no pairs, which Values refuses, so
  // the element is required.
  if (!Reader::Values(root.firstChildElement(QStringLiteral("Background")).attribute(QStringLiteral("values")),
                      state.values))
    return false;
  const QDomElement history = root.firstChildElement(QStringLiteral("History"));
  if (history.isNull() || !reader.Int(history, "undoDepth", undoDepth, 0, 1'000'000)) return false;
  for (QDomElement e = history.firstChildElement(QStringLiteral("Step")); !e.isNull();
       e = e.nextSiblingElement(QStringLiteral("Step"))) {
    HistoryStep step;
    if (!reader.Step(e, step)) return false;
    steps.push_back(std::move(step));
  }
  // The depth splits the step list by iterator arithmetic in Load, so it may not exceed the list:
  // a depth of 3 with two Step elements is refused.
  if (undoDepth > int(steps.size())) return false;
  const QDomElement marks = root.firstChildElement(QStringLiteral("Watermarks"));
  // Without a Watermarks element state.watermarks keeps its initial values. Inside it, a missing
  // Text or Image passes as empty XML with an empty box.
  if (!marks.isNull()) {
    double keep = 1, proportions = 0;
    if (!reader.Real(marks, "keepSizes", keep, -1e6, 1e6) || !reader.Real(marks, "proportions", proportions, 0, 1e6))
      return false;
    state.watermarks.keepSizes = keep;
    state.watermarks.textProportions = proportions;
    const QDomElement text = marks.firstChildElement(QStringLiteral("Text"));
    const QDomElement image = marks.firstChildElement(QStringLiteral("Image"));
    state.watermarks.textXml = text.text();
    state.watermarks.imageXml = image.text();
    if (!Box(text.attribute(QStringLiteral("box")), state.watermarks.textBox) ||
        !Box(image.attribute(QStringLiteral("box")), state.watermarks.imageBox))
      return false;
  }
  return true;
}

// Our deepest element, a stroke, is four levels down. QDom frees its tree by recursion, one call per level, and
// reads more slowly the deeper it goes: a state nested 200 000 deep overflowed the stack, 20 000 deep took seconds.
constexpr int MaxNesting = 16;

// Goes through the tokens with a counter instead of building a tree, so deep input costs no
// recursion here. The root counts as 1: with a limit of 16 a 16th level passes and a 17th stops
// the scan.
bool NestedWithin(const QByteArray& bytes, int maxDepth) {
  QXmlStreamReader reader(bytes);
  int depth = 0;
  while (!reader.atEnd()) {
    const QXmlStreamReader::TokenType token = reader.readNext();
    if (token == QXmlStreamReader::StartElement && ++depth > maxDepth) return false;
    if (token == QXmlStreamReader::EndElement) --depth;
  }
  return true;  // malformed text is the document reader's to refuse
}

bool ReadDocument(const QString& path, const QString& rootName, QDomDocument& doc) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() > MaxStoredFileBytes) return false;
  const QByteArray bytes = file.readAll();
  // The nesting check has to come first, because setContent builds the whole tree.
  if (!NestedWithin(bytes, MaxNesting) || !doc.setContent(bytes)) return false;
  const QDomElement root = doc.documentElement();
  // The root name tells a state from a pack, so neither loads as the other. A version other than
  // "1" is refused.
  return root.tagName() == rootName && root.attribute(QStringLiteral("version")) == QLatin1String("1");
}

}  // namespace

QString PackPath(const QString& statePath) {
  return Stem(statePath, QStringLiteral(".xml")) + QStringLiteral(".vekpack");
}

// State and pack of one edit lead to the same side file: "a.xml" and "a.vekpack" both give
// "a.iwe".
QString SidePath(const QString& path) {
  if (path.endsWith(QLatin1String(".vekpack"), Qt::CaseInsensitive))
    return Stem(path, QStringLiteral(".vekpack")) + QStringLiteral(".iwe");
  return Stem(path, QStringLiteral(".xml")) + QStringLiteral(".iwe");
}

bool Save(const QString& statePath, const EditorState& state) {
  SideWriter side;
  std::vector<const HistoryStep*> all, applied;
  for (const HistoryStep& s : state.applied) {
    all.push_back(&s);
    applied.push_back(&s);
  }
  // undone holds the next step to redo last, so it is walked backwards to put all steps in
  // timeline order. With applied A, B and undone D, C the file holds A, B, C, D and an undoDepth
  // of 2.
  for (auto it = state.undone.rbegin(); it != state.undone.rend(); ++it) all.push_back(&*it);

  QByteArray stateBytes;
  {
    QXmlStreamWriter xml(&stateBytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("VekEditorState"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
    WriteCommon(xml, state, all, int(state.applied.size()), side);
    xml.writeStartElement(QStringLiteral("Settings"));
    xml.writeAttribute(QStringLiteral("pickRegime"), QString::number(state.pickRegime));
    xml.writeAttribute(QStringLiteral("pickArea"), QString::number(state.pickArea));
    xml.writeEndElement();
    // Without a zoom there is no View element, and a centre set on its own is not saved.
    if (state.zoom) {
      xml.writeStartElement(QStringLiteral("View"));
      xml.writeAttribute(QStringLiteral("zoom"), Number(*state.zoom));
      xml.writeAttribute(QStringLiteral("centerX"), Number(state.centerX.value_or(0)));
      xml.writeAttribute(QStringLiteral("centerY"), Number(state.centerY.value_or(0)));
      xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
  }
  // The pack's strokes live in the same side file: its point references are those of the applied steps, which
  // come first in both.
  QByteArray packBytes;
  {
    // packSide serves to number the strokes; its blobs are never written. If the applied steps
    // have five strokes, both writers give them 0 to 4, and the undone ones go on from 5 in side
    // alone.
    SideWriter packSide;
    QXmlStreamWriter xml(&packBytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("VekEditPack"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
    WriteCommon(xml, state, applied, int(state.applied.size()), packSide);
    xml.writeEndElement();
    xml.writeEndDocument();
  }
  // The side file goes first because both XML files refer into it. A failed write stops the chain,
  // so the state is not replaced unless its point lists were written, and the result is true only
  // when all three writes succeeded.
  return WriteFileAtomically(SidePath(statePath), side.Bytes()) && WriteFileAtomically(statePath, stateBytes) &&
         WriteFileAtomically(PackPath(statePath), packBytes);
}

bool Load(const QString& statePath, EditorState& state) {
  QDomDocument doc;
  std::vector<QByteArray> side;
  if (!ReadDocument(statePath, QStringLiteral("VekEditorState"), doc) || !ReadSide(SidePath(statePath), side))
    return false;
  Reader reader(std::move(side));
  EditorState loaded;
  int undoDepth = 0;
  std::vector<HistoryStep> steps;
  const QDomElement root = doc.documentElement();
  if (!ReadCommon(root, reader, loaded, undoDepth, steps)) return false;
  const QDomElement settings = root.firstChildElement(QStringLiteral("Settings"));
  // Settings and View may each be missing, but one that is present must have all its attributes in
  // range.
  if (!settings.isNull() && (!reader.Int(settings, "pickRegime", loaded.pickRegime, 0, 1) ||
                             !reader.Int(settings, "pickArea", loaded.pickArea, 1, 9)))
    return false;
  const QDomElement view = root.firstChildElement(QStringLiteral("View"));
  if (!view.isNull()) {
    double zoom = 0, cx = 0, cy = 0;
    if (!reader.Real(view, "zoom", zoom, -1, 100) || !reader.Real(view, "centerX", cx, -1e6, 1e6) ||
        !reader.Real(view, "centerY", cy, -1e6, 1e6))
      return false;
    loaded.zoom = zoom;
    loaded.centerX = cx;
    loaded.centerY = cy;
  }
  // The first undoDepth steps are moved out here and the loop below takes the others, so no step
  // is moved from twice.
  loaded.applied.assign(std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.begin() + undoDepth));
  // Runs from the end and stops before the applied steps, which undoes the reversal in Save: A, B,
  // C, D with a depth of 2 gives undone D, C, and C is again the next to redo.
  for (auto it = steps.rbegin(); it != steps.rend() - undoDepth; ++it) loaded.undone.push_back(std::move(*it));
  state = std::move(loaded);
  return true;
}

// A pack has no undone steps, settings or view, so on success those fields of the caller's state
// are replaced by the initial values of EditorState.
bool LoadPack(const QString& packPath, EditorState& state) {
  QDomDocument doc;
  std::vector<QByteArray> side;
  if (!ReadDocument(packPath, QStringLiteral("VekEditPack"), doc) || !ReadSide(SidePath(packPath), side)) return false;
  Reader reader(std::move(side));
  EditorState loaded;
  int undoDepth = 0;
  std::vector<HistoryStep> steps;
  // Save puts just the applied steps into a pack, so the depth must equal the number of steps;
  // anything less is refused.
  if (!ReadCommon(doc.documentElement(), reader, loaded, undoDepth, steps) || undoDepth != int(steps.size()))
    return false;
  loaded.applied = std::move(steps);
  state = std::move(loaded);
  return true;
}

}  // namespace vek::editor::EditStateFile
