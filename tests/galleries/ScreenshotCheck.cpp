// vek_screenshotcheck <gallery program> <file prefix>
// Runs a gallery's --screenshots mode into a temporary folder and checks what it wrote: the program ends with 0
// (it answers 1 when a page could not be written), at least one "<prefix>-*.png" is there, and no picture is
// blank: each has a second colour covering a visible share of it, so a page that drew nothing but its background
// fails. Says which pictures failed and why.

#include "common/SpawnedProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Share of the pixels that must differ from the commonest colour.
constexpr double kMinimumDetail = 0.002;

QString Blankness(const QImage& image) {
  if (image.isNull()) return QStringLiteral("cannot be read");
  const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
  QHash<QRgb, qsizetype> counts;
  for (int y = 0; y < pixels.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
    for (int x = 0; x < pixels.width(); ++x) ++counts[line[x]];
  }
  qsizetype commonest = 0;
  for (const qsizetype count : counts) commonest = qMax(commonest, count);
  const qsizetype total = qsizetype(pixels.width()) * pixels.height();
  if (total - commonest < qMax<qsizetype>(1, qsizetype(total * kMinimumDetail)))
    return QStringLiteral("is blank (%1 colours)").arg(counts.size());
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream err(stderr);
  const QStringList args = app.arguments();
  if (args.size() != 3) {
    err << "usage: vek_screenshotcheck <gallery program> <file prefix>\n";
    return 2;
  }
  QTemporaryDir folder;
  if (!folder.isValid()) {
    err << "no temporary folder\n";
    return 1;
  }
  SpawnedProgram gallery(QFile::encodeName(args[1]), {"--screenshots", QFile::encodeName(folder.path())});
  if (!gallery.WaitForFinished(180000) || gallery.ExitCode() < 0) {
    err << args[1] << " did not finish\n";
    return 1;
  }
  bool ok = gallery.ExitCode() == 0;
  if (!ok) err << args[1] << " answered " << gallery.ExitCode() << "\n";

  const QStringList files =
      QDir(folder.path()).entryList({args[2] + QStringLiteral("-*.png")}, QDir::Files, QDir::Name);
  if (files.isEmpty()) {
    err << "no " << args[2] << "-*.png written\n";
    ok = false;
  }
  for (const QString& file : files) {
    const QString problem = Blankness(QImage(QDir(folder.path()).filePath(file)));
    if (!problem.isEmpty()) {
      err << file << " " << problem << "\n";
      ok = false;
    }
  }
  QTextStream(stdout) << files.size() << " screenshots checked\n";
  return ok ? 0 : 1;
}
