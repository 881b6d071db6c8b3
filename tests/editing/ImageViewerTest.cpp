// The image viewer frame on a scripted editor: what it asks of the editor and what it reports to its host.

#include "FakeImageEditor.h"
#include "editing/ViewerScrollBar.h"
#include "editing/ViewerSplitter.h"
#include "platform/skin/TspSkinPanel.h"
#include "platform/skin/TspSkinStdLabel.h"
#include "externals/imaging/media/CVEKUncompressedVideoFrame.h"
#include "platform/CursorTable.h"

#include <gtest/gtest.h>

#include <QScopeGuard>
#include <QLabel>

namespace {

// Counts the calls of the frame's callbacks and checks that the frame is their sender.
struct CallbackRecorder {
  explicit CallbackRecorder(TImageViewer* frame) : frame(frame) {}
  // The returned callback keeps a pointer to this recorder, so it may be called only while the
  // recorder lives. The name is copied into it, which lets one recorder tell many callbacks apart
  // in the order they fire.
  TNotifyEvent Notify(const QString& name) {
    return [this, name](QObject* Sender) {
      EXPECT_EQ(Sender, frame) << name.toStdString();
      calls << name;
    };
  }
  TImageViewer* frame;
  QStringList calls;
};

// Size and colour space are set before the layout is worked out, and the buffer is allocated last,
// from that layout. No pixel is written here, so tests may rely on the size and identity of the
// frame but not on its content.
MediaFramePtr SolidFrame(int width, int height) {
  auto frame = CVEKUncompressedVideoFrame::Create();
  frame->SetWidth(width);
  frame->SetHeight(height);
  frame->SetColorSpace(VEKColorSpace::BGRA);
  frame->UpdateLayout();
  frame->AllocateBuffer(-1);
  return frame;
}

class ImageViewerTest : public ::testing::Test {
 protected:
  void SetUp() override { Show(); }

  void Show(int width = 800, int height = 600) {
    host.frame->resize(width, height);
    host.frame->show();
  }
  // The scripted editor reports the size given here instead of reading a file, so the size has to
  // be set before Open. The path is the same each time, and no picture needs to exist there.
  void OpenPicture(int width, int height) {
    host.editor->openSize = QSize(width, height);
    host.frame->Open(QStringLiteral("/pictures/a.jpg"));
  }
  QWidget* Control() const { return host.frame->ieMainImageControl; }
  // A property the frame never wrote comes back as an invalid variant, which differs from one
  // written as 0 or false.
  QVariant ViewProperty(const char* name) const { return host.editor->view->properties.value(QLatin1String(name)); }

  // The order of the names matters: StartCommand hands out values in this order, and the tests
  // expect the parameter at index n to start at 10 * n. Tool 103 is left out on purpose of the
  // refusal test, which needs an id that the editor does not know.
  FakeHost host{[](FakeImageEditor& editor) {
    editor.AddTool(102, {"Width", "Height", "Angle", "OffsetX", "OffsetY", "AlwaysFullTrack", "AspectTrack",
                         "OnlyRotate"});
    editor.AddTool(104, {"Size", "Soft", "Brightness Level", "Contrast Level", "Blur Level", "Sharpen Level",
                         "Saturation Level", "Type", "Level", "Posterize Level", "Glow Level", "Gamma Level",
                         "EraseMode"});
    editor.AddTool(105, {"Size"});
    editor.AddTool(110, {"Page Width", "Page Height", "X", "Y", "Image Width", "Image Height"});
  }};
};

}  // namespace

TEST_F(ImageViewerTest, ConstructionLinksTheWatchedBackgroundParametersAndPreparesTheParts) {
  TImageViewer* frame = host.frame;
  FakeCommand* background = host.editor->background;
  EXPECT_EQ(frame->cdBackgroundCommand->Get(), background);
  // The link is looked up by the exact text of the parameter name, so this spelling has to match
  // the editor's.
  EXPECT_EQ(frame->cpExposureParam->Get(), background->Param("Explosure"));
  EXPECT_EQ(frame->cpSaturationParam->Get(), background->Param("Smart Saturation"));
  EXPECT_EQ(frame->cpWhiteBallanceParam->Get(), background->Param("Temperature"));
  EXPECT_EQ(frame->cpBrightnessParam->Get(), background->Param("Brightness"));
  EXPECT_EQ(frame->cpToneDropperParam->Get(), background->Param("White Balance Pick colors"));
  EXPECT_EQ(frame->hsUndoStack->Get(), host.editor->undo);
  EXPECT_EQ(frame->hsRedoStack->Get(), host.editor->redo);
  // The angle belongs to a tool, and none has been started, so its link is still empty while the
  // background links are already set.
  EXPECT_EQ(frame->cpAngleParam->Get(), nullptr);

  EXPECT_EQ(host.before->additional.value("CustomizeScheme"), QVariant(1));
  EXPECT_EQ(host.before->properties.value(IBeforeImageView::formatBackColor1), QVariant(0x454545));
  EXPECT_EQ(host.before->properties.value(IBeforeImageView::formatShowBorder), QVariant(false));
  // isHidden tells whether the part itself was hidden, whatever its parents' state; isVisible
  // would also be false merely because a parent is not shown.
  EXPECT_TRUE(frame->lbAfter->isHidden());
  EXPECT_TRUE(frame->lbBefore->isHidden());
  EXPECT_TRUE(frame->sbXScroll->isHidden());
  EXPECT_TRUE(frame->pnlImageView->isHidden());
  EXPECT_EQ(frame->GetCommandManager()->GetParametersCount(107), 28);
  EXPECT_TRUE(CursorTable::Instance().Contains(TImageViewer::crHand));
  EXPECT_TRUE(CursorTable::Instance().Contains(TImageViewer::crCloseHand));
  EXPECT_EQ(frame->GetZoom(), 1.0);
  EXPECT_EQ(frame->GetCenterX(), 0.5);
}

TEST_F(ImageViewerTest, WithoutABackgroundCommandParametersAreNoOps) {
  FakeHost bare([](FakeImageEditor& editor) { editor.withBackground = false; });
  EXPECT_EQ(bare.frame->cdBackgroundCommand->Get(), nullptr);
  EXPECT_EQ(bare.frame->cpExposureParam->Get(), nullptr);
  // The variants start with recognisable numbers, so a read that cleared its output instead of
  // leaving it alone would show up as something other than 7.
  QVariant value = 7, maximum = 8, minimum = 9;
  bare.frame->SetCommandParameter(5, 29, TImageViewer::TargetBackground);
  bare.frame->GetCommandParameter(value, maximum, minimum, 29, TImageViewer::TargetBackground);
  EXPECT_EQ(value, QVariant(7));
  bare.frame->StartChangingParamsGroup();  // nothing to bracket, and no crash
}

TEST_F(ImageViewerTest, OpenFitsLargePicturesAndShowsSmallOnesAtFullSize) {
  // This picture is larger than the 800 x 600 frame, so the frame picks the fit mode, which it
  // stores as zoom -1.
  OpenPicture(4000, 3000);
  EXPECT_TRUE(host.frame->IsImageLoaded());
  EXPECT_FALSE(host.frame->IsOpenFailed());
  EXPECT_EQ(host.frame->GetZoom(), -1.0);
  EXPECT_EQ(host.frame->GetImageWidth(), 4000);
  EXPECT_EQ(ViewProperty("BackClearColor"), QVariant(quint32(0xFF454545u)));
  EXPECT_TRUE(host.editor->view->fitting);

  // The centre is moved away first; otherwise the 0.5 expected after the second open could be a
  // leftover and prove no reset.
  host.frame->SetCenterX(0.9);
  // A picture of exactly the control's size is the boundary: it still counts as small, is shown at
  // zoom 1 and needs no scroll bar.
  OpenPicture(Control()->width(), Control()->height());
  EXPECT_EQ(host.frame->GetZoom(), 1.0);
  EXPECT_EQ(host.frame->GetCenterX(), 0.5);
  EXPECT_EQ(host.frame->GetCenterY(), 0.5);
  EXPECT_FALSE(host.editor->view->fitting);
  EXPECT_TRUE(host.frame->sbXScroll->isHidden());
}

TEST_F(ImageViewerTest, APictureWithoutSizeIsNotLoadedAndKeepsTheCentre) {
  OpenPicture(4000, 3000);
  host.frame->SetCenterX(0.25);
  OpenPicture(0, 0);
  // Accepted by the editor but without a size, the picture is neither loaded nor failed. A host
  // has to ask both questions to tell this state from a refusal.
  EXPECT_FALSE(host.frame->IsImageLoaded());
  EXPECT_FALSE(host.frame->IsOpenFailed());
  EXPECT_EQ(host.frame->GetZoom(), 1.0);
  // The reset to 0.5 belongs to opening a picture that has a size, so 0.25 survives here.
  EXPECT_EQ(host.frame->GetCenterX(), 0.25);
  EXPECT_EQ(host.frame->GetThumbnail(), nullptr);
  EXPECT_EQ(host.frame->GetMetaData(), QString());
  EXPECT_FALSE(host.frame->UpdateHistogramm());
}

TEST_F(ImageViewerTest, ARefusedOpenIsReportedUntilTheNextOpen) {
  host.editor->acceptOpen = false;
  OpenPicture(90000, 90000);
  EXPECT_TRUE(host.frame->IsOpenFailed());
  EXPECT_FALSE(host.frame->IsImageLoaded());
  // Name and size are kept in spite of the refusal, so the host can still say which picture was
  // turned down and how large it was.
  EXPECT_EQ(host.frame->GetFileName(), QStringLiteral("/pictures/a.jpg"));
  EXPECT_EQ(host.frame->GetImageWidth(), 90000);

  host.editor->acceptOpen = true;
  host.editor->openSize = QSize(10, 10);
  host.frame->Open(QStringLiteral("/pictures/b.png"));
  EXPECT_FALSE(host.frame->IsOpenFailed());
  EXPECT_TRUE(host.frame->IsImageLoaded());
  // The refused file is in the list too: the decision is the editor's, and the frame does not
  // filter by size beforehand.
  EXPECT_EQ(host.editor->opened, QStringList({"/pictures/a.jpg", "/pictures/b.png"}));
}

TEST_F(ImageViewerTest, FilesAndWatermarksPassThroughToTheEditor) {
  EXPECT_TRUE(host.frame->Save("/out/a.jpg"));
  EXPECT_TRUE(host.frame->SaveState("/store/1_xml.xml"));
  // Save and SaveState above returned the editor's true. Turning the scripted answer round shows
  // that LoadState passes the editor's result on instead of a fixed one.
  host.editor->answer = false;
  EXPECT_FALSE(host.frame->LoadState("/store/1_xml.xml"));
  EXPECT_EQ(host.editor->calls,
            QStringList({"Save /out/a.jpg", "SaveState /store/1_xml.xml", "LoadState /store/1_xml.xml"}));

  host.frame->SetWatermarkText(QStringLiteral("<effect/>"));
  EXPECT_EQ(host.editor->additional.value("WatermarkText"), QVariant(QStringLiteral("<effect/>")));
  host.frame->SetWatermarkText(QString());
  // A key never written would also read back as empty text, so its presence is checked separately:
  // clearing the watermark has to reach the editor as a write.
  EXPECT_TRUE(host.editor->additional.contains("WatermarkText"));
  EXPECT_EQ(host.editor->additional.value("WatermarkText").toString(), QString());
  host.frame->SetWatermarkImage(QStringLiteral("<image/>"));
  EXPECT_EQ(host.editor->additional.value("WatermarkImage"), QVariant(QStringLiteral("<image/>")));
}

TEST_F(ImageViewerTest, ParametersAreFoundByTheirDictionaryNameOnTheTargetOnly) {
  FakeCommand* background = host.editor->background;
  host.frame->SetCommandParameter(120, 29, TImageViewer::TargetBackground);
  EXPECT_EQ(background->Param("Explosure")->value, QVariant(120));

  // A crop parameter is not on the background; no tool runs yet; ids 12 and 99 name nothing; target 2 is nothing.
  host.frame->SetCommandParameter(5, 3, TImageViewer::TargetBackground);
  host.frame->SetCommandParameter(5, 29, TImageViewer::TargetRunningCommand);
  host.frame->SetCommandParameter(5, 12, TImageViewer::TargetBackground);
  host.frame->SetCommandParameter(5, 29, 2);
  // Counting the writes of all background parameters also catches a value that landed on the wrong
  // one. Of the five calls above, just the first, with id 29, may leave a trace.
  int writes = 0;
  for (FakeParam* param : background->params) writes += param->writes;
  EXPECT_EQ(writes, 1);

  QVariant value = QStringLiteral("untouched"), maximum, minimum;
  host.frame->GetCommandParameter(value, maximum, minimum, 3, TImageViewer::TargetBackground);
  EXPECT_EQ(value, QVariant(QStringLiteral("untouched")));
  background->Param("Contrast")->maximum = 50;
  background->Param("Contrast")->minimum = -50;
  host.frame->GetCommandParameter(value, maximum, minimum, 15, TImageViewer::TargetBackground);
  // 10 is the value the parameter started with, since the test changed nothing but its limits. All
  // three outputs are filled in one call.
  EXPECT_EQ(value, QVariant(10));
  EXPECT_EQ(maximum, QVariant(50));
  EXPECT_EQ(minimum, QVariant(-50));
}

TEST_F(ImageViewerTest, EveryParameterOfTheNameIsSetAndTheLastOneReadWins) {
  FakeCommand* background = host.editor->background;
  // A second parameter of the same name goes to the end of the list, so the front and the back
  // entry are both called "Brightness".
  background->params.push_back(new FakeParam(QStringLiteral("Brightness"), 77, background));
  host.frame->SetCommandParameter(3, 14, TImageViewer::TargetBackground);
  EXPECT_EQ(background->params.front()->value, QVariant(3));
  EXPECT_EQ(background->params.back()->value, QVariant(3));
  // The set call left both at 3, which would hide which one a read takes. With 3 in front and 77
  // at the back, the result 77 shows that the later one overwrites the earlier.
  background->params.back()->value = 77;
  QVariant value, maximum, minimum;
  host.frame->GetCommandParameter(value, maximum, minimum, 14, TImageViewer::TargetBackground);
  EXPECT_EQ(value, QVariant(77));
}

TEST_F(ImageViewerTest, StartingAToolFillsItsValuesInItsOwnOrderUpToTheArraySize) {
  // The tool has thirteen parameters but the array four elements, so filling has to stop at the
  // given size or it would write past the end.
  QVector<QVariant> values(4);
  ASSERT_TRUE(host.frame->StartCommand(104, values.data(), int(values.size())));
  EXPECT_EQ(values, QVector<QVariant>({0, 10, 20, 30}));

  FakeCommand* crop = host.editor->tools.value(102);
  crop->params[3] = nullptr;  // a parameter without the parameter interface takes no element
  // The crop tool has eight parameters, one of them now null, so seven values arrive without a
  // gap: 40 follows 20 directly. The dash in the last element shows that nothing was written
  // there.
  values = QVector<QVariant>(8, QStringLiteral("-"));
  ASSERT_TRUE(host.frame->StartCommand(102, values.data(), int(values.size())));
  EXPECT_EQ(values, QVector<QVariant>({0, 10, 20, 40, 50, 60, 70, QStringLiteral("-")}));

  EXPECT_FALSE(host.frame->StartCommand(103, values.data(), int(values.size())));
  ASSERT_TRUE(host.frame->StartCommand(105));  // no array at all
}

TEST_F(ImageViewerTest, ToolLinksFollowTheLastToolThatHasTheirParameter) {
  FakeCommand* brush = host.editor->tools.value(104);
  FakeCommand* crop = host.editor->tools.value(102);
  ASSERT_TRUE(host.frame->StartCommand(102));
  EXPECT_EQ(host.frame->cpAngleParam->Get(), crop->Param("Angle"));
  EXPECT_EQ(host.frame->cpWidthParam->Get(), crop->Param("Width"));
  // Going by the checks below, this link is not tied to tool 102: starting tool 104 moves it,
  // starting tool 105 does not.
  EXPECT_EQ(host.frame->cdCropCommand->Get(), crop);

  ASSERT_TRUE(host.frame->StartCommand(104));
  EXPECT_EQ(host.frame->cpLevelParam->Get(), brush->Param("Brightness Level"));
  EXPECT_EQ(host.frame->cpContrastLevel->Get(), brush->Param("Contrast Level"));
  EXPECT_EQ(host.frame->cpBlurLevel->Get(), brush->Param("Blur Level"));
  EXPECT_EQ(host.frame->cpSharpenLevel->Get(), brush->Param("Sharpen Level"));
  EXPECT_EQ(host.frame->cpSaturationLevel->Get(), brush->Param("Saturation Level"));
  EXPECT_EQ(host.frame->cpTypeParam->Get(), brush->Param("Type"));
  EXPECT_EQ(host.frame->cpAngleParam->Get(), crop->Param("Angle"));  // the brush has no angle
  EXPECT_EQ(host.frame->cdCropCommand->Get(), brush);

  // Red-eye has only "Size": every link stays where it was, and the crop link is not its.
  ASSERT_TRUE(host.frame->StartCommand(105));
  EXPECT_EQ(host.frame->cpTypeParam->Get(), brush->Param("Type"));
  // The width link still points into the crop tool although two other tools have been started
  // since, because neither has a width. A link can therefore outlast the run of its tool.
  EXPECT_EQ(host.frame->cpWidthParam->Get(), crop->Param("Width"));
  EXPECT_EQ(host.frame->cdCropCommand->Get(), brush);

  ASSERT_TRUE(host.frame->StartCommand(110));
  FakeCommand* print = host.editor->tools.value(110);
  // This tool has no plain "Width"; the link takes its "Image Width", not its "Page Width".
  EXPECT_EQ(host.frame->cpWidthParam->Get(), print->Param("Image Width"));
  EXPECT_EQ(host.frame->cpPrintCommandParam->Get(), print->Param("X"));
  EXPECT_TRUE(host.frame->StopCommand(false));
  EXPECT_EQ(host.editor->calls.last(), QStringLiteral("StopCommand 0"));
}

TEST_F(ImageViewerTest, ReportsReachTheHostWithTheFrameAsSenderAndOnlyWhenSet) {
  TImageViewer* frame = host.frame;
  // Nothing assigned yet: every report is dropped quietly.
  ASSERT_TRUE(frame->StartCommand(102));
  host.editor->tools.value(102)->Param("Angle")->Change(15);
  // The value is stored even with no callback assigned, so a host that asks later still gets it.
  EXPECT_EQ(frame->GetAngleValue(), 15);
  host.editor->background->Param("Explosure")->Change(40);
  emit host.editor->background->OnSwitchViewToFast();
  emit host.editor->undo->OnIncrease(1);

  CallbackRecorder recorder(frame);
  frame->OnAngleChange = recorder.Notify("angle");
  frame->OnWidthChange = recorder.Notify("width");
  frame->OnHeightChange = recorder.Notify("height");
  frame->OnTypeChange = recorder.Notify("type");
  frame->OnLevelChange = recorder.Notify("level");
  frame->OnContrastLevelChange = recorder.Notify("contrast level");
  frame->OnBlurLevelChange = recorder.Notify("blur level");
  frame->OnSharpenLevelChange = recorder.Notify("sharpen level");
  frame->OnSaturationLevelChange = recorder.Notify("saturation level");
  frame->OnSwitchViewToFast = recorder.Notify("fast");
  frame->OnSwitchViewToSlow = recorder.Notify("slow");
  frame->OnParamChange = recorder.Notify("param");
  // The history callback carries a number besides the sender, so it cannot use the recorder and is
  // collected in a list of its own.
  QList<int> history;
  frame->OnHistoryChange = [&](QObject* Sender, int value) {
    EXPECT_EQ(Sender, frame);
    history << value;
  };

  FakeCommand* crop = host.editor->tools.value(102);
  crop->Param("Angle")->Change(-30);
  crop->Param("Width")->Change(640);
  crop->Param("Height")->Change(480);
  EXPECT_EQ(frame->GetAngleValue(), -30);
  EXPECT_EQ(frame->GetWidthValue(), 640);
  EXPECT_EQ(frame->GetHeightValue(), 480);

  // The crop changes are done before this call. Starting the brush adds its type and level
  // parameters to the watched ones.
  ASSERT_TRUE(frame->StartCommand(104));
  FakeCommand* brush = host.editor->tools.value(104);
  brush->Param("Type")->Change(2);
  EXPECT_EQ(frame->GetTypeValue(), 2);
  int level = 1;
  // The five level parameters have separate callbacks but share one stored value. Each gets a
  // different number, 1 to 5, so a stale value from the one before would be noticed.
  for (const char* name : {"Brightness Level", "Contrast Level", "Blur Level", "Sharpen Level", "Saturation Level"}) {
    brush->Param(QLatin1String(name))->Change(level);
    EXPECT_EQ(frame->GetLevelValue(), level++);
  }

  emit host.editor->background->OnSwitchViewToFast();
  emit host.editor->background->OnSwitchViewToSlow();
  host.editor->background->Param("Temperature")->Change(-25);
  EXPECT_EQ(frame->FLastParamName, QStringLiteral("Temperature"));
  EXPECT_EQ(frame->FLastParamValue, -25);
  // Both stacks and both directions end in the same callback, which receives the number sent with
  // the signal: 3 and 2 from undo, 0 and 1 from redo. The sender does not reveal which stack
  // moved.
  emit host.editor->undo->OnIncrease(3);
  emit host.editor->redo->OnDecrease(0);
  emit host.editor->undo->OnDecrease(2);
  emit host.editor->redo->OnIncrease(1);

  // Comparing the whole list checks the order as well as the count. "param" appears once, for the
  // temperature: the tool parameters changed above have callbacks of their own and do not also
  // fire the general one.
  EXPECT_EQ(recorder.calls, QStringList({"angle", "width", "height", "type", "level", "contrast level", "blur level",
                                         "sharpen level", "saturation level", "fast", "slow", "param"}));
  EXPECT_EQ(history, QList<int>({3, 0, 2, 1}));
}

TEST_F(ImageViewerTest, ThePrintPositionAndPickedColoursReportThroughTheLastParameter) {
  CallbackRecorder recorder(host.frame);
  host.frame->OnParamChange = recorder.Notify("param");
  ASSERT_TRUE(host.frame->StartCommand(110));
  host.editor->tools.value(110)->Param("X")->Change(12);
  EXPECT_EQ(host.frame->FLastParamName, QStringLiteral("X"));
  EXPECT_EQ(host.frame->FLastParamValue, 12);

  // 10, -1, 300 is one colour: red 10, green not picked, blue 300's low byte; the loose 7 is no colour.
  host.editor->background->Param("White Balance Pick colors")->Change(QVariant::fromValue(QList<int>{10, -1, 300, 7}));
  // Red sits in the lowest byte and blue in the third. 300 is 256 + 44, so 44 remains for blue,
  // and the -1 becomes 0.
  EXPECT_EQ(host.frame->GetToneDropperColors(), QVector<qint32>({10 | 0 << 8 | 44 << 16}));
  EXPECT_EQ(host.frame->FLastParamName, QStringLiteral("White Balance Pick colors"));
  // A list of colours has no single number to store, so the name changes but the value is still
  // the 12 of the print position.
  EXPECT_EQ(host.frame->FLastParamValue, 12);
  // The same kind of data is accepted as a list of variants. Six numbers make two colours, and the
  // first triple 1, 2, 3 becomes 0x030201.
  host.editor->background->Param("White Balance Pick colors")->Change(QVariantList{1, 2, 3, 4, 5, 6});
  EXPECT_EQ(host.frame->GetToneDropperColors(), QVector<qint32>({0x030201, 0x060504}));
  EXPECT_EQ(recorder.calls.size(), 3);
}

TEST_F(ImageViewerTest, BusyAndIdleForwardAndIdleRereadsTheSize) {
  OpenPicture(200, 100);
  CallbackRecorder recorder(host.frame);
  host.frame->OnSwitchViewToSlow = recorder.Notify("slow");
  // The size is changed behind the frame's back, and no open or zoom call follows. The signal
  // below is what makes the frame read it again.
  host.editor->view->SetImageSize(100, 200);  // a quarter turn finished
  emit host.editor->background->OnSwitchViewToSlow();
  EXPECT_EQ(host.frame->GetImageWidth(), 100);
  EXPECT_EQ(host.frame->GetImageHeight(), 200);
  EXPECT_EQ(recorder.calls, QStringList({"slow"}));
}

TEST_F(ImageViewerTest, UndoAndRedoPopOnlyWhatTheStacksHold) {
  // With nothing on the stacks, no pop may be sent at all, not even one with a count of zero.
  host.frame->Undo();
  host.frame->Redo();
  host.frame->UndoAll();
  EXPECT_TRUE(host.editor->undo->pops.isEmpty());
  EXPECT_TRUE(host.editor->redo->pops.isEmpty());
  host.editor->undo->depth = 3;
  host.editor->redo->depth = 1;
  EXPECT_EQ(host.frame->GetUndoDepth(), 3);
  host.frame->Undo();
  host.frame->Redo();
  host.frame->UndoAll();
  // Undo takes one of the three steps, and UndoAll removes the two that are left with a single pop
  // instead of one pop for each step.
  EXPECT_EQ(host.editor->undo->pops, QList<int>({1, 2}));
  EXPECT_EQ(host.editor->redo->pops, QList<int>({1}));

  host.frame->StartChangingParamsGroup();
  host.frame->FinishChangingParamsGroup();
  EXPECT_EQ(host.editor->background->log, QStringList({"start group", "finish group"}));
}

TEST_F(ImageViewerTest, ZoomStepsBetweenFitAndFiveAndTheCentreStaysInsideThePicture) {
  OpenPicture(4000, 3000);
  struct Step {
    double from;
    bool in;
    double to;
  };
  // Fit, stored as -1, is treated as the step just below 1: zooming in from it gives 1, zooming
  // out from 1 gives it back. 5 and fit are the ends, where a further step changes nothing.
  for (const Step& step : {Step{5, true, 5}, Step{-1, true, 1}, Step{2, true, 3}, Step{1, false, -1},
                           Step{-1, false, -1}, Step{3, false, 2}}) {
    host.frame->SetZoom(step.from);
    step.in ? host.frame->ZoomIn() : host.frame->ZoomOut();
    EXPECT_EQ(host.frame->GetZoom(), step.to) << step.from << (step.in ? " in" : " out");
    // -1 means that no half of a joined picture is being fitted, which holds as long as there is
    // no before view.
    EXPECT_EQ(ViewProperty("ZoomToWindowHalf"), QVariant(-1));
  }
  // NaN compares false with every number and so can slip through a clamp made of comparisons; it
  // has its own row and has to end at 0.
  const std::pair<double, double> centres[] = {{1.7, 1.0}, {-0.2, 0.0}, {std::nan(""), 0.0}, {0.3, 0.3}};
  for (const auto& [given, stored] : centres) {
    host.frame->SetCenterX(given);
    host.frame->SetCenterY(given);
    EXPECT_EQ(host.frame->GetCenterX(), stored) << given;
    EXPECT_EQ(host.frame->GetCenterY(), stored) << given;
  }
}

TEST_F(ImageViewerTest, ScrollBarPagesAreThePartInViewAndEven) {
  OpenPicture(4000, 3000);
  host.frame->SetZoom(1);
  EXPECT_FALSE(host.frame->sbXScroll->isHidden());
  EXPECT_FALSE(host.frame->sbYScroll->isHidden());
  EXPECT_EQ(host.frame->ieMainImageControl->cursor().shape(),
            CursorTable::Instance().Cursor(TImageViewer::crHand).shape());

  // The bar runs to 10000 and the picture is 4000 wide, so 1000 picture pixels in view give 10000
  // * 1000 / 4000 = 2500. With the centre at 0.5 the page starts at 5000 - 1250 = 3750. The
  // frame-wide bar is kept at the same values.
  host.frame->UpdateScrollBar(false, 1000);
  EXPECT_EQ(host.frame->sbXScroll->PageSize(), 2500);
  EXPECT_EQ(host.frame->sbXScroll->Position(), 3750);
  EXPECT_EQ(host.frame->sbXBoth->Position(), 3750);
  EXPECT_EQ(host.frame->sbXBoth->PageSize(), 2500);
  host.frame->UpdateScrollBar(false, 4000 / 3);  // 10000 / 3 = 3333, made even
  // The integer division passes 1333, and 10000 * 1333 / 4000 is 3332.5, which leaves 3332 as the
  // even page. An even page halves exactly, so its middle can be computed back from the position
  // without loss.
  EXPECT_EQ(host.frame->sbXScroll->PageSize(), 3332);
  host.frame->UpdateScrollBar(false, 0);  // a collapsed control has no page and divides by nothing
  EXPECT_EQ(host.frame->sbXScroll->PageSize(), 0);

  host.frame->SetCenterX(1.0);
  const ViewerScrollBar* bar = host.frame->sbXScroll;
  // A centre of 1.0 would put half the page beyond the end; the bar stops where the page touches
  // its maximum.
  EXPECT_EQ(bar->Position() + bar->PageSize(), bar->Max());
  // The editor's centre is the bar's middle in picture pixels.
  EXPECT_DOUBLE_EQ(ViewProperty("CenterX").toDouble(), (bar->Position() + bar->PageSize() / 2) * 4000.0 / 10000);
}

TEST_F(ImageViewerTest, TheFirstUserScrollAfterARelayoutMovesTheView) {
  OpenPicture(4000, 3000);
  host.frame->SetZoom(2);
  CallbackRecorder recorder(host.frame);
  host.frame->OnScroll = recorder.Notify("scroll");
  host.frame->SetCenterX(0.2);  // the frame moves the bars itself: that is no user scroll
  EXPECT_TRUE(recorder.calls.isEmpty());
  EXPECT_EQ(host.frame->GetCenterX(), 0.2);

  // triggerAction moves the bar the way a click into its trough does, so the frame has to take it
  // for a user's scroll, unlike the SetCenterX call above.
  host.frame->sbXScroll->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(recorder.calls, QStringList({"scroll"}));
  EXPECT_GT(host.frame->GetCenterX(), 0.2);
  // The stored centre and the editor's centre both follow from the middle of the page, so the
  // expectation is computed from the bar itself and not from a fixed step.
  const int position = host.frame->sbXScroll->Position() + host.frame->sbXScroll->PageSize() / 2;
  EXPECT_DOUBLE_EQ(ViewProperty("CenterX").toDouble(), position * 4000.0 / 10000);
  EXPECT_EQ(host.editor->additional.value("refresh"), QVariant(0));

  // Laying out again sets both bars from code. The very next user action, here on the other axis,
  // must not be swallowed together with those changes.
  host.frame->FrameResize();
  host.frame->sbYScroll->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(recorder.calls.size(), 2);
  EXPECT_GT(host.frame->GetCenterY(), 0.5);
}

TEST_F(ImageViewerTest, WithTheBeforeViewTheFrameWideBarsServe) {
  // The editor has to offer a picture without effects before the compare view is switched on,
  // because that is where the before view gets its content in this mode.
  host.editor->additional["ImageWithoutEffects"] = QVariant::fromValue(SolidFrame(4000, 3000));
  host.frame->SetBeforeFromEditor(true);
  OpenPicture(4000, 3000);
  for (int layout : {0, 1, 2, 3}) {
    host.frame->SetBeforeAfterView(true, layout);
    host.frame->SetZoom(2);
    EXPECT_TRUE(host.frame->sbXScroll->isHidden()) << layout;
    EXPECT_TRUE(host.frame->sbYScroll->isHidden()) << layout;
    EXPECT_FALSE(host.frame->sbXBoth->isHidden()) << layout;
    EXPECT_FALSE(host.frame->sbYBoth->isHidden()) << layout;
    EXPECT_FALSE(host.frame->lbAfter->isHidden());
  }
  host.frame->SetBeforeAfterView(false, 0);
  EXPECT_TRUE(host.frame->sbXBoth->isHidden());
  EXPECT_FALSE(host.frame->sbXScroll->isHidden());
  // In the single view, fitting leaves a margin of 15 pixels; the compare layouts set it to 0.
  EXPECT_EQ(ViewProperty("ZoomToFitOffsetPX"), QVariant(15.0));
  EXPECT_TRUE(host.frame->lbBefore->isHidden());
}

TEST_F(ImageViewerTest, CompareLayoutsDockTheBeforePanelAndSplitThePictureAtTheCentreLine) {
  host.editor->additional["ImageWithoutEffects"] = QVariant::fromValue(SolidFrame(4000, 3000));
  host.frame->SetBeforeFromEditor(true);
  OpenPicture(4000, 3000);
  TImageViewer* frame = host.frame;
  const QWidget* beforeWidget = host.before->widget;
  // Worked by hand for the 800 x 600 frame: its view panel holds 796 x 596. Side by side each view is
  // (796 - 2) / 2 = 397 wide; one above the other each is (596 - 2) / 2 = 297 high less its caption. At zoom 2 the
  // frame-wide bars (19 px) take their room first: (796 - 19 - 2) / 2 = 387 wide, the odd pixel going to the split
  // line, or (596 - 19 - 2) / 2 = 287 high less the caption. The picture is 4000 x 3000, its middle (2000, 1500).
  const int caption = frame->lbBefore->height();
  struct Layout {
    int layout;
    QPointF fitted;                // the before view's centre at fit (zoom 0.125: 8 picture pixels a view pixel)
    QPointF editorAt2, beforeAt2;  // both centres at zoom 2 with the bars in the middle
  };
  // Layouts 0 and 2 show the same part twice; 1 and 3 join both views into one picture. In the
  // last row half a view is (297 - caption) / 2 view pixels, at 8 picture pixels each a factor of
  // 4. At zoom 2 half a view is (287 - caption) / 2 view pixels, and two of those make a picture
  // pixel, hence the division by 4.
  const Layout layouts[] = {
      {0, {2000, 1500}, {2000, 1500}, {2000, 1500}},
      // The before view shows the right half: its middle lies 397 / 2 view pixels, 1588 picture pixels, past the
      // seam. At zoom 2 the seam stays on the picture's middle: the views' middles lie 387 / 2 / 2 = 96.75 either
      // side of it.
      {1, {3588, 1500}, {1903.25, 1500}, {2096.75, 1500}},
      {2, {2000, 1500}, {2000, 1500}, {2000, 1500}},
      {3, {2000, 1500 + 4.0 * (297 - caption)}, {2000, 1500 - (287 - caption) / 4.0},
       {2000, 1500 + (287 - caption) / 4.0}},
  };
  for (const Layout& c : layouts) {
    SCOPED_TRACE(c.layout);
    frame->SetBeforeAfterView(true, c.layout);
    // Except for the first, each round begins at zoom 2, left over from the round before, so this
    // shows that choosing a layout goes back to fitting.
    EXPECT_EQ(frame->GetZoom(), -1.0);
    EXPECT_EQ(ViewProperty("ZoomToFitOffsetPX"), QVariant(0.0));
    EXPECT_TRUE(host.editor->view->fitting);
    const bool sideBySide = c.layout < 2;
    EXPECT_EQ(frame->splAB->SkinDataName(), sideBySide ? "vsplitter" : "hsplitter");
    const QRect editorPanel = frame->pnlImageEditor->geometry(), beforePanel = frame->pnlImageView->geometry();
    if (sideBySide) {
      EXPECT_GT(beforePanel.left(), editorPanel.right());
      EXPECT_EQ(beforeWidget->width(), 397);
      // The after caption moves to the side of the seam when the views lie side by side. Alignment
      // is a set of flags, so a single bit is tested instead of comparing the whole value.
      EXPECT_TRUE(frame->lbAfter->alignment() & Qt::AlignRight);
    } else {
      EXPECT_GT(beforePanel.top(), editorPanel.bottom());
      EXPECT_EQ(beforeWidget->height(), 297 - caption);
      EXPECT_TRUE(frame->lbAfter->alignment() & Qt::AlignLeft);
      EXPECT_GT(frame->lbBefore->geometry().top(), beforeWidget->geometry().top());
    }
    // Fitting: the joined layouts fit one picture to both views; the before view takes the editor's zoom and shows
    // the half beyond the seam.
    host.editor->view->zoom = 0.125;  // what the editor's fit gives
    frame->SetZoom(-1);
    // The number names the half being fitted: 0 when joined side by side, 2 when joined one above
    // the other, and -1 when each view fits the picture by itself.
    const int halfWindow = c.layout == 1 ? 0 : c.layout == 3 ? 2 : -1;
    EXPECT_EQ(ViewProperty("ZoomToWindowHalf"), QVariant(halfWindow));
    if (halfWindow >= 0) {
      EXPECT_EQ(host.before->properties.value(IBeforeImageView::viewZoom).toDouble(), 0.125);
    }
    // These centres are in picture pixels, unlike the frame's own centre, which runs from 0 to 1.
    EXPECT_DOUBLE_EQ(host.before->properties.value(IBeforeImageView::viewCenterX).toDouble(), c.fitted.x());
    EXPECT_DOUBLE_EQ(host.before->properties.value(IBeforeImageView::viewCenterY).toDouble(), c.fitted.y());

    // At a zoom the editor shows the part before the centre line and the before view the part after it.
    frame->SetZoom(2);
    // SetZoom alone leaves the scripted view at 0.125. Once its zoom is set by hand, ApplyZoom has
    // to run again so that both centres are worked out from 2.
    host.editor->view->zoom = 2;
    frame->ApplyZoom();
    EXPECT_EQ(host.before->properties.value(IBeforeImageView::viewZoom), QVariant(2.0));
    EXPECT_DOUBLE_EQ(ViewProperty("CenterX").toDouble(), c.editorAt2.x());
    EXPECT_DOUBLE_EQ(ViewProperty("CenterY").toDouble(), c.editorAt2.y());
    EXPECT_DOUBLE_EQ(host.before->properties.value(IBeforeImageView::viewCenterX).toDouble(), c.beforeAt2.x());
    EXPECT_DOUBLE_EQ(host.before->properties.value(IBeforeImageView::viewCenterY).toDouble(), c.beforeAt2.y());
    EXPECT_EQ(host.before->properties.value(IBeforeImageView::AutoRefresh), QVariant(true));
  }
}

TEST_F(ImageViewerTest, FrameWideBarsMoveBothViewsAsOnePictureInTheSplitLayouts) {
  host.editor->additional["ImageWithoutEffects"] = QVariant::fromValue(SolidFrame(4000, 3000));
  host.frame->SetBeforeFromEditor(true);
  OpenPicture(4000, 3000);
  CallbackRecorder recorder(host.frame);
  host.frame->OnScroll = recorder.Notify("scroll");
  // Worked by hand: at zoom 3 the picture is 12000 view pixels wide and each view 387 (see above). Apart, the bar's
  // page is one view, 10000 * 387 / 12000 = 322.5, made even: 322; joined, both views, 645 made even: 644. At
  // position 6000 the common centre is (6000 + page / 2) * 4000 / 10000; joined, the editor's middle lies
  // 387 / 2 / 3 = 64.5 picture pixels before it and the before view's as far after it.
  struct Layout {
    int layout, page;
    double editorX, beforeX;
  };
  // For layout 0 the centre is (6000 + 161) * 0.4 = 2464.4 in both views. For layout 1 it is (6000
  // + 322) * 0.4 = 2528.8, from which the two views stand apart by 64.5 each way.
  const Layout layouts[] = {{0, 322, 2464.4, 2464.4}, {1, 644, 2528.8 - 64.5, 2528.8 + 64.5}};
  for (const Layout& c : layouts) {
    SCOPED_TRACE(c.layout);
    host.frame->SetBeforeAfterView(true, c.layout);
    host.frame->SetZoom(3);
    ViewerScrollBar* bar = host.frame->sbXBoth;
    EXPECT_EQ(bar->PageSize(), c.page);
    bar->SetPosition(6000);  // as the user drags it
    // Values such as 2464.4 have no exact binary form, and the frame may reach them by another
    // order of operations, so a tiny tolerance is allowed.
    EXPECT_NEAR(ViewProperty("CenterX").toDouble(), c.editorX, 1e-9);
    EXPECT_NEAR(host.before->properties.value(IBeforeImageView::viewCenterX).toDouble(), c.beforeX, 1e-9);
  }
  // One report for each of the two drags: changing the layout or the zoom moves the bars as well
  // but must not count as scrolling.
  EXPECT_EQ(recorder.calls.size(), 2);
}

TEST_F(ImageViewerTest, TheBeforePictureComesFromTheFileUnlessTakenFromTheEditor) {
  OpenPicture(400, 300);  // "/pictures/a.jpg" does not exist
  // In the file mode a picture that cannot be read is a failure, and the before view is left
  // without media.
  EXPECT_FALSE(host.frame->LoadBeforeImage(0));
  EXPECT_EQ(host.before->media, nullptr);
  host.frame->SetBeforeFromEditor(true);
  EXPECT_TRUE(host.frame->LoadBeforeImage(0));  // the editor gave nothing: nothing to show, still no failure
  host.editor->additional["ImageWithoutEffects"] = QVariant::fromValue(SolidFrame(40, 30));
  EXPECT_TRUE(host.frame->LoadBeforeImage(0));
  ASSERT_NE(host.before->media, nullptr);
  // Three loads were asked for, but the view was fitted once, for the one load that delivered a
  // picture.
  EXPECT_EQ(host.before->fits, 1);
}

TEST_F(ImageViewerTest, RulersAndBatchedUpdatesSetTheirViewProperties) {
  OpenPicture(4000, 3000);
  host.frame->SetZoom(1);
  host.frame->ShowRulers(true);
  // At zoom 1 this picture does not fit, so the bar would otherwise be showing; the rulers hide
  // it, and turning them off below brings it back.
  EXPECT_TRUE(host.frame->sbXScroll->isHidden());
  EXPECT_EQ(ViewProperty("EnableRullerUp"), QVariant(true));
  EXPECT_EQ(ViewProperty("EnableRullerLeft"), QVariant(true));
  EXPECT_EQ(ViewProperty("EnableRullerDown"), QVariant(false));
  EXPECT_EQ(ViewProperty("RullersType"), QVariant(1));
  host.frame->SetRulersType(2);
  EXPECT_EQ(ViewProperty("RullersType"), QVariant(2));
  host.frame->ShowRulers(false);
  EXPECT_FALSE(host.frame->sbXScroll->isHidden());

  // The earlier zoom and ruler calls also wrote to the view, so the log is emptied to compare just
  // the two batch calls.
  host.editor->view->writes.clear();
  host.frame->BeginUpdate();
  host.frame->EndUpdate();
  EXPECT_EQ(host.editor->view->writes, QStringList({"BeginUpdate", "EndUpdate"}));
}

TEST_F(ImageViewerTest, WithoutViewSettingsOpenWorksAndTheViewCallsDoNothing) {
  FakeHost bare([](FakeImageEditor& editor) { editor.withViewSettings = false; });
  bare.frame->resize(400, 300);
  bare.frame->show();
  bare.editor->openSize = QSize(10, 10);
  bare.frame->Open(QStringLiteral("/pictures/a.jpg"));
  // Whether a picture is loaded depends here on the editor accepting it. Its size is read from the
  // view settings, so without them the width stays 0 even though the editor was given 10 x 10.
  EXPECT_TRUE(bare.frame->IsImageLoaded());
  EXPECT_EQ(bare.frame->GetImageWidth(), 0);
  bare.frame->SetZoom(3);
  bare.frame->ZoomIn();
  // SetZoom still stores its value, but ZoomIn does nothing without view settings; otherwise this
  // would be 4.
  EXPECT_EQ(bare.frame->GetZoom(), 3.0);
  bare.frame->ShowRulers(true);
  bare.frame->BeginUpdate();
  bare.frame->SetBeforeAfterView(true, 1);
  // The scripted view object still exists and is merely not offered to the frame, so its log can
  // show that no call got through.
  EXPECT_TRUE(bare.editor->view->writes.isEmpty());
}

TEST_F(ImageViewerTest, HistogramsFillSingleEmptyBinsFromTheDeliveredNeighbours) {
  EXPECT_EQ(host.frame->GetHistogrammSize(), 0);
  EXPECT_EQ(host.frame->GetHistogrammRed().size(), 256);  // a reader that takes 256 for "none" stays inside
  OpenPicture(40, 30);

  // The editor delivers one flat array with the channels one after another: red, green, blue,
  // gray. Its 24 numbers divided by 4 give 6 bins each.
  QVector<int> delivered;
  for (const QVector<int>& channel : {QVector<int>{5, 0, 7, 0, 0, 9}, QVector<int>{0, 0, 4, 6, 0, 0},
                                      QVector<int>{1, 1, 1, 1, 1, 1}, QVector<int>{0, 8, 0, 0, 2, 3}})
    delivered += channel;
  host.editor->histogram = delivered;
  ASSERT_TRUE(host.frame->UpdateHistogramm());
  EXPECT_EQ(host.frame->GetHistogrammSize(), 6);
  // An empty bin gets the whole-number mean of its neighbours as delivered: (5 + 7) / 2 = 6, (7 +
  // 0) / 2 = 3 and (0 + 9) / 2 = 4. Using the freshly filled 3 for the last one would give 6
  // instead.
  EXPECT_EQ(host.frame->GetHistogrammRed(), QVector<qint32>({5, 6, 7, 3, 4, 9}));
  // The first and last bins have one neighbour and stay 0. The inner ones become (0 + 4) / 2 = 2
  // and (6 + 0) / 2 = 3.
  EXPECT_EQ(host.frame->GetHistogrammGreen(), QVector<qint32>({0, 2, 4, 6, 3, 0}));
  EXPECT_EQ(host.frame->GetHistogrammBlue(), QVector<qint32>({1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(host.frame->GetHistogrammGray(), QVector<qint32>({0, 8, 4, 1, 2, 3}));

  // 1026 / 4 is 256 with two numbers left over; the remainder is dropped and does not shift or
  // lengthen a channel.
  host.editor->histogram = QVector<int>(1026, 1);
  ASSERT_TRUE(host.frame->UpdateHistogramm());
  EXPECT_EQ(host.frame->GetHistogrammSize(), 256);
  EXPECT_EQ(host.frame->GetHistogrammGray().size(), 256);

  // Too short to hold a bin of each channel: no histogram, and the last one stays.
  for (const QVector<int>& shortOne : {QVector<int>{}, QVector<int>{1, 2, 3}}) {
    host.editor->histogram = shortOne;
    EXPECT_FALSE(host.frame->UpdateHistogramm());
    EXPECT_EQ(host.frame->GetHistogrammSize(), 256);
  }
}

TEST_F(ImageViewerTest, PicturePropertiesAreFormattedByName) {
  OpenPicture(40, 30);
  host.editor->additional["DimensionX"] = 4000;
  host.editor->additional["DimensionXInch"] = 8.27;
  host.editor->additional["InfoVerticalResolution"] = 299.6;
  host.editor->additional["InfoHorizontalResolution"] = 72.0;
  host.editor->additional["JpegQuality"] = 92.0;
  // Resolutions are asked for without the "Info" that their editor keys carry and are rounded to
  // whole numbers, 299.6 to 300. Inches and quality keep one decimal, and a known name with no
  // stored value gives "0.0". Unknown names, the prefixed key and a different letter case give
  // empty text.
  const std::pair<const char*, const char*> rows[] = {
      {"DimensionX", "4000"},        {"DimensionXInch", "8.3"},     {"VerticalResolution", "300"},
      {"HorizontalResolution", "72"}, {"JpegQuality", "92.0"},      {"TiffCompression", "0.0"},
      {"Width", ""},                  {"InfoVerticalResolution", ""}, {"dimensionx", ""},
  };
  for (const auto& [name, text] : rows) EXPECT_EQ(host.frame->GetImageInfo(QLatin1String(name)), QLatin1String(text)) << name;

  // With German regional settings the decimals take a comma, and no thousands separator joins in.
  const QLocale previous;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const auto restore = qScopeGuard([previous] { QLocale::setDefault(previous); });
  // 72 is too short to need a thousands separator; 1200 would show one.
  host.editor->additional["InfoHorizontalResolution"] = 1200.0;
  const std::pair<const char*, const char*> german[] = {
      {"DimensionX", "4000"}, {"DimensionXInch", "8,3"}, {"HorizontalResolution", "1200"}, {"JpegQuality", "92,0"}};
  for (const auto& [name, text] : german)
    EXPECT_EQ(host.frame->GetImageInfo(QLatin1String(name)), QLatin1String(text)) << name;
}

TEST_F(ImageViewerTest, ThumbnailAndMetadataComeFromTheEditorOnlyForALoadedPicture) {
  host.editor->thumbnail = SolidFrame(4, 4);
  host.editor->metadata = QStringLiteral("<MetaData><ISOSpeed>200</ISOSpeed></MetaData>");
  // The editor already has both items ready, so the empty answers come from the frame's own check
  // that a picture is loaded.
  EXPECT_EQ(host.frame->GetThumbnail(), nullptr);
  EXPECT_EQ(host.frame->GetMetaData(), QString());
  OpenPicture(40, 30);
  // This compares the pointers: the frame hands on the editor's own thumbnail and does not build
  // another.
  EXPECT_EQ(host.frame->GetThumbnail(), host.editor->thumbnail);
  EXPECT_EQ(host.frame->GetMetaData(), host.editor->metadata);
}
