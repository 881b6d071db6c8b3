// How long the real program takes from its process start until the main window has painted the last picture
// fitted, against the engine's own open of the same 24-megapixel JPEG in a process of its own.
//
// Usage (needs a display; tools/time-mainwindow-start.sh runs it under a virtual one):
//   vek_starttiming [--runs N]
// The launcher writes the picture and a last view naming it into a scratch home folder, then starts itself N
// times as the program (the same start-up as the real one, with a probe that notes the first paint of the
// editor with the picture and ends the process at once) and N times as a bare engine opening the picture. The
// launch instant travels in the environment as a monotonic clock reading, so a child's figures count from its
// own fork and exec. Medians are printed with the machine's load beside them.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <unistd.h>

#include "app/ApplicationForms.h"
#include "app/AutoCreateTable.h"
#include "app/StartUp.h"
#include "editing/ImageViewer.h"
#include "externals/imaging/core/ImageEditorEngine.h"
#include "imaging/ImagingBenchFixtures.h"
#include "mainwindow/ApplicationSettings.h"
#include "mainwindow/TViewEditForm.h"

namespace {

const char* const kLaunchVariable = "VEK_TIMING_LAUNCH_NS";

double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Milliseconds since the launcher started this process.
double SinceLaunch() { return NowMs() - qEnvironmentVariable(kLaunchVariable).toDouble() / 1e6; }

void Report(const char* key, double value) { std::printf("%s=%.1f\n", key, value); }

// CPU time of the calling thread: beside the wall times, which swing with what else the machine runs.
double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Watches the program's deliveries: the first paint of the main window, and the first paint of the editor
// once a picture is loaded, which ends the process.
class FirstPictureProbe : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    auto* form = qobject_cast<TViewEditForm*>(watched);
    if (form && !m_formPainted) {
      m_formPainted = true;
      Report("form_first_paint_ms", SinceLaunch());
    }
    TViewEditForm* window = Window();
    if (!window || !window->frameImageViewer || watched != window->frameImageViewer->ieMainImageControl)
      return false;
    TImageViewer* viewer = window->frameImageViewer;
    if (!viewer->IsImageLoaded()) return false;
    // The paint itself belongs to the figure: deliver it, then stop the clock.
    static_cast<QObject*>(watched)->event(event);
    Report("window_picture_painted_ms", SinceLaunch());
    Report("window_main_thread_cpu_ms", ThreadCpuMs());
    Report("zoom_is_fit", viewer->GetZoom() == ApplicationSettings::kFitZoom ? 1 : 0);
    std::fflush(stdout);
    _exit(0);
  }

 private:
  static TViewEditForm* Window() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* form = qobject_cast<TViewEditForm*>(widget)) return form;
    return nullptr;
  }
  bool m_formPainted = false;
};

bool g_probe = false;

void InstallProbe() {
  if (!g_probe) return;
  Report("application_made_ms", SinceLaunch());
  qApp->installEventFilter(new FirstPictureProbe);
  // A start that never shows the picture must not hang the launcher.
  QTimer::singleShot(30000, [] { _exit(3); });
}
Q_COREAPP_STARTUP_FUNCTION(InstallProbe)

int RunProgram(char* program) {
  Report("main_entered_ms", SinceLaunch());
  g_probe = true;
  char* argv[] = {program, nullptr};
  AutoCreateTable table;
  RegisterApplicationForms(table);
  return StartUp::WinMain(1, argv, table);
}

int RunEngine(int argc, char** argv, const QString& picture) {
  Report("engine_main_entered_ms", SinceLaunch());
  QApplication app(argc, argv);
  vek::editor::ImageEditorEngine engine;
  engine.SetPreviewLimit(QSize(1920, 1080));
  const double t0 = NowMs();
  engine.Open(picture);
  const double first = NowMs();
  const double firstSinceLaunch = SinceLaunch();
  if (engine.PreviewImage().isNull()) return 2;
  while (engine.IsLoading()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  engine.FlushRendering();
  Report("engine_first_pixels_ms", first - t0);
  Report("engine_whole_picture_ms", NowMs() - t0);
  Report("engine_process_to_first_pixels_ms", firstSinceLaunch);
  return 0;
}

struct Scratch {
  explicit Scratch(const QTemporaryDir& dir) : home(dir.filePath(QStringLiteral("home"))) {
    QDir().mkpath(home + QStringLiteral("/Pictures"));
    QDir().mkpath(Data());
    QDir().mkpath(Runtime());
    QFile::setPermissions(Runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  QString Data() const { return home + QStringLiteral("/.local/share/MORVANE/VEKKandra"); }
  QString Runtime() const { return home + QStringLiteral("/runtime"); }
  QProcessEnvironment Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Runtime());
    return env;
  }
  QString home;
};

// One child run; its "key=value" lines, or nothing when it failed.
std::map<std::string, double> RunChild(const Scratch& scratch, const QStringList& arguments) {
  QProcess child;
  QProcessEnvironment env = scratch.Environment();
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  const qint64 launch = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
  env.insert(QLatin1String(kLaunchVariable), QString::number(launch));
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(), arguments);
  if (!child.waitForFinished(60000) || child.exitCode() != 0) return {};
  std::map<std::string, double> values;
  for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
    const int eq = line.indexOf('=');
    if (eq > 0) values[line.left(eq).toStdString()] = line.mid(eq + 1).toDouble();
  }
  return values;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Load() {
  double load[1] = {0};
  return getloadavg(load, 1) == 1 ? load[0] : 0;
}

int Launch(int runs) {
  QTemporaryDir dir;
  Scratch scratch(dir);
  QTemporaryDir pictures(scratch.home + QStringLiteral("/Pictures/XXXXXX"));
  const QString picture = bench::WriteJpeg(pictures, QStringLiteral("last.jpg"), 11);
  ApplicationSettings last;
  last.SetPath(picture);
  const QString settings = scratch.Data() + QStringLiteral("/Settings.xml");

  std::map<std::string, std::vector<double>> figures;
  const double loadBefore = Load();
  for (int run = 0; run <= runs; ++run) {  // run 0 warms the file cache and is not counted
    last.Save(settings);  // the program writes its own last view when it closes; this one never closes
    auto window = RunChild(scratch, {QStringLiteral("--program")});
    auto engine = RunChild(scratch, {QStringLiteral("--engine"), picture});
    if (window.empty() || engine.empty()) {
      std::fprintf(stderr, "run %d failed (window %zu values, engine %zu values)\n", run, window.size(),
                   engine.size());
      return 1;
    }
    if (run == 0) continue;
    for (const auto& [key, value] : window) figures[key].push_back(value);
    for (const auto& [key, value] : engine) figures[key].push_back(value);
  }
  std::printf("medians of %d runs, 24 MP JPEG (%dx%d), load average %.1f before and %.1f after\n", runs,
              bench::kWidth, bench::kHeight, loadBefore, Load());
  for (const auto& [key, values] : figures) std::printf("  %-36s %8.1f\n", key.c_str(), Median(values));
  const double added = Median(figures["window_picture_painted_ms"]) - Median(figures["engine_first_pixels_ms"]);
  std::printf("  %-36s %8.1f   (goal <= 300)\n", "window_adds_ms", added);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  if (mode == QLatin1String("--program")) return RunProgram(argv[0]);
  if (mode == QLatin1String("--engine") && argc > 2) return RunEngine(argc, argv, QString::fromLocal8Bit(argv[2]));
  int runs = 5;
  if (mode == QLatin1String("--runs") && argc > 2) runs = std::max(1, std::atoi(argv[2]));
  QCoreApplication app(argc, argv);
  return Launch(runs);
}
