#pragma once

// The main window on the real editor engine with its per-user folder, pictures and program folder in a temporary
// folder. Message boxes are answered from a queue (OK when it is empty) and their texts kept; the editor renders
// at once and its clock is the test's, so every write is an undo step of its own.

#include "EditingFormHost.h"
#include "dialogs/TFormMessageDlg.h"
#include "editing/ImageViewer.h"
#include "externals/imaging/core/ImageEditorEngine.h"
#include "externals/imaging/widgets/ImageEditorWidget.h"
#include "mainwindow/TViewEditForm.h"
#include "platform/RegistryStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <deque>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

struct SavingFormHost {
  static constexpr int kBrightness = 14;

  explicit SavingFormHost(const std::function<void(const QString& programFolder)>& prepareProgram = {}) {
    pictures = folder.path() + QStringLiteral("/pictures/");
    QDir().mkpath(pictures);
    if (prepareProgram) prepareProgram(folder.path() + QLatin1Char('/'));
    Start();
  }

  // Builds and shows the window on the host's folders, as a start of the program does.
  void Start() {
    timers.clear();
    TViewEditForm::Seams seams;
    seams.DataFolder = folder.path() + QStringLiteral("/data");
    seams.ProgramFolder = folder.path();
    seams.PicturesFolder = pictures;
    seams.TempFolder = folder.path();  // a second run's store and the leftovers a start removes stay in the test's
    seams.Arguments = {QStringLiteral("kandra")};
    seams.Timers = [this](QObject*) {
      auto timer = std::make_unique<ManualFormTimer>();
      timers.push_back(timer.get());
      return timer;
    };
    form = std::make_unique<TViewEditForm>(nullptr, seams);
    form->resize(1200, 900);
    form->show();
    control = qobject_cast<vek::editor::ImageEditorWidget*>(form->frameImageViewer->ieMainImageControl);
    engine = qobject_cast<vek::editor::ImageEditorEngine*>(form->frameImageViewer->ieMainImage);
    if (control) control->SetSynchronousRendering(true);
    if (engine) engine->SetClock([this] { return now; });
    form->FPhotoNumberSource = [this] { return nextNumber++ % 32768; };
  }

  // Ends the window as a crash or a kill ends the program: nothing of the way out runs, so the store stays as the
  // run left it, and the lock on it goes as the process would. Then the next start, on the same folders.
  void CrashAndRestart() {
    const QString store = form->FChangedPhotosDir;
    const QString kept = folder.path() + QStringLiteral("/store-of-the-crash");
    QDir().mkpath(kept);
    for (const QString& name : QDir(store).entryList(QDir::Files))
      QFile::copy(store + name, kept + QLatin1Char('/') + name);
    form.reset();
    QDir(store).removeRecursively();
    QDir().rename(kept, store);
    Start();
  }

  // The scheduled write of the open picture's latest edits.
  ManualFormTimer& SnapshotTimer() const { return *static_cast<ManualFormTimer*>(form->tmEditsSnapshot.get()); }

  ~SavingFormHost() {
    // The window asks nothing more on the way out.
    form->FChangedPhotos.Clear();
    form.reset();
  }

  // A picture with something in every part, so every edit shows; PNG pictures carry an "Author" text.
  QString Picture(const QString& name, int width = 64, int height = 48) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(40 + 120 * x / width, 60 + 100 * y / height, 90));
    image.setText(QStringLiteral("Author"), QStringLiteral("A. Keeper"));
    const QString path = pictures + name;
    image.save(path);
    return path;
  }

  void Flush() {
    if (control) control->FlushRendering();
    QCoreApplication::processEvents();
    if (control) control->FlushRendering();
  }

  void Open(const QString& path) {
    form->OpenImage(path);
    Flush();
  }

  // One adjustment step on the open picture.
  void Brighten(int value = 60) {
    now += 5000;
    form->frameImageViewer->SetCommandParameter(QVariant(qint32(value)), kBrightness, 0);
    Flush();
  }

  // The files of the stored photos, without the store's list of them.
  QStringList StoreFolderFiles() const {
    QStringList files = QDir(form->FChangedPhotosDir).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    files.removeOne(ChangedPhotosManifest::FileName());
    return files;
  }

  // Answers the message boxes from the queue, keeping their texts.
  ScopedMessageDlgAnswerer answerer{[this](TFormMessageDlg& box) {
    questions << box.MessageText();
    if (answers.empty()) return int(mrOk);
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }};

  QTemporaryDir folder;
  // The window writes to the registry at its first show: into the test's folder, never the user's.
  struct RegistryFolder {
    explicit RegistryFolder(const QString& path) : previous(RegistryStore::Folder()) { RegistryStore::SetFolder(path); }
    ~RegistryFolder() { RegistryStore::SetFolder(previous); }
    QString previous;
  } registry{folder.path() + QStringLiteral("/registry")};
  QString pictures;
  std::vector<ManualFormTimer*> timers;
  std::unique_ptr<TViewEditForm> form;
  vek::editor::ImageEditorWidget* control = nullptr;
  vek::editor::ImageEditorEngine* engine = nullptr;
  qint64 now = 1'000'000;
  int nextNumber = 100;
  QStringList questions;
  std::deque<int> answers;
};
