/*
 * Drives the adjustment panel of the editing form and checks three things together: slider
 * positions, the texts in the value boxes, and what reaches the host's parameters and logs. Each
 * test starts just after a reload from the editor, a state in which moving an ordinary slider from
 * code updates its box but sends nothing. A mouse press on a slider or host.TakeOver() ends that
 * state, and later changes are sent. Several tests therefore set values before taking over, to
 * prepare a position without leaving a trace in the log.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include "EditingFormHost.h"
#include "dialogs/TFormMessageDlg.h"
#include "platform/skin/TspSkinNumericEdit.h"
#include "platform/skin/TspSkinSlider.h"
#include "platform/skin/TspSkinSpeedButton.h"

namespace {

class AdjustmentSliders : public ::testing::Test {
 protected:
  void SetUp() override { host.form->LoadSlidersFromEditor(); }

  // Types into an edit as the user does: a click into it, the text, then Enter.
  void Type(TspSkinNumericEdit* edit, const QString& text) {
    // Real events matter here: Enter handed straight to the key handler after a reload leaves the
    // slider where it is, while typing this way moves it and sends the value.
    QTest::mouseClick(edit, Qt::LeftButton);
    // Without this the new characters would join the old text.
    edit->clear();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
  }

  EditingFormHost host;
  // Has to stay below host, because members are initialized in the order they are declared.
  TViewEditForm& form = *host.form;
};

TEST_F(AdjustmentSliders, ReloadSendsNothingUntilTheUserTakesOver) {
  EXPECT_TRUE(host.backgroundLog.isEmpty()) << host.backgroundLog.join(' ').toStdString();
  form.slBrightness->SetValue(30);
  // The slider moved, yet nothing was written, because the position did not come from the user.
  EXPECT_EQ(host.Param("Brightness")->writes, 0);
  EXPECT_EQ(form.eBrightness->text(), "11");  // 30 x 100 / 255

  QTest::mousePress(form.slBrightness, Qt::LeftButton, {}, form.slBrightness->rect().center());
  QTest::mouseRelease(form.slBrightness, Qt::LeftButton, {}, form.slBrightness->rect().center());
  // The press may move the slider to the clicked place, so the expected value is read back from it
  // and not fixed.
  EXPECT_EQ(host.Param("Brightness")->value.toInt(), form.slBrightness->Value());
  form.slBrightness->SetValue(40);
  EXPECT_EQ(host.Param("Brightness")->value, QVariant(40));
}

TEST_F(AdjustmentSliders, ReloadTakesTheEditorsRangesAndHalvesTheWideOnes) {
  host.Param("Red")->value = 80;
  host.Param("Contrast")->minimum = -100;
  host.Param("Contrast")->maximum = 100;
  host.Param("Contrast")->value = -30;
  host.Param("Explosure")->minimum = -400;
  host.Param("Explosure")->maximum = 400;
  host.Param("Explosure")->value = 200;
  host.Param("Red")->minimum = -100;
  host.Param("Red")->maximum = 100;
  // The parameters were changed behind the form's back, so it sees the new ranges and values only
  // through this call.
  form.LoadSlidersFromEditor();
  // Red: half of -100..100 cannot show 80; the range takes it in instead of showing (and later sending) 50.
  EXPECT_EQ(form.slRed->MinValue(), -50);
  EXPECT_EQ(form.slRed->MaxValue(), 80);
  EXPECT_EQ(form.slRed->Value(), 80);
  // Half of -100..100 is -50..50. The value itself is not halved: -30 stays the slider position,
  // and the box shows it as a percentage of the range, -30 x 100 / 50 = -60.
  EXPECT_EQ(form.slContrast->MinValue(), -50);
  EXPECT_EQ(form.slContrast->MaxValue(), 50);
  EXPECT_EQ(form.slContrast->Value(), -30);
  EXPECT_EQ(form.slExposure->Value(), 200);
  // Exposure is held in hundredths, so position 200 reads as 2.0.
  EXPECT_EQ(form.eExposure->Value(), 2.0);
  EXPECT_EQ(form.eContrast->text(), "-60");
  EXPECT_TRUE(host.backgroundLog.isEmpty()) << host.backgroundLog.join(' ').toStdString();
}

// Where the cursor of a value box is drawn at a text position, after the box has painted (a right-aligned line edit
// scrolls a text wider than itself when it paints).
int CursorX(TspSkinNumericEdit* edit, int position) {
  edit->setCursorPosition(position);
  edit->grab();
  return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
}

// A text wider than its box is scrolled, and the part hidden first is the sign: "-2.53" read "2.53".
TEST_F(AdjustmentSliders, EveryValueBoxShowsItsWidestValueWhole) {
  // A text that fits has its first and last cursor positions as far apart as the font says it is
  // wide, with one pixel allowed for rounding. Whole-number boxes take as much of -100 as their
  // length limit admits.
  for (const auto& [slider, edit] : form.FAdjustmentPairs) {
    const QString widest =
        edit->ValueType() == vtFloat ? edit->FormatValue(-4) : QStringLiteral("-100").left(edit->maxLength());
    edit->setText(widest);
    EXPECT_NEAR(CursorX(edit, int(widest.size())) - CursorX(edit, 0), edit->fontMetrics().horizontalAdvance(widest), 1)
        << edit->objectName().toStdString();
  }
}

TEST_F(AdjustmentSliders, EnterClampsOnTheEditsScaleAndMovesTheSlider) {
  host.Param("Explosure")->minimum = -400;
  host.Param("Explosure")->maximum = 400;
  form.LoadSlidersFromEditor();
  struct Case {
    TspSkinNumericEdit* edit;
    TspSkinSlider* slider;
    const char* parameter;
    QString typed, shown;
    int position;
  } cases[] = {
      {form.eBlacks, form.slBlacks, "Black", "150", "100", 255},
      {form.eBlacks, form.slBlacks, "Black", "50", "50", 127},
      {form.eExposure, form.slExposure, "Explosure", "3", "3", 300},
      {form.eTemperature, form.slTemperature, "Temperature", "-40", "-40", -40},
  };
  for (const Case& c : cases) {
    Type(c.edit, c.typed);
    EXPECT_EQ(c.edit->text(), c.shown) << c.parameter << " " << c.typed.toStdString();
    EXPECT_EQ(c.slider->Value(), c.position) << c.parameter << " " << c.typed.toStdString();
    EXPECT_EQ(host.Param(c.parameter)->value, QVariant(c.position)) << c.parameter;
  }
}

TEST_F(AdjustmentSliders, EnterAfterAReloadClampsButLeavesTheSlider) {
  form.eBlacks->setText(QStringLiteral("150"));
  QChar enter(13);
  // Calls the handler without a click, so the form still counts the sliders as coming from the
  // editor. The text is clamped all the same.
  form.AdjustmentEditKeyPress(form.eBlacks, enter);
  EXPECT_EQ(form.eBlacks->text(), "100");
  EXPECT_EQ(form.slBlacks->Value(), 0);
  EXPECT_EQ(host.Param("Black")->writes, 0);
}

TEST_F(AdjustmentSliders, LeavingAnEditKeepsWhatItsRuleTolerates) {
  host.TakeOver();
  form.slContrast->SetMaxValue(50);
  form.slContrast->SetValue(5);  // 10 %
  struct Case {
    TspSkinNumericEdit* edit;
    QString typed, kept;
  } cases[] = {
      {form.eContrast, "12", "12"},
      {form.eContrast, "15", "10"},
      {form.eContrast, "abc", "10"},
  };
  for (const Case& c : cases) {
    c.edit->setText(c.typed);
    form.AdjustmentEditExit(c.edit);
    EXPECT_EQ(c.edit->text(), c.kept) << c.typed.toStdString();
  }
  form.slLight->SetValue(50);
  // Light has a stricter rule: a text only 1 away from the slider's 20 is already replaced.
  form.eLight->setText(QStringLiteral("19"));
  form.AdjustmentEditExit(form.eLight);
  EXPECT_EQ(form.eLight->text(), "20");
}

TEST_F(AdjustmentSliders, PickAreaShowsAndSendsTheOddSizeButAReloadDoesNot) {
  // A slider position p stands for the odd size 2p - 1: 4 gives 7, and typing 3 leads back to
  // position 2. Unlike the other sliders tested here, this one sends even straight after a reload.
  form.slPickArea->SetValue(4);
  EXPECT_EQ(form.ePickArea->text(), "7");
  EXPECT_EQ(host.Param("White Balance Pick Area Size")->value, QVariant(7));
  form.ePickArea->setText(QStringLiteral("3"));
  QChar enter(13);
  form.ePickAreaKeyPress(form.ePickArea, enter);
  EXPECT_EQ(form.slPickArea->Value(), 2);
  EXPECT_EQ(form.ePickArea->text(), "3");

  host.backgroundLog.clear();
  form.LoadSlidersFromEditor();
  // The reload returns to position 3, size 5, and does not keep the size 3 entered just before.
  EXPECT_EQ(form.slPickArea->Value(), 3);
  EXPECT_EQ(form.ePickArea->text(), "5");
  EXPECT_TRUE(host.backgroundLog.isEmpty()) << host.backgroundLog.join(' ').toStdString();
}

TEST_F(AdjustmentSliders, CtrlWheelStepsByTwoAndPlainWheelIsTheSliders) {
  // Builds the event by hand, to set the modifiers and the turn; 120 is one notch of an ordinary
  // wheel.
  auto wheel = [](QWidget* target, int delta, Qt::KeyboardModifiers modifiers) {
    const QPointF at = QRectF(target->rect()).center();
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &event);
  };
  wheel(form.slTint, -120, Qt::ControlModifier);
  EXPECT_EQ(form.slTint->Value(), -2);
  // No takeover was needed after the reload: turning the wheel with Ctrl counts as the user's own
  // change.
  EXPECT_EQ(host.Param("White Balance Level")->value, QVariant(-2));
  wheel(form.slTemperature, 120, Qt::ControlModifier);
  EXPECT_EQ(form.slTemperature->Value(), 2);
  form.FCurrentSlider = form.slTint;
  EXPECT_FALSE(form.SliderWheel(0));  // no Ctrl: the slider's own wheel
  EXPECT_EQ(form.slTint->Value(), -2);
}

TEST_F(AdjustmentSliders, ArrowKeysStepTheFocusedSliderByItsStep) {
  form.show();
  // Keyboard focus is given only within an active window, and it may arrive late, hence the wait
  // before each step.
  QApplication::setActiveWindow(&form);
  struct Case {
    TspSkinSlider* slider;
    int direction;
    bool handled;
    int change;
  } cases[] = {
      {form.slRecovery, 1, true, 4}, {form.slLight, 1, true, 3},  {form.slBlacks, 0, true, 0},
      {form.slTint, 1, false, 0},    {form.slRecovery, 2, true, 0},
  };
  form.slBlacks->SetValue(0);
  for (const Case& c : cases) {
    c.slider->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == c.slider; }, 30000));
    // Cases share the sliders, so the change is measured from the current position.
    const int before = c.slider->Value();
    EXPECT_EQ(form.StepFocusedSlider(c.direction), c.handled) << c.slider->objectName().toStdString();
    EXPECT_EQ(c.slider->Value() - before, c.change) << c.slider->objectName().toStdString();
  }
}

// Pressed keys go through the window's input hook, which answers for the focused slider: Left stepped nothing.
TEST_F(AdjustmentSliders, LeftAndRightKeysOnAFocusedSliderStepItDownAndUp) {
  form.show();
  QApplication::setActiveWindow(&form);
  form.slRecovery->SetValue(20);
  form.slRecovery->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == form.slRecovery; }, 30000));
  QTest::keyClick(form.slRecovery, Qt::Key_Right);
  EXPECT_EQ(form.slRecovery->Value(), 24);
  QTest::keyClick(form.slRecovery, Qt::Key_Left);
  QTest::keyClick(form.slRecovery, Qt::Key_Left);
  EXPECT_EQ(form.slRecovery->Value(), 16);
  EXPECT_EQ(host.Param("Recovery")->value, QVariant(16));
}

TEST_F(AdjustmentSliders, AutomaticToneMovesSlidersWithoutSendingAndKeepsTheirSkins) {
  form.sbToneAutoClick(nullptr);
  EXPECT_EQ(host.Param("Auto Tone")->value, QVariant(1));
  EXPECT_EQ(form.slExposure->SkinDataName(), "slider_A_blackwhite_medium");
  EXPECT_EQ(form.slSaturation->SkinDataName(), "slider_A_saturation_medium");

  // Change stands for a report by the editor: the slider follows and the value is remembered as
  // the automatic one, but it is not written back.
  host.Param("Explosure")->Change(3);
  host.Param("Smart Saturation")->Change(12);
  EXPECT_EQ(form.slExposure->Value(), 3);
  EXPECT_EQ(form.FAutoExposure, 3);
  EXPECT_EQ(form.slSaturation->Value(), 12);
  EXPECT_EQ(host.Param("Explosure")->writes, 0);
  EXPECT_EQ(host.Param("Smart Saturation")->writes, 0);

  host.TakeOver();
  form.slExposure->SetValue(4);
  EXPECT_EQ(form.slExposure->SkinDataName(), "slider_blackwhite_medium");
  EXPECT_EQ(host.Param("Explosure")->value, QVariant(4));
  // The skin depends on the value alone, so coming back to the automatic 3 by hand restores the
  // automatic look.
  form.slExposure->SetValue(3);
  EXPECT_EQ(form.slExposure->SkinDataName(), "slider_A_blackwhite_medium");

  // A reload forgets the automatic values.
  form.LoadSlidersFromEditor();
  EXPECT_EQ(form.FAutoExposure, 500);
  EXPECT_EQ(form.slExposure->SkinDataName(), "slider_blackwhite_medium");
}

TEST_F(AdjustmentSliders, EditorTemperatureReportAlsoReadsTheTint) {
  // Set without a report of its own, so the tint slider can only learn of 17 through the
  // temperature report that follows.
  host.Param("White Balance Level")->value = 17;
  host.Param("Temperature")->Change(-25);
  EXPECT_EQ(form.slTemperature->Value(), -25);
  EXPECT_EQ(form.slTint->Value(), 17);
  EXPECT_FALSE(form.FSlidersFromEditor);  // the temperature branch hands the sliders back to the user
  EXPECT_EQ(host.Param("White Balance Level")->writes, 0);
}

TEST_F(AdjustmentSliders, AutoCorrectSendsBothRequestsAndSetsNoSkins) {
  form.actAutoCorrect->trigger();
  EXPECT_EQ(host.backgroundLog, QStringList({"Auto Tone=1", "Auto BrContr=1"}));
  // Differs from the tone button, which switches sliders to their automatic skins at once.
  EXPECT_EQ(form.slBrightness->SkinDataName(), "slider_blackwhite_medium");
}

TEST_F(AdjustmentSliders, PanelResetMovesSlidersAndSendsOnlyAfterTheUserTookOver) {
  host.Param("Brightness")->value = 20;
  host.Param("Contrast")->value = 5;
  form.LoadSlidersFromEditor();
  form.sbContrastResetClick(nullptr);
  EXPECT_EQ(form.slBrightness->Value(), 0);
  EXPECT_EQ(form.slContrast->Value(), 0);
  EXPECT_TRUE(host.backgroundLog.isEmpty());

  // Moved before the takeover, so these two values stay out of the log and only the reset's own
  // zeros appear in it.
  form.slBrightness->SetValue(9);
  form.slContrast->SetValue(3);
  host.TakeOver();
  form.sbContrastResetClick(nullptr);
  EXPECT_EQ(host.backgroundLog, QStringList({"Contrast=0", "Brightness=0"}));
}

TEST_F(AdjustmentSliders, ToneDropperSendsThePickAreaAndFreesItsControls) {
  // The handler is called directly, with no click to press the button down first.
  form.sbToneDropper->SetDown(true);
  form.sbToneDropperClick(form.sbToneDropper);
  // The size goes out before picking is switched on, so the editor already has it when picking
  // starts.
  EXPECT_EQ(host.backgroundLog, QStringList({"White Balance Pick Area Size=5", "PickColorRegime=1"}));
  EXPECT_TRUE(form.slPickArea->isEnabled());
  EXPECT_FALSE(form.sbCrop->isEnabled());
  form.ReleaseToneDropper();
  EXPECT_EQ(host.Param("PickColorRegime")->value, QVariant(0));
  EXPECT_FALSE(form.slPickArea->isEnabled());
  EXPECT_TRUE(form.sbCrop->isEnabled());
}

TEST_F(AdjustmentSliders, QuarterTurnsSendTheCropAnglePlusOrMinus90AfterOnlyRotate) {
  host.ToolParam(102, "Angle")->value = 10;
  form.actCWRotate->trigger();
  EXPECT_EQ(host.toolLog, QStringList({"OnlyRotate=1", "Angle=100"}));
  EXPECT_TRUE(host.editor->calls.contains("StopCommand 1"));
  host.toolLog.clear();
  // Starts the second turn from a straight picture: 0 - 90 = -90, where the first was 10 + 90 =
  // 100.
  host.ToolParam(102, "Angle")->value = 0;
  form.actCCWRotate->trigger();
  EXPECT_EQ(host.toolLog, QStringList({"OnlyRotate=1", "Angle=-90"}));
  EXPECT_FALSE(form.AnyToolOn());
}

TEST_F(AdjustmentSliders, ResetAsksFirstUnlessEverythingIsBeingReset) {
  int asked = 0;
  int answer = mrCancel;
  // answer is captured by reference, so assigning to it later changes the reply to the next
  // question.
  ScopedMessageDlgAnswerer answerer([&](TFormMessageDlg&) {
    ++asked;
    return answer;
  });
  host.editor->undo->depth = 3;
  form.actReset->trigger();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(host.editor->undo->pops.isEmpty());

  answer = mrOk;
  form.actReset->trigger();
  EXPECT_EQ(asked, 2);
  // A confirmed reset takes back the whole undo depth in one call, not step by step.
  EXPECT_EQ(host.editor->undo->pops, QList<int>({3}));

  host.editor->undo->depth = 2;
  form.FResettingAll = true;
  form.actReset->trigger();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(host.editor->undo->pops, QList<int>({3, 2}));
}

}  // namespace
