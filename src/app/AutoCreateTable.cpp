#include "app/AutoCreateTable.h"

#include "app/PlaceholderMainForm.h"

#include <QWidget>

namespace {

struct Slot {
  const char* ClassName;
  const char* GlobalName;
  bool IsForm;
};

// The first widget adopted becomes the main form, so TViewEditForm must stay ahead of the other
// forms. The data modules before it are no widgets and do not count.
constexpr Slot kOrder[] = {
    {"TVEKExceptionModule", "VEKExceptionModule", false},
    {"TLanguageData", "LanguageData", false},
    {"TSkinData", "SkinData", false},
    {"TViewEditForm", "ViewEditForm", true},
    {"TFormAbout", "FormAbout", true},
    {"TFormMessageDlg", "FormMessageDlg", true},
    {"TFormAboutBlack", "FormAboutBlack", true},
    {"TfrmFullScreen", "frmFullScreen", true},
    {"TTestForm", "TestForm", true},
    {"TfrmPresetName", "frmPresetName", true},
    {"TWhiteBalanceAreaForm", "WhiteBalanceAreaForm", true},
    {"TMessageDlgBlack", "MessageDlgBlack", true},
};

AutoCreateTable::Factory StandIn(const Slot& slot) {
  const QString name = QLatin1String(slot.ClassName);
  // The start-up casts the main form to IViewEditForm to deliver hand-offs, which a plain QWidget
  // would not satisfy.
  if (name == QLatin1String(IViewEditForm::kWindowClass)) return [] { return new PlaceholderMainForm; };
  if (slot.IsForm) return [name] {
    auto* form = new QWidget;
    form->setObjectName(name);
    return form;
  };
  // The name is captured by value because the factory runs long after this function has returned.
  return [name] {
    auto* module = new QObject;
    module->setObjectName(name);
    return module;
  };
}

}  // namespace

AutoCreateTable::AutoCreateTable() {
  for (const Slot& slot : kOrder)
    m_entries.push_back({QLatin1String(slot.ClassName), QLatin1String(slot.GlobalName), slot.IsForm, StandIn(slot),
                         nullptr, true});
}

bool AutoCreateTable::Register(const QString& className, Factory factory, TFormOwner::Assign assignGlobal) {
  for (Entry& entry : m_entries) {
    if (entry.ClassName != className) continue;
    entry.Create = std::move(factory);
    entry.AssignGlobal = std::move(assignGlobal);
    entry.IsPlaceholder = false;
    return true;
  }
  return false;
}

const AutoCreateTable::Entry* AutoCreateTable::Find(const QString& className) const {
  for (const Entry& entry : m_entries)
    if (entry.ClassName == className) return &entry;
  return nullptr;
}

void AutoCreateTable::CreateAll(TFormOwner& owner) const {
  for (const Entry& entry : m_entries) owner.Adopt(entry.Create(), entry.AssignGlobal);
}
