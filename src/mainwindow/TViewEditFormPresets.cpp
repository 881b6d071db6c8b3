// Adjustment presets in the main window: the list of built-in and user presets, applying one, saving the sliders
// as a new user preset and deleting a user preset.
#include "mainwindow/TViewEditForm.h"

#include "controls/jix/TJIXRollout.h"
#include "dialogs/PresetName.h"
#include "dialogs/TFormMessageDlg.h"
#include "editing/ImageViewer.h"
#include "editing/KandraPresetCollection.h"
#include "editing/PaperFormatCollection.h"
#include "itemviews/OxbContainer.h"
#include "itemviews/OxbSelectedItems.h"
#include "itemviews/OxbStandardList.h"
#include "itemviews/layouts/OxbStackView.h"
#include "itemviews/layouts/PresetItem.h"
#include "itemviews/layouts/PresetItemView.h"
#include "mainwindow/PresetFileFormat.h"
#include "platform/skin/TspSkinButton.h"
#include "platform/skin/TspSkinScrollBar.h"
#include "platform/skin/TspSkinSlider.h"
#include "shell/VEKShell.h"

#include <QFile>
#include <QVBoxLayout>

namespace {

// The form's slider of each preset attribute, in the file's order.
TspSkinSlider* TViewEditForm::* const kPresetSliders[PresetFileFormat::ParameterCount] = {
    &TViewEditForm::slBlacks,     &TViewEditForm::slLight,      &TViewEditForm::slExposure,
    &TViewEditForm::slRecovery,   &TViewEditForm::slBrightness, &TViewEditForm::slContrast,
    &TViewEditForm::slRed,        &TViewEditForm::slGreen,      &TViewEditForm::slBlue,
    &TViewEditForm::slTemperature, &TViewEditForm::slTint,      &TViewEditForm::slSharpening,
    &TViewEditForm::slClarity,    &TViewEditForm::slVibrance,   &TViewEditForm::slSaturation,
    &TViewEditForm::slAmount,     &TViewEditForm::slFeather,    &TViewEditForm::slMidpoint,
    &TViewEditForm::slRoundness,
};

}  // namespace

void TViewEditForm::BuildPresetList() {
  if (!roPresets) return;
  auto* column = qobject_cast<QVBoxLayout*>(roPresets->layout());
  if (!column) {
    column = new QVBoxLayout(roPresets);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(4);
  }
  oxbPresetsContainer = new OxbContainer(roPresets);
  oxbPresetsContainer->setObjectName(QStringLiteral("oxbPresetsContainer"));
  oxbPresetsContainer->setMinimumHeight(5 * 23 + 10);
  oxbsvPresets = new OxbStackView(this);
  oxbsvPresets->setObjectName(QStringLiteral("oxbsvPresets"));
  oxbsvPresets->SetSkinDataName(QStringLiteral("KaCollections"));
  oxbsvPresets->BeginUpdate();
  oxbsvPresets->SetItemHeight(23);
  oxbsvPresets->SetLineSpacing(0);
  oxbsvPresets->SetItemsOffsets({5, 5, 5, 5});
  // The delete button of a user preset shows on the row under the pointer; without the hovered state it was
  // never drawn, though a click on its empty place still deleted the preset.
  oxbsvPresets->SetAllowActivatedItemState(true);
  oxbsvPresets->EndUpdate();
  oxbPresetsCollection = new OxbStandardListCollection(this);
  oxbPresetsCollection->setObjectName(QStringLiteral("oxbPresetsCollection"));
  oxbPresetsCollection->AllowItemsDestroying = true;
  oxbPresetItemView = new PresetItemView(this);
  oxbPresetItemView->setObjectName(QStringLiteral("oxbPresetItemView"));
  oxbPresetItemView->SetSkinPrefix(QStringLiteral("Presets"));
  oxbPresetItemView->SetSkinDataName(QStringLiteral("KaCollections"));
  oxbPresetsContainer->SetView(oxbsvPresets);
  oxbPresetsContainer->SetItemView(oxbPresetItemView);
  oxbPresetsContainer->SetCollection(oxbPresetsCollection);
  // Shared with the collection: clearing the collection's selection when a slider moves by hand then clears what
  // the list shows as chosen, so the focus change that follows finds no preset to apply again.
  oxbsvPresets->GetSelectedItems()->SetGlobal(true);
  oxbsvPresets->GetSelectedItems()->SetMultiSelect(false);
  sbSavePreset = new TspSkinButton(roPresets);
  sbSavePreset->setObjectName(QStringLiteral("sbSavePreset"));
  sbSavePreset->SetCaption(EditingCaption("Save Adjustments as Preset"));
  column->addWidget(oxbPresetsContainer, 1);
  column->addWidget(sbSavePreset);
}

void TViewEditForm::WirePresetHandlers() {
  if (oxbsvPresets)
    oxbsvPresets->OnSelectionChange = [this](QObject* s, OxbEventDescription* d) { oxbsvPresetsSelectionChange(s, d); };
  if (oxbPresetItemView) oxbPresetItemView->OnDelete = [this](QObject* s, OxbItem* i) { oxbPresetItemViewDelete(s, i); };
  if (sbSavePreset) sbSavePreset->OnClick = [this](QObject* s) { sbSavePresetClick(s); };
}

void TViewEditForm::OnFilteredPresetsChanged(Presets::PresetCollection*) {}

void TViewEditForm::OnPresetsChanged(Presets::PresetCollection* collection) {
  if (collection && collection == FPaperFormats.get()) {
    FillPaperFormats();
    return;
  }
  if (!collection || collection != FPresets.get() || !oxbPresetsCollection) return;
  oxbPresetsCollection->BeginUpdate();
  oxbPresetsCollection->Clear();
  for (const PresetFileFormat::ListEntry& entry : PresetFileFormat::ListOrder(*FPresets)) {
    auto* item = new PresetItem(entry.caption);
    item->SetIsSystem(entry.isSystem);
    oxbPresetsCollection->Add(item);
  }
  oxbPresetsCollection->EndUpdate();
  if (sbSavePreset)
    sbSavePreset->setEnabled(PresetFileFormat::SaveEnabled(oxbPresetsCollection->GetCount(), sbSavePreset->isEnabled()));
}

bool TViewEditForm::WritePresetFile(const QString& name) {
  PresetFileFormat::Values values{};
  for (int i = 0; i < PresetFileFormat::ParameterCount; ++i) {
    const TspSkinSlider* slider = this->*kPresetSliders[i];
    values[i] = slider ? slider->Value() : 0;
  }
  return PresetFileFormat::Write(FUserPresetsDir + name + QStringLiteral(".xml"), name, values);
}

void TViewEditForm::ApplyPreset(const QString& path) {
  const std::optional<PresetFileFormat::Values> values = PresetFileFormat::Read(path);
  if (!values) return;
  FSlidersFromEditor = false;
  if (frameImageViewer) frameImageViewer->StartChangingParamsGroup();
  FApplyingPreset = true;
  for (int i = 0; i < PresetFileFormat::ParameterCount; ++i)
    if (TspSkinSlider* slider = this->*kPresetSliders[i]) slider->SetValue((*values)[i]);
  FApplyingPreset = false;
  if (frameImageViewer) frameImageViewer->FinishChangingParamsGroup();
}

void TViewEditForm::DeletePreset(const QString& path) {
  if (!FPresets) return;
  const int index = FPresets->IndexOf(path, false);
  if (index >= 0) FPresets->Delete(index, false);
  if (sbSavePreset && oxbPresetsCollection && oxbPresetsCollection->GetCount() < PresetFileFormat::MaxListed)
    sbSavePreset->setEnabled(true);
}

QString TViewEditForm::GetLanguageCode(const QString& languageName) {
  return PresetFileFormat::GetLanguageCode(languageName);
}

void TViewEditForm::sbSavePresetClick(QObject*) {
  if (!frmPresetName || !FPresets || !oxbPresetsCollection) return;
  if (oxbPresetsContainer) {
    const QPoint topRight = oxbPresetsContainer->mapToGlobal(QPoint(oxbPresetsContainer->width(), 0));
    frmPresetName->move(topRight.x() - frmPresetName->width(), topRight.y() - 20);
  }
  const int result = FShowPresetNameDialog ? FShowPresetNameDialog(*frmPresetName) : frmPresetName->exec();
  if (result != QDialog::Accepted) return;
  const QString name = frmPresetName->GetPresetName();
  if (name.isEmpty()) return;
  for (int i = 0; i < oxbPresetsCollection->GetCount(); ++i) {
    const auto* item = static_cast<OxbStandardListItem*>(oxbPresetsCollection->GetItem(i));
    if (item && item->Caption() == name) {
      ShowMessageDlgEx(Text(QStringLiteral("IDS_83")), mtError, Buttons({mbOK}));
      return;
    }
  }
  // A file of that name that the list does not show (another letter case, or a preset without a name) is not
  // replaced either.
  const QString path = FUserPresetsDir + name + QStringLiteral(".xml");
  if (VEKUTILS::FileExists(path) != 0 || FPresets->IndexOf(path, false) >= 0) {
    ShowMessageDlgEx(Text(QStringLiteral("IDS_83")), mtError, Buttons({mbOK}));
    return;
  }
  // A full disk, a folder the user may not write to, or a name longer than a file name may be: the preset would
  // simply not appear, and the user would think the click had been missed.
  if (!WritePresetFile(name)) {
    ShowMessageDlgEx(Text(QStringLiteral("PresetNotSaved")), mtError, Buttons({mbOK}));
    return;
  }
  FPresets->Add(path);
  if (!oxbsvPresets) return;
  int added = -1;
  for (int i = 0; i < oxbPresetsCollection->GetCount() && added < 0; ++i)
    if (PresetPathOfItem(oxbPresetsCollection->GetItem(i)) == path) added = i;
  if (added < 0) return;
  OxbSelectedItems* selection = oxbsvPresets->GetSelectedItems();
  selection->Clear();
  selection->Select(added);
  if (oxbPresetsContainer && oxbPresetsContainer->VerticalScrollBar()) {
    TspSkinScrollBar* bar = oxbPresetsContainer->VerticalScrollBar();
    bar->SetPosition(bar->Max() - bar->PageSize());
  }
}

void TViewEditForm::oxbsvPresetsSelectionChange(QObject*, OxbEventDescription*) {
  if (!oxbsvPresets || !FPresets) return;
  OxbSelectedItems* selection = oxbsvPresets->GetSelectedItems();
  if (selection->GetCount() <= 0) return;
  const auto* item = static_cast<OxbStandardListItem*>(selection->GetItem(0));
  const QString path = PresetPathOfItem(item);
  if (!path.isEmpty()) ApplyPreset(path);
}

// The preset behind a list item: the list is built in the collection's order, "Original" moved to the front, so
// the item's place leads to its preset whatever names other presets carry.
QString TViewEditForm::PresetPathOfItem(const OxbItem* item) const {
  if (!item || !FPresets) return {};
  const int position = item->GetIndex();
  const QList<PresetFileFormat::ListEntry> list = PresetFileFormat::ListOrder(*FPresets);
  if (position < 0 || position >= list.size()) return {};
  const auto* listed = static_cast<const OxbStandardListItem*>(item);
  if (list[position].caption != listed->Caption()) return {};
  const Presets::Preset* preset = FPresets->GetPreset(list[position].presetIndex);
  return preset ? preset->GetPath() : QString();
}

void TViewEditForm::oxbPresetItemViewDelete(QObject*, OxbItem* Item) {
  auto* item = dynamic_cast<PresetItem*>(Item);
  if (!item || item->GetIsSystem() || !FPresets) return;
  TspSkinScrollBar* bar = oxbPresetsContainer ? oxbPresetsContainer->VerticalScrollBar() : nullptr;
  const int position = bar ? bar->Position() : 0;
  const QString path = PresetPathOfItem(item);
  // Only the user's own preset files are ever deleted; the built-in ones stay whatever the list shows.
  if (path.isEmpty() || !PresetFileFormat::IsInFolder(path, FUserPresetsDir)) return;
  // The file goes first: a preset whose file stays (a write-protected folder) would be back at the next start,
  // so it stays listed and the user hears why.
  if (VEKUTILS::FileExists(path) == 1 && !QFile::remove(path)) {
    ShowMessageDlgEx(Text(QStringLiteral("PresetNotDeleted")), mtError, Buttons({mbOK}));
    return;
  }
  DeletePreset(path);
  if (bar) bar->SetPosition(position);
}
