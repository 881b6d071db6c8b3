// Print mode: the editor's print command lays the picture out on the page; the panel chooses the printer, its
// paper and orientation, and the picture's place and size on the page, and prints one page.
#include "mainwindow/TViewEditForm.h"

#include "controls/jix/TJIXRollout.h"
#include "dialogs/TFormMessageDlg.h"
#include "editing/DeviceMode.h"
#include "editing/ImageViewer.h"
#include "editing/PaperFormatCollection.h"
#include "editing/PaperFormatPreset.h"
#include "editing/PrintSystem.h"
#include "editing/Truncation.h"
#include "externals/activexctrls/PrintTargetRegistry.h"
#include "mainwindow/PrintLayout.h"
#include "platform/skin/TspSkinButton.h"
#include "platform/skin/TspSkinCheckRadioBox.h"
#include "platform/skin/TspSkinComboBox.h"
#include "platform/skin/TspSkinLinkLabel.h"
#include "platform/skin/TspSkinNumericEdit.h"
#include "platform/skin/TspSkinPanel.h"
#include "platform/skin/TspSkinStdLabel.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Given to StartCommand when the preview opens; the parameter reads and writes below name the
// command with kRunningCommand instead.
constexpr int kPrintCommand = 110;
constexpr int kRunningCommand = 1;
// Print command parameters; the position and size edits carry theirs as Tags.
constexpr int kPageWidth = 48, kPageHeight = 49, kStart = 51, kPrinter = 52, kCenter = 67, kX = 68, kY = 69,
              kImageWidth = 70, kImageHeight = 71, kScaledToFitMedia = 73;
// A lookup key for FillPaperFormats, not a caption: it must match the stored name character for
// character, spaces included.
const QString kA4 = QStringLiteral("A4 ( 210x297 mm )");
// Character 13 is the carriage return that the Enter key delivers to the OnKeyPress handlers.
const QChar kEnter(13);

// Copies the collection into plain values for PrintLayout. A null collection gives an empty list,
// and null entries are skipped, so a position in the result need not be the position in the
// collection.
QList<PrintLayout::PaperFormat> FormatsOf(const PaperFormatCollection* collection) {
  QList<PrintLayout::PaperFormat> formats;
  if (!collection) return formats;
  for (int i = 0; i < collection->GetCount(); ++i)
    if (const PaperFormatPreset* format = collection->GetPaperFormat(i))
      formats.append(
          {format->GetMetadata().GetDisplayName(), format->PaperWidth, format->PaperHeight, format->PaperId});
  return formats;
}

TspSkinNumericEdit* NumberEdit(QWidget* parent, const char* name, int maxLength, double min, double max) {
  auto* edit = new TspSkinNumericEdit(parent);
  edit->setObjectName(QLatin1String(name));
  edit->SetMaxLength(maxLength);
  edit->SetMinValue(min);
  edit->SetMaxValue(max);
  return edit;
}

// Labels kept in a field pass a name; fixed captions leave it null and get no object name.
TspSkinStdLabel* Label(QWidget* parent, const QString& caption, const char* name = nullptr) {
  auto* label = new TspSkinStdLabel(parent);
  if (name) label->setObjectName(QLatin1String(name));
  label->SetCaption(caption);
  return label;
}

}  // namespace

// Each section is built only if its rollout or panel exists, so the other print methods test the
// controls for null. Start values are set here before WirePrintHandlers attaches the handlers;
// that method skips null controls, so it has to run after this one.
void TViewEditForm::BuildPrintTab() {
  // The rollouts keep their caption strip out of the layouts' room already: the grids only add their own padding.
  if (roPrinterSettings) {
    auto* grid = new QGridLayout(roPrinterSettings);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setVerticalSpacing(4);
    cbPrinter = new TspSkinComboBox(roPrinterSettings);
    cbPrinter->setObjectName(QStringLiteral("cbPrinter"));
    eCopies = NumberEdit(roPrinterSettings, "eCopies", 4, 1, 9999);
    eCopies->SetValue(1);
    cbOrientation = new TspSkinComboBox(roPrinterSettings);
    cbOrientation->setObjectName(QStringLiteral("cbOrientation"));
    cbOrientation->SetItems({EditingCaption("Book"), EditingCaption("Album")});
    // The order of the items matters: index 0 is upright and index 1 is landscape in
    // cbOrientationChange, cbPaperFormatChange and sbPageSetupClick.
    cbOrientation->SetItemIndex(0);
    cbPaperFormat = new TspSkinComboBox(roPrinterSettings);
    cbPaperFormat->setObjectName(QStringLiteral("cbPaperFormat"));
    sbPageSetup = new TspSkinButton(roPrinterSettings);
    sbPageSetup->setObjectName(QStringLiteral("sbPageSetup"));
    sbPageSetup->SetCaption(EditingCaption("Page Setup..."));
    grid->addWidget(Label(roPrinterSettings, EditingCaption("Printer:")), 0, 0);
    grid->addWidget(cbPrinter, 0, 1, 1, 2);
    grid->addWidget(Label(roPrinterSettings, EditingCaption("Copies:")), 1, 0);
    grid->addWidget(eCopies, 1, 1);
    grid->addWidget(Label(roPrinterSettings, EditingCaption("Orientation:")), 2, 0);
    grid->addWidget(cbOrientation, 2, 1, 1, 2);
    grid->addWidget(Label(roPrinterSettings, EditingCaption("Paper:")), 3, 0);
    grid->addWidget(cbPaperFormat, 3, 1, 1, 2);
    grid->addWidget(sbPageSetup, 4, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    // Pick-only lists: a typed letter in an edit field raised a change and flipped the page of the orientation
    // box while the printer kept its own.
    for (TspSkinComboBox* box : {cbPrinter, cbOrientation, cbPaperFormat}) box->SetStyle(spcbFixedStyle);
  }
  // The labels start with the millimetre caption. That caption is also state: lbLeftCmClick
  // compares it to decide which unit to switch to.
  const auto unitLabel = [this](QWidget* parent, const char* name) {
    auto* label = new TspSkinLinkLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->SetCaption(Text(QStringLiteral("IDS_82")));
    return label;
  };
  if (roPosition) {
    auto* grid = new QGridLayout(roPosition);
    grid->setContentsMargins(8, 6, 8, 6);
    cbCenterImage = new TspSkinCheckRadioBox(roPosition);
    cbCenterImage->setObjectName(QStringLiteral("cbCenterImage"));
    cbCenterImage->SetCaption(EditingCaption("Center image"));
    cbCenterImage->Tag = kCenter;
    eLeft = NumberEdit(roPosition, "eLeft", 6, 0, 0);
    eLeft->Tag = kX;
    eTop = NumberEdit(roPosition, "eTop", 6, 0, 0);
    eTop->Tag = kY;
    lbLeftCm = unitLabel(roPosition, "lbLeftCm");
    lbTopCm = unitLabel(roPosition, "lbTopCm");
    grid->addWidget(cbCenterImage, 0, 0, 1, 3);
    grid->addWidget(Label(roPosition, EditingCaption("Left:")), 1, 0);
    grid->addWidget(eLeft, 1, 1);
    grid->addWidget(lbLeftCm, 1, 2);
    grid->addWidget(Label(roPosition, EditingCaption("Top:")), 2, 0);
    grid->addWidget(eTop, 2, 1);
    grid->addWidget(lbTopCm, 2, 2);
    grid->setColumnStretch(1, 1);
  }
  if (roPrintSize) {
    auto* grid = new QGridLayout(roPrintSize);
    grid->setContentsMargins(8, 6, 8, 6);
    cbScaledToFit = new TspSkinCheckRadioBox(roPrintSize);
    cbScaledToFit->setObjectName(QStringLiteral("cbScaledToFit"));
    cbScaledToFit->SetCaption(EditingCaption("Scaled to fit media"));
    cbScaledToFit->Tag = kScaledToFitMedia;
    eWidth = NumberEdit(roPrintSize, "eWidth", 7, 0, 0);
    eWidth->Tag = kImageWidth;
    eHeight = NumberEdit(roPrintSize, "eHeight", 7, 0, 0);
    eHeight->Tag = kImageHeight;
    // This edit gets no Tag because the scale is not a parameter of the print command;
    // eScaleKeyPress turns it into a width and sends that.
    eScale = NumberEdit(roPrintSize, "eScale", 3, 1, 500);
    eScale->SetValue(100);
    lbWidthCm = unitLabel(roPrintSize, "lbWidthCm");
    lbHeightCm = unitLabel(roPrintSize, "lbHeightCm");
    lbPrintResolution = Label(roPrintSize, EditingCaption("Print Resolution"), "lbPrintResolution");
    lbRes = Label(roPrintSize, QStringLiteral("0"), "lbRes");
    grid->addWidget(cbScaledToFit, 0, 0, 1, 3);
    grid->addWidget(Label(roPrintSize, EditingCaption("Width:")), 1, 0);
    grid->addWidget(eWidth, 1, 1);
    grid->addWidget(lbWidthCm, 1, 2);
    grid->addWidget(Label(roPrintSize, EditingCaption("Height:")), 2, 0);
    grid->addWidget(eHeight, 2, 1);
    grid->addWidget(lbHeightCm, 2, 2);
    grid->addWidget(Label(roPrintSize, EditingCaption("Scale:")), 3, 0);
    grid->addWidget(eScale, 3, 1);
    grid->addWidget(Label(roPrintSize, QStringLiteral("%")), 3, 2);
    auto* resolution = new QHBoxLayout;
    resolution->setSpacing(10);
    resolution->addWidget(lbPrintResolution);
    resolution->addWidget(lbRes);
    resolution->addStretch(1);
    grid->addLayout(resolution, 4, 0, 1, 3);
    grid->setColumnStretch(1, 1);
  }
  if (pnlPrint) {
    btnStartPrint = new TspSkinButton(pnlPrint);
    btnStartPrint->setObjectName(QStringLiteral("btnStartPrint"));
    btnStartPrint->SetCaption(EditingCaption("Print"));
    if (auto* column = qobject_cast<QBoxLayout*>(pnlPrint->layout())) column->addWidget(btnStartPrint);
  }
}

// Connects the saving actions through one table and then wires the print, preset and info
// handlers, so this single call covers all four groups. The action handlers receive a null sender
// and must not rely on it.
void TViewEditForm::WireSavingHandlers() {
  const std::pair<QAction*, void (TViewEditForm::*)(QObject*)> actions[] = {
      {actSave, &TViewEditForm::actSaveExecute},
      {actSaveAs, &TViewEditForm::actSaveAsExecute},
      {actSaveAllChanges, &TViewEditForm::actSaveAllChangesExecute},
      {actSaveAllChangesTo, &TViewEditForm::actSaveAllChangesToExecute},
      {actResetAll, &TViewEditForm::actResetAllExecute},
      {actAddPreset, &TViewEditForm::sbSavePresetClick},
  };
  // The init-capture copies the member pointer into the lambda: C++17 does not allow a structured
  // binding to be captured directly, and the table is gone once this method returns.
  for (const auto& [action, handler] : actions)
    if (action) connect(action, &QAction::triggered, this, [this, handler = handler] { (this->*handler)(nullptr); });
  WirePrintHandlers();
  WirePresetHandlers();
  WireInfoHandlers();
}

// For the position and size edits, OnChange keeps the panel consistent while the user types, and
// OnKeyPress sends the number to the print command on Enter. The scale edit has no OnChange, so a
// typed scale has no effect until Enter, and UpdatePrintResolution can write to it without being
// answered.
void TViewEditForm::WirePrintHandlers() {
  if (cbPrinter) cbPrinter->OnChange = [this](QObject* s) { cbPrinterChange(s); };
  if (eCopies) eCopies->OnChange = [this](QObject* s) { eCopiesChange(s); };
  if (cbOrientation) cbOrientation->OnChange = [this](QObject* s) { cbOrientationChange(s); };
  if (cbPaperFormat) cbPaperFormat->OnChange = [this](QObject* s) { cbPaperFormatChange(s); };
  if (sbPageSetup) sbPageSetup->OnClick = [this](QObject* s) { sbPageSetupClick(s); };
  if (cbCenterImage) cbCenterImage->OnClick = [this](QObject* s) { cbCenterImageClick(s); };
  if (cbScaledToFit) cbScaledToFit->OnClick = [this](QObject* s) { cbScaledToFitClick(s); };
  if (eLeft) eLeft->OnChange = [this](QObject* s) { eLeftChange(s); };
  if (eTop) eTop->OnChange = [this](QObject* s) { eTopChange(s); };
  if (eWidth) eWidth->OnChange = [this](QObject* s) { eWidthChange(s); };
  if (eHeight) eHeight->OnChange = [this](QObject* s) { eHeightChange(s); };
  if (eLeft) eLeft->OnKeyPress = [this](QObject* s, QChar& k) { eLeftKeyPress(s, k); };
  if (eTop) eTop->OnKeyPress = [this](QObject* s, QChar& k) { eTopKeyPress(s, k); };
  if (eWidth) eWidth->OnKeyPress = [this](QObject* s, QChar& k) { eWidthKeyPress(s, k); };
  if (eHeight) eHeight->OnKeyPress = [this](QObject* s, QChar& k) { eHeightKeyPress(s, k); };
  if (eScale) eScale->OnKeyPress = [this](QObject* s, QChar& k) { eScaleKeyPress(s, k); };
  for (TspSkinLinkLabel* label : {lbLeftCm, lbTopCm, lbWidthCm, lbHeightCm})
    if (label) label->OnClick = [this](QObject* s) { lbLeftCmClick(s); };
  if (btnStartPrint) btnStartPrint->OnClick = [this](QObject* s) { btnStartPrintClick(s); };
}

// Does nothing without a viewer. The value travels as a 32-bit integer; the painter handle in
// btnStartPrintClick needs 64 bits and therefore bypasses this method.
void TViewEditForm::SetPrintParameter(int parameterId, int value) {
  if (frameImageViewer) frameImageViewer->SetCommandParameter(QVariant(qint32(value)), parameterId, kRunningCommand);
}

// A new page makes the print command lay the picture out again and report its place and size; those reports
// come from this change, not from the user, so they leave Center image and Scaled to fit media checked.
void TViewEditForm::SendPageSize(int width, int height) {
  // The flag spans both writes, since either can bring reports back, and UncheckPlacementBoxes
  // returns at once while it is set.
  FPrintPageChanging = true;
  SetPrintParameter(kPageWidth, width);
  SetPrintParameter(kPageHeight, height);
  FPrintPageChanging = false;
}

// Any value other than "inches", an empty one included, counts as millimetres.
bool TViewEditForm::PrintInInches() const { return FPrintUnit == QLatin1String("inches"); }

// The edit's Tag names the parameter, so pass only edits that were given one in BuildPrintTab. The
// number is read in the unit on display and converted, so the print command gets editor
// millimetres whichever unit the panel shows.
void TViewEditForm::SendEditToPrint(TspSkinNumericEdit* edit) {
  if (edit) SetPrintParameter(edit->Tag, PrintLayout::ToEditorMillimetres(edit->Value(), PrintInInches()));
}

void TViewEditForm::StartPrintPreview() {
  if (!frameImageViewer || !frameImageViewer->IsImageLoaded()) return;
  // Both flags are set before the command starts. Without FPrintPreview most of the handlers
  // return early, and without FPrintFromCode the first placement would count as typing and uncheck
  // the boxes. ShowPrintPlacement clears FPrintFromCode again at the end.
  FPrintPreview = true;
  FPrintFromCode = true;
  frameImageViewer->StartCommand(kPrintCommand);
  if (cbPrinter && FPrintSystem) {
    cbPrinter->clear();
    // The refresh has to come before PrinterNames is read, or the box would show the earlier list.
    FPrintSystem->RefreshPrinters();
    cbPrinter->SetItems(FPrintSystem->PrinterNames);
    // The printer chosen before is looked up by its name: printers added or removed ahead of it moved it in the
    // list, and its old place put another printer in its stead. When it is gone the box is left empty, and so is
    // the print system's choice, so that neither Page Setup nor a job reaches a printer the box does not show.
    const int remembered = FPrinterName.isEmpty() ? FPrinterIndex : cbPrinter->findText(FPrinterName);
    // For example, printer B was chosen at index 1 of A, B. If C now stands between them, findText
    // gives 2, and the box, FPrinterIndex and the print system all move to 2.
    if (remembered >= 0 && remembered < cbPrinter->count()) {
      FPrinterIndex = remembered;
      cbPrinter->SetItemIndex(FPrinterIndex);
      FPrintSystem->SetPrinterIndex(FPrinterIndex);
    } else if (FPrinterIndex < 0 && cbPrinter->count() > 0) {
      // Taken when no remembered printer is found and FPrinterIndex is below 0: the first printer
      // becomes the choice. If a remembered printer is gone while FPrinterIndex is still 1, say,
      // the last branch runs instead and no other printer takes its place.
      FPrinterIndex = 0;
      FPrinterName = FPrintSystem->PrinterNames.first();
      cbPrinter->SetItemIndex(0);
      FPrintSystem->SetPrinterIndex(0);
    } else {
      cbPrinter->SetItemIndex(-1);
      FPrintSystem->SetPrinterIndex(-1);
    }
  }
  // Called directly because the selected paper need not have changed, yet the command just started
  // still has to be told the page size. It returns early when no paper is selected.
  cbPaperFormatChange();
  if (cbPaperFormat && cbPaperFormat->ItemIndex() >= 0) {
    if (cbCenterImage) cbCenterImage->SetChecked(true);
    if (cbScaledToFit) cbScaledToFit->SetChecked(true);
  }
  // Placement is read back after the page size has been sent, so the edits show the layout for
  // that page; the resolution is then worked out from the width they hold.
  ShowPrintPlacement();
  UpdatePrintResolution();
}

// The edits start from where the print command placed the picture; later moves the editor reports itself.
void TViewEditForm::ShowPrintPlacement() {
  if (!frameImageViewer) return;
  const bool inches = PrintInInches();
  // The maximum and minimum are fetched only because the call returns them. If the command gives
  // no valid value, the edit keeps its text.
  const auto show = [&](TspSkinNumericEdit* edit, int parameterId) {
    if (!edit) return;
    QVariant value, maximum, minimum;
    frameImageViewer->GetCommandParameter(value, maximum, minimum, parameterId, kRunningCommand);
    if (value.isValid()) edit->setText(edit->FormatValue(PrintLayout::FromEditorMillimetres(value.toInt(), inches)));
  };
  // Position first: its edits would uncheck the boxes once the height has cleared FPrintFromCode.
  FPrintFromCode = true;
  show(eLeft, kX);
  show(eTop, kY);
  show(eWidth, kImageWidth);
  // Height goes last because its change handler clears FPrintFromCode; anything written after it
  // would count as typed by the user.
  show(eHeight, kImageHeight);
  // Cleared here as well, since eHeightChange does not run when the command returned no valid
  // height.
  FPrintFromCode = false;
}

void TViewEditForm::StopPrintPreview() {
  // The command is stopped while FPrintPreview is still true, and clearing the flag afterwards
  // makes a second call harmless to the command and the edit handlers idle.
  if (FPrintPreview && frameImageViewer) frameImageViewer->StopCommand(false);
  FPrintPreview = false;
}

void TViewEditForm::UpdatePrintResolution() {
  if (!frameImageViewer || !eWidth) return;
  const double resolution =
      PrintLayout::PrintResolution(frameImageViewer->GetImageWidth(), eWidth->Value(), PrintInInches());
  if (lbRes) lbRes->SetCaption(QString::number(qint64(resolution)));
  const double vertical = PrintLayout::NumberOf(frameImageViewer->GetImageInfo(QStringLiteral("VerticalResolution")));
  if (eScale) eScale->setText(QString::number(PrintLayout::ScalePercent(vertical, resolution)));
}

void TViewEditForm::EnablePrintControls(bool on) {
  for (TJIXRollout* rollout : {roPrinterSettings, roPosition, roPrintSize}) {
    if (!rollout) continue;
    // Direct children are enough, as Qt disables a widget's descendants along with it. Switching
    // on enables everything first, so the exceptions for the two boxes must come after this loop.
    for (QWidget* child : rollout->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      child->setEnabled(on);
  }
  if (btnStartPrint) btnStartPrint->setEnabled(on);
  // Scaled to fit keeps the position and size edits off, Center image the position edits.
  if (on && cbScaledToFit && cbScaledToFit->Checked())
    for (QWidget* edit : {static_cast<QWidget*>(eWidth), static_cast<QWidget*>(eHeight),
                          static_cast<QWidget*>(eLeft), static_cast<QWidget*>(eTop), static_cast<QWidget*>(eScale)})
      if (edit) edit->setEnabled(false);
  if (on && cbCenterImage && cbCenterImage->Checked()) {
    if (eLeft) eLeft->setEnabled(false);
    if (eTop) eTop->setEnabled(false);
  }
}

void TViewEditForm::cbPrinterChange(QObject*) {
  if (!cbPrinter || !FPrintSystem) return;
  FPrintSystem->SetPrinterIndex(cbPrinter->ItemIndex());
  UpdatePrintResolution();
  FPrinterIndex = cbPrinter->ItemIndex();
  // The name is read after SetPrinterIndex, so it belongs to the new choice. StartPrintPreview
  // uses it to find the printer again when the list has changed.
  FPrinterName = FPrintSystem->PrinterName;
}

void TViewEditForm::eCopiesChange(QObject*) {
  if (!eCopies || !FPrintSystem) return;
  // Copies go to the print system with each change, without waiting for Enter; they are not a
  // parameter of the print command.
  FPrintSystem->SetCopies(PrintLayout::CopiesForPrinter(eCopies->Value()));
}

void TViewEditForm::cbOrientationChange(QObject*) {
  if (!FPrintPreview || !frameImageViewer || !cbOrientation) return;
  const bool landscape = cbOrientation->ItemIndex() != 0;
  // The list reports a choice also when the orientation in use is chosen again: the page turns only on a change.
  if (FPrintSystem && FPrintSystem->Landscape == landscape) return;
  QVariant width, height, maximum, minimum;
  // The page is read back from the command rather than from the paper list, so a custom size can
  // be turned as well.
  frameImageViewer->GetCommandParameter(height, maximum, minimum, kPageHeight, kRunningCommand);
  frameImageViewer->GetCommandParameter(width, maximum, minimum, kPageWidth, kRunningCommand);
  // Height is passed as width and the reverse: a page of 210 by 297 becomes 297 by 210.
  SendPageSize(height.toInt(), width.toInt());
  // Recorded after the turn; the early return above compares against this value, so it must stay
  // in step with the page last sent.
  if (FPrintSystem) FPrintSystem->Landscape = landscape;
}

void TViewEditForm::cbPaperFormatChange(QObject*) {
  if (!FPrintPreview || !cbPaperFormat || cbPaperFormat->ItemIndex() < 0) return;
  const QString custom = Text(QStringLiteral("IDS_67"));
  const int customIndex = cbPaperFormat->findText(custom);
  // The custom entry is listed only while it is selected; choosing a listed format removes it.
  if (customIndex >= 0 && customIndex != cbPaperFormat->ItemIndex()) cbPaperFormat->removeItem(customIndex);
  const QList<PrintLayout::PaperFormat> formats = FormatsOf(FPaperFormats.get());
  // Read after the removal, which can shift indexes. The match is by name because the list leaves
  // out nameless formats, so its positions need not agree with those in formats. If the custom
  // entry is selected and no format bears its name, no page size is sent.
  const QString selected = cbPaperFormat->currentText();
  for (const PrintLayout::PaperFormat& format : formats) {
    if (format.name != selected) continue;
    const bool album = cbOrientation && cbOrientation->ItemIndex() == 1;
    // For A4, 210 by 297 upright, Album sends 297 by 210. The false says that paper sizes are in
    // millimetres, whatever unit the panel shows.
    SendPageSize(PrintLayout::ToEditorMillimetres(album ? format.height : format.width, false),
                 PrintLayout::ToEditorMillimetres(album ? format.width : format.height, false));
    if (FPrintSystem) {
      // A negative id means the format has no paper number to hand over, so its size is given
      // instead. Width and height go unturned even in Album, as the print system keeps the
      // orientation separately in Landscape.
      if (format.paperId < 0) {
        FPrintSystem->SetPaperSize(float(format.width), float(format.height));
      } else {
        FPrintSystem->SetPaperFormat(format.paperId);
      }
    }
    break;
  }
  UpdatePrintResolution();
}

void TViewEditForm::sbPageSetupClick(QObject*) {
  if (!FPrintSystem || !cbPaperFormat) return;
  const QString custom = Text(QStringLiteral("IDS_67"));
  // An earlier custom entry is dropped before the dialog opens and added again below only if the
  // new paper matches no listed format.
  if (const int index = cbPaperFormat->findText(custom); index >= 0) cbPaperFormat->removeItem(index);
  FPrintSystem->ShowPrinterProperties();
  if (eCopies) eCopies->setText(QString::number(FPrintSystem->Copies));
  if (cbOrientation) {
    // If this raises cbOrientationChange, that method finds Landscape already equal and returns,
    // so the page is not turned twice; its size is sent further down.
    cbOrientation->SetItemIndex(FPrintSystem->Landscape ? 1 : 0);
  }
  const double width = FPrintSystem->PaperWidth;
  const double height = FPrintSystem->PaperHeight;
  const QList<PrintLayout::PaperFormat> formats = FormatsOf(FPaperFormats.get());
  // The driver names a paper of its own size "user defined"; that is a custom size too.
  const int paperId = FPrintSystem->PaperId == DeviceMode::DMPAPER_USER ? -1 : FPrintSystem->PaperId;
  // The match is an index into formats and must be turned into a list index through the name,
  // because the list omits nameless formats. A match that is not in the list is handled as a
  // custom size.
  const int match = PrintLayout::MatchPaperFormat(formats, paperId, width, height);
  const int listed = match >= 0 ? cbPaperFormat->findText(formats[match].name) : -1;
  if (listed >= 0) {
    cbPaperFormat->SetItemIndex(listed);
    // Called directly so that the page size goes out even if the same paper was selected before.
    cbPaperFormatChange();
    return;
  }
  if (cbPaperFormat->findText(custom) < 0) cbPaperFormat->AddItem(custom);
  cbPaperFormat->SetItemIndex(cbPaperFormat->findText(custom));
  const bool album = cbOrientation && cbOrientation->ItemIndex() == 1;
  // Sent from here because cbPaperFormatChange knows only the listed formats. A custom 100 by 150
  // paper in Album goes out as 150 by 100.
  SendPageSize(PrintLayout::ToEditorMillimetres(album ? height : width, false),
               PrintLayout::ToEditorMillimetres(album ? width : height, false));
  UpdatePrintResolution();
}

void TViewEditForm::cbCenterImageClick(QObject*) {
  if (!FPrintPreview || !cbCenterImage) return;
  if (cbCenterImage->Checked()) {
    // Centring moves the picture, and the positions reported back must not look like typing, or
    // eLeftChange and eTopChange would uncheck the box just checked.
    FPrintFromCode = true;
    SetPrintParameter(kCenter, 1);
    if (eLeft) eLeft->setEnabled(false);
    if (eTop) eTop->setEnabled(false);
  } else {
    // Centring is switched off before the positions are sent, so that the picture then takes the
    // place the two edits show.
    SetPrintParameter(kCenter, 0);
    if (eLeft) eLeft->setEnabled(true);
    if (eTop) eTop->setEnabled(true);
    SendEditToPrint(eLeft);
    SendEditToPrint(eTop);
  }
}

void TViewEditForm::cbScaledToFitClick(QObject*) {
  if (!FPrintPreview || !cbScaledToFit) return;
  // While the picture is fitted, the command decides its size and place, so all five edits are
  // disabled and Center image is checked along with it.
  const bool fit = cbScaledToFit->Checked();
  for (QWidget* edit : {static_cast<QWidget*>(eWidth), static_cast<QWidget*>(eHeight), static_cast<QWidget*>(eLeft),
                        static_cast<QWidget*>(eTop), static_cast<QWidget*>(eScale)})
    if (edit) edit->setEnabled(!fit);
  if (fit) {
    if (cbCenterImage) cbCenterImage->SetChecked(true);
    SetPrintParameter(kScaledToFitMedia, 1);
  } else {
    SetPrintParameter(kScaledToFitMedia, 0);
  }
}

// Called when a position or size edit changes by hand, since a typed value contradicts both boxes.
// Changes caused by a new page size are let through without unchecking.
void TViewEditForm::UncheckPlacementBoxes() {
  if (FPrintPageChanging) return;
  if (cbCenterImage && cbCenterImage->Checked()) cbCenterImage->SetChecked(false);
  if (cbScaledToFit && cbScaledToFit->Checked()) cbScaledToFit->SetChecked(false);
}

void TViewEditForm::eLeftChange(QObject*) {
  // FPrintFromCode tells a value written by the program from one typed by the user; only the
  // latter unchecks the boxes.
  if (FPrintPreview && !FPrintFromCode) UncheckPlacementBoxes();
}

void TViewEditForm::eTopChange(QObject*) {
  if (FPrintPreview && !FPrintFromCode) UncheckPlacementBoxes();
}

// The width and height edits follow each other at the picture's proportions. The guard that keeps them from
// answering each other is set only around the write to the other edit, so it never outlives it.
void TViewEditForm::eWidthChange(QObject*) {
  if (!FPrintPreview || FEditToSlider || !eWidth || !eHeight || !frameImageViewer) return;
  // A width of zero or less, as can occur while a number is being typed, leaves the height alone.
  if (!(eWidth->Value() > 0)) return;
  const bool inches = PrintInInches();
  const double height = PrintLayout::HeightForWidth(eWidth->Value(), frameImageViewer->GetImageWidth(),
                                                    frameImageViewer->GetImageHeight(), inches);
  // Writing the height raises eHeightChange, which returns at this guard before it could write the
  // width back or clear FPrintFromCode. A 3000 by 2000 picture set 150 wide thus gets a height of
  // 100.
  FEditToSlider = true;
  eHeight->setText(eHeight->FormatValue(height));
  FEditToSlider = false;
  if (!FPrintFromCode) UncheckPlacementBoxes();
  UpdatePrintResolution();
}

void TViewEditForm::eHeightChange(QObject*) {
  if (!FPrintPreview || FEditToSlider || !eWidth || !eHeight || !frameImageViewer) return;
  if (eHeight->Value() > 0) {
    const bool inches = PrintInInches();
    const double width = PrintLayout::WidthForHeight(eHeight->Value(), frameImageViewer->GetImageWidth(),
                                                     frameImageViewer->GetImageHeight(), inches);
    FEditToSlider = true;
    eWidth->setText(eWidth->FormatValue(width));
    FEditToSlider = false;
    if (!FPrintFromCode) UncheckPlacementBoxes();
  }
  // The height is the last edit in a run of values written by code, so its change ends the run,
  // even at zero. From here on, changes count as the user's.
  FPrintFromCode = false;
  UpdatePrintResolution();
}

void TViewEditForm::eLeftKeyPress(QObject*, QChar& Key) {
  if (Key == kEnter && FPrintPreview) SendEditToPrint(eLeft);
}

void TViewEditForm::eTopKeyPress(QObject*, QChar& Key) {
  if (Key == kEnter && FPrintPreview) SendEditToPrint(eTop);
}

void TViewEditForm::eWidthKeyPress(QObject*, QChar& Key) {
  if (Key != kEnter || !FPrintPreview) return;
  // Both sizes are sent whichever of the two edits received Enter, because changing one has
  // already recalculated the other.
  SendEditToPrint(eWidth);
  SendEditToPrint(eHeight);
}

void TViewEditForm::eHeightKeyPress(QObject* Sender, QChar& Key) { eWidthKeyPress(Sender, Key); }

void TViewEditForm::eScaleKeyPress(QObject*, QChar& Key) {
  if (Key != kEnter || !FPrintPreview || !eScale || !eWidth || !frameImageViewer) return;
  const double vertical = PrintLayout::NumberOf(frameImageViewer->GetImageInfo(QStringLiteral("VerticalResolution")));
  // The scale is reduced to a whole percent, turned into a resolution, and that into a printed
  // width: the reverse of UpdatePrintResolution.
  const double resolution = PrintLayout::ResolutionForScale(vertical, TruncToInt(eScale->Value()));
  if (lbRes) lbRes->SetCaption(QString::number(qint64(resolution)));
  const bool inches = PrintInInches();
  const double width = PrintLayout::TruncateForEdit(
      PrintLayout::WidthForResolution(frameImageViewer->GetImageWidth(), resolution, inches), inches);
  // This write raises eWidthChange, which fills in the matching height; that is why both can be
  // sent next.
  eWidth->setText(eWidth->FormatValue(width));
  SendEditToPrint(eWidth);
  SendEditToPrint(eHeight);
  // Worked out again from the truncated width, so the label and scale show what that width really
  // gives, which may differ slightly from the typed scale.
  UpdatePrintResolution();
}

// Switches all four edits and the rulers between millimetres and inches; the four unit labels
// share this handler. Nothing is sent to the print command, which works in editor millimetres in
// either unit.
void TViewEditForm::lbLeftCmClick(QObject*) {
  if (!lbLeftCm) return;
  FPrintFromCode = true;
  const bool toInches = lbLeftCm->Caption() == Text(QStringLiteral("IDS_82"));
  // Set before the edits are rewritten, because their change handlers ask PrintInInches for the
  // unit of the new numbers.
  FPrintUnit = toInches ? QStringLiteral("inches") : QStringLiteral("mm");
  lbLeftCm->SetCaption(Text(toInches ? QStringLiteral("IDS_81") : QStringLiteral("IDS_82")));
  // The values are taken before the edits change type and decimals, so the conversion starts from
  // the numbers that were on display. Going to inches, 254 becomes 10.
  const double left = eLeft ? eLeft->Value() : 0;
  const double top = eTop ? eTop->Value() : 0;
  const double width = eWidth ? eWidth->Value() : 0;
  for (TspSkinNumericEdit* edit : {eLeft, eTop, eWidth, eHeight}) {
    if (!edit) continue;
    edit->SetValueType(toInches ? vtFloat : vtInteger);
    edit->SetDecimal(toInches ? PrintLayout::InchDecimals : 0);
  }
  if (eLeft) eLeft->setText(eLeft->FormatValue(PrintLayout::ConvertUnit(left, toInches)));
  if (eTop) eTop->setText(eTop->FormatValue(PrintLayout::ConvertUnit(top, toInches)));
  // The height is not converted itself: during the preview, eWidthChange derives it from the new
  // width.
  if (eWidth) eWidth->setText(eWidth->FormatValue(PrintLayout::ConvertUnit(width, toInches)));
  if (frameImageViewer) frameImageViewer->SetRulersType(toInches ? 2 : 1);
  for (TspSkinLinkLabel* label : {lbTopCm, lbWidthCm, lbHeightCm})
    if (label) label->SetCaption(lbLeftCm->Caption());
  FPrintFromCode = false;
}

// One document of one page. Without a chosen printer the user is told and nothing is printed.
void TViewEditForm::btnStartPrintClick(QObject*) {
  if (!FPrintPreview || !FPrintSystem) return;
  if (!cbPrinter || cbPrinter->ItemIndex() < 0) {
    ShowMessageDlgEx(Text(QStringLiteral("IDS_60")), mtError, Buttons({mbOK}));
    return;
  }
  FPrintSystem->JobName = QStringLiteral("Print System Test Document");
  QPainter* painter = FPrintSystem->GetPrinterDC();
  // Without a painter there is no page to draw on, so the method leaves before anything is
  // registered or sent.
  if (!painter) return;
  // A command parameter is a QVariant, so the painter is passed as a number that stands for it in
  // the registry. The number is good only until Release, so the command has to finish drawing
  // before SetCommandParameter returns.
  const qint64 handle = PrintTargetRegistry::Register(painter);
  SetPrintParameter(kStart, 1);
  if (frameImageViewer) frameImageViewer->SetCommandParameter(QVariant(handle), kPrinter, kRunningCommand);
  // The handle is withdrawn before the print system releases the painter behind it, so no
  // registered handle outlives its painter.
  PrintTargetRegistry::Release(handle);
  FPrintSystem->ReleasePrinterDC();
}

// Runs when the paper format collection reports a change. The list is rebuilt from scratch, so an
// earlier selection is replaced by A4.
void TViewEditForm::FillPaperFormats() {
  if (!cbPaperFormat || !FPaperFormats) return;
  cbPaperFormat->clear();
  for (const PrintLayout::PaperFormat& format : FormatsOf(FPaperFormats.get()))
    if (!format.name.isEmpty()) cbPaperFormat->AddItem(format.name);
  // A4 is found by the name its file gives; the list shows the names in the user's language.
  const int a4 = FPaperFormats->IndexOfName(kA4);
  const PaperFormatPreset* format = a4 >= 0 ? FPaperFormats->GetPaperFormat(a4) : nullptr;
  // Without an A4 format nothing is selected; cbPaperFormatChange then sends no page size, and
  // StartPrintPreview does not check the two placement boxes.
  cbPaperFormat->SetItemIndex(format ? cbPaperFormat->findText(format->GetMetadata().GetDisplayName()) : -1);
}
