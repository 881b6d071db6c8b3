/*
 * Keeps watermark settings in a list searched from the front by exact name. Values are read and
 * written by name through FindProperty, so a later duplicate is reachable only by index.
 */
#include "editing/WatermarkEffect.h"

int WatermarkEffect::AddProperty(const QString& name, const QVariant& value) {
  // Each property has its own allocation, so pointers handed out earlier survive the list's
  // growth.
  FProperties.push_back(std::make_unique<Property>(name, value));
  return GetPropertiesCount();
}

Property* WatermarkEffect::GetProperty(int index) const {
  return index >= 0 && index < GetPropertiesCount() ? FProperties[std::size_t(index)].get() : nullptr;
}

Property* WatermarkEffect::FindProperty(const QString& name) const {
  for (const auto& property : FProperties) {
    if (property->GetName() == name) return property.get();
  }
  return nullptr;
}

bool WatermarkEffect::SetPropertyValue(const QString& name, const QVariant& value) {
  Property* property = FindProperty(name);
  if (!property) return false;
  property->SetValue(value);
  return true;
}

QVariant WatermarkEffect::GetPropertyValue(const QString& name) const {
  const Property* property = FindProperty(name);
  // A missing name looks the same as a stored 0; FindProperty tells them apart.
  return property ? property->GetValue() : QVariant(0);
}
