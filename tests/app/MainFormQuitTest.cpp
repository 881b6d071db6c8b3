/*
 * Checks that the quit callback runs once after the main form has closed, even when closing first
 * runs a dialog's nested loop, and not when the form stays open or is only minimised. AskingForm
 * plays the form, a fresh MainFormQuit reports to a counter, and FlushEvents lets a late or second
 * callback arrive before the counter is compared.
 */
#include "app/MainFormQuit.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QDialog>
#include <QTest>
#include <QTimer>

namespace {

// A main form that may ask a modal question while it closes, as the main window does about unsaved pictures.
class AskingForm : public QWidget {
 public:
  AskingForm(bool asks, bool accepts) : m_asks(asks), m_accepts(accepts) {}

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (m_asks) {
      QDialog question(this);
      // The timer fires inside exec's nested loop, so the question answers itself after 20 ms.
      QTimer::singleShot(20, &question, &QDialog::accept);
      question.exec();
    }
    event->setAccepted(m_accepts);
  }

 private:
  bool m_asks;
  bool m_accepts;
};

// Delivers what is queued, zero-delay timers included.
void FlushEvents() {
  // Handling one event can queue another, hence several passes instead of one.
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

struct CloseCase {
  const char* name;
  bool asks;
  bool accepts;
  int quits;
};

}  // namespace

TEST(MainFormQuitTest, TheApplicationEndsOnceWhenTheMainFormHasClosedEvenAfterAQuestion) {
  const CloseCase cases[] = {
      {"closed at once", false, true, 1},
      {"closed after a question", true, true, 1},
      {"kept after a question", true, false, 0},
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.name);
    AskingForm form(c.asks, c.accepts);
    int quits = 0;
    const MainFormQuit watch(&form, [&quits] { ++quits; });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.close();
    if (c.quits > 0) {
      EXPECT_TRUE(QTest::qWaitFor([&quits] { return quits > 0; }, 30000));
    }
    FlushEvents();
    EXPECT_EQ(quits, c.quits);
    EXPECT_EQ(form.isVisible(), c.quits == 0);
  }
}

TEST(MainFormQuitTest, AMinimisedMainFormKeepsTheApplication) {
  QWidget form;
  int quits = 0;
  const MainFormQuit watch(&form, [&quits] { ++quits; });
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.showMinimized();
  FlushEvents();
  EXPECT_EQ(quits, 0);
}
