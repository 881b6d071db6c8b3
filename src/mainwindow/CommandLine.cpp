#include "mainwindow/CommandLine.h"

#include <QDir>
#include <QFileInfo>

CommandLine::Request CommandLine::Parse(const QStringList& arguments) {
  Request request;
  const int last = int(arguments.size()) - 1;
  for (int index = 1; index <= last; ++index) {
    const QString& argument = arguments.at(index);
    if (argument == QLatin1String("-f")) {
      request.BringToFront = true;
      continue;
    }
    request.Path += argument;
    if (index != last) request.Path += QLatin1Char(' ');
  }
  return request;
}

QString CommandLine::LongForm(const QString& path) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.exists()) return path;
  return QDir::cleanPath(info.absoluteFilePath());
}
