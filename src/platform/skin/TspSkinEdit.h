#pragma once

#include "platform/skin/TspSkinCustomEdit.h"

// The pack's edit as forms place it: TspSkinCustomEdit with everything public.
class TspSkinEdit : public TspSkinCustomEdit {
  Q_OBJECT
 public:
  explicit TspSkinEdit(QWidget* parent = nullptr) : TspSkinCustomEdit(parent) {}
};
