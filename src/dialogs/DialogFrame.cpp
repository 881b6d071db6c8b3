/*
 * Gives a dialog its font, skin form and shadow in one call and returns the last two as plain
 * pointers, so that the caller can go on adjusting them.
 */
#include "dialogs/DialogFrame.h"

#include <QDialog>
#include <QFont>

#include "controls/TJIXFormShadow.h"
#include "platform/skin/TspDynamicSkinForm.h"

DialogFrame DialogFrame::Build(QDialog* dialog, TspSkinData* skin) {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  dialog->setFont(font);
  auto* skinForm = new TspDynamicSkinForm(dialog);
  skinForm->SetBorderIcons(0);
  skinForm->SetSizeable(false);
  skinForm->SetSkinData(skin);
  auto* shadow = new TJIXFormShadow(dialog);
  shadow->SetSkinDataName(QStringLiteral("FormNoShadow"));
  shadow->SetAlpha(255);
  shadow->SetSkinData(skin);
  return {skinForm, shadow};
}
