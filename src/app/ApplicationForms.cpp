#include "app/ApplicationForms.h"

#include "app/AutoCreateTable.h"
#include "shell/TLanguageData.h"
#include "shell/TVEKExceptionModule.h"
#include "controls/TSkinData.h"
#include "dialogs/TFormAbout.h"
#include "dialogs/TFormAboutBlack.h"
#include "dialogs/TFormMessageDlg.h"
#include "dialogs/TMessageDlgBlack.h"
#include "dialogs/PresetName.h"
#include "editing/FullScreenForm.h"
#include "mainwindow/TViewEditForm.h"

namespace {

// The factory and global setter of a class whose global is a pointer of its own type.
template <typename T>
void RegisterClass(AutoCreateTable& table, const char* className, T*& global) {
  // The setter keeps a reference to the global, so the variable must outlive the table and the
  // form owner. Its cast holds because the factory beside it makes a T.
  table.Register(
      QLatin1String(className), [] { return new T; },
      [&global](QObject* object) { global = static_cast<T*>(object); });
}

}  // namespace

void RegisterApplicationForms(AutoCreateTable& table) {
  RegisterClass<TVEKExceptionModule>(table, "TVEKExceptionModule", VEKExceptionModule);
  RegisterClass<TLanguageData>(table, "TLanguageData", LanguageData);
  RegisterClass<TSkinData>(table, "TSkinData", SkinData);
  // The empty setter makes the owner skip the assignment, so creating this form sets no global
  // here.
  table.Register(QLatin1String(IViewEditForm::kWindowClass), [] { return new TViewEditForm; }, {});
  RegisterClass<TFormAbout>(table, "TFormAbout", FormAbout);
  RegisterClass<TFormMessageDlg>(table, "TFormMessageDlg", FormMessageDlg);
  RegisterClass<TFormAboutBlack>(table, "TFormAboutBlack", FormAboutBlack);
  RegisterClass<TfrmPresetName>(table, "TfrmPresetName", frmPresetName);
  RegisterClass<TMessageDlgBlack>(table, "TMessageDlgBlack", MessageDlgBlack);
  RegisterClass<TfrmFullScreen>(table, "TfrmFullScreen", frmFullScreen);
}
