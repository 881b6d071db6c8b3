#pragma once

#include <QObject>
#include <QPointer>

#include "platform/skin/TspSkinData.h"
#include "platform/skin/TspSkinDataClient.h"

// A skinned part that is not a widget (a form's frame skinner, a form shadow): it holds the skin data it reads
// and hears its changes. Losing the skin data (it was destroyed) counts as a change to no skin.
class TspSkinComponent : public QObject, public TspSkinDataClient {
  Q_OBJECT
 public:
  explicit TspSkinComponent(QObject* owner = nullptr);
  ~TspSkinComponent() override;

  TspSkinData* SkinData() const { return m_skinData; }
  virtual void SetSkinData(TspSkinData* value);

  void ChangeSkinData() override {}

 private:
  QPointer<TspSkinData> m_skinData;
  QMetaObject::Connection m_destroyed;
};
