// vek_photofoldergallery [folder] [--screenshots <folder>]
// A folder of pictures (the Pictures folder by default) as the photo browser shows it: a thumbnail grid and a
// filmstrip over one photo collection, thumbnails filling in while the views are idle, files that appear, change,
// are renamed or vanish followed as they happen. Type another folder into the line at the top, or go up a level.
// With --screenshots it waits for the thumbnails, writes "photogrid.png" and "photostrip.png" and quits.

#include <QApplication>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QTextStream>
#include <QThread>
#include <QVBoxLayout>

#include "controls/TSkinData.h"
#include "itemviews/OxbContainer.h"
#include "itemviews/OxbSelectedItems.h"
#include "itemviews/layouts/ImageFileItemView.h"
#include "itemviews/layouts/OxbFileFilters.h"
#include "itemviews/layouts/OxbImageFileItem.h"
#include "itemviews/layouts/OxbLineView.h"
#include "itemviews/layouts/OxbPhotoFileCollection.h"
#include "itemviews/layouts/OxbWrappedLineView.h"

namespace {

// One wildcard list feeds both the listing filter and SetHasThumbFiles, so a type added here
// reaches both. The three literals join into one string, so the semicolon ending each of the first
// two keeps neighbouring patterns apart.
const QString kPhotoExtensions = QStringLiteral(
    "*.bmp;*.ico;*.wmf;*.emf;*.jpg;*.jpeg;*.gif;*.png;*.tif;*.tiff;*.pcx;*.tga;*.ras;*.crw;*.cr2;*.sr2;*.raf;*.dng;"
    "*.mef;*.nef;*.orf;*.arw;*.raf;*.pef;*.raw;*.rw2;*.dcr;*.kdc;*.bay;*.3fr;*.rwl;*.mrw;*.x3f;*.erf");

// Looks at the first atMost items and counts those with neither a graphic container nor the skip
// mark. With 12 items and atMost 30 the loop ends at 12; an empty collection is settled at once.
bool ThumbnailsSettled(const OxbFileCollection& collection, int atMost) {
  int waiting = 0;
  for (int i = 0; i < collection.GetCount() && i < atMost; ++i) {
    // An item of another type gives null here and is not waited for.
    const auto* item = dynamic_cast<const OxbImageFileItem*>(collection.GetItem(i));
    if (item && !item->GraphicContainer() && !item->SkipLoadingThumbnail()) ++waiting;
  }
  return waiting == 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  parser.addPositionalArgument("folder", "The folder to show.");
  parser.addOption({"screenshots", "Write the views into a folder and quit.", "folder"});
  parser.process(app);
  const QString start = parser.positionalArguments().value(
      0, QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));

  // Locals are destroyed in reverse order, so the skin and the collection, declared first, outlive
  // the window, the views and the painters that use them.
  TSkinData skin;
  OxbPhotoFileCollection photos;
  photos.GetSelectedItems()->SetGlobal(true);
  photos.SetHasThumbFiles(kPhotoExtensions);
  photos.Filters()->SetExtensions(kPhotoExtensions);
  // The status line calls GetCount() a number of pictures, which relies on folders being left out.
  photos.Filters()->SetShowFolders(false);

  QWidget window;
  window.setWindowTitle(QStringLiteral("Photo folder"));
  // Created without a parent; the window takes ownership once the layouts holding them are
  // attached to it.
  auto* path = new QLineEdit(start);
  auto* up = new QPushButton(QStringLiteral("Up"));
  auto* status = new QLabel;
  auto* top = new QHBoxLayout;
  top->addWidget(up);
  top->addWidget(path, 1);
  top->addWidget(status);
  auto* splitter = new QSplitter(Qt::Vertical);
  auto* gridContainer = new OxbContainer(splitter);
  auto* stripContainer = new OxbContainer(splitter);
  auto* layout = new QVBoxLayout(&window);
  layout->addLayout(top);
  layout->addWidget(splitter, 1);

  OxbWrappedLineView grid;
  grid.SetItemWidth(150);
  grid.SetItemHeight(150);
  grid.SetItemSpacing(1);
  grid.SetLineSpacing(1);
  grid.SetAutoSizeRange(30);
  grid.SetAutoSizeKind(OxbWrappedLineView::askResizeItemsProportional);
  ImageFileItemView gridPainter;
  gridPainter.SetSkinPrefix(QStringLiteral("Thumbnails"));
  gridPainter.SetLayout(OxbStandardListItemView::lThumbText);
  gridPainter.SetThumbAlignment(OxbStandardListItemView::taThumbTop);
  gridPainter.SetCaptionAlignment(OxbStandardListItemView::taCenter);
  gridPainter.SetThumbSize(-80);

  OxbLineView strip;
  strip.SetItemWidth(70);
  strip.SetItemHeight(70);
  strip.SetItemSpacing(1);
  strip.SetSkinPrefix(QStringLiteral("ThumbnailsLine"));
  ImageFileItemView stripPainter;
  stripPainter.SetSkinPrefix(QStringLiteral("ThumbnailsLine"));
  stripPainter.SetLayout(OxbStandardListItemView::lThumb);
  stripPainter.SetShowSubControls(false);

  // The tuple type is spelled out because the two views differ in class, and an initializer list
  // needs one element type.
  for (auto [container, view, painter] :
       {std::tuple<OxbContainer*, OxbView*, OxbItemView*>{gridContainer, &grid, &gridPainter},
        std::tuple<OxbContainer*, OxbView*, OxbItemView*>{stripContainer, &strip, &stripPainter}}) {
    container->setFocusPolicy(Qt::StrongFocus);
    container->SetView(view);
    container->SetItemView(painter);
    view->SetSkinDataName(QStringLiteral("KaCollections"));
    painter->SetSkinDataName(QStringLiteral("KaCollections"));
    container->SetSkinData(skin.GlobalSkinData);
    container->SetCollection(&photos);
    view->GetSelectedItems()->SetGlobal(true);
  }
  QTextStream out(stdout);
  // The cast is unchecked: it relies on both containers showing the file collection above.
  auto report = [&](const char* what, OxbItem* item) {
    status->setText(QStringLiteral("%1: %2").arg(QLatin1String(what), static_cast<OxbFileItem*>(item)->Caption()));
  };
  gridPainter.OnRotateLeft = [&](QObject*, OxbItem* item) { report("rotate left", item); };
  gridPainter.OnRotateRight = [&](QObject*, OxbItem* item) { report("rotate right", item); };
  gridPainter.OnAutoCorrect = [&](QObject*, OxbItem* item) { report("auto correct", item); };
  auto showFolder = [&] {
    photos.SetDirectory(path->text());
    status->setText(QStringLiteral("%1 pictures").arg(photos.GetCount()));
  };
  QObject::connect(path, &QLineEdit::returnPressed, showFolder);
  // LevelUp moves the collection itself, so the new folder is read back into the line. Setting the
  // text does not emit returnPressed, so the folder is not set a second time.
  QObject::connect(up, &QPushButton::clicked, [&] {
    photos.LevelUp();
    path->setText(photos.Directory());
    status->setText(QStringLiteral("%1 pictures").arg(photos.GetCount()));
  });

  window.resize(1100, 820);
  // The splitter shares its real height in this ratio: 680 of 775 gives the grid about 88 percent.
  splitter->setSizes({680, 95});
  window.show();
  showFolder();

  int result = 0;
  if (parser.isSet("screenshots")) {
    const QDir dir(parser.value("screenshots"));
    QDir().mkpath(dir.path());
    // After 60 seconds the pictures are written with whatever has loaded, and the exit code does
    // not report the timeout.
    QDeadlineTimer deadline(60000);
    while (!ThumbnailsSettled(photos, 30) && !deadline.hasExpired()) {
      // Thumbnails fill in while the views are idle, so events must keep running here. The short
      // sleep stops the loop from spinning when nothing is pending.
      QApplication::processEvents(QEventLoop::AllEvents, 50);
      QThread::msleep(10);
    }
    // Index 1 is the second picture, so at least two are needed.
    if (photos.GetCount() > 1) {
      photos.GetSelectedItems()->Select(1);
      QApplication::processEvents();
    }
    for (auto [name, widget] : {std::pair{"photogrid.png", static_cast<QWidget*>(gridContainer)},
                                std::pair{"photostrip.png", static_cast<QWidget*>(stripContainer)}}) {
      const bool saved = widget->grab().save(dir.filePath(name));
      out << (saved ? "wrote " : "cannot write ") << dir.filePath(name) << "\n";
      // One failure sticks: if the grid fails and the strip is saved, the result stays 1.
      result = saved ? result : 1;
    }
  } else {
    result = app.exec();
  }
  // The views and painters were declared after the window and are destroyed before it, so the
  // containers must let go of them first.
  for (OxbContainer* container : {gridContainer, stripContainer}) {
    container->SetCollection(nullptr);
    container->SetItemView(nullptr);
    container->SetView(nullptr);
  }
  return result;
}
