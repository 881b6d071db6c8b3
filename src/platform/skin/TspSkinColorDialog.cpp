/*
 * Runs the colour form modally, copying the properties in before and the results out after.
 */
#include "platform/skin/TspSkinColorDialog.h"

#include "platform/skin/TspSkinColorDialogForm.h"

TspSkinColorDialog::TspSkinColorDialog(QObject* owner) : TspSkinComponent(owner) {
  for (int i = 0; i < TspSkinColorDialogForm::kCustomCount; ++i) CustomColors << clWhite;
}

bool TspSkinColorDialog::Execute(QWidget* parent) {
  TspSkinColorDialogForm form(SkinData(), parent);
  if (!Title.isEmpty()) form.setWindowTitle(Title);
  form.SetCustomColors(CustomColors);
  form.SetColor(ToQColor(Color));
  if (OnShow) OnShow(&form);
  const bool accepted = form.exec() == QDialog::Accepted;
  // Custom colours are kept even after a cancel; Color changes only on acceptance.
  CustomColors = form.CustomColors();
  if (accepted) Color = FromQColor(form.Color());
  return accepted;
}
