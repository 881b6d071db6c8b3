#pragma once

#include "editing/DeviceMode.h"
#include "editing/PrintBackend.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QPainter;
class QPrinter;
class QWidget;

// The printer side of the print mode: the list of printers, the chosen one with its settings kept in step with
// the chosen paper, orientation and copies, the printer's settings dialog, and the drawing surface of one job.
// The main window reads the plain fields directly and sets Landscape itself.
class PrintSystem {
 public:
  using TPrintChangeEvent = std::function<void(PrintSystem* Sender, bool paperChanged, bool resolutionChanged)>;

  explicit PrintSystem(QWidget* ownerWindow, PrintBackend backend = PrintBackend::System());
  ~PrintSystem();
  PrintSystem(const PrintSystem&) = delete;
  PrintSystem& operator=(const PrintSystem&) = delete;

  // Lists the printers again and selects the first; false when there is none.
  bool RefreshPrinters();
  // Selects a printer of the list and takes its current settings; an index outside the list clears the selection.
  void SetPrinterIndex(int index);
  // Stores 1 to 999; other numbers change nothing. Returns its argument.
  int SetCopies(int copies);
  // A custom paper in millimetres (portrait); both must be 0 or more.
  void SetPaperSize(float width, float height);
  // A standard paper by its driver code; must be 0 or more.
  void SetPaperFormat(int paperId);

  // Makes sure settings are held, reading them from the printer when none are; false without a printer.
  bool LoadDevMode(QPrinter* printer);
  // Writes orientation, copies and paper into the held settings; with a printer, hands them to it and takes back
  // what it made of them.
  void ApplyDevMode(QPrinter* printer);
  // Takes orientation, copies, resolution and paper back from the held settings and tells OnChange of changes.
  void ReadDevMode();

  // The printer's settings dialog; false when the user cancels (the settings stay as they were) or when the
  // selected printer cannot be opened.
  bool ShowPrinterProperties();
  // Opens one print job on the selected printer and gives a painter whose coordinates cover the whole sheet;
  // none without a printer, while a job is open, or when the printer refuses the job. Nothing reaches the printer
  // before ReleasePrinterDC.
  QPainter* GetPrinterDC();
  // Finishes the open job and sends it to the printer.
  void ReleasePrinterDC();

  const DeviceMode* GetDevMode() const { return FDevMode.get(); }
  // The printer of the open job, none outside a job.
  QPrinter* GetJobPrinter() const { return FPrinterHandle.get(); }
  bool IsDCOpen() const { return FDCOpen; }

  QWidget* OwnerWindow = nullptr;
  QStringList PrinterNames;
  int PrinterIndex = -1;
  QString PrinterName;
  float PaperWidth = 0.0f;   // millimetres; with PaperHeight above 0 a custom paper
  float PaperHeight = 0.0f;  // millimetres
  int PaperId = -1;          // standard paper code, -1 for none
  int Copies = 1;
  int PrintQuality = 0;  // dots per inch, as last read from the settings
  bool Landscape = false;
  QString JobName = QStringLiteral("VEKKandra");  // the title of the next job in the printer's queue
  TPrintChangeEvent OnChange;

 private:
  std::unique_ptr<QPrinter> OpenSelectedPrinter() const;
  void TakeSettingsOf(QPrinter& printer);

  PrintBackend FBackend;
  std::unique_ptr<DeviceMode> FDevMode;
  std::unique_ptr<QPrinter> FPrinterHandle;
  std::unique_ptr<QPainter> FPrinterDC;
  bool FDCOpen = false;
};
