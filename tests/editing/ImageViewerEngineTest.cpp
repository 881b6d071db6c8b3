// The image viewer frame driving the real editor engine on picture files the tests write.

#include "editing/ImageViewer.h"
#include "editing/KandraUtils.h"
#include "editing/ViewerScrollBar.h"
#include "editing/ViewerSplitter.h"
#include "platform/skin/TspSkinPanel.h"
#include "platform/skin/TspSkinStdLabel.h"
#include "editing/WatermarkModel.h"
#include "externals/imaging/core/ImageEditorEngine.h"
#include "externals/imaging/media/BeforePictureReader.h"
#include "externals/imaging/widgets/ImageEditorWidget.h"
#include "externals/imaging/widgets/ImageView.h"
#include "common/ScaledScreen.h"

#include "externals/imaging/DngFixture.h"
#include "externals/imaging/ImagingFixtures.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPainter>
#include <QFile>
#include <QTemporaryDir>

namespace {

using vek::editor::ImageEditorEngine;

constexpr int kExposure = 29, kSaturation = 22, kBrightness = 14, kContrast = 15, kAutoTone = 65;
constexpr int kCropAngle = 5, kOnlyRotate = 39;

// Something in every part of the picture, so every edit shows.
QImage Picture(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.setPixel(x, y, qRgb(30 + 150 * x / width, 40 + 120 * y / height, 60 + (x * 5 + y * 3) % 70));
  QPainter painter(&image);
  painter.setBrush(QColor(210, 40, 50));
  painter.drawEllipse(QPointF(width * 0.6, height * 0.5), height * 0.15, height * 0.15);
  return image;
}

double MeanLuminance(const QImage& image) {
  double sum = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) sum += qGray(image.pixel(x, y));
  return sum / (double(image.width()) * image.height());
}

// A frame on the editor control and the before view the program uses, rendering inline, with a clock the test
// moves.
class ImageViewerEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    frame = std::make_unique<TImageViewer>();
    control = qobject_cast<vek::editor::ImageEditorWidget*>(frame->ieMainImageControl);
    engine = qobject_cast<ImageEditorEngine*>(frame->ieMainImage);
    ASSERT_NE(control, nullptr);
    ASSERT_NE(engine, nullptr);
    control->SetSynchronousRendering(true);
    engine->SetClock([this] { return now; });
    frame->resize(400, 300);
    frame->show();
  }

  QString Write(const QString& name, const QImage& image) {
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path));
    return path;
  }

  QString OpenPicture(int width = 96, int height = 64) {
    const QString path = Write(QStringLiteral("picture.png"), Picture(width, height));
    frame->Open(path);
    Flush();
    return path;
  }

  // Runs the renders a change queued and delivers their results (the editor reports them through its queue).
  void Flush() {
    control->FlushRendering();
    QCoreApplication::processEvents();
    control->FlushRendering();
  }

  // Host writes far enough apart in time to be separate steps.
  void Set(int parameterId, const QVariant& value, int target = TImageViewer::TargetBackground) {
    now += 5000;
    frame->SetCommandParameter(value, parameterId, target);
    Flush();
  }

  int Get(int parameterId, int target = TImageViewer::TargetBackground) {
    QVariant value, maximum, minimum;
    frame->GetCommandParameter(value, maximum, minimum, parameterId, target);
    return value.toInt();
  }

  QTemporaryDir dir;
  std::unique_ptr<TImageViewer> frame;
  vek::editor::ImageEditorWidget* control = nullptr;
  ImageEditorEngine* engine = nullptr;
  qint64 now = 1'000'000;
};

}  // namespace

TEST_F(ImageViewerEngineTest, TheDictionaryNamesEveryParameterOfEveryEditorCommand) {
  OpenPicture();
  const auto* dictionary = frame->GetCommandManager();
  for (const CommandManagerNamespace::Command& command : dictionary->GetCommands()) {
    SCOPED_TRACE(command.GetId());
    ICommand* editorCommand = nullptr;
    QVector<QVariant> values(dictionary->GetParametersCount(command.GetId()));
    if (command.GetId() == 107) {
      editorCommand = frame->cdBackgroundCommand->Get();
    } else {
      ASSERT_TRUE(frame->StartCommand(command.GetId(), values.data(), int(values.size())));
      editorCommand = engine->GetCommand();
      for (const QVariant& value : values) EXPECT_TRUE(value.isValid());
    }
    ASSERT_NE(editorCommand, nullptr);
    ASSERT_EQ(editorCommand->GetParamsCount(), int(values.size()));
    QStringList names;
    for (int i = 0; i < editorCommand->GetParamsCount(); ++i) names << editorCommand->GetParam(i)->GetName();
    for (const CommandManagerNamespace::Parameter& parameter : command.GetParameters())
      EXPECT_TRUE(names.contains(parameter.GetName())) << parameter.GetName().toStdString();
    if (command.GetId() != 107) {
      EXPECT_TRUE(frame->StopCommand(false));
    }
  }
}

TEST_F(ImageViewerEngineTest, OpensAPictureFileAndFitsItWhenLargerThanTheView) {
  OpenPicture(640, 480);
  EXPECT_TRUE(frame->IsImageLoaded());
  EXPECT_FALSE(frame->IsOpenFailed());
  EXPECT_EQ(frame->GetImageWidth(), 640);
  EXPECT_EQ(frame->GetImageHeight(), 480);
  EXPECT_EQ(frame->GetZoom(), -1.0);
  EXPECT_EQ(frame->GetImageInfo(QStringLiteral("DimensionX")), QStringLiteral("640"));

  OpenPicture(64, 48);
  EXPECT_EQ(frame->GetZoom(), 1.0);
  EXPECT_TRUE(frame->sbXScroll->isHidden());

  // A file that is no picture opens without one.
  const QString broken = dir.filePath(QStringLiteral("broken.png"));
  QFile file(broken);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a picture");
  file.close();
  frame->Open(broken);
  EXPECT_FALSE(frame->IsImageLoaded());
  EXPECT_FALSE(frame->IsOpenFailed());
}

// A camera file cut short in its sensor data shows its own preview first; when the whole decode then fails the
// editor drops the picture, and the frame takes it for a file that could not be loaded, once. The window reports it
// as it reports any such file.
TEST_F(ImageViewerEngineTest, APictureTheEditorDropsAfterItsPreviewCountsAsNotLoaded) {
  OpenPicture(64, 48);
  EXPECT_FALSE(frame->TakeLostPicture());

  const QString path = dir.filePath(QStringLiteral("cut.dng"));
  ASSERT_TRUE(fixtures::WriteBytes(path, fixtures::CutShortDng(Picture(160, 120))));
  frame->Open(path);
  ASSERT_TRUE(frame->IsImageLoaded());
  EXPECT_EQ(frame->GetImageWidth(), 320);
  EXPECT_FALSE(frame->TakeLostPicture()) << "the preview stands in while the whole picture loads";
  engine->LoaderForTests().Finish();
  ASSERT_FALSE(engine->IsLoading());
  EXPECT_TRUE(frame->TakeLostPicture());
  EXPECT_FALSE(frame->IsImageLoaded());
  EXPECT_FALSE(frame->IsOpenFailed());
  EXPECT_FALSE(frame->TakeLostPicture());
}

TEST_F(ImageViewerEngineTest, ParametersByIdMakeHistoryStepsThatUndoAndRedoWithTheirCallbacks) {
  OpenPicture();
  QList<int> history;
  frame->OnHistoryChange = [&](QObject* Sender, int value) {
    EXPECT_EQ(Sender, frame.get());
    history << value;
  };
  Set(kExposure, 100);
  Set(kContrast, 20);
  EXPECT_EQ(frame->GetUndoDepth(), 2);
  QVariant value, maximum, minimum;
  frame->GetCommandParameter(value, maximum, minimum, kExposure, TImageViewer::TargetBackground);
  EXPECT_EQ(value, QVariant(100));
  EXPECT_EQ(maximum.toInt(), 400);
  EXPECT_EQ(minimum.toInt(), -400);
  ASSERT_FALSE(history.isEmpty());
  EXPECT_EQ(history.last(), 2);

  history.clear();
  frame->Undo();
  EXPECT_EQ(frame->GetUndoDepth(), 1);
  EXPECT_EQ(frame->GetRedoDepth(), 1);
  EXPECT_EQ(Get(kContrast), 0);
  EXPECT_EQ(history, QList<int>({1, 1}));
  frame->Redo();
  EXPECT_EQ(Get(kContrast), 20);
  frame->UndoAll();
  EXPECT_EQ(frame->GetUndoDepth(), 0);
  EXPECT_EQ(frame->GetRedoDepth(), 2);
  EXPECT_EQ(Get(kExposure), 0);

  // A preset's values in one group are one step.
  frame->StartChangingParamsGroup();
  frame->SetCommandParameter(30, kBrightness, TImageViewer::TargetBackground);
  frame->SetCommandParameter(-10, kContrast, TImageViewer::TargetBackground);
  frame->SetCommandParameter(15, kSaturation, TImageViewer::TargetBackground);
  frame->FinishChangingParamsGroup();
  Flush();
  EXPECT_EQ(frame->GetUndoDepth(), 1);
  EXPECT_EQ(frame->GetRedoDepth(), 0);
}

TEST_F(ImageViewerEngineTest, AutomaticCorrectionsReportTheWatchedSliders) {
  OpenPicture();
  QStringList reported;
  frame->OnParamChange = [&](QObject* Sender) {
    EXPECT_EQ(Sender, frame.get());
    reported << frame->FLastParamName;
    EXPECT_EQ(frame->FLastParamValue, Get(frame->FLastParamName == "Explosure" ? kExposure : kSaturation));
  };
  Set(kAutoTone, 1);
  EXPECT_EQ(reported, QStringList({"Explosure", "Smart Saturation"}));
}

TEST_F(ImageViewerEngineTest, ACropToolTurnsThePictureAndTheFrameFollowsTheNewSize) {
  OpenPicture(96, 64);
  int slowCalls = 0, widthAtIdle = 0;
  frame->OnSwitchViewToSlow = [&](QObject* Sender) {
    EXPECT_EQ(Sender, frame.get());
    ++slowCalls;
    widthAtIdle = frame->GetImageWidth();
  };
  QVector<QVariant> values(frame->GetCommandManager()->GetParametersCount(102));
  ASSERT_TRUE(frame->StartCommand(102, values.data(), int(values.size())));
  EXPECT_EQ(values[0], QVariant(96));  // "Width"
  EXPECT_EQ(values[1], QVariant(64));  // "Height"
  EXPECT_EQ(values[2], QVariant(0));   // "Angle"
  EXPECT_EQ(frame->cdCropCommand->Get(), engine->GetCommand());
  Set(kOnlyRotate, 1, TImageViewer::TargetRunningCommand);
  Set(kCropAngle, 90, TImageViewer::TargetRunningCommand);
  ASSERT_TRUE(frame->StopCommand(true));
  Flush();
  EXPECT_EQ(frame->GetUndoDepth(), 1);
  EXPECT_GT(slowCalls, 0);
  EXPECT_EQ(widthAtIdle, 64);
  EXPECT_EQ(frame->GetImageWidth(), 64);
  EXPECT_EQ(frame->GetImageHeight(), 96);

  frame->Undo();
  Flush();
  EXPECT_EQ(frame->GetImageWidth(), 96);
}

TEST_F(ImageViewerEngineTest, TheEditStateIsStoredAndRestoredAndTheEditSaved) {
  const QString picture = OpenPicture();
  Set(kExposure, 150);
  Set(kSaturation, -40);
  const QString state = dir.filePath(QStringLiteral("1_xml.xml"));
  ASSERT_TRUE(frame->SaveState(state));
  EXPECT_TRUE(QFile::exists(state));

  frame->Open(picture);
  Flush();
  EXPECT_EQ(frame->GetUndoDepth(), 0);
  EXPECT_EQ(Get(kExposure), 0);
  ASSERT_TRUE(frame->LoadState(state));
  Flush();
  EXPECT_EQ(frame->GetUndoDepth(), 2);
  EXPECT_EQ(Get(kExposure), 150);
  EXPECT_EQ(Get(kSaturation), -40);

  const QString saved = dir.filePath(QStringLiteral("saved.png"));
  ASSERT_TRUE(frame->Save(saved));
  const QImage original(picture), edited(saved);
  ASSERT_EQ(edited.size(), original.size());
  EXPECT_GT(MeanLuminance(edited), MeanLuminance(original) + 10);
  EXPECT_FALSE(frame->LoadState(dir.filePath(QStringLiteral("missing_xml.xml"))));
}

TEST_F(ImageViewerEngineTest, HistogramThumbnailAndPropertiesDescribeTheEditedPicture) {
  OpenPicture(96, 64);
  ASSERT_TRUE(frame->UpdateHistogramm());
  ASSERT_EQ(frame->GetHistogrammSize(), 256);
  qint64 red = 0;
  for (qint32 bin : frame->GetHistogrammRed()) red += bin;
  EXPECT_GE(red, 96 * 64);  // filled gaps only add to the delivered counts

  QImage thumbnail;
  ASSERT_TRUE(MediaDataToGdiplusBitmap(frame->GetThumbnail(), thumbnail));
  EXPECT_EQ(thumbnail.size(), QSize(96, 64));
  const QImage before = thumbnail;
  Set(kBrightness, 120);
  ASSERT_TRUE(MediaDataToGdiplusBitmap(frame->GetThumbnail(), thumbnail));
  EXPECT_GT(MeanLuminance(thumbnail), MeanLuminance(before) + 5);

  EXPECT_FALSE(frame->GetMetaData().isEmpty());
  EXPECT_EQ(frame->GetImageInfo(QStringLiteral("DimensionY")), QStringLiteral("64"));
}

TEST_F(ImageViewerEngineTest, TheWatermarkReachesTheSavedPicture) {
  const QString picture = OpenPicture(120, 80);
  const QString mark = Write(QStringLiteral("mark.png"), [] {
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
  }());
  // The watermark as the watermark panel describes it.
  WatermarkModel model;
  model.FillDefaults();
  ASSERT_TRUE(model.SaveImageWatermark(QString(), ImageWatermarkSettings{true, mark, 100}));
  frame->SetWatermarkImage(model.GetImageWatermarkXML());
  Flush();
  const QString saved = dir.filePath(QStringLiteral("marked.png"));
  ASSERT_TRUE(frame->Save(saved));
  EXPECT_GT(MeanLuminance(QImage(saved)), MeanLuminance(QImage(picture)) + 5);
  frame->SetWatermarkImage(QString());
  Flush();
  ASSERT_TRUE(frame->Save(saved));
  EXPECT_NEAR(MeanLuminance(QImage(saved)), MeanLuminance(QImage(picture)), 1.0);
}

TEST_F(ImageViewerEngineTest, CompareLayoutsPlaceTheEditorAndTheBeforeViewOnOnePicture) {
  OpenPicture(640, 480);
  IViewSettings* view = engine->GetViewSettings();
  IBeforeImageView* before = frame->ivBeforeImage;
  auto beforeValue = [&](int id) { return before->GetProperty(id).toDouble(); };
  const QWidget* beforeWidget = before->Widget();
  const QWidget* editor = frame->ieMainImageControl;
  for (int layout : {0, 1, 2, 3}) {
    SCOPED_TRACE(layout);
    frame->SetBeforeAfterView(true, layout);
    EXPECT_EQ(frame->GetZoom(), -1.0);
    // The picture file was read into the before view and fitted; the split layouts show its second half.
    ASSERT_FALSE(qobject_cast<const vek::editor::ImageView*>(beforeWidget)->Picture().isNull());
    const double fitZoom = beforeValue(IBeforeImageView::viewZoom);
    ASSERT_GT(fitZoom, 0.0);
    EXPECT_EQ(view->GetProperty(QStringLiteral("ZoomToWindowHalf")).toInt(), layout == 1 ? 0 : layout == 3 ? 2 : -1);
    EXPECT_DOUBLE_EQ(beforeValue(IBeforeImageView::viewCenterX),
                     320 + (layout == 1 ? beforeWidget->width() / 2.0 / fitZoom : 0.0));
    EXPECT_DOUBLE_EQ(beforeValue(IBeforeImageView::viewCenterY),
                     240 + (layout == 3 ? beforeWidget->height() / 2.0 / fitZoom : 0.0));

    // At a zoom the editor shows the part before the centre line and the before view the part after it.
    frame->SetZoom(2);
    EXPECT_EQ(view->GetZoom(), 2.0);
    const ViewerScrollBar* x = frame->sbXScroll;
    const ViewerScrollBar* y = frame->sbYScroll;
    const double commonX = (x->Position() + x->PageSize() / 2) * 640.0 / 10000;
    const double commonY = (y->Position() + y->PageSize() / 2) * 480.0 / 10000;
    EXPECT_DOUBLE_EQ(view->GetProperty(QStringLiteral("CenterX")).toDouble(),
                     commonX - (layout == 1 ? beforeWidget->width() / 2.0 / 2.0 : 0.0));
    EXPECT_DOUBLE_EQ(view->GetProperty(QStringLiteral("CenterY")).toDouble(),
                     commonY - (layout == 3 ? beforeWidget->height() / 2.0 / 2.0 : 0.0));
    EXPECT_DOUBLE_EQ(beforeValue(IBeforeImageView::viewCenterX),
                     commonX + (layout == 1 ? editor->width() / 2.0 / 2.0 : 0.0));
    EXPECT_DOUBLE_EQ(beforeValue(IBeforeImageView::viewCenterY),
                     commonY + (layout == 3 ? editor->height() / 2.0 / 2.0 : 0.0));
    EXPECT_EQ(beforeValue(IBeforeImageView::viewZoom), 2.0);
    EXPECT_TRUE(before->GetProperty(IBeforeImageView::AutoRefresh).toBool());
  }
  frame->SetBeforeAfterView(false, 0);
  EXPECT_EQ(view->GetProperty(QStringLiteral("ZoomToFitOffsetPX")), QVariant(15.0));
  EXPECT_FALSE(frame->sbXScroll->isHidden());
}

namespace {

// The mean colour a view draws over a small square about where a picture point lands in it.
QColor Shown(QWidget* view, const vek::editor::ViewGeometry& geometry, QPointF picturePoint) {
  const QImage drawn = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QPoint at = geometry.ToView(picturePoint).toPoint();
  int r = 0, g = 0, b = 0, n = 0;
  for (int y = at.y() - 2; y <= at.y() + 2; ++y)
    for (int x = at.x() - 2; x <= at.x() + 2; ++x) {
      const QRgb pixel = drawn.pixel(x, y);
      r += qRed(pixel), g += qGreen(pixel), b += qBlue(pixel), ++n;
    }
  return QColor(r / n, g / n, b / n);
}

void ExpectColour(const QColor& shown, const QColor& expected, int tolerance = 4) {
  EXPECT_NEAR(shown.red(), expected.red(), tolerance) << shown.name().toStdString();
  EXPECT_NEAR(shown.green(), expected.green(), tolerance) << shown.name().toStdString();
  EXPECT_NEAR(shown.blue(), expected.blue(), tolerance) << shown.name().toStdString();
}

}  // namespace

TEST_F(ImageViewerEngineTest, TheControlDrawsTheEditAndTheBeforeViewTheOriginal) {
  // Flat areas, so a drawn colour does not depend on how the picture was scaled.
  const QColor grey(90, 110, 130), red(200, 40, 50);
  QImage picture(640, 480, QImage::Format_RGB32);
  picture.fill(grey);
  QPainter(&picture).fillRect(400, 200, 120, 120, red);
  frame->Open(Write(QStringLiteral("flat.png"), picture));
  Flush();
  const QPointF inGrey(100, 100), inRed(460, 260);
  QWidget* editor = frame->ieMainImageControl;

  // Fitted: the whole picture inside the control, drawn as it is.
  const vek::editor::ViewGeometry& placed = control->Geometry();
  EXPECT_LT(placed.Scale(), 1.0);
  EXPECT_TRUE(QRectF(editor->rect()).contains(placed.PictureRect()));
  ExpectColour(Shown(editor, placed, inGrey), grey);
  ExpectColour(Shown(editor, placed, inRed), red);

  // A parameter set by id shows; undo and redo take the drawing with them.
  Set(kBrightness, 120);
  const QColor brightened = Shown(editor, control->Geometry(), inGrey);
  EXPECT_GT(brightened.value(), grey.value() + 20);
  frame->Undo();
  Flush();
  ExpectColour(Shown(editor, control->Geometry(), inGrey), grey);
  frame->Redo();
  Flush();
  ExpectColour(Shown(editor, control->Geometry(), inGrey), brightened, 2);

  // Side by side, the before view draws the picture without the edit.
  frame->SetBeforeAfterView(true, 0);
  Flush();
  auto* before = qobject_cast<vek::editor::ImageView*>(frame->ivBeforeImage->Widget());
  ASSERT_NE(before, nullptr);
  ASSERT_TRUE(before->isVisible());
  ExpectColour(Shown(before, before->Geometry(), inGrey), grey);
  ExpectColour(Shown(before, before->Geometry(), inRed), red);
  ExpectColour(Shown(editor, control->Geometry(), inGrey), brightened, 2);

  // At 200 % both draw the same part of the picture at twice its size, the edited one brightened.
  frame->SetZoom(2);
  Flush();
  EXPECT_DOUBLE_EQ(control->Geometry().Scale(), 2.0);
  EXPECT_DOUBLE_EQ(before->Geometry().Scale(), 2.0);
  const QPointF centre = control->Geometry().Centre();
  EXPECT_NEAR(before->Geometry().Centre().x(), centre.x(), 0.5);
  EXPECT_NEAR(before->Geometry().Centre().y(), centre.y(), 0.5);
  const QColor original = picture.pixelColor(centre.toPoint());
  ExpectColour(Shown(before, before->Geometry(), centre), original);
  EXPECT_GT(Shown(editor, control->Geometry(), centre).value(), original.value() + 20);

  // Back to fitting the window.
  frame->SetZoom(-1);
  Flush();
  EXPECT_LT(control->Geometry().Scale(), 1.0);
  EXPECT_TRUE(QRectF(editor->rect()).contains(control->Geometry().PictureRect()));
}

TEST_F(ImageViewerEngineTest, SplitLayoutsJoinTheHalvesWhenFittedAlsoAfterAResize) {
  OpenPicture(640, 480);
  auto* before = qobject_cast<vek::editor::ImageView*>(frame->ivBeforeImage->Widget());
  ASSERT_NE(before, nullptr);
  const QWidget* editor = frame->ieMainImageControl;
  for (int layout : {1, 3}) {
    SCOPED_TRACE(layout);
    frame->resize(400, 300);
    frame->SetBeforeAfterView(true, layout);
    for (QSize size : {QSize(400, 300), QSize(517, 311), QSize(360, 420)}) {
      SCOPED_TRACE(size.width());
      frame->resize(size);
      Flush();
      // Both fit the picture alike, and its centre line lies on the edge where the two views meet (to a pixel).
      EXPECT_NEAR(control->Geometry().Scale(), before->Geometry().Scale(), 0.005);
      const QPointF centre(320, 240);
      if (layout == 1) {
        EXPECT_NEAR(control->Geometry().ToView(centre).x(), editor->width(), 1.0);
        EXPECT_NEAR(before->Geometry().ToView(centre).x(), 0, 1.0);
      } else {
        EXPECT_NEAR(control->Geometry().ToView(centre).y(), editor->height(), 1.0);
        EXPECT_NEAR(before->Geometry().ToView(centre).y(), 0, 1.0);
      }
    }
  }
}

namespace {

// Where a picture point lands on the screen in a view.
QPointF OnScreen(const QWidget* view, const vek::editor::ViewGeometry& geometry, QPointF picturePoint) {
  return QPointF(view->mapToGlobal(QPoint(0, 0))) + geometry.ToView(picturePoint);
}

}  // namespace

TEST_F(ImageViewerEngineTest, JoinedLayoutsFitOnePictureToBothViewsAndMoveItAsOne) {
  OpenPicture(640, 480);
  auto* before = qobject_cast<vek::editor::ImageView*>(frame->ivBeforeImage->Widget());
  ASSERT_NE(before, nullptr);
  const QWidget* editor = frame->ieMainImageControl;
  for (int layout : {1, 3}) {
    SCOPED_TRACE(layout);
    const bool across = layout == 1;
    frame->resize(400, 300);
    frame->SetBeforeAfterView(true, layout);
    for (QSize size : {QSize(400, 300), QSize(517, 311), QSize(360, 420)}) {
      SCOPED_TRACE(size.width());
      frame->resize(size);
      Flush();
      const vek::editor::ViewGeometry& left = control->Geometry();
      const vek::editor::ViewGeometry right = before->Geometry();
      // One picture fitted to the two views together: as large as the pair allows, not as one view allows.
      const QSizeF pair = across ? QSizeF(editor->width() + before->width(), editor->height())
                                 : QSizeF(editor->width(), editor->height() + before->height());
      EXPECT_NEAR(left.Scale(), std::min(pair.width() / 640, pair.height() / 480), 1e-6);
      EXPECT_DOUBLE_EQ(right.Scale(), left.Scale());
      // Its centre line is the seam, and the halves meet there without a step.
      const QPointF centre(320, 240);
      EXPECT_NEAR(across ? left.ToView(centre).x() : left.ToView(centre).y(),
                  across ? editor->width() : editor->height(), 1e-6);
      EXPECT_NEAR(across ? right.ToView(centre).x() : right.ToView(centre).y(), 0, 1e-6);
      const QPointF corner = OnScreen(editor, left, QPointF(0, 0)), beforeCorner = OnScreen(before, right, QPointF(0, 0));
      EXPECT_NEAR(across ? corner.y() : corner.x(), across ? beforeCorner.y() : beforeCorner.x(), 1e-6);
    }

    // At 200 % the pair still shows one picture: the editor's far edge is the before view's near edge, also after
    // the frame-wide bar moved both.
    frame->SetZoom(2);
    Flush();
    ViewerScrollBar* bar = across ? frame->sbXBoth : frame->sbYBoth;
    ASSERT_FALSE(bar->isHidden());
    auto seam = [&](const vek::editor::ViewGeometry& g, QPointF viewPoint) {
      const QPointF p = g.ToPicture(viewPoint);
      return across ? p.x() : p.y();
    };
    const QPointF editorEnd = across ? QPointF(editor->width(), 0) : QPointF(0, editor->height());
    for (int step = 0; step < 3; ++step) {
      SCOPED_TRACE(step);
      // Each view puts whole pixels at 200 %: the halves meet to within a pixel of the screen.
      EXPECT_NEAR(seam(control->Geometry(), editorEnd), seam(before->Geometry(), QPointF(0, 0)), 0.26);
      EXPECT_DOUBLE_EQ(before->Geometry().Scale(), 2.0);
      const double was = seam(before->Geometry(), QPointF(0, 0));
      bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
      Flush();
      if (bar->Position() + bar->PageSize() < bar->Max()) {
        EXPECT_GT(seam(before->Geometry(), QPointF(0, 0)), was);
      }
    }
    // At the start of the bar the editor shows the picture's first pixels.
    bar->SetPosition(0);
    Flush();
    EXPECT_NEAR(seam(control->Geometry(), QPointF(0, 0)), 0.0, 0.3);
    frame->SetZoom(-1);
  }
}

// On a screen scaled by 2 the zoom counts device pixels while the views measure in view pixels: the frame converts
// between them, so the joined halves still meet, 100 % scrolls where the picture's device pixels pass the view's,
// and a bar's page is the part in view.
TEST_F(ImageViewerEngineTest, OnAScaledScreenTheJoinedViewsMeetAndScrollByDevicePixels) {
  if (!ScaledScreen::IsInner()) {
    ScaledScreen::RunInner();
    return;
  }
  ASSERT_EQ(frame->devicePixelRatioF(), 2.0);
  frame->resize(500, 300);
  OpenPicture(1600, 1200);
  auto* before = qobject_cast<vek::editor::ImageView*>(frame->ivBeforeImage->Widget());
  ASSERT_NE(before, nullptr);
  const QWidget* editor = frame->ieMainImageControl;
  frame->SetBeforeAfterView(true, 1);
  Flush();
  const QSizeF pair(editor->width() + before->width(), editor->height());
  EXPECT_NEAR(control->Geometry().Zoom(), 2 * std::min(pair.width() / 1600, pair.height() / 1200), 1e-6);
  EXPECT_DOUBLE_EQ(before->Geometry().Zoom(), control->Geometry().Zoom());
  EXPECT_NEAR(control->Geometry().ToView(QPointF(800, 600)).x(), editor->width(), 1e-6);
  EXPECT_NEAR(before->Geometry().ToView(QPointF(800, 600)).x(), 0, 1e-6);

  frame->SetZoom(1);
  Flush();
  EXPECT_DOUBLE_EQ(before->Geometry().Zoom(), 1.0);
  const double editorEnd = control->Geometry().ToPicture(QPointF(editor->width(), 0)).x();
  EXPECT_NEAR(editorEnd, before->Geometry().ToPicture(QPointF(0, 0)).x(), 1.0);  // each on whole device pixels
  // The bar's page is the pair's width in device pixels out of the 1600 picture pixels (the bars that now show
  // took their room from the views).
  ViewerScrollBar* across = frame->sbXBoth;
  ASSERT_FALSE(across->isHidden());
  const int pairWidth = editor->width() + before->width();
  EXPECT_NEAR(double(across->PageSize()) / across->Max(), 2.0 * pairWidth / 1600, 0.01);
}

TEST_F(ImageViewerEngineTest, TheTwoViewsOfEveryLayoutAreEqualAndLineUpAlsoWithScrollBars) {
  OpenPicture(1600, 1200);
  const QWidget* editor = frame->ieMainImageControl;
  const QWidget* before = frame->ivBeforeImage->Widget();
  for (int layout : {0, 1, 2, 3}) {
    frame->SetBeforeAfterView(true, layout);
    for (double zoom : {-1.0, 1.0}) {
      SCOPED_TRACE(QStringLiteral("layout %1 zoom %2").arg(layout).arg(zoom).toStdString());
      frame->SetZoom(zoom);
      Flush();
      EXPECT_EQ(zoom > 0, !frame->sbXBoth->isHidden());
      EXPECT_EQ(editor->size(), before->size());
      const QPoint a = editor->mapToGlobal(QPoint(0, 0)), b = before->mapToGlobal(QPoint(0, 0));
      if (layout < 2) EXPECT_EQ(a.y(), b.y());
      else EXPECT_EQ(a.x(), b.x());
    }
  }
}

TEST_F(ImageViewerEngineTest, TheBeforeViewFollowsANewlyOpenedPicture) {
  OpenPicture(200, 100);
  frame->SetBeforeAfterView(true, 0);
  auto* before = qobject_cast<vek::editor::ImageView*>(frame->ivBeforeImage->Widget());
  ASSERT_EQ(before->Picture().size(), QSize(200, 100));
  QImage green(120, 160, QImage::Format_RGB32);
  green.fill(QColor(20, 200, 40));
  frame->Open(Write(QStringLiteral("green.png"), green));
  Flush();
  ASSERT_EQ(before->Picture().size(), QSize(120, 160));
  ExpectColour(before->Picture().pixelColor(60, 80), QColor(20, 200, 40), 2);
  // A file that gives no picture leaves no stale one beside the empty editor.
  QFile junk(dir.filePath(QStringLiteral("junk.png")));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a picture");
  junk.close();
  frame->Open(junk.fileName());
  EXPECT_TRUE(before->Picture().isNull());
}

TEST_F(ImageViewerEngineTest, SwitchingCompareLayoutsDecodesAndRendersTheBeforePictureOnceAtTheViewsSize) {
  const QString path = Write(QStringLiteral("large.jpg"), Picture(1600, 1200));
  frame->Open(path);
  Flush();
  auto* reader = dynamic_cast<BeforePictureReader*>(frame->ifBeforeImage.get());
  ASSERT_NE(reader, nullptr);
  auto* before = qobject_cast<vek::editor::ImageView*>(frame->ivBeforeImage->Widget());
  const auto switchEveryLayout = [&] {
    for (int round = 0; round < 2; ++round)
      for (int layout : {0, 1, 2, 3}) {
        frame->SetBeforeAfterView(true, layout);
        before->grab();
        frame->SetBeforeAfterView(false, layout);
      }
    before->WaitForScaledCopies();
  };

  // The editor's first picture of the file serves: nothing is decoded again.
  switchEveryLayout();
  EXPECT_EQ(reader->DecodeCounts().copies, 1);
  EXPECT_EQ(reader->DecodeCounts().scaled, 0);
  EXPECT_EQ(reader->DecodeCounts().whole, 0);
  EXPECT_EQ(before->PictureSize(), QSize(1600, 1200));
  EXPECT_LT(before->Picture().width(), 1600);

  // From the editor: one small render of the picture without effects serves every switch.
  frame->SetBeforeFromEditor(true);
  switchEveryLayout();
  EXPECT_EQ(engine->PlainRendersForTests().scaled, 1);
  EXPECT_EQ(engine->PlainRendersForTests().whole, 0);

  // Zoomed in, the view needs the whole picture: made once, and kept while the layouts switch.
  frame->SetBeforeFromEditor(false);
  frame->SetBeforeAfterView(true, 0);
  frame->SetZoom(1.0);
  before->grab();
  before->WaitForScaledCopies();
  EXPECT_TRUE(before->HasWholePicture());
  switchEveryLayout();
  EXPECT_EQ(reader->DecodeCounts().scaled, 0);
  EXPECT_EQ(reader->DecodeCounts().whole, 1);
}
