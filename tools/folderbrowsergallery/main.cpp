// vek_folderbrowsergallery [--screenshot <file.png>]
// Shows the folder browser with its tree, list, path box and buttons, drawn from the built-in skin, on a folder
// tree it generates in a temporary folder (deep nesting, many pictures, a hidden folder, a link). Deleting asks
// first. With --screenshot it writes one picture of the browser once the folders are read, and quits.

#include "controls/folderbrowser/FVMessageBox.h"
#include "controls/folderbrowser/TspJIXFileViewer.h"
#include "platform/shellnamespace/ShellEnvironment.h"
#include "platform/skin/TspCompressedStoredSkin.h"
#include "platform/skin/TspDynamicSkinForm.h"
#include "platform/skin/TspSkinData.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

// Lays out 6 years of 12 months with 8 pictures apiece, 72 folders and 576 files, then points
// ShellEnvironment at the result. It has to run before the browser is created, so that the home,
// pictures and root folders are the generated ones rather than the user's own.
void MakeTree(const QString& top) {
  const QString home = top + QStringLiteral("/home");
  for (int year = 2019; year <= 2024; ++year)
    for (int month = 1; month <= 12; ++month) {
      // The month is padded to two digits, so June 2024 becomes Pictures/2024/06. main opens the
      // browser on exactly that path, so the two must be changed together.
      const QString folder = QStringLiteral("%1/Pictures/%2/%3").arg(home).arg(year).arg(month, 2, 10, QLatin1Char('0'));
      QDir().mkpath(folder);
      // Opening for writing creates the file, and the temporary QFile closes it at the end of the
      // statement. The pictures, IMG_0000.jpg to IMG_0007.jpg, therefore stay zero bytes long.
      for (int i = 0; i < 8; ++i) QFile(QStringLiteral("%1/IMG_%2.jpg").arg(folder).arg(i, 4, 10, QLatin1Char('0'))).open(QIODevice::WriteOnly);
    }
  QDir().mkpath(home + QStringLiteral("/Pictures/Archive/Scans/1998/Summer"));
  QDir().mkpath(home + QStringLiteral("/.cache/thumbnails"));
  QDir().mkpath(home + QStringLiteral("/Documents"));
  // The target is an absolute path, so Latest leads to the twelve months of 2024 by a second
  // route.
  QFile::link(home + QStringLiteral("/Pictures/2024"), home + QStringLiteral("/Latest"));
  QDir().mkpath(top + QStringLiteral("/root"));
  ShellEnvironment::SetHomeFolder(home);
  ShellEnvironment::SetPicturesFolder(home + QStringLiteral("/Pictures"));
  // The root is an empty folder beside home, not above it, so the generated home is not reached by
  // going down from the root.
  ShellEnvironment::SetFileSystemRoot(top + QStringLiteral("/root"));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption shot(QStringLiteral("screenshot"), QStringLiteral("Write a picture and quit."), QStringLiteral("file"));
  parser.addOption(shot);
  // On --help or an unknown option this ends the process, before the temporary folder exists.
  parser.process(app);

  // Deletes the folder and its contents when main returns. Locals are destroyed in reverse order,
  // so the window and the skin declared below go first.
  QTemporaryDir top;
  MakeTree(top.path());
  TspCompressedStoredSkin stored;
  TspSkinData skin;
  // If either step fails, the form and the browser both get a null skin instead of a half-loaded
  // one.
  const bool loaded = stored.LoadBuiltIn() && skin.LoadFromCompressedStoredSkin(stored);

  QWidget window;
  window.setWindowTitle(QStringLiteral("Folder browser"));
  auto* form = new TspDynamicSkinForm(&window);
  form->SetSkinData(loaded ? &skin : nullptr);
  auto* layout = new QVBoxLayout(&window);
  auto* browser = new TspJIXFileViewer(&window);
  browser->SetViewStyle(kDefaultFileViewerStyles | FVStyle(spfvsBtnsVisible) | FVStyle(spfvsShowStdBtnImages));
  browser->SetSkinData(loaded ? &skin : nullptr);
  browser->SetTreeWidth(-35);
  browser->SetTreeAdvancedDraw(true);
  browser->SetTreeSecondColor(QColor(83, 83, 83));
  browser->SetTreeSelectedColor(QColor(219, 219, 219));
  browser->SetFilters(QStringLiteral("Pictures|*.jpg;*.png;*.tif|All files|*.*"));
  // Needs the folders MakeTree has already made.
  browser->SetPath(top.path() + QStringLiteral("/home/Pictures/2024/06"));
  // The answer goes back through `accept`. A result other than Yes sets it to false, so the
  // deletion needs an explicit Yes.
  browser->OnDeletion = [browser](QObject*, const QString& path, bool& accept) {
    accept = FVMessageBox::Show(browser, QStringLiteral("Delete \"%1\" for good?").arg(path), QStringLiteral("Delete"),
                                QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  };
  layout->addWidget(browser);
  window.resize(900, 600);
  window.show();

  if (!parser.isSet(shot)) return app.exec();
  // Waits at most 10 seconds. When the time runs out the picture is still taken, with whatever has
  // been read by then.
  QDeadlineTimer deadline(10000);
  // Testing the entry count as well keeps the wait going while no reading is in progress but the
  // list is still empty. app.exec() is not running on this path, so events are delivered here, in
  // slices of up to 20 ms.
  while ((browser->IsReading() || browser->EntryCount() == 0) && !deadline.hasExpired())
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  // Qt picks the picture format from the file name's extension. An unknown extension makes the
  // save fail, which gives exit code 1.
  const bool saved = window.grab().save(parser.value(shot));
  QTextStream(stdout) << (saved ? "wrote " : "cannot write ") << parser.value(shot) << "\n";
  return saved ? 0 : 1;
}
