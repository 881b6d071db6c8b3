#pragma once

#include "editing/Property.h"

#include <memory>
#include <vector>

// The settings of one watermark as an ordered list of named values; the order is the order of adding and is the
// order of the attributes in the watermark's XML.
class WatermarkEffect {
 public:
  // Appends without looking for a property of the same name; the new count.
  int AddProperty(const QString& name, const QVariant& value);
  int GetPropertiesCount() const { return int(FProperties.size()); }
  // None outside 0 to count - 1.
  Property* GetProperty(int index) const;
  // The first property of exactly that name; none when there is none.
  Property* FindProperty(const QString& name) const;
  // False, and nothing changes, when no property has exactly that name.
  bool SetPropertyValue(const QString& name, const QVariant& value);
  // The integer 0 when no property has that name.
  QVariant GetPropertyValue(const QString& name) const;

 private:
  std::vector<std::unique_ptr<Property>> FProperties;
};
