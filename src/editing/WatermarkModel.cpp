/*
 * Turns watermark settings into XML and reads such XML back into settings, with one property list
 * per watermark as the go-between. Saving copies the settings into the list and writes each
 * property as an attribute of a single root element. Loading checks the attributes against the
 * same list, parses them into a copy of the settings, and commits list and settings together only
 * when everything was readable. The lists must therefore be filled before any save or load, which
 * the constructor sees to.
 */
#include "editing/WatermarkModel.h"

#include "editing/PresetFile.h"
#include "shell/XMLWrapper.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Opacity travels as 0 to 255 in the XML and as a percentage in the panel.
int PercentToAlpha(int percent) { return percent * 255 / 100; }
// Rounds to the nearest percent because PercentToAlpha cuts the fraction off. 50 percent is
// written as 127, which is 49.8 percent, and rounding brings back 50 where cutting again would
// give 49.
int AlphaToPercent(int alpha) { return int(std::trunc(alpha * 100.0 / 255.0 + 0.5)); }

// A whole number of pixels: the integer part, toward zero.
float WholePart(float value) { return float(std::int64_t(double(value) * 1000000.0) / 1000000); }

// The shortened pi in ComputeShadow leaves the cosine of 90 degrees at a few hundred-millionths.
// Such remainders become a plain zero here.
float WithoutNoise(double value) {
  const float narrowed = float(value);
  return std::fabs(narrowed) < 0.000001f ? 0.0f : narrowed;
}

// A colour for the XML: plain 24-bit RGB, system colours resolved.
int PlainColor(TColor color) { return int(ColorToRGB(color) & 0xFFFFFF); }

// The values of an effect as a file would leave them, read as the kinds the panel needs. Nothing is changed until
// every value has been read successfully.
class EffectValues {
 public:
  // Both arguments are kept by reference, so they must outlive this object.
  EffectValues(const WatermarkEffect& effect, const QHash<QString, QString>& fromFile)
      : FEffect(effect), FFromFile(fromFile) {}

  bool Ok() const { return FOk; }

  QString Text(const char* name) {
    const QVariant value = Value(name);
    return value.toString();
  }

  // Values from the file are strings and have to parse as whole numbers, so "12.5" fails. A
  // failure yields 0 and clears FOk, and reading goes on; the caller must check Ok() before using
  // any result.
  int Int(const char* name) {
    const QVariant value = Value(name);
    if (value.typeId() != QMetaType::QString) return value.toInt();
    bool ok = false;
    const int number = value.toString().trimmed().toInt(&ok);
    if (!ok) FOk = false;
    return number;
  }

  // A number (zero is false) or the words True and False.
  bool Bool(const char* name) {
    const QVariant value = Value(name);
    if (value.typeId() != QMetaType::QString) return value.toBool();
    const QString text = value.toString().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok) FOk = false;
    return number != 0.0;
  }

 private:
  // The file's text wins. An attribute the file leaves out takes the effect's current value, not
  // the one in the settings.
  QVariant Value(const char* name) const {
    const QString key = QLatin1String(name);
    const auto found = FFromFile.constFind(key);
    return found != FFromFile.constEnd() ? QVariant(*found) : FEffect.GetPropertyValue(key);
  }

  const WatermarkEffect& FEffect;
  const QHash<QString, QString>& FFromFile;
  bool FOk = true;
};

// The attributes of a watermark file, when the effect knows every one of them.
std::optional<QHash<QString, QString>> ReadAttributes(const QString& path, const WatermarkEffect& effect) {
  if (path.isEmpty()) return std::nullopt;
  XML::XMLDocumentWrapper document;
  if (!Presets::LoadSmallXmlDocument(document, path)) return std::nullopt;
  const XML::XMLNodeWrapper root = document.GetRootNode();
  if (root.IsEmpty()) return std::nullopt;
  QHash<QString, QString> attributes;
  for (int i = 0; i < root.GetAttributesCount(); ++i) {
    QString name, value;
    if (!root.GetAttributeName(i, name) || !root.GetAttributeValue(i, value)) return std::nullopt;
    // One unknown name rejects the whole file, which also keeps a file of the other watermark from
    // being accepted.
    if (!effect.FindProperty(name)) return std::nullopt;
    attributes.insert(name, value);
  }
  return attributes;
}

// Reads the file into a copy of the settings through readBack, and takes both the file's texts into the effect
// and the copy into the settings only when everything could be read; the watermark is then switched on.
template <class Settings, class ReadBack>
bool LoadWatermark(const QString& path, WatermarkEffect& effect, Settings& settings, ReadBack readBack) {
  const auto attributes = ReadAttributes(path, effect);
  if (!attributes) return false;
  EffectValues values(effect, *attributes);
  // Starting from a copy keeps whatever readBack chooses not to set, such as an angle that is out
  // of range.
  Settings loaded = settings;
  readBack(values, loaded);
  if (!values.Ok()) return false;
  // The effect may change only after the Ok() check, since a rejected file must leave it as it
  // was.
  for (auto it = attributes->constBegin(); it != attributes->constEnd(); ++it) {
    effect.SetPropertyValue(it.key(), *it);
  }
  // The switch is not among the file's attributes, so it is set here.
  loaded.enabled = true;
  settings = loaded;
  return true;
}

}  // namespace

// Zero degrees points straight down and 90 degrees toward positive x. For 220 degrees and distance
// 10 the products are about -7.66 and -6.43, cut toward zero to y = -7 and x = -6, with sign -1
// because the angle is not below 180.
WatermarkModel::ShadowOffset WatermarkModel::ComputeShadow(int angleDegrees, int distance) {
  const double radians = angleDegrees * 3.1415926 / 180.0;
  const float cosine = WithoutNoise(std::cos(radians));
  const float sine = WithoutNoise(std::sin(radians));
  const float y = float(distance) * cosine;
  const float x = float(distance) * sine;
  return {angleDegrees < 180 ? 1 : -1, WholePart(y), WholePart(x)};
}

WatermarkModel::WatermarkModel() { FillDefaults(); }

// Starts from empty effects so that a repeated call does not add to the old lists. The order of
// the additions is the order of the attributes in the XML, and a name missing here makes loading
// refuse any file that has it. The XML texts of the last build are left alone.
void WatermarkModel::FillDefaults() {
  FTextEffect = WatermarkEffect();
  const TextWatermarkSettings text;
  FTextEffect.AddProperty("text", text.text);
  FTextEffect.AddProperty("brush-alpha1", 100);
  FTextEffect.AddProperty("brush-alpha2", 100);
  FTextEffect.AddProperty("brush-type", 0);
  FTextEffect.AddProperty("font-name", QStringLiteral("Arial"));
  FTextEffect.AddProperty("font-bold", false);
  FTextEffect.AddProperty("font-italic", false);
  FTextEffect.AddProperty("font-underline", false);
  FTextEffect.AddProperty("font-strikeout", false);
  FTextEffect.AddProperty("brush-color1", 0);
  FTextEffect.AddProperty("brush-color2", 0);
  FTextEffect.AddProperty("font-angle", 0);
  FTextEffect.AddProperty("shadow-visible", false);
  FTextEffect.AddProperty("shadow-distancey", 0);
  FTextEffect.AddProperty("shadow-distancex", 0);
  FTextEffect.AddProperty("shadow-blursize", 0);
  FTextEffect.AddProperty("shadow-alpha", 0);
  FTextEffect.AddProperty("edge-visible", false);
  FTextEffect.AddProperty("edge-color", 0);
  FTextEffect.AddProperty("edge-dist", 0);
  FTextEffect.AddProperty("shadow-sign", 0);
  FTextEffect.AddProperty("shadow-angle", 0);
  FTextEffect.AddProperty("shadow-dist", 0);
  FTextEffect.AddProperty("brush-gradient-angle", 0);

  FImageEffect = WatermarkEffect();
  FImageEffect.AddProperty("filepath", QString());
  FImageEffect.AddProperty("alpha", 100);
}

void WatermarkModel::SetTextValues(const TextWatermarkSettings& s) {
  WatermarkEffect& e = FTextEffect;
  e.SetPropertyValue("text", s.text);
  e.SetPropertyValue("brush-alpha1", PercentToAlpha(s.opacity));
  e.SetPropertyValue("brush-alpha2", PercentToAlpha(s.opacity));
  e.SetPropertyValue("font-name", s.fontName);
  e.SetPropertyValue("font-bold", s.bold);
  e.SetPropertyValue("font-italic", s.italic);
  e.SetPropertyValue("font-underline", s.underline);
  e.SetPropertyValue("font-strikeout", s.strikeOut);
  // A solid fill writes its colour into both brush colours and leaves the gradient angle at its
  // previous value. A gradient turns the step into degrees, so step 9 becomes 90.
  if (!s.gradient) {
    e.SetPropertyValue("brush-type", 0);
    e.SetPropertyValue("brush-color1", PlainColor(s.color));
    e.SetPropertyValue("brush-color2", PlainColor(s.color));
  } else {
    e.SetPropertyValue("brush-type", 1);
    e.SetPropertyValue("brush-color1", PlainColor(s.gradient1Color));
    e.SetPropertyValue("brush-color2", PlainColor(s.gradient2Color));
    e.SetPropertyValue("brush-gradient-angle", s.gradientAngleStep * 10);
  }
  e.SetPropertyValue("shadow-visible", s.shadowEnabled);
  // The offset comes from the angle in degrees, while shadow-angle stores the step. Loading reads
  // only the step and the distance; sign and offsets are worked out anew at the next save.
  const ShadowOffset shadow = ComputeShadow(s.shadowAngle, s.shadowDistance);
  e.SetPropertyValue("shadow-sign", shadow.sign);
  e.SetPropertyValue("shadow-angle", s.shadowAngleStep);
  e.SetPropertyValue("shadow-dist", s.shadowDistance);
  e.SetPropertyValue("shadow-distancey", shadow.y);
  e.SetPropertyValue("shadow-distancex", shadow.x);
  e.SetPropertyValue("shadow-blursize", s.shadowSoftness);
  // Written on the 0 to 100 scale, without the conversion the brush alphas get, and read back the
  // same way.
  e.SetPropertyValue("shadow-alpha", s.shadowOpacity);
  e.SetPropertyValue("edge-visible", s.strokeEnabled);
  e.SetPropertyValue("edge-color", PlainColor(s.strokeColor));
  e.SetPropertyValue("edge-dist", s.thickness);
}

// An early return leaves xml as it came in, so callers clear it first.
bool WatermarkModel::BuildXML(const WatermarkEffect& effect, const char* element, const QString& path,
                              QString& xml) {
  XML::XMLDocumentWrapper document;
  XML::XMLNodeWrapper root = document.AppendNode(QLatin1String(element));
  if (root.IsEmpty()) return false;
  for (int i = 0; i < effect.GetPropertiesCount(); ++i) {
    const Property* property = effect.GetProperty(i);
    if (!root.SetAttributeValue(property->GetName(), property->GetValue())) return false;
  }
  // With no path there is nothing to write and the build counts as saved. A failed write still
  // lets the XML text be taken below.
  const bool saved = path.isEmpty() || document.Save(path);
  if (!document.GetXML(xml)) xml.clear();
  return saved;
}

bool WatermarkModel::SaveTextWatermark(const QString& path, const TextWatermarkSettings& settings) {
  // Cleared before the check so that a watermark switched off does not keep the XML of an earlier
  // build.
  FTextXML.clear();
  if (!settings.enabled) return false;
  SetTextValues(settings);
  return BuildXML(FTextEffect, TextElementName, path, FTextXML);
}

bool WatermarkModel::SaveImageWatermark(const QString& path, const ImageWatermarkSettings& settings) {
  FImageXML.clear();
  if (!settings.enabled) return false;
  FImageEffect.SetPropertyValue("filepath", settings.path);
  FImageEffect.SetPropertyValue("alpha", PercentToAlpha(settings.opacity));
  return BuildXML(FImageEffect, ImageElementName, path, FImageXML);
}

bool WatermarkModel::LoadTextWatermark(const QString& path, TextWatermarkSettings& settings) {
  return LoadWatermark(path, FTextEffect, settings, [](EffectValues& values, TextWatermarkSettings& s) {
    s.text = values.Text("text");
    // Only the first brush alpha is read, as saving gives both the same value. An alpha of 300
    // converts to 118 and is held at 100.
    s.opacity = std::clamp(AlphaToPercent(values.Int("brush-alpha1")), 0, 100);
    s.fontName = values.Text("font-name");
    s.bold = values.Bool("font-bold");
    s.italic = values.Bool("font-italic");
    s.underline = values.Bool("font-underline");
    s.strikeOut = values.Bool("font-strikeout");
    // All four are read before the fill type is looked at, so a malformed one rejects the file
    // even when that type does not use it. A type other than 0 or 1 keeps the present fill.
    const int brushType = values.Int("brush-type");
    const TColor color1 = values.Int("brush-color1") & 0xFFFFFF;
    const TColor color2 = values.Int("brush-color2") & 0xFFFFFF;
    const int gradientStep = values.Int("brush-gradient-angle") / 10;
    if (brushType == 0) {
      s.gradient = false;
      s.color = color1;
    } else if (brushType == 1) {
      // The angle regulator takes only its own steps.
      if (gradientStep >= 0 && gradientStep <= 35) s.gradientAngleStep = gradientStep;
      s.gradient = true;
      s.gradient1Color = color1;
      s.gradient2Color = color2;
    }
    s.shadowEnabled = values.Bool("shadow-visible");
    const int shadowStep = values.Int("shadow-angle");
    // Step and degrees change together, or both stay when the step is out of range. Step 12 gives
    // 120 degrees.
    if (shadowStep >= 0 && shadowStep <= 35) {
      s.shadowAngleStep = shadowStep;
      s.shadowAngle = shadowStep * 10;
    }
    s.shadowDistance = std::clamp(values.Int("shadow-dist"), 0, 50);
    s.shadowSoftness = std::clamp(values.Int("shadow-blursize"), 0, 100);
    s.shadowOpacity = std::clamp(values.Int("shadow-alpha"), 0, 100);
    s.strokeEnabled = values.Bool("edge-visible");
    s.strokeColor = values.Int("edge-color") & 0xFFFFFF;
    s.thickness = std::clamp(values.Int("edge-dist"), 0, 100);
  });
}

bool WatermarkModel::LoadImageWatermark(const QString& path, ImageWatermarkSettings& settings) {
  return LoadWatermark(path, FImageEffect, settings, [](EffectValues& values, ImageWatermarkSettings& s) {
    // The path is taken as text; the picture is not opened here.
    s.path = values.Text("filepath");
    s.opacity = std::clamp(AlphaToPercent(values.Int("alpha")), 0, 100);
  });
}
