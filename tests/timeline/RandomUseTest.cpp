/*
 * Builds a timeline with a linked ruler for each of six seeds, applies 500 random steps to it and
 * compares the row list with the row count along the way. One generator feeds every choice, so
 * each step depends on all the draws before it. Step picks an action, and the private helpers draw
 * its arguments from the current state, often a little outside the valid range. Helpers that need
 * a row, clip or marker check that one exists first, and some steps therefore do nothing.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <random>

#include "controls/timeline/TVEKMarkers3.h"
#include "controls/timeline/TVEKTimeLine3.h"

namespace {

// Drives a timeline and its ruler through a long, seeded run of arbitrary calls and input: axes from empty to a
// billion units, sizes from nothing to 900 x 400, rows, clips, fades, envelopes and markers added and deleted in any
// order, the ruler unlinked or replaced, head and row sizes, scroll bars, drags on the canvas and the ruler, clicks,
// keys, zooms, wheel turns and paints in between. Its worth is in the sanitizer build, where a stale row, a pixel
// past a buffer or an overflowing conversion is reported; here it checks that the rows the control reports are the
// rows it holds.
class RandomTimeline {
 public:
  explicit RandomTimeline(unsigned seed) : m_random(seed) {
    m_window.resize(900, 400);
    m_timeline->setGeometry(0, 0, 900, 400);
    m_timeline->SetScale(m_ruler);
    m_window.show();
  }

  void Step() {
    // Both ends of Pick are included, so 0 to 19 have their own case and 20 falls to Mark. A new
    // case needs a higher upper end, or it is never drawn.
    switch (Pick(0, 20)) {
      case 0: Resize(); break;
      case 1: SetAxis(); break;
      // The two ends are drawn independently, so the range may be reversed.
      case 2: m_ruler->SetViewRange(Position(), Position()); break;
      case 3: Zoom(); break;
      case 4: AddRow(); break;
      case 5: AddClip(); break;
      case 6: DeleteClip(); break;
      case 7: DeleteRow(); break;
      case 8: Drag(); break;
      case 9: Wheel(); break;
      // Renders the widget at once, so painting happens in the state the previous steps left.
      case 10: m_timeline->grab(); break;
      case 11: m_timeline->DrawMoveCursor(Position()); break;
      case 12: m_ruler->Scrolling(Real(-1e9, 1e9)); break;
      case 13: Shuffle(); break;
      case 14: Layout(); break;
      case 15: ShapeClip(); break;
      case 16: Key(); break;
      case 17: Click(); break;
      case 18: DragOnRuler(); break;
      case 19: Relink(); break;
      default: Mark(); break;
    }
  }

  // A null row ends this method only; the caller's loop goes on.
  void CheckRows() const {
    int lines = 0;
    for (int i = 0; i < m_timeline->GetItemCount(); ++i) {
      TVEKBaseLine3* row = m_timeline->GetItems(i);
      ASSERT_NE(row, nullptr) << i;
      if (dynamic_cast<TVEKLine3*>(row)) ++lines;
    }
    EXPECT_EQ(lines, m_timeline->GetLineCount());
  }

 private:
  // Low must not exceed high, or the distribution's behaviour is undefined, so callers rule out
  // empty lists before they pass count - 1. The standard leaves the distribution's algorithm to
  // the library, and the order in which two Pick calls in one argument list run to the compiler,
  // so a seed repeats its run only with the same build tools.
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
  double Real(double low, double high) { return std::uniform_real_distribution<double>(low, high)(m_random); }
  // Reaches 10 units past each end of an axis from 0 to MaxPos. It ignores MinPos, so positions
  // below a raised minimum come up too.
  double Position() { return Real(-10, m_ruler->MaxPos() + 10); }
  QWidget* Canvas() { return m_timeline->Container(); }
  // Up to 20 pixels outside the canvas on each side; the margin also keeps the range valid when
  // the canvas has no size.
  QPoint Point() { return QPoint(Pick(-20, Canvas()->width() + 20), Pick(-20, Canvas()->height() + 20)); }

  void Resize() { m_timeline->resize(Pick(0, 900), Pick(0, 400)); }
  void SetAxis() {
    const double lengths[] = {0, 1, 25, 9000, 86400000, 1e9};
    // One time in four a random length, otherwise one of the six fixed ones. Pick's upper end must
    // match the array.
    const double length = Pick(0, 3) == 0 ? Real(0, 1e9) : lengths[Pick(0, 5)];
    m_ruler->SetMaxPos(length);
    // Drawn between 0 and the new length, so the minimum never exceeds the maximum set just
    // before.
    m_ruler->SetMinPos(Pick(0, 4) == 0 ? Real(0, length) : 0);
  }
  void Zoom() {
    switch (Pick(0, 2)) {
      case 0: m_timeline->ZoomIn(); break;
      case 1: m_timeline->ZoomOut(); break;
      default: m_timeline->ZoomFull(); break;
    }
  }
  void AddRow() {
    switch (Pick(0, 3)) {
      case 0: m_timeline->AddGroup(); break;
      // The upper end is the count itself, so GetGroup is also asked for an index one past the
      // last group, and for nothing else while there are no groups.
      case 1: m_timeline->AddLine(m_timeline->GetGroup(Pick(0, m_timeline->GetGroupCount()))); break;
      case 2: m_timeline->InsertLine(nullptr, Pick(0, m_timeline->GetLineCount())); break;
      default: m_timeline->AddLine(); break;
    }
  }
  // Gives null when there are no rows, as Pick(0, -1) would not be a valid range. Callers have to
  // test the result.
  TVEKLine3* SomeLine() {
    const int count = m_timeline->GetLineCount();
    return count == 0 ? nullptr : m_timeline->GetLines(Pick(0, count - 1));
  }
  void AddClip() {
    if (TVEKLine3* line = SomeLine()) {
      double start = Position(), end = Position();
      // Puts the ends in order, which ShapeClip relies on when it computes a length. Overlaps with
      // other clips are left in.
      if (start > end) std::swap(start, end);
      line->AddSelection()->SetPos(start, end);
    }
  }
  void DeleteClip() {
    TVEKLine3* line = SomeLine();
    if (line && line->GetSelectionCount() > 0) line->DeleteSelection(Pick(0, line->GetSelectionCount() - 1));
  }
  void DeleteRow() {
    switch (Pick(0, 3)) {
      case 0:
        if (TVEKLine3* line = SomeLine()) m_timeline->DeleteLine(line);
        break;
      case 1:
        if (m_timeline->GetGroupCount() > 0) {
          m_timeline->DeleteGroup(Pick(0, m_timeline->GetGroupCount() - 1), Pick(0, 1) == 1);
        }
        break;
      case 2:
        // Clear is kept rare so that rows can pile up: 1/21 for this action, 1/4 for this case and
        // 1/6 here make one step in 504, or about one for each seed.
        if (Pick(0, 5) == 0) m_timeline->Clear();
        break;
      default:
        if (m_timeline->GetLineCount() > 0) m_timeline->DeleteLine(Pick(0, m_timeline->GetLineCount() - 1));
        break;
    }
  }
  void Shuffle() {
    TVEKLine3* line = SomeLine();
    if (!line) return;
    if (Pick(0, 1) == 0) {
      // Runs from -1 to the count, one place beyond the valid indexes at either end.
      m_timeline->MoveLine(line, Pick(-1, m_timeline->GetLineCount()));
    } else if (m_timeline->GetGroupCount() > 0) {
      m_timeline->MoveLine(line, Pick(0, m_timeline->GetGroupCount() - 1), Pick(0, 3));
    }
  }
  void Layout() {
    switch (Pick(0, 5)) {
      // Includes negative widths and widths greater than that of a shrunken timeline.
      case 0: m_timeline->SetHeadWidth(Pick(-10, 900)); break;
      case 1: m_timeline->SetLineHeight(Pick(0, 200)); break;
      case 2: m_timeline->SetGroupHeight(Pick(0, 200)); break;
      case 3: m_timeline->SetShowVScrol(TVEKTLScrollVisible(Pick(0, 2))); break;
      case 4: m_timeline->SetShowHScrol(TVEKTLScrollVisible(Pick(0, 2))); break;
      default: m_timeline->SetButtonCount(Pick(0, 6)); break;
    }
  }
  void ShapeClip() {
    TVEKLine3* line = SomeLine();
    if (!line || line->GetSelectionCount() == 0) return;
    TVEKSelection3* clip = line->GetSelection(Pick(0, line->GetSelectionCount() - 1));
    const double length = clip->EndPos - clip->StartPos;
    switch (Pick(0, 2)) {
      // For a clip 10 long this draws from -10 to 21, so negative fades and fades longer than the
      // clip both occur. The + 1 keeps the range open when the length is 0. A clip whose end lay
      // before its start could turn the range around.
      case 0: clip->SetFadeIn(Real(-length, 2 * length + 1)); break;
      case 1: clip->SetFadeOut(Real(-length, 2 * length + 1)); break;
      default: clip->AddEnvelope(TVEKTLEnvelopeType(Pick(0, 3)), Real(-1, 2), Real(-1, 2)); break;
    }
  }
  void Key() {
    const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,   Qt::Key_Down,
                            Qt::Key_Home, Qt::Key_End,   Qt::Key_Delete, Qt::Key_PageDown};
    QTest::keyClick(Canvas(), keys[Pick(0, 7)], Pick(0, 1) ? Qt::ShiftModifier : Qt::NoModifier);
  }
  void Click() {
    if (Pick(0, 1) == 0)
      QTest::mouseDClick(Canvas(), Qt::LeftButton, Qt::NoModifier, Point());
    else
      QTest::mouseClick(Canvas(), Qt::RightButton, Qt::NoModifier, Point());
  }
  void DragOnRuler() {
    const auto at = [this] { return QPoint(Pick(-20, m_ruler->width() + 20), Pick(0, m_ruler->height())); };
    // Keeps the last point, so the release happens where the drag ended. With no moves, press and
    // release share one point and make a click.
    QPoint to = at();
    QTest::mousePress(m_ruler, Qt::LeftButton, Qt::NoModifier, to);
    for (int step = Pick(0, 4); step > 0; --step) {
      to = at();
      // A move changes no button, hence NoButton, while the held left button goes into the
      // argument after it. sendEvent delivers before it returns, so the event can live on the
      // stack.
      QMouseEvent move(QEvent::MouseMove, QPointF(to), m_ruler->mapToGlobal(QPointF(to)), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(m_ruler, &move);
    }
    QTest::mouseRelease(m_ruler, Qt::LeftButton, Qt::NoModifier, to);
    // Runs the ruler's timer step by hand instead of waiting for it.
    if (m_ruler->TimerActive()) m_ruler->TimerTick();
  }
  // The ruler handed back and linked again, or destroyed and replaced by a fresh one.
  void Relink() {
    if (Pick(0, 3) == 0) {
      // The ruler is destroyed while still linked, so the timeline has to cope with losing it. The
      // member gets a new one at once, because most other steps read it.
      delete m_ruler;
      m_ruler = new TVEKScaleSlider3;
    } else {
      // Unlinking leaves the ruler usable, and the same object is linked again below.
      m_timeline->SetScale(nullptr);
    }
    m_timeline->SetScale(m_ruler);
  }
  void Mark() {
    TVEKMarkers3* markers = m_ruler->Markers();
    // Adds two times in three, and whenever the list is empty, so markers tend to build up and the
    // delete range is valid.
    if (Pick(0, 2) > 0 || markers->Count() == 0)
      markers->AddMarker(Position());
    else
      markers->DeleteMarker(Pick(0, markers->Count() - 1));
  }
  void Drag() {
    const Qt::KeyboardModifiers modifiers[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier};
    // Chosen once, so press, moves and release carry the same modifier.
    const Qt::KeyboardModifiers modifier = modifiers[Pick(0, 2)];
    QPoint at = Point();
    QTest::mousePress(Canvas(), Qt::LeftButton, modifier, at);
    // Up to eight moves to unrelated points, so the pointer jumps across rows and off the canvas
    // in the middle of a drag.
    for (int step = Pick(0, 8); step > 0; --step) {
      at = Point();
      QMouseEvent move(QEvent::MouseMove, QPointF(at), Canvas()->mapToGlobal(QPointF(at)), Qt::NoButton,
                       Qt::LeftButton, modifier);
      QApplication::sendEvent(Canvas(), &move);
    }
    QTest::mouseRelease(Canvas(), Qt::LeftButton, modifier, at);
  }
  void Wheel() {
    const QPoint at = Point();
    const Qt::KeyboardModifiers modifiers[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier};
    // The turn is -3 to 3 times 120, zero included; the pixel delta stays empty, so only the angle
    // is given.
    QWheelEvent wheel(QPointF(at), Canvas()->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, Pick(-3, 3) * 120),
                      Qt::NoButton, modifiers[Pick(0, 2)], Qt::NoScrollPhase, false);
    QApplication::sendEvent(Canvas(), &wheel);
  }

  std::mt19937 m_random;
  QWidget m_window;
  // Declared after the window because its initializer needs the window as parent, which also
  // deletes it.
  TVEKTimeLine3* m_timeline = new TVEKTimeLine3(&m_window);
  TVEKScaleSlider3* m_ruler = new TVEKScaleSlider3;
};

}  // namespace

TEST(TimeLineRandomUseTest, ArbitraryCallsAndInputKeepTheRowsConsistent) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    // A new window, timeline and ruler for each seed, so no state carries over.
    RandomTimeline timeline(seed);
    for (int step = 0; step < 500; ++step) {
      timeline.Step();
      // Checks after steps 0, 50 and so on to 450, ten times, and once more after the last step.
      if (step % 50 == 0) timeline.CheckRows();
    }
    timeline.CheckRows();
  }
}
