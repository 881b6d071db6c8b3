/*
 * Drives a time spin control with key, clipboard and wheel events and checks that its edit text,
 * its millisecond value and its up-down position stay in step. Typed digits appear in the text at
 * once, but capping and the change report wait for a correction that either a getter or the
 * passing of time settles. The tests therefore reset the change counter before typing and look at
 * the text first, because asking for a value would end the pending state.
 */
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/media/TJIXMaskSpin.h"
#include "platform/skin/TspSkinMaskEdit.h"
#include "platform/skin/TspSkinUpDown.h"

namespace {

struct MaskSpinTest : ::testing::Test {
  MaskSpinTest() {
    spin.resize(160, 24);
    spin.OnChange = [this](QObject*) { ++changes; };
  }
  // With an input mask QLineEdit::text() strips the blank character, here 0, so only displayText()
  // returns the zeros the user sees.
  QString Text() const { return spin.Edit()->displayText(); }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(spin.Edit(), key, modifiers);
  }
  // Puts the caret before a position, as a click there leaves it.
  void Caret(int position) {
    spin.Edit()->setCursorPosition(position);
    // A selection left by an earlier step would take part in the next key, so only the bare caret
    // is kept.
    spin.Edit()->deselect();
  }

  TJIXMaskSpin spin;
  int changes = 0;
};

}  // namespace

TEST_F(MaskSpinTest, ShowsTheValueInEachFormatAndKeepsTheButtonsOnIt) {
  spin.SetValue(3600000 + 2 * 60000 + 3 * 1000 + 4);
  EXPECT_EQ(Text(), "01:02:03.004");
  EXPECT_EQ(spin.UpDown()->Position(), 3723004);
  EXPECT_EQ(changes, 1);
  spin.SetValue(3723004);
  EXPECT_EQ(changes, 1);

  spin.SetFormat(hhmmsszz);
  EXPECT_EQ(Text(), "01:02:03.00");
  spin.SetFormat(hhmm);
  EXPECT_EQ(Text(), "01:02");
  EXPECT_EQ(spin.Edit()->EditMask(), "99:99;0");

  spin.SetFormat(hhmmsszzz);  // hhmm dropped the seconds
  spin.SetSec(3);
  spin.SetMSec(4);
  // The minute format loses the hour and the 4 ms, leaving 2 * 60000 + 3 * 1000 = 123000, and the
  // maximum falls to one millisecond below an hour for the buttons too.
  spin.SetFormat(mmss);
  EXPECT_EQ(Text(), "02:03");
  EXPECT_EQ(spin.Value(), 123000);
  EXPECT_EQ(spin.MaxValue(), 3599999);
  EXPECT_EQ(spin.UpDown()->Max(), 3599999);
}

TEST_F(MaskSpinTest, ArrowKeysStepThePartUnderTheCaret) {
  spin.SetValue(59000);
  Caret(7);  // in the seconds
  // 59 s plus one step is 60 s, which carries into the minutes.
  Key(Qt::Key_Up);
  EXPECT_EQ(Text(), "00:01:00.000");
  EXPECT_EQ(spin.CurrentPart(), TimeCodeModel::SecPart);
  EXPECT_EQ(spin.Edit()->selectedText(), "00");  // the part stepped stays selected
  Key(Qt::Key_Down);
  EXPECT_EQ(spin.Value(), 59000);

  spin.SetFormat(hhmmsszz);
  Caret(10);
  Key(Qt::Key_Up);
  EXPECT_EQ(spin.Value(), 59010);  // two fraction digits step by 10 ms

  spin.SetMaxValue(59010);
  Key(Qt::Key_Up);
  EXPECT_EQ(spin.Value(), 59010);
}

TEST_F(MaskSpinTest, TypedTextIsCorrectedOnceAndReportsOneChange) {
  spin.SetMaxValue(2 * 3600000);
  Caret(3);
  changes = 0;
  QTest::keyClicks(spin.Edit(), "75");
  EXPECT_EQ(Text(), "00:75:00.000");
  EXPECT_TRUE(spin.CorrectionPending());
  EXPECT_EQ(changes, 0);
  // The typed 75 exceeds what minutes can hold and is capped at 59; this call both reads and
  // corrects.
  EXPECT_EQ(spin.Min(), 59);  // a getter settles the pending correction
  EXPECT_EQ(Text(), "00:59:00.000");
  EXPECT_EQ(changes, 1);

  Caret(0);
  QTest::keyClicks(spin.Edit(), "09");
  // CorrectionPending() only looks, so this waits for the correction to come by itself; 30000 is
  // just the time limit. The text 09:59:00.000 then exceeds two hours.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !spin.CorrectionPending(); }, 30000));
  EXPECT_EQ(spin.Value(), 2 * 3600000);  // above the maximum: the maximum
  EXPECT_EQ(Text(), "02:00:00.000");
  EXPECT_EQ(changes, 2);
}

TEST_F(MaskSpinTest, RefusedCharactersNeverReachTheText) {
  Caret(0);
  for (const auto& [key, text] : {std::pair{Qt::Key_Eacute, QString::fromUtf8("\u00e9")}, std::pair{Qt::Key_X, QString("x")}}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(spin.Edit(), &press);
  }
  EXPECT_FALSE(spin.CorrectionPending());
  EXPECT_EQ(Text(), "00:00:00.000");
}

TEST_F(MaskSpinTest, PasteOverwritesDigitsFromTheCaret) {
  QApplication::clipboard()->setText("1a2b3");
  Caret(3);
  Key(Qt::Key_V, Qt::ControlModifier);
  // The digits 1, 2 and 3 land on positions 3, 4 and 6, skipping the letters and the colon at 5.
  EXPECT_EQ(spin.Value(), 12 * 60000 + 30000);
  EXPECT_EQ(Text(), "00:12:30.000");

  QApplication::clipboard()->setText("no digits");
  changes = 0;
  Caret(0);
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_FALSE(spin.CorrectionPending());
  EXPECT_EQ(Text(), "00:12:30.000");
}

TEST_F(MaskSpinTest, LeftAndRightJumpBetweenWholeParts) {
  spin.SetSelection(TimeCodeModel::HourPart);
  Key(Qt::Key_Right);
  EXPECT_EQ(spin.Edit()->selectionStart(), 3);
  Key(Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(spin.Edit()->selectionStart(), 11);
  EXPECT_EQ(spin.Edit()->selectedText(), "0");
}

TEST_F(MaskSpinTest, ButtonsAndWheelStepTheCurrentPart) {
  spin.SetSelection(TimeCodeModel::MinPart);
  // One position up counts as one notch, not one millisecond: the control adds a minute and moves
  // the buttons to 60000.
  spin.UpDown()->SetPosition(spin.UpDown()->Position() + 1);
  EXPECT_EQ(spin.Value(), 60000);
  EXPECT_EQ(spin.UpDown()->Position(), 60000);

  // A wheel notch is 120 units, so 240 adds two minutes to the one already there.
  QWheelEvent wheel(QPointF(5, 5), spin.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 240), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&spin, &wheel);
  EXPECT_EQ(spin.Value(), 3 * 60000);
}
