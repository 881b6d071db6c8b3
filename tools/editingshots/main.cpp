// Photographs the main window's editing session on a generated picture: every adjustment rollout open in turn, the
// brush and the crop running, before/after beside and below, and full screen. Usage: vek_editingshots <folder>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include "controls/jix/TJIXRollout.h"
#include "editing/FullScreenForm.h"
#include "MainWindowShotSession.h"
#include "mainwindow/TViewEditForm.h"
#include "platform/skin/TspSkinSlider.h"

namespace {

// The gradient's divisors repeat the image size, so change them together. They keep every channel
// in range: red runs from 90 to 209, green from 110 to 209, blue from 170 down to 51.
QString WritePicture(const MainWindowShotSession& session) {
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
  // Drawing has to be finished before the image is read for saving.
  painter.end();
  const QString path = session.ScratchFile(QStringLiteral("landscape.jpg"));
  image.save(path, "JPEG", 92);
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) return 2;
  MainWindowShotSession session(QString::fromLocal8Bit(argv[1]));
  TViewEditForm& form = session.Form();
  TfrmFullScreen fullScreen;
  // The global points at a local object, so it is valid only until main returns; it is cleared
  // again at the end.
  frmFullScreen = &fullScreen;
  const QString picture = WritePicture(session);
  session.BrowseScratchFolder();
  form.OpenImage(picture);
  session.Settle();
  form.AdjustControlMouseDown(nullptr);
  form.slBrightness->SetValue(40);
  form.slSaturation->SetValue(25);
  form.slAmount->SetValue(-40);
  session.Settle();

  TJIXRollout* rollouts[] = {form.roWhiteBalance, form.roToneCorrections, form.roBrightnessContrast,
                             form.roColorBalance, form.roDetail,          form.roSmartCorrections,
                             form.roVignettes,   form.roWatermark};
  // Each pass passes false to one rollout and true to the other seven, so a single one stays open
  // per shot.
  for (TJIXRollout* open : rollouts) {
    for (TJIXRollout* rollout : rollouts) rollout->SetRollState(rollout != open);
    session.Settle();
    session.Shoot(QStringLiteral("editing-") + open->objectName());
  }
  form.StartBrush();
  session.Settle();
  session.Shoot(QStringLiteral("editing-tool-brush"));
  form.StartCrop(true);
  session.Settle();
  session.Shoot(QStringLiteral("editing-tool-crop"));
  form.StopTool(false);
  for (int layout : {0, 2}) {
    form.imABStylesItemClick(layout);
    session.Settle();
    session.Shoot(QStringLiteral("editing-before-after-%1").arg(layout));
  }
  form.SetBeforeAfterView(false);
  // The callback is queued before full screen is entered. main never calls app.exec(), so it can
  // run only while SetFullScreen(true) is processing events; it takes the shot and then leaves
  // full screen itself.
  QTimer::singleShot(300, &form, [&] {
    session.Settle();
    session.Shoot(fullScreen, QStringLiteral("editing-full-screen"));
    form.SetFullScreen(false);
  });
  form.SetFullScreen(true);
  // Cleared before fullScreen is destroyed, so the global does not dangle during the teardown that
  // follows.
  frmFullScreen = nullptr;
  return 0;
}
