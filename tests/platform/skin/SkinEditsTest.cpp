/*
 * Drives the text-entry widgets with synthetic key and mouse events, then checks the text, value,
 * geometry and painted pixels that come back. Callbacks are lambdas that count or log, so a test
 * can tell one notification from two and see their order. The tests that need a skin share one
 * fixture, built on first use; the others run on the plain look. Each test builds its own widgets,
 * so no widget state passes between them, but the default locale is process-wide and the test that
 * changes it has to put it back.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QLineEdit>
#include <QLocale>
#include <QScopeGuard>
#include <QTest>
#include <QVBoxLayout>

#include "SkinWidgetTestSupport.h"
#include "platform/skin/TspSkinComboBox.h"
#include "platform/skin/TspSkinEdit.h"
#include "platform/skin/TspSkinMaskEdit.h"
#include "platform/skin/TspSkinMemo.h"
#include "platform/skin/TspSkinNumericEdit.h"
#include "platform/skin/TspSkinRichEdit.h"
#include "platform/skin/TspSkinSpinEdit.h"
#include "platform/skin/TspSkinUpDown.h"

namespace {

// The static local is built on the first call and lives until the program ends, so the skin
// pointer handed to the widgets outlives every one of them. Each picture part takes a cell of its
// own (edit frame 30, its button 32, combo box frame 33, its button 34), which lets a single pixel
// tell which part was drawn.
FixtureSkin& Skin() {
  static FixtureSkin skin({QStringLiteral("edit:edit"), QStringLiteral("combobox:combobox")},
                          QStringLiteral("[edit]\npictureindex=0\n") + FixtureSkin::NineSlice(30) +
                              FixtureSkin::CellKey("activeskinrect", 31) + FixtureSkin::CellKey("buttonrect", 32) +
                              QStringLiteral("fontcolor=255\nactivefontcolor=65280\n") +
                              QStringLiteral("[combobox]\npictureindex=0\n") + FixtureSkin::NineSlice(33) +
                              FixtureSkin::CellKey("buttonrect", 34));
  return skin;
}

}  // namespace

TEST(SkinEdit, DrawsItsFrameAndRaisesOnChangeForEveryChange) {
  TspSkinEdit edit;
  edit.SetSkinData(&Skin().Skin);
  edit.resize(80, 20);
  EXPECT_EQ(Pixel(edit, 0, 0), FixtureSkin::Cell(30));
  EXPECT_EQ(edit.textMargins().left(), 1 + 2);  // the client rectangle's inset and the text's own gap
  int changes = 0;
  edit.OnChange = [&](QObject*) { ++changes; };
  // SetText raises one change however many characters it brings, and each key raises one more: 1
  // for "abc" plus 2 for "d" and "e" makes the 3 expected below.
  edit.SetText(QStringLiteral("abc"));
  QTest::keyClicks(&edit, QStringLiteral("de"));
  EXPECT_EQ(edit.Text(), QStringLiteral("abcde"));
  EXPECT_EQ(changes, 3);
  edit.SetMaxLength(4);
  // The length limit holds for text set from code too, not just for typing: seven characters are
  // cut to the first four.
  edit.SetText(QStringLiteral("abcdefg"));
  EXPECT_EQ(edit.Text(), QStringLiteral("abcd"));
}

TEST(SkinEdit, TheButtonRaisesOnButtonClickAndKeepsTheTextClear) {
  TspSkinEdit edit;
  edit.SetSkinData(&Skin().Skin);
  edit.resize(80, 20);
  edit.SetButtonMode(true);
  // The button sits against the right inset: 80 - 1 - 8 gives x = 71, and the 1-pixel inset above
  // and below leaves 18 of the 20 pixels of height.
  EXPECT_EQ(edit.ButtonRect(), QRect(80 - 1 - 8, 1, 8, 18));
  EXPECT_GE(edit.textMargins().right(), 8);
  int clicks = 0;
  edit.OnButtonClick = [&](QObject*) { ++clicks; };
  QTest::mouseClick(&edit, Qt::LeftButton, Qt::NoModifier, edit.ButtonRect().center());
  // This click at x = 10 lands in the text, well left of the button at 71, so it must not add to
  // the count.
  QTest::mouseClick(&edit, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  EXPECT_EQ(clicks, 1);
}

TEST(SkinEdit, WithoutASkinItIsAFieldInTheWindowsBaseColour) {
  QWidget window;
  QPalette pal = window.palette();
  pal.setColor(QPalette::Base, QColor(10, 200, 30));
  window.setPalette(pal);
  // The edit gets no palette of its own, so the colour can only reach it by inheritance from its
  // parent.
  TspSkinEdit edit(&window);
  edit.resize(80, 20);
  EXPECT_EQ(Centre(edit), QColor(10, 200, 30));
}

TEST(SkinNumericEdit, TakesOnlyNumbersAndKeepsThemInRange) {
  TspSkinNumericEdit edit;
  edit.SetMinValue(0);
  edit.SetMaxValue(100);
  // Keys are filtered one at a time, so a refused key is dropped and the rest still go in: of the
  // six typed, 1, 2 and 5 remain.
  QTest::keyClicks(&edit, QStringLiteral("-1a2.5"));
  EXPECT_EQ(edit.Text(), QStringLiteral("125"));  // no minus below a range starting at 0, no letters, no point
  EXPECT_EQ(edit.Value(), 125);
  // The range is not enforced while typing, which is why 125 could stand above. It is applied when
  // editing finishes, and the signal is emitted by hand because the test neither presses Enter nor
  // moves the focus.
  emit edit.editingFinished();
  EXPECT_EQ(edit.Text(), QStringLiteral("100"));

  edit.SetValueType(vtFloat);
  edit.SetDecimal(1);
  edit.SetMinValue(-4);
  edit.SetMaxValue(4);
  // One decimal is kept by rounding to the nearest, not by cutting: -1.26 becomes -1.3, where
  // cutting would give -1.2.
  edit.SetValue(-1.26);
  EXPECT_EQ(edit.Text(), QStringLiteral("-1.3"));
  edit.SetText(QStringLiteral("2,5"));
  EXPECT_DOUBLE_EQ(edit.Value(), 2.5);
  // The arrow keys are switched on explicitly before they are used. With a step of 0.5 the three
  // presses go 2.5, 3.0, 3.5, 4.0 and end on the upper bound.
  edit.SetSupportUpDownKeys(true);
  edit.SetIncrement(0.5);
  QTest::keyClick(&edit, Qt::Key_Up);
  EXPECT_DOUBLE_EQ(edit.Value(), 3.0);
  QTest::keyClick(&edit, Qt::Key_Up);
  QTest::keyClick(&edit, Qt::Key_Up);
  EXPECT_DOUBLE_EQ(edit.Value(), 4.0);

  TspSkinNumericEdit plain;  // no range: anything numeric, negative included
  plain.SetText(QStringLiteral("-77"));
  EXPECT_EQ(plain.Value(), -77);
  // Empty text is a valid state and reads as zero.
  plain.SetText(QStringLiteral(""));
  EXPECT_EQ(plain.Value(), 0);
}

TEST(SkinNumericEdit, ShowsTheRegionalDecimalSeparatorAndReadsEither) {
  // A default-constructed QLocale takes the current default, so this copy has to be made before
  // setDefault replaces it. The guard below then restores it on any way out of the test.
  const QLocale previous;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const auto restore = qScopeGuard([previous] { QLocale::setDefault(previous); });
  TspSkinNumericEdit edit;
  edit.SetValueType(vtFloat);
  edit.SetDecimal(2);
  edit.SetValue(2.5);
  EXPECT_EQ(edit.Text(), QStringLiteral("2,50"));
  EXPECT_DOUBLE_EQ(edit.Value(), 2.5);
  // A point is understood even while the regional separator is a comma, so text from either
  // convention can be assigned.
  edit.SetText(QStringLiteral("-0.25"));
  EXPECT_DOUBLE_EQ(edit.Value(), -0.25);
  // The separator is looked up when a value is formatted, not when the edit is created: the same
  // edit switches to a point on its next SetValue.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  edit.SetValue(2.5);
  EXPECT_EQ(edit.Text(), QStringLiteral("2.50"));
}

TEST(SkinMaskEdit, TypesOverItsPattern) {
  TspSkinMaskEdit edit;
  edit.SetEditMask(QStringLiteral("99:99"));
  // Typing starts at the cursor, so it is put on the first blank. The four digits then fill the
  // blanks and step over the colon, which comes from the mask and is not typed.
  edit.setCursorPosition(0);
  QTest::keyClicks(&edit, QStringLiteral("1234"));
  EXPECT_EQ(edit.Text(), QStringLiteral("12:34"));
}

TEST(SkinUpDown, StepsWithinItsRangeAndWrapsWhenAsked) {
  TspSkinUpDown updown;
  updown.resize(15, 22);
  updown.SetMin(0);
  updown.SetMax(3);
  updown.SetIncrement(2);
  QStringList log;
  // The position is logged at the moment of the call, so the log shows both the value the handler
  // sees and that OnChange runs before the button's own callback.
  updown.OnChange = [&](QObject*) { log << QString::number(updown.Position()); };
  updown.OnUpButtonClick = [&](QObject*) { log << QStringLiteral("up"); };
  updown.OnDownButtonClick = [&](QObject*) { log << QStringLiteral("down"); };
  const QPoint up = updown.UpButtonRect().center(), down = updown.DownButtonRect().center();
  QTest::mouseClick(&updown, Qt::LeftButton, Qt::NoModifier, up);
  QTest::mouseClick(&updown, Qt::LeftButton, Qt::NoModifier, up);
  QTest::mouseClick(&updown, Qt::LeftButton, Qt::NoModifier, up);
  // From 0 with a step of 2 the first click gives 2, the second would give 4 and is held at 3, and
  // the third changes nothing. A click that leaves the position alone still raises the button
  // callback, but not OnChange.
  EXPECT_EQ(log, QStringList({"2", "up", "3", "up", "up"}));
  updown.SetWrap(true);
  log.clear();
  QTest::mouseClick(&updown, Qt::LeftButton, Qt::NoModifier, up);
  QTest::mouseClick(&updown, Qt::LeftButton, Qt::NoModifier, down);
  // With wrapping, a step past one end lands on the other end itself and the excess is dropped: up
  // from 3 gives 0, and down from 0 gives 3.
  EXPECT_EQ(log, QStringList({"0", "up", "3", "down"}));
  // The arrows take no focus, so clicking them does not pull the keyboard away from an edit beside
  // them.
  EXPECT_EQ(updown.focusPolicy(), Qt::NoFocus);
}

TEST(SkinSpinEdit, ButtonsKeysAndTypingChangeTheValueOnceEach) {
  TspSkinSpinEdit spin;
  spin.resize(80, 22);
  spin.SetMinValue(1);
  spin.SetMaxValue(9999);
  // The value already stands at the minimum before OnChange is attached, so that adjustment is not
  // counted below.
  EXPECT_EQ(spin.Value(), 1);
  int changes = 0;
  spin.OnChange = [&](QObject*) { ++changes; };
  QTest::mouseClick(spin.UpDown(), Qt::LeftButton, Qt::NoModifier, spin.UpDown()->UpButtonRect().center());
  EXPECT_EQ(spin.Value(), 2);
  QTest::keyClick(spin.Edit(), Qt::Key_Down);
  QTest::keyClick(spin.Edit(), Qt::Key_Down);
  EXPECT_EQ(spin.Value(), 1);  // held at the minimum
  // The arrow click (1 to 2) and the first Down key (2 to 1) count once each. The second Down is
  // stopped at the minimum and raises nothing.
  EXPECT_EQ(changes, 2);
  spin.SetValue(12000);
  EXPECT_EQ(spin.Value(), 9999);
  spin.SetReadOnly(true);
  QTest::keyClick(spin.Edit(), Qt::Key_Up);
  EXPECT_EQ(spin.Value(), 9999);
}

TEST(SkinSpinEdit, KeepsOneLineOfHeightAndUsableArrowsInAShortWindow) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(new QWidget(&window), 1);  // something that could give up all its room
  auto* spin = new TspSkinSpinEdit(&window);
  layout->addWidget(spin);
  window.resize(200, 12);
  window.show();
  // Layouts do their work through events, so the heights are meaningful only after these have been
  // processed.
  QCoreApplication::processEvents();
  EXPECT_GE(spin->sizeHint().height(), 20);
  // The equality works both ways: the spin edit is not squeezed by the 12-pixel request, and it
  // does not grow either, since the stretch belongs to the widget above it.
  EXPECT_EQ(spin->height(), spin->sizeHint().height());
  EXPECT_GE(spin->UpDown()->UpButtonRect().height(), 8);
  EXPECT_GE(spin->UpDown()->DownButtonRect().height(), 8);
}

TEST(SkinComboBox, CodeChangesAreSilentAndUserPicksRaiseClickAndChange) {
  TspSkinComboBox box;
  box.SetSkinData(&Skin().Skin);
  box.SetStyle(spcbFixedStyle);
  box.SetItems({QStringLiteral("Book"), QStringLiteral("Album")});
  EXPECT_EQ(box.ItemIndex(), -1);
  // The new item goes after the two already there, so its index is 2, and the 42 travels with it
  // as its object.
  const int custom = box.AddItem(QStringLiteral("Custom"), 42);
  EXPECT_EQ(custom, 2);
  EXPECT_EQ(box.Object(custom).toInt(), 42);
  int clicks = 0, changes = 0;
  box.OnClick = [&](QObject*) { ++clicks; };
  box.OnChange = [&](QObject*) { ++changes; };
  box.SetItemIndex(1);
  // Setting a text that matches an item also selects that item, moving the index from 1 to 0.
  box.SetText(QStringLiteral("Book"));
  EXPECT_EQ(box.ItemIndex(), 0);
  // The sum checks both counters at once: neither change made from code may reach a handler.
  EXPECT_EQ(clicks + changes, 0);
  box.setFocus();
  QTest::keyClick(&box, Qt::Key_Down);  // the user picks the next item
  EXPECT_EQ(box.Text(), QStringLiteral("Album"));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(changes, 1);
  // An index outside the list clears the selection instead of being held at the last item.
  box.SetItemIndex(99);
  EXPECT_EQ(box.ItemIndex(), -1);
}

TEST(SkinComboBox, TheEditStyleReportsTypingAndKeepsTheSkinsHeight) {
  QWidget parent;
  // The parent is declared first, so the box is destroyed before it. In the other order the parent
  // would try to delete a child that lives on the stack.
  TspSkinComboBox box(&parent);
  box.SetSkinData(&Skin().Skin);
  box.SetItems({QStringLiteral("A4"), QStringLiteral("Letter")});
  ASSERT_NE(box.lineEdit(), nullptr);
  int changes = 0;
  box.OnChange = [&](QObject*) { ++changes; };
  QTest::keyClicks(box.lineEdit(), QStringLiteral("Le"));
  EXPECT_EQ(changes, 2);
  box.SetBounds(0, 0, 120, 40);
  // The height asked for was 40, but the skin's picture is one cell high and that decides. The
  // width of 120 is free.
  EXPECT_EQ(box.height(), FixtureSkin::kCell);
  EXPECT_EQ(box.ButtonRect().width(), FixtureSkin::kCell);
  EXPECT_TRUE(box.ItemRect().right() < box.ButtonRect().left());
  box.SetStyle(spcbFixedStyle);
  EXPECT_EQ(box.lineEdit(), nullptr);
}

TEST(SkinComboBox, AClickOnTheDropButtonOfTheEditStyleLeavesTheListOpen) {
  QWidget parent;
  TspSkinComboBox box(&parent);
  box.SetSkinData(&Skin().Skin);
  box.SetItems({QStringLiteral("Arial"), QStringLiteral("Courier")});
  box.SetBounds(0, 0, 120, 40);
  parent.show();
  const QPoint button = box.ButtonRect().center();
  // The list opens on the press, so the release still to come belongs to the same click and must
  // not be taken as a choice or a dismissal.
  QTest::mousePress(&box, Qt::LeftButton, {}, button);
  QWidget* list = box.view()->parentWidget();
  ASSERT_TRUE(list->isVisible());
  // The release of that press reaches the open list, off its rows.
  const QPointF at = list->mapFromGlobal(QPointF(box.mapToGlobal(button)));
  // The release is built by hand because it must go to the list and not to the box. The button's
  // centre is passed in the list's own coordinates and in global ones, so both describe the same
  // spot.
  QMouseEvent release(QEvent::MouseButtonRelease, at, box.mapToGlobal(QPointF(button)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(list, &release);
  EXPECT_TRUE(list->isVisible());
  box.hidePopup();
}

TEST(SkinMemo, LinesAndTextAreTheSameContent) {
  TspSkinMemo memo;
  int changes = 0;
  memo.OnChange = [&](QObject*) { ++changes; };
  memo.SetLines({QStringLiteral("ISO 200"), QStringLiteral("f/8")});
  EXPECT_EQ(memo.Text(), QStringLiteral("ISO 200\nf/8"));
  EXPECT_EQ(memo.Lines().size(), 2);
  // Only a lower bound is checked, so filling the memo may notify more than once.
  EXPECT_GE(changes, 1);
  memo.SetWordWrap(false);
  EXPECT_FALSE(memo.WordWrap());
}

TEST(SkinRichEdit, FindsLinksAndReportsAClickOnOne) {
  TspSkinRichEdit edit;
  edit.resize(400, 120);
  edit.SetReadOnly(true);
  const QString text = QStringLiteral("See https://example.org/help, or write to support@example.org.");
  edit.SetText(text);
  EXPECT_TRUE(edit.Links().isEmpty());  // only with AutoURLDetect
  // Detection is switched on after the text was set, so it has to scan what is already there.
  edit.SetAutoURLDetect(true);
  const QList<QPair<int, int>> links = edit.Links();
  // Each link is a start and a length. The first starts at 4 and is 24 long, the second starts at
  // 42 and is 19 long, so the comma and the full stop that follow them stay outside.
  ASSERT_EQ(links.size(), 2);
  EXPECT_EQ(text.mid(links[0].first, links[0].second), QStringLiteral("https://example.org/help"));
  EXPECT_EQ(text.mid(links[1].first, links[1].second), QStringLiteral("support@example.org"));

  QString clicked;
  edit.OnLinkClick = [&](QObject*, const QString& link, int start, int length) {
    clicked = link;
    EXPECT_EQ(start, links[0].first);
    EXPECT_EQ(length, links[0].second);
  };
  edit.show();
  QTextCursor cursor(edit.document());
  // Three characters in is well inside the link, so the point derived from it cannot fall on the
  // space before.
  cursor.setPosition(links[0].first + 3);
  const QPoint onLink = edit.cursorRect(cursor).center();
  // Mouse events of a scrolling text widget arrive at its viewport, and cursorRect gives its
  // result in viewport coordinates, so the point needs no conversion.
  QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::NoModifier, onLink);
  EXPECT_EQ(clicked, QStringLiteral("https://example.org/help"));
  EXPECT_EQ(edit.textCursor().selectedText(), clicked);
}

TEST(SkinRichEdit, AsksForTheHeightItsTextNeeds) {
  TspSkinRichEdit edit;
  edit.resize(200, 40);
  int requested = 0;
  edit.OnResizeRequest = [&](QObject*, const TRect& rect) { requested = rect.Height(); };
  edit.SetText(QStringLiteral("one line"));
  // The request must be raised during SetText itself, since the height is read straight after it.
  // Line heights depend on the font, so the two results are only compared with each other.
  const int oneLine = requested;
  EXPECT_GT(oneLine, 0);
  edit.SetText(QStringLiteral("one\ntwo\nthree\nfour"));
  EXPECT_GT(requested, oneLine);
}
