/*
 * Stores the starting name and value; only the value has a setter.
 */
#include "editing/Property.h"

Property::Property(const QString& name, const QVariant& value) : FName(name), FValue(value) {}
