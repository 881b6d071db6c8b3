#include "mainwindow/TViewEditForm.h"

void TViewEditForm::BuildEditRollouts() {}
void TViewEditForm::WireEditHandlers() {}
