/*
 * Moves the keys that every skin entry has between an ini section and the object, and checks them
 * against the loaded pictures and cursors. DescribeFields is virtual, so the same load and save
 * code also covers the keys of derived classes.
 */
#include "platform/skin/TspDataSkinControl.h"

#include "platform/skin/IniText.h"

bool TspSkinReferences::IsPicture(int index) const {
  return index >= 0 && index < PictureSizes.size() && PictureSizes[index].isValid() &&
         !PictureSizes[index].isEmpty();
}

void TspSkinReferences::FixPictureIndex(int& index) const {
  if (!IsPicture(index)) index = -1;
}

void TspSkinReferences::FixPictureRect(int pictureIndex, TRect& rect) const {
  if (!IsPicture(pictureIndex)) return;
  const QSize size = PictureSizes[pictureIndex];
  // In a 100 by 50 picture, a rectangle whose right edge is at 120 is emptied as a whole, not
  // clipped to 100.
  if (!TRect(0, 0, size.width(), size.height()).Contains(rect)) rect = TRect();
}

TspDataSkinControl::TspDataSkinControl(const QString& name) : IDName(name) {}

TspDataSkinControl::~TspDataSkinControl() = default;

void TspDataSkinControl::DescribeFields(SkinFieldVisitor& v) {
  v.Integer(QStringLiteral("pictureindex"), PictureIndex, -1);
  v.Integer(QStringLiteral("maskpictureindex"), MaskPictureIndex, -1);
  v.Integer(QStringLiteral("cursorindex"), CursorIndex, -1);
  v.Rect(QStringLiteral("skinrect"), SkinRect);
}

void TspDataSkinControl::LoadFromFile(const IniText& ini) {
  SkinReadVisitor reader(ini, IDName);
  DescribeFields(reader);
  UnknownKeys.clear();
  if (!KeepsUnknownKeys()) return;
  // Runs after DescribeFields, since the reader knows the modelled keys only from having been
  // asked for them.
  for (const auto& entry : ini.ReadSectionValues(IDName))
    if (!reader.AskedFor(entry.first)) UnknownKeys.append(entry);
}

void TspDataSkinControl::SaveToFile(IniText& ini) {
  // Once the section is erased, UnknownKeys holds the only copy of the unmodelled keys.
  ini.EraseSection(IDName);
  SkinWriteVisitor writer(ini, IDName);
  DescribeFields(writer);
  for (const auto& [key, value] : UnknownKeys) ini.WriteString(IDName, key, value);
}

void TspDataSkinControl::CheckReferences(const TspSkinReferences& refs) {
  refs.FixPictureIndex(PictureIndex);
  refs.FixPictureIndex(MaskPictureIndex);
  if (CursorIndex < -1 || CursorIndex >= refs.CursorCount) CursorIndex = -1;
  // Must follow the picture index check: with the index reset to -1, SkinRect stays as it was
  // read.
  refs.FixPictureRect(PictureIndex, SkinRect);
}
