#include "externals/imaging/codecs/XmpRegions.h"

#include <QRectF>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace vek {
namespace {

// Field path inside a list item ("/mwg-rs:Area/stArea:x") to its text.
using Fields = std::map<std::string, std::string>;

// A coordinate space of the regions: relative to the picture's size, or in its pixels.
struct Space {
  QTransform map;
  QRectF bounds;
  double lengthScale = 1.0;  // how a length along the width changes

  // The box around the moved rectangle, clipped to the picture; none when nothing of it is left.
  std::optional<QRectF> Box(const QRectF& rect) const {
    const QRectF moved = map.mapRect(rect) & bounds;
    const double least = 1e-6 * std::max(bounds.width(), bounds.height());
    if (moved.width() <= least || moved.height() <= least) return std::nullopt;
    return moved;
  }
  std::optional<QPointF> Point(QPointF point) const {
    const QPointF moved = map.map(point);
    if (moved.x() < bounds.left() || moved.y() < bounds.top() || moved.x() > bounds.right() ||
        moved.y() > bounds.bottom())
      return std::nullopt;
    return moved;
  }
};

struct Spaces {
  Space relative;
  Space pixels;
};

bool StartsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

// The key lies in the property `whole` or below it.
bool IsUnder(const std::string& key, const std::string& whole) {
  return StartsWith(key, whole) && (key.size() == whole.size() || key[whole.size()] == '/' || key[whole.size()] == '[');
}

// The 1-based index of an item key of the array `prefix` ("...List[") and the path after it.
std::optional<std::pair<int, std::string>> ItemOf(const std::string& key, const std::string& prefix) {
  if (!StartsWith(key, prefix)) return std::nullopt;
  const size_t close = key.find(']', prefix.size());
  if (close == std::string::npos) return std::nullopt;
  bool ok = false;
  const int index = QString::fromStdString(key.substr(prefix.size(), close - prefix.size())).toInt(&ok);
  if (!ok) return std::nullopt;
  return std::make_pair(index, key.substr(close + 1));
}

std::optional<double> NumberOf(const Fields& item, const std::string& field) {
  auto it = item.find(field);
  if (it == item.end()) return std::nullopt;
  bool ok = false;
  const double value = QString::fromStdString(it->second).trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string Decimal(double value) {
  QString text = QString::number(value, 'f', 6);
  while (text.endsWith(QLatin1Char('0'))) text.chop(1);
  if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  return text == QLatin1String("-0") ? "0" : text.toStdString();
}

// The working group's areas: centre and size relative to the picture; a point, or a circle of diameter d, without
// a size.
bool MoveWorkingGroupArea(const Fields& item, Fields& updates, const Spaces& spaces) {
  const std::string area = "/mwg-rs:Area/stArea:";
  auto unit = item.find(area + "unit");
  if (unit != item.end() && unit->second != "normalized") return true;
  const auto x = NumberOf(item, area + "x"), y = NumberOf(item, area + "y");
  if (!x || !y) return true;
  const auto w = NumberOf(item, area + "w"), h = NumberOf(item, area + "h");
  if (w && h) {
    const auto box = spaces.relative.Box(QRectF(*x - *w / 2, *y - *h / 2, *w, *h));
    if (!box) return false;
    updates[area + "x"] = Decimal(box->center().x());
    updates[area + "y"] = Decimal(box->center().y());
    updates[area + "w"] = Decimal(box->width());
    updates[area + "h"] = Decimal(box->height());
    return true;
  }
  const auto centre = spaces.relative.Point(QPointF(*x, *y));
  if (!centre) return false;
  updates[area + "x"] = Decimal(centre->x());
  updates[area + "y"] = Decimal(centre->y());
  if (const auto d = NumberOf(item, area + "d")) updates[area + "d"] = Decimal(*d * spaces.relative.lengthScale);
  return true;
}

// MP regions: "x, y, w, h" from the top-left, relative to the picture. A person named without a rectangle stays.
bool MoveMpRectangle(const Fields& item, Fields& updates, const Spaces& spaces) {
  const std::string field = "/MPReg:Rectangle";
  auto it = item.find(field);
  if (it == item.end()) return true;
  const QStringList parts = QString::fromStdString(it->second).split(QLatin1Char(','));
  if (parts.size() != 4) return true;
  double v[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    v[i] = parts[i].trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v[i])) return true;
  }
  const auto box = spaces.relative.Box(QRectF(v[0], v[1], v[2], v[3]));
  if (!box) return false;
  updates[field] = Decimal(box->x()) + ", " + Decimal(box->y()) + ", " + Decimal(box->width()) + ", " +
                   Decimal(box->height());
  return true;
}

// IPTC image regions: a rectangle from its top-left, a circle by centre and radius, or a polygon, relative to the
// picture or in its pixels.
bool MoveIptcBoundary(const Fields& item, Fields& updates, const Spaces& spaces) {
  const std::string boundary = "/Iptc4xmpExt:RegionBoundary/Iptc4xmpExt:";
  auto unit = item.find(boundary + "rbUnit");
  auto shape = item.find(boundary + "rbShape");
  if (unit == item.end() || shape == item.end()) return true;
  if (unit->second != "relative" && unit->second != "pixel") return true;
  const Space& space = unit->second == "relative" ? spaces.relative : spaces.pixels;
  // Pixels are whole numbers; relative values keep their fraction.
  const auto text = [&](double value) { return unit->second == "pixel" ? Decimal(std::round(value)) : Decimal(value); };
  const auto x = NumberOf(item, boundary + "rbX"), y = NumberOf(item, boundary + "rbY");
  if (shape->second == "rectangle") {
    const auto w = NumberOf(item, boundary + "rbW"), h = NumberOf(item, boundary + "rbH");
    if (!x || !y || !w || !h) return true;
    const auto box = space.Box(QRectF(*x, *y, *w, *h));
    if (!box) return false;
    updates[boundary + "rbX"] = text(box->x());
    updates[boundary + "rbY"] = text(box->y());
    updates[boundary + "rbW"] = text(box->width());
    updates[boundary + "rbH"] = text(box->height());
    return true;
  }
  if (shape->second == "circle") {
    const auto rx = NumberOf(item, boundary + "rbRx");
    if (!x || !y || !rx) return true;
    const auto centre = space.Point(QPointF(*x, *y));
    if (!centre) return false;
    updates[boundary + "rbX"] = text(centre->x());
    updates[boundary + "rbY"] = text(centre->y());
    updates[boundary + "rbRx"] = text(*rx * space.lengthScale);
    return true;
  }
  if (shape->second != "polygon") return true;
  // Each corner is moved and held inside the picture; a polygon pressed flat against an edge goes.
  double left = 0, top = 0, right = 0, bottom = 0;
  int corners = 0;
  for (;; ++corners) {
    const std::string vertex = boundary + "rbVertices[" + std::to_string(corners + 1) + "]/Iptc4xmpExt:";
    const auto vx = NumberOf(item, vertex + "rbX"), vy = NumberOf(item, vertex + "rbY");
    if (!vx || !vy) break;
    const QPointF moved = space.map.map(QPointF(*vx, *vy));
    const double hx = std::clamp(moved.x(), space.bounds.left(), space.bounds.right());
    const double hy = std::clamp(moved.y(), space.bounds.top(), space.bounds.bottom());
    left = corners ? std::min(left, hx) : hx, right = corners ? std::max(right, hx) : hx;
    top = corners ? std::min(top, hy) : hy, bottom = corners ? std::max(bottom, hy) : hy;
    updates[vertex + "rbX"] = text(hx);
    updates[vertex + "rbY"] = text(hy);
  }
  return corners == 0 || (right > left && bottom > top);
}

using MoveItem = std::function<bool(const Fields&, Fields&, const Spaces&)>;

// Moves the items of the array `list`; the kept ones are numbered again from 1 (an XMP array has no gaps), and
// when none is left the property `whole` that holds the array goes with everything in it.
void MoveList(Exiv2::XmpData& xmp, const std::string& whole, const std::string& list, const MoveItem& move,
              const Spaces& spaces) {
  const std::string prefix = list + "[";
  std::map<int, Fields> items;
  for (const auto& datum : xmp)
    if (const auto item = ItemOf(datum.key(), prefix)) items[item->first][item->second] = datum.toString();
  if (items.empty()) return;
  std::map<int, int> renumbered;
  std::map<int, Fields> updates;
  for (const auto& [index, fields] : items)
    if (move(fields, updates[index], spaces)) renumbered[index] = int(renumbered.size()) + 1;
  Exiv2::XmpData out;
  for (const auto& datum : xmp) {
    const std::string key = datum.key();
    if (renumbered.empty() && IsUnder(key, whole)) continue;
    const auto item = ItemOf(key, prefix);
    if (!item) {
      out.add(datum);
      continue;
    }
    auto index = renumbered.find(item->first);
    if (index == renumbered.end()) continue;
    const Exiv2::XmpKey moved(prefix + std::to_string(index->second) + "]" + item->second);
    const auto& changed = updates[item->first];
    auto update = changed.find(item->second);
    if (update == changed.end()) {
      out.add(moved, &datum.value());
    } else {
      const Exiv2::XmpTextValue value(update->second);
      out.add(moved, &value);
    }
  }
  xmp = out;
}

void SetIfPresent(Exiv2::XmpData& xmp, const char* key, const std::string& value) {
  auto it = xmp.findKey(Exiv2::XmpKey(key));
  if (it != xmp.end()) it->setValue(value);
}

}  // namespace

void MoveXmpRegions(Exiv2::XmpData& xmp, const PictureGeometry& geometry, QSize after) {
  const QSize before = geometry.before;
  if (before.isEmpty() || after.isEmpty() || (geometry.map.isIdentity() && before == after)) return;
  Spaces spaces;
  spaces.pixels.map = geometry.map;
  spaces.pixels.bounds = QRectF(0, 0, after.width(), after.height());
  spaces.pixels.lengthScale = std::sqrt(std::abs(geometry.map.determinant()));
  spaces.relative.map = QTransform::fromScale(before.width(), before.height()) * geometry.map *
                        QTransform::fromScale(1.0 / after.width(), 1.0 / after.height());
  spaces.relative.bounds = QRectF(0, 0, 1, 1);
  spaces.relative.lengthScale = spaces.pixels.lengthScale * before.width() / after.width();

  // A list exiv2 cannot rebuild stays as it was: the save's other records are not given up for it.
  const auto guarded = [&](const std::function<void()>& move) {
    try {
      move();
    } catch (...) {
    }
  };
  guarded([&] {
    MoveList(xmp, "Xmp.mwg-rs.Regions", "Xmp.mwg-rs.Regions/mwg-rs:RegionList", MoveWorkingGroupArea, spaces);
    SetIfPresent(xmp, "Xmp.mwg-rs.Regions/mwg-rs:AppliedToDimensions/stDim:w", std::to_string(after.width()));
    SetIfPresent(xmp, "Xmp.mwg-rs.Regions/mwg-rs:AppliedToDimensions/stDim:h", std::to_string(after.height()));
  });
  guarded([&] { MoveList(xmp, "Xmp.MP.RegionInfo", "Xmp.MP.RegionInfo/MPRI:Regions", MoveMpRectangle, spaces); });
  guarded([&] { MoveList(xmp, "Xmp.iptcExt.ImageRegion", "Xmp.iptcExt.ImageRegion", MoveIptcBoundary, spaces); });
}

}  // namespace vek
