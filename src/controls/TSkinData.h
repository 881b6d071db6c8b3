#pragma once

#include <QObject>
#include <QStringList>

#include "platform/skin/TspCompressedStoredSkin.h"
#include "platform/skin/TspResourceStrData.h"
#include "platform/skin/TspSkinData.h"

// The application's one skin data module: the skin data through which every skinned window and control draws,
// the built-in skin it is filled from, and the texts of the skin pack's own menus, buttons and dialogs. The skin
// lives inside the program; no skin file is read at start-up.
//
// Created once at start-up before the first window; the global SkinData points at it while it lives. The
// control list is read while the module is built, so the module registers every entry type the built-in skin
// names itself (the in-house controls' and the item views'): an entry of an unknown type would be dropped.
class TSkinData : public QObject {
  Q_OBJECT
 public:
  // Loads the built-in skin, then applies the user's language: Japanese and Korean attach the text list with
  // their character set; every other language leaves the pack's own texts.
  explicit TSkinData(QObject* owner = nullptr);
  ~TSkinData() override;

  // Owned by the module, as its children.
  TspSkinData* const GlobalSkinData;
  TspCompressedStoredSkin* const GlobalStoredSkin;
  TspResourceStrData* const GlobalResourceData;

  // The texts of the pack's menus, hints, message-box buttons and dialogs, "KEY=Text" lines; English in every
  // language.
  static QStringList ResourceStrings();

  // Character sets the pack's fonts are told to use for the two languages that need one of their own.
  static constexpr int SHIFTJIS_CHARSET = 128;
  static constexpr int HANGEUL_CHARSET = 129;
  // Positions of those languages in the language list, as stored in "CurLang".
  static constexpr int kJapanese = 6;
  static constexpr int kKorean = 8;

 private:
  void ApplyLanguage();
};

// The module while it lives; null before it is created and after it is gone.
extern TSkinData* SkinData;
