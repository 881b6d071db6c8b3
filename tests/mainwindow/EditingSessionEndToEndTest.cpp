// A whole editing session in the main window on the real editor: open a picture, move five sliders, automatic
// tone, crop and a quarter turn, before and after, undo and redo, leave the picture and come back, save. The
// saved file must show the edits.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include "editing/ImageViewer.h"
#include "externals/imaging/core/ImageEditorEngine.h"
#include "externals/imaging/widgets/ImageEditorWidget.h"
#include "mainwindow/TViewEditForm.h"
#include "controls/folderbrowser/TspJIXFileViewer.h"
#include "platform/skin/TspSkinNumericEdit.h"
#include "platform/skin/TspSkinSlider.h"

namespace {

// A 640 x 480 picture with a gradient and a few coloured blocks, so tone and colour edits show in its mean.
QString WritePicture(const QTemporaryDir& dir, const QString& name, QColor tint) {
  QImage image(640, 480, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, qRgb(x * 255 / 640, y * 255 / 480, (x + y) * 255 / 1120));
  QPainter painter(&image);
  painter.fillRect(40, 40, 120, 90, tint);
  painter.fillRect(400, 300, 160, 120, Qt::darkGreen);
  painter.end();
  const QString path = dir.filePath(name);
  image.save(path, "JPEG", 95);
  return path;
}

double MeanLuma(const QImage& image) {
  double sum = 0;
  const QImage small = image.scaled(64, 64).convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < small.height(); ++y)
    for (int x = 0; x < small.width(); ++x) sum += qGray(small.pixel(x, y));
  return sum / (small.width() * small.height());
}

class EditingSessionEndToEnd : public ::testing::Test {
 protected:
  EditingSessionEndToEnd() {
    TViewEditForm::Seams seams;
    seams.DataFolder = dir.filePath(QStringLiteral("data"));
    seams.ProgramFolder = dir.path();
    seams.Arguments = {QStringLiteral("kandra")};
    form = std::make_unique<TViewEditForm>(nullptr, seams);
    form->show();
    form->resize(1280, 900);
    form->FAskAboutChanges = false;  // leaving a picture stores its edits without asking
  }

  // Everything queued delivered: the whole picture of a staged open, the renders, the reports.
  void Settle() {
    auto* engine = qobject_cast<vek::editor::ImageEditorEngine*>(form->frameImageViewer->ieMainImage);
    for (int i = 0; engine && engine->IsLoading() && i < 3000; ++i)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents();
    if (auto* control = qobject_cast<vek::editor::ImageEditorWidget*>(form->frameImageViewer->ieMainImageControl))
      control->FlushRendering();
    QCoreApplication::processEvents();
  }

  void Enter(TspSkinNumericEdit* edit, const QString& text) {
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
  }

  int UndoDepth() const { return form->frameImageViewer->GetUndoDepth(); }

  QTemporaryDir dir;
  std::unique_ptr<TViewEditForm> form;
};

TEST_F(EditingSessionEndToEnd, EditsMadeInTheWindowReachTheSavedFile) {
  const QString first = WritePicture(dir, QStringLiteral("first.jpg"), Qt::red);
  const QString second = WritePicture(dir, QStringLiteral("second.jpg"), Qt::blue);
  const double originalLuma = MeanLuma(QImage(first));
  TViewEditForm& f = *form;

  // The folder tree shows the pictures' folder first (it reads folders in the background).
  f.fvFolders->SetPath(dir.path());
  ASSERT_TRUE(QTest::qWaitFor([&] { return QDir(f.fvFolders->Path()) == QDir(dir.path()); }, 30000));
  f.OpenImage(first);
  Settle();
  ASSERT_TRUE(f.frameImageViewer->IsImageLoaded()) << f.frameImageViewer->GetFileName().toStdString() << " / "
                                                    << f.fvFolders->Path().toStdString();
  ASSERT_EQ(UndoDepth(), 0);

  // Five sliders, each taken over by the user's press first.
  const std::pair<TspSkinSlider*, int> moves[] = {
      {f.slBrightness, 60}, {f.slContrast, 8}, {f.slSaturation, 30}, {f.slTemperature, 25}, {f.slBlacks, 20}};
  for (const auto& [slider, value] : moves) {
    f.AdjustControlMouseDown(slider);
    slider->SetValue(value);
    Settle();
  }
  const int afterSliders = UndoDepth();
  EXPECT_GE(afterSliders, 5);

  // Automatic tone: the editor answers with its values, which move the sliders without being sent back.
  f.sbToneAutoClick(nullptr);
  Settle();
  EXPECT_GT(UndoDepth(), afterSliders);
  EXPECT_EQ(f.slExposure->Value(), f.FAutoExposure);

  // Crop to 400 x 300, then a quarter turn clockwise.
  f.StartCrop(true);
  Settle();
  EXPECT_EQ(f.eCropWidth->text(), "640");
  Enter(f.eCropWidth, QStringLiteral("400"));
  Enter(f.eCropHeight, QStringLiteral("300"));
  f.sbApplyCropClick(nullptr);
  Settle();
  f.StopTool(false);
  f.actCWRotate->trigger();
  Settle();
  EXPECT_EQ(f.frameImageViewer->GetImageWidth(), 300);
  EXPECT_EQ(f.frameImageViewer->GetImageHeight(), 400);

  // Before and after, then back to the picture alone.
  f.actAB->trigger();
  EXPECT_TRUE(f.frameImageViewer->IsBeforeViewShown());
  f.actAB->trigger();
  EXPECT_FALSE(f.frameImageViewer->IsBeforeViewShown());

  // Undo the turn and redo it.
  const int depth = UndoDepth();
  f.actUndo->trigger();
  Settle();
  EXPECT_EQ(UndoDepth(), depth - 1);
  EXPECT_EQ(f.frameImageViewer->GetImageWidth(), 400);
  f.actRedo->trigger();
  Settle();
  EXPECT_EQ(UndoDepth(), depth);
  EXPECT_EQ(f.frameImageViewer->GetImageWidth(), 300);

  // Leave for another picture and come back: the edits come back with it.
  const int brightness = f.slBrightness->Value();
  f.OpenImage(second);
  Settle();
  EXPECT_EQ(f.frameImageViewer->GetFileName(), second);
  EXPECT_EQ(f.slBrightness->Value(), 0);
  f.OpenImage(first);
  Settle();
  EXPECT_EQ(f.slBrightness->Value(), brightness);
  EXPECT_EQ(f.frameImageViewer->GetImageWidth(), 300);

  // Save over the file: it shows the crop, the turn and the tone.
  ASSERT_TRUE(f.actSave->isEnabled());
  f.actSave->trigger();
  Settle();
  const QImage saved(first);
  ASSERT_FALSE(saved.isNull());
  EXPECT_EQ(saved.size(), QSize(300, 400));
  EXPECT_GT(std::abs(MeanLuma(saved) - originalLuma), 3.0);
}

}  // namespace

namespace {

// Undo while a tool runs must not leave the tool working on the picture as it was before the undone step.
TEST_F(EditingSessionEndToEnd, UndoWhileAToolRunsUndoesItsWorkOrTheStepBeforeIt) {
  TViewEditForm& f = *form;
  f.OpenImage(WritePicture(dir, QStringLiteral("first.jpg"), Qt::red));
  Settle();
  ASSERT_TRUE(f.frameImageViewer->IsImageLoaded());

  // Apply leaves a fresh crop running; Undo takes the crop back and ends the tool, which must not crop the whole
  // picture again by the rectangle it had on the cropped one.
  f.StartCrop(true);
  Settle();
  Enter(f.eCropWidth, QStringLiteral("400"));
  Enter(f.eCropHeight, QStringLiteral("300"));
  f.sbApplyCropClick(nullptr);
  Settle();
  ASSERT_TRUE(f.FCropOn);
  ASSERT_EQ(UndoDepth(), 1);
  f.actUndo->trigger();
  Settle();
  EXPECT_EQ(UndoDepth(), 0);
  EXPECT_EQ(f.frameImageViewer->GetImageWidth(), 640);
  EXPECT_FALSE(f.FCropOn);
  f.actCrop->trigger();
  Settle();
  EXPECT_EQ(f.eCropWidth->text(), "640");
  EXPECT_EQ(f.eCropHeight->text(), "480");
  f.StopTool(false);
  f.actRedo->trigger();
  Settle();
  EXPECT_EQ(f.frameImageViewer->GetImageWidth(), 400);

  // Red-eye clicks not yet applied are the newest work: Undo takes them back, not the crop before them, and Redo
  // brings them back.
  f.StartRedEye();
  auto* control = qobject_cast<vek::editor::ImageEditorWidget*>(f.frameImageViewer->ieMainImageControl);
  ASSERT_NE(control, nullptr);
  QTest::mouseClick(control, Qt::LeftButton, {}, control->Geometry().ToView(QPointF(20, 20)).toPoint());
  Settle();
  f.actUndo->trigger();
  Settle();
  EXPECT_EQ(UndoDepth(), 1);
  EXPECT_EQ(f.frameImageViewer->GetImageWidth(), 400);
  EXPECT_FALSE(f.FRedEyeOn);
  EXPECT_EQ(f.frameImageViewer->GetRedoDepth(), 1);
  f.actRedo->trigger();
  Settle();
  EXPECT_EQ(UndoDepth(), 2);
}

}  // namespace

namespace {

// Which way red grows down the middle column of a view: the test picture's red follows its x, so a picture shown
// turned by a quarter has red growing downwards, and one shown as filed has it constant there.
int RedDownTheMiddle(QWidget* view) {
  const QImage shot = view->grab().toImage();
  const int x = shot.width() / 2, y = shot.height() / 2;
  return qRed(shot.pixel(x, y + 40)) - qRed(shot.pixel(x, y - 40));
}

TEST_F(EditingSessionEndToEnd, TheBeforePictureIsTurnedLikeTheEditAfterAnUndo) {
  TViewEditForm& f = *form;
  f.OpenImage(WritePicture(dir, QStringLiteral("first.jpg"), Qt::red));
  Settle();
  ASSERT_TRUE(f.frameImageViewer->IsImageLoaded());
  f.actCWRotate->trigger();
  Settle();
  f.AdjustControlMouseDown(f.slBrightness);
  f.slBrightness->SetValue(60);
  Settle();
  // Undoing the brightness keeps the turn; the sliders are reloaded from the editor.
  f.actUndo->trigger();
  Settle();
  ASSERT_EQ(f.frameImageViewer->GetImageWidth(), 480);
  f.imABStylesItemClick(0);
  Settle();
  ASSERT_TRUE(f.frameImageViewer->IsBeforeViewShown());
  const int after = RedDownTheMiddle(f.frameImageViewer->ieMainImageControl);
  const int before = RedDownTheMiddle(f.frameImageViewer->ivBeforeImage->Widget());
  EXPECT_GT(after, 10);
  EXPECT_GT(before, 10);
}

}  // namespace
