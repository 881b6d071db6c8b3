#include "controls/jix/TJIXDragFiles.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace {

// The local files a drag carries; other addresses (web pages, remote shares) are not files to open.
QStringList LocalFiles(const QMimeData* data) {
  QStringList files;
  if (!data) return files;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) files << url.toLocalFile();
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
      auto* drag = static_cast<QDropEvent*>(event);
      if (!drag->mimeData()->hasUrls()) return false;
      drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (!drop->mimeData()->hasUrls()) return false;
      const QStringList files = LocalFiles(drop->mimeData());
      drop->acceptProposedAction();
      if (OnDragFinish) OnDragFinish(this, files);
      return true;
    }
    default:
      return false;
  }
}
