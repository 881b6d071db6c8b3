/*
 * Passes a model's updates and changes on to its selection and attached containers, and keeps both
 * ends of each container link in step. The selection is made on first use, so the first report
 * also creates it. Begin and End calls nest through one counter. Attaching and detaching call the
 * container, which calls back here; the list is changed first, so the second call finds nothing to
 * do.
 */
#include "itemviews/OxbCollection.h"

#include <algorithm>

#include "itemviews/OxbContainer.h"
#include "itemviews/OxbSelectedItems.h"

OxbCollection::OxbCollection(QObject* parent) : QObject(parent) {}

OxbCollection::~OxbCollection() {
  DestroySelection();
  DetachAllContainers();
}

// Deleting null does nothing, so a subclass may call this early and the base destructor again
// later.
void OxbCollection::DestroySelection() {
  // The selection's destructor clears it, which still reaches the attached views.
  delete m_selection;
  m_selection = nullptr;
}

OxbSelectedItems* OxbCollection::GetSelectedItems() {
  if (!m_selection) m_selection = CreateSelectedItems();
  return m_selection;
}

OxbSelectedItems* OxbCollection::CreateSelectedItems() { return new OxbSelectedItems(this); }

void OxbCollection::BeginUpdate() {
  if (++m_updateCount == 1) CollectionBeginUpdate();
}

void OxbCollection::EndUpdate() {
  if (m_updateCount <= 0) return;  // an unmatched EndUpdate is ignored
  if (m_updateCount == 1) {
    // The count is still 1 during the report, so a bracket opened by a listener runs 1, 2, 1 and
    // reports nothing of its own.
    CollectionEndUpdate();
    m_updateCount = 0;
  } else {
    --m_updateCount;
  }
}

void OxbCollection::CollectionBeginUpdate() {
  GetSelectedItems()->OnCollectionBeginUpdate();
  for (size_t i = 0; i < m_containers.size(); ++i) m_containers[i]->OnCollectionBeginUpdate();
}

void OxbCollection::CollectionEndUpdate() {
  GetSelectedItems()->OnCollectionEndUpdate();
  for (size_t i = 0; i < m_containers.size(); ++i) m_containers[i]->OnCollectionEndUpdate();
}

void OxbCollection::CollectionChange(OxbEventDescription* d) {
  GetSelectedItems()->OnCollectionChange(d);
  for (size_t i = 0; i < m_containers.size(); ++i) m_containers[i]->OnCollectionChange(d);
  FireEvent(OnCollectionChange, this, d);
}

void OxbCollection::OnSelectionChanged(OxbEventDescription* d) { FireEvent(OnSelectionChange, this, d); }

void OxbCollection::AttachContainer(OxbContainer* c) {
  if (!c || IndexOfContainer(c) >= 0) return;
  m_containers.push_back(c);
  // A container that still belongs to another collection leaves it inside this call.
  c->SetCollection(this);
}

void OxbCollection::DetachContainer(OxbContainer* c) {
  const int index = IndexOfContainer(c);
  if (index < 0) return;
  m_containers.erase(m_containers.begin() + index);
  c->SetCollection(nullptr);
}

void OxbCollection::DetachAllContainers() {
  while (!m_containers.empty()) DetachContainer(m_containers.front());
}

int OxbCollection::IndexOfContainer(const OxbContainer* c) const {
  if (!c) return -1;
  const auto it = std::find(m_containers.begin(), m_containers.end(), c);
  return it == m_containers.end() ? -1 : int(it - m_containers.begin());
}

OxbContainer* OxbCollection::GetContainer(int index) const {
  return index >= 0 && index < GetContainerCount() ? m_containers[size_t(index)] : nullptr;
}

bool OxbCollection::SetItemCollection(OxbItem* item) {
  // An item has one collection at a time: the present owner stays, even when it is this one.
  if (!item || item->Collection()) return false;
  item->SetCollection(this);
  return true;
}

void OxbCollection::ClearItemCollection(OxbItem* item) {
  if (item && item->Collection() == this) item->SetCollection(nullptr);
}
