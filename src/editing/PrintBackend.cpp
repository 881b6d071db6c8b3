#include "editing/PrintBackend.h"

#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>

PrintBackend PrintBackend::System() { return {&SystemPrinters, &OpenSystemPrinter, &ShowPageSetupDialog}; }

QStringList PrintBackend::SystemPrinters() { return QPrinterInfo::availablePrinterNames(); }

std::unique_ptr<QPrinter> PrintBackend::OpenSystemPrinter(const QString& name) {
  if (name.isEmpty()) return nullptr;
  // Asked afresh: the printer may have gone since the list was made, and Qt quietly falls back to writing a
  // PDF file for a name it does not know.
  if (QPrinterInfo::printerInfo(name).isNull()) return nullptr;
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setPrinterName(name);
  const bool usable = printer->isValid() && printer->outputFormat() == QPrinter::NativeFormat &&
                      printer->printerName() == name;
  return usable ? std::move(printer) : nullptr;
}

bool PrintBackend::ShowPageSetupDialog(QPrinter& printer, QWidget* owner) {
  QPageSetupDialog dialog(&printer, owner);
  return dialog.exec() == QDialog::Accepted;
}
