#pragma once

#include "platform/skin/TspSkinMemo.h"

// The pack's second memo kind: the same memo under its own class name, as forms may place either.
class TspSkinMemo2 : public TspSkinMemo {
  Q_OBJECT
 public:
  explicit TspSkinMemo2(QWidget* parent = nullptr) : TspSkinMemo(parent) {}
};
