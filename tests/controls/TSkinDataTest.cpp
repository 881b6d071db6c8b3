/*
 * Checks what the skin module sets up when it is constructed: the built-in skin, the global
 * pointer to itself, and the text list that is attached for some language settings. The fixture
 * gives each test its own registry folder, and a test writes the setting before it creates the
 * module.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <optional>

#include "controls/TSkinData.h"
#include "shell/VEKRegistry.h"

namespace {

// Points the registry at a fresh folder for the life of a test.
class SkinDataModule : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_folder.isValid());
    RegistryStore::SetFolder(m_folder.path());
  }
  // Runs before the temporary folder member is destroyed, so the registry store no longer points
  // at it when it is removed.
  void TearDown() override { RegistryStore::SetFolder({}); }

  static VEKRegistry Settings() { return VEKRegistry(HKEY_LOCAL_MACHINE, "Software\\MORVANE\\Kandra\\"); }

 private:
  QTemporaryDir m_folder;
};

}  // namespace

TEST_F(SkinDataModule, LoadsTheBuiltInSkinAndIsTheGlobalModuleWhileItLives) {
  {
    // The inner scope ends the module's life before the last check, which expects the global
    // pointer to be null again.
    TSkinData module;
    EXPECT_EQ(SkinData, &module);
    EXPECT_EQ(module.objectName(), "SkinData");
    EXPECT_EQ(module.GlobalSkinData->CompressedStoredSkin(), module.GlobalStoredSkin);
    EXPECT_FALSE(module.GlobalSkinData->Empty());
    EXPECT_GT(module.GlobalSkinData->CtrlList().size(), 0u);
    EXPECT_TRUE(module.GlobalSkinData->SkinnableForm);
    EXPECT_EQ(module.GlobalStoredSkin->FileName, "skin.ini");
    // Forms ask for these shadow entries; the built-in skin has none, so no form shows a shadow.
    EXPECT_EQ(module.GlobalSkinData->GetControlIndex("FormShadow"), -1);
    EXPECT_EQ(module.GlobalSkinData->GetControlIndex("FormNoShadow"), -1);
  }
  EXPECT_EQ(SkinData, nullptr);
}

TEST_F(SkinDataModule, TheTextListHoldsThePacksTextsInOrder) {
  const QStringList lines = TSkinData::ResourceStrings();
  ASSERT_EQ(lines.size(), 120);
  EXPECT_EQ(lines.first(), "MI_MINCAPTION=Mi&nimize");
  EXPECT_EQ(lines.last(), "CUSTOMCOLOR=Custom...");
  EXPECT_TRUE(lines.contains("FLV_LOOKIN=Look in: "));
  TSkinData module;
  EXPECT_EQ(module.GlobalResourceData->GetResStr("MSG_BTN_NOTOALL"), "N&oToAll");
}

TEST_F(SkinDataModule, OnlyJapaneseAndKoreanAttachTheTextListWithTheirCharacterSet) {
  struct Case {
    std::optional<int> language;
    int charSet;  // 0: no text list
  };
  const Case cases[] = {{std::nullopt, 0}, {0, 0}, {7, 0}, {10, 0}, {-1, 0}, {6, 128}, {8, 129}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language ? *c.language : -100);
    if (c.language) {
      ASSERT_TRUE(Settings().WriteInteger("CurLang", *c.language));
    } else {
      // The cases share one registry folder, so a value written by an earlier case would remain
      // unless it is deleted.
      Settings().DeleteValue("CurLang");
    }
    // A new module for each case, since the language has to be stored before construction to take
    // effect.
    TSkinData module;
    if (c.charSet == 0) {
      EXPECT_EQ(module.GlobalSkinData->ResourceStrData(), nullptr);
    } else {
      EXPECT_EQ(module.GlobalSkinData->ResourceStrData(), module.GlobalResourceData);
      EXPECT_EQ(module.GlobalResourceData->CharSet, c.charSet);
    }
  }
}

TEST_F(SkinDataModule, ALanguageStoredAsTextCountsAsMissing) {
  // The number 6 would attach the text list, as the cases above show, so a null list here means
  // that the text was not converted.
  ASSERT_TRUE(Settings().WriteString("CurLang", "6"));
  TSkinData module;
  EXPECT_EQ(module.GlobalSkinData->ResourceStrData(), nullptr);
}
