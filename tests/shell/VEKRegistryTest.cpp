/*
 * Checks VEKRegistry through typed reads and writes, key listings and deletions. The fixture
 * points the static RegistryStore at a temporary folder before a test body runs, so the keys live
 * there and vanish with it. Several tests open a second VEKRegistry, or ask RegistryStore
 * directly, to see what the first object really stored. Names are matched without regard to case
 * throughout.
 */
#include "shell/VEKRegistry.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kProgramKey = QStringLiteral("Software\\MORVANE\\Kandra\\");

class VEKRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_folder.isValid());
    RegistryStore::SetFolder(m_folder.path());
  }
  // The folder setting is static and outlives the fixture, so it is reset before m_folder's
  // destructor deletes the directory.
  void TearDown() override { RegistryStore::SetFolder(QString()); }

  QTemporaryDir m_folder;
};

TEST_F(VEKRegistryTest, ReadsOfAMissingKeyGiveTheDefaultAndCreateNothing) {
  VEKRegistry registry(HKEY_LOCAL_MACHINE, kProgramKey);
  EXPECT_EQ(registry.ReadInteger("CurLang", 0), 0);
  EXPECT_EQ(registry.ReadString("IHome", "http://home"), "http://home");
  EXPECT_TRUE(registry.ReadBool("FirstRun", true));
  EXPECT_EQ(registry.ReadFloat("Zoom", 1.5), 1.5);
  EXPECT_FALSE(registry.ValueExists("CurLang"));
  EXPECT_FALSE(registry.KeyExists("Sub"));
  EXPECT_FALSE(registry.DeleteValue("CurLang"));
  EXPECT_FALSE(registry.DeleteKey("Sub"));
  // Starts with an entry so the check proves that ReadNames clears the list even when the key is
  // missing.
  QStringList names{"left over"};
  registry.ReadNames(names);
  EXPECT_TRUE(names.isEmpty());
  // Asked of the store itself, after all the reads, to show that none of them made the key.
  EXPECT_FALSE(RegistryStore(HKEY_LOCAL_MACHINE).KeyExists(kProgramKey));
}

TEST_F(VEKRegistryTest, WritesCreateTheKeyAndReadBackTyped) {
  VEKRegistry writer(HKEY_LOCAL_MACHINE, kProgramKey);
  EXPECT_TRUE(writer.WriteInteger("CurLang", -2));
  EXPECT_TRUE(writer.WriteString("IHome", "https://example.invalid/home"));
  EXPECT_TRUE(writer.WriteBool("FirstRun", false));
  // 0.1 has no exact binary form, so the exact comparison below demands a lossless round trip.
  EXPECT_TRUE(writer.WriteFloat("Zoom", 0.1));

  // Other case and no trailing backslash must still reach the same key.
  VEKRegistry reader(HKEY_LOCAL_MACHINE, "SOFTWARE\\MORVANE\\KANDRA");
  EXPECT_EQ(reader.ReadInteger("curlang", 0), -2);
  EXPECT_EQ(reader.ReadString("IHome", ""), "https://example.invalid/home");
  EXPECT_FALSE(reader.ReadBool("FirstRun", true));
  EXPECT_EQ(reader.ReadFloat("Zoom", 0), 0.1);
  QStringList names;
  reader.ReadNames(names);
  // Names come back in the order written and in the writer's spelling; sorting would put FirstRun
  // before IHome.
  EXPECT_EQ(names, (QStringList{"CurLang", "IHome", "FirstRun", "Zoom"}));
  EXPECT_TRUE(VEKRegistry(HKEY_LOCAL_MACHINE, "Software").KeyExists("morvane\\kandra"));
}

TEST_F(VEKRegistryTest, AValueOfAnotherTypeReadsAsTheDefault) {
  VEKRegistry registry(HKEY_LOCAL_MACHINE, kProgramKey);
  ASSERT_TRUE(registry.WriteString("CurLang", "3"));
  ASSERT_TRUE(registry.WriteInteger("IHome", 1));
  ASSERT_TRUE(registry.WriteString("Zoom", "2.0"));
  EXPECT_EQ(registry.ReadInteger("CurLang", 0), 0);
  EXPECT_FALSE(registry.ReadBool("CurLang", false));
  EXPECT_EQ(registry.ReadString("IHome", "default"), "default");
  EXPECT_EQ(registry.ReadFloat("Zoom", 4.0), 4.0);
  // Not even the integer 1 is converted to a float.
  EXPECT_EQ(registry.ReadFloat("IHome", 4.0), 4.0);
  EXPECT_TRUE(registry.ValueExists("CurLang"));
}

// Unlike the value reads, listing subkeys creates the key it is asked about.
TEST_F(VEKRegistryTest, ReadSubKeysCreatesAMissingKeyEmpty) {
  VEKRegistry registry(HKEY_CURRENT_USER, "Software\\MORVANE\\Folders");
  QStringList names{"left over"};
  registry.ReadSubKeys(names);
  EXPECT_TRUE(names.isEmpty());
  EXPECT_TRUE(RegistryStore(HKEY_CURRENT_USER).KeyExists("Software\\MORVANE\\Folders"));

  VEKRegistry(HKEY_CURRENT_USER, "Software\\MORVANE\\Folders\\First").WriteInteger("n", 1);
  registry.ReadSubKeys(names);
  EXPECT_EQ(names, QStringList{"First"});
}

TEST_F(VEKRegistryTest, DeletesReportWhetherSomethingWentAway) {
  VEKRegistry registry(HKEY_LOCAL_MACHINE, kProgramKey);
  ASSERT_TRUE(registry.WriteString("IHome", "x"));
  // Creates Sub on the way to Deeper, so DeleteKey below has to remove a key that still has a
  // child.
  ASSERT_TRUE(VEKRegistry(HKEY_LOCAL_MACHINE, kProgramKey + "Sub\\Deeper").WriteString("v", "y"));
  EXPECT_FALSE(registry.DeleteValue("ISupport"));
  EXPECT_TRUE(registry.DeleteValue("ihome"));
  EXPECT_FALSE(registry.ValueExists("IHome"));
  EXPECT_TRUE(registry.DeleteKey("SUB"));
  EXPECT_FALSE(registry.KeyExists("Sub"));
  EXPECT_FALSE(registry.DeleteKey("Sub"));
}

}  // namespace
