/*
 * Keeps colour schemes in the registry, one subkey per scheme under m_registryPath with one
 * integer value per element. Elements supplies the value names and fallback colours, and its order
 * is the index order of Colors throughout. ListSchemes makes sure the default scheme exists, while
 * Save and Delete refuse to touch it. Names are compared without regard to case, as the registry
 * does with key names.
 */
#include "controls/media/ColorSchemeStore.h"

#include "shell/VEKRegistry.h"

namespace {

// Longest key name the registry takes.
constexpr int kMaxNameLength = 255;

}  // namespace

const QString ColorSchemeStore::kDefaultScheme = QStringLiteral("Default Color Scheme");
const QString ColorSchemeStore::kDefaultRegistryPath = QStringLiteral("SOFTWARE\\VEK\\Sondrel\\Colors");
const QString ColorSchemeStore::kCurrentUser = QStringLiteral("HKEY_CURRENT_USER");
const QString ColorSchemeStore::kLocalMachine = QStringLiteral("HKEY_LOCAL_MACHINE");

const std::array<ColorSchemeStore::Element, ColorSchemeStore::kElementCount>& ColorSchemeStore::Elements() {
  // An entry's position is its index in Colors, so moving one would attach stored colours to the
  // wrong element. Being local, the table is built on the first call.
  static const std::array<Element, kElementCount> elements{{
      {"DigitalWaveform", "DigWaveform", 0xABF01C},
      {"AnalogWaveform", "AnalogWaveform", 0x567E00},
      {"EnvelopWaveform", "EnvWaveform", 0xA00000},
      {"EnvelopBorder", "EnvBorder", 0xFFFF80},
      {"Background", "Background", 0x000000},
      {"CenterLine", "CenterLine", 0x2626A4},
      {"Select", "Select", 0xFFFFFF},
      {"Grid", "Grid", 0x4F2C04},
      {"Cursor", "Cursor", 0x00FFFF},
      {"Play Cursor", "PlayCursor", 0xFFFFFF},
      {"Boundary", "Boundary", 0x9F876F},
      {"FontMarker", "Marker", 0xFFFFFF},
      {"RangeMarkerBackground", "RangeMarker", 0x414141},
      {"Marker Border", "MarkerBorder", 0xFFBC24},
  }};
  return elements;
}

ColorSchemeStore::Colors ColorSchemeStore::BuiltInColors() {
  Colors colors{};
  for (int i = 0; i < kElementCount; ++i) colors[i] = Elements()[i].BuiltIn;
  return colors;
}

// Takes exactly the two names above, case included; any other leaves the current root as it was.
bool ColorSchemeStore::SetRootKey(const QString& name) {
  if (name == kCurrentUser)
    m_root = HKEY_CURRENT_USER;
  else if (name == kLocalMachine)
    m_root = HKEY_LOCAL_MACHINE;
  else
    return false;
  m_rootKey = name;
  return true;
}

QString ColorSchemeStore::SanitizeName(const QString& name) {
  QString clean;
  clean.reserve(name.size());
  for (const QChar c : name) {
    if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) continue;
    clean += c == QLatin1Char('\\') ? QLatin1Char('-') : c;
  }
  // The second trim is needed because the cut at 255 characters can leave a space at the end. "
  // A\B " becomes "A-B".
  return clean.trimmed().left(kMaxNameLength).trimmed();
}

bool ColorSchemeStore::IsDefaultName(const QString& name) {
  return name.trimmed().compare(kDefaultScheme, Qt::CaseInsensitive) == 0;
}

int ColorSchemeStore::IndexOfName(const QStringList& names, const QString& name) {
  for (int i = 0; i < names.size(); ++i)
    if (names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// Joins the name unchecked, so callers must rule out backslashes first, or the path would lead to
// a deeper key.
QString ColorSchemeStore::SchemePath(const QString& name) const {
  return m_registryPath + QLatin1Char('\\') + name;
}

QStringList ColorSchemeStore::ListSchemes(const Colors& current) const {
  VEKRegistry schemes(m_root, m_registryPath);
  // Although const, this writes to the registry: the first listing stores the caller's current
  // colours as the default scheme. Later calls find the key and leave it alone.
  if (!schemes.KeyExists(kDefaultScheme)) {
    VEKRegistry defaults(m_root, SchemePath(kDefaultScheme));
    for (int i = 0; i < kElementCount; ++i) defaults.WriteInteger(Elements()[i].ValueName, current[i]);
  }
  QStringList names;
  schemes.ReadSubKeys(names);
  const int index = IndexOfName(names, kDefaultScheme);
  // Puts the default scheme first by trading places with the former first name. Index 0 needs no
  // move, and -1 means it was not listed.
  if (index > 0) names.swapItemsAt(0, index);
  return names;
}

bool ColorSchemeStore::Load(const QString& name, Colors& colors) const {
  if (name.trimmed().isEmpty() || name.contains(QLatin1Char('\\'))) return false;
  // Without this test an unknown name would count as loaded and give the built-in colours; now it
  // returns false and leaves colors untouched.
  if (!RegistryStore(m_root).KeyExists(SchemePath(name))) return false;
  const VEKRegistry scheme(m_root, SchemePath(name));
  for (int i = 0; i < kElementCount; ++i) {
    const Element& element = Elements()[i];
    // Only plain colours are stored; stray high bits would read as a system colour.
    colors[i] = scheme.ReadInteger(element.ValueName, element.BuiltIn) & 0xFFFFFF;
  }
  return true;
}

// Returns the name really used, which can differ from the one given, or an empty string when the
// name is refused or a write fails. Values written before a failure stay in the registry.
QString ColorSchemeStore::Save(const QString& name, const Colors& colors) const {
  const QString clean = SanitizeName(name);
  if (clean.isEmpty() || IsDefaultName(clean)) return {};
  VEKRegistry scheme(m_root, SchemePath(clean));
  for (int i = 0; i < kElementCount; ++i)
    if (!scheme.WriteInteger(Elements()[i].ValueName, colors[i])) return {};
  return clean;
}

bool ColorSchemeStore::Delete(const QString& name) const {
  // The name must be that of a single direct subkey, so empty names and paths are turned away
  // along with the default scheme.
  if (name.trimmed().isEmpty() || name.contains(QLatin1Char('\\')) || IsDefaultName(name)) return false;
  return VEKRegistry(m_root, m_registryPath).DeleteKey(name);
}
