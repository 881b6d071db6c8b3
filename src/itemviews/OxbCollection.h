#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

#include "itemviews/OxbEventDescription.h"
#include "platform/Events.h"
#include "itemviews/OxbItem.h"

class OxbContainer;
class OxbSelectedItems;

using OxbChangeEvent = std::function<void(QObject* Sender, OxbEventDescription* Description)>;

// The abstract item model. It keeps the containers that show it and its own selection (the dispatcher that global
// view selections share), and reports every change to the selection first, then to each container in attach
// order, then to OnCollectionChange.
class OxbCollection : public QObject {
  Q_OBJECT
 public:
  explicit OxbCollection(QObject* parent = nullptr);
  ~OxbCollection() override;

  virtual OxbItem* GetFirstItem() const = 0;
  virtual OxbItem* GetNextItem(const OxbItem* item) const = 0;
  virtual int IndexOf(const OxbItem* item) const = 0;
  virtual OxbItem* GetItem(int index) const = 0;
  virtual int GetCount() const = 0;

  virtual OxbSelectedItems* GetSelectedItems();
  virtual void SetSelectedItems(OxbSelectedItems*) {}

  // Only the outermost bracket reports; changes inside it are still delivered at once.
  void BeginUpdate();
  void EndUpdate();
  bool IsCollectionUpdating() const { return m_updateCount != 0; }

  virtual void CollectionBeginUpdate();
  virtual void CollectionEndUpdate();
  virtual void CollectionChange(OxbEventDescription* d);
  virtual void OnSelectionChanged(OxbEventDescription* d);
  virtual void OnViewIdle(OxbContainer*) {}
  virtual void OnViewIdleReset(OxbContainer*) {}

  void AttachContainer(OxbContainer* c);
  void DetachContainer(OxbContainer* c);
  void DetachAllContainers();
  int IndexOfContainer(const OxbContainer* c) const;
  OxbContainer* GetContainer(int index) const;
  int GetContainerCount() const { return int(m_containers.size()); }

  bool SetItemCollection(OxbItem* item);
  void ClearItemCollection(OxbItem* item);

  bool AllowItemsDestroying = false;
  OxbChangeEvent OnSelectionChange;
  OxbChangeEvent OnCollectionChange;

 protected:
  virtual OxbSelectedItems* CreateSelectedItems();
  // Subclasses that own more reporting objects destroy the selection early through this.
  void DestroySelection();

 private:
  std::vector<OxbContainer*> m_containers;
  OxbSelectedItems* m_selection = nullptr;
  int m_updateCount = 0;
};
