/*
 * Fills a collection with the entries of one folder, keeps it in step with reported changes and
 * supplies thumbnails for its image items. SetDirectory resolves a name to an ID list and
 * LoadDirectory enumerates it; entries come back through the controller's OnAddFile, pass the
 * filters and become items, and later changes arrive in ChangeFile. LoadThumbnail queues a
 * painter's request in m_requests, HandOver gives it to the processor at once or from OnViewIdle,
 * and TaskComplete stores the result and asks for the next visible picture. Thumbnail work is
 * stopped before each load, and m_loadGeneration with the item serials turns away late results.
 */
#include "itemviews/layouts/OxbFileCollection.h"

#include <QFile>

#include <algorithm>
#include <utility>

#include "itemviews/OxbContainer.h"
#include "itemviews/OxbGeometry.h"
#include "itemviews/OxbGraphicContainer.h"
#include "itemviews/OxbSelectedItems.h"
#include "itemviews/OxbView.h"
#include "itemviews/layouts/OxbExtensionList.h"
#include "itemviews/layouts/OxbFileController.h"
#include "itemviews/layouts/OxbFileFilters.h"
#include "itemviews/layouts/OxbImageFileItem.h"
#include "itemviews/layouts/OxbItemBatch.h"
#include "itemviews/layouts/OxbTaskLoadThumbnail.h"
#include "itemviews/layouts/OxbTaskProcessor.h"
#include "itemviews/layouts/OxbThreadFilesUpdating.h"

namespace {

struct SpecialName {
  const char* name;
  OxbFileController::SpecialLocation location;
};

// SetDirectory looks here before it tries a name as a path. The comparison is exact, so "Desktop"
// selects the special location while "desktop" is resolved as an ordinary name.
constexpr SpecialName kSpecialNames[] = {
    {"MyComputer", OxbFileController::slDrives},     {"Network", OxbFileController::slNetwork},
    {"Desktop", OxbFileController::slDesktop},       {"Recycle", OxbFileController::slBitBucket},
    {"ControlPanel", OxbFileController::slControls}, {"Fonts", OxbFileController::slFonts},
    {"NetHood", OxbFileController::slNetHood},       {"MyDocuments", OxbFileController::slPersonal},
    {"Printers", OxbFileController::slPrinters},     {"Programs", OxbFileController::slPrograms},
    {"Recent", OxbFileController::slRecent},         {"SendTo", OxbFileController::slSendTo},
    {"StartMenu", OxbFileController::slStartMenu},   {"Startup", OxbFileController::slStartup},
    {"Templates", OxbFileController::slTemplates},
};

// "/a/b.jpg" gives "b.jpg", and text without a slash is returned whole. A path ending in a slash
// gives an empty name, which ChangeFile rejects.
QString NamePart(const QString& path) {
  const int slash = path.lastIndexOf(QLatin1Char('/'));
  return slash >= 0 ? path.mid(slash + 1) : path;
}

// "/a/b.jpg" gives "/a", and "/b.jpg" gives "/" rather than an empty text, so that entries of the
// root still have a folder to compare. Text without a slash gives a null string.
QString FolderPart(const QString& path) {
  const int slash = path.lastIndexOf(QLatin1Char('/'));
  return slash > 0 ? path.left(slash) : (slash == 0 ? QStringLiteral("/") : QString());
}

// Scoped so that every return from a search releases the list. It keeps a reference only, so the
// list must outlive it.
struct ListLock {
  explicit ListLock(const OxbTaskList& list) : list(list) { list.Lock(); }
  ~ListLock() { list.Unlock(); }
  const OxbTaskList& list;
};

}  // namespace

const QString OxbFileCollection::DefaultHasThumbFiles =
    QStringLiteral("*.bmp;*.gif;*.jpeg;*.jpg;*.png;*.tiff;*.exif;*.wmf;*.emf");

// The handlers hold a bare this. That works because the collection owns the controller and the
// processor, and its destructor destroys both while the object is still whole.
OxbFileCollection::OxbFileCollection(QObject* parent)
    : OxbStandardListCollection(parent),
      m_controller(std::make_unique<OxbFileController>()),
      m_processor(std::make_unique<OxbTaskProcessor>()),
      m_requests(std::make_unique<OxbTaskList>()),
      m_thumbExtensions(OxbExtensionList::Parse(DefaultHasThumbFiles)) {
  AllowItemsDestroying = true;
  m_controller->OnAddFile = [this](OxbFileController* sender, UniquePidl absolute) {
    AddFile(sender, std::move(absolute));
  };
  m_controller->OnFileChange = [this](OxbFileController* sender, int action, const QString& path) {
    ChangeFile(sender, action, path);
  };
  m_processor->SetMode(tpmWorkerThread);
  m_processor->OnTaskComplete = [this](OxbTaskProcessor* sender, OxbTask* task) { TaskComplete(sender, task); };
}

// The order matters: the worker must have finished before the items its requests point at are
// cleared, and the controller goes before Clear so that no change is delivered to a collection
// being taken down.
OxbFileCollection::~OxbFileCollection() {
  m_requests->Clear();
  m_processor.reset();  // waits for a decode in progress; its report never arrives
  m_controller.reset();
  Clear();
  m_filters.reset();
}

// --- items

int OxbFileCollection::IndexOf(const QString& fileName) const {
  // Names that differ only in case are different files here: the file of exactly that name wins, so that opening
  // "shot.jpg" beside "Shot.jpg" neither selects nor reopens the other one.
  int caseless = -1;
  // One pass serves both rules. With "Shot.jpg" at 2 and "shot.jpg" at 5, asking for "shot.jpg"
  // returns 5, while "SHOT.JPG" returns 2, the first caseless match.
  for (int i = 0; i < GetCount(); ++i) {
    const auto* item = dynamic_cast<const OxbFileItem*>(GetItem(i));
    if (!item) continue;
    const QString name = item->GetFileName(false);
    if (name == fileName) return i;
    if (caseless < 0 && name.compare(fileName, Qt::CaseInsensitive) == 0) caseless = i;
  }
  return caseless;
}

// Exact names only, unlike IndexOf: a change reported for "a.jpg" must not remove or rename the
// item of "A.jpg".
OxbFileItem* OxbFileCollection::FindByName(const QString& name) const {
  for (int i = 0; i < GetCount(); ++i) {
    auto* item = dynamic_cast<OxbFileItem*>(GetItem(i));
    if (item && item->GetFileName(false) == name) return item;
  }
  return nullptr;
}

bool OxbFileCollection::IsImageFile(PCItemIDList absolute) {
  const ShellFolder* desktop = m_controller->DesktopFolder();
  if (OnGetHasThumb) {
    // A handler decides alone, for folders too, and one that leaves accept untouched has declined.
    bool accept = false;
    OnGetHasThumb(this, OxbFileItem::NameOf(desktop, absolute), accept);
    return accept;
  }
  // An entry that carries its own data is judged from that, without asking for attributes and a
  // full name. A folder called "album.jpg" is still no image file.
  if (const std::optional<ShellItemData::View> entry = OxbFileItem::EntryOf(absolute))
    return entry->kind != ShellItemData::Folder && OxbExtensionList::MatchesNative(m_thumbExtensions, entry->name);
  if (OxbFileItem::AttributesOf(desktop, absolute, ShellAttr::Folder) & ShellAttr::Folder) return false;
  return OxbExtensionList::Matches(m_thumbExtensions, OxbFileItem::NameOf(desktop, absolute));
}

OxbFileItem* OxbFileCollection::CreateFileItem(PItemIDList absolute) {
  if (IsImageFile(absolute)) return new OxbImageFileItem(absolute);
  return new OxbFileItem(absolute);
}

void OxbFileCollection::AddFile(OxbFileController*, UniquePidl absolute) { AddFileToCollection(std::move(absolute)); }

void OxbFileCollection::AddFileToCollection(UniquePidl absolute) {
  if (!absolute) return;
  OxbFileItem* item = nullptr;
  {
    // Spans the filter check and the item's creation, which both look at this entry. The scope
    // must close before Add: the item owns the list by then, and a refused item is deleted
    // together with it.
    const OxbFileItem::SharedEntryRead read(absolute.get());
    if (!GetFilters()->Check(absolute.get())) return;
    item = CreateFileItem(absolute.release());
  }
  // A negative index means the collection refused the item, so it is still ours to delete.
  if (Add(item) < 0) {
    delete item;
    return;
  }
  // Made outside the collection, the item could only caption itself with its name.
  if (m_captionContent == cckFullPath) item->RefreshItemInfo();
}

// --- folder

void OxbFileCollection::SetDirectory(const QString& folderName) {
  if (folderName == m_folderName) return;
  // Before Clear, because queued requests point at the items about to go.
  StopThumbnails();
  Clear();
  m_folderPidl.reset();
  m_folderName = folderName;
  if (!folderName.isEmpty()) {
    const auto special = std::find_if(std::begin(kSpecialNames), std::end(kSpecialNames),
                                      [&](const SpecialName& s) { return folderName == QLatin1String(s.name); });
    if (special != std::end(kSpecialNames)) {
      // Copied because m_folderPidl frees what it holds, while the controller keeps its own list.
      m_folderPidl = ItemIDs::Copy(m_controller->SpecialPidl(special->location));
    } else {
      m_folderPidl = m_controller->GetPidlByName(folderName);
    }
  }
  // Without a folder the old one must not go on feeding its changes into the empty collection.
  if (!m_folderPidl) m_controller->Watcher()->SetPidl(nullptr);
  // Without a folder this returns at once and the collection stays empty from the Clear above.
  LoadDirectory();
}

// The processor stops first so that it takes no more tasks from the list being emptied. It is left
// stopped: LoadDirectory starts it again at its end, and HandOver starts it with each request.
void OxbFileCollection::StopThumbnails() {
  if (m_processor->Running()) m_processor->Stop();
  m_processor->PendingTasks()->Clear();
  m_requests->Clear();
}

void OxbFileCollection::LoadDirectory() {
  if (!m_folderPidl) return;
  StopThumbnails();
  // A completion already under way still carries the old number, say 3 against 4 now, so
  // TaskComplete never looks up its item.
  ++m_loadGeneration;
  BeginUpdate();
  Clear();
  // LoadThumbnail hands requests over at once only for an idle view. After the reset, the requests
  // of the first paints wait in m_requests until OnViewIdle.
  for (int i = 0; i < GetContainerCount(); ++i)
    if (OxbView* view = GetContainer(i)->View()) view->ResetIdle();
  // The old name from a rename in the previous listing must not be paired with a new name reported
  // for this one.
  m_renamedFrom.clear();
  {
    const OxbItemBatch batch;
    m_controller->CheckDirectory(m_folderPidl.get());
  }
  EndUpdate();
  m_processor->Start();
}

// The desktop is the root of the namespace, so any folder that compares different from it has a
// parent.
bool OxbFileCollection::CanLevelUp() const {
  const ShellFolder* desktop = m_controller->DesktopFolder();
  return m_folderPidl && desktop && desktop->CompareIDs(0, desktop->AbsoluteIDList(), m_folderPidl.get()) != 0;
}

// A list of three IDs gives its first two. An empty list gives an empty list again, not null, so
// LevelUp relies on CanLevelUp to stop at the root.
UniquePidl OxbFileCollection::GetParentPidl(PCItemIDList absolute) {
  if (!absolute) return nullptr;
  return ItemIDs::Prefix(absolute, std::max(0, ItemIDs::Count(absolute) - 1));
}

// Goes up by cutting the ID list instead of the path text, so it also works for folders opened by
// a special name. A parent without IDs is the desktop, stored under the name SetDirectory knows
// from its table.
void OxbFileCollection::LevelUp() {
  if (!m_folderPidl || !CanLevelUp()) return;
  UniquePidl parent = GetParentPidl(m_folderPidl.get());
  if (!parent) return;
  m_folderPidl = std::move(parent);
  // The stored name follows, so that choosing the old folder again is not taken for "no change".
  m_folderName = ItemIDs::IsEmpty(m_folderPidl.get())
                     ? QStringLiteral("Desktop")
                     : OxbFileItem::PathOf(m_controller->DesktopFolder(), m_folderPidl.get());
  LoadDirectory();
}

// Reduces the folder's order to -1, 0 or 1. Without a folder, or when either item is not a file
// item, the answer is 0 and Sort leaves the two as they stand.
int OxbFileCollection::FileCompare(QObject*, const ShellFolder* folder, OxbItem* first, OxbItem* second) {
  const auto* a = dynamic_cast<OxbFileItem*>(first);
  const auto* b = dynamic_cast<OxbFileItem*>(second);
  if (!folder || !a || !b) return 0;
  const int order = folder->CompareIDs(0, a->Pidl(), b->Pidl());
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

void OxbFileCollection::Sort() {
  const ShellFolder* desktop = m_controller->DesktopFolder();
  auto compare = [&](OxbItem* a, OxbItem* b) {
    return OnCompare ? OnCompare(this, desktop, a, b) : FileCompare(this, desktop, a, b);
  };
  BeginUpdate();
  // An insertion sort: everything before i is already in order, and the item moves in front of
  // those it is strictly less than, so equal items keep their order. From 3, 1, 2 the first step
  // gives 1, 3, 2 and the second moves 2 from index 2 to 1. The comparisons grow with the square
  // of the count when the items start far out of order.
  for (int i = 1; i < GetCount(); ++i) {
    OxbItem* item = GetItem(i);
    int target = i;
    while (target > 0 && compare(item, GetItem(target - 1)) < 0) --target;
    if (target != i) Move(i, target);
  }
  EndUpdate();
}

// --- changes

void OxbFileCollection::ChangeFile(OxbFileController*, int action, const QString& fullPath) {
  // Only changes inside the folder shown now: a late record of the previous folder would add its file here or
  // take away a same-named one.
  const QString folderPath = m_folderPidl ? OxbFileItem::PathOf(m_controller->DesktopFolder(), m_folderPidl.get())
                                          : QString();
  if (folderPath.isEmpty()) return;
  if (action == OxbThreadFilesUpdating::ReadAgain) {
    // The folder is gone (its items would only open to an error) or changed beyond what was reported: listed
    // again, it is empty, or complete and watched anew. The selection stays on the entries that are still there.
    if (fullPath == folderPath) ReadAgainKeepingSelection();
    return;
  }
  // Direct children only: with "/p" shown, a change of "/p/sub/a.jpg" has the folder "/p/sub" and
  // is dropped.
  if (FolderPart(fullPath) != folderPath) return;
  const QString name = NamePart(fullPath);
  if (name.isEmpty()) return;
  // 1 adds, 2 removes and 3 marks content as changed; 4 and 5 carry the old and the new name of
  // one rename and have to arrive in that order.
  switch (action) {
    case 1:
      // A file moved in over one of the same name replaces its content.
      if (OxbFileItem* item = FindByName(name)) ContentChanged(item);
      else AddFileToCollection(m_controller->GetPidlByName(fullPath));
      break;
    case 2:
      // An entry the filters kept out has no item, so its removal is passed over.
      if (OxbFileItem* item = FindByName(name)) Delete(IndexOf(item));
      break;
    case 3:
      if (OxbFileItem* item = FindByName(name)) {
        // The item takes over the fresh list. When the path no longer resolves it keeps its old
        // one, and the content still counts as changed.
        if (UniquePidl pidl = m_controller->GetPidlByName(fullPath)) item->SetPidl(pidl.release());
        ContentChanged(item);
      }
      break;
    case 4:
      m_renamedFrom = name;
      break;
    case 5: {
      // The remembered name serves one rename only: kept, it would rename some later item of that name.
      const QString from = std::exchange(m_renamedFrom, QString());
      if (from.isEmpty()) break;
      OxbFileItem* item = FindByName(from);
      if (!item) break;
      // A rename onto an existing name replaced that file: its item goes.
      if (OxbFileItem* replaced = FindByName(name); replaced && replaced != item) Delete(IndexOf(replaced));
      // The item itself is kept and only gets a new list. ThumbnailOutdated is not called, since a
      // rename leaves the picture as it was.
      if (UniquePidl pidl = m_controller->GetPidlByName(fullPath)) item->SetPidl(pidl.release());
      item->ItemChange(nullptr);
      break;
    }
    default:
      break;
  }
}

void OxbFileCollection::ContentChanged(OxbFileItem* item) {
  if (auto* picture = dynamic_cast<OxbImageFileItem*>(item)) ThumbnailOutdated(picture);
  item->ItemChange(nullptr);
}

void OxbFileCollection::ThumbnailOutdated(OxbImageFileItem* item) {
  // Requests not yet handed to the worker are dropped; a load on its way finds the item renewed and is turned away.
  for (int i = m_requests->GetCount() - 1; i >= 0; --i) {
    // Counting down keeps the remaining indexes valid after a removal. The cast needs no check
    // because LoadThumbnail is what fills this list, with tasks of this one class.
    auto* request = static_cast<OxbTaskLoadThumbnail*>(m_requests->GetTask(i));
    // A request already handed over stays listed until TaskComplete removes it, so its container
    // starts no second one meanwhile.
    if (request->Item() == item && !request->HandedOver()) m_requests->Remove(request);
  }
  item->ForgetThumbnail();
}

void OxbFileCollection::ReadAgainKeepingSelection() {
  OxbSelectedItems* selection = GetSelectedItems();
  QStringList selected;
  for (int i = 0; i < selection->GetCount(); ++i)
    if (const auto* item = dynamic_cast<const OxbFileItem*>(selection->GetItem(i))) selected << item->GetFileName(false);
  // The names had to be collected first, as the reload replaces the items. Afterwards they are
  // looked up exactly, and those that vanished are skipped.
  Refresh();
  if (selected.isEmpty()) return;
  selection->BeginChange();
  for (const QString& name : selected)
    if (OxbFileItem* item = FindByName(name)) selection->Select(IndexOf(item));
  selection->EndChange();
}

// --- properties

OxbFileFilters* OxbFileCollection::GetFilters() {
  // Made on first use rather than in the constructor, where a call to the virtual
  // CreateFileFilters would not reach an override. OnChange is connected after creation, so
  // setting up the filters starts no reload.
  if (!m_filters) {
    m_filters.reset(CreateFileFilters());
    m_filters->OnChange = [this](OxbFileFilters*) { OnFilterChanged(); };
  }
  return m_filters.get();
}

OxbFileFilters* OxbFileCollection::CreateFileFilters() { return new OxbFileFilters(m_controller->Desktop()); }

// Rejected entries leave no item behind, so a loosened filter can bring them back only by listing
// the folder again.
void OxbFileCollection::OnFilterChanged() { Refresh(); }

QString OxbFileCollection::GetHasThumbFiles() const { return OxbExtensionList::ToText(m_thumbExtensions); }

// Existing items keep the class they were created with; the new extensions count for items made
// from now on. Refresh applies them to the folder already shown.
void OxbFileCollection::SetHasThumbFiles(const QString& text) { m_thumbExtensions = OxbExtensionList::Parse(text); }

void OxbFileCollection::InvalidateContainers() {
  for (int i = 0; i < GetContainerCount(); ++i) GetContainer(i)->Invalidate();
}

// Values below 100 are ignored, not raised: passing 50 keeps the present width. RequestSize
// divides by both minimums and relies on them never being zero.
void OxbFileCollection::SetMinThumbnailWidth(int value) {
  if (value < 100 || value == m_minThumbnailWidth) return;
  m_minThumbnailWidth = value;
  InvalidateContainers();
}

void OxbFileCollection::SetMinThumbnailHeight(int value) {
  if (value < 100 || value == m_minThumbnailHeight) return;
  m_minThumbnailHeight = value;
  InvalidateContainers();
}

void OxbFileCollection::SetCaptionContent(OxbCaptionContentKind value) {
  if (value == m_captionContent) return;
  m_captionContent = value;
  for (int i = 0; i < GetCount(); ++i)
    if (auto* item = dynamic_cast<OxbFileItem*>(GetItem(i))) item->RefreshItemInfo();
  InvalidateContainers();
}

// Pictures already held are of the other kind, so they are dropped, and the repaint asks for them
// again.
void OxbFileCollection::SetUseGdiplusGraphicContainer(bool value) {
  if (value == m_useGdiplusGraphicContainer) return;
  m_useGdiplusGraphicContainer = value;
  BeginUpdate();
  for (int i = 0; i < GetCount(); ++i)
    if (auto* item = dynamic_cast<OxbImageFileItem*>(GetItem(i))) item->SetGraphicContainer(nullptr);
  EndUpdate();
  InvalidateContainers();
}

// --- thumbnails

TSize OxbFileCollection::RequestSize(TSize cell, const OxbImageFileItem* item) const {
  int width = cell.cx, height = cell.cy;
  // A cell without an area stands for the minimum size.
  if (width <= 0 || height <= 0) {
    width = m_minThumbnailWidth;
    height = m_minThumbnailHeight;
  }
  if (width < m_minThumbnailWidth || height < m_minThumbnailHeight) {
    const double rx = double(width) / m_minThumbnailWidth;
    const double ry = double(height) / m_minThumbnailHeight;
    // The side further below its minimum is raised to it and the other grows in proportion, so
    // both end up large enough. A cell of 80x50 with minimums of 100 has ratios 0.8 and 0.5 and
    // becomes 160x100; 50x80 becomes 100x160.
    if (rx >= ry) {
      width = int(width / ry);
      height = m_minThumbnailHeight;
    } else {
      width = m_minThumbnailWidth;
      height = int(height / rx);
    }
  }
  // The source size is known only after a first decode. From then on the request follows the
  // picture's own proportions within the box; before that the box itself is requested.
  if (item && item->SourceWidth() > 0 && item->SourceHeight() > 0) {
    const TRect fitted =
        OxbStratchRect(TRect(0, 0, width, height), TSize(item->SourceWidth(), item->SourceHeight()), stFit);
    width = fitted.Width();
    height = fitted.Height();
  }
  return {width, height};
}

bool OxbFileCollection::ProcessorHoldsRequestOf(OxbContainer* container) const {
  OxbTaskList* pending = m_processor->PendingTasks();
  // The worker takes tasks from this list on its own thread, so it must not change during the
  // search.
  ListLock lock(*pending);
  for (int i = 0; i < pending->GetCount(); ++i) {
    const auto* request = dynamic_cast<OxbTaskLoadThumbnail*>(pending->GetTask(i));
    if (request && request->Container() == container) return true;
  }
  return false;
}

void OxbFileCollection::HandOver(OxbTask* request) {
  // Marked before Add, because the worker may take the task the moment it is in the pending list.
  static_cast<OxbTaskLoadThumbnail*>(request)->SetHandedOver();
  m_processor->PendingTasks()->Add(request);
  m_processor->Start();
}

void OxbFileCollection::LoadThumbnail(TSize size, OxbImageFileItem* item, OxbContainer* container) {
  if (!item || item->SkipLoadingThumbnail() || !container) return;
  const TSize request = RequestSize(size, item);
  if (request.cx <= 0 || request.cy <= 0) return;
  if (OxbGraphicContainer* holder = item->GraphicContainer()) {
    const TGraphic* graphic = holder->GetGraphic();
    const int w = graphic ? graphic->GetWidth() : 0, h = graphic ? graphic->GetHeight() : 0;
    // The present picture is enough when it reaches the source in either direction, since decoding
    // again adds no detail, or when it covers the request. With a 3000x2000 source and a 150x100
    // thumbnail, a request of 120x80 ends here and one of 300x200 goes on. A source size of 0 also
    // counts as reached.
    if (w >= item->SourceWidth() || h >= item->SourceHeight() || (w >= request.cx && h >= request.cy)) return;
  }
  // One request per container at a time. The others a paint makes are dropped here and come back
  // through RequestNextVisible or a later paint.
  if (HasRequestOf(container)) return;
  auto* task = new OxbTaskLoadThumbnail(this, request, item, container);
  // The cell as the painter gave it, not the fitted request: RequestNextVisible reuses it for
  // another picture with other proportions.
  task->SetCellSize(size);
  m_requests->Add(task);
  task->Release();  // the list's reference keeps it
  OxbView* view = container->View();
  // While the view is busy the request only waits in m_requests, and OnViewIdle hands it over or
  // discards it.
  if (view && view->Idle() && !ProcessorHoldsRequestOf(container)) HandOver(task);
}

bool OxbFileCollection::HasRequestOf(OxbContainer* container) const {
  for (int i = 0; i < m_requests->GetCount(); ++i)
    if (static_cast<OxbTaskLoadThumbnail*>(m_requests->GetTask(i))->Container() == container) return true;
  return false;
}

// Asks at once for the next picture on screen that has no thumbnail yet, so that the worker, which waits only for
// this completion to be taken, decodes it while the container repaints. The repaint would ask for the same one.
void OxbFileCollection::RequestNextVisible(OxbContainer* container, TSize cell) {
  OxbView* view = container ? container->View() : nullptr;
  if (!view || !view->Idle() || cell.cx <= 0 || cell.cy <= 0) return;
  const TRect client = container->ClientRect();
  bool seenVisible = false;
  // Ends as soon as a request is queued. LoadThumbnail may decline an item, in which case the
  // search goes on to the next one.
  for (int i = 0; i < GetCount() && !HasRequestOf(container); ++i) {
    const bool visible = view->GetItemRect(i).IntersectsWith(client);
    if (!visible && seenVisible) break;  // past the screen: items are laid out in index order
    seenVisible |= visible;
    auto* item = dynamic_cast<OxbImageFileItem*>(GetItem(i));
    // Only items with no picture at all; replacing one that is too small is left to the repaint.
    if (visible && item && !item->GraphicContainer() && !item->SkipLoadingThumbnail())
      LoadThumbnail(cell, item, container);
  }
}

void OxbFileCollection::OnViewIdle(OxbContainer* container) {
  for (int i = 0; i < m_requests->GetCount(); ++i) {
    auto* request = static_cast<OxbTaskLoadThumbnail*>(m_requests->GetTask(i));
    if (request->Container() != container) continue;
    // The container's request is already with the processor, so there is nothing to hand over.
    if (request->HandedOver() || ProcessorHoldsRequestOf(container)) return;
    // A request made while scrolling may be for an item that has gone by: the repaint that follows asks for what
    // is on screen now.
    OxbView* view = container->View();
    const int index = IndexOf(request->Item());
    if (view && (index < 0 || !view->GetItemRect(index).IntersectsWith(container->ClientRect()))) {
      m_requests->Remove(request);
      container->Invalidate();
      return;
    }
    HandOver(request);
    return;
  }
}

void OxbFileCollection::TaskComplete(OxbTaskProcessor*, OxbTask* task) {
  auto* request = dynamic_cast<OxbTaskLoadThumbnail*>(task);
  if (!request) return;
  // The item is looked at only when it is the very one that asked: in the collection, with the serial it had,
  // and from this load of the folder. Its address alone could belong to an item made since.
  const int index = request->Generation() == m_loadGeneration ? IndexOf(request->Item()) : -1;
  auto* item = index >= 0 ? dynamic_cast<OxbImageFileItem*>(GetItem(index)) : nullptr;
  if (item && item->Serial() == request->ItemSerial()) {
    const QImage& thumbnail = request->Thumbnail();
    if (request->Processed() && !thumbnail.isNull()) {
      item->SetSourceSize(request->SourceWidth(), request->SourceHeight());
      OxbGraphicContainer* holder = nullptr;
      // Read at completion, so a request made before the setting was switched still gets the kind
      // of container in force now.
      if (m_useGdiplusGraphicContainer) {
        auto* gdiplus = new OxbGdiplusGraphicContainer;
        gdiplus->Gdiplus().SetGdiplusBitmap(new QImage(thumbnail.convertToFormat(QImage::Format_ARGB32)));
        holder = gdiplus;
      } else {
        auto* bitmap = new OxbBitmapContainer;
        bitmap->Bitmap().Assign(OxbTaskLoadThumbnail::OverBlack(thumbnail));
        holder = bitmap;
      }
      item->SetGraphicContainer(holder);
      // Gives up the creator's reference; the item holds its own.
      holder->Release();
      if (OxbContainer* container = request->Container()) container->Invalidate();
    } else {
      item->SetSourceSize(0, 0);
      // Keeps a file that cannot be decoded from being requested again at every paint.
      item->SetSkipLoadingThumbnail(true);
    }
  }
  // All that is needed later is read out before Remove, which may free the request.
  OxbContainer* container = request->Container();
  const TSize cell = request->CellSize();
  const bool current = item && item->Serial() == request->ItemSerial();
  // Must come before RequestNextVisible, which does nothing while this container still has a
  // request listed.
  m_requests->Remove(request);
  // A failed decode counts as current too, so one unreadable file does not stop the chain of
  // visible pictures.
  if (current) RequestNextVisible(container, cell);
  else if (index >= 0 && container) container->Invalidate();  // a renewed item asks again from its next paint
}
