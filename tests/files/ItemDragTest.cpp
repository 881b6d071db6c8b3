/*
 * Drives drags between two list strips with synthetic mouse and key events, and checks the drag
 * state, the cursor and the order of the reported events. The fixture's handlers append text lines
 * to one shared log, which the tests compare with the expected sequence. Mouse events go to the
 * source even when the pointer is over the target, so the target is found from the global position
 * by the DragManager singleton. That singleton outlives a test, so a drag must not be left
 * running. The last test calls the manager directly, to see how a thumbnail browser treats its own
 * entries and foreign ones.
 */
#include "controls/files/TJIXListViewer.h"
#include "controls/files/TJIXThumbnailBrowser.h"
#include "platform/DragManager.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Two strips side by side in one window: the source on the left, a target on the right; each a row of 40-wide
// items at x = 10, 60, 110, ...
class ItemDrag : public ::testing::Test {
 protected:
  // The strips are made by the member initialisers before this body runs. Both get the same item
  // sizes, so a point such as x = 30 falls on item 0 in either one.
  ItemDrag() {
    window.setGeometry(100, 100, 800, 200);
    for (TJIXListViewer* strip : {source, target}) {
      strip->SetItemWidth(40);
      strip->SetItemHeight(40);
      strip->SetItemCount(6);
    }
    source->setGeometry(0, 0, 400, 200);
    target->setGeometry(400, 0, 400, 200);
    source->DragMode = TDragMode::dmAutomatic;
    source->OnStartDrag = [this](QObject*) { log << "start"; };
    source->OnEndDrag = [this](QObject*, QObject* to, int x, int y) {
      // A null receiver is logged as "none", a control that is not the target as "other".
      log << QString("end %1 %2 %3").arg(to == target ? "target" : to ? "other" : "none").arg(x).arg(y);
    };
    window.show();
  }
  // A test that stops at a failed ASSERT can leave a drag running in the singleton. Cancelling
  // here, before the members are destroyed, means the strips and the log still exist if the cancel
  // raises OnEndDrag.
  ~ItemDrag() override { DragManager::Instance().Cancel(); }

  // A mouse event at a point of a strip, sent as the window system would: to the strip that holds the button.
  void Mouse(QEvent::Type type, TJIXListViewer* over, int x, int y, Qt::MouseButtons buttons = Qt::LeftButton) {
    // The point travels as a global position and is turned back into source coordinates: (100, 30)
    // on the target becomes (500, 30) on the source, outside its 400 pixels.
    const QPoint global = over->mapToGlobal(QPoint(x, y));
    const QPoint local = source->mapFromGlobal(global);
    // In Qt a move has no button that caused it; the held ones are in buttons, so a release has to
    // be sent with buttons set to NoButton.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(local), QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(source, &event);
  }
  void AcceptOnTarget() {
    // The bool and the enum are written as numbers, so "over 1 2 110 35" means from the source,
    // state 2, at (110, 35) in target coordinates.
    target->OnDragOver = [this](QObject*, QObject* from, int x, int y, TDragState state, bool& accept) {
      log << QString("over %1 %2 %3 %4").arg(from == source).arg(state).arg(x).arg(y);
      accept = true;
    };
    target->OnDragDrop = [this](QObject*, QObject* from, int x, int y) {
      log << QString("drop %1 %2 %3").arg(from == source).arg(x).arg(y);
    };
  }

  // The window owns both strips as its children and deletes them. It is declared first because
  // their initialisers take its address.
  QWidget window;
  TJIXListViewer* source = new TJIXListViewer(&window);
  TJIXListViewer* target = new TJIXListViewer(&window);
  QStringList log;
};

TEST_F(ItemDrag, StartsPastThreePixelsAndDropsOnTheTargetThatAccepts) {
  AcceptOnTarget();
  Mouse(QEvent::MouseButtonPress, source, 30, 30);
  Mouse(QEvent::MouseMove, source, 33, 27);  // 3 pixels are not yet a drag
  EXPECT_FALSE(DragManager::Instance().IsDragging());
  // The distance counts from the press, not from the last move: 34 - 30 = 4 pixels, one more than
  // the limit.
  Mouse(QEvent::MouseMove, source, 34, 30);
  ASSERT_TRUE(DragManager::Instance().IsDragging());
  EXPECT_EQ(DragManager::Instance().CursorNumber(), crNoDrop);  // still over the source, which takes nothing

  Mouse(QEvent::MouseMove, target, 100, 30);
  Mouse(QEvent::MouseMove, target, 110, 35);
  EXPECT_EQ(DragManager::Instance().CursorNumber(), crDrag);
  Mouse(QEvent::MouseButtonRelease, target, 110, 35, Qt::NoButton);
  EXPECT_FALSE(DragManager::Instance().IsDragging());
  // The first move onto the target reports state 0 and the next one state 2. The release asks once
  // more at the drop point before the drop itself, and the end event comes last, with the receiver
  // and the same coordinates.
  EXPECT_EQ(log, QStringList({"start", "over 1 0 100 30", "over 1 2 110 35", "over 1 2 110 35", "drop 1 110 35",
                              "end target 110 35"}));
  // The press on item 0 selected it; the drag neither moved nor deselected anything.
  EXPECT_TRUE(source->Items(0)->Selected());
  EXPECT_EQ(source->MoveState(), 0);
}

// The release happens over the target, yet the source has to forget its press. Otherwise the later
// move of 50 pixels from x = 30 to x = 80 could count as a new drag.
TEST_F(ItemDrag, AnEndedDragLeavesNoPressBehindWhereverItEnded) {
  AcceptOnTarget();
  Mouse(QEvent::MouseButtonPress, source, 30, 30);
  Mouse(QEvent::MouseMove, source, 40, 30);
  Mouse(QEvent::MouseButtonRelease, target, 60, 30, Qt::NoButton);
  log.clear();
  // Moving back over the source without a button only hovers.
  Mouse(QEvent::MouseMove, source, 80, 30, Qt::NoButton);
  EXPECT_FALSE(DragManager::Instance().IsDragging());
  EXPECT_TRUE(source->Items(1)->Hot);
  EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
}

TEST_F(ItemDrag, RefusedDropsAndEscapeEndWithoutATarget) {
  // No OnDragOver: the target takes nothing.
  Mouse(QEvent::MouseButtonPress, source, 30, 30);
  Mouse(QEvent::MouseMove, source, 40, 30);
  Mouse(QEvent::MouseMove, target, 60, 30);
  EXPECT_EQ(DragManager::Instance().CursorNumber(), crNoDrop);
  Mouse(QEvent::MouseButtonRelease, target, 60, 30, Qt::NoButton);
  // Exactly two lines, the start and the end: a target without OnDragOver adds nothing between
  // them.
  ASSERT_EQ(log.size(), 2);
  EXPECT_TRUE(log[1].startsWith("end none"));

  // From here the target accepts, so the missing drop in the second half can only come from
  // Escape. The log is not cleared, which is why the checks look at its last line.
  AcceptOnTarget();
  Mouse(QEvent::MouseButtonPress, source, 80, 30);
  Mouse(QEvent::MouseMove, source, 90, 30);
  Mouse(QEvent::MouseMove, target, 60, 30);
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(source, &escape);
  EXPECT_FALSE(DragManager::Instance().IsDragging());
  EXPECT_FALSE(log.contains("drop 1 60 30"));
  EXPECT_TRUE(log.last().startsWith("end none"));
}

TEST_F(ItemDrag, ManualStripsNeverStartADrag) {
  source->DragMode = TDragMode::dmManual;
  Mouse(QEvent::MouseButtonPress, source, 30, 30);
  Mouse(QEvent::MouseMove, source, 80, 30);
  EXPECT_FALSE(DragManager::Instance().IsDragging());
  Mouse(QEvent::MouseButtonRelease, source, 80, 30, Qt::NoButton);
}

TEST_F(ItemDrag, ASourceDeletedMidDragEndsItQuietly) {
  AcceptOnTarget();
  Mouse(QEvent::MouseButtonPress, source, 30, 30);
  Mouse(QEvent::MouseMove, source, 40, 30);
  ASSERT_TRUE(DragManager::Instance().IsDragging());
  const QPoint over = target->mapToGlobal(QPoint(60, 30));
  delete source;
  // The handlers on the target compare against this pointer, so it must not keep the address of
  // the deleted strip.
  source = nullptr;
  EXPECT_FALSE(DragManager::Instance().IsDragging());
  DragManager::Instance().DropAt(over);  // nothing left to drop
  // The start is the only line: no end event is raised for a source that is being destroyed.
  EXPECT_EQ(log, QStringList({"start"}));
}

TEST(ThumbnailBrowserDrag, OwnEntriesAreRefusedAndOtherSourcesGoToTheHost) {
  QTemporaryDir dir;
  QWidget window;
  window.setGeometry(100, 100, 800, 300);
  auto* browser = new TJIXThumbnailBrowser(&window);
  browser->setGeometry(0, 0, 400, 300);
  auto* other = new TJIXListViewer(&window);
  other->setGeometry(400, 0, 400, 300);
  other->SetItemCount(2);
  window.show();
  browser->SetDirectory(dir.path());  // only ".." is listed
  QStringList log;
  // The pointer is over the inner strip, but the host must see the browser itself as the sender.
  browser->OnDragOver = [&](QObject* sender, QObject*, int, int, TDragState, bool& accept) {
    log << (sender == browser ? "over browser" : "over ?");
    accept = true;
  };
  browser->OnDragDrop = [&](QObject* sender, QObject* from, int, int) {
    log << (sender == browser && from == other ? "drop from other" : "drop ?");
  };
  const QPoint inside = browser->Strip()->mapToGlobal(QPoint(100, 100));

  // The browser's own strip is the source here. The refusal comes before the host is asked, so the
  // log stays empty although the handler would accept.
  DragManager::Instance().BeginDrag(browser->Strip());
  DragManager::Instance().MoveTo(inside);
  EXPECT_EQ(DragManager::Instance().CursorNumber(), crNoDrop);
  DragManager::Instance().DropAt(inside);
  EXPECT_TRUE(log.isEmpty());

  DragManager::Instance().BeginDrag(other);
  // There was no MoveTo before this drop. DropAt asks for acceptance itself, which gives the
  // single "over browser" line ahead of the drop.
  DragManager::Instance().DropAt(inside);
  EXPECT_EQ(log, QStringList({"over browser", "drop from other"}));
}

}  // namespace
