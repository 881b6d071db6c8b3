#pragma once

#include <QString>
#include <QStringList>
#include <array>

#include "platform/Color.h"
#include "platform/RegistryStore.h"

// The colour schemes of the waveform display kept in the registry: under <root>\<RegistryPath> one subkey per
// scheme, named by the scheme, holding the 14 element colours as 32-bit integers (0x00BBGGRR). The scheme
// "Default Color Scheme" is always there and cannot be overwritten or deleted.
//
// Scheme names reach the registry only as single key names: control characters are dropped and backslashes (which
// would open nested keys) become "-". Names are compared without regard to case, as the registry compares them.
// Loading never creates a key, and a value that is missing or of another type loads as the element's built-in
// colour.
class ColorSchemeStore {
 public:
  static constexpr int kElementCount = 14;
  // The elements in list order.
  enum ElementIndex {
    ceDigWaveform, ceAnalogWaveform, ceEnvWaveform, ceEnvBorder, ceBackground, ceCenterLine, ceSelect, ceGrid,
    ceCursor, cePlayCursor, ceBoundary, ceMarker, ceRangeMarker, ceMarkerBorder
  };
  using Colors = std::array<TColor, kElementCount>;

  struct Element {
    const char* Caption;
    const char* ValueName;
    TColor BuiltIn;
  };
  static const std::array<Element, kElementCount>& Elements();
  static Colors BuiltInColors();

  static const QString kDefaultScheme;
  static const QString kDefaultRegistryPath;
  static const QString kCurrentUser;
  static const QString kLocalMachine;

  ColorSchemeStore() = default;

  // "HKEY_CURRENT_USER" or "HKEY_LOCAL_MACHINE" (exact text); anything else is refused and changes nothing.
  QString RootKey() const { return m_rootKey; }
  bool SetRootKey(const QString& name);
  HKEY Root() const { return m_root; }
  QString RegistryPath() const { return m_registryPath; }
  void SetRegistryPath(const QString& path) { m_registryPath = path; }

  // Makes sure the key and the default scheme exist (the default written with `current`), and lists the schemes,
  // the default first.
  QStringList ListSchemes(const Colors& current) const;
  // False, leaving colors alone, when the scheme's key does not exist.
  bool Load(const QString& name, Colors& colors) const;
  // Writes under the sanitised name and answers it; empty when the name is empty after sanitising, is the
  // default scheme's, or the write failed.
  QString Save(const QString& name, const Colors& colors) const;
  // False for the default scheme, a name that is not a single key name, or a scheme that does not exist.
  bool Delete(const QString& name) const;

  static QString SanitizeName(const QString& name);
  static bool IsDefaultName(const QString& name);
  // The index of the name in the list, compared without regard to case; -1 when missing.
  static int IndexOfName(const QStringList& names, const QString& name);

 private:
  QString SchemePath(const QString& name) const;

  QString m_rootKey = kCurrentUser;
  HKEY m_root = HKEY_CURRENT_USER;
  QString m_registryPath = kDefaultRegistryPath;
};
