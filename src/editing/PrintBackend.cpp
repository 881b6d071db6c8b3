#include "editing/PrintBackend.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// For a spooler printer the dialog lists the printer's own papers and, when the paper in use is not one of them
// by name, shows and hands back the printer's default paper: accepting it unchanged switched Letter or a photo
// size to A4. It is made to start from the paper in use, a listed one or its custom size.
void ShowPaperInUse(QPageSetupDialog& dialog, const QPageLayout& layout) {
  auto* sizes = dialog.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
  if (!sizes) return;
  int custom = -1;
  for (int i = 0; i < sizes->count(); ++i) {
    const QVariant data = sizes->itemData(i);
    if (!data.canConvert<QPageSize>()) {
      custom = i;
    } else if (data.value<QPageSize>().isEquivalentTo(layout.pageSize())) {
      sizes->setCurrentIndex(i);
      return;
    }
  }
  auto* width = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("pageWidth"));
  auto* height = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("pageHeight"));
  auto* units = dialog.findChild<QComboBox*>(QStringLiteral("unitCombo"));
  if (custom < 0 || !width || !height || !units) return;
  const QSizeF size = layout.fullRect(units->currentData().value<QPageLayout::Unit>()).size();
  sizes->setCurrentIndex(custom);
  width->setValue(size.width());
  height->setValue(size.height());
}

}  // namespace

PrintBackend PrintBackend::System() { return {&SystemPrinters, &OpenSystemPrinter, &ShowPageSetupDialog}; }

QStringList PrintBackend::SystemPrinters() { return QPrinterInfo::availablePrinterNames(); }

std::unique_ptr<QPrinter> PrintBackend::OpenSystemPrinter(const QString& name) {
  if (name.isEmpty()) return nullptr;
  // Asked afresh: the printer may have gone since the list was made, and Qt quietly falls back to writing a
  // PDF file for a name it does not know.
  const QPrinterInfo info = QPrinterInfo::printerInfo(name);
  if (info.isNull()) return nullptr;
  auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  const bool usable = printer->isValid() && printer->outputFormat() == QPrinter::NativeFormat &&
                      printer->printerName() == name;
  if (!usable) return nullptr;
  // A printer set to another name keeps the paper of the printer it was made for, the default one: a printer
  // loaded with Letter started on that one's A4.
  if (info.defaultPageSize().isValid()) printer->setPageSize(info.defaultPageSize());
  return printer;
}

bool PrintBackend::ShowPageSetupDialog(QPrinter& printer, QWidget* owner) {
  QPageSetupDialog dialog(&printer, owner);
  ShowPaperInUse(dialog, printer.pageLayout());
  return dialog.exec() == QDialog::Accepted;
}
