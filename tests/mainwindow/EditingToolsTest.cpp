#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "EditingFormHost.h"
#include "controls/jix/TJIXEditTrackBar.h"
#include "controls/jix/TJIXSimpleDiagram.h"
#include "editing/FullScreenForm.h"
#include "editing/HistogrammFrame.h"
#include "editing/MediaUtils.h"
#include "editing/Navigator.h"
#include "editing/WatermarkFrame.h"
#include "platform/skin/TspSkinCheckRadioBox.h"
#include "platform/skin/TspSkinEdit.h"
#include "platform/skin/TspSkinNumericEdit.h"
#include "platform/skin/TspSkinPanel.h"
#include "platform/skin/TspSkinSlider.h"
#include "platform/skin/TspSkinMenuSpeedButton.h"
#include "platform/skin/TspSkinSpeedButton.h"

namespace {

class EditingTools : public ::testing::Test {
 protected:
  void SetUp() override { host.form->LoadSlidersFromEditor(); }

  int Count(const QString& call) const { return int(host.editor->calls.count(call)); }
  void Type(TspSkinNumericEdit* edit, const QString& text, bool enter) {
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    if (enter) QTest::keyClick(edit, Qt::Key_Return);
  }
  // The editor's thumbnail becomes a plain 40 x 30 picture.
  void GiveEditorAThumbnail() {
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    MediaFramePtr frame;
    ASSERT_TRUE(Dax3::BitmapToVideoData(picture, frame, true, false));
    host.editor->thumbnail = frame;
  }

  EditingFormHost host;
  TViewEditForm& form = *host.form;
};

TEST_F(EditingTools, ToolActionsToggleAndStartingOneAppliesTheOther) {
  form.actRetouche->trigger();
  EXPECT_TRUE(form.FRetouchOn);
  EXPECT_TRUE(form.pnlRetouche->isVisibleTo(&form));
  EXPECT_TRUE(form.sbRetouche->Down());
  EXPECT_FALSE(form.actFullScreen->isEnabled());
  EXPECT_FALSE(form.actCWRotate->isEnabled());
  EXPECT_EQ(form.slStampSize->Value(), 30);  // the command's own values, sent nowhere
  EXPECT_EQ(form.slSoftness->Value(), 10);  // the editor's "Soft" 90 is the edge's hardness
  EXPECT_TRUE(host.toolLog.isEmpty());

  form.actRetouche->trigger();
  EXPECT_FALSE(form.AnyToolOn());
  EXPECT_EQ(Count("StopCommand 1"), 1);
  EXPECT_FALSE(form.pnlRetouche->isVisibleTo(&form));  // a stopped tool's panel goes away
  EXPECT_TRUE(form.actFullScreen->isEnabled());

  form.actBrush->trigger();
  form.actCrop->trigger();
  EXPECT_EQ(host.editor->calls.mid(host.editor->calls.size() - 3),
            QStringList({"StartCommand 104", "StopCommand 1", "StartCommand 102"}));
  EXPECT_TRUE(form.FCropOn);
  EXPECT_FALSE(form.FBrushOn);
  EXPECT_FALSE(form.pnlBrush->isVisibleTo(&form));
  EXPECT_FALSE(form.actAB->isEnabled());
}

TEST_F(EditingTools, ToolSlidersSendToTheRunningCommand) {
  form.StartBrush();
  host.TakeOver();
  form.slBrushSoft->SetValue(30);
  EXPECT_EQ(form.eBrushSoft->text(), "30");
  EXPECT_EQ(host.ToolParam(104, "Soft")->value, QVariant(70));
  form.slBrushSize->SetValue(120);
  EXPECT_EQ(host.ToolParam(104, "Size")->value, QVariant(120));
  form.sbEraseClick(nullptr);
  EXPECT_TRUE(form.sbErase->Down());
  EXPECT_FALSE(form.sbPaint->Down());
  EXPECT_EQ(host.ToolParam(104, "EraseMode")->value, QVariant(1));
}

// The sliders send 100 - softness as the editor's hardness; a tool started again shows the softness the user set.
TEST_F(EditingTools, ToolSoftnessSurvivesARestartOfTheTool) {
  // Plain calls and slider pointers: over a table of pointers to member functions, the sanitizer build (GCC 12)
  // read past the table's end, then called through a garbage object.
  struct Case {
    std::function<void()> start;
    TspSkinSlider* slider;
    int command;
  };
  const Case cases[] = {{[this] { form.StartBrush(); }, form.slBrushSoft, 104},
                        {[this] { form.StartRetouch(); }, form.slSoftness, 100}};
  for (const Case& c : cases) {
    c.start();
    host.TakeOver();
    c.slider->SetValue(30);
    EXPECT_EQ(host.ToolParam(c.command, "Soft")->value, QVariant(70));
    form.StopTool(true);
    c.start();
    EXPECT_EQ(c.slider->Value(), 30) << c.command;
    form.StopTool(true);
  }
}

TEST_F(EditingTools, BrushTakesItsLevelRangesBeforeItsPositions) {
  FakeParam* brightness = host.ToolParam(104, "Brightness Level");
  brightness->minimum = -200;
  brightness->maximum = 200;
  brightness->value = 150;
  form.StartBrush();
  EXPECT_EQ(form.slBrushBrightness->MaxValue(), 200);
  EXPECT_EQ(form.slBrushBrightness->Value(), 150);
}

// Strokes the picture already shows are kept when the user leaves edit mode, as when another picture opens.
TEST_F(EditingTools, LeavingEditModeKeepsTheRunningToolsWork) {
  for (int mode : {0, 2}) {
    form.SetMode(1);
    form.StartBrush();
    const qsizetype before = host.editor->calls.size();
    form.SetMode(mode);
    EXPECT_FALSE(form.AnyToolOn()) << mode;
    EXPECT_EQ(host.editor->calls.mid(before).first(), "StopCommand 1") << mode;
  }
}

TEST_F(EditingTools, TypedCropWidthKeepsTheProportionAndEnterSendsBoth) {
  form.StartCrop(true);
  EXPECT_EQ(form.eCropWidth->text(), "400");
  EXPECT_EQ(form.eCropHeight->text(), "300");
  EXPECT_TRUE(form.cbProportional->Checked());
  EXPECT_TRUE(host.toolLog.isEmpty()) << host.toolLog.join(' ').toStdString();

  Type(form.eCropWidth, QStringLiteral("800"), false);
  EXPECT_EQ(form.eCropHeight->text(), "600");
  QTest::keyClick(form.eCropWidth, Qt::Key_Return);
  EXPECT_EQ(host.toolLog, QStringList({"Width=800", "Height=600"}));
  EXPECT_TRUE(form.sbCropCancel->isEnabled());

  host.toolLog.clear();
  Type(form.eCropHeight, QStringLiteral("150"), true);
  EXPECT_EQ(form.eCropWidth->text(), "200");
  EXPECT_EQ(host.toolLog, QStringList({"Height=150", "Width=200"}));
}

// The box tells the editor the state it shows after the user's click, and after the Space key too.
TEST_F(EditingTools, ProportionConstraintSendsTheStateItShows) {
  form.StartCrop(true);
  ASSERT_TRUE(form.cbProportional->Checked());
  form.cbProportional->resize(form.cbProportional->sizeHint());
  QTest::mouseClick(form.cbProportional, Qt::LeftButton);
  EXPECT_FALSE(form.cbProportional->Checked());
  QTest::mouseClick(form.cbProportional, Qt::LeftButton);
  form.cbProportional->setFocus();
  QTest::keyClick(form.cbProportional, Qt::Key_Space);
  EXPECT_EQ(host.toolLog, QStringList({"AspectTrack=0", "AspectTrack=-1", "AspectTrack=0"}));
  EXPECT_EQ(host.ToolParam(102, "AspectTrack")->value.toDouble(), 0.0);
}

// Checked after a free drag, the box locks the rectangle's proportions as they stand, in the editor and in the
// sides typed from then on.
TEST_F(EditingTools, ProportionsCheckedAfterAFreeDragAreTheRectanglesOwn) {
  form.StartCrop(true);
  form.cbProportional->resize(form.cbProportional->sizeHint());
  QTest::mouseClick(form.cbProportional, Qt::LeftButton);
  host.ToolParam(102, QStringLiteral("Width"))->Change(300);  // the user drags a corner: 300 x 100
  host.ToolParam(102, QStringLiteral("Height"))->Change(100);
  QTest::mouseClick(form.cbProportional, Qt::LeftButton);
  host.toolLog.clear();
  Type(form.eCropWidth, QStringLiteral("150"), true);
  EXPECT_EQ(host.toolLog, QStringList({"Width=150", "Height=50"}));
  EXPECT_EQ(form.eCropHeight->text(), "50");
}

// The editor keeps the rectangle on the 400 x 300 picture: a side typed beyond it, or below one pixel, is sent and
// shown as the rectangle takes it.
TEST_F(EditingTools, TypedCropSidesStayWithinThePicture) {
  for (const auto& [name, maximum] : {std::pair{"Width", 400}, std::pair{"Height", 300}}) {
    host.ToolParam(102, QLatin1String(name))->minimum = 1;
    host.ToolParam(102, QLatin1String(name))->maximum = maximum;
  }
  struct Case {
    bool width;
    const char* typed;
    QStringList sent;
    const char *shownWidth, *shownHeight;
  };
  const Case cases[] = {
      {true, "5000", {"Width=400", "Height=300"}, "400", "300"},
      {false, "999", {"Height=300", "Width=400"}, "400", "300"},
      {true, "0", {"Width=1", "Height=1"}, "1", "1"},
      {true, "200", {"Width=200", "Height=150"}, "200", "150"},
  };
  for (const Case& c : cases) {
    host.ToolParam(102, QStringLiteral("Width"))->value = 400;  // the whole picture at every start
    host.ToolParam(102, QStringLiteral("Height"))->value = 300;
    form.StartCrop(true);
    host.toolLog.clear();
    Type(c.width ? form.eCropWidth : form.eCropHeight, QLatin1String(c.typed), true);
    EXPECT_EQ(host.toolLog, c.sent) << c.typed;
    EXPECT_EQ(form.eCropWidth->text(), QLatin1String(c.shownWidth)) << c.typed;
    EXPECT_EQ(form.eCropHeight->text(), QLatin1String(c.shownHeight)) << c.typed;
  }
}

TEST_F(EditingTools, CropOfAPictureWithoutHeightKeepsNoProportion) {
  host.ToolParam(102, "Height")->value = 0;
  form.StartCrop(true);
  EXPECT_EQ(form.FCropAspect, 0.0);
  Type(form.eCropWidth, QStringLiteral("250"), true);
  EXPECT_EQ(form.eCropHeight->text(), "0");
  EXPECT_EQ(host.toolLog, QStringList({"Width=250"}));
}

TEST_F(EditingTools, ApplyRestartsCropAndKeepsTheProportionConstraint) {
  form.StartCrop(true);
  form.sbApplyCropClick(nullptr);
  EXPECT_EQ(host.editor->calls.mid(host.editor->calls.size() - 2), QStringList({"StopCommand 1", "StartCommand 102"}));
  EXPECT_EQ(host.toolLog, QStringList({"Width=400", "Height=300", "AspectTrack=-1"}));
  EXPECT_EQ(host.ToolParam(102, "AspectTrack")->value.typeId(), QMetaType::Double);
  EXPECT_TRUE(form.cbProportional->Checked());
  EXPECT_FALSE(form.sbCropCancel->isEnabled());

  form.sbCropCancel->setEnabled(true);
  form.sbCropCancelClick(nullptr);
  EXPECT_EQ(host.editor->calls.mid(host.editor->calls.size() - 2), QStringList({"StopCommand 0", "StartCommand 102"}));
  EXPECT_TRUE(form.FCropOn);
}

// Enabling the adjustments gave Apply and Cancel back their states from before they were last disabled, and
// "enabled" from then on: after Apply, the idle editor's refresh of the window enabled Cancel for nothing to cancel.
TEST_F(EditingTools, CropButtonsKeepTheirStatesThroughTheWindowsRefreshes) {
  form.StartCrop(true);
  form.slCropAngle->SetValue(10);
  ASSERT_TRUE(form.sbCropCancel->isEnabled());
  form.sbApplyCropClick(nullptr);
  ASSERT_FALSE(form.sbCropCancel->isEnabled());
  form.frameImageViewerSwitchViewToFast(nullptr);  // the editor works the crop into the picture
  EXPECT_FALSE(form.sbApplyCrop->isEnabled());
  form.frameImageViewerSwitchViewToSlow(nullptr);
  EXPECT_FALSE(form.sbCropCancel->isEnabled());
  EXPECT_TRUE(form.sbApplyCrop->isEnabled());
  form.UpdateControls();
  form.EnableAdjustments(true);
  EXPECT_FALSE(form.sbCropCancel->isEnabled());
  EXPECT_TRUE(form.sbApplyCrop->isEnabled());

  // Disabled twice over (the window does so without a picture) and enabled: each gets its own state back.
  form.slCropAngle->SetValue(20);
  ASSERT_TRUE(form.sbCropCancel->isEnabled());
  form.EnableAdjustments(false);
  form.EnableAdjustments(false);
  EXPECT_FALSE(form.sbApplyCrop->isEnabled());
  EXPECT_FALSE(form.sbCropCancel->isEnabled());
  form.EnableAdjustments(true);
  EXPECT_TRUE(form.sbApplyCrop->isEnabled());
  EXPECT_TRUE(form.sbCropCancel->isEnabled());
  form.sbCropCancelClick(nullptr);
  form.EnableAdjustments(true);
  EXPECT_FALSE(form.sbCropCancel->isEnabled());

  // Apply while the window has the adjustments off (the picture is being replaced by the cropped one): what the
  // crop gives Cancel meanwhile is what comes back.
  form.slCropAngle->SetValue(30);
  form.EnableAdjustments(false);
  form.sbApplyCropClick(nullptr);
  form.EnableAdjustments(true);
  EXPECT_FALSE(form.sbCropCancel->isEnabled());
  EXPECT_TRUE(form.sbApplyCrop->isEnabled());
}

TEST_F(EditingTools, EditorAngleShowsWithinHalfATurnAndIsNotSentBack) {
  form.StartCrop(true);
  host.ToolParam(102, "Angle")->Change(270);
  EXPECT_EQ(form.slCropAngle->Value(), -90);
  EXPECT_EQ(form.eCropAngle->text(), "-90");
  EXPECT_EQ(host.ToolParam(102, "Angle")->writes, 0);
}

TEST_F(EditingTools, AnEditorReportNobodyConsumedDoesNotSwallowTheNextCropChange) {
  form.StartCrop(true);
  host.ToolParam(102, "Angle")->Change(0);  // the slider already stands there: no change handler runs
  host.TakeOver();
  form.slCropAngle->SetValue(15);
  EXPECT_EQ(host.ToolParam(102, "Angle")->value, QVariant(15));
}

TEST_F(EditingTools, EditorRestartRequestStopsTheToolAsAsked) {
  form.StartCrop(true);
  form.frameImageViewercdCropCommandNeedRestart(nullptr, false);
  EXPECT_FALSE(form.FCropOn);
  EXPECT_EQ(host.editor->calls.last(), "StopCommand 0");
}

TEST_F(EditingTools, ZoomStepsAndFixedZoomsKeepTheirControlsInStep) {
  form.FMode = 1;
  form.act2Zoom->trigger();
  EXPECT_EQ(form.frameImageViewer->GetZoom(), 2.0);
  EXPECT_EQ(form.slEditZoom->Value(), 3);
  EXPECT_EQ(form.FSavedZoom, 2.0);
  for (QAction* a : {form.actThumbnails, form.actFitSize, form.actRealSize, form.act3Zoom})
    EXPECT_FALSE(a->isChecked()) << a->objectName().toStdString();

  form.FMode = 0;
  form.actRealSize->trigger();
  form.actZoomOut->trigger();
  EXPECT_EQ(form.frameImageViewer->GetZoom(), -1.0);
  EXPECT_EQ(form.slGlobalZoom->Value(), 1);
  form.actZoomIn->trigger();
  EXPECT_EQ(form.frameImageViewer->GetZoom(), 1.0);
  EXPECT_EQ(form.slGlobalZoom->Value(), 2);

  form.FMode = 1;
  form.StartCrop(true);
  form.actZoomIn->trigger();
  EXPECT_EQ(form.frameImageViewer->GetZoom(), -1.0);
  form.StopTool(true);
  form.FEditorIdle = false;
  form.actZoomIn->trigger();
  EXPECT_EQ(form.frameImageViewer->GetZoom(), -1.0);
}

// The edit bar's slider runs from fit (1) to five times (6): its ends are fit and the largest zoom, and each zoom
// has its own position. Only the user's moves zoom: the slider set from code follows the zoom and changes nothing.
TEST_F(EditingTools, EditZoomSliderReachesEveryZoomFromFitToFiveTimes) {
  form.FMode = 1;
  const std::pair<int, double> positions[] = {{6, 5.0}, {2, 1.0}, {4, 3.0}, {1, -1.0}};
  for (const auto& [position, zoom] : positions) {
    const bool up = position > 1;
    const double before = form.frameImageViewer->GetZoom();
    form.slEditZoom->SetValue(up ? position - 1 : position + 1);
    EXPECT_EQ(form.frameImageViewer->GetZoom(), before);
    QTest::keyClick(form.slEditZoom, up ? Qt::Key_Right : Qt::Key_Left);
    EXPECT_EQ(form.slEditZoom->Value(), position);
    EXPECT_EQ(form.frameImageViewer->GetZoom(), zoom) << position;
  }
  form.frameImageViewer->SetZoom(5.0);
  form.UpdateZoomControls();
  EXPECT_EQ(form.slEditZoom->Value(), 6);
}

// Browse mode's zoom slider runs from the grid (0) over fit (1) to five times (6), like its twin in the bottom bar.
TEST_F(EditingTools, BrowseZoomControlsReachFiveTimes) {
  form.FMode = 0;
  form.act5Zoom->trigger();
  EXPECT_EQ(form.frameImageViewer->GetZoom(), 5.0);
  EXPECT_EQ(form.slGlobalZoom->Value(), 6);

  form.actFitSize->trigger();
  form.slBrowseZoom->SetValue(6);
  form.slBrowseZoomChange(form.slBrowseZoom);
  EXPECT_EQ(form.frameImageViewer->GetZoom(), 5.0);
  EXPECT_EQ(form.slGlobalZoom->Value(), 6);
}

TEST_F(EditingTools, BeforeAfterLayoutsFromTheMenuAndItsClose) {
  form.act2Zoom->trigger();
  form.imABStylesItemClick(2);
  EXPECT_TRUE(form.FBeforeAfter);
  EXPECT_TRUE(form.sbAB->Down());
  EXPECT_EQ(form.frameImageViewer->GetBeforeAfterLayout(), 2);
  EXPECT_FALSE(form.actCWRotate->isEnabled());
  // The split starts fitted, and the zoom slider and the View menu say so.
  EXPECT_EQ(form.frameImageViewer->GetZoom(), -1.0);
  EXPECT_EQ(form.slEditZoom->Value(), 1);
  EXPECT_TRUE(form.actFitSize->isChecked());

  form.sbAB->SetDown(false);
  form.sbABHideTrackMenu(nullptr);
  EXPECT_FALSE(form.FBeforeAfter);
  EXPECT_EQ(form.frameImageViewer->GetZoom(), -1.0);  // switching off fits
  EXPECT_TRUE(form.actCWRotate->isEnabled());

  form.actAB->trigger();
  EXPECT_TRUE(form.FBeforeAfter);
  form.StartCrop(true);
  EXPECT_FALSE(form.FBeforeAfter);
}

TEST_F(EditingTools, TextWatermarkAppliesARunningToolAndTellsTheTextsProportion) {
  form.StartBrush();
  form.frameWatermark->eText->setText(QStringLiteral("Kandra"));
  form.frameWatermark->SetTextWatermarkEnabled(true);
  form.frameWatermarkTextWatermarkChange(nullptr);
  EXPECT_FALSE(form.FBrushOn);
  EXPECT_TRUE(host.editor->calls.contains("StopCommand 1"));
  const QVariant ratio = host.editor->additional.value("WatermarkParamTextSizesProportions");
  EXPECT_EQ(ratio.typeId(), QMetaType::Double);
  EXPECT_GT(ratio.toDouble(), 1.0);

  form.StartRetouch();
  form.frameWatermark->SetTextWatermarkEnabled(false);
  form.frameWatermarkTextWatermarkChange(nullptr);
  EXPECT_TRUE(form.FRetouchOn);  // switching it off stops nothing
  EXPECT_EQ(host.editor->additional.value("WatermarkParamTextSizesProportions"), ratio);
}

TEST_F(EditingTools, PictureWatermarkTellsTheEditorWhetherItsProportionsAreKept) {
  form.frameWatermark->eImage->setText(QStringLiteral("/pictures/logo.png"));
  form.frameWatermark->SetImageWatermarkEnabled(true);
  EXPECT_EQ(host.editor->additional.value("WatermarkParamImageKeepSizes"), QVariant(0.0));
  form.frameWatermark->cbOriginalSize->SetChecked(true);
  EXPECT_EQ(host.editor->additional.value("WatermarkParamImageKeepSizes"), QVariant(1.0));
}

// The maximum of a picture of one pixel came out as 0, which the diagram refuses: it kept the previous picture's,
// against which the one pixel's bars were too low to show.
TEST_F(EditingTools, AHistogramOfOnePixelFillsTheDiagramsHeight) {
  TJIXSimpleDiagram* diagram = form.frameHistogramm->sdHistogramm;
  host.editor->histogram = QVector<int>(4 * 256, 1000);
  form.UpdateHistogram();
  ASSERT_EQ(diagram->Max(), 5000);
  host.editor->histogram = QVector<int>(4 * 256, 0);
  for (int channel = 0; channel < 4; ++channel) host.editor->histogram[channel * 256 + 128] = 1;
  form.UpdateHistogram();
  EXPECT_EQ(diagram->Max(), 1);
  EXPECT_EQ(diagram->Min(), 0);
}

TEST_F(EditingTools, HistogramDragInTheBlacksSectionMovesBlacksAndSendsIt) {
  form.frameHistogrammpnlHistogrammClick(nullptr);
  ASSERT_TRUE(form.FHistogramExpanded);
  EXPECT_EQ(form.roHistogramm->height(), 180);
  QCoreApplication::processEvents();
  TJIXSimpleDiagram* diagram = form.frameHistogramm->sdHistogramm;
  const int width = form.frameHistogramm->GetSectionWidth(0);
  ASSERT_GT(width, 10);
  const int y = diagram->height() / 2;
  QTest::mouseMove(diagram, QPoint(width / 2, y));
  ASSERT_EQ(form.frameHistogramm->GetActiveSection(), 0);
  QTest::mousePress(diagram, Qt::LeftButton, {}, QPoint(width / 2, y));
  QTest::mouseMove(diagram, QPoint(width / 2, y));  // no move: nothing changes
  EXPECT_EQ(form.slBlacks->Value(), 0);
  QMouseEvent move(QEvent::MouseMove, QPointF(width / 2 - 10, y), diagram->mapToGlobal(QPointF(width / 2 - 10, y)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(diagram, &move);
  const int expected = 10 * 255 / width;
  EXPECT_EQ(form.slBlacks->Value(), expected);
  EXPECT_EQ(host.Param("Black")->value, QVariant(expected));
  QTest::mouseRelease(diagram, Qt::LeftButton, {}, QPoint(width / 2 - 10, y));
  EXPECT_FALSE(form.FHistogramDragging);
  EXPECT_EQ(form.FHistogramSection, -1);

  form.frameHistogrammsbHideClick(nullptr);
  EXPECT_FALSE(form.FHistogramExpanded);
  EXPECT_EQ(form.roHistogramm->height(), 100);
}

TEST_F(EditingTools, NavigatorTakesNoPreviewWhileItsRolloutIsRolledUp) {
  GiveEditorAThumbnail();
  form.FMode = 1;
  form.roNavigator->SetRollState(true);
  form.frameNavigator->SetThumbnail(nullptr);
  emit host.editor->OnChangePreview();
  EXPECT_EQ(form.frameNavigator->ThumbnailWidth(), 0);
  form.roNavigator->SetRollState(false);
  form.roNavigatorChangeRollState(form.roNavigator);
  EXPECT_GT(form.frameNavigator->ThumbnailWidth(), 0);
  double left = 0, right = 0, top = 0, bottom = 0;
  form.frameNavigator->GetViewRect(left, right, top, bottom);
  EXPECT_DOUBLE_EQ(left, 0.0);  // the whole picture shows: the rectangle spans it
  EXPECT_DOUBLE_EQ(right, 1.0);
}

// Only the navigator on screen converts a new preview; the other one takes it, with the view's rectangle, when its
// mode shows.
TEST_F(EditingTools, TheHiddenModesNavigatorTakesThePreviewWhenItsModeShows) {
  GiveEditorAThumbnail();
  form.SetMode(1);
  form.frameBrowseNavigator->SetThumbnail(nullptr);
  emit host.editor->OnChangePreview();
  EXPECT_GT(form.frameNavigator->ThumbnailWidth(), 0);
  EXPECT_EQ(form.frameBrowseNavigator->ThumbnailWidth(), 0);
  form.SetMode(0);
  EXPECT_EQ(form.frameBrowseNavigator->ThumbnailWidth(), form.frameNavigator->ThumbnailWidth());
  double left = 0, right = 0, top = 0, bottom = 0;
  form.frameBrowseNavigator->GetViewRect(left, right, top, bottom);
  EXPECT_DOUBLE_EQ(left, 0.0);
  EXPECT_DOUBLE_EQ(right, 1.0);
}

// Full screen runs a modal loop: the test looks at the state from inside it and leaves through the action.
TEST_F(EditingTools, FullScreenTogglesOnceAfterTheDelayAndPutsTheViewBack) {
  TfrmFullScreen fullScreen;
  TfrmFullScreen* previous = frmFullScreen;
  frmFullScreen = &fullScreen;
  struct Restore {
    TfrmFullScreen* previous;
    ~Restore() { frmFullScreen = previous; }
  } restore{previous};

  form.show();
  QWidget* home = form.frameImageViewer->parentWidget();
  form.act2Zoom->trigger();
  form.frameImageViewer->SetCenterX(0.25);
  ManualFormTimer* timer = nullptr;
  for (ManualFormTimer* t : host.timers)
    if (t->interval == 200) timer = t;
  ASSERT_NE(timer, nullptr);
  form.actFullScreen->trigger();
  form.actFullScreen->trigger();
  EXPECT_EQ(timer->starts, 1);

  bool inside = false, stripHidden = false, stripSlidIn = false;
  QTimer::singleShot(0, &form, [&] {
    inside = form.FFullScreen && form.frameImageViewer->parentWidget() == &fullScreen &&
             form.frameImageViewer->GetZoom() == -1.0 &&
             host.editor->additional.value("FullScreen") == QVariant(1);
    // The filmstrip waits hidden inside the picture until the mouse enters the top strip.
    stripHidden = form.pnlThumbnails->parentWidget() == form.frameImageViewer->ieMainImageControl &&
                  !form.pnlThumbnails->isVisible();
    form.frmFullScreenExtraTopMouseEnter(&fullScreen);
    stripSlidIn = form.FStripShown && form.pnlThumbnails->isVisible() && form.pnlThumbnails->y() == 0;
    form.actFullScreen->trigger();
    timer->Fire();
  });
  timer->Fire();
  EXPECT_TRUE(inside);
  EXPECT_TRUE(stripHidden);
  EXPECT_TRUE(stripSlidIn);
  EXPECT_FALSE(form.FStripShown);
  EXPECT_TRUE(form.pnlThumbnails->isVisible());
  EXPECT_FALSE(form.FFullScreen);
  EXPECT_FALSE(fullScreen.isVisible());
  EXPECT_EQ(form.frameImageViewer->parentWidget(), home);
  EXPECT_EQ(form.frameImageViewer->GetZoom(), 2.0);
  EXPECT_DOUBLE_EQ(form.frameImageViewer->GetCenterX(), 0.25);
  EXPECT_EQ(host.editor->additional.value("FullScreen"), QVariant(0));
  // The picture has the keys again, as it had them in full screen: not the zoom slider next to it, which the arrows
  // would move.
  EXPECT_EQ(form.focusWidget(), form.frameImageViewer->ieMainImageControl);

  form.StartBrush();
  form.SetFullScreen(true);  // refused while a tool runs
  EXPECT_FALSE(form.FFullScreen);
}

}  // namespace
