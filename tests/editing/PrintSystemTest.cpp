/*
 * Tests printing in two ways. Most tests use a backend of PDF printers that write into a temporary
 * folder, which makes selection, settings, dialogs and jobs predictable without a print queue. The
 * last ones go through real spooler queues named by environment variables and are skipped when
 * those are not set or not reachable. The path is the same in both: choose a printer, set paper
 * and orientation, take the painter that starts a job, draw, release it, then measure the pages of
 * the resulting PDF.
 */
#include "PdfPages.h"
#include "editing/PrintSystem.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Printers that write PDF files into a folder, one file per printer name; "Broken" cannot start a job and
// "Gone" is listed but cannot be opened.
struct PdfPrinters {
  QTemporaryDir folder;
  QStringList names{"Alpha", "Beta", "Broken", "Gone"};
  // Takes the place of the user in the properties dialog: it may change the printer, and its
  // result says whether the dialog was accepted.
  std::function<bool(QPrinter&)> dialog = [](QPrinter&) { return true; };
  int dialogsShown = 0;

  QString OutputOf(const QString& name) const { return folder.filePath(name + ".pdf"); }

  // The functions keep a pointer to this object, so it has to outlive the print system that uses
  // them. The tests declare it first for that reason.
  PrintBackend Backend() {
    PrintBackend backend;
    backend.ListPrinters = [this] { return names; };
    backend.OpenPrinter = [this](const QString& name) -> std::unique_ptr<QPrinter> {
      if (name == "Gone") return nullptr;
      auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
      printer->setOutputFormat(QPrinter::PdfFormat);
      // The folder for "Broken" is never created, so the printer opens but its output file can't
      // be written when a job starts.
      printer->setOutputFileName(name == "Broken" ? folder.filePath("missing/folder/x.pdf") : OutputOf(name));
      // Letter is the paper every one of these printers starts with; several tests expect its code
      // 1 and its size.
      printer->setPageSize(QPageSize(QPageSize::Letter));
      return printer;
    };
    backend.ShowProperties = [this](QPrinter& printer, QWidget*) {
      ++dialogsShown;
      return dialog(printer);
    };
    return backend;
  }
};

struct ChangeLog {
  int calls = 0;
  bool paper = false, resolution = false;
  // The handler writes into this object, which must therefore still exist when a change is
  // reported.
  PrintSystem::TPrintChangeEvent Handler() {
    return [this](PrintSystem*, bool paperChanged, bool resolutionChanged) {
      ++calls;
      paper = paperChanged;
      resolution = resolutionChanged;
    };
  }
};

// True once the file is a whole PDF: the spooler's writer names the file when it starts and puts the end mark
// last, so a file found early may still be growing.
bool IsWholePdf(const QString& path) {
  QFile file(path);
  // The mark stands at the very end, so the last 64 bytes are enough. For a shorter file the
  // offset would be negative, hence the lower bound of 0.
  if (!file.open(QIODevice::ReadOnly) || !file.seek(qMax<qint64>(0, file.size() - 64))) return false;
  return file.readAll().trimmed().endsWith("%%EOF");
}

}  // namespace

TEST(PrintSystem, WithoutPrintersNothingIsSelectedAndNothingOpens) {
  PrintBackend backend;
  backend.ListPrinters = [] { return QStringList(); };
  // This would open a printer if asked, so the null results below come from having no selection
  // and not from a failing backend.
  backend.OpenPrinter = [](const QString&) { return std::make_unique<QPrinter>(); };
  PrintSystem print(nullptr, backend);
  EXPECT_FALSE(print.RefreshPrinters());
  EXPECT_TRUE(print.PrinterNames.isEmpty());
  EXPECT_EQ(print.PrinterIndex, -1);
  EXPECT_EQ(print.PrinterName, QString());
  print.SetPrinterIndex(0);
  EXPECT_EQ(print.PrinterIndex, -1);
  EXPECT_EQ(print.GetPrinterDC(), nullptr);
  EXPECT_FALSE(print.ShowPrinterProperties());
  EXPECT_EQ(print.GetDevMode(), nullptr);
}

TEST(PrintSystem, SelectsTheFirstPrinterWithItsSettings) {
  PdfPrinters printers;
  PrintSystem print(nullptr, printers.Backend());
  EXPECT_EQ(print.PrinterNames, printers.names);
  EXPECT_EQ(print.PrinterIndex, 0);
  EXPECT_EQ(print.PrinterName, "Alpha");
  ASSERT_NE(print.GetDevMode(), nullptr);
  EXPECT_EQ(print.GetDevMode()->dmPaperSize, 1);  // Letter
  // Sizes are held in tenths of a millimetre: Letter is 215.9 mm wide, which gives 2159.
  EXPECT_EQ(print.GetDevMode()->dmPaperWidth, 2159);
  EXPECT_EQ(print.PrintQuality, 1200);

  print.SetPrinterIndex(1);
  EXPECT_EQ(print.PrinterName, "Beta");
  // There are four printers, so 7 is out of range. That clears the selection and the name, but the
  // settings read before remain available.
  print.SetPrinterIndex(7);
  EXPECT_EQ(print.PrinterIndex, -1);
  EXPECT_EQ(print.PrinterName, QString());
  EXPECT_NE(print.GetDevMode(), nullptr);
  EXPECT_TRUE(print.RefreshPrinters());
  EXPECT_EQ(print.PrinterName, "Alpha");
}

TEST(PrintSystem, APrinterThatCannotBeOpenedKeepsNoSettingsAndPrintsNothing) {
  PdfPrinters printers;
  PrintSystem print(nullptr, printers.Backend());
  // Index 3 is "Gone". It stays selected by name although it has no settings.
  print.SetPrinterIndex(3);
  EXPECT_EQ(print.PrinterName, "Gone");
  EXPECT_EQ(print.GetDevMode(), nullptr);
  EXPECT_EQ(print.GetPrinterDC(), nullptr);
  EXPECT_FALSE(print.IsDCOpen());
  EXPECT_FALSE(print.ShowPrinterProperties());
  // The missing printer is noticed before the dialog, which is never reached.
  EXPECT_EQ(printers.dialogsShown, 0);
}

TEST(PrintSystem, CopiesAndPaperTakeOnlyValidValues) {
  PdfPrinters printers;
  PrintSystem print(nullptr, printers.Backend());
  // The return value is the number asked for, even when it is refused, so success shows only in
  // Copies. The accepted range is 1 to 999.
  EXPECT_EQ(print.SetCopies(0), 0);
  EXPECT_EQ(print.Copies, 1);
  EXPECT_EQ(print.SetCopies(1000), 1000);
  EXPECT_EQ(print.Copies, 1);
  EXPECT_EQ(print.SetCopies(999), 999);
  EXPECT_EQ(print.Copies, 999);

  print.SetPaperFormat(9);
  // A negative width refuses the whole call, so the code 9 stays. A valid size switches the code
  // to -1.
  print.SetPaperSize(-1.0f, 100.0f);
  EXPECT_EQ(print.PaperId, 9);
  print.SetPaperSize(100.0f, 150.0f);
  EXPECT_EQ(print.PaperId, -1);
  EXPECT_EQ(print.PaperWidth, 100.0f);
  // The code -1 keeps the size that was set, while 0 below clears it.
  print.SetPaperFormat(-1);
  EXPECT_EQ(print.PaperId, -1);
  EXPECT_EQ(print.PaperHeight, 150.0f);
  print.SetPaperFormat(0);
  EXPECT_EQ(print.PaperId, 0);
  EXPECT_EQ(print.PaperWidth, 0.0f);
}

TEST(PrintSystem, AppliesOrientationCopiesAndPaperToTheHeldSettings) {
  struct Case {
    float width, height;
    int paperId;
    bool landscape;
    std::uint32_t fields;
    std::int16_t paperSize, paperWidth, paperLength, orientation;
  };
  // Letter (code 1, 2159 x 2794) is what the printer held before.
  const Case cases[] = {
      {210.0f, 297.0f, -1, false, 0x10F, 256, 2100, 2970, 1},
      {215.9f, 279.4f, -1, true, 0x10F, 256, 2159, 2794, 2},  // both floats lie just below
      {101.6f, 152.4f, -1, false, 0x10F, 256, 1016, 1524, 1},  // 4 x 6 inches, whole points for the spooler
      {0.0f, 0.0f, 0, false, 0x101, 1, 2159, 2794, 1},
      {0.0f, 0.0f, 9, true, 0x10F, 9, 2159, 2794, 2},
      {0.0f, 0.0f, -1, false, 0x101, 1, 2159, 2794, 1},
  };
  for (const Case& c : cases) {
    // New printers for each case, so that every row starts from Letter and not from the paper of
    // the row before.
    PdfPrinters printers;
    PrintSystem print(nullptr, printers.Backend());
    // The fields are set directly because SetPaperSize and SetPaperFormat can change code and size
    // together, which would rule out some of these combinations.
    print.PaperWidth = c.width;
    print.PaperHeight = c.height;
    print.PaperId = c.paperId;
    print.Landscape = c.landscape;
    print.SetCopies(3);
    print.ApplyDevMode(nullptr);
    const DeviceMode& mode = *print.GetDevMode();
    EXPECT_EQ(mode.dmFields, c.fields) << c.width << " " << c.paperId;
    EXPECT_EQ(mode.dmPaperSize, c.paperSize) << c.width << " " << c.paperId;
    EXPECT_EQ(mode.dmPaperWidth, c.paperWidth) << c.width;
    EXPECT_EQ(mode.dmPaperLength, c.paperLength) << c.width;
    EXPECT_EQ(mode.dmOrientation, c.orientation);
    EXPECT_EQ(mode.dmCopies, 3);
  }
}

TEST(PrintSystem, AcceptedPropertiesAreReadBackAndReported) {
  PdfPrinters printers;
  printers.dialog = [](QPrinter& printer) {
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);  // the held paper reached the dialog
    // The dialog moves from A4 to A5 in landscape. Code 11 comes back with 148 x 210: the size
    // stays upright, and the turn is held in Landscape alone.
    printer.setPageSize(QPageSize(QPageSize::A5));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setCopyCount(4);
    return true;
  };
  PrintSystem print(nullptr, printers.Backend());
  ChangeLog changes;
  print.OnChange = changes.Handler();
  print.SetPaperFormat(9);
  EXPECT_TRUE(print.ShowPrinterProperties());
  EXPECT_TRUE(print.Landscape);
  EXPECT_EQ(print.Copies, 4);
  EXPECT_EQ(print.PaperId, 11);
  EXPECT_FLOAT_EQ(print.PaperWidth, 148.0f);
  EXPECT_FLOAT_EQ(print.PaperHeight, 210.0f);
  // Several settings changed at once, yet there is one report. The resolution was not touched, so
  // its flag stays false.
  EXPECT_EQ(changes.calls, 1);
  EXPECT_TRUE(changes.paper);
  EXPECT_FALSE(changes.resolution);
}

TEST(PrintSystem, CancelledPropertiesLeaveEverySettingAsItWas) {
  PdfPrinters printers;
  // The dialog changes the printer before it is cancelled, so a system that read the printer back
  // regardless would be caught.
  printers.dialog = [](QPrinter& printer) {
    printer.setPageSize(QPageSize(QPageSize::A3));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setCopyCount(9);
    return false;
  };
  PrintSystem print(nullptr, printers.Backend());
  ChangeLog changes;
  print.OnChange = changes.Handler();
  print.SetPaperSize(100.0f, 150.0f);
  print.SetCopies(2);
  // Applying first puts the custom paper and the two copies into the settings, so the snapshot
  // holds the values that have to survive the dialog.
  const DeviceMode before = [&] {
    print.ApplyDevMode(nullptr);
    return *print.GetDevMode();
  }();
  EXPECT_FALSE(print.ShowPrinterProperties());
  EXPECT_FALSE(print.Landscape);
  EXPECT_EQ(print.Copies, 2);
  EXPECT_EQ(print.PaperId, -1);
  EXPECT_EQ(print.PaperWidth, 100.0f);
  EXPECT_EQ(print.PaperHeight, 150.0f);
  EXPECT_EQ(*print.GetDevMode(), before);
  EXPECT_EQ(changes.calls, 0);
}

TEST(PrintSystem, PrintsOneJobOnTheChosenPaperAcrossTheWholeSheet) {
  PdfPrinters printers;
  PrintSystem print(nullptr, printers.Backend());
  print.SetPaperFormat(11);  // A5
  print.Landscape = true;
  // Asking for the painter starts the job, and ReleasePrinterDC ends it. Paper and orientation
  // have to be set before this point.
  QPainter* painter = print.GetPrinterDC();
  ASSERT_NE(painter, nullptr);
  EXPECT_TRUE(print.IsDCOpen());
  EXPECT_EQ(print.GetPrinterDC(), nullptr);  // one job at a time
  QPrinter* printer = print.GetJobPrinter();
  // Page and paper cover the same area, so there are no margins and (0, 0) is the corner of the
  // sheet.
  EXPECT_EQ(printer->pageRect(QPrinter::DevicePixel), printer->paperRect(QPrinter::DevicePixel));
  painter->fillRect(QRect(0, 0, 100, 100), Qt::black);
  // Up to the release the file is either absent or empty; ending the job is what writes it.
  EXPECT_FALSE(QFileInfo::exists(printers.OutputOf("Alpha")) && QFileInfo(printers.OutputOf("Alpha")).size() > 0);
  print.ReleasePrinterDC();
  EXPECT_FALSE(print.IsDCOpen());
  EXPECT_EQ(print.GetJobPrinter(), nullptr);

  const QVector<QSizeF> pages = PdfPageSizes(printers.OutputOf("Alpha"));
  ASSERT_EQ(pages.size(), 1);
  // The page itself is turned: its width is the long side of A5, 210 * 72 / 25.4 = 595.3 points.
  EXPECT_NEAR(pages[0].width(), MillimetresToPoints(210), 1.0);
  EXPECT_NEAR(pages[0].height(), MillimetresToPoints(148), 1.0);
  // Asked for only after the pages were read, because a new job on this printer writes to the same
  // file name.
  EXPECT_NE(print.GetPrinterDC(), nullptr);  // free again for the next job
}

TEST(PrintSystem, APrinterThatRefusesTheJobGivesNoDeviceContext) {
  PdfPrinters printers;
  PrintSystem print(nullptr, printers.Backend());
  // Index 2 is "Broken", which opens and has settings but can't begin a job.
  print.SetPrinterIndex(2);
  EXPECT_EQ(print.GetPrinterDC(), nullptr);
  EXPECT_FALSE(print.IsDCOpen());
  EXPECT_EQ(print.GetJobPrinter(), nullptr);
  // Releasing without an open job is allowed.
  print.ReleasePrinterDC();
  EXPECT_FALSE(QFileInfo::exists(printers.folder.filePath("missing")));
}

TEST(PrintSystem, TheSystemRefusesAPrinterItDoesNotKnow) {
  EXPECT_EQ(PrintBackend::OpenSystemPrinter(QStringLiteral("VEK no such printer")), nullptr);
  EXPECT_EQ(PrintBackend::OpenSystemPrinter(QString()), nullptr);
}

// Through a real spooler queue that writes PDF files; the test command starts one on loopback and names it.
TEST(PrintSystem, PrintsThroughTheSpoolerOnTheChosenPaper) {
  const QString queue = qEnvironmentVariable("VEK_TEST_PRINTER");
  const QString outputFolder = qEnvironmentVariable("VEK_TEST_PDF_DIR");
  if (queue.isEmpty() || outputFolder.isEmpty()) GTEST_SKIP() << "no test print queue (started by scripts/test.sh)";
  PrintBackend backend = PrintBackend::System();
  // Only the dialog is replaced, so no window waits for a user; listing and opening printers still
  // go through the system.
  backend.ShowProperties = [](QPrinter& printer, QWidget*) {
    printer.setPageSize(QPageSize(QPageSize::A5));
    printer.setPageOrientation(QPageLayout::Landscape);
    return true;
  };
  PrintSystem print(nullptr, backend);
  const int index = print.PrinterNames.indexOf(queue);
  if (index < 0) GTEST_SKIP() << "the test print queue " << queue.toStdString() << " is not reachable";
  print.SetPrinterIndex(index);
  ASSERT_NE(print.GetDevMode(), nullptr);
  EXPECT_GT(print.PrintQuality, 0);

  // The printer's own settings come back as paper codes and sizes.
  print.SetPaperFormat(9);
  EXPECT_TRUE(print.ShowPrinterProperties());
  EXPECT_EQ(print.PaperId, 11);
  EXPECT_TRUE(print.Landscape);
  // Half a millimetre covers a size rounded to whole points, since one point is 25.4 / 72 = 0.35
  // mm.
  EXPECT_NEAR(print.PaperWidth, 148.0f, 0.5f);

  struct Job {
    const char* name;
    int paperId;
    float width, height;
    bool landscape;
    double paperWidth, paperHeight;  // millimetres
  };
  // The last two numbers describe the upright sheet, so they are the same for both A5 jobs. Keep
  // "a5" before "a5landscape": the file search is by the start of the job name, and "a5" would
  // match the output of the other job as well.
  const Job jobs[] = {{"a5", 11, 0, 0, false, 148, 210},
                      {"a5landscape", 11, 0, 0, true, 148, 210},
                      {"custom", -1, 100, 150, false, 100, 150}};
  for (const Job& job : jobs) {
    if (job.paperId > 0) print.SetPaperFormat(job.paperId);
    else print.SetPaperSize(job.width, job.height);
    // Set for every job, because the dialog above left the orientation at landscape.
    print.Landscape = job.landscape;
    // The process number keeps files left by another run from being taken for this job's output.
    print.JobName = QStringLiteral("vektest%1%2").arg(QCoreApplication::applicationPid()).arg(job.name);
    QPainter* painter = print.GetPrinterDC();
    ASSERT_NE(painter, nullptr) << job.name;
    // A bar along the page's whole top edge: on the sheet it runs along the long side only when the page is
    // landscape, whichever way the spooler turned it.
    const QRect page = print.GetJobPrinter()->pageRect(QPrinter::DevicePixel).toRect();
    painter->fillRect(QRect(0, 0, page.width(), page.height() / 10), Qt::black);
    print.ReleasePrinterDC();

    const QDir folder(outputFolder);
    QString output;
    // The spooler works on its own after the release, so the folder is polled for up to 30
    // seconds. The output path is set only once the file is complete.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          const QStringList found = folder.entryList({print.JobName + "*.pdf"}, QDir::Files);
          if (found.isEmpty() || !IsWholePdf(folder.filePath(found.first()))) return false;
          output = folder.filePath(found.first());
          return true;
        },
        30000))
        << "no whole PDF for job " << job.name;
    const QVector<QSizeF> pages = PdfPageSizes(output);
    ASSERT_EQ(pages.size(), 1) << job.name;
    // The sheet is the paper as it goes through the printer; a landscape page lies turned on it.
    const QSizeF sheet = pages[0].width() <= pages[0].height() ? pages[0] : pages[0].transposed();
    EXPECT_NEAR(sheet.width(), MillimetresToPoints(job.paperWidth), 2.0) << job.name;
    EXPECT_NEAR(sheet.height(), MillimetresToPoints(job.paperHeight), 2.0) << job.name;

    // A coarse picture will do: at 20 dots per inch an A5 sheet is about 117 x 165 pixels, and the
    // bar of an upright page is about 17 pixels high.
    const QImage spooled = RasterisePdfPage(output, 20);
    ASSERT_FALSE(spooled.isNull()) << job.name;
    const QRect bar = DarkArea(spooled);
    ASSERT_FALSE(bar.isEmpty()) << job.name;
    const bool sheetUpright = spooled.height() >= spooled.width();
    const bool barAcross = bar.width() > bar.height();
    // On an upright sheet a portrait bar runs across, so both values are true and the result is
    // false. For a landscape page the bar runs down an upright sheet or across a lying one; the
    // two values then differ, whichever way it was turned.
    EXPECT_EQ(barAcross != sheetUpright, job.landscape) << job.name;
    // The bar spans the page's whole width: the sheet's long side in landscape, its short side otherwise.
    const int spanned = std::max(bar.width(), bar.height());
    const int expected = job.landscape ? std::max(spooled.width(), spooled.height())
                                       : std::min(spooled.width(), spooled.height());
    // Three pixels at this resolution are about 3.8 mm. A bar cut short by larger margins would
    // fail here.
    EXPECT_NEAR(spanned, expected, 3) << job.name;
  }
}

// Each spooler printer starts on its own paper, whichever printer was chosen before it: the test command's second
// queue is loaded with Letter, its first with A4.
TEST(PrintSystem, EachSpoolerPrinterStartsOnItsOwnPaper) {
  const QString first = qEnvironmentVariable("VEK_TEST_PRINTER");
  const QString second = qEnvironmentVariable("VEK_TEST_PRINTER2");
  if (first.isEmpty() || second.isEmpty()) GTEST_SKIP() << "no two test print queues (started by scripts/test.sh)";
  PrintSystem print(nullptr, PrintBackend::System());
  const int firstIndex = print.PrinterNames.indexOf(first);
  const int secondIndex = print.PrinterNames.indexOf(second);
  if (firstIndex < 0 || secondIndex < 0) GTEST_SKIP() << "the test print queues are not reachable";
  constexpr int letter = 1, a4 = 9;
  // Going back to the second queue shows that the first queue's A4 was not carried over to it.
  for (const auto& [index, paper] : {std::pair{secondIndex, letter}, {firstIndex, a4}, {secondIndex, letter}}) {
    print.SetPrinterIndex(index);
    ASSERT_NE(print.GetDevMode(), nullptr) << index;
    EXPECT_EQ(print.GetDevMode()->dmPaperSize, paper) << print.PrinterName.toStdString();
  }
}

// The driver's dialog of a spooler printer, accepted without a change, hands back the paper it was shown.
TEST(PrintSystem, ThePrinterDialogKeepsThePaperInUse) {
  const QString queue = qEnvironmentVariable("VEK_TEST_PRINTER");
  if (queue.isEmpty()) GTEST_SKIP() << "no test print queue (started by scripts/test.sh)";
  struct Paper {
    const char* name;
    QPageSize size;
    QPageLayout::Orientation orientation;
  };
  const Paper papers[] = {
      {"letter", QPageSize(QPageSize::Letter), QPageLayout::Portrait},
      {"a5 landscape", QPageSize(QPageSize::A5), QPageLayout::Landscape},
      {"photo", QPageSize(QSizeF(101.5, 152.3), QPageSize::Millimeter), QPageLayout::Portrait},
      {"photo landscape", QPageSize(QSizeF(101.5, 152.3), QPageSize::Millimeter), QPageLayout::Landscape},
  };
  // Each paper gets a newly opened printer, so nothing set by an earlier dialog can help a later
  // case pass.
  for (const Paper& paper : papers) {
    const std::unique_ptr<QPrinter> printer = PrintBackend::OpenSystemPrinter(queue);
    if (!printer) GTEST_SKIP() << "the test print queue " << queue.toStdString() << " is not reachable";
    printer->setPageSize(paper.size);
    printer->setPageOrientation(paper.orientation);
    QTimer accept;
    // The dialog blocks this function in an event loop of its own, so a timer has to accept it
    // from inside that loop. It repeats because the dialog may not be up at the first tick; the
    // cast then gives null and nothing happens.
    QObject::connect(&accept, &QTimer::timeout, [] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->accept();
    });
    accept.start(20);
    EXPECT_TRUE(PrintBackend::ShowPageSetupDialog(*printer, nullptr)) << paper.name;
    const QPageLayout layout = printer->pageLayout();
    // The size is given upright whatever the orientation, so landscape cases compare with the same
    // numbers.
    const QSizeF millimetres = layout.pageSize().size(QPageSize::Millimeter);
    // The photo width of 101.5 mm is 287.7 points, not a whole number, so the tolerance has to
    // allow for rounding to whole points.
    EXPECT_NEAR(millimetres.width(), paper.size.size(QPageSize::Millimeter).width(), 0.5) << paper.name;
    EXPECT_NEAR(millimetres.height(), paper.size.size(QPageSize::Millimeter).height(), 0.5) << paper.name;
    EXPECT_EQ(layout.orientation(), paper.orientation) << paper.name;
  }
}
