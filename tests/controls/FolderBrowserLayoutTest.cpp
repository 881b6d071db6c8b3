/*
 * Checks how the folder browser arranges its panels, buttons, path box and tree width, and that it
 * can be destroyed while busy. Each test calls Make, which replaces the fixture's browser with a
 * new one 600 pixels wide, shows it and waits for the first reads; the fixed numbers below rest on
 * that width. Go changes the folder and waits again, whereas a bare SetPath leaves the read under
 * way.
 */
#include "FolderBrowserFixture.h"

#include "platform/skin/TspSkinComboBox.h"
#include "platform/skin/TspSkinCustomListView.h"
#include "platform/skin/TspSkinPanel.h"
#include "platform/skin/TspSkinSpeedButton.h"
#include "platform/skin/TspSkinSplitter.h"

namespace {

// Hiding both panels still shows the list, so the browser is never left blank. With the tree as
// the only style, the tree takes the full width and the top panel goes too.
TEST_F(FolderBrowserTest, TheListShowsWheneverTheTreeIsHidden) {
  Make(kDefaultFileViewerStyles & ~(FVStyle(spfvsTreeVisible) | FVStyle(spfvsListVisible)));
  EXPECT_TRUE(browser->ListPanel()->isVisible());
  EXPECT_FALSE(browser->TreePanel()->isVisible());
  Make(FVStyle(spfvsTreeVisible));
  EXPECT_FALSE(browser->ListPanel()->isVisible());
  EXPECT_FALSE(browser->TopPanel()->isVisible());
  EXPECT_EQ(browser->TreePanel()->width(), browser->width());
}

// Each button is as wide as the path box is high, and they are placed from the right edge inwards.
// With w = 600 and h = 20 they start at 580, 560, 540 and 520, and the path box gets 600 - 80 - 3
// = 517.
TEST_F(FolderBrowserTest, ButtonsSitFromTheRightEdgeAndReadOnlyHidesTheChangingOnes) {
  Make(kDefaultFileViewerStyles | FVStyle(spfvsBtnsVisible));
  const int w = browser->TopPanel()->width();
  const int h = browser->PathBox()->height();
  EXPECT_EQ(browser->BtnViewStyle()->x(), w - h);
  EXPECT_EQ(browser->BtnDeleteFolder()->x(), w - 2 * h);
  EXPECT_EQ(browser->BtnNewFolder()->x(), w - 3 * h);
  EXPECT_EQ(browser->BtnLevelUp()->x(), w - 4 * h);
  EXPECT_EQ(browser->PathBox()->width(), w - 4 * h - 3);

  Make(kDefaultFileViewerStyles | FVStyle(spfvsBtnsVisible) | FVStyle(spfvsReadOnly));
  EXPECT_TRUE(browser->BtnLevelUp()->isVisible());
  EXPECT_TRUE(browser->BtnViewStyle()->isVisible());
  EXPECT_FALSE(browser->BtnNewFolder()->isVisible());
  EXPECT_FALSE(browser->BtnDeleteFolder()->isVisible());
  // The two hidden buttons leave no gap: the level-up button moves into the second place from the
  // right.
  EXPECT_EQ(browser->BtnLevelUp()->x(), browser->TopPanel()->width() - 2 * browser->PathBox()->height());
}

// A positive width is in pixels and a negative one is a percentage, which also decides the unit
// reported after a drag.
TEST_F(FolderBrowserTest, TreeWidthInPixelsOrPercentOfTheRoomLeftOfTheRightPanel) {
  Make();
  EXPECT_EQ(browser->TreePanel()->width(), 200);
  browser->SetTreeWidth(-30);
  EXPECT_EQ(browser->TreePanel()->width(), 180);  // 30 % of 600
  EXPECT_EQ(browser->TreeWidth(), -30);
  browser->SetTreeWidth(-100);
  const int whole = browser->TreePanel()->width();
  browser->SetTreeWidth(-30);
  // Going back to -30 first makes sure that the width seen next comes from -150, which is held to
  // the same result as -100.
  browser->SetTreeWidth(-150);
  EXPECT_EQ(browser->TreePanel()->width(), whole);

  browser->SetTreeWidth(150);
  browser->LeftSplitter()->setSizes({260, 600 - 260 - 5});  // the user drags the bar
  EXPECT_EQ(browser->TreeWidth(), 260);
  browser->SetTreeWidth(-50);
  // Dragging keeps the unit: 150 of 600 pixels is stored as -25, where the same drag in pixel mode
  // would store 150.
  browser->LeftSplitter()->setSizes({150, 600 - 150 - 5});
  EXPECT_EQ(browser->TreeWidth(), -25);

  browser->SetNonClientWidth(100);
  browser->SetTreeWidth(-40);
  EXPECT_EQ(browser->TreePanel()->width(), 200);  // 40 % of 600 - 100
}

TEST_F(FolderBrowserTest, RightPanelIsCutToTheRoomAndHiddenAtZero) {
  Make();
  browser->SetTreeWidth(200);
  browser->SetNonClientWidth(1000);
  // The request for 1000 is cut to 600 - 205 - 15 = 380, and the property reports the cut value,
  // not the requested one.
  EXPECT_EQ(browser->NonClientWidth(), 600 - 205 - 15);
  EXPECT_TRUE(browser->RightPanel()->isVisible());
  EXPECT_EQ(browser->RightPanel()->width(), browser->NonClientWidth());
  browser->SetNonClientWidth(-5);
  EXPECT_EQ(browser->NonClientWidth(), 0);
  EXPECT_FALSE(browser->RightPanel()->isVisible());
}

// The first click gives vsReport, so the cycle starts from vsList and three clicks return to it.
// OnChange is raised once for each click.
TEST_F(FolderBrowserTest, ViewsCyclesListReportIconWithoutThePopup) {
  Make(kDefaultFileViewerStyles & ~FVStyle(spfvsViewStylePopup));
  int changes = 0;
  browser->OnChange = [&](QObject*) { ++changes; };
  QList<TViewStyle> seen;
  for (int i = 0; i < 3; ++i) {
    browser->BtnViewStyleClick(browser->BtnViewStyle());
    seen << browser->ListViewStyle();
  }
  EXPECT_EQ(seen, (QList<TViewStyle>{vsReport, vsIcon, vsList}));
  EXPECT_EQ(browser->ListView()->ViewStyle(), vsList);
  EXPECT_EQ(changes, 3);
}

TEST_F(FolderBrowserTest, PathBoxListsTheDesktopItsPlacesAndThePathToTheSelection) {
  Make();
  ASSERT_TRUE(Go("home/Photos/2024"));
  TspSkinComboBox* box = browser->PathBox();
  // The selection is 2024, so two parents up is home. Its text is looked up because the row
  // depends on how many places come before it.
  const int home = box->findText(browser->SelectedNode()->parent()->parent()->text());
  ASSERT_GT(home, 0);
  EXPECT_EQ(box->itemText(home + 1), QStringLiteral("Photos"));
  EXPECT_EQ(box->itemText(home + 2), QStringLiteral("2024"));
  EXPECT_EQ(box->ItemIndex(), home + 2);
  EXPECT_EQ(browser->PathRangeStart(), home);
  EXPECT_EQ(browser->PathRangeLength(), 2);
  // Indents: none for the desktop, half an icon for places, one more half per level along the path.
  EXPECT_EQ(TspJIXFileViewer::ComboListIndent(0, home, 2, 16), 0);
  // With 16-pixel icons a place is indented by 8. Two levels into the path gives 8 + 2 * 8 = 24,
  // and the row after the path range drops back to 8.
  EXPECT_EQ(TspJIXFileViewer::ComboListIndent(home, home, 2, 16), 8);
  EXPECT_EQ(TspJIXFileViewer::ComboListIndent(home + 2, home, 2, 16), 24);
  EXPECT_EQ(TspJIXFileViewer::ComboListIndent(home + 3, home, 2, 16), 8);

  // Going from 2024 up to Photos and then to home leaves the folder just left, Photos, as the one
  // selected row. Both clicks come before the wait, so the second must work while the first read
  // may still be running.
  browser->BtnLevelUpClick();
  browser->BtnLevelUpClick();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(browser->Path(), P("home"));
  EXPECT_EQ(browser->SelectedRows().size(), 1);
  EXPECT_EQ(browser->GetShellItem(browser->SelectedRows().value(0))->Name, QStringLiteral("Photos"));
}

TEST_F(FolderBrowserTest, DestroyingTheBrowserEndsItsWatchersAndReads) {
  Make();
  ASSERT_TRUE(Go("home/Photos/2024/May"));
  EXPECT_GT(browser->Watchers()->TreeWatcherCount(), 0);
  EXPECT_NE(browser->Watchers()->ListWatcher(), nullptr);
  browser->SetPath(P("home/Docs"));  // a read under way
  browser.reset();
  // Delivers whatever events are still queued once the browser is gone. The test has no value to
  // compare; it passes if nothing touches the destroyed object in a way that ends the run.
  QCoreApplication::processEvents();
  SUCCEED();
}

}  // namespace
