// vek_timelinegallery [--screenshots <folder>]
// A group with two track rows holding clips with fades and envelopes of every kind, and two markers, drawn from
// the built-in skin. Drag clip edges, fade handles, envelope points and segments; Ctrl-click a curve to add a
// point. With --screenshots it writes "timeline-skin.png" and "timeline-default.png" into the folder and quits.

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>

#include "TimelinePage.h"
#include "controls/TSkinData.h"
#include "platform/skin/TspSkinControl.h"

namespace {

QWidget* MakeWindow(TspSkinData* skin) {
  const GalleryPages::Page page = GalleryPages::TimelinePage();
  auto* window = new QWidget;
  window->setWindowTitle(page.Title);
  page.Build(window);
  TspSkinnable::SetSkinDataOfTree(window, skin);
  window->resize(760, 240);
  return window;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  parser.addOption({"screenshots", "Write the page into a folder and quit.", "folder"});
  parser.process(app);

  TSkinData skin;
  if (parser.isSet("screenshots")) {
    const QDir dir(parser.value("screenshots"));
    QDir().mkpath(dir.path());
    bool ok = true;
    for (const auto& [suffix, data] : {std::pair{QStringLiteral("skin"), skin.GlobalSkinData},
                                       std::pair{QStringLiteral("default"), static_cast<TspSkinData*>(nullptr)}}) {
      std::unique_ptr<QWidget> window(MakeWindow(data));
      window->show();
      QApplication::processEvents();
      const QString file = dir.filePath(QStringLiteral("timeline-%1.png").arg(suffix));
      if (!window->grab().save(file)) {
        QTextStream(stderr) << "cannot write " << file << "\n";
        ok = false;
      }
    }
    return ok ? 0 : 1;
  }
  std::unique_ptr<QWidget> window(MakeWindow(skin.GlobalSkinData));
  window->show();
  return app.exec();
}
