#include "shell/TLanguageData.h"
#include "platform/RegistryStore.h"
#include "platform/i18n/LanguageFile.h"
#include "shell/VEKRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// An eleven-language file whose "OK" names the file it came from in the Russian column; Portuguese is empty.
QByteArray TranslationText(const char* russianOk) {
  return QByteArray("[Languages]\n1=English\n2=Russian\n3=German\n4=French\n5=Spanish\n6=Italian\n7=Japanese\n"
                    "8=Dutch\n9=Korean\n10=Portuguese\n11=Polish\n[Lang]\nOK=OK|") +
         russianOk + "|OK|OK|Aceptar|OK|OK|OK|OK||OK\nYes=&Yes|&Da|&Ja|&Oui|&Si|&Si|Hai|&Ja|Ye||&Tak\n";
}

class LanguageDataTest : public ::testing::Test {
 protected:
  QTemporaryDir folder;
  QString program = folder.filePath("VEKKandra");

  void SetUp() override {
    RegistryStore::SetFolder(folder.filePath("registry"));
    TLanguageData::SetProgramFilePath(program);
  }
  void TearDown() override {
    TLanguageData::SetProgramFilePath(QString());
    RegistryStore::SetFolder(QString());
  }

  void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  void SetCurLang(std::optional<int> value) {
    if (value)
      VEKRegistry(HKEY_LOCAL_MACHINE, "Software\\MORVANE\\Kandra\\").WriteInteger("CurLang", *value);
  }
};

TEST_F(LanguageDataTest, ChoosesTheLanguageFromCurLangAndTheFileBesideTheProgram) {
  enum Files { None, SilOnly, Both, SibFolder, CorruptSib };
  const struct {
    Files files;
    std::optional<int> curLang;
    QString language;
    QString ok;
  } cases[] = {
      {None, 1, "English", "OK"},            // no file: English whatever CurLang says
      {SilOnly, 1, "Russian", "SIL"},        // CurLang 1 is the second language
      {SilOnly, std::nullopt, "English", "OK"},
      {SilOnly, 11, "English", "OK"},        // not below the number of languages
      {SilOnly, -1, "English", "OK"},
      {SilOnly, 9, "Portuguese", "OK"},      // an empty text falls back to English
      {Both, 1, "Russian", "SIB"},           // ".sib" comes before ".sil"
      {SibFolder, 1, "English", "OK"},       // a folder of that name is found, cannot be read, English stays
      {CorruptSib, 1, "English", "OK"},
  };
  for (const auto& c : cases) {
    QDir(folder.path()).removeRecursively();
    QDir().mkpath(folder.path());
    SetCurLang(c.curLang);
    if (c.files == SilOnly || c.files == Both) Write(program + ".sil", TranslationText("SIL"));
    if (c.files == Both) Write(program + ".sib", LanguageFile::Compress(TranslationText("SIB")));
    if (c.files == SibFolder) QDir().mkpath(program + ".sib");
    if (c.files == CorruptSib) Write(program + ".sib", QByteArray("VEKSIB1\n\x01\x02garbage"));

    TLanguageData data;
    EXPECT_EQ(LanguageData, nullptr) << "the start-up sets the global";
    EXPECT_EQ(data.LangDispatcher->ActiveLanguageName(), c.language) << int(c.files) << " " << c.curLang.value_or(-99);
    EXPECT_EQ(data.Lang->GetTextOrDefault("OK"), c.ok) << int(c.files) << " " << c.curLang.value_or(-99);
    EXPECT_EQ(data.Lang->GetTextOrDefault("Cancel"), "Cancel") << "a key missing from the file keeps English";
  }
}

TEST_F(LanguageDataTest, QtsOwnButtonTextsFollowTheLanguage) {
  Write(program + ".sil", TranslationText("SIL"));
  SetCurLang(1);
  {
    TLanguageData data;
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Da");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "OK"), "SIL");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Close"), "Close");
  }
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Yes") << "removed with the module";
}

TEST(ShippedTranslationTest, HoldsElevenLanguagesInOrderAndEveryDialogKey) {
  const std::optional<LanguageTable> table =
      LanguageFile::Load(QCoreApplication::applicationDirPath() + "/VEKKandra.sil");
  ASSERT_TRUE(table.has_value());
  EXPECT_EQ(table->Languages, TLanguageData::LanguageNames());
  const auto lang = table->Sections.value("Lang");
  const TsiLang::Texts english = TLanguageData::DialogTexts();
  for (auto it = english.cbegin(); it != english.cend(); ++it) {
    ASSERT_TRUE(lang.contains(it.key())) << it.key().toStdString() << " among " << lang.keys().join(',').toStdString();
    EXPECT_EQ(lang.value(it.key()).value(0), it.value()) << "the English column is the built-in text";
    EXPECT_TRUE(lang.value(it.key()).value(9).isEmpty()) << "Portuguese shows English";
  }
}

// Buttons that a message box shows together answer distinct Alt keys in every language: with two on one key, Alt
// presses the first and the other cannot be reached from the keyboard ("&Oui" and "N&on pour tout" did so in French).
TEST(ShippedTranslationTest, ButtonsShownTogetherHaveDistinctAcceleratorsInEveryLanguage) {
  const std::optional<LanguageTable> table =
      LanguageFile::Load(QCoreApplication::applicationDirPath() + "/VEKKandra.sil");
  ASSERT_TRUE(table.has_value());
  const auto lang = table->Sections.value("Lang");
  const QStringList boxes[] = {{"Yes", "No", "Yes To All", "No To All", "Help"},
                               {"Yes", "No", "All", "Help"},
                               {"Abort", "Retry", "Ignore", "Help"}};
  for (int language = 0; language < table->Languages.size(); ++language)
    for (const QStringList& box : boxes) {
      QHash<QKeySequence, QString> taken;
      for (const QString& key : box) {
        QString text = lang.value(key).value(language);
        if (text.isEmpty()) text = lang.value(key).value(0);  // an empty text shows the English one
        const QKeySequence alt = QKeySequence::mnemonic(text);
        EXPECT_FALSE(alt.isEmpty()) << text.toStdString();
        EXPECT_FALSE(taken.contains(alt)) << table->Languages[language].toStdString() << ": \""
                                          << text.toStdString() << "\" and \"" << taken.value(alt).toStdString()
                                          << "\"";
        taken.insert(alt, text);
      }
    }
}

TEST(LanguageFileTest, TextsKeepBarsLineBreaksAndBackslashesThroughTheFile) {
  LanguageTable table;
  table.Languages = {"English", "German"};
  table.Sections["Form"]["Key"] = {"a|b\\c\nd", "x\ty"};
  const std::optional<LanguageTable> back = LanguageFile::Parse(LanguageFile::Format(table));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->Sections.value("Form").value("Key"), table.Sections["Form"]["Key"]);
  EXPECT_FALSE(LanguageFile::Parse("[Lang]\nOK=OK\n").has_value()) << "no language list";
  EXPECT_FALSE(LanguageFile::Parse("[Languages]\n1=English\n[Lang]\nno equals sign\n").has_value());
}

TEST(LanguageFileTest, ACompressedFileIsReadOnlyWhileItsTextStaysWithinTheSizeLimit) {
  QTemporaryDir folder;
  const auto load = [&](const QByteArray& text) {
    const QString path = folder.filePath("VEKKandra.sib");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // The length qCompress announces is kept small, as a damaged or crafted file may have it.
    QByteArray stored = LanguageFile::Compress(text);
    stored[8] = stored[9] = stored[10] = 0;
    stored[11] = 64;
    file.write(stored);
    file.close();
    return LanguageFile::Load(path).has_value();
  };
  const QByteArray head = TranslationText("OK") + '#';
  const auto comment = [](qint64 size) { return QByteArray(size, 'x') + '\n'; };
  EXPECT_TRUE(load(head + comment(LanguageFile::kMaxFileSize - head.size() - 1)));
  // A few kilobytes on the disk that unpacked past the limit were inflated whole, at whatever size they grew to.
  EXPECT_FALSE(load(head + comment(LanguageFile::kMaxFileSize)));
}

}  // namespace
