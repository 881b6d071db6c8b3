/*
 * Drives a file name edit the way a user would, with keys, clipboard pastes, focus changes and
 * button clicks, then reads back its text, caret, beep count and warning hint. The fixture swaps
 * the drive lookup and the beep for lambdas, so results do not depend on the machine's drives.
 * Ticks of the hint timer are made by hand through OnTimer, and focus events are sent straight to
 * the edit. The clipboard is shared by the whole process, so a test that pastes fills it first.
 */
#include "controls/TSkinData.h"
#include "controls/files/TJIXFileNameEdit.h"
#include "platform/skin/TspSkinHintWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QResizeEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// An edit on a form, every path on a fixed disk, beeps counted.
class FileNameEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.resize(400, 100);
    edit = new TJIXFileNameEdit(&form);
    edit->setGeometry(10, 10, 300, 24);
    edit->SetDriveTypeOf([](const QString&) { return DriveType::Fixed; });
    edit->BeepFunction = [this] { ++beeps; };
    // The form has to be visible: Qt sends a resize event at once only to a visible widget, and
    // the tests that resize the form look at the hint straight afterwards.
    form.show();
  }
  // Sends the event directly instead of calling setFocus, so the edit's handler runs even where
  // the window system gives the form no focus. The application's own focus widget stays as it was.
  void Focus(QEvent::Type type) {
    QFocusEvent event(type, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &event);
  }
  // Visibility is checked along with the text because a hidden hint window may still hold its last
  // message.
  bool HintShows(const QString& text) const { return edit->HintWindow()->isVisible() && edit->HintWindow()->Text() == text; }
  bool HintHidden() const { return !edit->HintWindow()->isVisible(); }

  QWidget form;
  TJIXFileNameEdit* edit = nullptr;
  int beeps = 0;
};

TEST_F(FileNameEditTest, RefusedTypedCharacterWarnsBeepsAndGoesAfterFiveTicks) {
  QTest::keyClicks(edit, "/ab*c");
  EXPECT_EQ(edit->text(), "/abc");
  EXPECT_EQ(beeps, 1);
  EXPECT_TRUE(edit->HintTimerActive());
  // Uses up one tick of the first warning, so that the next refusal has something to reset.
  edit->OnTimer();
  QTest::keyClick(edit, '?');  // a second refusal starts the lifetime again
  EXPECT_EQ(edit->text(), "/abc");
  EXPECT_EQ(beeps, 2);
  EXPECT_TRUE(HintShows(edit->WarningMessages().FollowingCharacters));
  // If the second refusal did not restart the count, the tick above would still count and the hint
  // would vanish on the last pass of this loop.
  for (int i = 0; i < TJIXFileNameEdit::kHintLifetime - 1; ++i) edit->OnTimer();
  EXPECT_TRUE(HintShows(edit->WarningMessages().FollowingCharacters));
  edit->OnTimer();
  EXPECT_TRUE(HintHidden());
  EXPECT_FALSE(edit->HintTimerActive());
}

TEST_F(FileNameEditTest, BareNameRefusesTheDelimiterAndTurnsTheButtonOff) {
  edit->SetButtonMode(true);
  // The button is on before this call, so it is the change of type that turns it off.
  edit->SetFileNameType(fntFileNameOnly);
  EXPECT_FALSE(edit->ButtonMode());
  QTest::keyClicks(edit, "a/b");
  EXPECT_EQ(edit->text(), "ab");
  EXPECT_EQ(beeps, 1);
}

TEST_F(FileNameEditTest, EveryChangeChecksTheWholeName) {
  edit->setText("/data//x");
  EXPECT_TRUE(HintShows(edit->WarningMessages().ErrorDelimiter));
  // Without a leading delimiter the name has no root, which is reported as a drive fault.
  edit->setText("data");
  EXPECT_TRUE(HintShows(edit->WarningMessages().CheckDrive));
  edit->setText("/data/x");
  EXPECT_TRUE(HintHidden());
  // Turning off the notification silences only the hint. CheckFileName still returns false for the
  // reserved name.
  edit->Notifications().ReservedWordEnabled = false;
  EXPECT_FALSE(edit->CheckFileName("/data/nul"));
  EXPECT_TRUE(HintHidden());
  // This switch silences the hints as a whole: the space before the delimiter below would
  // otherwise show the Spacings warning.
  edit->Notifications().ToolTip = false;
  edit->setText("/data /x");
  EXPECT_TRUE(HintHidden());
}

TEST_F(FileNameEditTest, PasteKeepsTheFirstLineRepairsItAndIsOneUndoStep) {
  edit->setText("/photos/");
  edit->setCursorPosition(8);
  // Only "a*b.jpg" is used, and dropping the '*' leaves "ab.jpg". Its 6 characters go in at
  // position 8, which puts the caret at 14.
  QApplication::clipboard()->setText("a*b.jpg\nsecond line");
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit->text(), "/photos/ab.jpg");
  EXPECT_EQ(edit->cursorPosition(), 14);
  EXPECT_TRUE(HintShows(edit->WarningMessages().FollowingCharacters));
  EXPECT_EQ(beeps, 1);
  // One undo has to take back both the insertion and the repair, without stopping at a
  // half-corrected text.
  edit->undo();
  EXPECT_EQ(edit->text(), "/photos/");
}

TEST_F(FileNameEditTest, PasteReplacesTheSelectionAndKeepsTheCaretBeforeTheRest) {
  edit->setText("/old/name.jpg");
  edit->setSelection(1, 3);  // "old"
  QApplication::clipboard()->setText("new");
  edit->WMPaste();
  EXPECT_EQ(edit->text(), "/new/name.jpg");
  // The three characters of "new" start at position 1, so the caret ends at 4, in front of
  // "/name.jpg" and not at the end of the text.
  EXPECT_EQ(edit->cursorPosition(), 4);
  EXPECT_EQ(beeps, 0);
}

TEST_F(FileNameEditTest, PastedPathBecomesABareName) {
  edit->SetFileNameType(fntFileNameOnly);
  QApplication::clipboard()->setText("/home/me/name.txt");
  edit->WMPaste();
  // The folder part is dropped as a whole. Removing only the refused delimiters would have left
  // "homemename.txt".
  EXPECT_EQ(edit->text(), "name.txt");
}

TEST_F(FileNameEditTest, OwnerMayRefusePasteAndCut) {
  bool allow = false;
  QString seen;
  // Both handlers capture allow by reference, so setting it to true later makes the same handler
  // accept.
  edit->OnPaste = [&](QObject*, const QString& text, bool& accept) { seen = text; accept = allow; };
  edit->OnCut = [&](QObject*, const QString& text, bool& accept) { seen = text; accept = allow; };
  edit->setText("/keep/this");
  QApplication::clipboard()->setText("/other");
  edit->WMPaste();
  EXPECT_EQ(seen, "/other");
  EXPECT_EQ(edit->text(), "/keep/this");

  // Start 5 and length 5 select "/this", the second half of "/keep/this".
  edit->setSelection(5, 5);
  edit->WMCut();
  EXPECT_EQ(seen, "/this");
  EXPECT_EQ(edit->text(), "/keep/this");
  // A refused cut must leave the clipboard alone as well as the text.
  EXPECT_EQ(QApplication::clipboard()->text(), "/other");
  allow = true;
  // Nothing is selected anew here, so this works only because the refused cut kept the selection.
  edit->WMCut();
  EXPECT_EQ(edit->text(), "/keep");
  EXPECT_EQ(QApplication::clipboard()->text(), "/this");
}

TEST_F(FileNameEditTest, LeavingWithAnInvalidNameAsksTheOwner) {
  edit->setText("  /good/name ");
  Focus(QEvent::FocusIn);
  Focus(QEvent::FocusOut);
  EXPECT_EQ(edit->text(), "/good/name");  // trimmed on leaving

  Focus(QEvent::FocusIn);
  // Entering the edit records the text at that moment; it is what a refused name falls back to.
  EXPECT_EQ(edit->LastValidText(), "/good/name");
  edit->setText("/bad/con");
  QString warned;
  // Setting accept to false rejects the name, and the edit then puts LastValidText back.
  edit->OnWarning = [&](QObject*, const QString& text, bool& accept) { warned = text; accept = false; };
  Focus(QEvent::FocusOut);
  EXPECT_EQ(warned, "/bad/con");
  EXPECT_EQ(edit->text(), "/good/name");
  EXPECT_TRUE(HintHidden());

  Focus(QEvent::FocusIn);
  // The refusal restored the good name, so the bad one has to be entered again for the second
  // case.
  edit->setText("/bad/con");
  // This handler leaves accept untouched, which shows that it arrives as true: an owner who does
  // nothing keeps the invalid name.
  edit->OnWarning = [](QObject*, const QString&, bool&) {};
  Focus(QEvent::FocusOut);
  EXPECT_EQ(edit->text(), "/bad/con");
}

TEST_F(FileNameEditTest, FormMovesHideTheHintOnlyWhileTheEditHasFocus) {
  Focus(QEvent::FocusIn);
  edit->setText("/a /b");
  ASSERT_TRUE(HintShows(edit->WarningMessages().Spacings));
  form.resize(420, 100);
  EXPECT_TRUE(HintHidden());

  Focus(QEvent::FocusOut);
  // CheckFileName shows its hint even without focus, so there is one to observe when the form is
  // resized.
  edit->CheckFileName("/a /b");
  ASSERT_FALSE(HintHidden());
  form.resize(440, 100);
  EXPECT_FALSE(HintHidden());  // no longer watching the form
}

// The edit that takes the focus as its window opens has been entered: its warning goes when the window moves, as
// after a click into it. Later switches of windows neither leave nor enter it again.
TEST_F(FileNameEditTest, FocusAtTheWindowsActivationEntersTheEditOnce) {
  auto focus = [this](QEvent::Type type) {
    QFocusEvent event(type, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(edit, &event);
  };
  focus(QEvent::FocusIn);
  edit->setText("/a /b");
  ASSERT_TRUE(HintShows(edit->WarningMessages().Spacings));
  form.resize(420, 100);
  EXPECT_TRUE(HintHidden());

  // Losing and regaining focus with the window's activation must leave the edit watching the form,
  // so the resize below hides the new hint as the first one did.
  focus(QEvent::FocusOut);
  focus(QEvent::FocusIn);
  edit->CheckFileName("/a /b");
  ASSERT_FALSE(HintHidden());
  form.resize(440, 100);
  EXPECT_TRUE(HintHidden());
}

TEST_F(FileNameEditTest, ButtonOpensTheFolderBrowserOrTheSaveDialog) {
  edit->SetButtonMode(true);
  edit->SetFileNameType(fntDirectoryName);
  edit->DialogCaption = "Where";
  QString askedTitle, askedPath;
  // The path goes in as the current text and comes out as the choice; returning true makes the
  // edit take it over. The trailing delimiter is removed on the way, so "/chosen/folder/" becomes
  // "/chosen/folder".
  edit->SelectDirectoryFunction = [&](const QString& title, QString& path) {
    askedTitle = title;
    askedPath = path;
    path = "/chosen/folder/";
    return true;
  };
  edit->setText("/start");
  QTest::mouseClick(edit, Qt::LeftButton, {}, edit->ButtonRect().center());
  EXPECT_EQ(askedTitle, "Where");
  EXPECT_EQ(askedPath, "/start");
  EXPECT_EQ(edit->text(), "/chosen/folder");

  edit->SetFileNameType(fntFullName);
  QString askedFolder, askedName;
  // For a full name the text is split at the last delimiter: the folder is passed separately, and
  // fileName starts as the bare name and returns the full path.
  edit->SaveFileFunction = [&](const QString&, const QString& folder, QString& fileName) {
    askedFolder = folder;
    askedName = fileName;
    fileName = "/saved/here.jpg";
    return true;
  };
  edit->setText("/photos/old.jpg");
  QTest::mouseClick(edit, Qt::LeftButton, {}, edit->ButtonRect().center());
  EXPECT_EQ(askedFolder, "/photos");
  EXPECT_EQ(askedName, "old.jpg");
  EXPECT_EQ(edit->text(), "/saved/here.jpg");
}

// The skin's plain edit entry has no button pictures: the button must show all the same.
TEST_F(FileNameEditTest, TheButtonShowsUnderASkinWithoutButtonPictures) {
  TSkinData skin;
  edit->SetSkinData(skin.GlobalSkinData);
  edit->SetButtonMode(false);
  // The baseline is drawn with the same skin and size, so differences inside the button's
  // rectangle come from the button mode.
  const QImage without = edit->RenderToImage();
  edit->SetButtonMode(true);
  const QImage with = edit->RenderToImage();
  const QRect button = edit->ButtonRect();
  ASSERT_FALSE(button.isEmpty());
  int differing = 0;
  // QRect's bottom and right are the last pixels inside the rectangle, hence the inclusive bounds.
  for (int y = button.top(); y <= button.bottom(); ++y)
    for (int x = button.left(); x <= button.right(); ++x) differing += with.pixel(x, y) != without.pixel(x, y);
  // Asking for over a quarter of the area keeps a few stray pixels from passing as a button; a 16
  // by 20 one would need more than 80.
  EXPECT_GT(differing, button.width() * button.height() / 4);
}

}  // namespace
