// Photographs the main window in browse mode with the file information and its metadata list open, in edit mode
// with the preset list, and in print mode with the page and its panel. Usage: vek_savingshots <folder>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "controls/jix/TJIXRollout.h"
#include "MainWindowShotSession.h"
#include "mainwindow/TViewEditForm.h"

namespace {

QString WritePicture(const MainWindowShotSession& session, const QString& name, QColor sky) {
  QImage image(1600, 1067, QImage::Format_RGB32);
  image.fill(sky);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor(240, 200, 80));
  painter.drawEllipse(QPointF(1200, 260), 120, 120);
  painter.setBrush(QColor(40, 90, 50));
  painter.drawPolygon(QPolygonF({QPointF(0, 1067), QPointF(700, 480), QPointF(1600, 1067)}));
  painter.end();
  image.setText(QStringLiteral("Author"), QStringLiteral("A. Keeper"));
  image.setText(QStringLiteral("Title"), QStringLiteral("Hills"));
  const QString path = session.ScratchFile(name);
  image.save(path);
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) return 2;
  MainWindowShotSession session(QString::fromLocal8Bit(argv[1]));
  TViewEditForm& form = session.Form();
  const QString first = WritePicture(session, QStringLiteral("hills.png"), QColor(120, 160, 210));
  WritePicture(session, QStringLiteral("dusk.png"), QColor(200, 120, 90));
  session.BrowseScratchFolder();
  form.OpenImage(first);
  session.Settle();

  form.SetMode(0);
  session.Settle();
  form.sbMoreInfoClick();
  session.Settle();
  session.Shoot(QStringLiteral("browse-file-info"));

  form.SetMode(1);
  if (form.roPresets) form.roPresets->SetRollState(false);
  session.Settle();
  session.Shoot(QStringLiteral("edit-presets"));

  form.SetMode(2);
  session.Settle();
  session.Shoot(QStringLiteral("print"));

  form.FChangedPhotos.Clear();
  return 0;
}
