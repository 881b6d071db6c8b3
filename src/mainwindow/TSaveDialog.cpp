/*
 * Asks for a path to save to, through a Qt file dialog or through an installed answerer. Both
 * routes end alike: WithDefaultExtension completes the path, which is left in FileName. A type
 * picked meanwhile goes through ChangeType, whose handler may set another DefaultExt before the
 * path is completed.
 */
#include "mainwindow/TSaveDialog.h"

#include "shell/DialogSizeMemory.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

TSaveDialog::Answerer& TSaveDialog::InstalledAnswerer() {
  static Answerer answerer;
  return answerer;
}

void TSaveDialog::ChangeType(int filterIndex) {
  FilterIndex = filterIndex;
  if (OnTypeChange) OnTypeChange(nullptr);
}

namespace {

// The extensions the filter lines name ("*.jpg" of "JPEG (*.jpg *.jpeg)"), lower-cased; "*.*" names none.
QStringList NamedExtensions(const QStringList& filters) {
  static const QRegularExpression mask(QStringLiteral("\\*\\.([^\\s;()*]+)"));
  QStringList extensions;
  for (const QString& filter : filters)
    for (const QRegularExpressionMatch& match : mask.globalMatch(filter))
      extensions.append(match.captured(1).toLower());
  return extensions;
}

}  // namespace

QString TSaveDialog::WithDefaultExtension(const QString& path) const {
  if (path.isEmpty() || DefaultExt.isEmpty()) return path;
  // A dot inside a name ("2024.05.06 party_Copy") starts no extension that any filter offers: the default one is
  // still wanted, or the picture would be written under a type nobody chose.
  const QString suffix = QFileInfo(path).suffix();
  // With the filter "JPEG (*.jpg *.jpeg)" and DefaultExt ".jpg", "a.JPEG" stays as it is and
  // "2024.05" becomes "2024.05.jpg". With no filters at all, a name with any suffix stays.
  if (!suffix.isEmpty() && (Filters.isEmpty() || NamedExtensions(Filters).contains(suffix.toLower()))) return path;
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
  // The suffix goes to Qt without its dot: ".jpg" is passed as "jpg".
  const auto setSuffix = [this, &dialog] { dialog.setDefaultSuffix(DefaultExt.mid(DefaultExt.startsWith('.') ? 1 : 0)); };
  setSuffix();
  dialog.selectFile(FileName);
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [this, &dialog, setSuffix](const QString& filter) {
    ChangeType(int(Filters.indexOf(filter)) + 1);
    // OnTypeChange may have set another DefaultExt, so the dialog's suffix is taken from it again.
    setSuffix();
  });
  if (DialogSizeMemory(QStringLiteral("SaveAs")).Exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return false;
  FileName = WithDefaultExtension(dialog.selectedFiles().first());
  return true;
}

// Scopes may nest as long as they end in reverse order: each puts back the answerer it found.
ScopedSaveDialogAnswerer::ScopedSaveDialogAnswerer(TSaveDialog::Answerer answerer)
    : m_previous(std::move(TSaveDialog::InstalledAnswerer())) {
  TSaveDialog::InstalledAnswerer() = std::move(answerer);
}

ScopedSaveDialogAnswerer::~ScopedSaveDialogAnswerer() { TSaveDialog::InstalledAnswerer() = std::move(m_previous); }
