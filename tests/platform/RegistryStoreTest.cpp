/*
 * Checks a registry kept in JSON files, one for each root key. The fixture gives every test its
 * own temporary folder, and stores opened on the same root share data through the file there. The
 * tests cover naming, value types and deletion first, then what happens when the file is locked,
 * damaged or unreadable: a refused write must leave the stored values as they were.
 */
#include "platform/RegistryStore.h"

#include "common/Unprivileged.h"

#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class RegistryStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_folder.isValid());
    RegistryStore::SetFolder(m_folder.path());
  }
  // Folder and lock timeout are static and outlive the test, so both are reset here, before the
  // temporary folder is deleted with the fixture; otherwise later tests would inherit them.
  void TearDown() override {
    RegistryStore::SetFolder(QString());
    RegistryStore::SetLockTimeout(2000);
  }

  QTemporaryDir m_folder;
  // Constructed before SetUp names the folder, so a store must not settle on its file path in the
  // constructor.
  RegistryStore m_store{HKEY_LOCAL_MACHINE};
};

using Value = RegistryStore::Value;

TEST_F(RegistryStoreTest, NamesCompareWithoutCaseAndKeepTheirFirstSpelling) {
  ASSERT_TRUE(m_store.WriteValue("Software\\MORVANE\\Kandra\\", "CurLang", Value::FromDWord(3)));
  // Leading, trailing and doubled delimiters and another case all name the same key and value.
  EXPECT_EQ(m_store.ReadValue("\\SOFTWARE\\\\morvane\\KANDRA", "curlang"), Value::FromDWord(3));
  // Overwrites the existing value instead of adding one beside it; the names listed below still
  // have the spelling of the first write.
  ASSERT_TRUE(m_store.WriteValue("software\\morvane\\kandra", "CURLANG", Value::FromDWord(5)));
  EXPECT_EQ(m_store.ValueNames("Software\\MORVANE\\Kandra"), QStringList{"CurLang"});
  EXPECT_EQ(m_store.SubKeyNames("SOFTWARE"), QStringList{"MORVANE"});
  EXPECT_EQ(m_store.ReadValue("Software\\MORVANE\\Kandra", "CurLang"), Value::FromDWord(5));
}

TEST_F(RegistryStoreTest, EveryValueTypeSurvivesTheFile) {
  // The explicit length matters: the data begins with a zero byte, at which a plain C string would
  // end.
  const QByteArray binary("\x00\x01\xFF\x80", 4);
  ASSERT_TRUE(m_store.WriteValue("K", "s", Value::FromString(QStringLiteral("Grüße \"quoted\"\n"))));
  // The largest DWORD does not fit a signed 32-bit integer, so a detour through int on the way to
  // the file would show.
  ASSERT_TRUE(m_store.WriteValue("K", "d", Value::FromDWord(0xFFFFFFFFu)));
  ASSERT_TRUE(m_store.WriteValue("K", "b", Value::FromBinary(binary)));

  RegistryStore other(HKEY_LOCAL_MACHINE);  // a second store reads the same file afresh
  EXPECT_EQ(other.ReadValue("K", "s"), Value::FromString(QStringLiteral("Grüße \"quoted\"\n")));
  EXPECT_EQ(other.ReadValue("K", "d"), Value::FromDWord(0xFFFFFFFFu));
  EXPECT_EQ(other.ReadValue("K", "b"), Value::FromBinary(binary));
  // Names come back in the order they were written, not sorted.
  EXPECT_EQ(other.ValueNames("K"), (QStringList{"s", "d", "b"}));
}

TEST_F(RegistryStoreTest, RootsAreSeparateFiles) {
  RegistryStore user(HKEY_CURRENT_USER);
  ASSERT_TRUE(user.WriteValue("K", "v", Value::FromString("user")));
  EXPECT_FALSE(m_store.KeyExists("K"));
  EXPECT_TRUE(QFile::exists(m_folder.filePath("HKCU.json")));
  // A root key the store does not know makes it invalid, and its writes fail instead of landing in
  // some other file.
  EXPECT_FALSE(RegistryStore(0x12345).IsValid());
  EXPECT_FALSE(RegistryStore(0x12345).WriteValue("K", "v", Value::FromDWord(1)));
}

TEST_F(RegistryStoreTest, ReadsAndFailedDeletesCreateNothing) {
  EXPECT_FALSE(m_store.KeyExists("Missing"));
  EXPECT_FALSE(m_store.ReadValue("Missing", "v"));
  EXPECT_FALSE(m_store.ValueNames("Missing"));
  EXPECT_FALSE(m_store.DeleteValue("Missing", "v"));
  EXPECT_FALSE(m_store.DeleteKey("Missing", "Sub"));
  // Looking up or deleting what is not there must not leave even an empty file behind.
  EXPECT_FALSE(QFile::exists(m_store.FilePath()));
}

TEST_F(RegistryStoreTest, DeleteKeyRemovesTheWholeSubtree) {
  ASSERT_TRUE(m_store.WriteValue("A\\B\\C", "v", Value::FromDWord(1)));
  ASSERT_TRUE(m_store.WriteValue("A\\B", "w", Value::FromDWord(2)));
  ASSERT_TRUE(m_store.WriteValue("A\\Other", "x", Value::FromDWord(3)));
  // An empty subkey name is refused, so it cannot be taken to mean the parent and wipe out all of
  // A.
  EXPECT_FALSE(m_store.DeleteKey("A", ""));
  EXPECT_TRUE(m_store.DeleteKey("a", "b"));
  EXPECT_FALSE(m_store.KeyExists("A\\B\\C"));
  EXPECT_EQ(m_store.SubKeyNames("A"), QStringList{"Other"});
  // The key is already gone, and deleting a missing key reports failure.
  EXPECT_FALSE(m_store.DeleteKey("A", "B"));
}

TEST_F(RegistryStoreTest, AWriteThatCannotTakeTheLockChangesNothing) {
  ASSERT_TRUE(m_store.WriteValue("K", "v", Value::FromDWord(1)));
  QLockFile otherWriter(m_store.FilePath() + ".lock");
  ASSERT_TRUE(otherWriter.tryLock(0));
  // With no waiting time the refused calls return at once instead of holding up the test; TearDown
  // restores the timeout.
  RegistryStore::SetLockTimeout(0);
  EXPECT_FALSE(m_store.WriteValue("K", "v", Value::FromDWord(2)));
  EXPECT_TRUE(m_store.WriteValue("K", "v", Value::FromDWord(1)));  // the value it holds: no lock, nothing written
  EXPECT_FALSE(m_store.DeleteValue("K", "v"));
  EXPECT_EQ(m_store.ReadValue("K", "v"), Value::FromDWord(1));  // reads do not wait for the lock
  otherWriter.unlock();
  EXPECT_TRUE(m_store.WriteValue("K", "v", Value::FromDWord(2)));
}

TEST_F(RegistryStoreTest, ADamagedFileReadsAsEmptyAndIsKeptAsideOnTheNextWrite) {
  QFile file(m_store.FilePath());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The JSON breaks off inside the value, so nothing of it may be used, not even the key name that
  // is still legible.
  file.write("{\"keys\": [ {\"name\": \"K\", \"values\": [ {\"name\": \"v\", \"type\": \"dword\", \"data\": \"x\"");
  file.close();
  EXPECT_FALSE(m_store.KeyExists("K"));
  ASSERT_TRUE(m_store.WriteValue("K", "v", Value::FromDWord(7)));
  EXPECT_EQ(m_store.ReadValue("K", "v"), Value::FromDWord(7));
  EXPECT_TRUE(QFile::exists(m_store.FilePath() + ".corrupt"));
}

TEST_F(RegistryStoreTest, AnUnreadableFileIsNeverOverwritten) {
  ASSERT_TRUE(m_store.WriteValue("K", "v", Value::FromDWord(1)));
  // Root reads files whatever their permissions, so the refusal can only be seen as an ordinary
  // user, who first needs to own the folder to be able to write in it.
  ASSERT_TRUE(HandOverToUnprivileged(m_folder.path()));
  // Write permission alone: the store could replace the contents but not read them, and writing
  // would lose the values already there.
  QFile::setPermissions(m_store.FilePath(), QFile::WriteOwner);
  EXPECT_TRUE(RunUnprivileged([this] {
    const bool refused = !m_store.WriteValue("K", "w", Value::FromDWord(2));
    // The same user writes once the file can be read again: the refusal came from the file, not the folder.
    QFile::setPermissions(m_store.FilePath(), QFile::ReadOwner | QFile::WriteOwner);
    return refused && m_store.WriteValue("Other", "x", Value::FromDWord(3));
  }));
  // Only the first value is listed: the refused "w" left no trace, and the later write to another
  // key kept what the file held.
  EXPECT_EQ(m_store.ValueNames("K"), QStringList{"v"});
}

}  // namespace
