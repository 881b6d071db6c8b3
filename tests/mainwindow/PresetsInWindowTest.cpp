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

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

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
  form.roPresets->layout()->setGeometry(form.roPresets->contentsRect());  // as the layout places them itself
  const QRect list = form.oxbPresetsContainer->geometry();
  const QRect button = form.sbSavePreset->geometry();
  EXPECT_GE(list.height(), 5 * 23);
  EXPECT_GT(button.height(), 0);
  EXPECT_GE(button.top(), list.bottom());
  EXPECT_LE(button.bottom(), form.roPresets->RealHeight());
  // The list starts right under the caption strip, as the adjustment rollouts' controls do, not a strip lower.
  EXPECT_LE(list.top() - form.roPresets->contentsRect().top(), 10);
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
  form.roPresets->layout()->setGeometry(form.roPresets->contentsRect());  // as the layout places them itself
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

// A preset file that cannot be written leaves the list as it was, and the user is told so instead of seeing the
// click come to nothing.
TEST(PresetsInWindow, APresetThatCannotBeWrittenIsReported) {
  SavingFormHost host(PrepareProgram);
  TViewEditForm& form = *host.form;
  host.Open(host.Picture("a.png"));
  PresetNameDialog names;
  // One hundred letters the dialog accepts, but three bytes each: longer than any file name may be.
  const QString tooLong(100, QChar(0x65E5));
  names.AnswerWith(form, tooLong);
  const QStringList before = Captions(form);
  form.sbSavePresetClick();
  EXPECT_EQ(host.questions, QStringList({form.Text("PresetNotSaved")}));
  EXPECT_EQ(Captions(form), before);

  // Letters of other scripts within a file name's length are saved as any other name.
  host.questions.clear();
  names.AnswerWith(form, QString(60, QChar(0x65E5)));
  form.sbSavePresetClick();
  EXPECT_TRUE(host.questions.isEmpty());
  EXPECT_EQ(Captions(form).last(), QString(60, QChar(0x65E5)));
}

// A preset file that stays where it is whatever its folder's rights: the folder is closed to writing, and for a user
// whom that does not stop the file is marked unchangeable where the file system allows it.
class UndeletableFile {
 public:
  explicit UndeletableFile(const QString& path) : m_path(path), m_folder(QFileInfo(path).path()) {
    QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::ExeOwner);
    if (!Deletable()) return;
    QFile::setPermissions(m_folder, kOpen);
    SetImmutable(true);
  }
  ~UndeletableFile() {
    SetImmutable(false);
    QFile::setPermissions(m_folder, kOpen);
  }
  bool Holds() const { return !Deletable(); }

 private:
  static constexpr QFile::Permissions kOpen = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
  bool Deletable() const {
    QFile probe(m_folder + "/probe");
    const bool made = probe.open(QIODevice::WriteOnly);
    if (made) probe.remove();
    return made && !m_immutable;
  }
  void SetImmutable(bool on) {
    if (on == m_immutable) return;
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY);
    if (fd < 0) return;
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
      if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0) m_immutable = on;
    }
    ::close(fd);
  }
  QString m_path, m_folder;
  bool m_immutable = false;
};

// A preset whose file stays in its folder would be listed again at the next start: it stays listed now.
TEST(PresetsInWindow, APresetWhoseFileCannotBeRemovedStaysListed) {
  SavingFormHost host(PrepareProgram);
  TViewEditForm& form = *host.form;
  const QString own = form.FUserPresetsDir + "Antique.xml";
  {
    const UndeletableFile undeletable(own);
    if (!undeletable.Holds()) GTEST_SKIP() << "no way to keep a file from this user here";
    form.oxbPresetItemViewDelete(nullptr, ItemAt(form, 3));
  }
  EXPECT_TRUE(QFileInfo::exists(own));
  EXPECT_EQ(host.questions, QStringList({form.Text("PresetNotDeleted")}));
  EXPECT_EQ(Captions(form), QStringList({"Original", "Antique", "Zeta", "Antique"}));
}
