#pragma once

#include "platform/skin/TspSkinCustomEdit.h"

// The pack's masked edit: the user types over a fixed pattern (Qt's input mask syntax, e.g. "99:99:99.999").
class TspSkinMaskEdit : public TspSkinCustomEdit {
  Q_OBJECT
 public:
  explicit TspSkinMaskEdit(QWidget* parent = nullptr) : TspSkinCustomEdit(parent) {}

  QString EditMask() const { return inputMask(); }
  void SetEditMask(const QString& value) { setInputMask(value); }
};
