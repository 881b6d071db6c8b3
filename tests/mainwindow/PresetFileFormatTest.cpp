/*
 * Checks how presets are written to XML, read back, and listed for the user. Write puts a name and
 * an ordered array of numbers into a file, and Read returns the same array, or nothing when the
 * file gives no parameters. For the list, a collection is filled from a system folder and then a
 * user folder, given a language, and handed to ListOrder, whose entries point back into it. The
 * smaller rules for language codes, the save button and folder membership are checked with plain
 * values.
 */
#include "editing/KandraPresetCollection.h"
#include "mainwindow/PresetFileFormat.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The content is sure to be on disk only once the QFile closes on return, so callers get the path
// and open the file afresh.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content) {
  QFile file(dir.filePath(name));
  file.open(QIODevice::WriteOnly);
  file.write(content);
  return file.fileName();
}

// The name and translation go into the XML unescaped, so pass no quotes, ampersands or angle
// brackets. A name holding a place marker such as %2 would also be altered by the second arg call.
QByteArray PresetXml(const QString& name, int filter = 0, const QString& translation = {}) {
  QString xml = QStringLiteral("<Preset preset_name=\"%1\" preset_filter=\"%2\"").arg(name).arg(filter);
  if (!translation.isEmpty()) xml += QStringLiteral(" preset_name_translation=\"%1\"").arg(translation);
  return (xml + QStringLiteral("><Parameters exposure=\"5\"/></Preset>")).toUtf8();
}

}  // namespace

TEST(PresetFileFormat, WritesTheRootNameAndNineteenValuesInOrder) {
  QTemporaryDir dir;
  PresetFileFormat::Values values;
  // Each slot gets its own value, from -50 for the first to 130 for the nineteenth, so swapped or
  // dropped parameters show up, and negative numbers are covered as well.
  for (int i = 0; i < PresetFileFormat::ParameterCount; ++i) values[i] = i * 10 - 50;
  // The ampersand and the quotes must be escaped in the attribute; the parsed name below has to
  // equal this text exactly.
  const QString path = dir.filePath("Warm & \"soft\".xml");
  ASSERT_TRUE(PresetFileFormat::Write(path, "Warm & \"soft\"", values));

  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QDomDocument document;
  ASSERT_TRUE(document.setContent(&file));
  const QDomElement root = document.documentElement();
  EXPECT_EQ(root.tagName(), "Preset");
  // The name is the only attribute written on the root; no filter or translation goes with it.
  EXPECT_EQ(root.attributes().count(), 1);
  EXPECT_EQ(root.attribute("preset_name"), "Warm & \"soft\"");
  const QDomElement parameters = root.firstChildElement();
  EXPECT_EQ(parameters.tagName(), "Parameters");
  EXPECT_TRUE(parameters.nextSiblingElement().isNull());
  // Attribute order as written: read the raw text, since a DOM does not keep it.
  file.seek(0);
  const QString text = QString::fromUtf8(file.readAll());
  const QStringList names = {"blacks", "fill_light", "exposure", "recovery", "brightness", "contrast", "red",
                             "green", "blue", "temperature", "tint", "blur", "clarity", "vibrance", "saturation",
                             "vignette_amount", "vignette_feather", "vignette_midpoint", "vignette_roundness"};
  // Each attribute must be found further along than the one before. A missing one gives -1, which
  // fails even for the first name because last starts at -1.
  int last = -1;
  for (int i = 0; i < names.size(); ++i) {
    // The leading blank makes the match start at a whole attribute name, not at the tail of a
    // longer one.
    const QString attribute = QStringLiteral(" %1=\"%2\"").arg(names[i]).arg(i * 10 - 50);
    const int at = text.indexOf(attribute);
    EXPECT_GT(at, last) << names[i].toStdString();
    last = at;
  }
  EXPECT_EQ(PresetFileFormat::Read(path), std::optional(values));
}

TEST(PresetFileFormat, ReadsMissingAndBrokenValuesAsTheNumberBeforeThem) {
  QTemporaryDir dir;
  // Places follow the written order: blacks is 0, fill_light 1, exposure 2, tint 10 and blur 11.
  // So "12ab" gives 12, the absent fill_light 0, " 4" gives 4 with its blank skipped, and "x" has
  // no leading number and gives 0.
  const QString path =
      WriteFile(dir, "p.xml", "<Preset><Parameters blacks=\"12ab\" exposure=\"-7\" blur=\"x\" tint=\" 4\"/></Preset>");
  const auto values = PresetFileFormat::Read(path);
  ASSERT_TRUE(values.has_value());
  EXPECT_EQ((*values)[0], 12);
  EXPECT_EQ((*values)[1], 0);
  EXPECT_EQ((*values)[2], -7);
  EXPECT_EQ((*values)[10], 4);
  EXPECT_EQ((*values)[11], 0);
  // A number too large for an int stops at the largest int instead of wrapping round.
  EXPECT_EQ(PresetFileFormat::LeadingInteger("99999999999"), std::numeric_limits<int>::max());

  // Bad single values fall back to a number, but a file without a Parameters element, one that is
  // not well-formed, or one that does not exist gives no values at all.
  EXPECT_FALSE(PresetFileFormat::Read(WriteFile(dir, "none.xml", "<Preset preset_name=\"n\"/>")).has_value());
  EXPECT_FALSE(PresetFileFormat::Read(WriteFile(dir, "bad.xml", "<Preset><Param")).has_value());
  EXPECT_FALSE(PresetFileFormat::Read(dir.filePath("missing.xml")).has_value());
}

TEST(PresetFileFormat, OriginalFirstEmptyNamesLeftOutBuiltInsMarked) {
  QTemporaryDir system, user;
  WriteFile(system, "a.xml", PresetXml("Antique", -1));
  // The translation is a language code, a colon and the text; with "de" set, this preset is listed
  // as Hell.
  WriteFile(system, "b.xml", PresetXml("Bright", -1, "de:Hell"));
  // Its file name sorts after the other two system presets, so its first place in the list comes
  // from ListOrder. The differing caption shows that it is still recognised when translated.
  WriteFile(system, "o.xml", PresetXml("Original", -1, "de:Original (de)"));
  WriteFile(user, "empty.xml", PresetXml("", 0));
  WriteFile(user, "mine.xml", PresetXml("Mine", 0));
  KandraPresetCollection collection;
  collection.LoadFromFolder(system.path());
  collection.LoadFromFolder(user.path());
  collection.SetLanguage("de");
  const auto list = PresetFileFormat::ListOrder(collection);
  QStringList captions;
  for (const auto& entry : list) captions << entry.caption;
  EXPECT_EQ(captions, QStringList({"Original (de)", "Antique", "Hell", "Mine"}));
  EXPECT_TRUE(list[0].isSystem);
  EXPECT_FALSE(list[3].isSystem);
  // The caption may be translated and the row may differ from the loading order, so presetIndex is
  // the way from a list entry back to its preset.
  EXPECT_EQ(collection.GetPreset(list[3].presetIndex)->GetMetadata().GetName(), "Mine");
}

TEST(PresetFileFormat, LanguageCodesAndTheSaveButton) {
  // Names must match exactly: "german" in lower case falls back to "en" just as an unknown
  // language does.
  const std::pair<const char*, const char*> codes[] = {{"English", "en"},  {"Russian", "ru"}, {"German", "de"},
                                                       {"French", "fr"},   {"Spanish", "es"}, {"Italian", "it"},
                                                       {"Japanese", "ja"}, {"Dutch", "nl"},   {"Polish", "pl"},
                                                       {"german", "en"},   {"Klingon", "en"}};
  for (const auto& [language, code] : codes)
    EXPECT_EQ(PresetFileFormat::GetLanguageCode(QString::fromLatin1(language)), QString::fromLatin1(code));
  // For 14 saving is allowed although the second argument is false, for 15 it is refused although
  // it is true, and for 16 the second argument decides.
  EXPECT_TRUE(PresetFileFormat::SaveEnabled(14, false));
  EXPECT_FALSE(PresetFileFormat::SaveEnabled(15, true));
  EXPECT_TRUE(PresetFileFormat::SaveEnabled(16, true));
  EXPECT_FALSE(PresetFileFormat::SaveEnabled(16, false));
}

TEST(PresetFileFormat, OnlyFilesDirectlyInTheFolderCount) {
  EXPECT_TRUE(PresetFileFormat::IsInFolder("/u/Presets/a.xml", "/u/Presets/"));
  EXPECT_TRUE(PresetFileFormat::IsInFolder("/u/Presets/a.xml", "/u/Presets"));
  // The path begins with the folder's text but leads out of it through "..", so comparing prefixes
  // is not enough; the path has to be resolved first.
  EXPECT_FALSE(PresetFileFormat::IsInFolder("/u/Presets/../SystemPresets/a.xml", "/u/Presets/"));
  EXPECT_FALSE(PresetFileFormat::IsInFolder("/prog/SystemPresets/a.xml", "/u/Presets/"));
  EXPECT_FALSE(PresetFileFormat::IsInFolder("/u/Presets/sub/a.xml", "/u/Presets/"));
  EXPECT_FALSE(PresetFileFormat::IsInFolder("", "/u/Presets/"));
}
