// vek_timelinegallery [--screenshots <folder>] [--rows]
// The whole timeline: a ruler with markers and areas over a dozen rows in groups holding a few hundred clips, drawn
// from the built-in skin; drag clips, rows, the cursor and markers, zoom by dragging on the ruler. With --rows, a
// group with two track rows holding clips with fades and envelopes of every kind, and two markers: drag clip edges,
// fade handles, envelope points and segments; Ctrl-click a curve to add a point. With --screenshots it writes every
// page ("timeline", "timeline-full", "timeline-canvas" and "timeline-ruler"), each as "<page>-skin.png" and
// "<page>-default.png", into the folder and quits.

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>

#include "CanvasPage.h"
#include "FullTimelinePage.h"
#include "TimelinePage.h"
#include "controls/TSkinData.h"
#include "platform/skin/TspSkinControl.h"

namespace {

QWidget* MakeWindow(const GalleryPages::Page& page, TspSkinData* skin, QSize size) {
  auto* window = new QWidget;
  window->setWindowTitle(page.Title);
  page.Build(window);
  TspSkinnable::SetSkinDataOfTree(window, skin);
  window->resize(size);
  return window;
}

const QSize kRowsSize(760, 240);
const QSize kFullSize(1000, 560);
const QSize kCanvasSize(1000, 520);
const QSize kRulerSize(900, 130);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  parser.addOption({"screenshots", "Write the pages into a folder and quit.", "folder"});
  parser.addOption({"rows", "Show the rows page instead of the whole timeline."});
  parser.process(app);

  TSkinData skin;
  if (parser.isSet("screenshots")) {
    const QDir dir(parser.value("screenshots"));
    QDir().mkpath(dir.path());
    bool ok = true;
    const struct {
      QString prefix;
      GalleryPages::Page page;
      QSize size;
    } pages[] = {{QStringLiteral("timeline"), GalleryPages::TimelinePage(), kRowsSize},
                 {QStringLiteral("timeline-full"), GalleryPages::FullTimelinePage(), kFullSize},
                 {QStringLiteral("timeline-canvas"), GalleryPages::CanvasPage(), kCanvasSize},
                 {QStringLiteral("timeline-ruler"), GalleryPages::RulerPage(), kRulerSize}};
    for (const auto& shown : pages)
      for (const auto& [suffix, data] : {std::pair{QStringLiteral("skin"), skin.GlobalSkinData},
                                         std::pair{QStringLiteral("default"), static_cast<TspSkinData*>(nullptr)}}) {
        std::unique_ptr<QWidget> window(MakeWindow(shown.page, data, shown.size));
        window->show();
        QApplication::processEvents();
        const QString file = dir.filePath(QStringLiteral("%1-%2.png").arg(shown.prefix, suffix));
        if (!window->grab().save(file)) {
          QTextStream(stderr) << "cannot write " << file << "\n";
          ok = false;
        }
      }
    return ok ? 0 : 1;
  }
  const bool rows = parser.isSet("rows");
  std::unique_ptr<QWidget> window(MakeWindow(rows ? GalleryPages::TimelinePage() : GalleryPages::FullTimelinePage(),
                                             skin.GlobalSkinData, rows ? kRowsSize : kFullSize));
  window->show();
  return app.exec();
}
