#pragma once

#include "platform/skin/TspDataSkinControl.h"

class TspSkinData;

// The skin's own sections that are not entries of the control list ([FORM], [HINT], [POPUPMENU]) are read with
// the same skin-data classes as entries: the section's name is the object's IDName.
namespace SkinSections {

inline const QString kHint = QStringLiteral("HINT");

// What the skin holds, for checking references the way the skin data checks its entries.
TspSkinReferences ReferencesOf(const TspSkinData& skin);

// Reads the section named data.IDName from the skin's ini text and checks its picture references; false (and
// the object untouched) without a skin or without that section.
bool Read(const TspSkinData* skin, TspDataSkinControl& data);

}  // namespace SkinSections
