/*
 * Sends synthetic mouse, key and wheel events to the tree view and renders it off screen to check
 * layout, hit testing and interaction. Events are delivered synchronously, so a result can be read
 * right after the call. Pauses are not waited for: one test replaces Clock and another calls
 * OnTimer() by hand. Two coordinate systems meet here: events and pixels count from the top of the
 * widget, while row positions and hit tests leave the header out.
 */
#include "controls/files/TJIXExtTreeView.h"
#include "platform/skin/TspPNGImageList.h"
#include "platform/skin/TspSkinEdit.h"
#include "platform/skin/TspSkinHintWindow.h"
#include "platform/skin/TspSkinScrollBar.h"

#include "platform/skin/SkinFont.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Node = TJIXExtTreeViewNode;
constexpr int kHeader = 17, kRow = 16;

// Middle of a row in widget coordinates: row 2 is at 17 + 2 x 16 + 8 = 57. It holds while the
// header shows and the rows have the default height.
int RowY(int row) { return kHeader + row * kRow + kRow / 2; }

// Qt names the changed button on press and release and none on a move, and on release the held set
// no longer contains it. Moves carry a held button even where a test means hovering, so a drag
// differs from a hover by the press sent before it.
void Mouse(QWidget& w, QEvent::Type type, int x, int y, Qt::KeyboardModifiers mods = {},
           Qt::MouseButton button = Qt::LeftButton) {
  const QPointF local(x, y), global = w.mapToGlobal(QPointF(x, y));
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  QMouseEvent e(type, local, global, type == QEvent::MouseMove ? Qt::NoButton : button, held, mods);
  QApplication::sendEvent(&w, &e);
}

void Click(QWidget& w, int x, int y, Qt::KeyboardModifiers mods = {}) {
  Mouse(w, QEvent::MouseButtonPress, x, y, mods);
  Mouse(w, QEvent::MouseButtonRelease, x, y, mods);
}

bool Key(QWidget& w, int key, Qt::KeyboardModifiers mods = {}) {
  QKeyEvent e(QEvent::KeyPress, key, mods);
  QApplication::sendEvent(&w, &e);
  return e.isAccepted();
}

QColor Pixel(TJIXExtTreeView& tree, int x, int y) { return tree.RenderToImage().pixelColor(x, y); }

TEST(ExtTreeLayout, RowPartsMoveRightOnceAnyNodeHasChildren) {
  TJIXExtTreeView tree;
  tree.SetShowLines(false);
  tree.SetShowLineFirstLevel(false);
  tree.SetShowCheckBoxes(true);
  Node* a = tree.Items()->Add(nullptr, "a");
  // The second argument picks the part: 3 the button, 2 the check box, 1 the image, 0 the text.
  // While no node has children the button takes no room, so the box starts at 3, and the text
  // follows its 11 pixels and a gap of 3 at 17.
  EXPECT_EQ(tree.GetItemOffSet(a, 3), 3);
  EXPECT_EQ(tree.GetItemOffSet(a, 2), 3);
  EXPECT_EQ(tree.GetItemOffSet(a, 0), 3 + 11 + 3);
  Node* child = tree.Items()->AddChild(a, "child");
  EXPECT_EQ(tree.GetItemOffSet(a, 2), 3 + 9 + 3);
  EXPECT_EQ(tree.GetItemOffSet(a, 0), 3 + 9 + 3 + 11 + 3);
  EXPECT_EQ(tree.GetItemOffSet(child, 3), 19 + 3);

  TspPNGImageList images;
  images.SetSize(16, 16);
  QImage picture(16, 16, QImage::Format_ARGB32);
  picture.fill(Qt::red);
  images.Add(picture);
  tree.SetImages(&images);
  a->SetImageIndex(0);
  EXPECT_EQ(tree.GetItemOffSet(a, 0), tree.GetItemOffSet(a, 1) + 16 + 3);
  // A tree column narrower than the button's place hides the button.
  tree.SetSectionWidth(0, 10);
  // The child's button would start at 22, beyond the 10 pixels of the column, so its rectangle is
  // empty; a's starts at 3 and is cut from 9 pixels to 7.
  a->SetExpanded(true);
  EXPECT_TRUE(tree.GetExpandRect(child).IsEmpty());
  EXPECT_EQ(tree.GetExpandRect(a).Width(), 10 - 3);
}

TEST(ExtTreeLayout, RowsAlternateFromTheFirstRowThroughTheEmptyRowsAndKeepTheirColourWhileScrolling) {
  TJIXExtTreeView tree;
  tree.resize(200, kHeader + 4 * kRow + 1);
  tree.ItemColor = clWhite;
  tree.ItemSecondColor = clSilver;
  for (int i = 0; i < 2; ++i) tree.Items()->Add(nullptr, QString::number(i));
  const QColor white(Qt::white), silver = ToQColor(clSilver);
  EXPECT_EQ(Pixel(tree, 150, RowY(0)), silver);
  EXPECT_EQ(Pixel(tree, 150, RowY(1)), white);
  EXPECT_EQ(Pixel(tree, 150, RowY(2)), silver);  // empty rows go on alternating
  EXPECT_EQ(Pixel(tree, 150, RowY(3)), white);

  for (int i = 2; i < 10; ++i) tree.Items()->Add(nullptr, QString::number(i));
  ASSERT_FALSE(tree.VertScrollBar()->isHidden());
  // Colour follows the row number, not the place on screen: row 1 was white and stays white at the
  // top.
  tree.VertScrollBar()->SetPosition(kRow);  // row 1 now on top
  EXPECT_EQ(Pixel(tree, 100, RowY(0)), white);
  EXPECT_EQ(Pixel(tree, 100, RowY(1)), silver);
  EXPECT_EQ(tree.GetFirstVisibleNode()->Text(), "1");
  EXPECT_EQ(tree.GetItemAt(10, 0)->Text(), "1");
}

TEST(ExtTreeLayout, SelectedRowUsesTheActiveColourAndAHostedControlMakesItTaller) {
  TJIXExtTreeView tree;
  tree.ItemActiveColor = clNavy;
  Node* parent = tree.Items()->Add(nullptr, "parent");
  Node* child = tree.Items()->AddChild(parent, "child");
  Node* after = tree.Items()->Add(nullptr, "after");
  parent->Expand(false);
  child->SetSelected(true);
  EXPECT_EQ(Pixel(tree, 150, RowY(1)), ToQColor(clNavy));

  QWidget control;
  control.resize(50, 40);
  tree.SetControl(&control);
  tree.SetMultiSelect(true);
  EXPECT_FALSE(tree.MultiSelect());  // one selected row hosts the control
  // The row that hosts the control is as high as the control plus 1, 40 + 1, so after starts at 16
  // + 41 = 57 below the header. The control's place and visibility are read after a render.
  EXPECT_EQ(tree.GetRowHeight(child), 41);
  EXPECT_EQ(tree.GetItemPosition(after), kRow + 41);
  tree.RenderToImage();
  EXPECT_FALSE(control.isHidden());
  EXPECT_EQ(control.y(), kHeader + kRow);
  parent->Collapse(false);
  tree.RenderToImage();
  EXPECT_TRUE(control.isHidden());
  // control is declared after tree and is destroyed first, so the tree gives it up here.
  tree.SetControl(nullptr);
}

TEST(ExtTreeLayout, HeaderHeightMakesRoomForItsImages) {
  TJIXExtTreeView tree;
  TspPNGImageList images;
  images.SetSize(16, 16);
  tree.SetHeaderImages(&images);
  // Images 16 high need 16 + 2 = 18, so 10 is raised to that, and a negative height changes
  // nothing.
  tree.SetHeaderHeight(10);
  EXPECT_EQ(tree.HeaderHeight(), 18);
  tree.SetHeaderHeight(-4);
  EXPECT_EQ(tree.HeaderHeight(), 18);
}

TEST(ExtTreeLayout, HiddenNodeMadeVisibleOpensItsAncestorsAndScrollsToIt) {
  TJIXExtTreeView tree;
  tree.resize(200, 100);
  for (int i = 0; i < 20; ++i) tree.Items()->Add(nullptr, QString::number(i));
  Node* parent = tree.Items()->GetItem(8);
  Node* hidden = tree.Items()->AddChild(tree.Items()->AddChild(parent, "mid"), "deep");
  QStringList expanded;
  tree.OnExpanded = [&](QObject*, Node* n) { expanded << n->Text(); };
  // Ancestors open from the nearest outwards, mid before 8, and then the tree scrolls until the
  // node's row is at the top of the view, position 0.
  hidden->MakeVisible();
  EXPECT_EQ(expanded, QStringList({"mid", "8"}));
  EXPECT_EQ(tree.GetItemPosition(hidden), 0);
}

TEST(ExtTreeLayout, TheWheelScrollsByLinesOfRowsAndAResizeWhileHiddenReachesTheBars) {
  TJIXExtTreeView tree;
  tree.SetSectionWidth(0, 100);  // no horizontal bar
  for (int i = 0; i < 40; ++i) tree.Items()->Add(nullptr, QString::number(i));
  tree.resize(200, 100);
  tree.RenderToImage();
  ASSERT_FALSE(tree.VertScrollBar()->isHidden());
  EXPECT_EQ(tree.GetClientHeight(), 100 - kHeader);
  // -120 is one wheel notch down; with a setting of 3 lines the bar moves 3 x 16 = 48.
  QWheelEvent down(QPointF(50, 50), tree.mapToGlobal(QPointF(50, 50)), {}, QPoint(0, -120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&tree, &down);
  EXPECT_EQ(tree.VertScrollBar()->Position(), QApplication::wheelScrollLines() * kRow);
  // Forty rows need 640 pixels, which now fit. Qt holds back resize events of widgets that are not
  // shown, so a render comes before the bar is read.
  tree.resize(200, 2000);
  tree.RenderToImage();
  EXPECT_TRUE(tree.VertScrollBar()->isHidden());
}

TEST(ExtTreeHitTest, PartsOfARow) {
  TJIXExtTreeView tree;
  tree.SetShowCheckBoxes(true);
  Node* a = tree.Items()->Add(nullptr, "a long enough text");
  tree.Items()->AddChild(a, "child");
  // Expand 3..12, check 15..26, text from 29.
  struct Case { int x, y, code; };
  // 0 is the button, 1 the check box, 3 the text and 4 none of them, such as the gap at 13 or the
  // space after the text at 195. The edges 12 and 26 still count as inside.
  for (const Case c : {Case{3, 3, 0}, Case{12, 12, 0}, Case{15, 8, 1}, Case{26, 13, 1}, Case{32, 8, 3},
                       Case{195, 8, 4}, Case{-1, 8, 4}, Case{13, 8, 4}}) {
    EXPECT_EQ(tree.GetHitTestInfo(c.x, c.y, a), c.code) << c.x << "," << c.y;
  }
  EXPECT_EQ(tree.GetHitTestInfo(20, 8, nullptr), 4);
}

TEST(ExtTreeMouse, CheckBoxPressTogglesWithoutSelectingAndAVetoLeavesEverything) {
  TJIXExtTreeView tree;
  tree.SetShowCheckBoxes(true);
  Node* a = tree.Items()->Add(nullptr, "a");
  int notified = 0;
  tree.OnChangeStateNotify = [&](QObject*, Node*) { ++notified; };
  bool allow = false;
  tree.OnChangeState = [&](QObject*, Node*, TJIXCheckState, bool& ok) { ok = allow; };
  // The first click is refused and the second allowed. OnChangeStateNotify stays silent in both,
  // because a is the clicked node itself and has no ancestors.
  Click(tree, 20, RowY(0));
  EXPECT_EQ(a->Checked(), csUnchecked);
  allow = true;
  Click(tree, 20, RowY(0));
  EXPECT_EQ(a->Checked(), csChecked);
  EXPECT_FALSE(a->Selected());
  EXPECT_EQ(notified, 0);
}

TEST(ExtTreeMouse, ExpandButtonOfAnOpenNodeDeselectsItsRowsThenCollapses) {
  TJIXExtTreeView tree;
  tree.SetMultiSelect(true);
  Node* a = tree.Items()->Add(nullptr, "a");
  Node* child = tree.Items()->AddChild(a, "child");
  a->Expand(false);
  child->SetSelected(true);
  // A hidden row must not stay selected, so child loses its selection as a closes; the next click
  // opens a again.
  Click(tree, 7, RowY(0));
  EXPECT_FALSE(a->Expanded());
  EXPECT_FALSE(child->Selected());
  Click(tree, 7, RowY(0));
  EXPECT_TRUE(a->Expanded());
}

TEST(ExtTreeMouse, ShiftClickSelectsTheVisibleRangeAndKeepsTheAnchor) {
  TJIXExtTreeView tree;
  tree.SetMultiSelect(true);
  std::vector<Node*> n;
  for (int i = 0; i < 5; ++i) n.push_back(tree.Items()->Add(nullptr, QString::number(i)));
  tree.Items()->AddChild(n[2], "hidden");
  // Row 1 becomes the anchor. Shift at row 3 selects 1 to 3 without the hidden child of 2; Shift
  // at row 0 starts from the anchor again and gives 0 and 1, dropping 2 and 3. Control then adds
  // row 4.
  Click(tree, 60, RowY(1));
  Click(tree, 60, RowY(3), Qt::ShiftModifier);
  EXPECT_EQ(tree.GetSelectionCount(), 3);
  for (int i : {1, 2, 3}) EXPECT_TRUE(n[i]->Selected()) << i;
  Click(tree, 60, RowY(0), Qt::ShiftModifier);
  EXPECT_EQ(tree.GetSelectionCount(), 2);
  EXPECT_TRUE(n[0]->Selected() && n[1]->Selected());
  Click(tree, 60, RowY(4), Qt::ControlModifier);
  EXPECT_EQ(tree.GetSelectionCount(), 3);
}

TEST(ExtTreeMouse, SlowSecondPressOnTheSelectedTextEditsAtTheRelease) {
  TJIXExtTreeView tree;
  tree.SetReadOnly(false);
  Node* a = tree.Items()->Add(nullptr, "name");
  qint64 now = 10000;
  // Test time stands still unless now is changed. A press 500 after the last one is too soon for
  // editing, one 701 later is late enough, and the editor opens at the release, not the press.
  tree.Clock = [&] { return now; };
  Click(tree, 30, RowY(0));
  ASSERT_TRUE(a->Selected());
  now += 500;
  Click(tree, 30, RowY(0));
  EXPECT_FALSE(tree.Editing());
  now += 701;
  Mouse(tree, QEvent::MouseButtonPress, 30, RowY(0));
  EXPECT_FALSE(tree.Editing());
  Mouse(tree, QEvent::MouseButtonRelease, 30, RowY(0));
  EXPECT_TRUE(tree.Editing());
}

TEST(ExtTreeHeader, DraggingABorderStopsAtTheMinimumAndFiresNoSectionClick) {
  TJIXExtTreeView tree;
  tree.SetSectionWidth(0, 100);
  tree.AddSection("Size");
  tree.SetSectionWidth(1, 60);
  QStringList track;
  int clicks = 0;
  tree.OnSectionTrack = [&](QObject*, int s, int w, TSectionTrackState st) {
    track << QString("%1:%2:%3").arg(s).arg(w).arg(int(st));
  };
  tree.OnSectionClick = [&](QObject*, int) { ++clicks; };
  // The border of section 0 is at 100, and 101 is close enough to grab it. Moving 50 to the left
  // gives width 50, and moving on to -30 stops at the minimum of 10. The third number in track is
  // the phase: 0 start, 1 moving, 2 end.
  Mouse(tree, QEvent::MouseMove, 101, 8);
  Mouse(tree, QEvent::MouseButtonPress, 101, 8);
  Mouse(tree, QEvent::MouseMove, 51, 8);
  Mouse(tree, QEvent::MouseMove, -30, 8);
  Mouse(tree, QEvent::MouseButtonRelease, -30, 8);
  EXPECT_EQ(track, QStringList({"0:100:0", "0:50:1", "0:10:1", "0:10:2"}));
  EXPECT_EQ(tree.GetSectionWidth(0), 10);
  EXPECT_EQ(clicks, 0);
  Mouse(tree, QEvent::MouseMove, 40, 8);
  Click(tree, 40, 8);  // inside section 1 now
  EXPECT_EQ(clicks, 1);
}

TEST(ExtTreeMouse, DoubleClickOnTheTextTogglesThatNodeAndOnABorderSizesTheColumn) {
  TJIXExtTreeView tree;
  tree.SetShowHeader(false);
  Node* a = tree.Items()->Add(nullptr, "a");
  tree.Items()->AddChild(a, "child");
  Node* b = tree.Items()->Add(nullptr, "b");
  tree.Items()->AddChild(b, "child");
  // With the header off, row 1 spans 16 to 32, so RowY() does not apply.
  Click(tree, 17, kRow + 8);  // on b's text
  Mouse(tree, QEvent::MouseButtonDblClick, 17, kRow + 8);
  EXPECT_TRUE(b->Expanded());
  EXPECT_FALSE(a->Expanded());

  tree.SetShowHeader(true);
  tree.AddSection("Kind");
  b->SubItems().Add("a rather long kind of picture");
  QList<int> dbl;
  tree.OnSectionDblClick = [&](QObject*, int s) { dbl << s; };
  const int border = tree.GetSectionWidth(0) + tree.GetSectionWidth(1);
  Mouse(tree, QEvent::MouseMove, border - 1, 8);
  Mouse(tree, QEvent::MouseButtonPress, border - 1, 8);
  Mouse(tree, QEvent::MouseButtonRelease, border - 1, 8);
  Mouse(tree, QEvent::MouseButtonDblClick, border - 1, 8);
  EXPECT_EQ(dbl, QList<int>({1}));
  // Text width depends on the installed fonts, so it is measured here; the double click fits the
  // column to the cell's text plus Spacing on both sides.
  const int text = QFontMetrics(MakeSkinFont("Arial", 12, {})).horizontalAdvance("a rather long kind of picture");
  EXPECT_EQ(tree.GetSectionWidth(1), text + 2 * TJIXExtTreeView::Spacing);
}

TEST(ExtTreeKeys, SpaceGoesThroughTheSameVetoAsAClick) {
  TJIXExtTreeView tree;
  tree.SetShowCheckBoxes(true);
  tree.SetMultiSelect(true);
  Node* a = tree.Items()->Add(nullptr, "a");
  Node* b = tree.Items()->Add(nullptr, "b");
  a->SetSelected(true);
  b->SetSelected(true);
  QStringList asked;
  // Each selected node gets its own question, and a no for b does not keep a from being checked.
  tree.OnChangeState = [&](QObject*, Node* n, TJIXCheckState, bool& ok) {
    asked << n->Text();
    ok = n != b;
  };
  EXPECT_TRUE(Key(tree, Qt::Key_Space));
  EXPECT_EQ(asked, QStringList({"a", "b"}));
  EXPECT_EQ(a->Checked(), csChecked);
  EXPECT_EQ(b->Checked(), csUnchecked);
}

TEST(ExtTreeKeys, ArrowsCtrlAAndF2) {
  TJIXExtTreeView tree;
  tree.SetMultiSelect(true);
  Node* a = tree.Items()->Add(nullptr, "a");
  Node* b = tree.Items()->Add(nullptr, "b");
  Node* c = tree.Items()->Add(nullptr, "c");
  // Nothing is selected yet, so Down begins at the first row. Shift extends from there and shrinks
  // again on the way back, while a plain arrow replaces the selection.
  Key(tree, Qt::Key_Down);
  EXPECT_EQ(tree.GetSelected(), a);
  Key(tree, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_TRUE(b->Selected());
  EXPECT_EQ(tree.GetSelectionCount(), 2);
  Key(tree, Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_FALSE(b->Selected());
  EXPECT_EQ(tree.GetSelected(), a);
  Key(tree, Qt::Key_Down);
  EXPECT_EQ(tree.GetSelected(), b);
  EXPECT_EQ(tree.GetSelectionCount(), 1);

  EXPECT_FALSE(Key(tree, Qt::Key_A));  // a plain letter is not the tree's
  EXPECT_EQ(tree.GetSelectionCount(), 1);
  EXPECT_TRUE(Key(tree, Qt::Key_A, Qt::ControlModifier));
  EXPECT_TRUE(a->Selected() && b->Selected() && c->Selected());

  EXPECT_TRUE(Key(tree, Qt::Key_F2));
  EXPECT_FALSE(tree.Editing());  // read-only by default
  tree.SetReadOnly(false);
  Key(tree, Qt::Key_F2);
  EXPECT_TRUE(tree.Editing());
}

TEST(ExtTreeEditing, EscKeepsTheTextEnterStoresItAsTheHandlerLeftItAndLettersReachTheEdit) {
  TJIXExtTreeView tree;
  tree.SetReadOnly(false);
  Node* a = tree.Items()->Add(nullptr, "old");
  a->SetSelected(true);
  // text is passed by reference, and what the handler leaves in it is stored: "  new " becomes
  // "new".
  tree.OnEdited = [](QObject*, Node*, QString& text) { text = text.trimmed(); };
  a->EditText();
  ASSERT_TRUE(tree.Editing());
  tree.InplaceEdit()->clear();
  QTest::keyClicks(tree.InplaceEdit(), "ab");
  EXPECT_EQ(tree.InplaceEdit()->text(), "ab");
  QTest::keyClick(tree.InplaceEdit(), Qt::Key_Escape);
  EXPECT_FALSE(tree.Editing());
  EXPECT_EQ(a->Text(), "old");

  a->EditText();
  tree.InplaceEdit()->setText("  new ");
  QTest::keyClick(tree.InplaceEdit(), Qt::Key_Return);
  EXPECT_FALSE(tree.Editing());
  EXPECT_EQ(a->Text(), "new");

  bool allow = false;
  tree.OnEditing = [&](QObject*, Node*, bool& ok, QString&) { ok = allow; };
  a->EditText();
  EXPECT_FALSE(tree.Editing());
}

TEST(ExtTreeDrag, DraggingANodeOntoAnotherMovesItThere) {
  TJIXExtTreeView tree;
  tree.DragMode = TTreeDragMode::dmAutomatic;
  Node* a = tree.Items()->Add(nullptr, "a");
  Node* b = tree.Items()->Add(nullptr, "b");
  Node* c = tree.Items()->Add(nullptr, "c");
  QStringList over;
  tree.OnDragOver = [&](QObject*, QObject* source, int, int, TTreeDragState, Node* node, bool& accept) {
    over << (node ? node->Text() : "-");
    accept = source == &tree && node && node != a;
  };
  tree.OnDragDrop = [&](QObject*, QObject*, int, int, Node* node) { a->MoveTo(node, naAddChild); };
  QObject* endTarget = nullptr;
  tree.OnEndDrag = [&](QObject*, QObject* target, int, int, Node*) { endTarget = target; };

  Mouse(tree, QEvent::MouseButtonPress, 30, RowY(0));
  // Five pixels with the button down are enough to start a drag; the highlight then follows the
  // node under the mouse.
  Mouse(tree, QEvent::MouseMove, 30, RowY(0) + 5);
  ASSERT_TRUE(tree.Dragging());
  EXPECT_EQ(tree.HighlightNode(), a);
  Mouse(tree, QEvent::MouseMove, 30, RowY(2));
  EXPECT_EQ(tree.HighlightNode(), c);
  // The release triggers OnDragDrop, whose MoveTo takes a out of the top level and leaves b as the
  // first node, and OnEndDrag, which gets the tree as target.
  Mouse(tree, QEvent::MouseButtonRelease, 30, RowY(2));
  EXPECT_FALSE(tree.Dragging());
  EXPECT_EQ(tree.HighlightNode(), nullptr);
  EXPECT_TRUE(a->HasAsParent(c));
  EXPECT_EQ(endTarget, &tree);
  EXPECT_EQ(over.last(), "c");
  EXPECT_EQ(tree.Items()->GetFirstNode(), b);

  // Without a handler nothing can be dropped.
  tree.OnDragOver = nullptr;
  // Starts as true so that the false result has to come from DragOver itself.
  bool accept = true;
  tree.DragOver(&tree, 30, RowY(0), TTreeDragState::dsDragMove, accept);
  EXPECT_FALSE(accept);
}

TEST(ExtTreeHint, ClippedTextShowsAfterThePauseAndHidesAfterTheHidePause) {
  TJIXExtTreeView tree;
  tree.SetSectionWidth(0, 60);
  tree.Items()->Add(nullptr, "a text far too long for sixty pixels");
  Mouse(tree, QEvent::MouseMove, 30, RowY(0));
  // Kind 1 waits to show the hint, kind 2 to hide it; each OnTimer() call stands for one pause
  // running out. The hint starts 5 pixels left of the text.
  EXPECT_EQ(tree.TimerKind(), 1);
  EXPECT_EQ(tree.HintText(), "a text far too long for sixty pixels");
  EXPECT_EQ(tree.HintPos().X, tree.GetItemOffSet(tree.Items()->GetItem(0), 0) - 5);
  tree.OnTimer();
  EXPECT_EQ(tree.TimerKind(), 2);
  EXPECT_FALSE(tree.HintWindow()->isHidden());
  tree.OnTimer();
  EXPECT_TRUE(tree.HintWindow()->isHidden());
}

}  // namespace
