// vek_screengrab <out.png> [--delay MS]
// Saves the whole screen of the current display into a PNG file, after an optional wait.

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  parser.addPositionalArgument("out", "The PNG file to write.");
  parser.addOption({"delay", "Milliseconds to wait before the grab.", "ms", "0"});
  parser.process(app);
  if (parser.positionalArguments().size() != 1) parser.showHelp(2);
  QThread::msleep(parser.value("delay").toULong());
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) {
    std::fprintf(stderr, "no screen\n");
    return 1;
  }
  const QPixmap shot = screen->grabWindow(0);
  if (shot.isNull() || !shot.save(parser.positionalArguments().first())) {
    std::fprintf(stderr, "could not grab or write the screen\n");
    return 1;
  }
  return 0;
}
