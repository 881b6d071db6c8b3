#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "itemviews/OxbGroups.h"

class OxbGraphicContainer;
class OxbStandardGroups;

// The ready-made collection: items in one ordered list, with groups made on first request. Every operation raises
// its report after the list has changed. With AllowItemsDestroying, Delete (and so Clear and destruction) frees
// the removed item.
class OxbStandardListCollection : public OxbGroupedCollection {
  Q_OBJECT
 public:
  explicit OxbStandardListCollection(QObject* parent = nullptr);
  ~OxbStandardListCollection() override;

  virtual int Add(OxbItem* item);
  virtual void Insert(int index, OxbItem* item);
  // The item leaves the list and every group; the caller owns it from then on.
  virtual OxbItem* Extract(int index);
  virtual void Delete(int index);
  virtual void Move(int currentIndex, int newIndex);
  // Deletes every item inside a begin and end report of its own, unless a bracket is already open.
  virtual void Clear();

  OxbItem* GetFirstItem() const override;
  OxbItem* GetNextItem(const OxbItem* item) const override;
  int IndexOf(const OxbItem* item) const override;
  OxbItem* GetItem(int index) const override;
  int GetCount() const override { return int(m_items.size()); }
  OxbGroups* GetGroups() const override;
  OxbStandardGroups* StandardGroups() const;

 protected:
  virtual OxbStandardGroups* CreateGroups() const;

 private:
  std::vector<OxbItem*> m_items;
  mutable std::unique_ptr<OxbStandardGroups> m_groups;
};

// The ready-made item: a caption, a hint, sub-item texts and a shared picture. Visible changes report through
// the collection so that views repaint.
class OxbStandardListItem : public OxbItem {
 public:
  OxbStandardListItem() = default;
  explicit OxbStandardListItem(const QString& caption) : m_caption(caption) {}
  ~OxbStandardListItem() override;
  OxbStandardListItem(const OxbStandardListItem&) = delete;
  OxbStandardListItem& operator=(const OxbStandardListItem&) = delete;

  const QString& Caption() const {
    if (m_captionDeferred) ResolveCaption();
    return m_caption;
  }
  void SetCaption(const QString& caption);
  virtual QString GetHint() const { return m_texts ? m_texts->hint : QString(); }
  virtual void SetHint(const QString& hint) { Texts().hint = hint; }
  const QStringList& SubItems() const;
  // Copies the texts: one report for the list's change and one for the item.
  void SetSubItems(const QStringList& subItems);
  OxbGraphicContainer* GraphicContainer() const { return m_graphic; }
  void SetGraphicContainer(OxbGraphicContainer* container);

 protected:
  // For items that refresh their caption as part of a larger change they report themselves.
  void StoreCaption(const QString& caption) {
    m_caption = caption;
    m_captionDeferred = false;
  }
  // The caption is made by MakeCaption when it is first asked for: of a large folder's thousands of items, few
  // ever show theirs. Also written without a report.
  void DeferCaption() { m_captionDeferred = true; }
  virtual QString MakeCaption() const { return m_caption; }

 private:
  void ResolveCaption() const;

  // Texts few items have, kept apart: a large folder makes thousands of items, and small ones are made and freed
  // quicker.
  struct OptionalTexts {
    QStringList subItems;
    QString hint;
  };
  OptionalTexts& Texts();

  mutable QString m_caption;
  mutable bool m_captionDeferred = false;
  std::unique_ptr<OptionalTexts> m_texts;
  OxbGraphicContainer* m_graphic = nullptr;
};
