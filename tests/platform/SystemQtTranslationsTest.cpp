/*
 * Looks up one QFileDialog text through QCoreApplication::translate to see whether a
 * SystemQtTranslations object has put Qt's own translations in place. The lookup is
 * application-wide, so the scope of each object decides what the next lookup returns.
 */
#include "platform/i18n/SystemQtTranslations.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString FileDialogLookIn() { return QCoreApplication::translate("QFileDialog", "Look in:"); }

TEST(SystemQtTranslationsTest, QtsDialogsSpeakTheRegionalLanguageWhileInstalled) {
  {
    const SystemQtTranslations german(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_TRUE(german.IsInstalled()) << "Qt's German texts belong in "
                                      << SystemQtTranslations::DefaultFolder().toStdString();
    EXPECT_EQ(FileDialogLookIn(), QStringLiteral("Suchen in:"));
  }
  EXPECT_EQ(FileDialogLookIn(), QStringLiteral("Look in:")) << "removed with its owner";
}

TEST(SystemQtTranslationsTest, EnglishOrAMissingFileLeavesQtsOwnTexts) {
  const QTemporaryDir empty;
  const SystemQtTranslations english(QLocale(QLocale::English, QLocale::UnitedKingdom));
  // The temporary folder holds no translation file, so German stays uninstalled here even where
  // the default folder has it.
  const SystemQtTranslations germanWithoutFiles(QLocale(QLocale::German, QLocale::Germany), empty.path());
  EXPECT_FALSE(english.IsInstalled());
  EXPECT_FALSE(germanWithoutFiles.IsInstalled());
  EXPECT_EQ(FileDialogLookIn(), QStringLiteral("Look in:"));
}

}  // namespace
