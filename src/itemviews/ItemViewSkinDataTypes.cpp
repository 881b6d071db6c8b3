/*
 * Registers the controls' entry types first, then OxbSkinData under the name "oxbskindata".
 */
#include "itemviews/ItemViewSkinDataTypes.h"

#include "controls/skindata/ControlSkinDataTypes.h"
#include "itemviews/OxbSkinData.h"

void RegisterItemViewSkinDataTypes(TspSkinDataTypeTable& table) {
  RegisterControlSkinDataTypes(table);
  table.Add<OxbSkinData>(QStringLiteral("oxbskindata"));
}
