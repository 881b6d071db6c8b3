#include "controls/jix/TJIXDragFiles.h"

#include "platform/LocalFileUrl.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace {

// The local files a drag carries; other addresses (web pages, remote shares) are not files to open, and fetching
// them is not what a drop asks for.
QStringList LocalFiles(const QMimeData* data) {
  QStringList files;
  if (!data || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls()) {
    const QString path = LocalFileUrl::Path(url);
    if (!path.isEmpty()) files << path;
  }
  return files;
}

}  // namespace

TJIXDragFiles::TJIXDragFiles(QObject* owner) : QObject(owner) {}

TJIXDragFiles::~TJIXDragFiles() { Detach(); }

void TJIXDragFiles::Detach() {
  if (!m_target) return;
  m_target->removeEventFilter(this);
  m_target->setAcceptDrops(m_savedAcceptDrops);
  m_target = nullptr;
}

void TJIXDragFiles::SetDADComponent(QWidget* control) {
  Detach();
  if (!control) return;
  m_target = control;
  m_savedAcceptDrops = control->acceptDrops();
  control->setAcceptDrops(true);
  control->installEventFilter(this);
}

bool TJIXDragFiles::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_target) return false;
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // A drag of web addresses alone would only be dropped to no effect: the pointer says so at once. The
      // addresses are read once on entering; read on every move, each step would wait on the other program.
      auto* drag = static_cast<QDropEvent*>(event);
      if (event->type() == QEvent::DragEnter) m_dragCarriesFiles = !LocalFiles(drag->mimeData()).isEmpty();
      if (!m_dragCarriesFiles) return false;
      drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (!drop->mimeData()->hasUrls()) return false;
      const QStringList files = LocalFiles(drop->mimeData());
      drop->acceptProposedAction();
      // The files are handed on once the drop has returned to its source: a handler that asks the user (leave an
      // edited picture? a file that cannot be opened) would otherwise hold the other program's drag until the user
      // answers, and a file manager gives up on a drop that long and takes it for failed.
      QMetaObject::invokeMethod(
          this, [this, files] { if (OnDragFinish) OnDragFinish(this, files); }, Qt::QueuedConnection);
      return true;
    }
    default:
      return false;
  }
}
