#pragma once

#include "platform/skin/TspSkinCustomComboBox.h"

// The pack's combo box as forms place it: TspSkinCustomComboBox with everything public.
class TspSkinComboBox : public TspSkinCustomComboBox {
  Q_OBJECT
 public:
  explicit TspSkinComboBox(QWidget* parent = nullptr) : TspSkinCustomComboBox(parent) {}
};
