#include "mainwindow/TViewEditForm.h"

#include "editing/KandraPresetCollection.h"
#include "editing/PaperFormatCollection.h"
#include "editing/PrintSystem.h"
#include "mainwindow/ImageSlideShow.h"
#include "platform/i18n/TsiLang.h"
#include "platform/i18n/TsiLangDispatcher.h"

#include <QCloseEvent>
#include <QShowEvent>

TViewEditForm::TViewEditForm(QWidget* parent) : TViewEditForm(parent, Seams{}) {}

TViewEditForm::TViewEditForm(QWidget* parent, Seams seams) : QMainWindow(parent), FSeams(std::move(seams)) {
  setObjectName(QLatin1String(kWindowClass));
  Construct();
}

TViewEditForm::~TViewEditForm() { FormDestroy(); }

void TViewEditForm::Construct() {
  BuildEditRollouts();
  BuildPresetList();
  BuildInfoRollout();
  BuildPrintTab();
  WireEditHandlers();
  WireSavingHandlers();
}

QString TViewEditForm::Text(const QString& key) const {
  return siLangViewEdit ? siLangViewEdit->GetTextOrDefault(key) : key;
}

void TViewEditForm::WMCopyData(const CopyData&) {}
void TViewEditForm::FormShow(QObject*) {}
bool TViewEditForm::FormCloseQuery(QObject*) { return true; }
void TViewEditForm::FormClose(QObject*) {}
void TViewEditForm::FormDestroy(QObject*) {}
void TViewEditForm::showEvent(QShowEvent* event) { QMainWindow::showEvent(event); }
void TViewEditForm::closeEvent(QCloseEvent* event) { QMainWindow::closeEvent(event); }
void TViewEditForm::resizeEvent(QResizeEvent* event) { QMainWindow::resizeEvent(event); }
