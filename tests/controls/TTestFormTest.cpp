/*
 * Drives the skin test form without a user: a test picks a control by its screen position, reads
 * the form's edits, and presses the form's buttons by calling their click methods. The fixture
 * collects messages in a list, and a test supplies the skin file's name through a callback. The
 * skin is shared by the form and the tests, so a failed load would show in its entry count.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "controls/jix/TTestForm.h"
#include "controls/skindata/ControlSkinDataTypes.h"
#include "platform/skin/TspSkinButton.h"
#include "platform/skin/TspSkinCustomEdit.h"
#include "platform/skin/TspSkinData.h"
#include "platform/skin/TspSkinPanel.h"
#include "platform/skin/TspSkinStdLabel.h"

namespace {

// Member order matters: the form is declared after the skin it was given and the skin after its
// type table, so each is destroyed before what it points to.
struct Fixture {
  Fixture() {
    RegisterControlSkinDataTypes(types);
    skin.SetTypeTable(&types);
    EXPECT_TRUE(skin.LoadFromFile(":/fixtureskin/skin.ini"));
    form = std::make_unique<TTestForm>(&skin);
    form->ShowMessage = [this](QWidget*, const QString& text) { messages << text; };
    window.setGeometry(100, 100, 300, 200);
    panel = new TspSkinPanel(&window);
    panel->setGeometry(0, 0, 300, 100);
    label = new TspSkinStdLabel(panel);
    label->setObjectName("lbTitle");
    label->setGeometry(10, 10, 100, 20);
    plain = new QPushButton("Plain", &window);
    plain->setGeometry(0, 120, 100, 30);
    window.show();
  }
  QPoint Global(QWidget* w, QPoint at) const { return w->mapToGlobal(at); }

  TspSkinDataTypeTable types;
  TspSkinData skin;
  std::unique_ptr<TTestForm> form;
  QStringList messages;
  QWidget window;
  TspSkinPanel* panel;
  TspSkinStdLabel* label;
  QPushButton* plain;
};

}  // namespace

TEST(TTestForm, PicksTheSkinnedLabelInsideAPanelAndChangesItsEntry) {
  Fixture f;
  // The point lies on both the label and the panel beneath it, and the pick must return the inner
  // one.
  f.form->PickAt(f.Global(f.label, QPoint(5, 5)));
  EXPECT_EQ(f.form->PickedControl(), f.label);
  EXPECT_EQ(f.form->edControlClassName->Text(), "TspSkinStdLabel");
  EXPECT_EQ(f.form->edControlName->Text(), "lbTitle");
  EXPECT_EQ(f.form->edSkinDataName->Text(), "stdlabel");
  EXPECT_TRUE(f.form->btnChange->isEnabled());
  f.form->edSkinDataName->SetText("panel");
  // The click writes the edit's text to the picked control as its new skin entry name.
  f.form->btnChangeClick();
  EXPECT_EQ(f.label->SkinDataName(), "panel");
  EXPECT_TRUE(f.messages.isEmpty());
}

TEST(TTestForm, APlainControlGivesTheMessageAndNoChange) {
  Fixture f;
  f.form->PickAt(f.Global(f.plain, QPoint(5, 5)));
  EXPECT_EQ(f.form->PickedControl(), f.plain);
  EXPECT_EQ(f.form->edSkinDataName->Text(), "");
  EXPECT_FALSE(f.form->btnChange->isEnabled());
  EXPECT_EQ(f.messages, QStringList({TTestForm::kNoSkinDataNameMessage}));
}

TEST(TTestForm, AGarbageSkinFileGivesAMessageAndKeepsTheSkin) {
  Fixture f;
  QTemporaryDir dir;
  const QString garbage = dir.filePath("garbage.ini");
  QFile file(garbage);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The length is given because the data starts with a zero byte, which would otherwise end the
  // string at once.
  file.write(QByteArray("\x00\xff[[[not a skin\n=\n", 17));
  // Closing flushes the buffered bytes, so the form reads the full file.
  file.close();
  const size_t entries = f.skin.CtrlList().size();
  f.form->ChooseSkinFile = [&](QWidget*) { return garbage; };
  f.form->btnChangeSkinClick();
  EXPECT_EQ(f.messages.size(), 1);
  EXPECT_EQ(f.skin.CtrlList().size(), entries);
  EXPECT_FALSE(f.form->LoadSkinFile(dir.filePath("missing.ini")));
  EXPECT_EQ(f.messages.size(), 2);

  f.form->ChooseSkinFile = [](QWidget*) { return QStringLiteral(":/fixtureskin/skin.ini"); };
  f.form->btnChangeSkinClick();
  // Still two messages: a successful load adds none.
  EXPECT_EQ(f.messages.size(), 2);
}
