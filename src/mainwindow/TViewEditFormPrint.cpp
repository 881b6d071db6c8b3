#include "mainwindow/TViewEditForm.h"

void TViewEditForm::BuildPrintTab() {}
void TViewEditForm::WireSavingHandlers() {}
