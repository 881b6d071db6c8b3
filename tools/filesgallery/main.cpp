// vek_filesgallery [--screenshots <folder>] [--folder <pictures>]
// Two pages: the item strip with 200 numbered items it draws through OnDrawItem, and the thumbnail browser on a
// folder of generated pictures (or the one given), skinned and plain. With --screenshots it writes
// "files-<page>-<style>[-plain].png" into the folder and quits.

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <memory>

#include "controls/TSkinData.h"
#include "controls/files/TJIXListViewer.h"
#include "controls/files/TJIXTBItem.h"
#include "controls/files/TJIXThumbTread.h"
#include "controls/files/TJIXThumbnailBrowser.h"
#include "platform/skin/TspSkinnable.h"
#include "ShellPages.h"
#include "TreePages.h"

namespace {

std::unique_ptr<TJIXListViewer> StripPage(TJIXOrientation orientation) {
  auto strip = std::make_unique<TJIXListViewer>();
  strip->setWindowTitle(QStringLiteral("Item strip"));
  strip->SetBigScrollButton(false);
  strip->SetOrientation(orientation);
  strip->SetItemWidth(64);
  strip->SetItemHeight(48);
  strip->SetItemCount(200);
  strip->OnDrawItem = [](QObject*, QPainter& p, TJIXListItem* item, const TRect& r, bool& defaultDraw) {
    // Clearing defaultDraw tells the strip that this handler has painted the item itself.
    defaultDraw = false;
    const QRect rect(r.Left, r.Top, r.Width(), r.Height());
    p.fillRect(rect, item->Selected() ? QColor(70, 110, 170) : (item->Hot ? QColor(215, 225, 240) : QColor(240, 240, 240)));
    p.setPen(item->Selected() ? Qt::white : Qt::black);
    // drawRect with a one-pixel pen reaches one pixel past the given width and height, so the
    // shrunken rectangle keeps the frame inside the cell.
    p.drawRect(rect.adjusted(0, 0, -1, -1));
    p.drawText(rect, Qt::AlignCenter, QString::number(item->Index + 1));
  };
  // Three neighbours and one item on its own; indexes count from 0, so the cells read 3, 4, 5 and
  // 18.
  for (int i : {2, 3, 4, 17}) strip->Items(i)->SetSelected(true);
  return strip;
}

// A folder of pictures in many shapes and colours, made once per run.
QString SampleFolder(QTemporaryDir& dir) {
  // The caller owns the directory and must keep it alive as long as a browser shows it, since its
  // destructor removes the files.
  const QDir root(dir.path());
  root.mkdir(QStringLiteral("Holidays"));
  root.mkdir(QStringLiteral("Scans"));
  const QSize sizes[] = {{640, 480}, {480, 640}, {800, 300}, {300, 300}, {30, 20}, {1024, 768}};
  // Eighteen pictures go through the six sizes three times. The modulo keeps each hue within the 0
  // to 359 that fromHsv accepts, and the padded numbers, photo_01 to photo_18, sort by name in the
  // order they were made.
  for (int i = 0; i < 18; ++i) {
    QImage image(sizes[i % 6], QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient gradient(0, 0, image.width(), image.height());
    gradient.setColorAt(0, QColor::fromHsv((i * 37) % 360, 160, 230));
    gradient.setColorAt(1, QColor::fromHsv((i * 37 + 120) % 360, 200, 120));
    p.fillRect(image.rect(), gradient);
    p.setBrush(QColor(255, 255, 255, 120));
    // A quarter is cut off on every side, so a 640 x 480 picture gets a centred ellipse of 320 x
    // 240.
    p.drawEllipse(image.rect().adjusted(image.width() / 4, image.height() / 4, -image.width() / 4, -image.height() / 4));
    p.end();
    image.save(root.filePath(QStringLiteral("photo_%1.jpg").arg(i + 1, 2, 10, QLatin1Char('0'))));
  }
  return dir.path();
}

std::unique_ptr<TJIXThumbnailBrowser> BrowserPage(const QString& folder, TBBView style) {
  auto browser = std::make_unique<TJIXThumbnailBrowser>();
  browser->setWindowTitle(QStringLiteral("Thumbnail browser"));
  browser->SetViewStyle(style);
  browser->SetMetrics(96, 72, 10, 10, 110);
  browser->SetFilters(QStringLiteral("Pictures|*.jpg;*.jpeg;*.png|All files|*.*"));
  browser->SetItemCaptions({"", "Size: ", "Picture: ", "Created: ", "Modified: ", "Up one level"});
  // The folder comes last, when style, cell metrics, filters and captions are already in place.
  browser->SetDirectory(folder);
  return browser;
}

bool Save(QWidget& page, const QDir& dir, const QString& name) {
  const QString file = dir.filePath(QStringLiteral("files-%1.png").arg(name));
  if (page.grab().save(file)) return true;
  QTextStream(stderr) << "cannot write " << file << "\n";
  return false;
}

bool WriteScreenshots(const QDir& dir, const QString& folder, TSkinData& skin) {
  // Failures are collected rather than returned at once, so the caller gets every picture that
  // could be written and a single verdict.
  bool ok = true;
  for (auto orientation : {TJIXOrientation::Vertical, TJIXOrientation::Horizontal}) {
    auto strip = StripPage(orientation);
    TspSkinnable::SetSkinDataOfTree(strip.get(), skin.GlobalSkinData);
    strip->resize(orientation == TJIXOrientation::Vertical ? QSize(600, 400) : QSize(700, 120));
    strip->show();
    QApplication::processEvents();
    ok &= Save(*strip, dir, orientation == TJIXOrientation::Vertical ? "strip-grid" : "strip-row");
  }
  const std::pair<TBBView, const char*> styles[] = {{tbbPreviewLeft, "preview-left"}, {tbbPreviewTop, "preview-top"},
                                                    {tbbIconLeft, "icon-left"}};
  for (const auto& [style, name] : styles)
    for (const bool skinned : {true, false}) {
      auto browser = BrowserPage(folder, style);
      if (skinned) TspSkinnable::SetSkinDataOfTree(browser.get(), skin.GlobalSkinData);
      // One cell selected and one hot, to show the three looks side by side.
      if (TJIXListItem* item = browser->Strip()->Items(2)) item->SetSelected(true);
      // A folder given on the command line may hold fewer items than the samples do, hence the
      // null checks.
      if (TJIXListItem* item = browser->Strip()->Items(3)) item->Hot = true;
      browser->resize(760, 520);
      browser->show();
      QApplication::processEvents();
      // qWaitFor returns as soon as its condition holds, so a queue that is still empty would end
      // the wait at once; the strip is therefore painted synchronously first.
      browser->Strip()->repaint();
      // The thumbnails come from the worker; wait until the visible ones are in.
      if (!QTest::qWaitFor([&] { return browser->Worker()->QueueCount() == 0; }, 20000)) ok = false;
      // An empty queue does not mean that events already posted have been handled, so they are
      // processed before the strip is painted again for the grab. A timeout only makes the result
      // false; the picture is still taken.
      QApplication::processEvents();
      browser->Strip()->RePaint();
      QApplication::processEvents();
      // The plain look is marked by a suffix, as in files-browser-icon-left-plain.png.
      ok &= Save(*browser, dir, QStringLiteral("browser-%1%2").arg(QLatin1String(name), skinned ? "" : "-plain"));
    }
  ok &= WriteShellScreenshots(dir, skin);
  ok &= WriteTreeScreenshots(dir, skin);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  parser.addOption({"screenshots", "Write every page into a folder and quit.", "folder"});
  parser.addOption({"folder", "The folder the browser page shows.", "pictures"});
  // process() ends the program itself for --help and for unknown options.
  parser.process(app);

  TSkinData skin;
  // Declared before the widgets, so skin and samples are destroyed after them. The directory is
  // created even when --folder is given and then simply stays empty.
  QTemporaryDir samples;
  const QString folder = parser.isSet("folder") ? parser.value("folder") : SampleFolder(samples);
  if (parser.isSet("screenshots")) {
    const QDir dir(parser.value("screenshots"));
    QDir().mkpath(dir.path());
    // Exit code 1 tells a calling script that some picture failed or a wait timed out; the event
    // loop is never started in this mode.
    return WriteScreenshots(dir, folder, skin) ? 0 : 1;
  }
  auto browser = BrowserPage(folder, tbbPreviewLeft);
  TspSkinnable::SetSkinDataOfTree(browser.get(), skin.GlobalSkinData);
  browser->resize(860, 600);
  browser->show();
  auto strip = StripPage(TJIXOrientation::Vertical);
  TspSkinnable::SetSkinDataOfTree(strip.get(), skin.GlobalSkinData);
  strip->resize(600, 400);
  strip->show();
  // The vectors own the pages, so they have to stay in scope until exec() returns.
  const auto shellPages = ShellPages(skin);
  for (const auto& page : shellPages) page->show();
  const auto treePages = TreePages(skin);
  for (const auto& page : treePages) page->show();
  return app.exec();
}
