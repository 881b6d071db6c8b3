#include "mainwindow/TSaveDialog.h"

#include <QFileDialog>
#include <QFileInfo>

TSaveDialog::Answerer& TSaveDialog::InstalledAnswerer() {
  static Answerer answerer;
  return answerer;
}

void TSaveDialog::ChangeType(int filterIndex) {
  FilterIndex = filterIndex;
  if (OnTypeChange) OnTypeChange(nullptr);
}

QString TSaveDialog::WithDefaultExtension(const QString& path) const {
  if (path.isEmpty() || DefaultExt.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
  return DefaultExt.startsWith(QLatin1Char('.')) ? path + DefaultExt : path + QLatin1Char('.') + DefaultExt;
}

bool TSaveDialog::Execute(QWidget* owner) {
  if (const Answerer& answerer = InstalledAnswerer()) {
    if (!answerer(*this)) return false;
    FileName = WithDefaultExtension(FileName);
    return !FileName.isEmpty();
  }
  QFileDialog dialog(owner, Title, InitialDir);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setNameFilters(Filters);
  if (FilterIndex >= 1 && FilterIndex <= Filters.size()) dialog.selectNameFilter(Filters.at(FilterIndex - 1));
  const auto setSuffix = [this, &dialog] { dialog.setDefaultSuffix(DefaultExt.mid(DefaultExt.startsWith('.') ? 1 : 0)); };
  setSuffix();
  dialog.selectFile(FileName);
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [this, &dialog, setSuffix](const QString& filter) {
    ChangeType(int(Filters.indexOf(filter)) + 1);
    setSuffix();
  });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  FileName = WithDefaultExtension(dialog.selectedFiles().first());
  return true;
}

ScopedSaveDialogAnswerer::ScopedSaveDialogAnswerer(TSaveDialog::Answerer answerer)
    : m_previous(std::move(TSaveDialog::InstalledAnswerer())) {
  TSaveDialog::InstalledAnswerer() = std::move(answerer);
}

ScopedSaveDialogAnswerer::~ScopedSaveDialogAnswerer() { TSaveDialog::InstalledAnswerer() = std::move(m_previous); }
