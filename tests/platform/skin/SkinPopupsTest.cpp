/*
 * Drives the skinned pop-up widgets and the PNG picture holders, and checks what they return, draw
 * and report. Most of the drawing checks read one pixel of a widget and compare it with the colour
 * of the fixture cell that should have painted it. The fixture skin is shared by the tests, while
 * each test makes its own widgets. The colour dialog is driven in two ways: through Execute(),
 * with the input queued from OnShow, and directly on its form.
 */
#include <QActionGroup>
#include <QBuffer>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include "SkinWidgetTestSupport.h"
#include "common/ScaledScreen.h"
#include "platform/skin/TspPNGImageList.h"
#include "platform/skin/TspPngImage.h"
#include "platform/skin/TspSkinButton.h"
#include "platform/skin/TspSkinColorDialog.h"
#include "platform/skin/TspSkinColorDialogForm.h"
#include "platform/skin/TspSkinEdit.h"
#include "platform/skin/TspSkinHintWindow.h"
#include "platform/skin/TspSkinMenuStyle.h"
#include "platform/skin/TspSkinPopupMenu.h"
#include "platform/skin/TspSkinSpinEdit.h"
#include "platform/skin/TspSkinToolTips.h"

namespace {

// The skin's own sections: a hint frame with 3-pixel margins (cell 14) and a popup menu frame (cell 15).
FixtureSkin& Skin() {
  // Built on first use and kept until the program ends, so the address handed to SetSkinData
  // outlives each widget that holds it. The entry list is empty because hints and menus read the
  // sections [HINT] and [POPUPMENU] directly.
  static FixtureSkin skin({}, QStringLiteral("[HINT]\npictureindex=0\n") + FixtureSkin::CellKey("skinrect", 14) +
                                  QStringLiteral("lefttoppoint=3,3\nrighttoppoint=5,3\nleftbottompoint=3,5\n"
                                                 "rightbottompoint=5,5\nclientrect=3,3,5,5\nfontcolor=255\n") +
                                  QStringLiteral("[POPUPMENU]\npictureindex=0\n") + FixtureSkin::NineSlice(15) +
                                  QStringLiteral("itemheight=21\n"));
  return skin;
}

QImage Square(const QColor& color, int size = 4) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(color);
  return image;
}

}  // namespace

// CalcHintRect only measures, with its corner at zero; ActivateHint shows the window at the
// rectangle it is given, without moving or resizing it.
TEST(SkinHintWindow, MeasuresWithItsMarginsAndShowsWhereItIsTold) {
  TspSkinHintWindow hint;
  const QString text = QStringLiteral("Exposure");
  const TRect plain = hint.CalcHintRect(400, text);
  EXPECT_GE(plain.Width(), hint.fontMetrics().horizontalAdvance(text));
  hint.SetSkinData(&Skin().Skin);
  // Measured again, because the margin check has to use the font in force once the skin is set.
  const int textWidth = hint.fontMetrics().horizontalAdvance(text);
  const TRect skinned = hint.CalcHintRect(400, text);
  EXPECT_EQ(skinned.Left, 0);
  // The cell is 8 pixels wide and its corner points lie at 3 and 5, which leaves 3 pixels on each
  // side: 3 + 3 = 6.
  EXPECT_GE(skinned.Width(), textWidth + 6);
  // A narrow limit wraps a long text onto more lines.
  const QString longText = QStringLiteral("Drag to change the value; double click resets it to the automatic value.");
  EXPECT_GT(hint.CalcHintRect(120, longText).Height(), skinned.Height());
  TRect at = skinned;
  at.Offset(50, 60);
  hint.ActivateHint(at, text);
  EXPECT_TRUE(hint.isVisible());
  EXPECT_EQ(hint.geometry(), at.ToQRect());
  EXPECT_EQ(hint.Text(), text);
  // Pixel (1, 1) lies inside the 3-pixel margin, where no text can cover the frame's colour.
  EXPECT_EQ(Pixel(hint, 1, 1), FixtureSkin::Cell(14));
  EXPECT_FALSE(hint.focusPolicy() & Qt::TabFocus);
  hint.ReleaseHandle();
  EXPECT_FALSE(hint.isVisible());
}

// Every control's tool tip takes the skin's hint colours while the skin has them, and its own look back after.
TEST(SkinToolTips, TakeTheHintSectionsColoursAndGiveThemBack) {
  // The tool tip palette belongs to the whole application, so it is saved before the skin touches
  // it. The inner block then ends the life of the first object, whose destructor has to put these
  // colours back.
  const QPalette own = QToolTip::palette();
  {
    TspSkinToolTips tips(&Skin().Skin);
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), FixtureSkin::Cell(14));
    // fontcolor=255 keeps red in the low byte, so it comes out as pure red. The Inactive group is
    // asked because tool tips are not active windows.
    EXPECT_EQ(QToolTip::palette().color(QPalette::Inactive, QPalette::ToolTipText), QColor(Qt::red));
  }
  EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), own.color(QPalette::ToolTipBase));
  EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipText), own.color(QPalette::ToolTipText));

  FixtureSkin plain({}, QString());  // no [HINT]: the toolkit's look stays
  TspSkinToolTips tips(&plain.Skin);
  EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), own.color(QPalette::ToolTipBase));
}

// The last argument of AddCheckItem decides whether a click toggles the item. Radio items carry a
// group number, and a click clears the others of that group only.
TEST(SkinPopupMenu, ItemsFollowTheClassLibrarysCheckRules) {
  TspSkinPopupMenu menu;
  QStringList clicked;
  QAction* open = menu.AddItem(QStringLiteral("&Open"), [&](QObject* sender) {
    clicked << static_cast<QAction*>(sender)->text();
  });
  QAction* strip = menu.AddCheckItem(QStringLiteral("Filmstrip"), false, true);
  QAction* fixed = menu.AddCheckItem(QStringLiteral("Locked"), true, false);
  QAction* fit = menu.AddRadioItem(QStringLiteral("Fit"), 1, true);
  QAction* actual = menu.AddRadioItem(QStringLiteral("Actual"), 1, false);
  QAction* other = menu.AddRadioItem(QStringLiteral("Other group"), 2, true);
  open->trigger();
  EXPECT_EQ(clicked, QStringList({QStringLiteral("&Open")}));
  strip->trigger();
  EXPECT_TRUE(strip->isChecked());  // AutoCheck toggles
  fixed->trigger();
  EXPECT_TRUE(fixed->isChecked());  // without AutoCheck the program's state stays
  // "Actual" and "Fit" share group 1, so one replaces the other; "Other group" is in group 2 and
  // keeps its check.
  actual->trigger();
  EXPECT_TRUE(actual->isChecked());
  EXPECT_FALSE(fit->isChecked());
  EXPECT_TRUE(other->isChecked());
  TspSkinPopupMenu* sub = menu.AddSubMenu(QStringLiteral("Sort"));
  // The submenu already exists when the skin is set, so the menu has to pass the skin down to it.
  menu.SetSkinData(&Skin().Skin);
  EXPECT_EQ(sub->SkinData(), &Skin().Skin);
}

TEST(SkinPopupMenu, DrawsFromThePopupMenuSectionWhenTheSkinHasOne) {
  TspSkinMenuStyle style;
  EXPECT_FALSE(style.Skinned());
  style.SetSkinData(&Skin().Skin);
  ASSERT_TRUE(style.Skinned());
  EXPECT_EQ(style.Data()->ItemHeight, 21);
  TspSkinPopupMenu menu;
  menu.SetSkinData(&Skin().Skin);
  menu.AddItem(QStringLiteral("Open"));
  menu.AddItem(QStringLiteral("Close"));
  // Polishing comes before sizeHint(), so that the size is measured with the menu's final style
  // and font.
  menu.ensurePolished();
  menu.resize(menu.sizeHint());
  EXPECT_EQ(Pixel(menu, 0, 0), FixtureSkin::Cell(15));
  // Two items of itemheight=21 need at least 42 pixels; the frame may add more.
  EXPECT_GE(menu.sizeHint().height(), 2 * 21);
}

// Add calls return the new index, or -1 for data that is no picture. Changed is raised only when
// the list really changes: two good adds make 2, the failed add makes none, and the one successful
// delete makes 3.
TEST(SkinPNGImageList, KeepsPngDataAndTellsItsListeners) {
  TspPNGImageList list;
  int changes = 0;
  QObject::connect(&list, &TspPNGImageList::Changed, [&] { ++changes; });
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  Square(Qt::red).save(&buffer, "PNG");
  EXPECT_EQ(list.AddPng(png), 0);
  EXPECT_EQ(list.PngData(0), png);  // handed on exactly as given
  EXPECT_EQ(list.AddPng("not a picture"), -1);
  EXPECT_EQ(list.Add(Square(QColor(0, 0, 255, 128))), 1);
  EXPECT_EQ(list.Image(1).pixelColor(0, 0).alpha(), 128);
  EXPECT_FALSE(QImage::fromData(list.PngData(1)).isNull());
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(list.Delete(0));
  EXPECT_FALSE(list.Delete(5));
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(changes, 3);

  QImage target(16, 16, QImage::Format_ARGB32_Premultiplied);
  target.fill(Qt::transparent);
  {
    // The painter lives in its own block so that it has finished before the target's pixels are
    // read.
    QPainter p(&target);
    // Deleting the red picture moved the half-transparent blue one, with alpha 128, down to index
    // 0. The final false asks for the disabled look.
    list.Draw(p, 0, 0, 0, false);
    list.Draw(p, 0, 0, 7);  // a bad index draws nothing
  }
  const QColor disabled = target.pixelColor(8, 8);
  EXPECT_EQ(disabled.red(), disabled.blue());  // grey
  EXPECT_LT(disabled.alpha(), 128);            // and faint
}

TEST(SkinPngImage, RoundTripsThroughPng) {
  TspPngImage image;
  EXPECT_TRUE(image.Empty());
  // An empty picture saves as no bytes at all rather than as a PNG without pixels.
  EXPECT_TRUE(image.SaveToStream().isEmpty());
  image.SetSize(3, 2);
  EXPECT_EQ(image.Width(), 3);
  image.Assign(Square(QColor(10, 20, 30, 40)));
  TspPngImage copy;
  ASSERT_TRUE(copy.LoadFromStream(image.SaveToStream()));
  // The colour has an alpha of 40, so the comparison also covers transparency, not just the three
  // colour channels.
  EXPECT_EQ(copy.Image().pixel(1, 1), image.Image().pixel(1, 1));
  EXPECT_FALSE(copy.LoadFromStream("garbage"));
  image.SetSize(0, 0);
  EXPECT_TRUE(image.Empty());
}

// Execute() does not return until the form is closed, so the input has to come from inside it.
// OnShow gets the form before the user could act, and the dialog writes Color back only after OK.
TEST(SkinColorDialog, ReturnsTheChosenColourOnlyWhenConfirmed) {
  TspSkinColorDialog dialog;
  dialog.Color = RGB(1, 2, 3);
  dialog.OnShow = [](TspSkinColorDialogForm* form) {
    EXPECT_EQ(form->Color(), QColor(1, 2, 3));
    // A zero timer puts the clicks off until the dialog's event loop runs; closing the form inside
    // OnShow would come too early. Giving the form as context drops the call if the form is gone.
    QTimer::singleShot(0, form, [form] {
      // The order matters: AddCustomColor stores the current colour, so the basic colour has to be
      // picked first for CustomColors.first() to match it.
      form->PickBasic(9);
      form->AddCustomColor();
      QTest::mouseClick(form->OkButton(), Qt::LeftButton);
    });
  };
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.Color, FromQColor(TspSkinColorDialogForm::BasicColor(9)));
  EXPECT_EQ(dialog.CustomColors.first(), dialog.Color);  // custom colours outlive the run

  const TColor before = dialog.Color;
  dialog.OnShow = [](TspSkinColorDialogForm* form) {
    QTimer::singleShot(0, form, [form] {
      form->PickBasic(3);
      QTest::mouseClick(form->CancelButton(), Qt::LeftButton);
    });
  };
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.Color, before);
}

TEST(SkinColorDialog, EveryPartOfTheDialogFollowsTheOthers) {
  TspSkinColorDialogForm form(nullptr);
  form.RedEdit()->SetValue(200);
  EXPECT_EQ(form.Color().red(), 200);
  // QColor::name() writes lower-case digits while the edit shows capitals, hence toUpper().
  EXPECT_EQ(form.HexEdit()->Text(), form.Color().name().toUpper());
  form.HexEdit()->SetText(QStringLiteral("#10A020"));
  EXPECT_EQ(form.Color(), QColor(0x10, 0xa0, 0x20));
  EXPECT_EQ(form.RedEdit()->Value(), 0x10);
  form.HexEdit()->SetText(QStringLiteral("#10A0"));  // unfinished: nothing moves
  EXPECT_EQ(form.Color(), QColor(0x10, 0xa0, 0x20));
}

// On a screen scaled by 2 the hue field is made at the screen's own pixels: its colours change between the two device
// pixels of one view pixel, which a field made at view pixels and shown doubled never does.
TEST(SkinColorDialog, OnAScaledScreenTheColourFieldIsDrawnAtTheScreensOwnPixels) {
  // The checks below run only where IsInner() holds; elsewhere RunInner() is called and this test
  // ends.
  if (!ScaledScreen::IsInner()) {
    ScaledScreen::RunInner();
    return;
  }
  TspSkinColorDialogForm form(nullptr);
  form.show();
  QWidget* field = nullptr;
  // The colour field is recognised by its size hint of 200 x 160, so a change of that hint must be
  // made here too.
  for (QWidget* child : form.findChildren<QWidget*>())
    if (child->sizeHint() == QSize(200, 160)) field = child;
  ASSERT_NE(field, nullptr);
  const QImage picture = field->grab().toImage();
  ASSERT_EQ(picture.devicePixelRatio(), 2.0);
  const int row = picture.height() / 3;
  int splitPairs = 0;
  // Starting at an even x and stepping by 2 keeps both pixels of a pair inside one view pixel. In
  // a picture 400 pixels wide, 198 pairs are compared and more than 50 have to differ; a doubled
  // picture would give 0.
  for (int x = 2; x + 3 < picture.width(); x += 2) splitPairs += picture.pixel(x, row) != picture.pixel(x + 1, row);
  EXPECT_GT(splitPairs, picture.width() / 8);
}
