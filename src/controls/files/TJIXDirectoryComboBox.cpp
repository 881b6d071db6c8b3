/*
 * Shows folders in a combo box as three groups, user folders, special folders and a browse entry,
 * and keeps a vector of entries in step with the box's items by index. Rebuild drops the entries
 * of the given kinds, loads them afresh and selects again. Picks by the user and selections by
 * code meet in ItemClick, which sets the directory name and the remembered index and raises
 * OnItemClick. User folders and the index are read when a registry key is set and written back by
 * DoSave, at the latest in the destructor.
 */
#include "controls/files/TJIXDirectoryComboBox.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>

#include "platform/shellnamespace/ShellFolder.h"
#include "platform/shellnamespace/SpecialFolders.h"
#include "platform/shellnamespace/SystemImageList.h"
#include "shell/VEKRegistry.h"

namespace {

const QString kItemPath = QStringLiteral("ItemPath");
const QString kItemDisplayName = QStringLiteral("ItemDisplayName");
const QString kLastIndex = QStringLiteral("LastIndex");

// The display name and small icon of a folder of the file system; false when the shell cannot parse its path.
bool ShellFolderInfo(const QString& path, QString* displayName, int* imageIndex) {
  const ShellFolderPtr desktop = ShellFolder::Desktop();
  if (!desktop) return false;
  const UniquePidl list = desktop->ParseDisplayName(path);
  if (!list) return false;
  // displayName may be null when the caller has its own text; imageIndex must point to a variable.
  // On failure both stay untouched.
  if (displayName) *displayName = VEKUTILS::DisplayNameABS(desktop.get(), list.get(), false);
  *imageIndex = VEKUTILS::ImageIndex(list.get(), false, false);
  return true;
}

}  // namespace

TJIXDirectoryComboBox::TJIXDirectoryComboBox(QWidget* parent) : TspSkinCustomComboBox(parent) {
  SetStyle(spcbFixedStyle);
  m_specialFolders.OnChange = [this](TElementTypes kinds) { Rebuild(kinds); };
  m_browseDialog.OnChange = [this](TElementTypes kinds) { Rebuild(kinds); };
  SelectDirectoryFunction = &VEKUTILS::SelectDirectory;
  SpecialFolderPath = &::SpecialFolders::Path;
  // Qt emits activated only for a pick by the user, so selections made by code do not arrive here
  // as user clicks.
  connect(this, &QComboBox::activated, this, [this] { ItemClick(false); });
  OnDrawItem = OnListBoxDrawItem = [this](QObject*, QPainter& canvas, int index, const TRect& rect,
                                          TOwnerDrawState state) { ComboDrawItem(canvas, index, rect, state); };
  // Runs last because listing the special folders needs SpecialFolderPath. The registry key is
  // still empty, so no user folders are read yet.
  Rebuild(kAllElementTypes);
}

TJIXDirectoryComboBox::~TJIXDirectoryComboBox() { DoSave(); }

// ---- settings ---------------------------------------------------------------------------------------------------

void TJIXDirectoryComboBox::SetSpecialFolders(const TSpecialFolders* value) {
  if (!value || value == &m_specialFolders) return;
  m_specialFolders.Assign(*value);
  Rebuild(ElementTypes(etSpecialFolder));
}

void TJIXDirectoryComboBox::SetBrowseDialog(const TBrowseDialog* value) {
  if (!value || value == &m_browseDialog) return;
  m_browseDialog.Assign(*value);
  // Assign raises no OnChange, so the entry has to be rebuilt here.
  Rebuild(ElementTypes(etBrowseItem));
}

void TJIXDirectoryComboBox::SetRegistryKey(const QString& value) {
  if (m_registryKey == value) return;
  m_registryKey = value;
  // The folders come before the index, because a saved index means something only against the list
  // it was saved with.
  Rebuild(ElementTypes(etUserFolder));
  LoadItemIndex();
}

void TJIXDirectoryComboBox::SetMaxFoldersCount(int value) {
  // Zero is allowed and removes all user folders; a negative count is ignored.
  if (value < 0) return;
  m_maxFoldersCount = value;
  DeleteUnnecessaryFolders();
}

// ---- entries ----------------------------------------------------------------------------------------------------

const DIRINFO* TJIXDirectoryComboBox::Entry(int index) const {
  return index >= 0 && index < EntryCount() ? m_entries[index].get() : nullptr;
}

int TJIXDirectoryComboBox::FirstOf(TElementType kind) const {
  for (int i = 0; i < EntryCount(); ++i) {
    if (m_entries[i]->Kind == kind) return i;
  }
  return -1;
}

int TJIXDirectoryComboBox::LastOf(TElementType kind) const {
  for (int i = EntryCount() - 1; i >= 0; --i) {
    if (m_entries[i]->Kind == kind) return i;
  }
  return -1;
}

// The text is read first, since the move leaves info empty. The vector is changed before the box,
// because insertItem can change the current item at once and a handler must then find the matching
// entry.
void TJIXDirectoryComboBox::AddItem(int index, std::unique_ptr<DIRINFO> info) {
  index = std::clamp(index, 0, EntryCount());
  const QString text = info->DisplayName;
  m_entries.insert(m_entries.begin() + index, std::move(info));
  insertItem(index, text);
}

// The index must be valid. As in AddItem, the vector goes first, so that handlers called by
// removeItem see the new order.
void TJIXDirectoryComboBox::RemoveItem(int index) {
  m_entries.erase(m_entries.begin() + index);
  removeItem(index);
}

void TJIXDirectoryComboBox::ClearObjects(TElementTypes kinds) {
  // The index advances only past a kept entry, since a removal moves the next one into its place.
  // Clearing user folders from [user, user, special] removes index 0 twice and then steps over the
  // rest.
  for (int i = 0; i < EntryCount();) {
    if (kinds & ElementTypes(m_entries[i]->Kind))
      RemoveItem(i);
    else
      ++i;
  }
}

void TJIXDirectoryComboBox::Clear() { ClearObjects(kAllElementTypes); }

void TJIXDirectoryComboBox::Rebuild(TElementTypes kinds) {
  // The selection is remembered as a position, not as a folder. The blocker below holds back Qt
  // signals only; SetItemIndex still runs ItemClick and so updates the directory name.
  const int remembered = currentIndex();
  const QSignalBlocker quiet(this);
  ClearObjects(kinds);
  if ((kinds & ElementTypes(etUserFolder)) && m_autoSave) LoadUserFolders();
  if (kinds & ElementTypes(etSpecialFolder)) LoadSpecFolders();
  if (kinds & ElementTypes(etBrowseItem)) AddBrowseItem();
  SetItemIndex(remembered);
  RePaint();
}

void TJIXDirectoryComboBox::Add(const QString& displayName, const QString& path) {
  AddUserFolder(path, displayName);
  DeleteUnnecessaryFolders();
}

void TJIXDirectoryComboBox::AddUserFolder(const QString& path, const QString& displayName) {
  // A folder that is gone or that the shell cannot parse is skipped without notice. There is no
  // search for duplicates here; BrowseItemClick does that before it adds.
  if (path.isEmpty() || !QFileInfo(path).isDir()) return;
  auto info = std::make_unique<DIRINFO>();
  if (!ShellFolderInfo(path, nullptr, &info->ImageIndex)) return;
  info->Path = path;
  info->DisplayName = displayName;
  info->Kind = etUserFolder;
  // Inserting at the top keeps the newest folder first, and DeleteUnnecessaryFolders relies on
  // that order.
  AddItem(0, std::move(info));
}

void TJIXDirectoryComboBox::AddSpecFolder(int id) {
  const QString path = SpecialFolderPath ? SpecialFolderPath(id) : QString();
  // A special folder without a place on this system is simply not listed.
  if (path.isEmpty() || !QFileInfo(path).isDir()) return;
  auto info = std::make_unique<DIRINFO>();
  if (!ShellFolderInfo(path, &info->DisplayName, &info->ImageIndex)) return;
  info->Path = path;
  info->Kind = etSpecialFolder;
  // With user folders at 0 and 1, LastOf gives 1 and the entry goes to 2. Without any, -1 + 1
  // gives 0, and the entry goes in front of the browse entry or, if there is none, to the end.
  int at = LastOf(etUserFolder) + 1;
  if (at == 0) at = FirstOf(etBrowseItem) >= 0 ? FirstOf(etBrowseItem) : EntryCount();
  AddItem(at, std::move(info));
}

void TJIXDirectoryComboBox::LoadSpecFolders() {
  if (m_specialFolders.MyPictures()) AddSpecFolder(SpecialFolderId::MyPictures);
  if (m_specialFolders.MyMusic()) AddSpecFolder(SpecialFolderId::MyMusic);
  if (m_specialFolders.MyVideo()) AddSpecFolder(SpecialFolderId::MyVideo);
  if (m_specialFolders.MyDocuments()) AddSpecFolder(SpecialFolderId::Personal);
}

void TJIXDirectoryComboBox::AddBrowseItem() {
  if (!m_browseDialog.Enabled()) return;
  auto info = std::make_unique<DIRINFO>();
  info->DisplayName = m_browseDialog.BrowseItem();
  info->Kind = etBrowseItem;
  // The handler captures this, which is fine because the entry belongs to m_entries and dies with
  // the box.
  info->OnClick = [this](QObject*) { BrowseItemClick(); };
  const int lastSpecial = LastOf(etSpecialFolder);
  AddItem(lastSpecial >= 0 ? lastSpecial + 1 : EntryCount(), std::move(info));
}

void TJIXDirectoryComboBox::DeleteUnnecessaryFolders() {
  int kept = 0;
  for (int i = 0; i < EntryCount();) {
    // Only user folders are counted, from the top, so the oldest go. With a limit of 8 the ninth
    // makes kept 9 and is removed; the count keeps growing, so the tenth goes as well.
    if (m_entries[i]->Kind == etUserFolder && ++kept > m_maxFoldersCount)
      RemoveItem(i);
    else
      ++i;
  }
}

// ---- the registry -----------------------------------------------------------------------------------------------

void TJIXDirectoryComboBox::DoSave() {
  // The index is written even when AutoSave is off; SaveUserFolders then leaves the stored folders
  // alone.
  SaveItemIndex();
  SaveUserFolders();
}

bool TJIXDirectoryComboBox::SaveUserFolders() {
  if (m_registryKey.isEmpty()) return false;
  if (!m_autoSave) return true;
  VEKRegistry registry(HKEY_CURRENT_USER, m_registryKey);
  // Every pair goes, however many there were and whatever else the key holds.
  static const QRegularExpression pairName(QStringLiteral("^(ItemPath|ItemDisplayName)\\d+$"),
                                           QRegularExpression::CaseInsensitiveOption);
  QStringList names;
  // The names are collected before the first deletion, so deleting does not disturb the
  // enumeration.
  registry.ReadNames(names);
  for (const QString& name : names) {
    if (pairName.match(name).hasMatch()) registry.DeleteValue(name);
  }
  // Counts user folders only, which keeps the numbers free of gaps; LoadUserFolders stops at the
  // first missing number.
  int k = 0;
  for (const auto& entry : m_entries) {
    if (entry->Kind != etUserFolder) continue;
    registry.WriteString(kItemPath + QString::number(k), entry->Path);
    registry.WriteString(kItemDisplayName + QString::number(k), entry->DisplayName);
    ++k;
  }
  return true;
}

bool TJIXDirectoryComboBox::LoadUserFolders() {
  if (m_registryKey.isEmpty()) return false;
  const VEKRegistry registry(HKEY_CURRENT_USER, m_registryKey);
  int pairs = 0;
  while (registry.ValueExists(kItemPath + QString::number(pairs))) ++pairs;
  // Goes backwards because AddUserFolder inserts at the top: with 10 pairs and a limit of 8, k
  // runs from 7 to 0 and pair 0 ends up first. Pairs beyond the limit are not read.
  for (int k = std::min(pairs, m_maxFoldersCount) - 1; k >= 0; --k) {
    const QString displayName = registry.ReadString(kItemDisplayName + QString::number(k), QString());
    AddUserFolder(registry.ReadString(kItemPath + QString::number(k), QString()), displayName);
  }
  DeleteUnnecessaryFolders();
  return true;
}

void TJIXDirectoryComboBox::SaveItemIndex() {
  if (m_registryKey.isEmpty()) return;
  // Writes m_itemIndex rather than the current index, which may stand on the browse entry while
  // the browser is open.
  VEKRegistry(HKEY_CURRENT_USER, m_registryKey).WriteInteger(kLastIndex, m_itemIndex);
}

void TJIXDirectoryComboBox::LoadItemIndex() {
  if (m_registryKey.isEmpty()) return;
  // A stale number does no harm, as SetItemIndex turns an index outside the list into the default
  // entry.
  SetItemIndex(VEKRegistry(HKEY_CURRENT_USER, m_registryKey).ReadInteger(kLastIndex, currentIndex()));
}

// ---- selection --------------------------------------------------------------------------------------------------

void TJIXDirectoryComboBox::SelectQuietly(int index) { TspSkinCustomComboBox::SetItemIndex(index); }

void TJIXDirectoryComboBox::SetDefaultItemIndex() {
  // A browse entry at the top means that no folder is listed; then, as for an empty list, nothing
  // is selected.
  SelectQuietly(EntryCount() > 0 && m_entries[0]->Kind != etBrowseItem ? 0 : -1);
}

void TJIXDirectoryComboBox::SetItemIndex(int index) {
  if (index < 0 || index >= EntryCount()) index = 0;
  if (index != 0)
    SelectQuietly(index);
  else
    SetDefaultItemIndex();
  // Stored before ItemClick, which returns without writing the index when nothing is selected; -1
  // is then remembered.
  m_itemIndex = currentIndex();
  ItemClick(true);
}

void TJIXDirectoryComboBox::ChooseItem(int index) {
  SelectQuietly(index);
  ItemClick(false);
}

void TJIXDirectoryComboBox::ItemClick(bool fromCode) {
  const DIRINFO* entry = Entry(currentIndex());
  if (entry && entry->Kind == etBrowseItem) {
    if (!fromCode) {
      // The browser selects and reports what the user chose.
      if (entry->OnClick) entry->OnClick(this);
      return;
    }
    // A selection by code (a restored index) never opens the browser.
    SetDefaultItemIndex();
    // Read again because the selection has moved; it is null when there is no folder to fall back
    // on.
    entry = Entry(currentIndex());
  }
  // With nothing selected the name is cleared and OnItemClick is not raised.
  if (!entry) {
    m_directoryName.clear();
    return;
  }
  m_directoryName = entry->Path;
  if (!view()->isVisible()) setToolTip(entry->Path);
  m_itemIndex = currentIndex();
  // Raised last, so a handler already sees the new directory name and index.
  FireEvent(OnItemClick, this);
}

void TJIXDirectoryComboBox::BrowseItemClick() {
  // ItemClick leaves m_itemIndex alone when the browse entry is picked, so it still names the
  // entry selected before.
  const int previous = m_itemIndex;
  // m_browsing keeps a second browser from opening while the first is still running.
  if (!m_browseDialog.Enabled() || m_browsing || !SelectDirectoryFunction) {
    SetItemIndex(previous);
    return;
  }
  QString path;
  // More than one entry means that a folder stands at the top and can serve as the start when
  // InitDirectory is empty or gone. With the browse entry alone the path stays empty.
  if (EntryCount() > 1) {
    const QString& init = m_browseDialog.InitDirectory;
    path = !init.isEmpty() && QFileInfo(init).isDir() ? init : m_entries[0]->Path;
  }
  m_browsing = true;
  // path goes in as the starting folder and comes back as the chosen one.
  const bool chosen = SelectDirectoryFunction(m_browseDialog.Title, path, m_browseDialog.Options, this);
  m_browsing = false;
  if (!chosen) {
    // Cancelled: back to what was selected before.
    SetItemIndex(previous);
    return;
  }
  // A folder already listed is selected instead of being added twice. Its path or its display name
  // must match exactly, letter case included.
  for (int i = 0; i < EntryCount(); ++i) {
    if (m_entries[i]->Kind != etBrowseItem && (m_entries[i]->Path == path || m_entries[i]->DisplayName == path)) {
      SetItemIndex(i);
      return;
    }
  }
  // The path doubles as the display name; the new folder lands at index 0, which is then selected.
  AddUserFolder(path, path);
  DeleteUnnecessaryFolders();
  SetItemIndex(0);
}

// ---- drawing ----------------------------------------------------------------------------------------------------

void TJIXDirectoryComboBox::ComboDrawItem(QPainter& canvas, int index, const TRect& rect, TOwnerDrawState state) {
  const DIRINFO* entry = Entry(index);
  const TspSkinColors colors = DefaultColors();
  // The same routine paints the rows of the open list and the closed box; only list rows get the
  // highlight, and each case has its own text colour.
  const bool inList = !(state & odComboBoxEdit);
  QColor textColor = inList ? colors.WindowText : colors.Text;
  if (inList && (state & odSelected)) {
    canvas.fillRect(rect.ToQRect(), colors.Highlight);
    textColor = colors.HighlightText;
  }
  if (!entry) return;
  // Left edge of whatever comes next: with an icon 16 wide the text starts at Left + 2 + 16 + 3,
  // without one at Left + 2.
  int left = rect.Left + 2;
  if (entry->ImageIndex != -1) {
    const QPixmap icon = SystemImageList::Instance().Pixmap(entry->ImageIndex, false);
    const QSize size = icon.deviceIndependentSize().toSize();
    canvas.drawPixmap(left, rect.Top + (rect.Height() - size.height()) / 2, icon);
    left += size.width() + 3;
  }
  canvas.setFont(font());
  canvas.setPen(textColor);
  const int textHeight = canvas.fontMetrics().height();
  canvas.drawText(QRect(left, rect.Top + rect.Height() / 2 - textHeight / 2, qMax(0, rect.Right - left), textHeight),
                  Qt::AlignLeft | Qt::AlignTop, entry->DisplayName);
}
