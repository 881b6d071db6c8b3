// The watermark panel and the full-screen window in the shipped translation file: the file's English column is
// the built-in text of every key, and switching the language changes the captions of a window that is open.

#include "editing/ButtonPictures.h"
#include "editing/FullScreenForm.h"
#include "editing/WatermarkFrame.h"
#include "platform/i18n/LanguageFile.h"
#include "platform/i18n/TsiLang.h"
#include "platform/i18n/TsiLangDispatcher.h"
#include "platform/skin/TspSkinCheckRadioBox.h"
#include "platform/skin/TspSkinPanel.h"
#include "platform/skin/TspSkinSpeedButton.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>

#include <memory>

namespace {

// The file is looked for beside the test program, so the build has to place a copy there.
QString ShippedFile() { return QCoreApplication::applicationDirPath() + "/VEKKandra.sil"; }

// The dispatcher counts languages from 1, whereas the texts of a key are a list that starts at 0.
// German is therefore 3 for SetActiveLanguage but index 2 in a section.
constexpr int kGerman = 3;

// A dispatcher holding every language of the shipped file.
std::unique_ptr<TsiLangDispatcher> ShippedDispatcher() {
  // A file that cannot be loaded and a dispatcher that cannot fill itself from it both end in a
  // null pointer, so callers have to check the result before they use it.
  const std::optional<LanguageTable> table = LanguageFile::Load(ShippedFile());
  if (!table) return nullptr;
  auto dispatcher = std::make_unique<TsiLangDispatcher>(table->Languages);
  // The name has to be set before LoadAllFromFile, which is given no path of its own.
  dispatcher->SetFileName(ShippedFile());
  return dispatcher->LoadAllFromFile() ? std::move(dispatcher) : nullptr;
}

TEST(FrameTranslation, TheShippedFileCarriesEveryKeyWithTheBuiltInEnglishAndAGermanText) {
  const std::optional<LanguageTable> table = LanguageFile::Load(ShippedFile());
  ASSERT_TRUE(table.has_value());
  const std::pair<const char*, QHash<QString, QString>> translators[] = {
      {"TWatermark", TWatermark::EnglishTexts()}, {"TfrmFullScreen", TfrmFullScreen::EnglishTexts()}};
  for (const auto& [name, english] : translators) {
    // A missing section gives an empty table, and its first key then fails the assertion below,
    // with both names in the message.
    const auto section = table->Sections.value(QLatin1String(name));
    for (auto it = english.cbegin(); it != english.cend(); ++it) {
      ASSERT_TRUE(section.contains(it.key())) << name << " " << it.key().toStdString();
      EXPECT_EQ(section.value(it.key()).value(0), it.value()) << name << " " << it.key().toStdString();
      // The German text only has to exist. A list that is too short also fails here, since value()
      // answers an empty string beyond its end.
      EXPECT_FALSE(section.value(it.key()).value(kGerman - 1).isEmpty()) << name << " " << it.key().toStdString();
    }
  }
}

TEST(FrameTranslation, SwitchingTheLanguageChangesTheCaptionsOfOpenWindows) {
  // Declared before the windows, so it is destroyed after them; both windows are linked to it by
  // pointer.
  const std::unique_ptr<TsiLangDispatcher> shipped = ShippedDispatcher();
  ASSERT_NE(shipped, nullptr);
  TsiLangDispatcher& dispatcher = *shipped;
  TWatermark watermark;
  TfrmFullScreen fullScreen;
  watermark.siLang1->SetLangDispatcher(&dispatcher);
  fullScreen.siLang1->SetLangDispatcher(&dispatcher);

  // Both windows are already built and linked at this point, so the captions below can only come
  // from the switch itself.
  dispatcher.SetActiveLanguage(kGerman);
  EXPECT_EQ(watermark.cbAddText->Caption(), "Text hinzufügen:");
  EXPECT_EQ(watermark.sbShadow->Caption(), "Schatten");
  EXPECT_EQ(watermark.btnChangePath->Caption(), "Durchsuchen");
  // Measured in the font that is really in use: the button needs the width of the longer German
  // word and 8 pixels more.
  EXPECT_GE(watermark.btnChangePath->width(),
            watermark.btnChangePath->fontMetrics().horizontalAdvance("Durchsuchen") + 8)
      << "the caption is shown whole";
  EXPECT_EQ(fullScreen.sbSingle->Caption(), "Vollbild schließen");
  EXPECT_EQ(fullScreen.sbPrevImage->Caption(), "Zurück  ") << "the blanks before the picture stay";
  EXPECT_EQ(fullScreen.MenuItem(TfrmFullScreen::miRotateLeft)->text(), "Nach links drehen");
  EXPECT_EQ(fullScreen.sbRotateCCW->toolTip(), "Nach links drehen");
  EXPECT_EQ(fullScreen.sbRotateCW->toolTip(), "Nach rechts drehen");

  // Switching back shows that the German texts do not stick once they have been applied.
  dispatcher.SetActiveLanguage(1);
  EXPECT_EQ(watermark.cbAddText->Caption(), "Add Text:");
  EXPECT_EQ(fullScreen.MenuItem(TfrmFullScreen::miCloseFullScreen)->text(), "Close Full Screen");
  EXPECT_EQ(fullScreen.sbRotateCCW->toolTip(), "Rotate Left");
}

TEST(FrameTranslation, FullScreensCloseButtonShowsItsWholeCaptionInEveryLanguage) {
  const std::unique_ptr<TsiLangDispatcher> shipped = ShippedDispatcher();
  ASSERT_NE(shipped, nullptr);
  TsiLangDispatcher& dispatcher = *shipped;
  TfrmFullScreen fullScreen;
  fullScreen.siLang1->SetLangDispatcher(&dispatcher);
  fullScreen.resize(1280, 800);
  // Counting down ends with English, which is language 1. The width checked after the loop
  // therefore follows all the other languages: a panel widened for a longer caption has to return
  // to 153.
  for (int language = dispatcher.LanguageCount(); language >= 1; --language) {
    dispatcher.SetActiveLanguage(language);
    // Called by hand after each switch, so that the positions are measured for the caption now in
    // place.
    fullScreen.FormShow();
    const TspSkinSpeedButton* close = fullScreen.sbSingle;
    SCOPED_TRACE(close->Caption().toStdString());
    // Picture, spacing and caption have to fit with at least one pixel to spare.
    EXPECT_GT(close->width(),
              ButtonPictures::kSide + close->Spacing() + close->fontMetrics().horizontalAdvance(close->Caption()));
    EXPECT_LE(close->x() + close->width(), fullScreen.pnlLeft->width());
    EXPECT_GE(fullScreen.pnlNavigating->x(), fullScreen.pnlLeft->width()) << "the navigation clears the panel";
  }
  EXPECT_EQ(fullScreen.pnlLeft->width(), 153) << "English keeps the designed panel";
}

}  // namespace
