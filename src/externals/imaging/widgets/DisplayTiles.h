#pragma once

#include "externals/imaging/core/StageRenderer.h"
#include "externals/imaging/core/WatermarkSet.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <vector>

namespace vek::editor {

// Full-resolution tiles of the edited picture for a view zoomed to 100 % and more, while the editor's own
// full-resolution render is not there yet. Tiles are rendered on a thread of their own (each render spreads over
// the pixel pool; the renders of one request share one preparation), only those asked for and not done yet, so
// panning renders just what comes into view. Tiles belong to one content (the editor's content serial); a new
// content makes the running work stop and the older tiles serve only as stand-ins until theirs arrive. Everything
// but the rendering runs on the GUI thread.
class DisplayTiles : public QObject {
  Q_OBJECT
 public:
  static constexpr int kSide = 256;

  struct Content {
    quint64 serial = 0;
    RenderSources sources;  // full resolution
    WatermarkSet watermarks;
    QSize frame;
  };

  explicit DisplayTiles(QObject* parent = nullptr);
  ~DisplayTiles() override;

  // The tile at (column, row): of the content `serial`, or else (with `stale` set) one of an earlier content of
  // the same stage picture; null when there is neither.
  const QImage* Find(QPoint index, quint64 serial, const StageImage* stage, bool* stale);
  // Starts the tiles of `indices` that are neither done nor under way for the content; the first are done first.
  void Request(const std::vector<QPoint>& indices, const Content& content);
  // Stops the work under way and waits for it (the stage's pixels are about to change).
  void CancelAndWait();
  void Clear();
  // Lets go of every tile and of the work under way without waiting for it (the full render has arrived).
  void Drop();
  bool IsEmpty() const { return m_tiles.isEmpty() && m_underWay.isEmpty(); }
  // Tests render in Request itself.
  void SetSynchronous(bool synchronous) { m_synchronous = synchronous; }
  // Tiles asked for and not delivered yet.
  bool IsWorking() const { return !m_underWay.isEmpty(); }
  // Tiles rendered so far (each tile counted once per render).
  int RenderedCount() const { return m_rendered; }
  static QRect TileRect(QPoint index, QSize frame);

 signals:
  // New tiles cover this part of the frame.
  void TilesReady(const QRect& frameArea);

 private:
  struct Entry {
    QImage image;
    quint64 serial = 0;
    std::weak_ptr<StageImage> stage;
    quint64 lastUse = 0;
  };
  struct Group {
    QRect frameArea;
    std::vector<QPoint> tiles;
  };
  static std::vector<Group> Groups(const std::vector<QPoint>& tiles, QSize frame);
  static std::vector<std::pair<QPoint, QImage>> RenderGroup(const Group& group, const Content& content,
                                                            const StageRenderer::Prepared& prepared,
                                                            const std::atomic<bool>* cancel);
  void Deliver(quint64 serial, const std::shared_ptr<StageImage>& stage,
               const std::vector<std::pair<QPoint, QImage>>& tiles, const QRect& area);
  void Evict();
  static qint64 Key(QPoint index) { return (qint64(index.y()) << 32) | quint32(index.x()); }

  QThreadPool m_pool;
  std::shared_ptr<std::atomic<bool>> m_cancel;
  quint64 m_serial = 0;              // the content of the work under way
  QSet<qint64> m_underWay;           // tiles asked for under m_serial
  QHash<qint64, Entry> m_tiles;
  quint64 m_useClock = 0;
  int m_rendered = 0;
  bool m_synchronous = false;
};

}  // namespace vek::editor
