#pragma once

#include <functional>

#include "itemviews/layouts/OxbStandardListItemView.h"

class OxbScButton;

// The painter of the preset list: rows alternate between two backgrounds, and the hovered row of a user preset
// shows a small delete button whose click raises OnDelete.
//
//   painter.SetSkinPrefix("Presets"); painter.SetSkinDataName("KaCollections");
//   painter.OnDelete = [](QObject*, OxbItem* item) { ... };
class PresetItemView : public OxbStandardListItemView {
  Q_OBJECT
 public:
  static const QString SecondBackgroundSkinPrefix;
  static const QString DeleteIconName;
  static const QString DeleteIconSecondName;

  explicit PresetItemView(QObject* parent = nullptr);

  void DrawItem(OxbItem* item, OxbDrawDescriptor* descriptor, OxbItemStateFlags states) override;
  void DrawText(OxbItem* item, OxbDrawDescriptor* descriptor, OxbItemStateFlags states) override;
  QString BuildBackgroundRectNamePrefix(OxbItem* item, OxbDrawDescriptor* descriptor,
                                        OxbItemStateFlags states) override;
  bool IsSystemItem(OxbItem* item) const;
  OxbScButton* DeleteButton() const;

  bool ShowSubControls = true;
  std::function<void(QObject* Sender, OxbItem* Item)> OnDelete;

 protected:
  int SubControlsGetActiveLayoutAt(const TPoint& point, TRect& rect) override;
  void SubControlsOnEvent(OxbScEventDescription* description) override;

 private:
  bool ShowsDeleteButton(OxbItem* item, OxbItemStateFlags states) const;
};
