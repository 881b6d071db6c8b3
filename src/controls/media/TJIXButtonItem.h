#pragma once

#include <QAction>
#include <QPointer>
#include <QString>

class TJIXButtonsCollection;

// One entry of a buttons panel: the action its button runs and shows, its picture and an optional skin entry.
class TJIXButtonItem {
 public:
  TJIXButtonItem(TJIXButtonsCollection* collection, int id) : m_collection(collection), m_id(id) {}

  int ID() const { return m_id; }
  QAction* Action() const { return m_action; }
  void SetAction(QAction* value);
  int ImageIndex() const { return m_imageIndex; }
  void SetImageIndex(int value);
  const QString& SkinDataName() const { return m_skinDataName; }
  void SetSkinDataName(const QString& value);

  // Copies the three values without a change report.
  void Assign(const TJIXButtonItem& source);

 private:
  void Changed();

  TJIXButtonsCollection* m_collection;
  int m_id;
  QPointer<QAction> m_action;
  int m_imageIndex = -1;
  QString m_skinDataName;
};
