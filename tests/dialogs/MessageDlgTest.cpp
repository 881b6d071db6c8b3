/*
 * Tests the message boxes without a user. An answerer installed for a scope receives the box that
 * a Show function builds, inspects or drives it, and returns the result that the caller then gets;
 * what the box showed is copied into locals and compared afterwards. Other tests construct
 * TFormMessageDlg directly and call its setters, button creation and link handler themselves.
 * Together they fix the order and results of the buttons, the layout limits, the countdown, the
 * icons and the black box's note.
 */
#include "dialogs/TFormMessageDlg.h"
#include "dialogs/TMessageDlgBlack.h"
#include "platform/UrlOpener.h"
#include "platform/skin/TspSkinButton.h"
#include "platform/skin/TspSkinCheckRadioBox.h"
#include "platform/skin/TspSkinPanel.h"
#include "platform/skin/TspSkinRichEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTextDocument>

#include <cmath>

namespace {

// One button as a test expects it: the caption and the result that the button carries in its Tag.
// The defaulted comparison lets whole rows of buttons be compared at once.
struct Row {
  QString Caption;
  int Result;
  bool operator==(const Row&) const = default;
};
using Rows = QList<Row>;

Rows RowsOf(const TFormMessageDlg& box) {
  Rows rows;
  for (const TspSkinButton* button : box.ButtonList()) rows.append({button->Caption(), button->Tag});
  return rows;
}

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of Row. A failed comparison then prints Yes=6 instead of raw bytes.
void PrintTo(const Row& row, std::ostream* out) { *out << row.Caption.toStdString() << "=" << row.Result; }

// Records the built box's buttons and answers with the given result.
Rows AskedRows(const std::function<int()>& ask) {
  Rows rows;
  // The answerer has to be in place before ask runs, and it stays until this function returns. The
  // result of ask is dropped, since only the rows count.
  ScopedMessageDlgAnswerer answerer([&](TFormMessageDlg& box) {
    rows = RowsOf(box);
    return mrCancel;
  });
  ask();
  return rows;
}

TEST(MessageDlgTest, ButtonSetsGiveTheirButtonsInTableOrderWithTheirResults) {
  // The order inside Buttons has no influence on the row: {mbCancel, mbNo, mbYes} gives Yes, No,
  // Cancel. The results need not ascend either, as Help with 11 comes before All with 8.
  const struct {
    const char* name;
    std::function<int()> ask;
    Rows expected;
  } cases[] = {
      {"extended yes-no-cancel", [] { return ShowMessageDlgEx("?", mtConfirmation, Buttons({mbCancel, mbNo, mbYes})); },
       {{"Yes", 6}, {"No", 7}, {"Cancel", 2}}},
      {"extended save kinds", [] {
         return ShowMessageDlgEx("?", mtConfirmation, Buttons({mbOpenFolder, mbNotSave, mbSaveAs, mbSaveAll, mbSave}));
       },
       {{"Save", 12}, {"Save all", 13}, {"Save as...", 14}, {"Not save", 15}, {"Open folder", 17}}},
      {"extended retry and help", [] { return ShowMessageDlgEx("?", 0, Buttons({mbAll, mbHelp, mbRetry, mbAbort})); },
       {{"Abort", 3}, {"Retry", 4}, {"Help", 11}, {"All", 8}}},
      {"short set puts Cancel sixth", [] {
         // Cancel stands between No to all and Abort here, and the caption of result 4 is
         // "Retry..." where the extended box shows "Retry".
         return ShowMessageDlg("?", 0, TMsgDlgButtons(Buttons({mbOK, mbCancel, mbAbort, mbRetry, mbNoToAll})));
       },
       {{"OK", 1}, {"No to all", 9}, {"Cancel", 2}, {"Abort", 3}, {"Retry...", 4}}},
      {"bits above the box's buttons create none",
       [] { return ShowMessageDlgEx("?", 0, Buttons({mbOK, mbApply, mbSaveTo, 31})); }, {{"OK", 1}}},
      {"extra buttons follow Cancel from 20", [] {
         TMessageDlgOptions options;
         options.ExtraButtons = QStringList{"First", "Second"};
         return ShowMessageDlgEx("?", 0, Buttons({mbCancel, mbOK}), &options);
       },
       {{"OK", 1}, {"Cancel", 2}, {"First", 20}, {"Second", 21}}},
      {"black: save to, not save, cancel",
       [] { return ShowMessageDlgBlack("?", mtConfirmation, "", Buttons({mbSaveTo, mbNotSave, mbCancel})); },
       {{"Save To...", 24}, {"Not save", 15}, {"Cancel", 2}}},
      {"black: leaving an edited picture", [] {
         // The black box spells its captions in its own way: result 14 reads "Save As..." here and
         // "Save as..." in the extended box.
         return ShowMessageDlgBlack("?", mtConfirmation, "note", Buttons({mbSaveAs, mbNotSave, mbAskMeLater, mbCancel}));
       },
       {{"Save As...", 14}, {"Not save", 15}, {"Ask Me Later", 23}, {"Cancel", 2}}},
      {"black: apply and discard before cancel", [] {
         return ShowMessageDlgBlack("?", 0, "", Buttons({mbCancel, mbDiscard, mbApply, mbAll, mbSaveAll}));
       },
       {{"Save All", 13}, {"All", 8}, {"Apply", 21}, {"Discard", 22}, {"Cancel", 2}}},
      {"black: extras that would answer like a button of the set are left out", [] {
         // By position A, B and C would answer 20, 21 and 22. Apply already answers 21, so B is
         // left out, and C keeps 22 instead of moving up.
         TMessageDlgOptions options;
         options.ExtraButtons = QStringList{"A", "B", "C"};
         return ShowMessageDlgBlack("?", 0, "", Buttons({mbOK, mbApply}), &options);
       },
       {{"OK", 1}, {"Apply", 21}, {"A", 20}, {"C", 22}}},
  };
  // EXPECT lets the remaining cases run after a mismatch, and the name tells which case it was.
  for (const auto& c : cases) EXPECT_EQ(AskedRows(c.ask), c.expected) << c.name;
}

TEST(MessageDlgTest, EveryStandardButtonOverflowsTheWidestBoxCentred) {
  TFormMessageDlg box;
  box.SetMessageText("All of them");
  box.SetKind(mtWarning);
  // 0x1FFFF has its lowest 17 bits set, one for each button expected below.
  box.CreateButtonsEx(0x1FFFF, nullptr, 0);
  ASSERT_EQ(box.ButtonList().size(), 17u);
  EXPECT_EQ(box.width(), TFormMessageDlg::kMaxWidth);
  // Each button takes 80 pixels and a gap of 7, with one more gap at the edge, so the row needs 7
  // + 87 * 17 = 1486 pixels.
  const int free = box.pnlBtns->width() - (7 + 87 * 17);
  EXPECT_LT(free, 0);
  // Since free is negative, centring shares the overflow between both sides. In a panel 640 wide,
  // free would be -846 and the first button would start at -846 / 2 + 7 = -416, while the last one
  // ends beyond the right edge.
  EXPECT_EQ(box.ButtonList().front()->x(), free / 2 + 7);
  EXPECT_LT(box.ButtonList().front()->x(), 0);
  EXPECT_GT(box.ButtonList().back()->x() + 80, box.pnlBtns->width());
  EXPECT_EQ(box.ButtonList().front()->width(), 80);
}

TEST(MessageDlgTest, CaptionsLongerThanAButtonWidenTheRowAndAreShownWhole) {
  const QStringList extras{"Speichern unter...", "Nicht speichern", "Später fragen"};
  TFormMessageDlg box;
  box.SetMessageText("?");
  box.CreateButtonsEx(Buttons({mbCancel}), &extras, 0);
  const auto& buttons = box.ButtonList();
  ASSERT_EQ(buttons.size(), 4u);
  // All buttons share one width, and each has room for its own size hint, so the longest caption
  // decides the width of the whole row.
  for (const TspSkinButton* button : buttons) {
    EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
    EXPECT_EQ(button->width(), buttons.front()->width());
  }
  for (std::size_t i = 1; i < buttons.size(); ++i)
    EXPECT_EQ(buttons[i]->x() - buttons[i - 1]->x(), buttons.front()->width() + 7);
  // The widened row still has to lie inside the panel at both ends, unlike the row of seventeen.
  EXPECT_GE(buttons.front()->x(), 0);
  EXPECT_LE(buttons.back()->x() + buttons.back()->width(), box.pnlBtns->width());
}

TEST(MessageDlgTest, TheDefaultButtonIndexOutOfRangeFocusesTheFirst) {
  // Three buttons have the valid indexes 0 to 2, so -1 and 3 lie just outside on either side.
  // Index 0 names the first button anyway and has to give the same outcome.
  for (const int index : {-1, 0, 3}) {
    TFormMessageDlg box;
    box.CreateButtonsEx(Buttons({mbYes, mbNo, mbCancel}), nullptr, index);
    int focused = -1;
    // The loop keeps the last default button that it finds, so a result of 0 also proves that
    // neither later button is marked.
    for (int i = 0; i < 3; ++i)
      if (box.ButtonList()[i]->isDefault()) focused = i;
    EXPECT_EQ(focused, 0) << index;
  }
  // Index 2 is the last valid one and has to be taken as given. Without this check, a box that
  // ignored the index would pass the loop above.
  TFormMessageDlg box;
  box.CreateButtonsEx(Buttons({mbYes, mbNo, mbCancel}), nullptr, 2);
  EXPECT_TRUE(box.ButtonList()[2]->isDefault());
}

TEST(MessageDlgTest, TheCountdownShowsInTheCaptionAndClosesWithCancel) {
  TMessageDlgOptions options;
  options.UseCountdown = true;
  options.Seconds = 5;
  QStringList captions;
  const int result = [&] {
    ScopedMessageDlgAnswerer answerer([&](TFormMessageDlg& box) {
      captions.append(box.windowTitle());
      // Calling the timer's handler by hand saves five seconds of waiting. The caption shows (5)
      // before the first tick and (4) after it; the fifth tick takes the number away and ends the
      // box.
      for (int tick = 0; tick < 5; ++tick) {
        box.TimerTimer();
        captions.append(box.windowTitle());
      }
      // Passing on the box's own result, not a fixed one, is what shows that the countdown itself
      // set mrCancel.
      return box.result();
    });
    return ShowMessageDlgEx("Closing soon", mtWarning, Buttons({mbOK}), &options);
  }();
  EXPECT_EQ(result, mrCancel);
  EXPECT_EQ(captions, (QStringList{"Warning (5)", "Warning (4)", "Warning (3)", "Warning (2)", "Warning (1)", "Warning"}));
}

TEST(MessageDlgTest, ABoxWithoutButtonsClosesWithCancel) {
  const int result = [] {
    ScopedMessageDlgAnswerer answerer([](TFormMessageDlg& box) {
      EXPECT_TRUE(box.ButtonList().empty());
      box.reject();  // what Esc and the window's close do
      return box.result();
    });
    // A set of 0 has no bit and so creates no button, which leaves rejecting the box as the way to
    // end it.
    return ShowMessageDlgEx("Wait", mtInformation, 0);
  }();
  EXPECT_EQ(result, mrCancel);
}

TEST(MessageDlgTest, KindsGiveTheirIconAndCaption) {
  // Kinds outside 0 to 3 have no caption of their own and show this name, so it has to be set
  // before the boxes are made.
  QApplication::setApplicationDisplayName("VEKKandra");
  const struct {
    int kind;
    QString caption;
    // An index into the icons array below. The value -1 matches none of them, so all four have to
    // be hidden.
    int visibleIcon;
  } cases[] = {{0, "Warning", 0}, {1, "Error", 1}, {2, "Information", 2}, {3, "Confirmation", 3},
               {4, "VEKKandra", -1}, {9, "VEKKandra", -1}};
  for (const auto& c : cases) {
    TFormMessageDlg box;
    box.SetMessageText("Text");
    box.SetKind(c.kind);
    const QLabel* icons[] = {box.imgWarning, box.imgError, box.imgInformation, box.imgConfirmation};
    // The box is not shown in this test, and isVisible() would be false for its children in any
    // case. isHidden() tells whether the label itself was hidden.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(!icons[i]->isHidden(), i == c.visibleIcon) << c.kind;
    if (c.visibleIcon >= 0) {
      EXPECT_EQ(icons[c.visibleIcon]->pixmap().size(), QSize(48, 48)) << c.kind;
    }
    EXPECT_EQ(box.windowTitle(), c.caption);
    // With an icon the text moves from 14 to 64, which leaves room for the picture 48 pixels wide.
    EXPECT_EQ(box.edMsg->x(), c.visibleIcon < 0 ? 14 : 64) << c.kind;
  }
}

TEST(MessageDlgTest, TheBoxFitsItsTextWithinItsLimits) {
  TFormMessageDlg shortBox;
  shortBox.SetMessageText("Done.");
  EXPECT_EQ(shortBox.size(), QSize(TFormMessageDlg::kMinWidth, TFormMessageDlg::kMinHeight));

  TFormMessageDlg longBox;
  longBox.SetMessageText(QString("A sentence that goes on and on. ").repeated(40));
  EXPECT_GT(longBox.height(), 140);
  // The width has to reach 1.96875 times the height until the limit takes over: a height of 200
  // asks for at least 393, and from a height of 326 on the limit of 640 applies.
  EXPECT_GE(longBox.width(), std::min(640, int(longBox.height() * 1.96875)));
  EXPECT_LE(longBox.width(), 640);
  EXPECT_LE(longBox.height(), 480);

  TFormMessageDlg hugeBox;
  // Two hundred lines are too tall for any allowed width, so the box ends at both limits at once.
  hugeBox.SetMessageText(QString("Line\n").repeated(200));
  EXPECT_EQ(hugeBox.size(), QSize(640, 480));
}

TEST(MessageDlgTest, LinksOpenThroughTheOpenerAndTheBoxStaysOpen) {
  QStringList opened;
  ScopedUrlOpener opener([&](const QString& url) {
    opened.append(url);
    return true;
  });
  TFormMessageDlg box;
  box.SetMessageText("See www.example.com/help or write to help@example.com <now>.");
  EXPECT_EQ(box.edMsg->Links().size(), 2);
  box.edMsg->OnLinkClick(box.edMsg, "www.example.com/help", 4, 20);
  box.edMsg->OnLinkClick(box.edMsg, "help@example.com", 38, 16);
  box.edMsg->OnLinkClick(box.edMsg, "file:///etc/passwd", 0, 18);
  EXPECT_EQ(opened, (QStringList{"http://www.example.com/help", "mailto:help@example.com"}));
  // A dialog that has not been closed has the result 0.
  EXPECT_EQ(box.result(), 0);
}

TEST(MessageDlgTest, TheCheckBoxStateComesBackToTheCaller) {
  TMessageDlgOptions options;
  options.ShowCheck = true;
  options.Checked = false;
  options.CheckCaption = "Never again";
  QString caption;
  {
    ScopedMessageDlgAnswerer answerer([&](TFormMessageDlg& box) {
      caption = box.chbCheck->Caption();
      EXPECT_FALSE(box.chbCheck->isHidden());
      box.chbCheck->SetChecked(true);
      return mrYes;
    });
    EXPECT_EQ(ShowMessageDlgEx("Go?", mtConfirmation, Buttons({mbYes, mbNo}), &options), mrYes);
  }
  // The options are passed by pointer, and the state of the check box is written back into them:
  // it was false before the call and was set only inside the answerer.
  EXPECT_TRUE(options.Checked);
  EXPECT_EQ(caption, "Never again");
}

TEST(MessageDlgTest, TheBlackBoxShowsItsNoteAndLeavesNoTraceWithout) {
  for (const QString& note : {QString("Your edits are kept until the program ends."), QString()}) {
    bool shown = false;
    QString text;
    ScopedMessageDlgAnswerer answerer([&](TFormMessageDlg& box) {
      // The cast holds because the box comes from ShowMessageDlgBlack. A box from another Show
      // function must not be cast this way.
      auto& black = static_cast<TMessageDlgBlack&>(box);
      shown = !black.edInfoMessage->isHidden() && !black.imgInfoLittle->isHidden();
      text = black.edInfoMessage->Text();
      // With a note, the question has to end at 78 at the latest and leave the space below to the
      // note. Without one it may use the full height of the panel.
      EXPECT_LE(black.edMsg->geometry().bottom(), note.isEmpty() ? black.pnlMain->height() : 78);
      return mrCancel;
    });
    ShowMessageDlgBlack("Save the changes?", mtConfirmation, note, Buttons({mbSaveAs, mbCancel}));
    EXPECT_EQ(shown, !note.isEmpty());
    // A null and an empty QString compare equal, so the pass without a note accepts either.
    EXPECT_EQ(text, note);
  }
}

// The main window's note about "Ask Me Later" wraps in the fonts at hand: its second line was cut off by the one
// line the note had.
TEST(MessageDlgTest, TheBlackBoxShowsALongNoteWholeBelowTheQuestion) {
  const QString note("'Ask Me Later' means that you will be asked about saving changes after switching to another "
                     "directory only");
  QRect noteRect, questionRect, mainRect;
  int noteNeeds = 0;
  ScopedMessageDlgAnswerer answerer([&](TFormMessageDlg& box) {
    auto& black = static_cast<TMessageDlgBlack&>(box);
    noteRect = black.edInfoMessage->geometry();
    questionRect = black.edMsg->geometry();
    mainRect = black.pnlMain->rect();
    // Laying the text out at the width that the note really got yields the height it needs after
    // wrapping, whatever fonts are installed. This has to happen here, while the box is at hand.
    black.edInfoMessage->document()->setTextWidth(noteRect.width());
    // Rounded up, because a needed height of 30.2 does not fit into 30 rows.
    noteNeeds = int(std::ceil(black.edInfoMessage->document()->size().height()));
    return mrCancel;
  });
  ShowMessageDlgBlack("File a.jpg has been modified. What would you like to do with the changes?", mtConfirmation,
                      note, Buttons({mbSaveAs, mbNotSave, mbAskMeLater, mbCancel}));
  EXPECT_GE(noteRect.height(), noteNeeds);
  EXPECT_LE(noteRect.bottom(), mainRect.bottom()) << "inside the panel above the buttons";
  EXPECT_LE(questionRect.bottom(), noteRect.top()) << "below the question";
  EXPECT_LE(noteRect.right(), questionRect.right()) << "as far from the box's right edge as the question";
}

}  // namespace
