/*
 * Drives small controls hosted in the cells of a view with synthetic mouse input and compares the
 * resulting event log, button states and skin names. The fake owner answers which cell lies under
 * a point and logs capture changes and mouse events in one list, so their relative order is tested
 * too. One button object serves both cells, and the cell rectangle tells its copies apart.
 * Placement, picture references and the naming rules are checked directly, without the owner.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "ItemViewTestSupport.h"
#include "itemviews/OxbGraphicContainer.h"
#include "itemviews/OxbScButton.h"
#include "itemviews/OxbSubControls.h"

namespace {

// An owner with two cells side by side, each hosting layout 0; it records the capture and the events.
class CellsOwner : public OxbSubControlsOwner {
 public:
  void ScInvalidate() override { ++invalidations; }
  // Both cells return the same layout index, so `rect` alone distinguishes them; x = 200 already
  // belongs to the second. Outside the cells the result is -1 and `rect` stays unset.
  int ScGetActiveLayoutAt(const TPoint& p, TRect& rect) override {
    if (p.Y < 0 || p.Y >= 30 || p.X < 0 || p.X >= 400) return -1;
    rect = p.X < 200 ? TRect(0, 0, 200, 30) : TRect(200, 0, 400, 30);
    return 0;
  }
  void ScSetCapture() override { log << "capture"; }
  void ScReleaseCapture() override { log << "release"; }
  void ScOnControlEvent(OxbScEventDescription* d) override {
    // Indexed by the event's Kind, so the order must follow that enumeration. Moves are left out
    // of the log to keep the expected lists independent of how many are sent.
    static const char* const kinds[] = {"down", "up", "move", "click", "dbl", "enter", "leave"};
    if (auto* m = dynamic_cast<OxbScMouseEventDescription*>(d)) {
      if (m->Kind != OxbScMouseEventDescription::ekMouseMove) log << kinds[m->Kind];
    }
  }
  void ScSetCursor() override {}
  QStringList log;
  int invalidations = 0;
};

struct ButtonFixture {
  ButtonFixture() : layouts(&owner) {
    auto* layout = new OxbScLayout;
    button = new OxbScButton;
    button->Anchors = akRight;
    button->RightOffset = 5;
    layout->Add(button);
    layouts.Add(layout);
  }
  // Declared before `layouts`, which is given its address: members are built in this order and
  // destroyed in reverse, so the owner outlives the layouts.
  CellsOwner owner;
  OxbScLayouts layouts;
  OxbScButton* button;
};

}  // namespace

TEST(OxbSubControl, PlacementFollowsAnchorsOffsetsAndPercentages) {
  struct Case {
    unsigned anchors;
    int left, top, right, bottom, width, height;
    TRect host, expected;
  };
  // A right anchor places the control at 200 - 5 - 20 = 175, and an axis without anchors is
  // centred: (30 - 20) / 2 = 5. Anchors on both sides override the width. A negative size is a
  // percentage, so -50 of 201 gives 100, the fraction cut off. An oversized control is cut to its
  // host, and an empty host gives an empty rectangle.
  const Case cases[] = {
      {akRight, 0, 0, 5, 0, 20, 20, {0, 0, 200, 30}, {175, 5, 195, 25}},
      {akLeft | akRight, 10, 0, 10, 0, 20, 20, {0, 0, 200, 30}, {10, 5, 190, 25}},
      {akLeft | akTop, 0, 0, 0, 0, -50, 20, {0, 0, 201, 30}, {0, 0, 100, 20}},
      {0, 0, 0, 0, 0, 300, 50, {0, 0, 200, 30}, {0, 0, 200, 30}},
      {akLeft, 0, 0, 0, 0, 20, 20, {0, 0, 200, 0}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    OxbSubControl control;
    control.Anchors = c.anchors;
    control.LeftOffset = c.left, control.TopOffset = c.top, control.RightOffset = c.right;
    control.BottomOffset = c.bottom, control.Width = c.width, control.Height = c.height;
    EXPECT_EQ(control.GetControlRect(c.host), c.expected) << c.anchors << " " << c.width;
  }
}

TEST(OxbScButton, ClicksNeedPressAndReleaseOnTheSameButtonInTheSameCell) {
  struct Case {
    const char* name;
    std::function<void(OxbScLayouts&)> gesture;
    QStringList log;
  };
  const Case cases[] = {
      {"left click",
       [](auto& l) {
         l.MouseMove(0, 185, 15);
         l.MouseDown(TMouseButton::mbLeft, 0, 185, 15);
         l.MouseUp(TMouseButton::mbLeft, 0, 185, 15);
       },
       {"enter", "capture", "down", "up", "click", "release"}},
      {"right click",
       [](auto& l) {
         l.MouseMove(0, 185, 15);
         l.MouseDown(TMouseButton::mbRight, 0, 185, 15);
         l.MouseUp(TMouseButton::mbRight, 0, 185, 15);
       },
       {"enter", "capture", "down", "up", "click", "release"}},
      {"release outside",
       [](auto& l) {
         l.MouseMove(0, 185, 15);
         l.MouseDown(TMouseButton::mbLeft, 0, 185, 15);
         // The capture keeps the button as the target, so it still gets the later \"up\", but
         // having left it there is no click.
         l.MouseMove(0, 100, 15);
         l.MouseUp(TMouseButton::mbLeft, 0, 100, 15);
       },
       {"enter", "capture", "down", "leave", "up", "release"}},
      {"back in before the release",
       [](auto& l) {
         l.MouseMove(0, 185, 15);
         l.MouseDown(TMouseButton::mbLeft, 0, 185, 15);
         l.MouseMove(0, 100, 15);
         l.MouseMove(0, 186, 15);
         l.MouseUp(TMouseButton::mbLeft, 0, 186, 15);
       },
       {"enter", "capture", "down", "leave", "enter", "up", "click", "release"}},
      {"same button in the next cell",
       [](auto& l) {
         l.MouseMove(0, 185, 15);
         l.MouseDown(TMouseButton::mbLeft, 0, 185, 15);
         l.MouseMove(0, 385, 15);
         l.MouseUp(TMouseButton::mbLeft, 0, 385, 15);
       },
       // The one button object leaves the first cell and enters the next, but the press belongs to the first.
       {"enter", "capture", "down", "leave", "enter", "up", "release"}},
      {"double click counts as a second press",
       [](auto& l) {
         l.MouseMove(0, 185, 15);
         l.MouseDown(TMouseButton::mbLeft, 0, 185, 15);
         l.MouseUp(TMouseButton::mbLeft, 0, 185, 15);
         // The double click takes the place of the second press and is logged as \"down\", so the
         // release after it completes another click.
         l.MouseDblClick(TMouseButton::mbLeft, 0, 185, 15);
         l.MouseUp(TMouseButton::mbLeft, 0, 185, 15);
       },
       {"enter", "capture", "down", "up", "click", "release", "capture", "down", "up", "click", "release"}},
  };
  for (const Case& c : cases) {
    ButtonFixture f;
    c.gesture(f.layouts);
    EXPECT_EQ(f.owner.log, c.log) << c.name;
    EXPECT_FALSE(f.layouts.Captured()) << c.name;
  }
}

TEST(OxbScButton, ShowsItsStateOnlyInTheCellWhereTheMouseIs) {
  ButtonFixture f;
  // StateFor is asked with the control's rectangle, not the cell's, so both copies are computed
  // from their cells first.
  const TRect first = f.button->GetControlRect({0, 0, 200, 30});
  const TRect second = f.button->GetControlRect({200, 0, 400, 30});
  f.layouts.MouseMove(0, 185, 15);
  EXPECT_EQ(f.button->StateFor(first), OxbStateFlags(osActivated));
  EXPECT_EQ(f.button->StateFor(second), 0u);
  f.layouts.MouseDown(TMouseButton::mbLeft, 0, 185, 15);
  EXPECT_EQ(f.button->StateFor(first), OxbStateFlags(osActivated | osPressed));
  f.layouts.MouseMove(0, 385, 15);  // captured: the second cell's copy stays plain
  EXPECT_EQ(f.button->StateFor(second), 0u);
  // Disabling replaces the other flags, although the button is still hovered and pressed here.
  f.button->Enabled = false;
  EXPECT_EQ(f.button->StateFor(first), OxbStateFlags(osDisabled));
  EXPECT_EQ(OxbScButton::BackgroundName("ButtonDelete", osActivated | osPressed),
            "SubControls.Common.ButtonDelete.Activated.Pressed.Solid");
  EXPECT_EQ(OxbScButton::IconRectName("ScrollButtonLeft", osDisabled), "SubControls.Icons.ScrollButtonLeft.Disabled.Solid");
}

TEST(OxbScButton, KeepsOneReferenceToItsPicture) {
  auto* holder = new OxbBitmapContainer;
  {
    OxbScButton button;
    button.SetGraphicContainer(holder);
    button.SetGraphicContainer(holder);
    // One reference is the creator's and one the button's; setting the same holder twice must not
    // add a third. The button's destructor gives its own back.
    EXPECT_EQ(holder->RefCount(), 2);
  }
  EXPECT_EQ(holder->RefCount(), 1);
  holder->Release();
}

TEST(OxbItemView, StatePrefixesAndSkinPrefixRules) {
  // The names come in a fixed order, whatever the order in which the flags are combined.
  EXPECT_EQ(OxbStateToNamePrefix(osPressed | osSelected | osActivated), "Selected.Activated.Pressed.");
  EXPECT_EQ(OxbStateToNamePrefix(0), "");
  TestItemPainter painter;
  // A prefix of spaces alone falls back to the default, while any other is kept untrimmed.
  painter.SetSkinPrefix("   ");
  EXPECT_EQ(painter.SkinPrefix(), "Default");
  painter.SetSkinPrefix(" Thumbnails");
  EXPECT_EQ(painter.SkinPrefix(), " Thumbnails");
}
