/*
 * Routes an item's change reports and index lookup through its owning collection.
 */
#include "itemviews/OxbItem.h"

#include "itemviews/OxbCollection.h"

void OxbItem::ItemChange(OxbEventDescription* d) {
  if (m_collection) m_collection->CollectionChange(d);
}

int OxbItem::GetIndex() const { return m_collection ? m_collection->IndexOf(this) : -1; }
