#pragma once

#include <QList>
#include <functional>

#include "platform/Color.h"
#include "platform/skin/TspSkinComponent.h"

class QWidget;
class TspSkinColorDialogForm;

// The pack's colour dialog: Execute shows the skinned colour dialog (always in its full form: basic colours,
// custom colours and the picker) on Color, and returns true with Color set to the chosen colour when the user
// confirms; Cancel leaves Color as it was. CustomColors (16) keeps the custom colours between runs. OnShow hands
// the open dialog to the caller (and to tests) before it runs.
class TspSkinColorDialog : public TspSkinComponent {
  Q_OBJECT
 public:
  explicit TspSkinColorDialog(QObject* owner = nullptr);

  TColor Color = clBlack;
  QList<TColor> CustomColors;
  QString Title;

  bool Execute(QWidget* parent = nullptr);

  std::function<void(TspSkinColorDialogForm*)> OnShow;
};
