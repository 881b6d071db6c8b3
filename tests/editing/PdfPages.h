#pragma once

#include <QFile>
#include <QRegularExpression>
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
