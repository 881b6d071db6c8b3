#include "mainwindow/TViewEditForm.h"

void TViewEditForm::BuildPresetList() {}
void TViewEditForm::OnFilteredPresetsChanged(Presets::PresetCollection*) {}
void TViewEditForm::OnPresetsChanged(Presets::PresetCollection*) {}
