/*
 * Keeps a component registered with at most one skin data object, moving the registration when the
 * skin changes.
 */
#include "platform/skin/TspSkinComponent.h"

TspSkinComponent::TspSkinComponent(QObject* owner) : QObject(owner) {}

TspSkinComponent::~TspSkinComponent() {
  disconnect(m_destroyed);
  if (m_skinData) m_skinData->RemoveClient(this);
}

void TspSkinComponent::SetSkinData(TspSkinData* value) {
  if (m_skinData == value) return;
  disconnect(m_destroyed);
  if (m_skinData) m_skinData->RemoveClient(this);
  m_skinData = value;
  if (value) {
    value->AddClient(this);
    // The QPointer is already null when destroyed arrives, so ChangeSkinData sees no skin.
    m_destroyed = connect(value, &QObject::destroyed, this, [this] { ChangeSkinData(); });
  }
  ChangeSkinData();
}
