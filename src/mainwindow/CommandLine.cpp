/*
 * Turns the program's arguments into one picture path and a bring-to-front flag, converting file
 * addresses to local paths on the way.
 */
#include "mainwindow/CommandLine.h"

#include "platform/LocalFileUrl.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

CommandLine::Request CommandLine::Parse(const QStringList& arguments) {
  Request request;
  const int last = int(arguments.size()) - 1;
  for (int index = 1; index <= last; ++index) {
    const QString& argument = arguments.at(index);
    if (argument == QLatin1String("-f")) {
      request.BringToFront = true;
      continue;
    }
    // Each argument is converted before joining: "/a/my", "-f", "b.jpg" give "/a/my b.jpg".
    request.Path += LocalPath(argument);
    if (index != last) request.Path += QLatin1Char(' ');
  }
  return request;
}

QString CommandLine::LocalPath(const QString& argument) {
  if (!argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) return argument;
  const QString path = LocalFileUrl::Path(QUrl(argument));
  // An address without a local path stays visible as typed instead of becoming empty.
  return path.isEmpty() ? argument : path;
}

QString CommandLine::LongForm(const QString& path) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.exists()) return path;
  return QDir::cleanPath(info.absoluteFilePath());
}
