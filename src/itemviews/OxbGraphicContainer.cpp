/*
 * Counts a reference down and deletes the holder at the last.
 */
#include "itemviews/OxbGraphicContainer.h"

int OxbGraphicContainer::Release() {
  if (m_refCount > 1) return --m_refCount;
  delete this;
  return 0;
}
