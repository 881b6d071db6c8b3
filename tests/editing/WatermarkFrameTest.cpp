// The watermark panel: which changes tell the owner, the boxes that check themselves, the number fields, choosing
// the picture, reset, and reading a saved watermark back into the controls. Dialogs are answered by the test.

#include "dialogs/TFormMessageDlg.h"
#include "editing/WatermarkFrame.h"
#include "platform/skin/TspSkinButton.h"
#include "platform/skin/TspSkinCheckRadioBox.h"
#include "platform/skin/TspSkinColorButton.h"
#include "platform/skin/TspSkinComboBox.h"
#include "platform/skin/TspSkinEdit.h"
#include "platform/skin/TspSkinFrameRegulator.h"
#include "platform/skin/TspSkinNumericEdit.h"
#include "platform/skin/TspSkinPanel.h"
#include "platform/skin/TspSkinSlider.h"
#include "platform/skin/TspSkinSpeedButton.h"
#include "shell/XMLWrapper.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFocusEvent>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace {

// Each test gets a fresh frame whose events only raise counters and whose dialogs are stubs. A
// test steers the stubs through colorAnswer and pictureAnswer and reads afterwards what was asked.
// Left at their defaults, both answers mean that the user cancelled.
class WatermarkFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running, so no test works with paths in a
    // folder that was not created.
    ASSERT_TRUE(folder.isValid());
    frame.show();
    frame.OnTextWatermarkChange = [this](QObject* sender) {
      EXPECT_EQ(sender, &frame);
      ++textChanges;
    };
    frame.OnImageWatermarkChange = [this](QObject*) { ++imageChanges; };
    frame.OnKeepProportionsChange = [this](QObject*) { ++proportionChanges; };
    // The first function stands for the colour dialog, the second for the picture dialog. Both get
    // the value by reference and change it only when they return true, which is how a confirmed
    // choice differs from a cancelled one.
    frame.SetDialogs({[this](TColor& color) {
                        // Recorded before the answer is looked at, so a cancelled dialog still
                        // shows which colour it was opened on.
                        colorAsked.append(color);
                        if (!colorAnswer) return false;
                        color = *colorAnswer;
                        return true;
                      },
                      [this](const QString&, QString& fileName) {
                        ++pictureAsked;
                        if (pictureAnswer.isEmpty()) return false;
                        fileName = pictureAnswer;
                        return true;
                      }});
  }

  void ResetCounts() { textChanges = imageChanges = proportionChanges = 0; }

  // Clears the field first so the keys replace the old number instead of adding to it. The new
  // text stays unconfirmed until the test sends Enter or calls Leave.
  static void Type(TspSkinNumericEdit* field, const QString& text) {
    field->clear();
    QTest::keyClicks(field, text);
  }
  // Sends the focus event straight to the field, so the result does not depend on which window the
  // desktop has made active.
  static void Leave(QWidget* field) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(field, &out);
  }

  QString Path(const char* name) const { return folder.filePath(QLatin1String(name)); }

  QTemporaryDir folder;
  TWatermark frame;
  int textChanges = 0, imageChanges = 0, proportionChanges = 0;
  QList<TColor> colorAsked;
  std::optional<TColor> colorAnswer;
  int pictureAsked = 0;
  QString pictureAnswer;
};

TEST_F(WatermarkFrameTest, StartsWithBothWatermarksOffAndTheFontPageShown) {
  EXPECT_FALSE(frame.TextWatermarkOn());
  EXPECT_FALSE(frame.ImageWatermarkOn());
  // Saving is refused while the watermark is off, and the XML text stays empty.
  EXPECT_FALSE(frame.SaveTextWatermark({}));
  EXPECT_TRUE(frame.GetTextWatermarkXML().isEmpty());
  EXPECT_TRUE(frame.sbFont->Down());
  EXPECT_FALSE(frame.pnlFont->isHidden());
  EXPECT_TRUE(frame.pnlColor->isHidden());
  EXPECT_TRUE(frame.pnlShadow->isHidden());
  EXPECT_TRUE(frame.pnlStroke->isHidden());
  EXPECT_FALSE(frame.eText->isEnabled());
  EXPECT_FALSE(frame.slImageOpacity->isEnabled());
  // The path field and the browse button stay usable while the picture watermark is off, unlike
  // the opacity slider.
  EXPECT_TRUE(frame.eImage->isEnabled());
  EXPECT_TRUE(frame.btnChangePath->isEnabled());
}

// The angle needs two things at once, the text switched on and the gradient chosen, so it is
// checked after each step and again once the text is off.
TEST_F(WatermarkFrameTest, AddTextEnablesItsControlsAndTheAngleOnlyForAGradient) {
  frame.SetTextWatermarkEnabled(true);
  EXPECT_TRUE(frame.TextWatermarkOn());
  EXPECT_EQ(textChanges, 1);
  EXPECT_TRUE(frame.eText->isEnabled());
  EXPECT_TRUE(frame.slThickness->isEnabled());
  EXPECT_FALSE(frame.regAngle->isEnabled()) << "a plain colour has no angle";

  frame.sbColorClick();
  EXPECT_TRUE(frame.sbColor->Down());
  EXPECT_FALSE(frame.sbFont->Down());
  EXPECT_FALSE(frame.pnlColor->isHidden());
  EXPECT_TRUE(frame.pnlFont->isHidden());

  frame.rbGradient->SetChecked(true);
  EXPECT_TRUE(frame.regAngle->isEnabled());
  EXPECT_TRUE(frame.eColorAngle->isEnabled());
  // One change came from switching the text on and one from choosing the gradient; turning to the
  // colour page in between added none.
  EXPECT_EQ(textChanges, 2);

  frame.SetTextWatermarkEnabled(false);
  EXPECT_FALSE(frame.eText->isEnabled());
  EXPECT_FALSE(frame.regAngle->isEnabled());
  EXPECT_FALSE(frame.SaveTextWatermark({}));
}

// Each pass starts with the text off and the shadow box unchecked, so what one slider did cannot
// hide a failure of the next.
TEST_F(WatermarkFrameTest, ShadowSlidersTellTheOwnerAndCheckTheShadowOnlyWhileTheTextIsOn) {
  for (TspSkinSlider* slider : {frame.slShadowDistance, frame.slShadowSoftness, frame.slShadowOpacity}) {
    SCOPED_TRACE(slider->objectName().toStdString());
    frame.SetTextWatermarkEnabled(false);
    frame.cbShadowEnabled->SetChecked(false);
    ResetCounts();
    // Picks a value the slider does not hold yet, so it really moves: at 30 it goes to 31,
    // otherwise to 30. The later move to 20 is then a real change as well.
    slider->SetValue(slider->Value() == 30 ? 31 : 30);
    EXPECT_EQ(textChanges, 0);
    EXPECT_FALSE(frame.cbShadowEnabled->Checked());

    frame.SetTextWatermarkEnabled(true);
    // Switching the text on is itself reported, so the counters are cleared again before the
    // slider moves.
    ResetCounts();
    slider->SetValue(20);
    EXPECT_TRUE(frame.cbShadowEnabled->Checked());
    EXPECT_EQ(textChanges, 2) << "the slider, then the shadow box it checked";
  }
  EXPECT_EQ(frame.eShadowDistance->Value(), 20);
  EXPECT_EQ(frame.eShadowSoftness->Value(), 20);
  EXPECT_EQ(frame.eShadowOpacity->Value(), 20);
}

// The text watermark stays off for the whole test. The stroke and fill controls still make their
// choice then, while the shadow sliders do so only with the text on.
TEST_F(WatermarkFrameTest, StrokeAndFillColoursCheckTheirOwnChoiceOnly) {
  frame.slThickness->SetValue(7);
  EXPECT_TRUE(frame.cbStrokeEnabled->Checked()) << "the stroke checks itself even with the text off";
  EXPECT_EQ(frame.eThickness->Value(), 7);

  // Unchecked here so that the check after the two fill colours can show that neither of them
  // switches the stroke on.
  frame.cbStrokeEnabled->SetChecked(false);
  frame.sbGradient2Color->SetColorValue(RGB(0, 0, 255));
  EXPECT_TRUE(frame.rbGradient->Checked());
  EXPECT_FALSE(frame.rbColor->Checked());
  frame.sbWatermarkColor->SetColorValue(RGB(255, 0, 0));
  EXPECT_TRUE(frame.rbColor->Checked());
  EXPECT_FALSE(frame.rbGradient->Checked());
  EXPECT_FALSE(frame.cbStrokeEnabled->Checked());

  frame.sbStrokeColor->SetColorValue(RGB(1, 2, 3));
  EXPECT_TRUE(frame.cbStrokeEnabled->Checked());
}

// One step of the regulator is ten degrees, so 9 shows as 90. Step 36 would be a full turn and is
// refused, which leaves the 9 in place. The text is off here, so unlike the shadow sliders the
// angle checks the shadow box without it.
TEST_F(WatermarkFrameTest, TheShadowAngleChecksTheShadowAndShowsTenDegreesAStep) {
  frame.regShadowAngle->SetValue(9);
  EXPECT_EQ(frame.eShadowAngle->Value(), 90);
  EXPECT_TRUE(frame.cbShadowEnabled->Checked());
  frame.regShadowAngle->SetValue(36);
  EXPECT_EQ(frame.regShadowAngle->Value(), 9) << "outside the regulator's steps";
}

TEST_F(WatermarkFrameTest, EnterMovesANumberFieldIntoItsPartnerAndLeavingDropsWhatWasNotConfirmed) {
  // Disabled widgets ignore key presses, so the text, the gradient and the picture are switched on
  // before anything is typed. The picture answer has to be set first, because switching the
  // picture on without a path asks for one and a cancelled dialog switches it off again.
  frame.SetTextWatermarkEnabled(true);
  frame.rbGradient->SetChecked(true);
  pictureAnswer = Path("logo.png");
  frame.SetImageWatermarkEnabled(true);

  // 45 degrees falls between two steps. It is cut down to step 4, and the field is then rewritten
  // from the regulator as 40.
  Type(frame.eShadowAngle, "45");
  QTest::keyClick(frame.eShadowAngle, Qt::Key_Return);
  EXPECT_EQ(frame.regShadowAngle->Value(), 4);
  EXPECT_EQ(frame.eShadowAngle->Value(), 40);

  Type(frame.eColorAngle, "350");
  QTest::keyClick(frame.eColorAngle, Qt::Key_Return);
  EXPECT_EQ(frame.regAngle->Value(), 35);

  Type(frame.eShadowDistance, "80");
  QTest::keyClick(frame.eShadowDistance, Qt::Key_Return);
  EXPECT_EQ(frame.slShadowDistance->Value(), 50) << "the field takes more than the slider";

  // Cleared once for both opacity fields: the first counts only as text changes and the second
  // only as image changes, so each total of 2 stands alone.
  ResetCounts();
  Type(frame.eOpacity, "40");
  QTest::keyClick(frame.eOpacity, Qt::Key_Return);
  EXPECT_EQ(frame.slOpacity->Value(), 40);
  EXPECT_EQ(textChanges, 2) << "once for the slider and once more for the field";

  Type(frame.eImageOpacity, "30");
  QTest::keyClick(frame.eImageOpacity, Qt::Key_Return);
  EXPECT_EQ(frame.slImageOpacity->Value(), 30);
  EXPECT_EQ(imageChanges, 2);

  // Without Enter the typed 12 never reaches the slider, and losing the focus writes the slider's
  // 0 back into the field.
  Type(frame.eThickness, "12");
  Leave(frame.eThickness);
  EXPECT_EQ(frame.slThickness->Value(), 0);
  EXPECT_EQ(frame.eThickness->Value(), 0);
  // The same for an angle: the regulator still holds step 4 from the 45 typed earlier, so 170
  // gives way to 40.
  Type(frame.eShadowAngle, "170");
  Leave(frame.eShadowAngle);
  EXPECT_EQ(frame.regShadowAngle->Value(), 4);
  EXPECT_EQ(frame.eShadowAngle->Text(), "40");
}

TEST_F(WatermarkFrameTest, AcceptsPictureFilesByTheirExtensionInAnyCase) {
  const std::pair<const char*, bool> cases[] = {
      {"/p/a.jpg", true},  {"/p/A.JPG", true},      {"/p/b.x3f", true},     {"/p/c.Tiff", true},
      {"/p/d.txt", false}, {"/p/no extension", false}, {"/p.jpg/file", false}, {"/p/e.tar.png", true},
      {"/p/f.jpg.exe", false}, {"/p/g.HEIC", true}, {"", false}};
  for (const auto& [path, supported] : cases) EXPECT_EQ(frame.IsImageFileSupported(path), supported) << path;

  // Everything the file dialog offers is taken.
  ASSERT_EQ(TWatermark::PictureFilter().size(), 15u);
  // An entry holds its masks in one text separated by semicolons. Dropping the star from a mask
  // such as *.jpg and putting x in front gives the file name x.jpg.
  for (const TWatermark::FilterEntry& entry : TWatermark::PictureFilter())
    for (const QString& mask : entry.Masks.split(u';'))
      EXPECT_TRUE(frame.IsImageFileSupported(QStringLiteral("x") + mask.mid(1))) << mask.toStdString();
  // The name filter lists the same masks separated by spaces inside brackets, the form Qt's file
  // dialog expects. The index is fixed, so an entry added ahead of JPEG moves it.
  EXPECT_EQ(TWatermark::PictureNameFilters().at(5),
            "JPEG (Joint Photographic Expert Group file format) (*.jpg *.jpeg)");
}

// The picture answer is empty, so the stub cancels. Unchecking the box in response must not ask a
// second time, hence the count of exactly one.
TEST_F(WatermarkFrameTest, AddImageWithoutAPictureAsksForOneAndCancellingSwitchesItOffAgain) {
  frame.cbAddImage->SetChecked(true);
  EXPECT_EQ(pictureAsked, 1);
  EXPECT_FALSE(frame.cbAddImage->Checked());
  EXPECT_FALSE(frame.ImageWatermarkOn());
  EXPECT_FALSE(frame.slImageOpacity->isEnabled());
  EXPECT_FALSE(frame.SaveImageWatermark({}));
}

TEST_F(WatermarkFrameTest, BrowseTakesASupportedPictureAndRefusesOthersWithAMessage) {
  QStringList messages;
  // Answers message boxes with OK and keeps their text. The list is compared as a whole later, so
  // a message shown for the accepted picture would fail the test too.
  ScopedMessageDlgAnswerer answerer([&](TFormMessageDlg& box) {
    messages.append(box.MessageText());
    EXPECT_EQ(box.Kind(), mtInformation);
    return mrOk;
  });

  // No such file is created in the folder: the picture is accepted by its name alone, here with a
  // capital extension.
  pictureAnswer = Path("logo.PNG");
  frame.SetImageWatermarkEnabled(true);
  EXPECT_EQ(pictureAsked, 1) << "checking the box while choosing asks only once";
  EXPECT_TRUE(frame.ImageWatermarkOn());
  EXPECT_EQ(frame.eImage->Text(), pictureAnswer);
  EXPECT_EQ(frame.eImage->toolTip(), pictureAnswer);
  EXPECT_TRUE(frame.slImageOpacity->isEnabled());
  // Only a lower limit, because the path and the box can each report a change.
  EXPECT_GE(imageChanges, 2);
  ASSERT_TRUE(frame.SaveImageWatermark({}));
  EXPECT_TRUE(frame.GetImageWatermarkXML().contains("filepath=\"" + pictureAnswer + "\""));

  // A refused file switches the watermark off but does not replace the path, so the picture can be
  // switched on again without a new choice.
  pictureAnswer = Path("notes.txt");
  frame.btnChangePathClick();
  EXPECT_EQ(messages, QStringList{"The filepath is incorrect"});
  EXPECT_FALSE(frame.cbAddImage->Checked());
  EXPECT_FALSE(frame.ImageWatermarkOn());
  EXPECT_EQ(frame.eImage->Text(), Path("logo.PNG")) << "the last good path stays";

  // With a path already there, switching on asks nothing, and cancelling Browse keeps the picture.
  frame.SetImageWatermarkEnabled(true);
  // The first question came from switching on without a path and the second from Browse; switching
  // on again with a path added none.
  EXPECT_EQ(pictureAsked, 2);
  pictureAnswer.clear();
  frame.btnChangePathClick();
  EXPECT_TRUE(frame.ImageWatermarkOn());
}

TEST_F(WatermarkFrameTest, KeepOriginalProportionsTellsTheOwner) {
  frame.cbOriginalSize->SetChecked(true);
  frame.cbOriginalSize->SetChecked(false);
  EXPECT_EQ(proportionChanges, 2);
}

TEST_F(WatermarkFrameTest, ColourButtonsOpenTheDialogOnTheirColourAndTakeOnlyAConfirmedChoice) {
  frame.SetTextWatermarkEnabled(true);
  frame.sbStrokeColor->SetColorValue(RGB(10, 20, 30));
  // Setting the stroke colour has just checked this box. It is unchecked so that a cancelled
  // dialog which still counted as a choice would show.
  frame.cbStrokeEnabled->SetChecked(false);
  QTest::mouseClick(frame.sbStrokeColor, Qt::LeftButton);
  ASSERT_EQ(colorAsked, QList<TColor>{RGB(10, 20, 30)});
  EXPECT_EQ(frame.sbStrokeColor->ColorValue(), RGB(10, 20, 30));
  EXPECT_FALSE(frame.cbStrokeEnabled->Checked());

  colorAnswer = RGB(200, 100, 50);
  // With an answer set the dialog counts as confirmed: the button takes the colour, the gradient
  // becomes the fill, and the colour appears in the saved XML as a number.
  QTest::mouseClick(frame.sbGradient1Color, Qt::LeftButton);
  EXPECT_EQ(frame.sbGradient1Color->ColorValue(), RGB(200, 100, 50));
  EXPECT_TRUE(frame.rbGradient->Checked());
  ASSERT_TRUE(frame.SaveTextWatermark({}));
  EXPECT_TRUE(frame.GetTextWatermarkXML().contains(QStringLiteral("brush-color1=\"%1\"").arg(RGB(200, 100, 50))));
}

// The controls are first moved away from their defaults, which also checks the gradient, shadow
// and stroke choices. Reset then has real changes to undo, including the boxes that its own writes
// could check again.
TEST_F(WatermarkFrameTest, ResetPutsTheControlsBackButKeepsTextPathAndBoxes) {
  pictureAnswer = Path("logo.png");
  frame.SetImageWatermarkEnabled(true);
  frame.SetTextWatermarkEnabled(true);
  frame.eText->SetText("MINE");
  frame.slOpacity->SetValue(20);
  frame.slImageOpacity->SetValue(10);
  frame.sbGradient1Color->SetColorValue(RGB(9, 9, 9));
  frame.regAngle->SetValue(5);
  frame.sbItalic->SetDown(true);
  frame.cbOriginalSize->SetChecked(true);
  frame.regShadowAngle->SetValue(3);
  frame.slShadowDistance->SetValue(9);
  frame.slShadowOpacity->SetValue(8);
  frame.slShadowSoftness->SetValue(7);
  frame.sbStrokeColor->SetColorValue(RGB(1, 1, 1));
  frame.slThickness->SetValue(6);

  frame.ResetSettings();
  EXPECT_EQ(frame.eText->Text(), "MINE");
  EXPECT_EQ(frame.eImage->Text(), pictureAnswer);
  EXPECT_TRUE(frame.cbAddText->Checked());
  EXPECT_TRUE(frame.cbAddImage->Checked());
  EXPECT_EQ(frame.slOpacity->Value(), 100);
  EXPECT_EQ(frame.slImageOpacity->Value(), 100);
  EXPECT_EQ(frame.sbGradient1Color->ColorValue(), clBlack);
  // The fill has to end on the plain colour even though putting a gradient colour back is the kind
  // of change that selects the gradient.
  EXPECT_TRUE(frame.rbColor->Checked());
  EXPECT_FALSE(frame.rbGradient->Checked());
  EXPECT_EQ(frame.regAngle->Value(), 0);
  EXPECT_EQ(frame.cbFontName->ItemIndex(), 0);
  EXPECT_FALSE(frame.sbItalic->Down());
  EXPECT_FALSE(frame.cbOriginalSize->Checked());
  EXPECT_EQ(frame.regShadowAngle->Value(), 0);
  EXPECT_EQ(frame.slShadowDistance->Value(), 0);
  EXPECT_EQ(frame.slShadowOpacity->Value(), 100);
  EXPECT_EQ(frame.slShadowSoftness->Value(), 0);
  EXPECT_EQ(frame.sbStrokeColor->ColorValue(), clBlack);
  EXPECT_EQ(frame.slThickness->Value(), 0);
  EXPECT_FALSE(frame.cbShadowEnabled->Checked()) << "unchecked last, after the shadow controls checked it";
  EXPECT_FALSE(frame.cbStrokeEnabled->Checked());
}

TEST_F(WatermarkFrameTest, ASavedTextWatermarkReadsBackIntoTheControlsAndTellsTheOwnerOnce) {
  frame.SetTextWatermarkEnabled(true);
  frame.eText->SetText("PROOF");
  frame.slOpacity->SetValue(50);
  frame.sbBold->SetDown(true);
  frame.sbGradient1Color->SetColorValue(RGB(255, 0, 0));
  frame.regAngle->SetValue(9);
  frame.regShadowAngle->SetValue(4);
  frame.slShadowDistance->SetValue(10);
  // Unchecked only after the shadow angle and distance are set, since setting them can check the
  // box. The stroke box below follows its colour and thickness for the same reason.
  frame.cbShadowEnabled->SetChecked(false);
  frame.sbStrokeColor->SetColorValue(RGB(0, 128, 0));
  frame.slThickness->SetValue(3);
  frame.cbStrokeEnabled->SetChecked(false);
  ASSERT_TRUE(frame.SaveTextWatermark(Path("text.xml")));
  const QString saved = frame.GetTextWatermarkXML();

  // A second frame starts from the defaults, so any value found in it later must have come from
  // the file.
  TWatermark other;
  int changes = 0;
  other.OnTextWatermarkChange = [&](QObject*) { ++changes; };
  other.SetTextWatermarkEnabled(true);
  // Switching the text on was reported too, so the count starts again just before the load.
  changes = 0;
  ASSERT_TRUE(other.LoadTextWatermark(Path("text.xml")));
  EXPECT_EQ(changes, 1) << "the owner rebuilds once, from controls that hold the whole file";
  EXPECT_EQ(other.eText->Text(), "PROOF");
  EXPECT_EQ(other.slOpacity->Value(), 50);
  EXPECT_TRUE(other.sbBold->Down());
  EXPECT_TRUE(other.rbGradient->Checked());
  EXPECT_EQ(other.regAngle->Value(), 9);
  EXPECT_EQ(other.sbGradient1Color->ColorValue(), RGB(255, 0, 0));
  EXPECT_EQ(other.regShadowAngle->Value(), 4);
  EXPECT_EQ(other.slShadowDistance->Value(), 10);
  EXPECT_EQ(other.sbStrokeColor->ColorValue(), RGB(0, 128, 0));
  EXPECT_EQ(other.slThickness->Value(), 3);
  // Loading fills in the shadow's angle and distance, which would normally check this box, yet the
  // state from the file has to win.
  EXPECT_FALSE(other.cbShadowEnabled->Checked()) << "the shadow was off in the file";
  EXPECT_FALSE(other.cbStrokeEnabled->Checked()) << "the stroke was off in the file";
  // Saving again and comparing the whole text also covers attributes that have no check of their
  // own above.
  ASSERT_TRUE(other.SaveTextWatermark({}));
  EXPECT_EQ(other.GetTextWatermarkXML(), saved);
}

TEST_F(WatermarkFrameTest, ASavedPictureWatermarkReadsBackAndSwitchesItOnWithoutAskingForAFile) {
  pictureAnswer = Path("logo.png");
  frame.SetImageWatermarkEnabled(true);
  frame.slImageOpacity->SetValue(50);
  ASSERT_TRUE(frame.SaveImageWatermark(Path("image.xml")));

  TWatermark other;
  int asked = 0;
  // The colour function is left empty because this test opens no colour dialog. The picture stub
  // counts its calls and cancels, so a load that checked the box before it had a path would both
  // raise the count and end with the watermark off.
  other.SetDialogs({{}, [&](const QString&, QString&) {
                      ++asked;
                      return false;
                    }});
  ASSERT_TRUE(other.LoadImageWatermark(Path("image.xml")));
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(other.ImageWatermarkOn());
  EXPECT_EQ(other.eImage->Text(), pictureAnswer);
  EXPECT_EQ(other.slImageOpacity->Value(), 50);
}

// The two known attributes stand ahead of the unknown one. A loader that wrote each value as it
// met it would already have changed the text before failing, so the file has to be judged as a
// whole first.
TEST_F(WatermarkFrameTest, AFileWithAnUnknownAttributeLeavesEveryControlAsItWas) {
  QFile file(Path("odd.xml"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(R"(<ImagePaint-DrawAnimatedText text="NEW" brush-alpha1="25" sparkle="1"/>)");
  // Closing writes out the buffered text, so the loader finds the complete file.
  file.close();
  frame.eText->SetText("OLD");
  ResetCounts();
  EXPECT_FALSE(frame.LoadTextWatermark(Path("odd.xml")));
  // A missing file and an empty name fail in the same way as a bad file: the result is false, no
  // control changes and the owner hears nothing.
  EXPECT_FALSE(frame.LoadTextWatermark(Path("missing.xml")));
  EXPECT_FALSE(frame.LoadTextWatermark({}));
  EXPECT_EQ(frame.eText->Text(), "OLD");
  EXPECT_EQ(frame.slOpacity->Value(), 100);
  EXPECT_FALSE(frame.TextWatermarkOn());
  EXPECT_EQ(textChanges, 0);
}

}  // namespace
