#include <gtest/gtest.h>

#include "platform/skin/StoredSkinPrefetch.h"
#include "platform/skin/TspCompressedStoredSkin.h"
#include "platform/skin/TspSkinData.h"
#include "platform/skin/TspSkinDataTypeTable.h"

namespace {

QString ControlsOf(const TspSkinData& skin) {
  IniText written;
  skin.WriteCtrls(written);
  return written.Text();
}

QList<QImage> PicturesOf(const TspSkinData& skin) {
  QList<QImage> pictures;
  for (int i = 0; i < skin.PictureCount(); ++i) pictures << skin.Picture(i);
  return pictures;
}

}  // namespace

// A skin loaded from a prefetch of its bytes (pictures, ini text, control list) is the skin loaded without one; a prefetch of other bytes is never
// taken for it, and any prefetch serves one load only.
TEST(StoredSkinPrefetch, ServesOnlyTheLoadOfItsOwnBytesAndOnlyOnce) {
  TspCompressedStoredSkin stored;
  ASSERT_TRUE(stored.LoadBuiltIn());
  TspSkinData plain;
  ASSERT_TRUE(plain.LoadFromCompressedStoredSkin(stored));
  ASSERT_GT(plain.PictureCount(), 0);

  StoredSkinPrefetch::Start(stored.CompressedData);
  TspSkinData prefetched;
  ASSERT_TRUE(prefetched.LoadFromCompressedStoredSkin(stored));
  EXPECT_EQ(PicturesOf(prefetched), PicturesOf(plain));
  EXPECT_EQ(prefetched.SkinIni().Text(), plain.SkinIni().Text());
  EXPECT_FALSE(StoredSkinPrefetch::Take(stored.CompressedData).has_value());


  // With the types handed over, the control list comes read from the prefetch; a skin of other types reads its own.
  StoredSkinPrefetch::Start(stored.CompressedData, &TspSkinDataTypeTable::Global());
  TspSkinData withControls;
  ASSERT_TRUE(withControls.LoadFromCompressedStoredSkin(stored));
  EXPECT_GT(withControls.CtrlList().size(), 0u);
  EXPECT_EQ(ControlsOf(withControls), ControlsOf(plain));
  const TspSkinDataTypeTable packTypesOnly;
  TspSkinData otherTypes;
  otherTypes.SetTypeTable(&packTypesOnly);
  ASSERT_TRUE(otherTypes.LoadFromCompressedStoredSkin(stored));
  StoredSkinPrefetch::Start(stored.CompressedData, &TspSkinDataTypeTable::Global());
  TspSkinData otherTypesPrefetched;
  otherTypesPrefetched.SetTypeTable(&packTypesOnly);
  ASSERT_TRUE(otherTypesPrefetched.LoadFromCompressedStoredSkin(stored));
  EXPECT_EQ(ControlsOf(otherTypesPrefetched), ControlsOf(otherTypes));

  StoredSkinPrefetch::Start(QByteArray("other bytes"));
  EXPECT_FALSE(StoredSkinPrefetch::Take(stored.CompressedData).has_value());
  EXPECT_FALSE(StoredSkinPrefetch::Take(QByteArray("other bytes")).has_value());
}
