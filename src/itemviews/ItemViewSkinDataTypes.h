#pragma once

#include "platform/skin/TspSkinDataTypeTable.h"

// Adds every entry type the program's skin may name: the in-house controls' types and the item views'
// "oxbskindata", last in the writer's order. The entry point calls it before the skin data module is created,
// so that the built-in skin's item-view entry is read with the rest.
void RegisterItemViewSkinDataTypes(TspSkinDataTypeTable& table = TspSkinDataTypeTable::Global());
