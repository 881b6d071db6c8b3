/*
 * Checks that key combinations written in English come out in the words of a language, itself
 * chosen by its English name. Key names without a different word, and languages that are unknown,
 * keep the English text.
 */
#include "platform/i18n/KeyNames.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(KeyNamesTest, NamesKeysInTheWordsOfTheLanguage) {
  const struct {
    const char* language;
    const char* keys;
    const char* named;
  } cases[] = {
      {"German", "Ctrl+O", "Strg+O"},         {"German", "Ctrl+Shift+S", "Strg+Umschalt+S"},
      {"German", "Alt+F4", "Alt+F4"},         {"German", "E", "E"},
      {"English", "Ctrl+O", "Ctrl+O"},        {"French", "Ctrl+O", "Ctrl+O"},
      {"NoSuchLanguage", "Ctrl+O", "Ctrl+O"},
  };
  for (const auto& c : cases) {
    const KeyNames names(KeyNames::LocaleOfLanguageName(QLatin1String(c.language)));
    EXPECT_EQ(names.Text(QLatin1String(c.keys)), QLatin1String(c.named)) << c.language << " " << c.keys;
  }
}

TEST(KeyNamesTest, WithoutQtsTextsTheNamesStayEnglish) {
  const QTemporaryDir empty;
  // The second argument is the folder searched for Qt's translations; an empty one leaves German
  // without words, so the lookup must fall back instead of failing.
  const KeyNames german(QLocale(QLocale::German), empty.path());
  EXPECT_EQ(german.Text("Ctrl+O"), "Ctrl+O");
}

TEST(KeyNamesTest, FindsTheLocaleOfALanguageNamedInEnglish) {
  EXPECT_EQ(KeyNames::LocaleOfLanguageName("German").language(), QLocale::German);
  EXPECT_EQ(KeyNames::LocaleOfLanguageName("Japanese").language(), QLocale::Japanese);
  // An empty name gives the neutral C locale, not the user's own.
  EXPECT_EQ(KeyNames::LocaleOfLanguageName("").language(), QLocale::C);
}

}  // namespace
