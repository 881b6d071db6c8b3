#include <QDialog>
#include <QMenu>
#include <QTest>

#include "SkinWidgetTestSupport.h"
#include "platform/skin/TspSkinButton.h"
#include "platform/skin/TspSkinCheckRadioBox.h"
#include "platform/skin/TspSkinColorButton.h"
#include "platform/skin/TspSkinMenuSpeedButton.h"
#include "platform/skin/TspSkinSpeedButton.h"

namespace {

// A button entry whose five states are cells 1 to 5; check boxes with their marks in cells 10 to 13.
FixtureSkin& Skin() {
  static FixtureSkin skin(
      {QStringLiteral("button:button"), QStringLiteral("checkbox:checkradio"), QStringLiteral("radiobox:checkradio")},
      QStringLiteral("[button]\npictureindex=0\n") + FixtureSkin::NineSlice(1) + FixtureSkin::CellKey("activeskinrect", 2) +
          FixtureSkin::CellKey("downskinrect", 3) + FixtureSkin::CellKey("disabledskinrect", 4) +
          FixtureSkin::CellKey("focusedskinrect", 5) + QStringLiteral("fontcolor=255\n") +
          QStringLiteral("[checkbox]\npictureindex=0\n") + FixtureSkin::CellKey("checkimagerect", 10) +
          FixtureSkin::CellKey("uncheckimagerect", 11) + QStringLiteral("[radiobox]\npictureindex=0\n") +
          FixtureSkin::CellKey("checkimagerect", 12) + FixtureSkin::CellKey("uncheckimagerect", 13));
  return skin;
}

}  // namespace

TEST(SkinButton, ShowsTheStateItIsIn) {
  TspSkinButton button;
  button.SetSkinData(&Skin().Skin);
  button.SetUseSkinSize(false);
  button.resize(60, 24);
  EXPECT_EQ(Pixel(button, 3, 3), FixtureSkin::Cell(1));
  button.setDown(true);
  EXPECT_EQ(Pixel(button, 3, 3), FixtureSkin::Cell(3));
  button.setDown(false);
  button.setEnabled(false);
  EXPECT_EQ(Pixel(button, 3, 3), FixtureSkin::Cell(4));
  button.setEnabled(true);
  button.SetDefault(true);
  EXPECT_EQ(Pixel(button, 3, 3), FixtureSkin::Cell(5));

  TspSkinButton plain;  // no skin: the plain face
  plain.resize(60, 24);
  EXPECT_NE(Pixel(plain, 3, 3), FixtureSkin::Cell(1));
}

TEST(SkinButton, ClicksRaiseOnClickAndCloseTheirDialogWithTheModalResult) {
  QDialog dialog;
  auto* ok = new TspSkinButton(&dialog);
  int clicks = 0;
  ok->OnClick = [&](QObject* sender) {
    EXPECT_EQ(sender, ok);
    ++clicks;
  };
  ok->ModalResult = 7;
  dialog.open();
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(dialog.result(), 7);
  EXPECT_FALSE(dialog.isVisible());
}

TEST(SkinButton, EscPressesTheCancelButtonOfItsWindow) {
  QWidget window;
  auto* cancel = new TspSkinButton(&window);
  auto* other = new TspSkinButton(&window);
  cancel->SetCancel(true);
  int clicks = 0;
  cancel->OnClick = [&](QObject*) { ++clicks; };
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 1000));
  other->setFocus();
  QTest::keyClick(other, Qt::Key_Escape);
  // The press is animated: the click follows shortly after the key.
  for (int waited = 0; clicks == 0 && waited < 2000; waited += 10) QTest::qWait(10);
  EXPECT_EQ(clicks, 1);
}

TEST(SkinButton, UseSkinSizeTakesTheEntrysHeight) {
  QWidget parent;
  TspSkinButton button(&parent);
  button.SetSkinData(&Skin().Skin);
  button.SetBounds(0, 0, 80, 30);
  EXPECT_EQ(button.height(), FixtureSkin::kCell);
  button.SetUseSkinSize(false);
  button.SetBounds(0, 0, 80, 30);
  EXPECT_EQ(button.height(), 30);
}

TEST(SkinSpeedButton, GroupedButtonsStayDownOneAtATime) {
  QWidget parent;
  TspSkinSpeedButton a(&parent), b(&parent), loose(&parent);
  for (TspSkinSpeedButton* button : {&a, &b}) button->SetGroupIndex(1);
  int clicks = 0;
  QList<bool> seen;
  b.OnClick = [&](QObject*) {
    ++clicks;
    seen << b.Down();  // the handler sees the new state
  };
  a.SetDown(true);
  EXPECT_EQ(clicks, 0);  // setting Down raises nothing
  QTest::mouseClick(&b, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(b.Down());
  EXPECT_FALSE(a.Down());
  QTest::mouseClick(&b, Qt::LeftButton);
  EXPECT_TRUE(b.Down());  // without AllowAllUp the last one stays down
  b.SetAllowAllUp(true);
  QTest::mouseClick(&b, Qt::LeftButton);
  EXPECT_FALSE(b.Down());
  EXPECT_EQ(seen, QList<bool>({true, true, false}));
  loose.SetDown(true);
  EXPECT_FALSE(loose.Down());  // outside a group a speed button does not stay down
  EXPECT_EQ(loose.focusPolicy(), Qt::NoFocus);
}

// A glyph given to the button itself (the watermark's style letters) fades with the button, as the image list's
// pictures do: a disabled button must not look as if it could be pressed.
TEST(SkinSpeedButton, AGlyphOfItsOwnFadesWhenTheButtonIsDisabled) {
  QImage glyph(14, 14, QImage::Format_ARGB32_Premultiplied);
  glyph.fill(Qt::black);
  TspSkinSpeedButton button;
  button.SetGlyph(glyph);
  button.resize(40, 30);
  const int face = Pixel(button, 6, 15).red();
  ASSERT_GT(face, 40);
  EXPECT_EQ(Centre(button), QColor(Qt::black));
  button.setEnabled(false);
  const int faded = Centre(button).red();
  EXPECT_GT(faded, 20);
  EXPECT_LT(faded, face - 20);  // still to be seen, halfway to the face
  button.setEnabled(true);
  EXPECT_EQ(Centre(button), QColor(Qt::black));
}

// The arrow part of a menu button is art of the skin's height with the arrow across its middle: on a taller button
// it keeps that height, centred, rather than being stretched through the arrow.
TEST(SkinMenuSpeedButton, TheArrowPartKeepsItsHeightOnATallerButton) {
  static FixtureSkin skin({QStringLiteral("toolmenubutton:menubutton")},
                          QStringLiteral("[toolmenubutton]\npictureindex=0\n") + FixtureSkin::NineSlice(1) +
                              FixtureSkin::CellKey("trackbuttonrect", 2));
  QWidget parent;
  TspSkinMenuSpeedButton button(&parent);
  button.SetSkinData(&skin.Skin);
  button.SetFlat(false);
  button.resize(40, 24);
  const int arrowX = button.width() - FixtureSkin::kCell / 2;
  EXPECT_EQ(Pixel(button, arrowX, 8), FixtureSkin::Cell(2));  // rows 8 to 15: the art's 8 rows in the middle of 24
  EXPECT_EQ(Pixel(button, arrowX, 15), FixtureSkin::Cell(2));
  EXPECT_EQ(Pixel(button, arrowX, 3), FixtureSkin::Cell(1));   // the face above it
  EXPECT_EQ(Pixel(button, arrowX, 20), FixtureSkin::Cell(1));  // and below it
}

TEST(SkinCheckRadioBox, SettingCheckedRaisesOnClickAsTheClassLibraryDoes) {
  QWidget parent;
  TspSkinCheckRadioBox check(&parent);
  int checkClicks = 0;
  check.OnClick = [&](QObject*) { ++checkClicks; };
  check.SetChecked(true);
  check.SetChecked(true);
  EXPECT_EQ(checkClicks, 2);  // a check box: at every set

  TspSkinCheckRadioBox a(&parent), b(&parent), otherGroup(&parent);
  for (TspSkinCheckRadioBox* radio : {&a, &b, &otherGroup}) radio->SetRadio(true);
  otherGroup.SetGroupIndex(1);
  int aClicks = 0, bClicks = 0;
  a.OnClick = [&](QObject*) { ++aClicks; };
  b.OnClick = [&](QObject*) { ++bClicks; };
  otherGroup.SetChecked(true);
  a.SetChecked(true);
  a.SetChecked(true);
  EXPECT_EQ(aClicks, 1);  // a radio button: only when it becomes checked
  b.SetChecked(true);
  EXPECT_FALSE(a.Checked());
  EXPECT_EQ(aClicks, 1);  // unchecked by its group, silently
  EXPECT_EQ(bClicks, 1);
  EXPECT_TRUE(otherGroup.Checked());
  b.SetChecked(false);
  EXPECT_EQ(bClicks, 1);
}

TEST(SkinCheckRadioBox, MouseAndKeysToggleAndMoveThroughTheGroup) {
  QWidget parent;
  TspSkinCheckRadioBox check(&parent);
  check.SetCaption(QStringLiteral("Enabled"));
  check.resize(check.sizeHint());
  QTest::mouseClick(&check, Qt::LeftButton);
  EXPECT_TRUE(check.Checked());
  QTest::keyClick(&check, Qt::Key_Space);
  EXPECT_FALSE(check.Checked());

  TspSkinCheckRadioBox a(&parent), b(&parent), c(&parent);
  for (TspSkinCheckRadioBox* radio : {&a, &b, &c}) {
    radio->SetRadio(true);
    radio->resize(60, 18);
  }
  parent.show();
  a.SetChecked(true);
  QTest::keyClick(&a, Qt::Key_Down);
  EXPECT_TRUE(b.Checked());
  EXPECT_FALSE(a.Checked());
  QTest::keyClick(&b, Qt::Key_Up);
  QTest::keyClick(&a, Qt::Key_Up);  // wraps round to the last
  EXPECT_TRUE(c.Checked());
}

TEST(SkinCheckRadioBox, DrawsTheMarkOfItsStateAndTakesTheRadioEntry) {
  TspSkinCheckRadioBox box;
  box.SetSkinData(&Skin().Skin);
  box.resize(80, 12);
  EXPECT_EQ(Pixel(box, 4, 6), FixtureSkin::Cell(11));
  box.SetChecked(true);
  EXPECT_EQ(Pixel(box, 4, 6), FixtureSkin::Cell(10));
  box.SetRadio(true);
  EXPECT_EQ(box.SkinDataName(), QStringLiteral("radiobox"));
  EXPECT_EQ(Pixel(box, 4, 6), FixtureSkin::Cell(12));
}

TEST(SkinColorButton, EverySetRaisesOnChangeColorAndShowsTheColour) {
  TspSkinColorButton button;
  button.resize(60, 24);
  int changes = 0;
  button.OnChangeColor = [&](QObject*) { ++changes; };
  button.SetColorValue(RGB(10, 200, 30));
  button.SetColorValue(RGB(10, 200, 30));
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(Centre(button), QColor(10, 200, 30));
}
