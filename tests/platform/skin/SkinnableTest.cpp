/*
 * Checks how a skinnable control finds its entry in the skin data, when it builds its picture
 * again, and how it follows the data through clearing, reloading and destruction. A counting
 * subclass overrides the build and change hooks, adds to its counters and hands on to the base, so
 * a test can tell a fresh build from a reused picture. The drawing tests share one small skin and
 * grab the widget to make it paint. The remaining tests cover handing the skin down a widget tree,
 * the common mouse, key and wheel events, and a component that is told of changes without drawing.
 */
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <memory>

#include "SkinWidgetTestSupport.h"
#include "platform/skin/TspDataSkinPackTypes.h"
#include "platform/skin/TspDataSkinPanelControl.h"
#include "platform/skin/TspSkinComponent.h"
#include "platform/skin/TspSkinCustomControl.h"
#include "platform/skin/TspSkinPanel.h"

namespace {

// A custom control that counts how often its off-screen picture is built.
class CountingControl : public TspSkinCustomControl {
 public:
  // "face" is the first name in kEntries, so a control given the skin resolves to index 0 before
  // any SetSkinDataName call.
  explicit CountingControl(QWidget* parent = nullptr) : TspSkinCustomControl(parent, QStringLiteral("face")) {}
  int SkinImages = 0, DefaultImages = 0;
  int Changes = 0;
  // Text of the key presses that reached the control's own handler; a key that OnKeyPress consumes
  // leaves nothing here.
  QString Keys;
  void ChangeSkinData() override {
    TspSkinCustomControl::ChangeSkinData();
    ++Changes;
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override { Keys += event->text(); }
  void CreateControlSkinImage(QImage& image) override {
    ++SkinImages;
    TspSkinCustomControl::CreateControlSkinImage(image);
  }
  void CreateControlDefaultImage(QImage& image) override {
    ++DefaultImages;
    TspSkinCustomControl::CreateControlDefaultImage(image);
  }
};

// The position here is the index SkinEntryIndex reports: face 0, other 1, label 2. The part after
// the colon is the entry's class.
const QStringList kEntries = {QStringLiteral("face:panel"), QStringLiteral("other:panel"), QStringLiteral("label:stdlabel")};
// Both panels use picture 0 and differ in the cell they slice, 5 or 9, so the centre of the drawn
// control tells which entry was used.
const QString kSections = QStringLiteral("[face]\npictureindex=0\n") + FixtureSkin::NineSlice(5) +
                          QStringLiteral("[other]\npictureindex=0\n") + FixtureSkin::NineSlice(9) +
                          QStringLiteral("[label]\nfontcolor=255\n");

// grab() renders the widget at once, without showing it or running an event loop, so the counters
// are up to date when this returns.
void Paint(QWidget& widget) { widget.grab(); }

}  // namespace

TEST(Skinnable, DrawsFromTheNamedEntryOnlyWhenItIsOfItsClass) {
  FixtureSkin fixture(kEntries, kSections);
  CountingControl control;
  control.resize(40, 30);
  control.SetSkinData(&fixture.Skin);
  EXPECT_EQ(control.SkinEntryIndex(), 0);
  EXPECT_EQ(Centre(control), FixtureSkin::Cell(5));

  control.SetSkinDataName(QStringLiteral("other"));
  EXPECT_EQ(Centre(control), FixtureSkin::Cell(9));

  // A label entry is not a picture entry: the control keeps its plain look.
  control.SetSkinDataName(QStringLiteral("label"));
  // The name is found although the class does not fit: the index is 2, and only the drawing falls
  // back to the default picture.
  EXPECT_EQ(control.SkinEntryIndex(), 2);
  Paint(control);
  EXPECT_GT(control.DefaultImages, 0);
  EXPECT_NE(Centre(control), FixtureSkin::Cell(9));

  control.SetSkinDataName(QStringLiteral("missing"));
  EXPECT_EQ(control.SkinEntryIndex(), -1);
}

TEST(Skinnable, RebuildsItsPictureOnlyAfterAChange) {
  FixtureSkin fixture(kEntries, kSections);
  CountingControl control;
  control.resize(40, 30);
  control.SetSkinData(&fixture.Skin);
  Paint(control);
  // Nothing changed since the first paint, so two paints make one build. RePaint, a new size and
  // the disabled state below each cost one more: 2, 3, 4.
  Paint(control);
  EXPECT_EQ(control.SkinImages, 1);
  control.RePaint();
  Paint(control);
  EXPECT_EQ(control.SkinImages, 2);
  control.resize(50, 30);
  Paint(control);
  EXPECT_EQ(control.SkinImages, 3);
  control.setEnabled(false);
  Paint(control);
  EXPECT_EQ(control.SkinImages, 4);
}

TEST(Skinnable, FollowsSkinChangesAndTheSkinDataGoingAway) {
  // Held by pointer so that the test can destroy the skin while the control still lives, the
  // reverse of the order in which locals go.
  auto fixture = std::make_unique<FixtureSkin>(kEntries, kSections);
  CountingControl control;
  control.resize(40, 30);
  control.SetSkinData(&fixture->Skin);
  // Counting starts here, so notifications from attaching the skin do not matter.
  const int changes = control.Changes;

  fixture->Skin.ClearSkin();
  EXPECT_EQ(control.Changes, changes + 1);
  EXPECT_EQ(control.SkinEntryIndex(), -1);
  Paint(control);
  EXPECT_GT(control.DefaultImages, 0);

  // The control stays attached to the cleared object: loading it again brings the entry back
  // without another SetSkinData.
  ASSERT_TRUE(fixture->Skin.LoadFromFile(fixture->IniFile()));
  EXPECT_EQ(control.SkinEntryIndex(), 0);
  EXPECT_EQ(Centre(control), FixtureSkin::Cell(5));

  fixture.reset();  // the skin data goes first: the control falls back without touching it
  EXPECT_EQ(control.SkinData(), nullptr);
  EXPECT_EQ(control.SkinEntryIndex(), -1);
  Paint(control);
}

TEST(Skinnable, SkinDataReachesEveryWidgetOfATree) {
  FixtureSkin fixture(kEntries, kSections);
  QWidget root;
  auto* outer = new TspSkinPanel(&root);
  auto* inner = new TspSkinPanel(outer);
  // The root is a plain QWidget and holds no skin itself, yet the walk goes through it to the
  // panel and on to the nested one.
  TspSkinnable::SetSkinDataOfTree(&root, &fixture.Skin);
  EXPECT_EQ(outer->SkinData(), &fixture.Skin);
  EXPECT_EQ(inner->SkinData(), &fixture.Skin);
  EXPECT_EQ(TspSkinnable::Of(inner), inner);
  EXPECT_EQ(TspSkinnable::Of(&root), nullptr);
}

TEST(Skinnable, CommonEventsComeBeforeTheControlActsAndCanConsumeKeysAndWheel) {
  CountingControl control;
  control.resize(40, 30);
  QStringList log;
  control.OnMouseDown = [&](QObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
    EXPECT_EQ(sender, &control);
    // A right press at 5,6 with Ctrl held gives "down 1 5,6 1": button, position, then 1 for Ctrl.
    log << QStringLiteral("down %1 %2,%3 %4").arg(int(button)).arg(x).arg(y).arg((shift & ssCtrl) != 0);
  };
  control.OnMouseUp = [&](QObject*, TMouseButton, TShiftState, int, int) { log << QStringLiteral("up"); };
  QTest::mousePress(&control, Qt::RightButton, Qt::ControlModifier, QPoint(5, 6));
  QTest::mouseRelease(&control, Qt::RightButton, Qt::ControlModifier, QPoint(5, 6));
  EXPECT_EQ(log, QStringList({QStringLiteral("down 1 5,6 1"), QStringLiteral("up")}));

  control.OnKeyPress = [](QObject*, QChar& key) {
    // The key comes by reference, and setting it to the null character consumes it, so "x" never
    // reaches keyPressEvent while "y" does.
    if (key == QLatin1Char('x')) key = QChar();
  };
  QKeyEvent swallowed(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  QKeyEvent passed(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, QStringLiteral("y"));
  QCoreApplication::sendEvent(&control, &swallowed);
  QCoreApplication::sendEvent(&control, &passed);
  EXPECT_EQ(control.Keys, QStringLiteral("y"));

  int wheelSteps = 0;
  control.OnMouseWheelUp = [&](QObject*, TShiftState, const QPoint&, bool& handled) {
    ++wheelSteps;
    handled = true;
  };
  // A positive vertical angle delta is a turn up, and 120 is one notch of a common wheel. The -120
  // event below must not call this handler, so the count stays 1.
  QWheelEvent up(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  EXPECT_TRUE(QCoreApplication::sendEvent(&control, &up));
  QWheelEvent down(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&control, &down);
  EXPECT_EQ(wheelSteps, 1);
}

TEST(Skinnable, AComponentHearsChangesAndForgetsADestroyedSkin) {
  class Component : public TspSkinComponent {
   public:
    int Changes = 0;
    void ChangeSkinData() override { ++Changes; }
  } component;
  auto skin = std::make_unique<TspSkinData>();
  component.SetSkinData(skin.get());
  EXPECT_EQ(component.Changes, 1);
  skin->ClearSkin();
  EXPECT_EQ(component.Changes, 2);
  // The component outlives the skin here, so its pointer has to be cleared when the skin is
  // destroyed.
  skin.reset();
  EXPECT_EQ(component.SkinData(), nullptr);
}
