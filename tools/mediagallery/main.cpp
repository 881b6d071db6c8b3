// vek_mediagallery [--screenshots <folder>]
// Every media control on a page of its own with switches for its options and a log of its events, drawn from the
// built-in skin. With --screenshots it writes "media-<page>-skin.png" and "media-<page>-default.png" into the
// folder and quits; the colour schemes are then kept in a registry folder of their own that goes with the run.

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVBoxLayout>
#include <memory>

#include "MediaPages.h"
#include "controls/TSkinData.h"
#include "platform/NotifyHooks.h"
#include "platform/RegistryStore.h"
#include "platform/skin/TspSkinComboBox.h"
#include "platform/skin/TspSkinPanel.h"

namespace {

QWidget* MakePage(const MediaPages::Page& page, QWidget* parent) {
  auto* panel = new TspSkinPanel(parent);
  page.Build(panel);
  return panel;
}

QWidget* MakeWindow(TspSkinData* skin) {
  auto* window = new TspSkinPanel;
  window->setWindowTitle(QStringLiteral("Media controls"));
  auto* layout = new QVBoxLayout(window);
  auto* chooser = new TspSkinComboBox(window);
  auto* pages = new QStackedWidget(window);
  for (const MediaPages::Page& page : MediaPages::All()) {
    chooser->AddItem(page.Title);
    pages->addWidget(MakePage(page, pages));
  }
  chooser->SetItemIndex(0);
  chooser->OnChange = [=](QObject*) { pages->setCurrentIndex(chooser->ItemIndex()); };
  layout->addWidget(chooser);
  layout->addWidget(pages);
  TspSkinnable::SetSkinDataOfTree(window, skin);
  window->resize(780, 460);
  return window;
}

bool WriteScreenshots(const QDir& dir, TSkinData& skin) {
  bool ok = true;
  for (const auto& [suffix, data] : {std::pair{QStringLiteral("skin"), skin.GlobalSkinData},
                                     std::pair{QStringLiteral("default"), static_cast<TspSkinData*>(nullptr)}}) {
    for (const MediaPages::Page& page : MediaPages::All()) {
      std::unique_ptr<QWidget> window(MakePage(page, nullptr));
      window->setWindowTitle(page.Title);
      TspSkinnable::SetSkinDataOfTree(window.get(), data);
      window->resize(780, 420);
      window->show();
      QApplication::processEvents();
      const QString file = dir.filePath(QStringLiteral("media-%1-%2.png").arg(page.Name, suffix));
      if (!window->grab().save(file)) {
        QTextStream(stderr) << "cannot write " << file << "\n";
        ok = false;
      }
    }
  }
  return ok;
}

// Runs the process-wide event hooks around every delivery, as the program's application object does, so the
// message observer's page reports.
class GalleryApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    return NotifyHooks::Notify(receiver, event, [&] { return QApplication::notify(receiver, event); });
  }
};

}  // namespace

int main(int argc, char** argv) {
  GalleryApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  parser.addOption({"screenshots", "Write every page into a folder and quit.", "folder"});
  parser.process(app);

  TSkinData skin;
  if (parser.isSet("screenshots")) {
    const QDir dir(parser.value("screenshots"));
    QDir().mkpath(dir.path());
    QTemporaryDir registry;
    RegistryStore::SetFolder(registry.path());
    return WriteScreenshots(dir, skin) ? 0 : 1;
  }
  std::unique_ptr<QWidget> window(MakeWindow(skin.GlobalSkinData));
  window->show();
  return app.exec();
}
