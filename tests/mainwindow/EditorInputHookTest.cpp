/*
 * Feeds key, wheel and mouse input to EditorInputHook and compares what it asks of the main window
 * with an exact, ordered list of calls. The fixture builds a small window, hands its widgets to a
 * FakeHost and installs the hook as an event filter on the application, so events sent to a widget
 * pass through the hook first. The hook reads its state from the host and answers with requests;
 * the host logs them, and the widgets show which keys still got through. The shortcut and wheel
 * tables skip events and call the hook's methods directly. Press needs a focused widget, so Focus
 * comes before it.
 */
#include "mainwindow/EditorInputHook.h"
#include "mainwindow/IEditorInputHost.h"
#include "platform/VirtualKeys.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// A widget that counts the key presses it is given and, like most controls, ignores them.
class KeyCounter : public QWidget {
 public:
  explicit KeyCounter(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }
  QList<int> keys;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // QTest::keyClick sends a held modifier as a key press of its own before the real key.
    // Dropping those presses leaves one entry per key under test, so Ctrl+Z is recorded as Key_Z
    // alone.
    const int key = event->key();
    if (key != Qt::Key_Control && key != Qt::Key_Alt && key != Qt::Key_Shift) keys << key;
    // An ignored key press makes Qt offer the event to the parent widget, through the
    // application's event filters again. The hook therefore meets the same press a second time,
    // which is what the tests for acting once depend on.
    event->ignore();
  }
};

// The main window as the hook sees it: state to set, requests recorded in order.
class FakeHost : public IEditorInputHost {
 public:
  // The defaults describe an idle editor with a loaded picture, no tool running, no grid and no
  // full screen, a state in which the tool letters act. A test then changes just the fields its
  // case is about.
  bool idle = true;
  // Mode 1 is the value in which the tool letters and the wheel act. The tables use 0 for browse
  // mode and 2 for print mode.
  int mode = 1;
  bool fullScreen = false;
  bool thumbnails = false;
  bool redEye = false, brush = false, retouch = false, crop = false;
  bool watermark = false;
  bool dropper = false;
  QString picture;
  bool loaded = true;
  // What StepFocusedSlider returns. The call is logged whichever way this is set, so a test sees
  // the request even when the fake reports that no slider took the step.
  bool sliderAnswers = false;
  PanView view;
  QWidget* editor = nullptr;
  QWidget* before = nullptr;
  QWidget* navigator = nullptr;
  QWidget* imageEdit = nullptr;
  // Requests are kept as text with their arguments, in the order they came. Comparing the whole
  // list proves the order and also that nothing else was asked for.
  QStringList calls;

  bool EditorIdle() const override { return idle; }
  int Mode() const override { return mode; }
  bool FullScreen() const override { return fullScreen; }
  bool ThumbnailsShown() const override { return thumbnails; }
  bool RedEyeOn() const override { return redEye; }
  bool BrushOn() const override { return brush; }
  bool RetouchOn() const override { return retouch; }
  bool CropOn() const override { return crop; }
  bool WatermarkOn() const override { return watermark; }
  bool ToneDropperDown() const override { return dropper; }
  QString OpenPicturePath() const override { return picture; }
  bool PictureLoaded() const override { return loaded; }
  QWidget* EditorControl() const override { return editor; }
  QWidget* BeforeView() const override { return before; }
  QWidget* NavigatorFrame() const override { return navigator; }
  QWidget* WatermarkImageEdit() const override { return imageEdit; }

  // Recorded without changing mode or thumbnails, so a test that wants the state to follow has to
  // set it itself.
  void SetMode(int value) override { calls << QStringLiteral("SetMode %1").arg(value); }
  void SetFullScreen(bool on) override {
    calls << QStringLiteral("SetFullScreen %1").arg(on);
    // Unlike the other state, this follows the request at once. Esc depends on it: if one press
    // were handled twice, the second pass would find full screen off and log a StopTool as well.
    fullScreen = on;
  }
  // A bool formats as 0 or 1, so "StopTool 0" is a request to stop without applying.
  void StopTool(bool apply) override { calls << QStringLiteral("StopTool %1").arg(apply); }
  void Undo() override { calls << "Undo"; }
  void Redo() override { calls << "Redo"; }
  void ToggleFullScreen() override { calls << "ToggleFullScreen"; }
  void PreviousImage() override { calls << "Previous"; }
  void NextImage() override { calls << "Next"; }
  void ZoomIn() override { calls << "ZoomIn"; }
  void ZoomOut() override { calls << "ZoomOut"; }
  void OpenDialog() override { calls << "Open"; }
  void SaveImage(const QString& path) override { calls << "Save " + path; }
  void SaveImageAs() override { calls << "SaveAs"; }
  void StartRedEye() override { calls << "RedEye"; }
  void StartRetouch() override { calls << "Retouch"; }
  void StartBrush() override { calls << "Brush"; }
  void StartCrop() override { calls << "Crop"; }
  bool StepFocusedSlider(bool right) override {
    calls << QStringLiteral("Slider %1").arg(right ? "right" : "left");
    return sliderAnswers;
  }
  void Help() override { calls << "Help"; }
  void Close() override { calls << "Close"; }
  PanView GetPanView() const override { return view; }
  // Fixed to six decimals so that a sum such as 0.5 + 1/15 compares as the plain text 0.566667.
  // The new centre is written back to view, so the next GetPanView starts from where the last move
  // ended.
  void MoveViewCentre(double x, double y) override {
    calls << QStringLiteral("Centre %1 %2").arg(x, 0, 'f', 6).arg(y, 0, 'f', 6);
    view.CenterX = x;
    view.CenterY = y;
  }
  void SetEditorCursor(int cursor) override { calls << QStringLiteral("Cursor %1").arg(cursor); }
  void UpdateNavigator(bool withThumbnail) override { calls << QStringLiteral("Navigator %1").arg(withThumbnail); }
};

// A window with the picture, the before view, the navigator, the watermark's image path and a slider's edit, and
// the hook installed on the application for the test's life.
class EditorInputHookTest : public ::testing::Test {
 protected:
  // Shows and activates the window before the filter goes in. Qt gives keyboard focus to a widget
  // only in the active window, so without the wait Focus could fail by timing alone. The window
  // owns the widgets created here and deletes them with itself.
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    editor = new KeyCounter(&window);
    before = new KeyCounter(&window);
    navigator = new KeyCounter(&window);
    imageEdit = new QLineEdit(&window);
    sliderEdit = new QLineEdit(&window);
    for (QWidget* w : {static_cast<QWidget*>(editor), static_cast<QWidget*>(before),
                       static_cast<QWidget*>(navigator), static_cast<QWidget*>(imageEdit),
                       static_cast<QWidget*>(sliderEdit)})
      layout->addWidget(w);
    editor->setFixedSize(200, 100);
    host.editor = editor;
    host.before = before;
    host.navigator = navigator;
    host.imageEdit = imageEdit;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    qApp->installEventFilter(&hook);
  }
  // Runs even when SetUp stopped at its assertion and the filter was not installed; Qt ignores the
  // removal of a filter it does not have.
  void TearDown() override { qApp->removeEventFilter(&hook); }

  // Checks that the focus really arrived, because Press sends to whatever widget has it. A failed
  // assertion here leaves only this helper; the calling test records the failure and goes on.
  void Focus(QWidget* widget) {
    widget->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), widget);
  }

  // A key as the window system delivers it: to the focused control, passed on to its parents while ignored.
  void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
  }

  QWidget window;
  KeyCounter* editor = nullptr;
  KeyCounter* before = nullptr;
  KeyCounter* navigator = nullptr;
  QLineEdit* imageEdit = nullptr;
  QLineEdit* sliderEdit = nullptr;
  FakeHost host;
  bool dragging = false;
  int lastX = 0;
  int lastY = 0;
  // Declared last because it is built from the host and the three drag variables above: they are
  // initialised before it and destroyed after it. The drag state lives outside the hook, which
  // lets a test read dragging directly.
  EditorInputHook hook{host, {&dragging, &lastX, &lastY}};
};

}  // namespace

// The picture control must see a key exactly once even if the hook has acted on it. A missing
// entry in keys would mean the hook kept the key for itself, a doubled one that it delivered the
// key and let Qt deliver it again.
TEST_F(EditorInputHookTest, KeysReachThePictureOnceWhetherConsumedOrNot) {
  Focus(editor);
  Press(Qt::Key_A);                          // nobody's key: the ordinary road
  Press(Qt::Key_Z, Qt::ControlModifier);     // the hook's key
  Press(Qt::Key_R);                          // a shortcut
  EXPECT_EQ(editor->keys, QList<int>({Qt::Key_A, Qt::Key_Z, Qt::Key_R}));
  EXPECT_EQ(host.calls, QStringList({"Undo", "Retouch"}));
}

// QLineEdit has its own undo on Ctrl+Z, so a key that slipped through while the editor is busy
// would take back the typed "12". The hook must therefore swallow both keys when idle is false,
// although it requests nothing then.
TEST_F(EditorInputHookTest, UndoAndRedoKeysAreSwallowedAlsoWhileTheEditorWorks) {
  Focus(sliderEdit);
  QTest::keyClicks(sliderEdit, "12");
  host.idle = false;
  Press(Qt::Key_Z, Qt::ControlModifier);
  Press(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_TRUE(host.calls.isEmpty());
  host.idle = true;
  Press(Qt::Key_Z, Qt::ControlModifier);
  Press(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(host.calls, QStringList({"Undo", "Redo"}));
  EXPECT_EQ(sliderEdit->text(), "12");  // the edit never undid its own typing
}

// A Russian layout: Qt names the keys by their Cyrillic letters; the X key codes tell their places.
TEST_F(EditorInputHookTest, ShortcutsFollowTheKeysPlaceUnderALayoutWithoutLatinLetters) {
  // Builds the event by hand because QTest::keyClick has no way to pass the native codes. Each one
  // carries the Cyrillic key value together with the key code of the physical key, and the hook
  // has to find the shortcut from the latter.
  const auto send = [](int key, Qt::KeyboardModifiers modifiers, quint32 keyCode, quint32 keysym,
                       const QString& text) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers, keyCode, keysym, 0, text);
    QApplication::sendEvent(QApplication::focusWidget(), &event);
  };
  Focus(editor);
  send(0x42F, Qt::ControlModifier, 52, 0x6D1, {});                // Ctrl and the key of Z
  send(0x41D, Qt::ControlModifier, 29, 0x6CE, {});                // Ctrl and the key of Y
  send(0x423, Qt::NoModifier, 26, 0x6D5, QStringLiteral("у"));  // the key of E
  EXPECT_EQ(host.calls, QStringList({"Undo", "Redo", "RedEye"}));
  EXPECT_EQ(editor->keys, QList<int>({0x42F, 0x41D, 0x423}));

  // The same key that started red-eye over the picture must now type its letter, since the
  // watermark path edit is exempt from the tool letters under this layout too.
  host.calls.clear();
  Focus(imageEdit);
  send(0x423, Qt::NoModifier, 26, 0x6D5, QStringLiteral("у"));
  EXPECT_EQ(imageEdit->text(), QStringLiteral("у"));
  EXPECT_TRUE(host.calls.isEmpty());
}

// The picture control ignores Esc, so the press also reaches the window and passes the filter
// twice. The first press must leave full screen and do no more; only the second, with full screen
// already off, may stop the tool.
TEST_F(EditorInputHookTest, EscActsOnceEvenWhenTheKeyTravelsUpToTheWindow) {
  Focus(editor);
  host.fullScreen = true;
  Press(Qt::Key_Escape);
  EXPECT_EQ(host.calls, QStringList({"SetFullScreen 0"}));
  host.calls.clear();
  Press(Qt::Key_Escape);
  EXPECT_EQ(host.calls, QStringList({"StopTool 0"}));
  EXPECT_EQ(editor->keys, QList<int>({Qt::Key_Escape, Qt::Key_Escape}));
}

// Three cases for the letter R. In the watermark path it types, in a slider's edit it starts
// retouch and leaves the edit empty, and with the watermark on it types in the slider's edit as
// well.
TEST_F(EditorInputHookTest, ToolLettersTypeInTheWatermarkPathAndActElsewhere) {
  Focus(imageEdit);
  Press(Qt::Key_R);
  EXPECT_EQ(imageEdit->text(), "r");
  EXPECT_TRUE(host.calls.isEmpty());

  Focus(sliderEdit);
  Press(Qt::Key_R);
  EXPECT_EQ(host.calls, QStringList({"Retouch"}));
  EXPECT_EQ(sliderEdit->text(), "");

  host.calls.clear();
  host.watermark = true;
  Press(Qt::Key_R);
  EXPECT_TRUE(host.calls.isEmpty());
  EXPECT_EQ(sliderEdit->text(), "r");
}

// The filter sits on the application and so sees the dialog's keys too; it has to let them go by.
// The edit gets "r" and then undoes it on Ctrl+Z, which leaves it empty.
TEST_F(EditorInputHookTest, KeysTypedInAnotherWindowAreThatWindowsOwn) {
  QWidget dialog;
  auto* name = new QLineEdit(&dialog);
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  Focus(name);
  // With the grid shown, Return would switch the mode if it were typed in the main window, so this
  // gives the hook a reason to act that it must not follow here.
  host.thumbnails = true;
  Press(Qt::Key_R);
  Press(Qt::Key_Z, Qt::ControlModifier);
  Press(Qt::Key_Return);
  EXPECT_EQ(name->text(), "");  // the edit undid its own typing
  EXPECT_TRUE(host.calls.isEmpty()) << host.calls.join(", ").toStdString();
}

// Enter is taken when the grid is shown outside full screen. SetMode leaves thumbnails true in the
// fake, so in the second call full screen alone makes the difference, and the single "SetMode 1"
// belongs to the first.
TEST_F(EditorInputHookTest, EnterLeavesTheGridForTheEditorAndOtherwisePassesOn) {
  Focus(sliderEdit);
  host.thumbnails = true;
  EXPECT_TRUE(hook.KeyDown(VK_RETURN, false));
  host.fullScreen = true;
  EXPECT_FALSE(hook.KeyDown(VK_RETURN, false));
  host.fullScreen = false;
  host.thumbnails = false;
  EXPECT_FALSE(hook.KeyDown(VK_RETURN, false));
  EXPECT_EQ(host.calls, QStringList({"SetMode 1"}));
}

// Plain arrows page through the pictures in full screen and step the focused slider outside it.
// Alt turns this round: it steps the slider in full screen and does nothing outside.
TEST_F(EditorInputHookTest, ArrowsPageInFullScreenAndStepSlidersOtherwise) {
  Focus(editor);
  host.fullScreen = true;
  Press(Qt::Key_Left);
  Press(Qt::Key_Right);
  EXPECT_EQ(host.calls, QStringList({"Previous", "Next"}));
  host.calls.clear();

  // With Alt held the key is a system key: only the shortcuts see it, and in full screen they step the slider.
  Press(Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(host.calls, QStringList({"Slider left"}));
  host.calls.clear();

  host.fullScreen = false;
  Focus(sliderEdit);
  host.sliderAnswers = true;
  Press(Qt::Key_Right);
  Press(Qt::Key_Right, Qt::AltModifier);  // Alt outside full screen: no step
  EXPECT_EQ(host.calls, QStringList({"Slider right"}));
}

// Calls ShortCut directly and checks two separate results, whether the key counts as consumed and
// what was requested. They need not agree: Alt+F4 asks for Close yet is not consumed, while Ctrl+S
// without a picture is consumed and asks for nothing.
TEST_F(EditorInputHookTest, ShortcutTableDecisions) {
  QTemporaryDir dir;
  const QString existing = dir.filePath("a.jpg");
  // Opening for writing creates an empty file, and the temporary QFile closes it at once. Ctrl+S
  // saves to the open path if that file exists and falls back to SaveAs if not, so one case needs
  // a real file and the other a name that is absent.
  QFile(existing).open(QIODevice::WriteOnly);
  struct Case {
    const char* name;
    int key;
    bool ctrl, alt;
    // Changes the host from its defaults before the key is sent. An empty function leaves the
    // defaults as they are; it is tested before the call because calling an empty std::function
    // throws.
    std::function<void(FakeHost&)> state;
    bool consumed;
    QStringList calls;
  } cases[] = {
      {"Ctrl+F", 'F', true, false, {}, true, {"ToggleFullScreen"}},
      {"Ctrl+O", 'O', true, false, {}, true, {"Open"}},
      {"Ctrl+S to the open file", 'S', true, false, [&](FakeHost& h) { h.picture = existing; }, true,
       {"Save " + existing}},
      {"Ctrl+S without a file", 'S', true, false, [&](FakeHost& h) { h.picture = dir.filePath("gone.jpg"); }, true,
       {"SaveAs"}},
      {"Ctrl+S without a picture", 'S', true, false, [](FakeHost& h) { h.loaded = false; }, true, {}},
      {"E", 'E', false, false, {}, true, {"RedEye"}},
      {"T", 'T', false, false, {}, true, {"Brush"}},
      {"Y applies a running tool", 'Y', false, false, [](FakeHost& h) { h.retouch = true; }, true, {"Crop"}},
      {"Ctrl+E", 'E', true, false, {}, false, {}},
      {"Alt+E", 'E', false, true, {}, false, {}},
      {"E while red-eye runs", 'E', false, false, [](FakeHost& h) { h.redEye = true; }, false, {}},
      {"Y while crop runs", 'Y', false, false, [](FakeHost& h) { h.crop = true; }, false, {}},
      {"R in full screen", 'R', false, false, [](FakeHost& h) { h.fullScreen = true; }, false, {}},
      {"R over the grid", 'R', false, false, [](FakeHost& h) { h.thumbnails = true; }, false, {}},
      {"R in print mode", 'R', false, false, [](FakeHost& h) { h.mode = 2; }, false, {}},
      {"R in browse mode showing one picture", 'R', false, false, [](FakeHost& h) { h.mode = 0; }, false, {}},
      {"R without a picture", 'R', false, false, [](FakeHost& h) { h.loaded = false; }, false, {}},
      {"Y while the editor works", 'Y', false, false, [](FakeHost& h) { h.idle = false; }, false, {}},
      {"F1", VK_F1, false, false, {}, true, {"Help"}},
      {"Alt+F1", VK_F1, false, true, {}, false, {}},
      {"Alt+F1 in full screen", VK_F1, false, true, [](FakeHost& h) { h.fullScreen = true; }, true, {"Help"}},
      {"Alt+F4", VK_F1 + 3, false, true, {}, false, {"Close"}},
      {"Alt+F4 in full screen", VK_F1 + 3, false, true, [](FakeHost& h) { h.fullScreen = true; }, false, {}},
      {"Q", 'Q', false, false, {}, false, {}},
  };
  for (const Case& c : cases) {
    // A new host and hook for every row, so neither a changed flag nor a logged call carries over
    // into the next. The local hook is not installed as a filter; only the direct call reaches it.
    FakeHost fresh;
    fresh.editor = editor;
    fresh.imageEdit = imageEdit;
    if (c.state) c.state(fresh);
    bool d = false;
    int x = 0, y = 0;
    EditorInputHook local(fresh, {&d, &x, &y});
    EXPECT_EQ(local.ShortCut(c.key, c.ctrl, c.alt), c.consumed) << c.name;
    EXPECT_EQ(fresh.calls, c.calls) << c.name;
  }
}

// A positive delta zooms in and a negative one zooms out, or in full screen goes to the previous
// and the next picture. Outside full screen the pointer must be over the picture or the before
// view, or the navigator must have the focus; in full screen the picture itself must have it.
TEST_F(EditorInputHookTest, WheelZoomsOverThePicturePagesInFullScreenAndOtherwisePassesOn) {
  // Any widget that is neither the picture nor the before view will do for the histogram, so the
  // slider's edit stands in.
  QWidget* histogram = sliderEdit;
  struct Case {
    const char* name;
    int delta;
    QWidget* under;
    bool ctrl;
    std::function<void(FakeHost&)> state;
    QWidget* focus;
    bool consumed;
    QStringList calls;
  } cases[] = {
      {"away over the picture", 120, editor, false, {}, sliderEdit, true, {"ZoomIn"}},
      {"toward over the picture", -120, editor, false, {}, sliderEdit, true, {"ZoomOut"}},
      {"over the before view", -120, before, false, {}, sliderEdit, true, {"ZoomOut"}},
      {"over the histogram", 120, histogram, false, {}, sliderEdit, false, {}},
      {"over the histogram, navigator focused", 120, histogram, false, {}, navigator, true, {"ZoomIn"}},
      {"with Ctrl", 120, editor, true, {}, sliderEdit, false, {}},
      {"over the grid", 120, editor, false, [](FakeHost& h) { h.thumbnails = true; }, sliderEdit, false, {}},
      {"in print mode", 120, editor, false, [](FakeHost& h) { h.mode = 2; }, sliderEdit, false, {}},
      {"sideways", 0, editor, false, {}, sliderEdit, false, {}},
      {"full screen toward", -120, editor, false, [](FakeHost& h) { h.fullScreen = true; }, editor, true, {"Next"}},
      {"full screen away", 120, editor, false, [](FakeHost& h) { h.fullScreen = true; }, editor, true,
       {"Previous"}},
      {"full screen, picture not focused", 120, editor, false, [](FakeHost& h) { h.fullScreen = true; }, sliderEdit,
       false, {}},
  };
  for (const Case& c : cases) {
    Focus(c.focus);
    // This table reuses the fixture's host, so the log and the three fields its rows change go
    // back to their defaults before state applies the next row.
    host.calls.clear();
    host.thumbnails = false;
    host.mode = 1;
    host.fullScreen = false;
    if (c.state) c.state(host);
    EXPECT_EQ(hook.Wheel(c.delta, c.under, c.ctrl), c.consumed) << c.name;
    EXPECT_EQ(host.calls, c.calls) << c.name;
  }
}

// Qt passes a wheel event that nobody accepts on to the parent, again through the application
// filter. A single "ZoomOut" shows that one turn of the wheel zooms one step, not one for every
// widget on the way up.
TEST_F(EditorInputHookTest, AWheelEventOverThePictureIsConsumedOnce) {
  Focus(sliderEdit);
  const QPoint centre = editor->rect().center();
  QWheelEvent wheel(centre, editor->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(editor, &wheel);
  EXPECT_EQ(host.calls, QStringList({"ZoomOut"}));
}

namespace {

// Fills in the buttons as Qt reports them: a move names no button as its cause but still has the
// left one held, and a release names the left button while none is held any more. The position is
// local to the target.
void SendMouse(QWidget* target, QEvent::Type type, QPoint position, Qt::KeyboardModifiers modifiers = {}) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, position, target->mapToGlobal(position), button, buttons, modifiers);
  QApplication::sendEvent(target, &event);
}

}  // namespace

// Press, move and release on the picture. Dragging left and up raises both centre values, as the
// picture follows the pointer: 0.5 + 0.05 * 10000 / 7500 = 0.566667 across, and 0.5 + 1/30 * 10000
// / 5000 = 0.566667 down. The divisors are the scroll range less the part shown, 10000 - 2500 and
// 10000 - 5000.
TEST_F(EditorInputHookTest, DraggingAZoomedPictureMovesItsCentre) {
  // 400 x 300 at zoom 2 in a 200 x 100 control; the scroll bars show a quarter and a half of their range.
  host.view = {2.0, 400, 300, 0.5, 0.5, 10000, 2500, 10000, 5000};
  SendMouse(editor, QEvent::MouseButtonPress, {100, 50});
  EXPECT_TRUE(dragging);
  SendMouse(editor, QEvent::MouseMove, {60, 30});
  SendMouse(editor, QEvent::MouseButtonRelease, {60, 30});
  EXPECT_FALSE(dragging);
  // dx 40 of 800 zoomed pixels = 0.05, times 10000 / 7500; dy 20 of 600 = 1/30, times 10000 / 5000.
  EXPECT_EQ(host.calls, QStringList({"Cursor 101", "Navigator 0", "Centre 0.566667 0.566667", "Cursor 100"}));
}

// A refused press must leave the drag flag down and request nothing, not even a cursor. At zoom
// 0.25 the picture measures 100 x 75 and fits the 200 x 100 control, so there is nothing to pan.
// Ctrl lets a pan start while retouch runs; a running crop does not prevent one.
TEST_F(EditorInputHookTest, PanningIsRefusedWhereThePictureFitsOrSomethingElseHoldsTheMouse) {
  struct Case {
    const char* name;
    std::function<void(FakeHost&)> state;
    Qt::KeyboardModifiers modifiers;
    bool pans;
  } cases[] = {
      {"fits in both directions", [](FakeHost& h) { h.view.Zoom = 0.25; }, {}, false},
      {"retouch runs", [](FakeHost& h) { h.retouch = true; }, {}, false},
      {"retouch runs, Ctrl held", [](FakeHost& h) { h.retouch = true; }, Qt::ControlModifier, true},
      {"crop runs", [](FakeHost& h) { h.crop = true; }, {}, true},
      {"editor busy", [](FakeHost& h) { h.idle = false; }, {}, false},
      {"print mode", [](FakeHost& h) { h.mode = 2; }, {}, false},
      {"tone dropper down", [](FakeHost& h) { h.dropper = true; }, {}, false},
      {"watermark on", [](FakeHost& h) { h.watermark = true; }, {}, false},
  };
  for (const Case& c : cases) {
    FakeHost fresh;
    fresh.editor = editor;
    fresh.before = before;
    fresh.view = {2.0, 400, 300, 0.5, 0.5, 10000, 2500, 10000, 5000};
    // Applied after the view is filled in, because the first row overrides its zoom.
    c.state(fresh);
    bool d = false;
    int x = 0, y = 0;
    EditorInputHook local(fresh, {&d, &x, &y});
    // The fixture's hook stays installed beside this one. Qt runs the filter installed last first,
    // and the fixture's hook has its own host and drag variables, so whatever it does leaves d and
    // fresh untouched.
    qApp->installEventFilter(&local);
    SendMouse(editor, QEvent::MouseButtonPress, {100, 50}, c.modifiers);
    EXPECT_EQ(d, c.pans) << c.name;
    SendMouse(editor, QEvent::MouseButtonRelease, {100, 50});
    qApp->removeEventFilter(&local);
    if (!c.pans) {
      EXPECT_TRUE(fresh.calls.isEmpty()) << c.name;
    } else {
      // After a pan the cursor depends on the tool: "Cursor 0" if retouch is on, otherwise "Cursor
      // 100". The release carries no Ctrl, so holding it matters for the press alone.
      EXPECT_EQ(fresh.calls.last(), fresh.retouch ? "Cursor 0" : "Cursor 100") << c.name;
    }
  }
}

// Across, the visible part equals the whole range, so the divisor would be 10000 - 10000 = 0; that
// centre has to stay at 0.5 while the other axis moves to 0.566667 as usual. The drag runs over
// the before view, which pans like the picture.
TEST_F(EditorInputHookTest, AnAxisWithNothingToScrollKeepsItsCentre) {
  host.view = {2.0, 400, 300, 0.5, 0.5, 10000, 10000, 10000, 5000};
  SendMouse(before, QEvent::MouseButtonPress, {100, 50});
  SendMouse(before, QEvent::MouseMove, {60, 30});
  SendMouse(before, QEvent::MouseButtonRelease, {60, 30});
  EXPECT_TRUE(host.calls.contains("Centre 0.500000 0.566667")) << host.calls.join(", ").toStdString();
}
