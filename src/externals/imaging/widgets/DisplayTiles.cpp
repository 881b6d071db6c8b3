/*
 * Keeps a cache of rendered display tiles and fills it in the background. Request filters out
 * tiles that are current or under way, bundles the rest into groups and renders them on a
 * one-thread pool; finished groups return through the event queue to Deliver, which stores them,
 * evicts old ones and emits TilesReady. The serial identifies the content a tile was made for, and
 * the shared cancel flag stops work for content that has been replaced. The cache and its
 * bookkeeping are touched only outside the worker job.
 */
#include "externals/imaging/widgets/DisplayTiles.h"

#include "externals/imaging/core/RenderController.h"
#include "externals/imaging/core/WatermarkPainter.h"
#include "platform/ThreadHandOver.h"

#include <algorithm>

namespace vek::editor {

namespace {
// About 48 MB of tiles: two screens' worth at 100 %.
constexpr int kCapacity = 192;
}

DisplayTiles::DisplayTiles(QObject* parent) : QObject(parent) { m_pool.setMaxThreadCount(1); }

// The worker job captures this, so it must have ended before the members go away.
DisplayTiles::~DisplayTiles() { CancelAndWait(); }

// Tiles at the right and bottom edges are cut to the frame; an index wholly outside it gives an
// empty rectangle, which Request uses to skip it.
QRect DisplayTiles::TileRect(QPoint index, QSize frame) {
  return QRect(index.x() * kSide, index.y() * kSide, kSide, kSide) & QRect(QPoint(), frame);
}

const QImage* DisplayTiles::Find(QPoint index, quint64 serial, const StageImage* stage, bool* stale) {
  auto it = m_tiles.find(Key(index));
  if (it == m_tiles.end()) return nullptr;
  const bool current = it->serial == serial;
  // An outdated tile is still handed out, marked stale, while it comes from the same stage image.
  // The returned pointer refers into the cache, so it must not be kept across a later delivery or
  // clearing.
  if (!current && it->stage.lock().get() != stage) return nullptr;
  if (stale) *stale = !current;
  it->lastUse = ++m_useClock;
  return &it->image;
}

std::vector<DisplayTiles::Group> DisplayTiles::Groups(const std::vector<QPoint>& tiles, QSize frame) {
  std::vector<Group> groups;
  if (tiles.empty()) return groups;
  QRect box;
  for (const QPoint& t : tiles) box |= QRect(t, QSize(1, 1));
  auto area = [frame](const std::vector<QPoint>& members) {
    QRect r;
    for (const QPoint& t : members) r |= TileRect(t, frame);
    return r;
  };
  // One render when the missing tiles nearly fill their bounding box (the brush masks and maps are built once per
  // render); otherwise one per run of neighbours in a row, so that tiles already there are not drawn again.
  if (int(tiles.size()) * 10 >= box.width() * box.height() * 7) {
    groups.push_back({area(tiles), tiles});
    return groups;
  }
  std::vector<QPoint> sorted = tiles;
  std::sort(sorted.begin(), sorted.end(), [](QPoint a, QPoint b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); });
  std::vector<QPoint> run;
  for (const QPoint& t : sorted) {
    // Sorted by row and then column, a run ends at a new row or a gap: columns 1, 2 and 4 of one
    // row become two groups.
    if (!run.empty() && (t.y() != run.back().y() || t.x() != run.back().x() + 1)) {
      groups.push_back({area(run), run});
      run.clear();
    }
    run.push_back(t);
  }
  groups.push_back({area(run), run});
  return groups;
}

std::vector<std::pair<QPoint, QImage>> DisplayTiles::RenderGroup(const Group& group, const Content& content,
                                                                 const StageRenderer::Prepared& prepared,
                                                                 const std::atomic<bool>* cancel) {
  std::vector<std::pair<QPoint, QImage>> out;
  const QRect a = group.frameArea;
  cv::Mat pixels;
  if (a.isEmpty() ||
      !prepared.Run(cv::Rect(a.x(), a.y(), a.width(), a.height()), OutputDepth::Bgra8, pixels, cancel))
    return out;
  QImage image = ImageFromBgra(pixels);
  // Watermarks are painted on the whole group before it is cut up, so one that crosses tile
  // borders needs no separate pass per tile.
  WatermarkPainter::PaintRegion(image, content.watermarks, QSizeF(content.frame), QRectF(a));
  for (const QPoint& t : group.tiles) {
    const QRect r = TileRect(t, content.frame);
    // Tile rectangles are in frame coordinates and the image starts at the group's corner, hence
    // the shift. copy() gives each tile its own pixels, so a cached tile does not hold on to the
    // whole group's image.
    out.emplace_back(t, image.copy(r.translated(-a.topLeft())));
  }
  return out;
}

void DisplayTiles::Request(const std::vector<QPoint>& indices, const Content& content) {
  if (!content.sources.stage || content.frame.isEmpty()) return;
  if (content.serial != m_serial || !m_cancel) {
    if (m_cancel) m_cancel->store(true);
    // A new flag is made instead of resetting the old one, because a job still running holds the
    // old flag and would carry on if it were cleared.
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    m_serial = content.serial;
    m_underWay.clear();
  }
  std::vector<QPoint> wanted;
  for (const QPoint& t : indices) {
    if (TileRect(t, content.frame).isEmpty() || m_underWay.contains(Key(t))) continue;
    auto it = m_tiles.constFind(Key(t));
    if (it != m_tiles.constEnd() && it->serial == content.serial) continue;
    wanted.push_back(t);
    // Marked before rendering starts, so that a repeated request for the same content does not
    // queue the tile twice.
    m_underWay.insert(Key(t));
  }
  const std::vector<Group> groups = Groups(wanted, content.frame);
  if (groups.empty()) return;
  const std::shared_ptr<StageImage> stage = content.sources.stage;
  // In this mode everything is rendered and delivered before Request returns, so TilesReady is
  // emitted from within the call.
  if (m_synchronous) {
    StageRenderer::Prepared prepared;
    if (!prepared.Prepare(content.sources, m_cancel.get())) return;
    for (const Group& group : groups)
      Deliver(content.serial, stage, RenderGroup(group, content, prepared, m_cancel.get()), group.frameArea);
    return;
  }
  // One job for the request: its groups share one preparation (tables, maps and the brushes' masks at full
  // resolution), each group delivered as soon as it is done.
  auto cancel = m_cancel;
  const quint64 serial = content.serial;
  ThreadHandOver::Start(m_pool, [this, groups, content, cancel, serial, stage] {
    if (cancel->load()) return;
    StageRenderer::Prepared prepared;
    if (!prepared.Prepare(content.sources, cancel.get())) return;
    for (const Group& group : groups) {
      auto tiles = RenderGroup(group, content, prepared, cancel.get());
      if (cancel->load()) return;
      if (tiles.empty()) continue;
      ThreadHandOver::Publish(tiles.data());
      // The queued call runs Deliver on this object's thread, which is why the cache needs no
      // lock. The tiles are moved into the call, so they outlive the job's loop.
      QMetaObject::invokeMethod(
          this,
          [this, serial, stage, tiles = std::move(tiles), area = group.frameArea] {
            ThreadHandOver::Receive(tiles.data());
            Deliver(serial, stage, tiles, area);
          },
          Qt::QueuedConnection);
    }
  });
}

void DisplayTiles::Deliver(quint64 serial, const std::shared_ptr<StageImage>& stage,
                           const std::vector<std::pair<QPoint, QImage>>& tiles, const QRect& area) {
  // Work for a content that has been replaced since is of no use.
  if (serial != m_serial || tiles.empty()) return;
  for (const auto& [index, image] : tiles) {
    Entry& e = m_tiles[Key(index)];
    e.image = image;
    e.serial = serial;
    e.stage = stage;
    e.lastUse = ++m_useClock;
    m_underWay.remove(Key(index));
    ++m_rendered;
  }
  Evict();
  emit TilesReady(area);
}

void DisplayTiles::Evict() {
  if (m_tiles.size() <= kCapacity) return;
  std::vector<std::pair<quint64, qint64>> byUse;
  for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it) byUse.emplace_back(it->lastUse, it.key());
  std::sort(byUse.begin(), byUse.end());
  // The list is sorted with the least recently used first, so the front goes: with 200 tiles and a
  // capacity of 192, the first 8 are removed.
  for (size_t i = 0; i + kCapacity < byUse.size(); ++i) m_tiles.remove(byUse[i].second);
}

void DisplayTiles::CancelAndWait() {
  if (m_cancel) m_cancel->store(true);
  m_pool.waitForDone();
  m_cancel.reset();
  m_underWay.clear();
}

// Unlike Clear, this does not wait for a running job. The job holds its own reference to the flag,
// so it still sees the cancellation after m_cancel is reset.
void DisplayTiles::Drop() {
  if (m_cancel) m_cancel->store(true);
  m_cancel.reset();
  m_serial = 0;  // deliveries already on their way find no content to join
  m_underWay.clear();
  m_tiles.clear();
}

void DisplayTiles::Clear() {
  CancelAndWait();
  m_tiles.clear();
}

}  // namespace vek::editor
