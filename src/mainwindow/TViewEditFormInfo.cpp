#include "mainwindow/TViewEditForm.h"

void TViewEditForm::BuildInfoRollout() {}
