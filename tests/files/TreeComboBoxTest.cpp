/*
 * Tests a combo box whose popup is a tree: the path it shows as text, the size and place of the
 * popup, and which actions turn a tree selection into the combo's node. While the popup is open,
 * hovering and arrow keys move the tree's selection, and Enter or a click on a row offers that
 * node to the combo. Esc and a refused change put the earlier node back. Each test builds its own
 * fixture, which records the nodes passed to OnChangeText.
 */
#include "controls/files/TJIXPopupTreeView.h"
#include "controls/files/TJIXTreeComboBox.h"
#include "platform/skin/TspSkinScrollBar.h"

#include <QApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

using Node = TJIXExtTreeViewNode;

// A move carries no button, a press reports the left button as held, and a release names it but no
// longer holds it. The event is handled before the call returns, so checks can follow at once.
void Mouse(QWidget& w, QEvent::Type type, int x, int y) {
  const QPointF local(x, y), global = w.mapToGlobal(local);
  QMouseEvent e(type, local, global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &e);
}

void Key(QWidget& w, int key) {
  QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(&w, &e);
}

// Root > Folder > Leaf, and a second top-level node Other; Root and Folder open.
struct ComboFixture {
  // Members are initialised in the order written, and each one uses those above it: the tree comes
  // from the combo and the nodes hang on one another. The host is the combo's parent and deletes
  // it.
  QWidget host;
  TJIXTreeComboBox* combo = new TJIXTreeComboBox(&host);
  TJIXExtTreeView* tree = combo->GetTreeView();
  Node* root = combo->GetItems()->Add(nullptr, "Root");
  Node* folder = combo->GetItems()->AddChild(root, "Folder");
  Node* leaf = combo->GetItems()->AddChild(folder, "Leaf");
  Node* other = combo->GetItems()->Add(nullptr, "Other");
  QList<Node*> changes;
  ComboFixture() {
    host.resize(300, 100);
    combo->setGeometry(10, 10, 200, 21);
    root->Expand(false);
    folder->Expand(false);
    // Set last, so building the tree leaves no entry in changes. The callback captures this, so a
    // fixture must stay where it was made.
    combo->OnChangeText = [this](QObject*, Node* n) { changes << n; };
  }
  // The middle of the node's row. It is worked out afresh at each call, because opening or closing
  // a node moves the rows below it.
  int RowY(Node* n) const { return tree->GetItemPosition(n) + tree->ItemHeight() / 2; }
};

TEST(TreeCombo, ShowsThePathOfTheSelectedNodeAsTextAndHint) {
  ComboFixture f;
  f.tree->SetSelected(f.leaf);  // a selection made while closed is taken at once
  EXPECT_EQ(f.combo->Text(), "Root\\Folder\\Leaf");
  EXPECT_EQ(f.combo->toolTip(), "Root\\Folder\\Leaf");
  f.combo->DropDown();
  EXPECT_TRUE(f.combo->DroppedDown());
  EXPECT_EQ(f.combo->toolTip(), "");
  f.combo->CloseUp();
  EXPECT_EQ(f.combo->toolTip(), "Root\\Folder\\Leaf");
  // Deleting the chosen node has to clear the combo's selection, which would otherwise point to a
  // node that is gone.
  f.leaf->Delete();
  EXPECT_EQ(f.combo->GetSelected(), nullptr);
}

TEST(TreeCombo, PopupShowsAtMostDropDownCountRowsAndFollowsExpansion) {
  ComboFixture f;
  // With Folder closed the rows are Root, Folder and Other. Opening it adds Leaf, which makes
  // four. Twenty more nodes give 24 rows, and the popup stops at eight and shows its scroll bar.
  f.folder->Collapse(false);
  f.combo->DropDown();
  EXPECT_EQ(f.tree->height(), 3 * f.tree->ItemHeight());
  f.folder->Expand(false);  // inside the open popup
  EXPECT_EQ(f.tree->height(), 4 * f.tree->ItemHeight());
  f.combo->CloseUp();
  for (int i = 0; i < 20; ++i) f.combo->GetItems()->Add(nullptr, QString::number(i));
  f.combo->DropDown();
  EXPECT_EQ(f.tree->height(), 8 * f.tree->ItemHeight());
  EXPECT_FALSE(f.tree->VertScrollBar()->isHidden());
}

// The combo showing the folder, opened, with the mouse over another row.
void OpenOverTheOtherRow(ComboFixture& f) {
  f.tree->SetSelected(f.folder);
  // Selecting the folder has already reported a change. Clearing it leaves just what happens after
  // the popup opens.
  f.changes.clear();
  f.combo->DropDown();
  Mouse(*f.tree, QEvent::MouseMove, 40, f.RowY(f.other));
}

TEST(TreeCombo, EscAfterHoveringRaisesNothingAndKeepsTheText) {
  ComboFixture f;
  OpenOverTheOtherRow(f);
  EXPECT_EQ(f.tree->GetSelected(), f.other);  // the rows follow the mouse
  Key(*f.combo, Qt::Key_Escape);
  EXPECT_FALSE(f.combo->DroppedDown());
  EXPECT_TRUE(f.changes.isEmpty());
  EXPECT_EQ(f.combo->Text(), "Root\\Folder");
  EXPECT_EQ(f.tree->GetSelected(), f.folder);
}

// The host rebuilding its tree while the popup is open: Esc has no node left to go back to.
TEST(TreeCombo, EscAfterTheNodeShownWasDeletedWhileOpenSelectsNothing) {
  ComboFixture f;
  OpenOverTheOtherRow(f);
  f.folder->Delete();
  Key(*f.combo, Qt::Key_Escape);
  EXPECT_FALSE(f.combo->DroppedDown());
  EXPECT_TRUE(f.changes.isEmpty());
  EXPECT_EQ(f.tree->GetSelected(), nullptr);
  EXPECT_EQ(f.combo->GetSelected(), nullptr);
}

TEST(TreeCombo, AClickOnARowTakesItAndAClickOnAnExpandButtonOnlyToggles) {
  ComboFixture f;
  f.combo->DropDown();
  const TRect button = f.tree->GetExpandRect(f.root);
  // Two pixels inside the button's left edge, so the press hits the button and not the row's text.
  Mouse(*f.tree, QEvent::MouseButtonPress, button.Left + 2, f.RowY(f.root));
  Mouse(*f.tree, QEvent::MouseButtonRelease, button.Left + 2, f.RowY(f.root));
  EXPECT_TRUE(f.combo->DroppedDown());
  EXPECT_FALSE(f.root->Expanded());
  EXPECT_TRUE(f.changes.isEmpty());

  // Root is closed by now, so Other has moved up to the second row.
  Mouse(*f.tree, QEvent::MouseMove, 60, f.RowY(f.other));
  Mouse(*f.tree, QEvent::MouseButtonPress, 60, f.RowY(f.other));
  Mouse(*f.tree, QEvent::MouseButtonRelease, 60, f.RowY(f.other));
  EXPECT_FALSE(f.combo->DroppedDown());
  EXPECT_EQ(f.combo->GetSelected(), f.other);
  EXPECT_EQ(f.combo->Text(), "Other");
  // Other was selected by hovering and then taken by the click, yet it is reported once.
  EXPECT_EQ(f.changes, QList<Node*>({f.other}));
}

TEST(TreeCombo, AVetoKeepsTheOldNodeAndPutsTheTreeSelectionBack) {
  ComboFixture f;
  f.tree->SetSelected(f.leaf);
  // The veto is set after Leaf was chosen, so that first selection goes through and there is a
  // node to return to.
  f.combo->OnChangingText = [](QObject*, Node*, bool& allow) { allow = false; };
  f.combo->DropDown();
  Key(*f.combo, Qt::Key_Up);  // the tree's own step: Folder
  EXPECT_EQ(f.tree->GetSelected(), f.folder);
  Key(*f.combo, Qt::Key_Return);
  EXPECT_EQ(f.combo->Text(), "Root\\Folder\\Leaf");
  EXPECT_EQ(f.tree->GetSelected(), f.leaf);

  ComboFixture empty;
  empty.combo->OnChangingText = [](QObject*, Node*, bool& allow) { allow = false; };
  // The popup is closed, so the choice is put to the veto at once. There was no earlier node, so
  // the tree goes back to no selection.
  empty.tree->SetSelected(empty.other);
  EXPECT_EQ(empty.tree->GetSelected(), nullptr);
  EXPECT_EQ(empty.combo->Text(), "");
}

TEST(TreeCombo, PressingTheOpenComboClosesItWithoutTakingANode) {
  ComboFixture f;
  Mouse(*f.combo, QEvent::MouseButtonPress, 5, 5);
  Mouse(*f.combo, QEvent::MouseButtonRelease, 5, 5);
  ASSERT_TRUE(f.combo->DroppedDown());
  Mouse(*f.tree, QEvent::MouseMove, 40, f.RowY(f.leaf));
  // The press alone closes the popup. Unlike after Esc, the hovered Leaf stays in the reported
  // changes, although the combo has no node.
  Mouse(*f.combo, QEvent::MouseButtonPress, 5, 5);
  EXPECT_FALSE(f.combo->DroppedDown());
  EXPECT_EQ(f.combo->GetSelected(), nullptr);
  EXPECT_EQ(f.changes, QList<Node*>({f.leaf}));  // the tree's selection moved while it was open
}

TEST(TreeCombo, NearTheBottomOfTheScreenThePopupOpensAbove) {
  ComboFixture f;
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // The combo ends 10 + 21 = 31 pixels below the host's top, which leaves about 10 pixels of
  // screen beneath it, too few for four rows.
  f.host.move(screen.left(), screen.bottom() - 40);
  f.combo->DropDown();
  const int comboTop = f.combo->mapToGlobal(QPoint(0, 0)).y();
  EXPECT_EQ(f.combo->Popup()->y() + f.combo->Popup()->height(), comboTop);
  // The popup is closed before the host moves, so the next DropDown has to place it anew.
  f.combo->CloseUp();
  f.host.move(screen.left(), screen.top());
  f.combo->DropDown();
  EXPECT_EQ(f.combo->Popup()->y(), f.combo->mapToGlobal(QPoint(0, f.combo->height())).y());
}

TEST(TreeCombo, ButtonWithoutWidthIsSquare) {
  ComboFixture f;
  // In a 200 x 21 combo the button is 19 wide and ends 2 pixels from the right, so it spans 179 to
  // 198 and, in height, 1 to 19. That is 19 x 18, and it turns square once the width is set to 0.
  EXPECT_EQ(f.combo->ButtonRect(), TRect(200 - 2 - 19, 1, 200 - 2, 21 - 2));
  f.combo->SetButtonWidth(0);
  EXPECT_EQ(f.combo->ButtonRect().Width(), f.combo->ButtonRect().Height());
}

}  // namespace
