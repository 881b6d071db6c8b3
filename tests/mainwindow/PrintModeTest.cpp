// Print mode on the real engine, printing into PDF files through the print system.

#include "SavingFormHost.h"
#include "common/SpawnedProgram.h"
#include "editing/PdfPages.h"
#include "editing/PrintSystem.h"
#include "platform/skin/TspSkinButton.h"
#include "platform/skin/TspSkinCheckRadioBox.h"
#include "platform/skin/TspSkinComboBox.h"
#include "platform/skin/TspSkinLinkLabel.h"
#include "platform/skin/TspSkinNumericEdit.h"
#include "platform/skin/TspSkinStdLabel.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QPrinter>
#include <QTest>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

constexpr int kPageWidth = 48, kPageHeight = 49, kCenter = 67, kX = 68, kY = 69, kImageWidth = 70, kImageHeight = 71,
              kScaledToFitMedia = 73;

void WritePaper(const QString& root, const QString& file, const QString& name, double width, double height, int id) {
  QDir().mkpath(root + "PaperFormats");
  QFile out(root + "PaperFormats/" + file);
  out.open(QIODevice::WriteOnly);
  out.write(QStringLiteral("<PaperFormat preset_name=\"%1\" paperWidth=\"%2\" paperHeight=\"%3\" size=\"%4\"/>")
                .arg(name)
                .arg(width)
                .arg(height)
                .arg(id)
                .toUtf8());
}

void PreparePapers(const QString& root) {
  WritePaper(root, "a4.xml", "A4 ( 210x297 mm )", 210, 297, 9);
  WritePaper(root, "letter.xml", "Letter", 215.9, 279.4, 1);
  WritePaper(root, "photo.xml", "Photo 100x150", 100, 150, -1);
}

// Printers that write one PDF file each into a folder; the settings dialog is the test's.
struct PdfPrinters {
  QTemporaryDir folder;
  QStringList names{"Alpha", "Beta"};
  std::function<bool(QPrinter&)> dialog = [](QPrinter&) { return true; };
  QString OutputOf(const QString& name) const { return folder.filePath(name + ".pdf"); }
  PrintBackend Backend() {
    PrintBackend backend;
    backend.ListPrinters = [this] { return names; };
    backend.OpenPrinter = [this](const QString& name) {
      auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(OutputOf(name));
      return printer;
    };
    backend.ShowProperties = [this](QPrinter& printer, QWidget*) { return dialog(printer); };
    return backend;
  }
};

struct PrintHost : SavingFormHost {
  PrintHost() : SavingFormHost(PreparePapers) {
    form->FPrintSystem = std::make_unique<PrintSystem>(form.get(), printers.Backend());
    picture = Picture("wide.png", 200, 100);
    QImage red(200, 100, QImage::Format_RGB32);
    red.fill(qRgb(220, 20, 20));
    red.save(picture);
    Open(picture);
    form->SetMode(2);
    Flush();
  }
  int Parameter(int id) {
    QVariant value, maximum, minimum;
    form->frameImageViewer->GetCommandParameter(value, maximum, minimum, id, 1);
    return value.toInt();
  }
  void Type(TspSkinNumericEdit* edit, const QString& text, bool enter = true) {
    edit->setText(text);
    if (!enter) return;
    QChar key(13);
    if (edit->OnKeyPress) edit->OnKeyPress(edit, key);
  }
  // The picture 100 mm wide at (30, 40) mm on A4, printed and rasterised at 50 dots per inch; null when no page
  // came out.
  QImage PrintedPage(const QString& pdftoppm) {
    form->cbScaledToFit->SetChecked(false);
    form->cbCenterImage->SetChecked(false);
    Type(form->eWidth, "100");
    Type(form->eLeft, "30");
    Type(form->eTop, "40");
    form->btnStartPrintClick();
    const QString pdf = printers.OutputOf("Alpha");
    const QString stem = printers.folder.filePath("page");
    QFile::remove(stem + ".png");
    if (QFileInfo(pdf).size() == 0) return {};
    const QList<QByteArray> arguments = {"-r", "50", "-png", "-singlefile", QFile::encodeName(pdf),
                                         QFile::encodeName(stem)};
    QByteArray output;
    if (RunProgram(QFile::encodeName(pdftoppm), arguments, EnvironmentVariables(), output) != 0) return {};
    return QImage(stem + ".png");
  }
  PdfPrinters printers;
  QString picture;
};

}  // namespace

TEST(PrintMode, EnteringChoosesThePrinterPaperAndFit) {
  PrintHost host;
  TViewEditForm& form = *host.form;
  ASSERT_TRUE(form.FPrintPreview);
  EXPECT_EQ(form.cbPrinter->Items(), QStringList({"Alpha", "Beta"}));
  EXPECT_EQ(form.cbPrinter->ItemIndex(), 0);
  EXPECT_EQ(form.FPrinterIndex, 0);
  EXPECT_EQ(form.cbPaperFormat->currentText(), "A4 ( 210x297 mm )");
  EXPECT_EQ(form.cbPaperFormat->count(), 3);
  EXPECT_EQ(host.Parameter(kPageWidth), 210);
  EXPECT_EQ(host.Parameter(kPageHeight), 297);
  EXPECT_TRUE(form.cbCenterImage->Checked());
  EXPECT_TRUE(form.cbScaledToFit->Checked());
  EXPECT_EQ(host.Parameter(kScaledToFitMedia), 1);
  EXPECT_FALSE(form.eLeft->isEnabled());
  EXPECT_FALSE(form.eWidth->isEnabled());
  // A refresh of the command state leaves the edits that the check boxes lock locked.
  form.UpdateControls();
  EXPECT_FALSE(form.eLeft->isEnabled());
  EXPECT_FALSE(form.eWidth->isEnabled());
  EXPECT_TRUE(form.cbScaledToFit->isEnabled());

  // A printer chosen later is chosen again on the next visit.
  form.cbPrinter->SetItemIndex(1);
  form.cbPrinterChange();
  form.SetMode(1);
  EXPECT_FALSE(form.FPrintPreview);
  form.SetMode(2);
  EXPECT_EQ(form.cbPrinter->ItemIndex(), 1);
  EXPECT_EQ(form.FPrintSystem->PrinterName, "Beta");
}

// Printers come and go between visits of print mode: the one chosen is found again by its name wherever the list
// puts it, and while it is gone no other printer stands in for it.
TEST(PrintMode, TheChosenPrinterIsFoundAgainByNameOrLeftUnchosenWhileItIsGone) {
  PrintHost host;
  TViewEditForm& form = *host.form;
  form.cbPrinter->SetItemIndex(1);
  form.cbPrinterChange();
  struct Visit {
    QStringList listed;
    const char* shown;  // none: the box is left empty
  };
  const Visit visits[] = {{{"Beta"}, "Beta"},
                          {{"Alpha", "Gamma"}, nullptr},
                          {{"New", "Alpha", "Beta"}, "Beta"},
                          {{"Beta", "Alpha"}, "Beta"}};
  for (const Visit& visit : visits) {
    host.printers.names = visit.listed;
    form.SetMode(1);
    form.SetMode(2);
    const std::string expected = visit.shown ? visit.shown : "";
    const std::string listed = visit.listed.join(',').toStdString();
    EXPECT_EQ(form.cbPrinter->currentText().toStdString(), expected) << listed;
    EXPECT_EQ(form.FPrintSystem->PrinterName.toStdString(), expected) << listed;
    if (visit.shown) continue;
    host.questions.clear();
    form.btnStartPrintClick();
    EXPECT_EQ(host.questions, QStringList({form.Text("IDS_60")}));
    for (const QString& name : visit.listed) EXPECT_FALSE(QFileInfo::exists(host.printers.OutputOf(name)));
  }
  // A printer chosen in the box is the one remembered from then on.
  form.cbPrinter->SetItemIndex(1);
  form.cbPrinterChange();
  host.printers.names = {"Alpha", "Beta", "Extra"};
  form.SetMode(1);
  form.SetMode(2);
  EXPECT_EQ(form.cbPrinter->currentText(), "Alpha");
}

TEST(PrintMode, OrientationCopiesAndPaper) {
  PrintHost host;
  TViewEditForm& form = *host.form;
  form.cbOrientation->SetItemIndex(1);
  form.cbOrientationChange();
  EXPECT_EQ(host.Parameter(kPageWidth), 297);
  EXPECT_EQ(host.Parameter(kPageHeight), 210);
  EXPECT_TRUE(form.FPrintSystem->Landscape);
  // The picture is fitted to the turned page again, not left at the old page's size hanging off the new one.
  host.Flush();
  EXPECT_TRUE(form.cbScaledToFit->Checked());
  EXPECT_TRUE(form.cbCenterImage->Checked());
  EXPECT_EQ(host.Parameter(kScaledToFitMedia), 1);
  EXPECT_LE(host.Parameter(kImageHeight), 210);
  // Choosing the orientation in use again, or typing into the box, leaves the page as it is.
  emit form.cbOrientation->activated(1);
  QTest::keyClicks(form.cbOrientation, "x");
  EXPECT_EQ(form.cbOrientation->currentText(), "Album");
  EXPECT_EQ(host.Parameter(kPageWidth), 297);
  EXPECT_EQ(host.Parameter(kPageHeight), 210);
  EXPECT_TRUE(form.FPrintSystem->Landscape);
  form.cbPaperFormat->SetItemIndex(form.cbPaperFormat->findText("Photo 100x150"));
  form.cbPaperFormatChange();
  EXPECT_EQ(host.Parameter(kPageWidth), 150);  // exchanged on "Album"
  EXPECT_EQ(host.Parameter(kPageHeight), 100);
  EXPECT_FLOAT_EQ(form.FPrintSystem->PaperWidth, 100);
  EXPECT_TRUE(form.cbScaledToFit->Checked());

  for (const auto& [typed, copies] : {std::pair{"7", 7}, {"1500", 1}, {"0", 1}, {"999", 999}}) {
    form.eCopies->setText(QString::fromLatin1(typed));
    form.eCopiesChange();
    EXPECT_EQ(form.FPrintSystem->Copies, copies) << typed;
  }
}

TEST(PrintMode, PageSetupMatchesFormatsWithinAMillimetreOrListsCustom) {
  PrintHost host;
  TViewEditForm& form = *host.form;
  const QString custom = form.Text("IDS_67");
  struct Case {
    double width, height;
    const char* expected;
  };
  const Case cases[] = {{101, 149, "Photo 100x150"}, {100.5, 150, nullptr}, {210, 297, "A4 ( 210x297 mm )"}};
  for (const Case& c : cases) {
    host.printers.dialog = [&](QPrinter& printer) {
      printer.setPageSize(QPageSize(QSizeF(c.width, c.height), QPageSize::Millimeter, QString(),
                                    QPageSize::ExactMatch));
      printer.setPageOrientation(QPageLayout::Portrait);
      return true;
    };
    form.sbPageSetupClick();
    const QString expected = c.expected ? QString::fromLatin1(c.expected) : custom;
    EXPECT_EQ(form.cbPaperFormat->currentText(), expected) << c.width << "x" << c.height;
    EXPECT_EQ(form.cbPaperFormat->findText(custom) >= 0, c.expected == nullptr) << c.width;
  }
}

TEST(PrintMode, SizePositionAndUnits) {
  PrintHost host;
  TViewEditForm& form = *host.form;
  form.cbScaledToFit->SetChecked(false);
  EXPECT_EQ(host.Parameter(kScaledToFitMedia), 0);
  EXPECT_TRUE(form.eWidth->isEnabled());
  host.Type(form.eWidth, "100");
  EXPECT_EQ(form.eHeight->Value(), 50);  // the picture is twice as wide as high
  EXPECT_EQ(host.Parameter(kImageWidth), 100);
  EXPECT_EQ(host.Parameter(kImageHeight), 50);
  // 200 pixels over 100 mm: 50 dpi.
  EXPECT_EQ(form.lbRes->Caption(), "50");

  form.cbCenterImage->SetChecked(false);
  EXPECT_EQ(host.Parameter(kCenter), 0);
  host.Type(form.eLeft, "30");
  host.Type(form.eTop, "40");
  EXPECT_EQ(host.Parameter(kX), 30);
  EXPECT_EQ(host.Parameter(kY), 40);

  form.lbLeftCmClick();
  EXPECT_EQ(form.FPrintUnit, "inches");
  EXPECT_EQ(form.lbHeightCm->Caption(), form.Text("IDS_81"));
  EXPECT_DOUBLE_EQ(form.eLeft->Value(), 1.18);
  EXPECT_DOUBLE_EQ(form.eWidth->Value(), 3.94);
  EXPECT_DOUBLE_EQ(form.eHeight->Value(), 1.97);
  host.Type(form.eLeft, "2");
  EXPECT_EQ(host.Parameter(kX), 50);  // 2 inches are 50.8 mm, sent whole
  form.lbLeftCmClick();
  EXPECT_EQ(form.FPrintUnit, "mm");
  EXPECT_EQ(form.eLeft->Value(), 50);
  EXPECT_EQ(form.eWidth->Value(), 100);

  // Fitting checks Center image again and locks the edits.
  form.cbScaledToFit->SetChecked(true);
  EXPECT_TRUE(form.cbCenterImage->Checked());
  EXPECT_FALSE(form.eTop->isEnabled());
}

TEST(PrintMode, APrintedPageHoldsThePictureWhereTheSettingsPutIt) {
  const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
  if (pdftoppm.isEmpty()) GTEST_SKIP() << "pdftoppm is not installed";
  PrintHost host;
  const QImage page = host.PrintedPage(pdftoppm);
  ASSERT_FALSE(page.isNull());
  // A4 at 50 dots per inch; the picture covers 30..130 mm across and 40..90 mm down.
  EXPECT_NEAR(page.width(), 210 * 50 / 25.4, 2);
  const auto at = [&](double xMm, double yMm) { return page.pixel(int(xMm * 50 / 25.4), int(yMm * 50 / 25.4)); };
  const auto red = [](QRgb c) { return qRed(c) > 180 && qGreen(c) < 80 && qBlue(c) < 80; };
  EXPECT_TRUE(red(at(32, 42)));
  EXPECT_TRUE(red(at(128, 88)));
  EXPECT_TRUE(red(at(80, 65)));
  EXPECT_FALSE(red(at(27, 65)));
  EXPECT_FALSE(red(at(133, 65)));
  EXPECT_FALSE(red(at(80, 37)));
  EXPECT_FALSE(red(at(80, 93)));
}

namespace {

bool Near(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8 && std::abs(qBlue(a) - qBlue(b)) <= 8;
}

// The colour of the middle of the picture on the page.
QRgb PrintedMiddle(PrintHost& host, const QString& pdftoppm) {
  const QImage page = host.PrintedPage(pdftoppm);
  return page.isNull() ? 0 : page.pixel(int(80 * 50 / 25.4), int(65 * 50 / 25.4));
}

}  // namespace

// The page follows every change of its layout at once from the picture rendered when the mode was entered: nothing
// is rendered again for it, and the page printed shows the picture as edited, and as undone after it.
TEST(PrintMode, LayoutChangesRenderNothingAndThePagePrintsThePictureAsEdited) {
  const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
  if (pdftoppm.isEmpty()) GTEST_SKIP() << "pdftoppm is not installed";
  PrintHost host;
  TViewEditForm& form = *host.form;
  const QRgb original = host.engine->FullImage().pixel(100, 50);
  form.SetMode(1);
  host.Brighten(-70);
  const QRgb darker = host.engine->FullImage().pixel(100, 50);
  ASSERT_GT(qRed(original) - qRed(darker), 30);
  form.SetMode(2);
  host.Flush();

  const int renders = host.engine->FullRendersForTests();
  form.cbOrientation->SetItemIndex(1);
  form.cbOrientationChange();
  form.cbPaperFormat->SetItemIndex(form.cbPaperFormat->findText("Photo 100x150"));
  form.cbPaperFormatChange();
  form.cbPaperFormat->SetItemIndex(form.cbPaperFormat->findText("A4 ( 210x297 mm )"));
  form.cbPaperFormatChange();
  form.cbOrientation->SetItemIndex(0);
  form.cbOrientationChange();
  host.Flush();
  EXPECT_EQ(host.engine->FullRendersForTests(), renders);
  EXPECT_TRUE(Near(PrintedMiddle(host, pdftoppm), darker));
  EXPECT_EQ(host.engine->FullRendersForTests(), renders);

  form.SetMode(1);
  form.actUndoExecute();
  host.Flush();
  form.SetMode(2);
  host.Flush();
  EXPECT_TRUE(Near(PrintedMiddle(host, pdftoppm), original));
}

TEST(PrintMode, WithoutAChosenPrinterNothingIsPrinted) {
  PrintHost host;
  TViewEditForm& form = *host.form;
  form.cbPrinter->SetItemIndex(-1);
  form.btnStartPrintClick();
  EXPECT_EQ(host.questions, QStringList({form.Text("IDS_60")}));
  EXPECT_FALSE(QFileInfo::exists(host.printers.OutputOf("Alpha")));
}

// Through the private spooler queues the test command starts, which turn every job into a PDF file, each in a
// folder of its own: the job goes to the printer chosen in the list, on the paper chosen in the window, also on the
// second printer, which is loaded with Letter.
TEST(PrintMode, APageGoesThroughTheChosenSpoolerQueueOnTheChosenPaper) {
  QList<std::pair<QString, QString>> queues;  // name, output folder
  for (const char* suffix : {"", "2"}) {
    const QString queue = qEnvironmentVariable(QByteArray("VEK_TEST_PRINTER") + suffix);
    const QString folder = qEnvironmentVariable(QByteArray("VEK_TEST_PDF_DIR") + suffix);
    if (!queue.isEmpty() && !folder.isEmpty()) queues.append({queue, folder});
  }
  if (queues.isEmpty()) GTEST_SKIP() << "no test print queue (started by scripts/test.sh)";
  SavingFormHost host(PreparePapers);
  TViewEditForm& form = *host.form;
  host.Open(host.Picture("queued.png", 120, 80));
  form.SetMode(2);
  ASSERT_EQ(form.cbPaperFormat->currentText(), "A4 ( 210x297 mm )");
  for (const auto& [queue, outputFolder] : queues) {
    const int index = form.cbPrinter->findText(queue);
    if (index < 0) GTEST_SKIP() << "the test print queue " << queue.toStdString() << " is not listed";
    form.cbPrinter->SetItemIndex(index);
    form.cbPrinterChange();
    const QStringList before = QDir(outputFolder).entryList({"*.pdf"}, QDir::Files);
    form.btnStartPrintClick();
    // Other test programs print through the same queue at the same time: only files named after the window's job
    // (the writer puts underscores for spaces) are its own.
    const QStringList ownJob = {QString(form.FPrintSystem->JobName).replace(' ', '_') + "*.pdf"};
    QElapsedTimer waited;
    waited.start();
    QStringList added;
    while (added.isEmpty() && waited.elapsed() < 30000) {
      for (const QString& name : QDir(outputFolder).entryList(ownJob, QDir::Files))
        if (!before.contains(name) && QFileInfo(QDir(outputFolder).filePath(name)).size() > 0) added << name;
      if (added.isEmpty()) QThread::msleep(50);
    }
    ASSERT_EQ(added.size(), 1) << "no PDF came out of " << queue.toStdString();
    QThread::msleep(200);  // the writer may still be closing the file it just named
    const QVector<QSizeF> pages = PdfPageSizes(QDir(outputFolder).filePath(added.first()));
    ASSERT_EQ(pages.size(), 1) << queue.toStdString();
    EXPECT_NEAR(pages[0].width(), MillimetresToPoints(210), 2.0) << queue.toStdString();
    EXPECT_NEAR(pages[0].height(), MillimetresToPoints(297), 2.0) << queue.toStdString();
  }
}
