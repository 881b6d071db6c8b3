/*
 * Decodes thumbnails on a low-priority thread and passes them back through the event loop. AddItem
 * filters and queues an entry, Run moves the queue's head to m_inFlight with a fresh serial and
 * decodes it with the mutex released, and Store writes the result into the entry only while that
 * pair of entry and serial is still listed. RemoveItem and Clear cancel work by erasing the pair.
 * m_wake serves both directions: it wakes the worker for new work and the callers waiting for
 * m_reading to change.
 */
#include "controls/files/TJIXThumbTread.h"

#include "controls/files/TJIXSpecialAssotiation.h"
#include "controls/files/TJIXTBItem.h"
#include "externals/imaging/codecs/Thumbnailer.h"
#include "platform/shellnamespace/ShellFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cmath>

TJIXThumbTread::TJIXThumbTread(QObject* parent) : QObject(parent) {
  m_thread = QThread::create([this] { Run(); });
  m_thread->setObjectName(QStringLiteral("TJIXThumbTread"));
  // Lowest rather than idle: an idle-class thread gets nothing at all while any other work keeps the CPUs busy.
  m_thread->start(QThread::LowestPriority);
}

TJIXThumbTread::~TJIXThumbTread() {
  Stop();
  delete m_thread;
}

void TJIXThumbTread::Stop() {
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
    m_wake.notify_all();
  }
  // Joined without the mutex, which the worker needs in order to see m_stop and leave Run.
  m_thread->wait();
  std::lock_guard lock(m_mutex);
  m_queue.clear();
  m_inFlight.clear();  // results still on their way are dropped
}

void TJIXThumbTread::AddItem(TJIXTBItem* entry) {
  if (!entry || entry->IsFolder) return;
  // The path is worked out here, so the worker never has to read the entry's item list.
  const QString path = QFile::decodeName(ShellFolder::Desktop()->PathOf(entry->ItemIDList.get()));
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix.isEmpty() || !ThumbnailExtensions().contains(QLatin1Char('.') + suffix)) return;
  std::lock_guard lock(m_mutex);
  if (InFlightLocked(entry)) return;
  for (const auto& queued : m_queue)
    if (queued.first == entry) return;
  m_queue.emplace_back(entry, path);
  m_wake.notify_all();
}

bool TJIXThumbTread::InFlightLocked(const TJIXTBItem* entry) const {
  for (const auto& taken : m_inFlight)
    if (taken.first == entry) return true;
  return false;
}

void TJIXThumbTread::DropInFlightLocked(const TJIXTBItem* entry) {
  std::erase_if(m_inFlight, [entry](const auto& taken) { return taken.first == entry; });
}

// A null entry passes the wait at once. On return neither the queue nor a running pass nor a late
// Store refers to the entry.
void TJIXThumbTread::RemoveItem(TJIXTBItem* entry) {
  std::unique_lock lock(m_mutex);
  // The worker only reads an entry briefly and never waits for this thread meanwhile, so this wait is short.
  m_wake.wait(lock, [&] { return !entry || m_reading != entry; });
  DropInFlightLocked(entry);
  std::erase_if(m_queue, [entry](const auto& queued) { return queued.first == entry; });
}

void TJIXThumbTread::DeleteAt(int index) {
  std::lock_guard lock(m_mutex);
  if (index < 0 || index >= static_cast<int>(m_queue.size())) return;
  m_queue.erase(m_queue.begin() + index);
}

void TJIXThumbTread::Clear() {
  std::unique_lock lock(m_mutex);
  // Waits for a moment when no entry is being read; the mutex held afterwards keeps the worker
  // from taking another before both lists are empty.
  m_wake.wait(lock, [this] { return !m_reading; });
  m_queue.clear();
  m_inFlight.clear();
}

int TJIXThumbTread::QueueCount() const {
  std::lock_guard lock(m_mutex);
  return static_cast<int>(m_queue.size() + m_inFlight.size());
}

bool TJIXThumbTread::Contains(const TJIXTBItem* entry) const {
  std::lock_guard lock(m_mutex);
  if (InFlightLocked(entry)) return true;
  for (const auto& queued : m_queue)
    if (queued.first == entry) return true;
  return false;
}

void TJIXThumbTread::SetCellSize(int width, int height) {
  std::lock_guard lock(m_mutex);
  m_cell = QSize(width, height);
  m_wake.notify_all();
}

QSize TJIXThumbTread::CellSize() const {
  std::lock_guard lock(m_mutex);
  return m_cell;
}

// A 400x300 picture in a 100x100 cell has ratio 0.75 against 1, so it takes the full width and
// becomes 100x75; 300x400 becomes 75x100. Small pictures are enlarged as well. A very flat one can
// round to a height of 0, which DecodePass treats as failure.
QSize TJIXThumbTread::FitSize(int width, int height, int cellWidth, int cellHeight) {
  if (width <= 0 || height <= 0 || cellWidth <= 0 || cellHeight <= 0) return {};
  const double ratio = double(height) / width;
  const double cellRatio = double(cellHeight) / cellWidth;
  // std::lrint rounds halves to the even neighbour in the default rounding mode.
  if (cellRatio >= ratio) return QSize(cellWidth, int(std::lrint(cellWidth * ratio)));
  return QSize(int(std::lrint(cellHeight / ratio)), cellHeight);
}

QImage TJIXThumbTread::CellThumbnail(const QImage& picture, QSize cell) {
  // Small pictures keep their size; others fill the cell exactly and the painter restores their aspect.
  if (picture.width() < cell.width() && picture.height() < cell.height()) return picture;
  return picture.scaled(cell, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void TJIXThumbTread::Run() {
  std::unique_lock lock(m_mutex);
  while (!m_stop) {
    if (m_queue.empty() || m_cell.isEmpty()) {  // nothing can be made without a cell
      m_wake.wait(lock);
      continue;
    }
    const auto [entry, path] = m_queue.front();
    m_queue.pop_front();
    const QSize cell = m_cell;
    Result result;
    result.entry = entry;
    result.serial = ++m_serial;
    // Listed under the same lock as the pop, so Contains and RemoveItem never find the entry
    // missing between the two.
    m_inFlight.emplace_back(entry, result.serial);
    m_reading = entry;
    lock.unlock();
    const bool stored = DecodePass(entry, path, cell, result);
    lock.lock();
    m_reading = nullptr;
    m_wake.notify_all();
    if (m_stop) break;
    // A failed pass is posted too, with a null image, because Store is what ends the entry's time
    // in m_inFlight.
    if (!stored) result.thumbnail = QImage();
    QMetaObject::invokeMethod(this, [this, result] { Store(result); }, Qt::QueuedConnection);
  }
}

bool TJIXThumbTread::DecodePass(TJIXTBItem* entry, const QString& path, QSize cell, Result& result) {
  if (cell.width() <= 0 || cell.height() <= 0) return false;
  if (entry->SourceImage.isNull()) {
    vek::SourceInfo info;
    const QImage picture = vek::LoadThumbnail(path, std::max(cell.width(), cell.height()), &info);
    if (!picture.isNull()) {
      // The source size reported by the loader goes first; the picture's own size stands in when
      // none is reported.
      const QSize source = info.size.isValid() && !info.size.isEmpty() ? info.size : picture.size();
      if (source.isEmpty()) return false;
      result.thumbnail = CellThumbnail(picture, cell);
      result.source = source;
      return true;
    }
    if (OnLoadSourceImage) OnLoadSourceImage(nullptr, path, entry);
  }
  if (entry->SourceImage.isNull()) return false;
  const QImage source = entry->SourceImage;
  // Taken out of the entry, so the next pass tries the file again instead of reusing this picture.
  entry->SourceImage = QImage();
  const QSize fitted = FitSize(source.width(), source.height(), cell.width(), cell.height());
  if (fitted.isEmpty()) return false;
  const QImage scaled = source.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  if (scaled.isNull()) return false;
  result.thumbnail = CellThumbnail(scaled, cell);
  result.source = fitted;
  return true;
}

void TJIXThumbTread::Store(const Result& result) {
  {
    std::lock_guard lock(m_mutex);
    // The serial tells apart two passes over one entry: after a removal and a new AddItem, the
    // older result finds no pair and is dropped.
    const auto taken = std::find(m_inFlight.begin(), m_inFlight.end(), std::pair{result.entry, result.serial});
    if (taken == m_inFlight.end()) return;  // removed meanwhile: the entry may be gone
    m_inFlight.erase(taken);
  }
  if (!result.thumbnail.isNull()) {
    result.entry->Thumbnail = result.thumbnail;
    result.entry->SourceWidth = result.source.width();
    result.entry->SourceHeight = result.source.height();
    result.entry->FitRect.Left = -1;
  }
  // Called with the mutex released, since a handler may come back into this class.
  if (OnRepaint) OnRepaint();
}
