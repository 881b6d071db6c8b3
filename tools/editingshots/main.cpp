// Photographs the main window's editing session on a generated picture: every adjustment rollout open in turn, the
// brush and the crop running, before/after beside and below, and full screen. Usage: vek_editingshots <folder>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include "controls/folderbrowser/TspJIXFileViewer.h"
#include "controls/jix/TJIXRollout.h"
#include "editing/FullScreenForm.h"
#include "editing/ImageViewer.h"
#include "externals/imaging/core/ImageEditorEngine.h"
#include "externals/imaging/widgets/ImageEditorWidget.h"
#include "mainwindow/TViewEditForm.h"
#include "platform/skin/TspSkinSlider.h"

namespace {

QString WritePicture(const QTemporaryDir& dir) {
  QImage image(1600, 1067, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, qRgb(90 + x * 120 / 1600, 110 + y * 100 / 1067, 170 - y * 120 / 1067));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor(240, 200, 80));
  painter.drawEllipse(QPointF(1200, 260), 120, 120);
  painter.setBrush(QColor(40, 90, 50));
  painter.drawPolygon(QPolygonF({QPointF(0, 1067), QPointF(500, 520), QPointF(900, 1067)}));
  painter.setBrush(QColor(70, 120, 70));
  painter.drawPolygon(QPolygonF({QPointF(600, 1067), QPointF(1150, 600), QPointF(1600, 1067)}));
  painter.end();
  const QString path = dir.filePath(QStringLiteral("landscape.jpg"));
  image.save(path, "JPEG", 92);
  return path;
}

void Settle(TViewEditForm& form) {
  auto* engine = qobject_cast<vek::editor::ImageEditorEngine*>(form.frameImageViewer->ieMainImage);
  for (int i = 0; engine && engine->IsLoading() && i < 3000; ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  QCoreApplication::sendPostedEvents();
  if (auto* control = qobject_cast<vek::editor::ImageEditorWidget*>(form.frameImageViewer->ieMainImageControl))
    control->FlushRendering();
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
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
  TfrmFullScreen fullScreen;
  frmFullScreen = &fullScreen;
  form.show();
  form.resize(1600, 1000);
  form.FAskAboutChanges = false;
  const QString picture = WritePicture(dir);
  form.fvFolders->SetPath(dir.path());
  for (int i = 0; i < 200 && QDir(form.fvFolders->Path()) != QDir(dir.path()); ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  form.OpenImage(picture);
  Settle(form);
  form.AdjustControlMouseDown(nullptr);
  form.slBrightness->SetValue(40);
  form.slSaturation->SetValue(25);
  form.slAmount->SetValue(-40);
  Settle(form);

  TJIXRollout* rollouts[] = {form.roWhiteBalance, form.roToneCorrections, form.roBrightnessContrast,
                             form.roColorBalance, form.roDetail,          form.roSmartCorrections,
                             form.roVignettes,   form.roWatermark};
  for (TJIXRollout* open : rollouts) {
    for (TJIXRollout* rollout : rollouts) rollout->SetRollState(rollout != open);
    Settle(form);
    Shoot(form, out, QStringLiteral("editing-") + open->objectName());
  }
  form.StartBrush();
  Settle(form);
  Shoot(form, out, QStringLiteral("editing-tool-brush"));
  form.StartCrop(true);
  Settle(form);
  Shoot(form, out, QStringLiteral("editing-tool-crop"));
  form.StopTool(false);
  for (int layout : {0, 2}) {
    form.imABStylesItemClick(layout);
    Settle(form);
    Shoot(form, out, QStringLiteral("editing-before-after-%1").arg(layout));
  }
  form.SetBeforeAfterView(false);
  QTimer::singleShot(300, &form, [&] {
    Settle(form);
    Shoot(fullScreen, out, QStringLiteral("editing-full-screen"));
    form.SetFullScreen(false);
  });
  form.SetFullScreen(true);
  frmFullScreen = nullptr;
  return 0;
}
