#pragma once

#include "dialogs/TFormAbout.h"

// The About box the main window shows: the same box in the black skin's pictures and colours.
class TFormAboutBlack : public TFormAbout {
  Q_OBJECT
 public:
  explicit TFormAboutBlack(QWidget* owner = nullptr);
};

extern TFormAboutBlack* FormAboutBlack;
