/*
 * Loads a section into a skin-data object, then checks the object against the picture sizes and
 * cursor count gathered from the same skin.
 */
#include "platform/skin/SkinSections.h"

#include "platform/skin/TspSkinData.h"

namespace SkinSections {

TspSkinReferences ReferencesOf(const TspSkinData& skin) {
  TspSkinReferences refs;
  for (int i = 0; i < skin.PictureCount(); ++i) refs.PictureSizes << skin.Picture(i).size();
  refs.CursorCount = skin.CursorCount();
  return refs;
}

bool Read(const TspSkinData* skin, TspDataSkinControl& data) {
  if (!skin || !skin->SkinIni().SectionExists(data.IDName)) return false;
  data.LoadFromFile(skin->SkinIni());
  // Runs after the load, because it is the loaded values that need checking.
  data.CheckReferences(ReferencesOf(*skin));
  return true;
}

}  // namespace SkinSections
