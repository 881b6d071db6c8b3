/*
 * Drives the preset name dialog by filling its edit field and calling its OK handler, then reads
 * the dialog's result and the name it kept. A refused name may raise a message box, which an
 * answerer confirms at once. An accepted name ends the dialog with mrOk and is what GetPresetName
 * returns from then on, even after a later cancel.
 */
#include "dialogs/TFormMessageDlg.h"
#include "dialogs/PresetName.h"
#include "platform/skin/TspSkinButton.h"
#include "platform/skin/TspSkinEdit.h"

#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {

TEST(PresetNameTest, NamesNoPresetFileCouldCarryAreRefusedWithAMessage) {
  const struct {
    QString name;
    bool accepted;
    bool message;
  } cases[] = {
      {"Portrait", true, false},
      {"Warm_Sunset-2", true, false},
      {"", false, false},  // stays open silently
      {"two words", false, true},
      {"name.", false, true},
      {"..", false, true},
      {"a/b", false, true},
      {"a\\b", false, true},
      {"what?", false, true},
      {"x|y", false, true},
      {"CON", false, true},
      {"com1", false, true},
      {"tab\tname", false, true},
  };
  for (const auto& c : cases) {
    TfrmPresetName form;
    QStringList messages;
    ScopedMessageDlgAnswerer answerer([&](TFormMessageDlg& box) {
      messages.append(box.MessageText());
      EXPECT_EQ(box.Kind(), mtInformation);
      EXPECT_EQ(box.ButtonList().size(), 1u);
      return mrOk;
    });
    form.ePresetName->setText(c.name);
    form.btnOkClick();
    // A result of 0 means that the dialog has not been closed and waits for another name.
    EXPECT_EQ(form.result(), c.accepted ? int(mrOk) : 0) << c.name.toStdString();
    EXPECT_EQ(form.GetPresetName(), c.accepted ? c.name : QString()) << c.name.toStdString();
    EXPECT_EQ(messages.size(), c.message ? 1 : 0) << c.name.toStdString();
    if (c.message) {
      // value(0) gives an empty string when no message was recorded, so a missing message fails
      // the comparison without indexing past the end.
      EXPECT_EQ(messages.value(0), "Your preset name contains invalid characters. Please enter another preset name.");
    }
    EXPECT_EQ(form.ePresetName->text(), c.name) << "the text stays for another try";
  }
}

TEST(PresetNameTest, AHundredCharactersFitAndNoMore) {
  TfrmPresetName form;
  // 34 times three characters make 102, which are cut to exactly 100. The added x is the 101st
  // character, and the field has to drop it.
  const QString hundred = QString("ab3").repeated(34).left(100);
  form.ePresetName->setText(hundred + "x");
  EXPECT_EQ(form.ePresetName->text(), hundred);
  form.btnOkClick();
  EXPECT_EQ(form.GetPresetName(), hundred);
}

TEST(PresetNameTest, CancelClosesWithCancelAndKeepsTheLastName) {
  TfrmPresetName form;
  form.ePresetName->setText("Kept");
  form.btnOkClick();
  form.show();
  form.ePresetName->setText("Other");
  form.btnCancel->click();
  EXPECT_EQ(form.result(), int(mrCancel));
  // The name changes on OK only; "Other" was typed but not confirmed.
  EXPECT_EQ(form.GetPresetName(), "Kept");
}

}  // namespace
