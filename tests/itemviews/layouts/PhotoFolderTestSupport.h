#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

// Runs the event loop until the condition holds or the bound passes; the answer is the condition's.
inline bool WaitUntil(const std::function<bool()>& condition, int boundMs = 10000) {
  QDeadlineTimer deadline(boundMs);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return true;
}

// A temporary folder with pictures made on the spot.
class PictureFolder {
 public:
  PictureFolder() : m_root(m_dir.path()) {}
  QString Path() const { return m_root.path(); }
  QString FilePath(const QString& name) const { return m_root.filePath(name); }

  // A picture of one colour; the format follows the extension.
  QString AddPicture(const QString& name, int width = 64, int height = 48, QColor colour = QColor(200, 60, 40)) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = FilePath(name);
    image.save(path);
    return path;
  }
  QString AddTransparentPng(const QString& name, int width = 64, int height = 64) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QString path = FilePath(name);
    image.save(path, "PNG");
    return path;
  }
  QString AddFile(const QString& name, const QByteArray& bytes = "not a picture") {
    const QString path = FilePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
  }
  QString AddFolder(const QString& name) {
    m_root.mkpath(name);
    return FilePath(name);
  }

 private:
  QTemporaryDir m_dir;
  QDir m_root;
};
