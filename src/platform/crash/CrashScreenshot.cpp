#include "platform/crash/CrashScreenshot.h"

#include "platform/crash/CrashProcess.h"
#include "platform/crash/PrivateFiles.h"

#include <QApplication>
#include <QBackingStore>
#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QWidget>

#include <unistd.h>

namespace CrashScreenshot {
namespace {

// What the window last showed: the pixels its backing store holds. Painting it anew would do, but Qt paints large
// areas on its worker threads, which the forked copy of the process that takes the picture after a crash does not
// have: it would wait for them for ever.
QImage ShownPicture(QWidget* window) {
  QBackingStore* store = window->backingStore();
  QPaintDevice* device = store ? store->paintDevice() : nullptr;
  if (device && device->devType() == QInternal::Image) {
    const QImage& shown = *static_cast<QImage*>(device);
    if (!shown.isNull()) return shown;
  }
  return window->grab().toImage();
}

}  // namespace

QImage GrabVisibleWindows() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return {};
  QList<QWidget*> windows;
  QRect area;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (!widget->isVisible() || widget->width() <= 0 || widget->height() <= 0) continue;
    windows.append(widget);
    area |= widget->geometry();
  }
  if (windows.isEmpty()) return {};
  QImage picture(area.size(), QImage::Format_RGB32);
  picture.fill(Qt::black);
  QPainter painter(&picture);
  for (QWidget* widget : windows)
    painter.drawImage(QRect(widget->geometry().topLeft() - area.topLeft(), widget->size()), ShownPicture(widget));
  return picture;
}

bool Save(const QString& path) {
  const QImage picture = GrabVisibleWindows();
  if (picture.isNull() || path.isEmpty()) return false;
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.save(&buffer, "PNG")) return false;
  return PrivateFiles::WriteFile(QFile::encodeName(path).constData(), png.constData(), static_cast<size_t>(png.size()));
}

bool SaveDetached(const char* path, int timeoutMs) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) _exit(Save(QFile::decodeName(path)) ? 0 : 1);
  return CrashProcess::WaitBounded(child, timeoutMs);
}

}  // namespace CrashScreenshot
