/*
 * Asks the user for a preset name and lets the dialog close with OK only when a file can carry
 * that name. The Ok button runs the check itself and calls accept on success, while Cancel, Esc
 * and the window's close end with mrCancel. The accepted name is kept apart from the edit's text,
 * and a cancelled run leaves it as it was, so a caller must look at the dialog's result before
 * using the name.
 */
#include "dialogs/PresetName.h"

#include "controls/TSkinData.h"
#include "dialogs/TFormMessageDlg.h"
#include "platform/i18n/TsiLang.h"
#include "platform/skin/TspDynamicSkinForm.h"
#include "platform/skin/TspSkinButton.h"
#include "platform/skin/TspSkinEdit.h"
#include "shell/TLanguageData.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TfrmPresetName* frmPresetName = nullptr;

namespace {

TspSkinData* GlobalSkin() { return SkinData ? SkinData->GlobalSkinData : nullptr; }

// Compares the whole name without regard to case: "com1" and "LPT9" are reserved, "COM0" and
// "COM10" are not. Names with an extension need no test here because IsValidPresetName refuses the
// point.
bool IsReservedDeviceName(const QString& name) {
  static const QStringList reserved = {"CON", "PRN", "AUX", "NUL"};
  const QString upper = name.toUpper();
  if (reserved.contains(upper)) return true;
  return upper.size() == 4 && (upper.startsWith(QLatin1String("COM")) || upper.startsWith(QLatin1String("LPT"))) &&
         upper.at(3) >= QLatin1Char('1') && upper.at(3) <= QLatin1Char('9');
}

}  // namespace

QHash<QString, QString> TfrmPresetName::EnglishTexts() {
  return {{"IDS_0", "Your preset name contains invalid characters. Please enter another preset name."},
          {"Caption", "Preset Name"},
          {"btnOk.Caption", "Ok"},
          {"btnCancel.Caption", "Cancel"}};
}

TfrmPresetName::TfrmPresetName(QWidget* owner)
    : QDialog(owner),
      DynamicSkinForm(new TspDynamicSkinForm(this)),
      ePresetName(new TspSkinEdit(this)),
      btnOk(new TspSkinButton(this)),
      btnCancel(new TspSkinButton(this)),
      siLang1(new TsiLang(QStringLiteral("TfrmPresetName"), EnglishTexts(),
                          LanguageData ? LanguageData->LangDispatcher : nullptr, this)) {
  setObjectName(QStringLiteral("frmPresetName"));
  DynamicSkinForm->SetBorderIcons(0);
  DynamicSkinForm->SetSizeable(false);
  DynamicSkinForm->SetSkinData(GlobalSkin());
  ePresetName->setObjectName(QStringLiteral("ePresetName"));
  ePresetName->SetMaxLength(kMaxLength);
  ePresetName->SetSkinData(GlobalSkin());
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  for (TspSkinButton* button : {btnOk, btnCancel}) {
    button->SetSkinData(GlobalSkin());
    button->SetUseSkinSize(false);
    button->setFixedSize(80, 23);
  }
  btnOk->setDefault(true);
  btnCancel->SetCancel(true);
  btnCancel->ModalResult = mrCancel;
  // Ok gets a handler and no ModalResult, so that a refused name can keep the dialog open.
  btnOk->OnClick = [this](QObject*) { btnOkClick(); };
  const auto applyTexts = [this] {
    setWindowTitle(siLang1->GetTextOrDefault("Caption"));
    btnOk->SetCaption(siLang1->GetTextOrDefault("btnOk.Caption"));
    btnCancel->SetCaption(siLang1->GetTextOrDefault("btnCancel.Caption"));
  };
  // The signal reports only later changes of language, so the first captions are set by a direct
  // call.
  applyTexts();
  connect(siLang1, &TsiLang::ChangeLanguage, this, applyTexts);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ePresetName);
  layout->addLayout(buttons);
  resize(280, 100);
}

bool TfrmPresetName::IsValidPresetName(const QString& name) {
  // The blank is in this set, so "My preset" is refused while "My_preset" passes.
  static const QString refused = QStringLiteral("\":?/*<>\\ |.");
  if (name.isEmpty() || IsReservedDeviceName(name)) return false;
  for (const QChar c : name)
    if (refused.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
  return true;
}

void TfrmPresetName::btnOkClick() {
  const QString name = ePresetName->Text();
  if (name.isEmpty()) return;
  if (!IsValidPresetName(name)) {
    ShowMessageDlgEx(siLang1->GetTextOrDefault("IDS_0"), mtInformation, Buttons({mbOK}));
    // Drops a name accepted in an earlier run, so that it cannot be taken for the refused one; the
    // edit keeps the typed text for correction.
    m_presetName.clear();
    return;
  }
  m_presetName = name;
  accept();
}

// QDialog's own reject would end with 0, which is mrNone here; callers expect mrCancel (2).
void TfrmPresetName::reject() { done(mrCancel); }
