#include "itemviews/OxbStandardList.h"

#include <algorithm>

#include "itemviews/OxbGraphicContainer.h"
#include "itemviews/OxbStandardGroups.h"

OxbStandardListCollection::OxbStandardListCollection(QObject* parent) : OxbGroupedCollection(parent) {}

OxbStandardListCollection::~OxbStandardListCollection() {
  Clear();
  // The reports of the base destructor need this collection's list and groups, which go with this part.
  DestroySelection();
  DetachAllContainers();
}

OxbStandardGroups* OxbStandardListCollection::CreateGroups() const {
  return new OxbStandardGroups(const_cast<OxbStandardListCollection*>(this));
}

OxbGroups* OxbStandardListCollection::GetGroups() const { return StandardGroups(); }

OxbStandardGroups* OxbStandardListCollection::StandardGroups() const {
  if (!m_groups) m_groups.reset(CreateGroups());
  return m_groups.get();
}

int OxbStandardListCollection::Add(OxbItem* item) {
  if (!SetItemCollection(item)) return -1;
  m_items.push_back(item);
  const int index = GetCount() - 1;
  OxbCollectionEventDesc d(-1, index);
  CollectionChange(&d);
  return index;
}

void OxbStandardListCollection::Insert(int index, OxbItem* item) {
  if (index < 0 || index > GetCount() || !SetItemCollection(item)) return;
  m_items.insert(m_items.begin() + index, item);
  OxbCollectionEventDesc d(-1, index);
  CollectionChange(&d);
}

void OxbStandardListCollection::Move(int currentIndex, int newIndex) {
  if (currentIndex < 0 || currentIndex >= GetCount() || newIndex < 0 || newIndex >= GetCount()) return;
  OxbItem* item = m_items[size_t(currentIndex)];
  m_items.erase(m_items.begin() + currentIndex);
  m_items.insert(m_items.begin() + newIndex, item);
  OxbCollectionEventDesc d(currentIndex, newIndex);
  CollectionChange(&d);
}

OxbItem* OxbStandardListCollection::Extract(int index) {
  if (index < 0 || index >= GetCount()) return nullptr;
  OxbItem* item = m_items[size_t(index)];
  m_items.erase(m_items.begin() + index);
  // The groups let go of it too: the caller may destroy it, and a group must not keep pointing at it.
  if (m_groups) CollectionRemoveItem(item);
  ClearItemCollection(item);
  OxbCollectionEventDesc d(index, -1);
  CollectionChange(&d);
  return item;
}

void OxbStandardListCollection::Delete(int index) {
  if (index < 0 || index >= GetCount()) return;
  OxbItem* item = m_items[size_t(index)];
  m_items.erase(m_items.begin() + index);
  if (m_groups) CollectionRemoveItem(item);
  ClearItemCollection(item);
  OxbCollectionEventDesc d(index, -1);
  CollectionChange(&d);
  if (AllowItemsDestroying) delete item;
}

void OxbStandardListCollection::Clear() {
  if (m_items.empty()) return;
  // The removals are bracketed so views relayout once. Inside a bracket the caller already opened, the views are
  // locked already: a second begin and end would release their lock before the caller's bracket closes.
  const bool ownBracket = !IsCollectionUpdating();
  if (ownBracket) CollectionBeginUpdate();
  // From the back, so that no removal moves the items after it: a large folder clears in linear time.
  while (!m_items.empty()) Delete(GetCount() - 1);
  if (ownBracket) CollectionEndUpdate();
}

OxbItem* OxbStandardListCollection::GetFirstItem() const { return m_items.empty() ? nullptr : m_items.front(); }

OxbItem* OxbStandardListCollection::GetNextItem(const OxbItem* item) const {
  const int index = item ? IndexOf(item) : -1;
  return index >= 0 && index + 1 < GetCount() ? m_items[size_t(index + 1)] : nullptr;
}

int OxbStandardListCollection::IndexOf(const OxbItem* item) const {
  const auto it = std::find(m_items.begin(), m_items.end(), item);
  return it == m_items.end() ? -1 : int(it - m_items.begin());
}

OxbItem* OxbStandardListCollection::GetItem(int index) const {
  return index >= 0 && index < GetCount() ? m_items[size_t(index)] : nullptr;
}

// --- OxbStandardListItem

OxbStandardListItem::~OxbStandardListItem() { SetGraphicContainer(nullptr); }

void OxbStandardListItem::ResolveCaption() const {
  m_caption = MakeCaption();
  m_captionDeferred = false;
}

void OxbStandardListItem::SetCaption(const QString& caption) {
  if (caption == Caption()) return;
  m_caption = caption;
  ItemChange(nullptr);
}

OxbStandardListItem::OptionalTexts& OxbStandardListItem::Texts() {
  if (!m_texts) m_texts = std::make_unique<OptionalTexts>();
  return *m_texts;
}

const QStringList& OxbStandardListItem::SubItems() const {
  static const QStringList none;
  return m_texts ? m_texts->subItems : none;
}

void OxbStandardListItem::SetSubItems(const QStringList& subItems) {
  Texts().subItems = subItems;
  ItemChange(nullptr);  // the list's own change
  ItemChange(nullptr);
}

void OxbStandardListItem::SetGraphicContainer(OxbGraphicContainer* container) {
  if (container == m_graphic) return;
  if (m_graphic) {
    m_graphic->GetGraphic()->OnChange = nullptr;
    m_graphic->Release();
  }
  m_graphic = container;
  if (m_graphic) {
    m_graphic->AddRef();
    m_graphic->GetGraphic()->OnChange = [this](TGraphic*) { ItemChange(nullptr); };
  }
  ItemChange(nullptr);
}
