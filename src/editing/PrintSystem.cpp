/*
 * Keeps three things in step: the public fields the window reads, the held DeviceMode, and the
 * QPrinter opened through the backend. Selecting a printer reads its settings; ApplyDevMode
 * carries fields into the settings and ReadDevMode carries them back, firing OnChange when paper
 * or resolution differ. The properties dialog runs that full circle on a temporary printer. A job
 * applies the settings to a printer of its own, which lives from GetPrinterDC to ReleasePrinterDC.
 */
#include "editing/PrintSystem.h"

#include "platform/Events.h"

#include <QPainter>
#include <QPrinter>
#include <cmath>

namespace {

// Tenths of a millimetre as the settings hold them, the nearest to the float. Cut off, the floats of 215.9 or 152.4
// mm, which lie just below, lost a tenth: a 4 x 6 inch paper went to the spooler as 101.5 x 152.3 mm, which it
// takes in whole points, and printed 0.35 mm short of the sheet.
std::int16_t ToTenths(float millimetres) {
  // The float of 215.9 is about 215.899994, so the product is about 2158.99994: rounding gives
  // 2159 where a cut would give 2158.
  const double tenths = double(millimetres) * 10.0;
  // Written as a negated test so that a NaN also ends here instead of reaching lround.
  if (!(tenths < 32767.0)) return 32767;
  return std::int16_t(std::lround(tenths));
}

}  // namespace

PrintSystem::PrintSystem(QWidget* ownerWindow, PrintBackend backend)
    : OwnerWindow(ownerWindow), FBackend(std::move(backend)) {
  // OnChange has no handler yet, so the owner has to read the first printer's resolution from
  // PrintQuality.
  RefreshPrinters();
}

// A job still open is finished here, not dropped.
PrintSystem::~PrintSystem() { ReleasePrinterDC(); }

bool PrintSystem::RefreshPrinters() {
  // Without this, SetPrinterIndex(0) would return early when the first printer was already
  // selected, and the new list's name and settings would not be taken.
  PrinterIndex = -1;
  PrinterName.clear();
  PrinterNames = FBackend.ListPrinters ? FBackend.ListPrinters() : QStringList();
  SetPrinterIndex(0);
  return !PrinterNames.isEmpty();
}

void PrintSystem::SetPrinterIndex(int index) {
  if (index == PrinterIndex) return;
  if (index < 0 || index >= PrinterNames.size()) {
    PrinterIndex = -1;
    PrinterName.clear();
    return;
  }
  PrinterIndex = index;
  PrinterName = PrinterNames.at(index);
  // Settings of the printer chosen before are of no use for this one, also when this one cannot be opened.
  FDevMode.reset();
  const std::unique_ptr<QPrinter> printer = OpenSelectedPrinter();
  if (!printer) return;
  TakeSettingsOf(*printer);
}

// Unlike LoadDevMode, this replaces settings already held.
void PrintSystem::TakeSettingsOf(QPrinter& printer) {
  FDevMode = std::make_unique<DeviceMode>(DeviceMode::ReadFrom(printer));
  if (FDevMode->dmPrintQuality != PrintQuality) {
    PrintQuality = FDevMode->dmPrintQuality;
    FireEvent(OnChange, this, false, true);
  }
}

int PrintSystem::SetCopies(int copies) {
  if (copies >= 1 && copies <= 999) Copies = copies;
  return copies;
}

void PrintSystem::SetPaperSize(float width, float height) {
  // The negated form also refuses NaN.
  if (!(width >= 0.0f && height >= 0.0f)) return;
  PaperWidth = width;
  PaperHeight = height;
  // Custom size and standard code exclude each other: setting one clears the other, and
  // ApplyDevMode relies on that to tell which was chosen.
  PaperId = -1;
}

void PrintSystem::SetPaperFormat(int paperId) {
  if (paperId < 0) return;
  PaperId = paperId;
  PaperWidth = 0.0f;
  PaperHeight = 0.0f;
}

bool PrintSystem::LoadDevMode(QPrinter* printer) {
  if (!printer) return false;
  if (FDevMode) return true;
  FDevMode = std::make_unique<DeviceMode>(DeviceMode::ReadFrom(*printer));
  return true;
}

void PrintSystem::ApplyDevMode(QPrinter* printer) {
  if (!FDevMode) return;
  DeviceMode& mode = *FDevMode;
  mode.dmOrientation = Landscape ? DeviceMode::DMORIENT_LANDSCAPE : DeviceMode::DMORIENT_PORTRAIT;
  mode.dmCopies = std::int16_t(Copies);
  // Starts the field marks afresh; the paper marks are added only when a paper is chosen, so with
  // neither size nor code the paper is not marked as set.
  mode.dmFields = DeviceMode::DM_ORIENTATION | DeviceMode::DM_COPIES;
  constexpr std::uint32_t paperFields = DeviceMode::DM_PAPERSIZE | DeviceMode::DM_PAPERLENGTH | DeviceMode::DM_PAPERWIDTH;
  // The code is tested too because ReadDevMode can fill in the size beside a standard code; the
  // code then wins.
  if (PaperWidth > 0.0f && PaperHeight > 0.0f && PaperId < 0) {
    mode.dmFields |= paperFields;
    mode.dmPaperSize = DeviceMode::DMPAPER_USER;
    mode.dmPaperWidth = ToTenths(PaperWidth);
    mode.dmPaperLength = ToTenths(PaperHeight);
  } else if (PaperId > 0) {
    mode.dmFields |= paperFields;
    mode.dmPaperSize = std::int16_t(std::min(PaperId, 32767));
  }
  if (!printer) return;
  mode.ApplyTo(*printer);
  // The printer may adjust what it was given, so the held settings are read back from it.
  mode = DeviceMode::ReadFrom(*printer);
}

void PrintSystem::ReadDevMode() {
  if (!FDevMode) return;
  const DeviceMode& mode = *FDevMode;
  Landscape = mode.dmOrientation == DeviceMode::DMORIENT_LANDSCAPE;
  Copies = mode.dmCopies;
  const bool resolutionChanged = mode.dmPrintQuality != PrintQuality;
  PrintQuality = mode.dmPrintQuality;

  bool paperChanged = false;
  const float width = float(mode.dmPaperWidth) * 0.1f;
  const float height = float(mode.dmPaperLength) * 0.1f;
  if (PaperWidth > 0.0f && PaperHeight > 0.0f) {
    if (width != PaperWidth || height != PaperHeight) {
      PaperWidth = width;
      PaperHeight = height;
      paperChanged = true;
    }
  } else if (PaperId > 0 && mode.dmPaperSize != PaperId) {
    PaperId = mode.dmPaperSize;
    if (width != PaperWidth || height != PaperHeight) {
      PaperWidth = width;
      PaperHeight = height;
    }
    paperChanged = true;
  }
  // Fired last, so a handler sees all fields already updated.
  if (paperChanged || resolutionChanged) FireEvent(OnChange, this, paperChanged, resolutionChanged);
}

bool PrintSystem::ShowPrinterProperties() {
  if (PrinterNames.isEmpty()) return false;
  const std::unique_ptr<QPrinter> printer = OpenSelectedPrinter();
  if (!printer) return false;
  LoadDevMode(printer.get());
  // Without a printer this only updates the held settings, before the copy below is taken;
  // cancelling thus returns to the current paper, orientation and copies.
  ApplyDevMode(nullptr);

  bool accepted = true;
  if (FDevMode && FBackend.ShowProperties) {
    const DeviceMode before = *FDevMode;
    FDevMode->ApplyTo(*printer);
    accepted = FBackend.ShowProperties(*printer, OwnerWindow);
    *FDevMode = accepted ? DeviceMode::ReadFrom(*printer) : before;
  }
  ReadDevMode();
  return accepted;
}

QPainter* PrintSystem::GetPrinterDC() {
  if (PrinterName.isEmpty() || FDCOpen) return nullptr;
  FPrinterHandle = OpenSelectedPrinter();
  if (!FPrinterHandle) return nullptr;
  LoadDevMode(FPrinterHandle.get());
  // Settings go in before the painter begins, since QPrinter does not take changes such as
  // resolution during a job.
  ApplyDevMode(FPrinterHandle.get());
  FPrinterHandle->setDocName(JobName);
  FPrinterHandle->setFullPage(true);

  auto painter = std::make_unique<QPainter>();
  if (!painter->begin(FPrinterHandle.get())) {
    // Dropping the printer keeps GetJobPrinter empty after a refused job and lets a later call try
    // again.
    FPrinterHandle.reset();
    return nullptr;
  }
  FPrinterDC = std::move(painter);
  FDCOpen = true;
  return FPrinterDC.get();
}

void PrintSystem::ReleasePrinterDC() {
  if (!FDCOpen) return;
  FDCOpen = false;
  // Ending the painter completes the job; it must happen while the printer, its paint device,
  // still exists.
  FPrinterDC->end();
  FPrinterDC.reset();
  FPrinterHandle.reset();
}

std::unique_ptr<QPrinter> PrintSystem::OpenSelectedPrinter() const {
  if (PrinterName.isEmpty() || !FBackend.OpenPrinter) return nullptr;
  return FBackend.OpenPrinter(PrinterName);
}
