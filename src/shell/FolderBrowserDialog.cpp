/*
 * Lets the user pick one folder from a tree and turns each change of the current row into the
 * state of the buttons and the status line. SelectionChanged is the one place that computes this
 * state; the tree's selection and the model's data changes both lead to it. Refuses holds the
 * option tests apart from the widgets. Paths and new folders come from the model, while this code
 * decides what to expand, select and open for editing.
 */
#include "shell/FolderBrowserDialog.h"

#include "platform/shellnamespace/DriveInfo.h"
#include "shell/FolderBrowserModel.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

FolderBrowserDialog::FolderBrowserDialog(const QString& title, VEKSelDirParam options, QWidget* owner)
    : QDialog(owner), m_options(options), m_model(new FolderBrowserModel(this)), m_tree(new QTreeView(this)),
      m_status(new QLabel(this)), m_ok(nullptr), m_newFolder(new QPushButton(tr("&Make New Folder"), this)) {
  setWindowTitle(tr("Browse For Folder"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setSizeGripEnabled(true);

  auto* titleLabel = new QLabel(title, this);
  titleLabel->setWordWrap(true);
  m_tree->setModel(m_model);
  m_tree->setHeaderHidden(true);
  m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
  // Renaming starts with the platform's edit key or from MakeNewFolder, so a double click is left
  // to open and close folders.
  m_tree->setEditTriggers(QAbstractItemView::EditKeyPressed);
  m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  m_ok = buttons->button(QDialogButtonBox::Ok);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (IsOkEnabled()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(m_newFolder, &QPushButton::clicked, this, &FolderBrowserDialog::MakeNewFolder);
  // Connected after setModel, because that call gives the view its selection model.
  connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, &FolderBrowserDialog::SelectionChanged);
  // A rename leaves the current row as it is, so currentChanged stays silent and the shown path
  // would keep the old name.
  connect(m_model, &QAbstractItemModel::dataChanged, this, &FolderBrowserDialog::SelectionChanged);

  auto* buttonRow = new QHBoxLayout;
  buttonRow->addWidget(m_newFolder);
  buttonRow->addStretch();
  buttonRow->addWidget(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(titleLabel);
  layout->addWidget(m_tree, 1);
  layout->addWidget(m_status);
  layout->addLayout(buttonRow);
  resize(360, 420);
  // No row is current yet: this first call disables OK and the new folder button.
  SelectionChanged();
}

bool FolderBrowserDialog::Refuses(const QString& path, VEKSelDirParam options, const DriveInfo& drives) {
  const DriveType type = drives.TypeOf(path);
  if ((options & sdpExcludeRemovable) && type == DriveType::Removable) return true;
  if ((options & sdpExcludeCDROM) && type == DriveType::CDROM) return true;
  if ((options & sdpExcludeRAMDisk) && type == DriveType::RAMDisk) return true;
  if ((options & sdpExcludeRemote) && (type == DriveType::Remote || type == DriveType::NoRootDir)) return true;
  if ((options & sdpExcludeDrive) && drives.IsDriveRoot(path)) return true;
  if (options & (sdpExcludeLink | sdpExcludeReadOnly)) {
    const ShellFolderPtr desktop = ShellFolder::Desktop();
    const UniquePidl list = desktop->ParseDisplayName(path);
    // Goes in as the set of attributes asked for and is then tested for those the folder has. A
    // path that cannot be parsed is not refused here.
    quint32 attributes = ShellAttr::Link | ShellAttr::ReadOnly;
    if (list && desktop->GetAttributesOf(list.get(), attributes)) {
      if ((options & sdpExcludeLink) && (attributes & ShellAttr::Link)) return true;
      if ((options & sdpExcludeReadOnly) && (attributes & ShellAttr::ReadOnly)) return true;
    }
  }
  return false;
}

void FolderBrowserDialog::SelectionChanged() {
  const QString path = SelectedPath();
  // A refused folder also clears the status line, so that it never shows a folder OK would not give.
  const bool usable = !path.isEmpty() && !Refuses(path, m_options, DriveInfo());
  m_ok->setEnabled(usable);
  m_status->setText(usable ? QDir::toNativeSeparators(path) : QString());
  // Looser than OK on purpose of use: a refused drive root can still get a subfolder, which may
  // then be chosen.
  m_newFolder->setEnabled(!path.isEmpty());
}

void FolderBrowserDialog::SetSelectedPath(const QString& path) {
  const QModelIndex index = m_model->IndexForPath(path);
  if (!index.isValid()) return;
  // IndexForPath has already read the folders on the way, so every ancestor has its row and can be
  // opened here.
  for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) m_tree->expand(up);
  m_tree->setCurrentIndex(index);
  m_tree->scrollTo(index);
}

QString FolderBrowserDialog::SelectedPath() const { return m_model->PathOf(m_tree->currentIndex()); }

QString FolderBrowserDialog::StatusText() const { return m_status->text(); }

bool FolderBrowserDialog::IsOkEnabled() const { return m_ok->isEnabled(); }

void FolderBrowserDialog::MakeNewFolder() {
  const QModelIndex parent = m_tree->currentIndex();
  const QModelIndex created = m_model->CreateFolder(parent, tr("New Folder"));
  if (!created.isValid()) return;
  // The index taken before CreateFolder still holds, since rows are added below it and not beside
  // it. Making the new row current updates the status line before its name is edited.
  m_tree->expand(parent);
  m_tree->setCurrentIndex(created);
  m_tree->scrollTo(created);
  m_tree->edit(created);
}
