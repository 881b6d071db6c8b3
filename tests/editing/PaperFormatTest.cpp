/*
 * Checks that paper format files turn into the right names, sizes and paper codes, and that the
 * files installed beside the program hold sensible values. The early tests feed small XML texts,
 * good and bad, to the collection or to a single preset. The later ones load the installed folders
 * and compare paper sizes with Qt's own tables, and preset values with the allowed slider ranges.
 * Those need the files to lie next to the test program.
 */
#include "PresetFixtures.h"
#include "editing/KandraPresetCollection.h"
#include "editing/PaperFormatCollection.h"
#include "editing/PaperFormatPreset.h"
#include "shell/XMLWrapper.h"

#include <QCoreApplication>
#include <QPageSize>
#include <gtest/gtest.h>

TEST(PaperFormat, ReadsPaperAttributesAndSkipsBrokenFiles) {
  FixtureFolder folder;
  folder.Write("p/a4.xml",
               R"x(<PaperFormat preset_name="A4 ( 210x297 mm )" paperWidth="210" paperHeight="297" size="9"/>)x");
  folder.Write("p/custom.xml", R"(<P preset_name="Custom" paperWidth=" 101.6mm" paperHeight="152.4"/>)");
  folder.Write("p/standard.xml", R"(<P preset_name="Standard" size="11"/>)");
  // None of these values is usable as a number in range, yet the file still loads: both sizes
  // become 0 and the code becomes -1.
  folder.Write("p/odd.xml", R"(<P preset_name="Odd" paperWidth="wide" paperHeight="1e999" size="big" extra="1"/>)");
  // The text ends inside an attribute value. This file and the empty one are why six files give a
  // count of 4.
  folder.Write("p/broken.xml", R"(<P preset_name="Broken" paperWidth="2)");
  folder.Write("p/empty.xml", "");

  PaperFormatCollection formats;
  formats.LoadFromFolder(folder.Folder("p"));
  ASSERT_EQ(formats.GetCount(), 4);
  struct Expected {
    const char* name;
    float width, height;
    int id;
  };
  // "Custom" shows that a leading space and a trailing unit are tolerated, so " 101.6mm" reads as
  // 101.6. A missing size attribute leaves the code at -1.
  const Expected expected[] = {
      {"A4 ( 210x297 mm )", 210.0f, 297.0f, 9},
      {"Custom", 101.6f, 152.4f, -1},
      {"Odd", 0.0f, 0.0f, -1},
      {"Standard", 0.0f, 0.0f, 11},
  };
  for (const Expected& e : expected) {
    const int index = formats.IndexOfName(e.name);
    ASSERT_GE(index, 0) << e.name;
    const PaperFormatPreset* format = formats.GetPaperFormat(index);
    EXPECT_EQ(format->PaperWidth, e.width) << e.name;
    // The comparison is exact, so the text has to convert to the very float that the literal
    // denotes.
    EXPECT_EQ(format->PaperHeight, e.height) << e.name;
    EXPECT_EQ(format->PaperId, e.id) << e.name;
    // A missing code alone makes a size custom: "Standard" has no width or height, but its code 11
    // keeps it out.
    EXPECT_EQ(format->IsCustomSize(), e.id < 0) << e.name;
  }
}

TEST(PaperFormat, AbsentAttributesKeepTheFieldsAndAnEmptyNodeIsRefused) {
  PaperFormatPreset format;
  // A value other than 0 tells a field that was left alone from one that was reset.
  format.PaperWidth = 5.0f;
  XML::XMLDocumentWrapper document;
  ASSERT_TRUE(document.LoadXML(R"(<P size="8"/>)"));
  EXPECT_TRUE(format.LoadFromNode(document.GetRootNode(), nullptr));
  EXPECT_EQ(format.PaperWidth, 5.0f);
  EXPECT_EQ(format.PaperId, 8);
  EXPECT_FALSE(format.LoadFromNode(XML::XMLNodeWrapper(), nullptr));
}

// The files installed beside the program.
TEST(ShippedFiles, PaperFormatsIncludeA4AndMatchTheirPaperCodes) {
  PaperFormatCollection formats;
  formats.LoadFromFolder(QCoreApplication::applicationDirPath() + "/PaperFormats/");
  ASSERT_GE(formats.GetCount(), 5);
  const int a4 = formats.IndexOfName("A4 ( 210x297 mm )");
  ASSERT_GE(a4, 0);
  EXPECT_EQ(formats.GetPaperFormat(a4)->PaperId, 9);
  for (int i = 0; i < formats.GetCount(); ++i) {
    const PaperFormatPreset* format = formats.GetPaperFormat(i);
    const std::string name = format->GetMetadata().GetName().toStdString();
    EXPECT_GT(format->PaperWidth, 0.0f) << name;
    EXPECT_GT(format->PaperHeight, format->PaperWidth) << name;
    // A custom size has no code to look up, so the checks above are all that apply to it.
    if (format->IsCustomSize()) continue;
    // The stored number is taken as a Windows paper code, so 9 becomes A4. Qt answers Custom for a
    // code it doesn't know.
    const QPageSize page(QPageSize::id(format->PaperId));
    ASSERT_NE(page.id(), QPageSize::Custom) << name;
    const QSizeF size = page.size(QPageSize::Millimeter);
    // One millimetre leaves room for rounded files: 216 would pass for Letter's 215.9.
    EXPECT_NEAR(size.width(), format->PaperWidth, 1.0) << name;
    EXPECT_NEAR(size.height(), format->PaperHeight, 1.0) << name;
  }
}

TEST(ShippedFiles, SystemPresetsAreBuiltInWithOriginalAtNeutral) {
  KandraPresetCollection presets;
  presets.LoadFromFolder(QCoreApplication::applicationDirPath() + "/SystemPresets/");
  ASSERT_GE(presets.GetCount(), 5);
  // Slider ranges of the preset keys.
  const std::vector<std::tuple<const char*, int, int>> ranges = {
      {"blacks", 0, 255},           {"fill_light", 0, 255},          {"exposure", -400, 400},
      {"recovery", 0, 255},         {"brightness", -255, 255},       {"contrast", -50, 50},
      {"red", -100, 100},           {"green", -100, 100},            {"blue", -100, 100},
      {"temperature", -100, 100},   {"tint", -100, 100},             {"blur", -100, 100},
      {"clarity", -100, 100},       {"vibrance", -100, 100},         {"saturation", -100, 100},
      {"vignette_amount", -100, 100}, {"vignette_feather", 0, 100},  {"vignette_midpoint", -100, 100},
      {"vignette_roundness", -100, 100}};
  bool originalFound = false;
  // Only display names follow the language. GetName keeps the untranslated name, which the
  // comparison with "Original" below relies on.
  presets.SetLanguage("de");
  for (int i = 0; i < presets.GetCount(); ++i) {
    const Presets::Preset* preset = presets.GetPreset(i);
    const std::string name = preset->GetMetadata().GetName().toStdString();
    EXPECT_EQ(preset->GetMetadata().GetFilter(), -1) << name;
    EXPECT_FALSE(preset->GetMetadata().GetTranslator().Get("ja").isEmpty()) << name;
    XML::XMLDocumentWrapper document;
    ASSERT_TRUE(document.Load(preset->GetPath())) << name;
    const XML::XMLNodeWrapper parameters = document.GetRootNode().GetNode(QStringLiteral("Parameters"));
    // Equal counts rule out extra keys and keep index k valid for both the attributes and the
    // table.
    ASSERT_EQ(parameters.GetAttributesCount(), int(ranges.size())) << name;
    const bool isOriginal = preset->GetMetadata().GetName() == "Original";
    originalFound = originalFound || isOriginal;
    for (int k = 0; k < int(ranges.size()); ++k) {
      const auto& [key, low, high] = ranges[std::size_t(k)];
      QString attribute, text;
      parameters.GetAttributeName(k, attribute);
      EXPECT_EQ(attribute, key) << name;  // the order the main window writes
      parameters.GetAttributeValue(k, text);
      bool number = false;
      // The flag is needed because unreadable text also gives 0, and 0 lies inside every range
      // above.
      const int value = text.toInt(&number);
      EXPECT_TRUE(number && value >= low && value <= high) << name << " " << key;
      if (isOriginal) {
        EXPECT_EQ(value, 0) << key;
      }
    }
  }
  EXPECT_TRUE(originalFound);
  EXPECT_TRUE(DisplayNames(presets).contains("Schwarzweiß"));
}
