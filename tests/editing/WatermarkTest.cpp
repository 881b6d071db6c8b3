/*
 * Checks how text and image watermark settings become one-element XML documents and how they are
 * read back. A save fills an effect, which is an ordered list of named values, renders it as XML
 * and writes a file if a path is given; a load goes from the file through the effect into a
 * settings struct. The effect stays in the model between calls, so values from an earlier save can
 * surface in a later solid-colour save or in a load with missing attributes. Tests that rely on
 * this must keep their first save.
 */
#include "PresetFixtures.h"
#include "editing/WatermarkModel.h"
#include "shell/XMLWrapper.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The two shadow angle fields have to agree, 4 steps of ten degrees being 40, because the
// shadow-angle attribute carries the step and the round trip compares the structs.
TextWatermarkSettings SampleText() {
  TextWatermarkSettings s;
  s.enabled = true;
  s.text = QStringLiteral("© Ann & \"Bo\" <2024>");
  s.opacity = 50;
  s.fontName = QStringLiteral("DejaVu Sans");
  s.bold = true;
  s.underline = true;
  s.gradient = true;
  // RGB puts red in the lowest byte, so this colour is written as 255 and the blue one as 255 *
  // 65536 = 16711680.
  s.gradient1Color = RGB(255, 0, 0);
  s.gradient2Color = RGB(0, 0, 255);
  s.gradientAngleStep = 9;
  s.shadowEnabled = true;
  s.shadowAngleStep = 4;
  s.shadowAngle = 40;
  s.shadowDistance = 10;
  s.shadowSoftness = 30;
  s.shadowOpacity = 60;
  s.strokeEnabled = true;
  s.strokeColor = RGB(1, 2, 3);
  s.thickness = 5;
  return s;
}

// Reads the names from the file itself, in document order and without going through the model. A
// file that does not load gives an empty list, which then fails the caller's comparison.
QStringList AttributeNames(const QString& path) {
  XML::XMLDocumentWrapper document;
  if (!document.Load(path)) return {};
  const XML::XMLNodeWrapper root = document.GetRootNode();
  QStringList names;
  for (int i = 0; i < root.GetAttributesCount(); ++i) {
    QString name;
    root.GetAttributeName(i, name);
    names << name;
  }
  return names;
}

}  // namespace

TEST(WatermarkEffect, KeepsPropertiesInOrderAndFindsThemByExactName) {
  WatermarkEffect effect;
  // The result is the number of properties after the call, not an index: the first one returns 1
  // and sits at index 0.
  EXPECT_EQ(effect.AddProperty("alpha", 1), 1);
  EXPECT_EQ(effect.AddProperty("Alpha", 2), 2);
  EXPECT_EQ(effect.AddProperty("alpha", 3), 3);  // not checked for duplicates; the first one counts
  EXPECT_TRUE(effect.SetPropertyValue("alpha", QStringLiteral("x")));
  EXPECT_EQ(effect.GetProperty(0)->GetValue(), QVariant(QStringLiteral("x")));
  EXPECT_EQ(effect.GetProperty(2)->GetValue(), QVariant(3));
  EXPECT_EQ(effect.GetPropertyValue("Alpha"), QVariant(2));
  // Setting an unknown name adds nothing, as the null at index 3 below confirms. Reading one gives
  // 0, so the value alone cannot tell a missing property from a stored zero.
  EXPECT_FALSE(effect.SetPropertyValue("ALPHA", 9));
  EXPECT_EQ(effect.GetPropertyValue("ALPHA"), QVariant(0));
  EXPECT_EQ(effect.GetProperty(-1), nullptr);
  EXPECT_EQ(effect.GetProperty(3), nullptr);
}

TEST(WatermarkModel, WritesTheTextElementWithEveryAttributeInItsOrder) {
  WatermarkModel model;
  // With an empty path the XML is built in memory and the save still succeeds. Opacity 50 gives 50
  // * 255 / 100 = 127.5, cut to 127. The shadow at 40 degrees and distance 10 gives 7.66 and 6.43,
  // cut to 7 and 6. Note the units: shadow-angle holds the step 4, while brush-gradient-angle
  // holds 90 degrees for step 9.
  ASSERT_TRUE(model.SaveTextWatermark(QString(), SampleText()));
  EXPECT_EQ(model.GetTextWatermarkXML(),
            "<ImagePaint-DrawAnimatedText text=\"© Ann &amp; &quot;Bo&quot; &lt;2024&gt;\" brush-alpha1=\"127\" "
            "brush-alpha2=\"127\" brush-type=\"1\" font-name=\"DejaVu Sans\" font-bold=\"True\" font-italic=\"False\" "
            "font-underline=\"True\" font-strikeout=\"False\" brush-color1=\"255\" brush-color2=\"16711680\" "
            "font-angle=\"0\" shadow-visible=\"True\" shadow-distancey=\"7\" shadow-distancex=\"6\" "
            "shadow-blursize=\"30\" shadow-alpha=\"60\" edge-visible=\"True\" edge-color=\"197121\" edge-dist=\"5\" "
            "shadow-sign=\"1\" shadow-angle=\"4\" shadow-dist=\"10\" brush-gradient-angle=\"90\"/>");

  ImageWatermarkSettings image;
  image.enabled = true;
  image.path = QStringLiteral("/pictures/logo.png");
  image.opacity = 100;
  ASSERT_TRUE(model.SaveImageWatermark(QString(), image));
  EXPECT_EQ(model.GetImageWatermarkXML(),
            "<ImagePaint-DrawImageFromFile filepath=\"/pictures/logo.png\" alpha=\"255\"/>");
}

TEST(WatermarkModel, PlacesTheShadowInWholePixels) {
  struct Case {
    int angle, distance;
    float y, x;
    int sign;
  };
  // The y part follows distance * cos(angle) and the x part distance * sin(angle), both cut
  // towards zero: 350 degrees at distance 5 gives 4.92 and -0.87, so 4 and 0. In these cases the
  // sign is 1 below 180 degrees and -1 from 180 on.
  const Case cases[] = {
      {0, 10, 10, 0, 1}, {90, 10, 0, 10, 1}, {180, 10, -10, 0, -1}, {45, 10, 7, 7, 1},
      {350, 5, 4, 0, -1}, {270, 50, 0, -50, -1}, {180, 0, 0, 0, -1},
  };
  for (const Case& c : cases) {
    const WatermarkModel::ShadowOffset shadow = WatermarkModel::ComputeShadow(c.angle, c.distance);
    EXPECT_EQ(shadow.y, c.y) << c.angle << " " << c.distance;
    EXPECT_EQ(shadow.x, c.x) << c.angle << " " << c.distance;
    // Negative zero compares equal to zero, so the check on y above would let it through. The case
    // of 180 degrees at distance 0 is one that can produce it, as -1 * 0.
    EXPECT_FALSE(std::signbit(shadow.y) && shadow.y == 0.0f) << "no negative zero in the XML";
    EXPECT_EQ(shadow.sign, c.sign) << c.angle;
  }
}

TEST(WatermarkModel, RoundTripsBothElementsAttributeForAttribute) {
  FixtureFolder folder;
  const QString textPath = folder.Path("n_wtm.xml");
  const QString imagePath = folder.Path("n_iwtm.xml");
  WatermarkModel writer;
  const TextWatermarkSettings text = SampleText();
  ImageWatermarkSettings image;
  image.enabled = true;
  image.path = QStringLiteral("/pictures/a b/logo.png");
  image.opacity = 50;
  ASSERT_TRUE(writer.SaveTextWatermark(textPath, text));
  ASSERT_TRUE(writer.SaveImageWatermark(imagePath, image));

  // A second model keeps the writer's effect out of the result, so what is compared has to come
  // from the files.
  WatermarkModel reader;
  TextWatermarkSettings textBack;
  ImageWatermarkSettings imageBack;
  ASSERT_TRUE(reader.LoadTextWatermark(textPath, textBack));
  ASSERT_TRUE(reader.LoadImageWatermark(imagePath, imageBack));
  EXPECT_EQ(textBack, text);
  EXPECT_EQ(imageBack, image);

  // Values read from a file stay texts until the next build, which then writes the same document again.
  EXPECT_EQ(reader.GetTextEffect().GetPropertyValue("brush-alpha1").typeId(), QMetaType::QString);
  ASSERT_TRUE(reader.SaveTextWatermark(QString(), textBack));
  ASSERT_TRUE(reader.SaveImageWatermark(QString(), imageBack));
  EXPECT_EQ(reader.GetTextWatermarkXML(), writer.GetTextWatermarkXML());
  EXPECT_EQ(reader.GetImageWatermarkXML(), writer.GetImageWatermarkXML());
  EXPECT_EQ(AttributeNames(imagePath), QStringList({"filepath", "alpha"}));
  EXPECT_EQ(AttributeNames(textPath).size(), 24);
}

TEST(WatermarkModel, ConvertsOpacityBothWays) {
  struct Case {
    int percent, alpha;
  };
  // Writing cuts the fraction, 1 percent being 2.55 and stored as 2. Reading must not cut: 127 is
  // 49.8 percent and 2 is 0.78, which have to come back as 50 and 1.
  for (const Case& c : {Case{100, 255}, Case{50, 127}, Case{0, 0}, Case{1, 2}}) {
    WatermarkModel model;
    ImageWatermarkSettings image;
    image.enabled = true;
    image.opacity = c.percent;
    model.SaveImageWatermark(QString(), image);
    EXPECT_EQ(model.GetImageEffect().GetPropertyValue("alpha"), QVariant(c.alpha));
    FixtureFolder folder;
    // The root name and the attribute order differ from what a save writes, and the load has to
    // accept both.
    const QString path = folder.Write("i.xml", QString("<X alpha=\"%1\" filepath=\"p\"/>").arg(c.alpha).toUtf8());
    ImageWatermarkSettings back;
    ASSERT_TRUE(model.LoadImageWatermark(path, back));
    EXPECT_EQ(back.opacity, c.percent);
  }
}

TEST(WatermarkModel, BuildsNothingWhileSwitchedOffAndWritesNoFileWithoutAPath) {
  FixtureFolder folder;
  WatermarkModel model;
  TextWatermarkSettings text = SampleText();
  ASSERT_TRUE(model.SaveTextWatermark(QString(), text));
  EXPECT_FALSE(model.GetTextWatermarkXML().isEmpty());
  EXPECT_TRUE(QDir(folder.Folder()).isEmpty());

  text.enabled = false;
  // Switching off returns false and also clears the XML left by the save above. A failed write
  // returns false too, so the result alone does not tell the two apart.
  EXPECT_FALSE(model.SaveTextWatermark(folder.Path("t.xml"), text));
  EXPECT_TRUE(model.GetTextWatermarkXML().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(folder.Path("t.xml")));
  EXPECT_FALSE(model.SaveImageWatermark(folder.Path("i.xml"), ImageWatermarkSettings()));
}

// The store of unsaved edits counts on the answer: a watermark file that did not reach the disk must not pass for
// kept.
TEST(WatermarkModel, AFileThatCannotBeWrittenIsReported) {
  FixtureFolder folder;
  WatermarkModel model;
  ImageWatermarkSettings image;
  image.enabled = true;
  image.path = QStringLiteral("/pictures/logo.png");
  // The folder "gone" does not exist, and the save must fail without creating it.
  EXPECT_FALSE(model.SaveTextWatermark(folder.Path("gone/n_wtm.xml"), SampleText()));
  EXPECT_FALSE(model.SaveImageWatermark(folder.Path("gone/n_iwtm.xml"), image));
  EXPECT_TRUE(QDir(folder.Folder()).isEmpty());
}

TEST(WatermarkModel, SolidColourKeepsTheLastGradientAngleAndResolvesSystemColours) {
  WatermarkModel model;
  TextWatermarkSettings text = SampleText();
  model.SaveTextWatermark(QString(), text);
  text.gradient = false;
  // Step 3 would be 30 degrees, but in solid mode the angle is not rebuilt, so the 90 from the
  // gradient save stays.
  text.gradientAngleStep = 3;
  // A system colour is a reference to a theme entry, so it is resolved to plain RGB before it is
  // stored, and both brush colours receive the same value.
  text.color = clBtnFace;
  model.SaveTextWatermark(QString(), text);
  const WatermarkEffect& effect = model.GetTextEffect();
  EXPECT_EQ(effect.GetPropertyValue("brush-type"), QVariant(0));
  EXPECT_EQ(effect.GetPropertyValue("brush-gradient-angle"), QVariant(90));
  EXPECT_EQ(effect.GetPropertyValue("brush-color1").toInt(), ColorToRGB(clBtnFace));
  EXPECT_EQ(effect.GetPropertyValue("brush-color2"), effect.GetPropertyValue("brush-color1"));
}

TEST(WatermarkModel, ReadsAFileWithMissingAttributesFromWhatTheEffectHeld) {
  FixtureFolder folder;
  WatermarkModel model;
  // This save supplies the values that the file below leaves out; without it the checks on bold,
  // opacity, colour and shadow angle would have nothing to fall back on.
  model.SaveTextWatermark(QString(), SampleText());
  // A boolean may be read as "1" although a save writes "True".
  const QString path = folder.Write("t.xml", R"(<ImagePaint-DrawAnimatedText text="HI" font-italic="1" brush-type="0"/>)");
  TextWatermarkSettings back;
  ASSERT_TRUE(model.LoadTextWatermark(path, back));
  EXPECT_TRUE(back.enabled);
  EXPECT_EQ(back.text, "HI");
  EXPECT_TRUE(back.italic);
  EXPECT_TRUE(back.bold);          // from the last build
  EXPECT_EQ(back.opacity, 50);     // 127 from the last build
  EXPECT_FALSE(back.gradient);     // brush type 0 from the file: the fill colour is colour 1 of the last build
  EXPECT_EQ(back.color, RGB(255, 0, 0));
  EXPECT_EQ(back.gradientAngleStep, 0);  // not read in colour mode
  EXPECT_EQ(back.shadowAngle, 40);
}

TEST(WatermarkModel, RefusedFilesChangeNeitherTheEffectNorTheSettings) {
  FixtureFolder folder;
  // The good attributes come first, so a loader that applied each one as it went would leave "NEW"
  // and 255 behind before reaching the bad one. The checks in the loop catch that: a load takes
  // everything or nothing.
  const QByteArray valid = R"(<W text="NEW" brush-alpha1="255" font-bold="True")";
  const struct {
    const char* name;
    QByteArray content;
  } files[] = {
      {"unknown.xml", valid + R"( colour="red"/>)"},
      {"badbool.xml", valid + R"( font-italic="maybe"/>)"},
      {"badint.xml", valid + R"( edge-dist="thick"/>)"},
      {"image.xml", R"(<ImagePaint-DrawImageFromFile filepath="x" alpha="9"/>)"},
      {"broken.xml", valid},
      {"empty.xml", ""},
  };
  WatermarkModel model;
  TextWatermarkSettings settings = SampleText();
  model.SaveTextWatermark(QString(), settings);
  const QString before = model.GetTextWatermarkXML();
  for (const auto& file : files) {
    TextWatermarkSettings loaded = settings;
    EXPECT_FALSE(model.LoadTextWatermark(folder.Write(file.name, file.content), loaded)) << file.name;
    EXPECT_EQ(loaded, settings) << file.name;
    EXPECT_EQ(model.GetTextEffect().GetPropertyValue("text"), QVariant(settings.text)) << file.name;
    EXPECT_EQ(model.GetTextEffect().GetPropertyValue("brush-alpha1"), QVariant(127)) << file.name;
  }
  TextWatermarkSettings loaded = settings;
  EXPECT_FALSE(model.LoadTextWatermark(QString(), loaded));
  EXPECT_FALSE(model.LoadTextWatermark(folder.Path("missing.xml"), loaded));
  EXPECT_EQ(model.GetTextWatermarkXML(), before);
}

TEST(WatermarkModel, ClampsReadValuesToWhatThePanelCanShow) {
  FixtureFolder folder;
  const QString path = folder.Write(
      "t.xml", R"(<W brush-alpha1="9999" shadow-dist="80" shadow-angle="40" edge-color="-1" brush-type="1")"
               R"( brush-gradient-angle="990" shadow-blursize="-5"/>)");
  WatermarkModel model;
  // The struct passed in supplies the steps 4 and 9 that must survive, since the file's angles of
  // 40 steps and 990 degrees are out of range.
  TextWatermarkSettings back = SampleText();
  ASSERT_TRUE(model.LoadTextWatermark(path, back));
  EXPECT_EQ(back.opacity, 100);
  EXPECT_EQ(back.shadowDistance, 50);
  EXPECT_EQ(back.shadowAngleStep, 4);     // outside the regulator's steps: kept
  EXPECT_EQ(back.gradientAngleStep, 9);   // likewise
  // Only the low 24 bits of -1 are kept, which makes white.
  EXPECT_EQ(back.strokeColor, 0xFFFFFF);
  EXPECT_EQ(back.shadowSoftness, 0);
}
