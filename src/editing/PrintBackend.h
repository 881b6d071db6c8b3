#pragma once

#include <QStringList>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;

// What the print system asks of the machine's printing: the list of printers, a printer opened by name, and the
// printer's own settings dialog. The system form talks to the spooler through Qt; tests put their own in its place
// so that no test depends on the machine's printers or opens a modal dialog.
struct PrintBackend {
  // Names in the order the spooler gives them.
  std::function<QStringList()> ListPrinters;
  // A printer set up for that name with its current defaults, or none when no such printer can be used.
  std::function<std::unique_ptr<QPrinter>(const QString& name)> OpenPrinter;
  // Lets the user change the printer's settings; false when the user cancels.
  std::function<bool(QPrinter& printer, QWidget* owner)> ShowProperties;

  static PrintBackend System();
  static QStringList SystemPrinters();
  static std::unique_ptr<QPrinter> OpenSystemPrinter(const QString& name);
  static bool ShowPageSetupDialog(QPrinter& printer, QWidget* owner);
};
