/*
 * Creates the application's dialogs with sample content, either to be captured one after another
 * or to be opened by hand. Small factory functions return filled dialogs that are not yet shown,
 * and the kDialogs table pairs each factory with a capture name and a button title. ShowAll and
 * BuildPage both walk that table, so a new row there adds a capture and a button at once.
 * Ownership travels in a unique_ptr, and a dialog lives no longer than its capture or its modal
 * run.
 */
#include "GalleryDialogs.h"

#include "controls/TSkinData.h"
#include "dialogs/TFormAboutBlack.h"
#include "dialogs/TFormMessageDlg.h"
#include "dialogs/TMessageDlgBlack.h"
#include "dialogs/PresetName.h"
#include "platform/skin/TspSkinButton.h"
#include "platform/skin/TspSkinCheckRadioBox.h"
#include "platform/skin/TspSkinEdit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QVBoxLayout>

#include <memory>

namespace GalleryDialogs {
namespace {

const QString kQuestion = QStringLiteral(
    "The picture has changes that are not saved. Do you want to save them before you open the next one?");

// Fills in the text and the kind first and creates the buttons last. The optional check box is
// shown explicitly so that it appears in the picture.
std::unique_ptr<QDialog> MessageBox() {
  auto box = std::make_unique<TFormMessageDlg>();
  box->chbCheck->show();
  box->SetMessageText(QStringLiteral("The folder could not be read. See www.example.com/help for what to do."));
  box->SetKind(mtWarning);
  box->CreateButtonsEx(Buttons({mbRetry, mbCancel}), nullptr, 0);
  return box;
}

// The variant with four buttons and an extra information text beside the question.
std::unique_ptr<QDialog> BlackBox() {
  auto box = std::make_unique<TMessageDlgBlack>();
  box->SetInfoText(QStringLiteral("With Ask Me Later your edits are kept until the program ends."));
  box->SetMessageText(kQuestion);
  box->SetKind(mtConfirmation);
  box->CreateButtonsEx(Buttons({mbSaveAs, mbNotSave, mbAskMeLater, mbCancel}), nullptr, 0);
  return box;
}

std::unique_ptr<QDialog> About() {
  auto box = std::make_unique<TFormAboutBlack>();
  // The documents are looked up relative to the executable, not the working directory. A program
  // in /opt/app/tools reads /opt/app/tools/../bin/About.rtf, which is /opt/app/bin/About.rtf.
  const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/");
  box->SetDocumentPaths(folder + QStringLiteral("About.rtf"), folder + QStringLiteral("License Agreement.rtf"));
  return box;
}

std::unique_ptr<QDialog> PresetName() {
  auto form = std::make_unique<TfrmPresetName>();
  form->ePresetName->setText(QStringLiteral("Warm evening"));
  return form;
}

const struct {
  const char* Name;
  const char* Title;
  std::unique_ptr<QDialog> (*Make)();
} kDialogs[] = {{"dialog-messagebox", "Message box", MessageBox},
                {"dialog-blackmessagebox", "Black message box", BlackBox},
                {"dialog-about", "About box", About},
                {"dialog-presetname", "Preset name", PresetName}};

}  // namespace

void ShowAll(bool skinned, const std::function<void(const QString& name, QWidget* dialog)>& take) {
  // The skin is held here and not handed to the dialogs, so the skinned look rests on this object
  // being alive. Declared outside the loop, it outlives every dialog made in it.
  std::unique_ptr<TSkinData> skin = skinned ? std::make_unique<TSkinData>() : nullptr;
  for (const auto& entry : kDialogs) {
    std::unique_ptr<QDialog> dialog = entry.Make();
    dialog->show();
    // Lets the pending show and paint events run, so that `take` sees a drawn dialog. The dialog
    // is destroyed at the end of the pass, and `take` must not keep the pointer.
    QApplication::processEvents();
    take(QLatin1String(entry.Name), dialog.get());
  }
}

void BuildPage(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  for (const auto& entry : kDialogs) {
    auto* button = new TspSkinButton(page);
    button->SetCaption(QLatin1String(entry.Title));
    // Copies the function pointer, so the click handler holds no reference to the loop variable.
    auto make = entry.Make;
    // A click makes a fresh dialog. The temporary unique_ptr lasts until the end of the statement,
    // so the dialog exists throughout exec() and is deleted once it closes.
    button->OnClick = [make](QObject*) { make()->exec(); };
    layout->addWidget(button);
  }
  layout->addStretch();
}

}  // namespace GalleryDialogs
