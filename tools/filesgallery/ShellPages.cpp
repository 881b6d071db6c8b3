/*
 * Builds four sample pages for the shell-related controls and photographs them. ShellPages makes
 * the pages, applies the skin data and gives them a common size; WriteShellScreenshots shows each
 * one in turn, brings it into a telling state and saves it with its popups drawn in. The two
 * halves are tied together by strings: page and child object names, and dynamic properties holding
 * folder paths, so a renamed object must be changed in both places. Pages own their controls,
 * while the sample folders live in temporary directories.
 */
#include "ShellPages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QVBoxLayout>

#include "controls/TSkinData.h"
#include "controls/files/TJIXDirectoryComboBox.h"
#include "controls/files/TJIXDiskInfo.h"
#include "controls/files/TJIXDiskInfoView.h"
#include "controls/files/TJIXFileNameEdit.h"
#include "controls/files/TJIXShellChangeNotify.h"
#include "platform/skin/TspSkinHintWindow.h"
#include "platform/skin/TspSkinnable.h"

namespace {

// A double, so that products such as 100 * kGB, about 1.07e11 bytes, are not computed in int.
constexpr double kGB = 1024.0 * 1024.0 * 1024.0;

QLabel* Caption(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setStyleSheet(QStringLiteral("color: #303030"));
  return label;
}

std::unique_ptr<QWidget> FileNamePage() {
  auto page = std::make_unique<QWidget>();
  page->setObjectName(QStringLiteral("filename"));
  page->setWindowTitle(QStringLiteral("File-name edit"));
  auto* layout = new QVBoxLayout(page.get());
  const struct {
    TFileNameType type;
    const char* caption;
    const char* text;
  } edits[] = {{fntFullName, "Full path (button: save dialog)", "/home/me/Pictures/holiday.jpg"},
               {fntDirectoryName, "Folder (button: folder browser)", "/home/me/Pictures"},
               {fntFileNameOnly, "Bare name", "holiday.jpg"},
               {fntFullName, "A reserved name", "/home/me/con.txt"}};
  for (const auto& e : edits) {
    layout->addWidget(Caption(QLatin1String(e.caption), page.get()));
    auto* edit = new TJIXFileNameEdit(page.get());
    // The caption doubles as the object name; WriteShellScreenshots finds the last edit by "A
    // reserved name".
    edit->setObjectName(QLatin1String(e.caption));
    edit->SetFileNameType(e.type);
    edit->SetButtonMode(e.type != fntFileNameOnly);
    // An empty handler keeps the edits silent, and it is in place before the text is set.
    edit->BeepFunction = [] {};
    edit->setText(QLatin1String(e.text));
    layout->addWidget(edit);
  }
  layout->addStretch();
  return page;
}

std::unique_ptr<QWidget> DiskPage() {
  auto page = std::make_unique<QWidget>();
  page->setObjectName(QStringLiteral("disk"));
  page->setWindowTitle(QStringLiteral("Disk space"));
  auto* layout = new QVBoxLayout(page.get());
  layout->addWidget(Caption(QStringLiteral("100 GB disk, 37 GB free, 12 GB planned"), page.get()));
  // The probe ignores its path and returns fixed figures, so this bar does not depend on the
  // machine's disk, unlike the next one, which is built without a probe.
  auto* bar = new TJIXDiskInfo(page.get(), [](const QString&) { return std::optional<DiskSpace>(DiskSpace{100 * kGB, 37 * kGB}); });
  bar->setNeedRemaining(true);
  bar->setRemainingSpace(12 * kGB);
  bar->setMinimumHeight(90);
  layout->addWidget(bar);
  layout->addWidget(Caption(QStringLiteral("The file system's own answer for /"), page.get()));
  auto* real = new TJIXDiskInfo(page.get());
  real->setMinimumHeight(90);
  layout->addWidget(real);
  layout->addWidget(Caption(QStringLiteral("A disk that cannot be asked"), page.get()));
  // An empty optional is how a probe reports that the disk gave no answer.
  auto* failed = new TJIXDiskInfo(page.get(), [](const QString&) { return std::optional<DiskSpace>(); });
  failed->setMinimumHeight(90);
  layout->addWidget(failed);
  auto* pies = new QWidget(page.get());
  auto* row = new QHBoxLayout(pies);
  for (double value : {0.0, 25.0, 37.9, 90.0}) {
    auto* view = new TJIXDiskInfoView(pies);
    view->setFixedSize(120, 24);
    view->SetValue(value);
    row->addWidget(view);
  }
  layout->addWidget(Caption(QStringLiteral("Percentages 0, 25, 37.9 and 90"), page.get()));
  layout->addWidget(pies);
  layout->addStretch();
  return page;
}

// A folder of sample folders, kept for the program's run.
QString SampleFolders() {
  // Static, so the folders outlive every page that shows their paths and are removed at program
  // exit. Repeated calls are harmless, because mkpath also succeeds for a folder that exists.
  static QTemporaryDir dir;
  for (const char* name : {"Holidays 2024", "Scans", "Family"}) QDir(dir.path()).mkpath(QLatin1String(name));
  return dir.path();
}

std::unique_ptr<QWidget> FolderPage() {
  auto page = std::make_unique<QWidget>();
  page->setObjectName(QStringLiteral("folders"));
  page->setWindowTitle(QStringLiteral("Folder combo box"));
  auto* layout = new QVBoxLayout(page.get());
  layout->addWidget(Caption(QStringLiteral("Chosen folders, special folders and the browse entry"), page.get()));
  auto* combo = new TJIXDirectoryComboBox(page.get());
  combo->setObjectName(QStringLiteral("combo"));
  const QString root = SampleFolders();
  for (const char* name : {"Family", "Scans", "Holidays 2024"})
    combo->Add(QLatin1String(name), root + QLatin1Char('/') + QLatin1String(name));
  combo->SetItemIndex(0);
  layout->addWidget(combo);
  // Read after SetItemIndex(0), so the label starts with the first folder; later changes reach it
  // through OnItemClick.
  auto* chosen = Caption(QStringLiteral("DirectoryName: ") + combo->DirectoryName(), page.get());
  // Both captured pointers are children of the same page as the handler's owner, so they share its
  // lifetime.
  combo->OnItemClick = [combo, chosen](QObject*) { chosen->setText(QStringLiteral("DirectoryName: ") + combo->DirectoryName()); };
  layout->addWidget(chosen);
  layout->addStretch();
  return page;
}

std::unique_ptr<QWidget> NotifyPage() {
  auto page = std::make_unique<QWidget>();
  page->setObjectName(QStringLiteral("notify"));
  page->setWindowTitle(QStringLiteral("Shell change notifier"));
  auto* layout = new QVBoxLayout(page.get());
  layout->addWidget(Caption(QStringLiteral("Notices for two watched folders of a temporary tree"), page.get()));
  auto* log = new QListWidget(page.get());
  log->setObjectName(QStringLiteral("log"));
  layout->addWidget(log);
  auto* notify = new TJIXShellChangeNotify(page.get());
  notify->setObjectName(QStringLiteral("notify"));
  // QTemporaryDir is not a QObject and cannot be parented to the page, so the destroyed signal
  // deletes it, and with it the folder tree on disk.
  auto* dir = new QTemporaryDir;
  QObject::connect(page.get(), &QObject::destroyed, [dir] { delete dir; });
  const QString photos = dir->filePath(QStringLiteral("photos")), notes = dir->filePath(QStringLiteral("notes"));
  QDir().mkpath(photos);
  QDir().mkpath(notes);
  notify->OnDirChange = [log](QObject*, const QString& name) { log->addItem(QStringLiteral("folder changed: ") + name); };
  notify->OnFileChange = [log](QObject*, const QString&, const QString& file, long refCount) {
    log->addItem(QStringLiteral("    file changed: %1 (registered %2x)").arg(file).arg(refCount));
  };
  // The same file is registered twice on purpose, so that its notice has a registration count to
  // show.
  notify->AddFile(photos + QStringLiteral("/beach.jpg"));
  notify->AddFile(photos + QStringLiteral("/beach.jpg"));
  notify->AddFile(notes + QStringLiteral("/todo.txt"));
  log->addItem(QStringLiteral("watching %1 folders").arg(notify->GetDirElementsCount()));
  // WriteShellScreenshots reads these paths back to know which files to touch.
  page->setProperty("photos", photos);
  page->setProperty("notes", notes);
  return page;
}

// Appending creates a missing file and lengthens an existing one, so either way there is a change
// on disk to notice.
void Touch(const QString& path) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Append)) file.write("x");
}

// The page with its hint and popup windows drawn in where they stand on the screen, or below the widget named
// for them (a drop-down list that would hide its own box).
QImage GrabWithPopups(QWidget& page, const QList<QPair<QWidget*, QWidget*>>& popups) {
  // Grabbing a widget leaves out other top-level windows, which is why popups are grabbed
  // separately and painted on top.
  QImage image = page.grab().toImage();
  QPainter p(&image);
  for (const auto& [popup, below] : popups) {
    if (!popup || !popup->isVisible()) continue;
    // Positions are relative to the page. A popup at screen point (140, 230) over a page at (100,
    // 200) is drawn at (40, 30); with a widget given, the popup goes at that widget's bottom left
    // corner instead.
    const QPoint at = below ? below->mapTo(&page, QPoint(0, below->height()))
                            : popup->mapToGlobal(QPoint()) - page.mapToGlobal(QPoint());
    p.drawPixmap(at, popup->grab());
  }
  return image;
}

}  // namespace

std::vector<std::unique_ptr<QWidget>> ShellPages(TSkinData& skin) {
  std::vector<std::unique_ptr<QWidget>> pages;
  pages.push_back(FileNamePage());
  pages.push_back(DiskPage());
  pages.push_back(FolderPage());
  pages.push_back(NotifyPage());
  for (auto& page : pages) {
    TspSkinnable::SetSkinDataOfTree(page.get(), skin.GlobalSkinData);
    page->resize(520, 420);
  }
  return pages;
}

bool WriteShellScreenshots(const QDir& dir, TSkinData& skin) {
  bool ok = true;
  auto pages = ShellPages(skin);
  for (auto& page : pages) {
    page->show();
    QApplication::processEvents();
    QList<QPair<QWidget*, QWidget*>> popups;
    const QString name = page->objectName();
    if (name == QLatin1String("filename")) {
      auto* edit = page->findChild<TJIXFileNameEdit*>(QStringLiteral("A reserved name"));
      // The check runs explicitly, before the hint window is collected, since nobody types into
      // the edit here.
      edit->CheckFileName(edit->text());
      popups.append({edit->HintWindow(), nullptr});
    } else if (name == QLatin1String("folders")) {
      auto* combo = page->findChild<TJIXDirectoryComboBox*>(QStringLiteral("combo"));
      combo->showPopup();
      QApplication::processEvents();
      // The list's view sits inside a separate popup window, and it is that window that gets
      // drawn, placed under the combo box.
      popups.append({combo->view()->window(), combo});
    } else if (name == QLatin1String("notify")) {
      auto* log = page->findChild<QListWidget*>(QStringLiteral("log"));
      Touch(page->property("photos").toString() + QStringLiteral("/beach.jpg"));
      Touch(page->property("notes").toString() + QStringLiteral("/other.txt"));
      // The log already holds its "watching" line, so four entries mean at least three notices.
      // beach.jpg is registered and other.txt is not. A timeout makes the result false, but the
      // page is still saved as it stands.
      if (!QTest::qWaitFor([log] { return log->count() >= 4; }, 5000)) ok = false;
    }
    QApplication::processEvents();
    const QString file = dir.filePath(QStringLiteral("files-shell-%1.png").arg(name));
    if (!GrabWithPopups(*page, popups).save(file)) {
      QTextStream(stderr) << "cannot write " << file << "\n";
      ok = false;
    }
    page->hide();
  }
  return ok;
}
