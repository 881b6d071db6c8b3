#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

class QThread;
struct TJIXTBItem;

// Makes the thumbnails of the entries the browser queues, one at a time, on a thread of its own. The queue and
// the cell size belong to the GUI thread's calls; the worker decodes off it and hands each finished thumbnail
// back by a queued call, so it never waits for the GUI thread and stopping it never blocks on a worker that
// waits for the GUI thread.
//
// The worker takes the head of the queue and goes on with the next entry while the GUI thread stores the
// result, so a busy GUI thread never holds up decoding. An entry being worked on counts as queued; a result whose
// entry was removed meanwhile (or the queue cleared) is dropped. While the worker reads an entry (only the host's load
// handler and the picture it supplies), removing that entry waits for it, so the browser may free an entry as
// soon as RemoveItem returns.
class TJIXThumbTread : public QObject {
  Q_OBJECT
 public:
  explicit TJIXThumbTread(QObject* parent = nullptr);
  ~TJIXThumbTread() override;

  // Queues a file entry whose path has one of the loader's extensions, once.
  void AddItem(TJIXTBItem* entry);
  void RemoveItem(TJIXTBItem* entry);
  void DeleteAt(int index);
  void Clear();
  int QueueCount() const;
  bool Contains(const TJIXTBItem* entry) const;

  void SetCellSize(int width, int height);
  QSize CellSize() const;

  // Ends the worker and waits for it; the queue is then cleared. Called by the destructor too.
  void Stop();

  // Runs on the worker thread: the host may set entry->SourceImage to a picture it decoded itself. It must not
  // touch windows.
  std::function<void(QObject* sender, const QString& fileName, TJIXTBItem* entry)> OnLoadSourceImage;
  // Runs on the GUI thread after every pass that ended with a stored thumbnail or a dropped entry.
  std::function<void()> OnRepaint;

  // The fitted size of a w x h picture in the cell, aspect kept, halves rounded to the even neighbour.
  static QSize FitSize(int width, int height, int cellWidth, int cellHeight);

 private:
  struct Result {
    TJIXTBItem* entry = nullptr;
    quint64 serial = 0;
    QImage thumbnail;
    QSize source;
  };
  void Run();
  bool DecodePass(TJIXTBItem* entry, const QString& path, QSize cell, Result& result);
  void Store(const Result& result);
  bool InFlightLocked(const TJIXTBItem* entry) const;
  void DropInFlightLocked(const TJIXTBItem* entry);
  static QImage CellThumbnail(const QImage& picture, QSize cell);

  // Standard rather than Qt's: QWaitCondition gives the mutex up and takes it back inside Qt, where the thread
  // checker of our test builds cannot see it, and would report every hand-over between the two threads.
  mutable std::mutex m_mutex;  // guards everything below
  std::condition_variable m_wake;
  std::deque<std::pair<TJIXTBItem*, QString>> m_queue;
  std::vector<std::pair<TJIXTBItem*, quint64>> m_inFlight;  // taken by the worker, result not yet stored
  quint64 m_serial = 0;
  TJIXTBItem* m_reading = nullptr;  // the entry the worker reads right now
  QSize m_cell{40, 40};
  bool m_stop = false;
  QThread* m_thread = nullptr;
};
