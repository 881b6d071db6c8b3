/*
 * Derives the About box by handing the base class a translator name and the black flag.
 */
#include "dialogs/TFormAboutBlack.h"

TFormAboutBlack* FormAboutBlack = nullptr;

TFormAboutBlack::TFormAboutBlack(QWidget* owner) : TFormAbout(owner, "TFormAboutBlack", true) {
  setObjectName(QStringLiteral("FormAboutBlack"));
}
