// vek_gallery [--screenshots <folder>] [--skin <skin.ini>]
// Shows every skinned widget of the skin pack, page by page, drawn from the built-in skin (or the skin file
// given), with a switch to the plain default look. With --screenshots it writes, for every page and for the
// popups, one picture drawn from the skin ("<page>-skin.png") and one in the default look ("<page>-default.png")
// into the folder, and quits.

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>
#include <QVBoxLayout>

#include "GalleryDialogs.h"
#include "GalleryPages.h"
#include "platform/skin/TspCompressedStoredSkin.h"
#include "platform/skin/TspDynamicSkinForm.h"
#include "platform/skin/TspSkinCheckRadioBox.h"
#include "platform/skin/TspSkinData.h"
#include "platform/skin/TspSkinPageControl.h"

namespace {

// The window has no parent, so the caller has to delete it. A null skin stands for the default
// look, and formOut may be null when the caller will not switch the skin later.
QWidget* MakeWindow(const QString& title, TspSkinData* skin, TspDynamicSkinForm** formOut) {
  auto* window = new QWidget;
  window->setWindowTitle(title);
  auto* form = new TspDynamicSkinForm(window);
  form->SetSkinData(skin);
  if (formOut) *formOut = form;
  return window;
}

// grab() renders the widget and its children into a pixmap, and save() takes the picture format
// from the file's suffix. A failure is reported and returned, not fatal.
bool SaveGrab(QWidget* window, const QString& file, QTextStream& out) {
  const bool saved = window->grab().save(file);
  out << (saved ? "wrote " : "cannot write ") << file << "\n";
  return saved;
}

// The result is the process exit code: 0 only when every picture was saved, 1 when the folder
// cannot be made or at least one save failed.
int Screenshots(const QString& folder, TspSkinData* skin, QTextStream& out) {
  if (!QDir().mkpath(folder)) {
    out << "cannot make " << folder << "\n";
    return 1;
  }
  const QDir dir(folder);
  bool ok = true;
  // The cast gives both pairs the same type, which the braced list needs; with a bare nullptr the
  // loop would not compile.
  for (const auto& [suffix, data] : {std::pair{QStringLiteral("skin"), skin}, std::pair{QStringLiteral("default"), static_cast<TspSkinData*>(nullptr)}}) {
    for (const GalleryPages::Page& page : GalleryPages::All()) {
      QWidget* window = MakeWindow(page.Title, data, nullptr);
      auto* layout = new QVBoxLayout(window);
      auto* content = new QWidget(window);
      page.Build(content);
      layout->addWidget(content);
      // Has to follow Build, since a walk over the tree can only reach widgets that already exist.
      TspSkinnable::SetSkinDataOfTree(window, data);
      // The larger value wins in each direction: a hint of 600 x 900 becomes 760 x 900.
      window->resize(window->sizeHint().expandedTo(QSize(760, 420)));
      window->show();
      // No event loop runs in this mode, so the pending show, layout and paint events are
      // delivered here before the grab.
      QApplication::processEvents();
      // SaveGrab stands left of && so that it still runs after an earlier failure; the other way
      // round, the first failure would skip the remaining pictures.
      ok = SaveGrab(window, dir.filePath(page.Name + QLatin1Char('-') + suffix + QStringLiteral(".png")), out) && ok;
      delete window;
    }
    GalleryPages::ShowPopups(data, [&](const QString& name, QWidget* popup) {
      ok = SaveGrab(popup, dir.filePath(name + QLatin1Char('-') + suffix + QStringLiteral(".png")), out) && ok;
    });
    GalleryDialogs::ShowAll(data != nullptr, [&](const QString& name, QWidget* dialog) {
      ok = SaveGrab(dialog, dir.filePath(name + QLatin1Char('-') + suffix + QStringLiteral(".png")), out) && ok;
    });
  }
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  QCommandLineOption shots(QStringLiteral("screenshots"), QStringLiteral("Write a picture of every page into folder."),
                           QStringLiteral("folder"));
  QCommandLineOption skinFile(QStringLiteral("skin"), QStringLiteral("Show this skin (an ini file) instead of the built-in one."),
                              QStringLiteral("file"));
  parser.addOption(shots);
  parser.addOption(skinFile);
  // process() itself ends the program for --help and for unknown options, so the code below sees
  // only valid ones.
  parser.process(app);

  QTextStream out(stdout);
  TspCompressedStoredSkin stored;
  TspSkinData skin;
  // The && belongs to the last branch alone: without --skin, the stored skin must load before the
  // skin data is filled from it.
  const bool loaded = parser.isSet(skinFile) ? skin.LoadFromFile(parser.value(skinFile))
                                             : stored.LoadBuiltIn() && skin.LoadFromCompressedStoredSkin(stored);
  if (!loaded) out << "the skin cannot be read; showing the default look only\n";
  if (parser.isSet(shots)) return Screenshots(parser.value(shots), &skin, out);

  TspDynamicSkinForm* form = nullptr;
  QWidget* window = MakeWindow(QStringLiteral("Skinned widgets"), &skin, &form);
  auto* layout = new QVBoxLayout(window);
  auto* useSkin = new TspSkinCheckRadioBox(window);
  useSkin->SetCaption(QStringLiteral("Draw from the skin"));
  // Set before OnClick is assigned, so the handler below cannot run while the window is still half
  // built.
  useSkin->SetChecked(true);
  layout->addWidget(useSkin);
  auto* pages = new TspSkinPageControl(window);
  for (const GalleryPages::Page& page : GalleryPages::All()) page.Build(pages->AddPage(page.Title));
  GalleryDialogs::BuildPage(pages->AddPage(QStringLiteral("Dialogs")));
  layout->addWidget(pages);
  // The captures refer to locals of main, which stay alive because app.exec() runs inside it.
  useSkin->OnClick = [&](QObject*) {
    TspSkinData* data = useSkin->Checked() ? &skin : nullptr;
    form->SetSkinData(data);
    TspSkinnable::SetSkinDataOfTree(window, data);
  };
  // Applied once all pages are built, so the widgets on them are in the tree.
  TspSkinnable::SetSkinDataOfTree(window, &skin);
  window->resize(820, 600);
  window->show();
  const int result = app.exec();
  // Deleted by hand while the application object and the skin, both locals of main, still exist.
  delete window;
  return result;
}
