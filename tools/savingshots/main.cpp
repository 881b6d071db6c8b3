// Photographs the main window in browse mode with the file information and its metadata list open, in edit mode
// with the preset list, and in print mode with the page and its panel. Usage: vek_savingshots <folder>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "controls/folderbrowser/TspJIXFileViewer.h"
#include "controls/jix/TJIXRollout.h"
#include "editing/ImageViewer.h"
#include "externals/imaging/core/ImageEditorEngine.h"
#include "externals/imaging/widgets/ImageEditorWidget.h"
#include "mainwindow/TViewEditForm.h"

namespace {

QString WritePicture(const QTemporaryDir& dir, const QString& name, QColor sky) {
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
  const QString path = dir.filePath(name);
  image.save(path);
  return path;
}

void Settle(TViewEditForm& form) {
  auto* engine = qobject_cast<vek::editor::ImageEditorEngine*>(form.frameImageViewer->ieMainImage);
  for (int i = 0; engine && engine->IsLoading() && i < 3000; ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  QCoreApplication::sendPostedEvents();
  if (auto* control = qobject_cast<vek::editor::ImageEditorWidget*>(form.frameImageViewer->ieMainImageControl))
    control->FlushRendering();
  for (int i = 0; i < 30; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void Shoot(QWidget& widget, const QDir& folder, const QString& name) {
  widget.grab().save(folder.filePath(name + QStringLiteral(".png")));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) return 2;
  const QDir out(QString::fromLocal8Bit(argv[1]));
  QDir().mkpath(out.path());
  QTemporaryDir dir;
  TViewEditForm::Seams seams;
  seams.DataFolder = dir.filePath(QStringLiteral("data"));
  seams.Arguments = {QStringLiteral("kandra")};
  TViewEditForm form(nullptr, seams);
  form.show();
  form.resize(1600, 1000);
  form.FAskAboutChanges = false;
  const QString first = WritePicture(dir, QStringLiteral("hills.png"), QColor(120, 160, 210));
  WritePicture(dir, QStringLiteral("dusk.png"), QColor(200, 120, 90));
  form.fvFolders->SetPath(dir.path());
  for (int i = 0; i < 200 && QDir(form.fvFolders->Path()) != QDir(dir.path()); ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  form.OpenImage(first);
  Settle(form);

  form.SetMode(0);
  Settle(form);
  form.sbMoreInfoClick();
  Settle(form);
  Shoot(form, out, QStringLiteral("browse-file-info"));

  form.SetMode(1);
  if (form.roPresets) form.roPresets->SetRollState(false);
  Settle(form);
  Shoot(form, out, QStringLiteral("edit-presets"));

  form.SetMode(2);
  Settle(form);
  Shoot(form, out, QStringLiteral("print"));

  form.FChangedPhotos.Clear();
  return 0;
}
