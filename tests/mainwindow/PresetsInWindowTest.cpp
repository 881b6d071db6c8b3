// Presets in the main window: the list, applying, saving and deleting, on the real engine and real preset files.

#include "SavingFormHost.h"
#include "dialogs/PresetName.h"
#include "itemviews/OxbContainer.h"
#include "itemviews/OxbSelectedItems.h"
#include "itemviews/OxbStandardList.h"
#include "itemviews/layouts/OxbStackView.h"
#include "itemviews/layouts/PresetItem.h"
#include "mainwindow/PresetFileFormat.h"
#include "platform/skin/TspSkinButton.h"
#include "platform/skin/TspSkinEdit.h"
#include "platform/skin/TspSkinSlider.h"

#include <QFile>
#include <QFileInfo>
#include <QLayout>
#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

void WritePreset(const QString& path, const QString& name, int filter, const QString& parameters) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(QStringLiteral("<Preset preset_name=\"%1\" preset_filter=\"%2\"><Parameters %3/></Preset>")
                 .arg(name)
                 .arg(filter)
                 .arg(parameters)
                 .toUtf8());
}

// Built-in presets beside the program and one user preset that carries a built-in preset's name.
void PrepareProgram(const QString& root) {
  WritePreset(root + "SystemPresets/Antique.xml", "Antique", -1, "exposure=\"5\" contrast=\"12abc\"");
  WritePreset(root + "SystemPresets/Original.xml", "Original", -1, "");
  WritePreset(root + "SystemPresets/Zeta.xml", "Zeta", -1, "blur=\"40\"");
  WritePreset(root + "data/MORVANE/VEKKandra/Presets/Antique.xml", "Antique", 0, "brightness=\"-20\"");
}

QStringList Captions(const TViewEditForm& form) {
  QStringList captions;
  for (int i = 0; i < form.oxbPresetsCollection->GetCount(); ++i)
    captions << static_cast<OxbStandardListItem*>(form.oxbPresetsCollection->GetItem(i))->Caption();
  return captions;
}

PresetItem* ItemAt(const TViewEditForm& form, int index) {
  return dynamic_cast<PresetItem*>(form.oxbPresetsCollection->GetItem(index));
}

// The preset-name dialog of the program, answered with a name.
struct PresetNameDialog {
  PresetNameDialog() : previous(frmPresetName) { frmPresetName = &dialog; }
  ~PresetNameDialog() { frmPresetName = previous; }
  void AnswerWith(TViewEditForm& form, const QString& name) {
    form.FShowPresetNameDialog = [name](TfrmPresetName& d) {
      d.ePresetName->SetText(name);
      d.btnOkClick();
      return d.result();
    };
  }
  TfrmPresetName dialog;
  TfrmPresetName* previous;
};

}  // namespace

TEST(PresetsInWindow, OriginalFirstBuiltInsMarkedAndApplyingIsOneStep) {
  SavingFormHost host(PrepareProgram);
  TViewEditForm& form = *host.form;
  EXPECT_EQ(Captions(form), QStringList({"Original", "Antique", "Zeta", "Antique"}));
  EXPECT_TRUE(ItemAt(form, 0)->GetIsSystem());
  EXPECT_FALSE(ItemAt(form, 3)->GetIsSystem());

  host.Open(host.Picture("a.png"));
  form.slBrightness->SetValue(30);
  const int depth = form.frameImageViewer->GetUndoDepth();
  form.oxbsvPresets->GetSelectedItems()->Select(1);  // the built-in Antique
  host.Flush();
  EXPECT_EQ(form.slExposure->Value(), 5);
  EXPECT_EQ(form.slContrast->Value(), 12);
  EXPECT_EQ(form.slBrightness->Value(), 0);  // missing in the file
  EXPECT_EQ(form.frameImageViewer->GetUndoDepth(), depth + 1);

  form.oxbsvPresets->GetSelectedItems()->Clear();
  form.oxbsvPresets->GetSelectedItems()->Select(3);  // the user's preset of the same name is its own
  EXPECT_EQ(form.slBrightness->Value(), -20);
  EXPECT_EQ(form.slExposure->Value(), 0);
}

// A preset is applied when it is chosen, and only then: neither a slider moved by hand afterwards nor the next
// picture's sliders being loaded may apply it again.
TEST(PresetsInWindow, AChosenPresetIsNotAppliedAgainByLaterSliderChanges) {
  SavingFormHost host(PrepareProgram);
  TViewEditForm& form = *host.form;
  host.Open(host.Picture("a.png"));
  // Chosen as a click chooses it: focused, then selected. The built-in Antique: exposure 5.
  form.oxbsvPresets->GetSelectedItems()->SetFocusedItemIndex(1);
  form.oxbsvPresets->GetSelectedItems()->Select(1);
  host.Flush();
  ASSERT_EQ(form.slExposure->Value(), 5);
  const int depth = form.frameImageViewer->GetUndoDepth();

  form.slExposure->SetValue(9);
  host.Flush();
  EXPECT_EQ(form.slExposure->Value(), 9);
  EXPECT_EQ(form.frameImageViewer->GetUndoDepth(), depth + 1);
  EXPECT_EQ(form.oxbsvPresets->GetSelectedItems()->GetCount(), 0);

  host.answers = {mrNotSave};
  host.Open(host.Picture("b.png"));
  EXPECT_EQ(form.frameImageViewer->GetFileName(), host.pictures + "b.png");
  EXPECT_EQ(form.slExposure->Value(), 0);
  EXPECT_EQ(form.frameImageViewer->GetUndoDepth(), 0);
  EXPECT_FALSE(form.IsCurrentEdited());
}

TEST(PresetsInWindow, TheRolloutHoldsTheListAndTheSaveButtonWithoutOverlap) {
  SavingFormHost host(PrepareProgram);
  TViewEditForm& form = *host.form;
  form.roPresets->layout()->setGeometry(form.roPresets->rect());
  const QRect list = form.oxbPresetsContainer->geometry();
  const QRect button = form.sbSavePreset->geometry();
  EXPECT_GE(list.height(), 5 * 23);
  EXPECT_GT(button.height(), 0);
  EXPECT_GE(button.top(), list.bottom());
  EXPECT_LE(button.bottom(), form.roPresets->RealHeight());
}

TEST(PresetsInWindow, SavingWritesTheSlidersAndRefusesATakenName) {
  SavingFormHost host(PrepareProgram);
  TViewEditForm& form = *host.form;
  host.Open(host.Picture("a.png"));
  PresetNameDialog names;
  form.slBrightness->SetValue(25);
  form.slSharpening->SetValue(7);
  names.AnswerWith(form, "Mine");
  form.sbSavePresetClick();
  const QString file = form.FUserPresetsDir + "Mine.xml";
  const auto values = PresetFileFormat::Read(file);
  ASSERT_TRUE(values.has_value());
  EXPECT_EQ((*values)[4], 25);   // brightness
  EXPECT_EQ((*values)[11], 7);   // "blur" carries the sharpening slider
  EXPECT_EQ(Captions(form).last(), "Mine");
  OxbSelectedItems* selection = form.oxbsvPresets->GetSelectedItems();
  ASSERT_EQ(selection->GetCount(), 1);
  EXPECT_EQ(selection->GetItemIndex(0), 4);

  const QByteArray written = [&] {
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  form.slBrightness->SetValue(-60);
  for (const char* taken : {"Mine", "Zeta"}) {
    names.AnswerWith(form, taken);
    form.sbSavePresetClick();
  }
  EXPECT_EQ(host.questions, QStringList({form.Text("IDS_83"), form.Text("IDS_83")}));
  QFile again(file);
  again.open(QIODevice::ReadOnly);
  EXPECT_EQ(again.readAll(), written);
  EXPECT_EQ(form.oxbPresetsCollection->GetCount(), 5);
}

TEST(PresetsInWindow, DeletingRemovesOnlyTheUsersOwnFile) {
  SavingFormHost host(PrepareProgram);
  TViewEditForm& form = *host.form;
  const QString builtIn = host.folder.path() + "/SystemPresets/Antique.xml";
  const QString own = form.FUserPresetsDir + "Antique.xml";
  form.oxbPresetItemViewDelete(nullptr, ItemAt(form, 1));  // a built-in: never
  EXPECT_TRUE(QFileInfo::exists(builtIn));
  form.oxbPresetItemViewDelete(nullptr, ItemAt(form, 3));
  EXPECT_FALSE(QFileInfo::exists(own));
  EXPECT_TRUE(QFileInfo::exists(builtIn));
  EXPECT_EQ(Captions(form), QStringList({"Original", "Antique", "Zeta"}));
}

TEST(PresetsInWindow, TheRowUnderThePointerShowsItsState) {
  SavingFormHost host(PrepareProgram);
  TViewEditForm& form = *host.form;
  host.Open(host.Picture("a.png"));
  form.roPresets->layout()->setGeometry(form.roPresets->rect());
  OxbStackView& view = *form.oxbsvPresets;
  const TRect own = view.GetItemRect(3);
  ASSERT_FALSE(own.IsEmpty());
  const QPointF at(own.CenterPoint().X, own.CenterPoint().Y);
  QMouseEvent move(QEvent::MouseMove, at, form.oxbPresetsContainer->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(form.oxbPresetsContainer, &move);
  // The user's own preset under the pointer is the one whose delete button the painter draws.
  EXPECT_TRUE(view.GetItemState(3, own) & osActivated);
  EXPECT_FALSE(view.GetItemState(1, view.GetItemRect(1)) & osActivated);
}

TEST(PresetsInWindow, FifteenListedPresetsDisableSaving) {
  SavingFormHost host([](const QString& root) {
    PrepareProgram(root);
    for (int i = 0; i < 10; ++i)
      WritePreset(root + QStringLiteral("data/MORVANE/VEKKandra/Presets/User%1.xml").arg(i),
                  QStringLiteral("User%1").arg(i), 0, "");
  });
  TViewEditForm& form = *host.form;
  ASSERT_EQ(form.oxbPresetsCollection->GetCount(), 14);
  EXPECT_TRUE(form.sbSavePreset->isEnabled());
  host.Open(host.Picture("a.png"));
  PresetNameDialog names;
  names.AnswerWith(form, "Fifteenth");
  form.sbSavePresetClick();
  EXPECT_EQ(form.oxbPresetsCollection->GetCount(), 15);
  EXPECT_FALSE(form.sbSavePreset->isEnabled());
  form.oxbPresetItemViewDelete(nullptr, ItemAt(form, 14));
  EXPECT_EQ(form.oxbPresetsCollection->GetCount(), 14);
  EXPECT_TRUE(form.sbSavePreset->isEnabled());
}
