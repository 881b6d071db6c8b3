#pragma once

#include "common/SpawnedProgram.h"

#include <QFile>
#include <QImage>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QSizeF>
#include <QString>
#include <QVector>

// The page sizes of a PDF file in points, read from the page boxes as PDF writers put them down in plain text.
inline QVector<QSizeF> PdfPageSizes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QString text = QString::fromLatin1(file.readAll());
  static const QRegularExpression box(
      QStringLiteral(R"(/MediaBox\s*\[\s*([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s*\])"));
  QVector<QSizeF> sizes;
  for (auto it = box.globalMatch(text); it.hasNext();) {
    const auto match = it.next();
    sizes.append(QSizeF(match.captured(3).toDouble() - match.captured(1).toDouble(),
                        match.captured(4).toDouble() - match.captured(2).toDouble()));
  }
  return sizes;
}

inline double MillimetresToPoints(double millimetres) { return millimetres * 72.0 / 25.4; }

// The first page of a PDF file as a grey picture at `dpi`, drawn by Ghostscript (which the PDF queue itself
// needs); a null picture when it is not there or fails.
inline QImage RasterisePdfPage(const QString& path, int dpi) {
  const QString gs = QStandardPaths::findExecutable(QStringLiteral("gs"));
  QTemporaryDir dir;
  if (gs.isEmpty() || !dir.isValid()) return {};
  const QString out = dir.filePath(QStringLiteral("page.pgm"));
  const QList<QByteArray> arguments = {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dFirstPage=1", "-dLastPage=1",
                                       "-sDEVICE=pgmraw", "-r" + QByteArray::number(dpi),
                                       "-sOutputFile=" + QFile::encodeName(out), QFile::encodeName(path)};
  QByteArray output;
  if (RunProgram(QFile::encodeName(gs), arguments, EnvironmentVariables(), output) != 0) return {};
  return QImage(out);
}

// The smallest rectangle holding every dark pixel of a grey picture; empty when there is none.
inline QRect DarkArea(const QImage& page) {
  QRect area;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (qGray(page.pixel(x, y)) < 128) area |= QRect(x, y, 1, 1);
  return area;
}
