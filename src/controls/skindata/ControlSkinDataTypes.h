#pragma once

#include "platform/skin/TspSkinDataTypeTable.h"

// Adds the entry types of the in-house controls and of the item views to a type table, each placed where the control-list writer must
// test it: ahead of the pack's types those that derive from a pack class, "exttreeview" ahead of "treeview", the
// rest after the pack's types. Adding twice changes nothing. Call it before the first skin loads; the skin data
// module does so itself.
void RegisterControlSkinDataTypes(TspSkinDataTypeTable& table = TspSkinDataTypeTable::Global());
