/*
 * Hosts a TViewEditForm for tests: the constructor prepares the temporary folders and the seams,
 * Create builds and shows the form from them, and the helpers drive it. Calling Create again
 * replaces the form but keeps the folders and the registry, which lets a test act out a restart.
 * With show set to false a test can add pictures or change the seams before its own call to
 * Create. Helpers that read or drive the window use form unchecked, so they need Create first.
 */
#pragma once

// The main window on the real editor engine, with its per-user folder, program folder, pictures and registry in a
// temporary folder. Timers fire when the test says so; message boxes are answered OK and their texts kept.

#include "ManualFormTimer.h"
#include "controls/folderbrowser/TspJIXFileViewer.h"
#include "dialogs/TFormMessageDlg.h"
#include "editing/ImageViewer.h"
#include "externals/imaging/widgets/ImageEditorWidget.h"
#include "itemviews/OxbSelectedItems.h"
#include "itemviews/layouts/OxbFileItem.h"
#include "itemviews/layouts/OxbPhotoFileCollection.h"
#include "mainwindow/TViewEditForm.h"
#include "platform/RegistryStore.h"
#include "platform/skin/TspSkinData.h"

#include <QCoreApplication>
#include <QDir>
#include <QDeadlineTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <memory>
#include <ostream>
#include <vector>

// GoogleTest finds this overload by argument type, so a failed comparison shows the text itself
// and not a list of characters.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// Points RegistryStore at another folder for the lifetime of the object. The old folder is read in
// the initializer list, before the body sets the new one; read later, the new folder would be put
// back at the end.
class ScopedRegistryFolder {
 public:
  explicit ScopedRegistryFolder(const QString& folder) : m_previous(RegistryStore::Folder()) {
    RegistryStore::SetFolder(folder);
  }
  ~ScopedRegistryFolder() { RegistryStore::SetFolder(m_previous); }

 private:
  QString m_previous;
};

struct WindowFormHost {
  explicit WindowFormHost(QStringList arguments = {}, bool show = true) {
    // Ends in a slash because Picture and the tests append the file name directly.
    pictures = folder.path() + QStringLiteral("/pictures/");
    QDir().mkpath(pictures);
    myPictures = folder.path() + QStringLiteral("/MyPictures");
    QDir().mkpath(myPictures);
    seams.DataFolder = folder.path() + QStringLiteral("/data");
    seams.ProgramFolder = folder.path();
    seams.PicturesFolder = myPictures;
    // The program name takes the first place, as in QCoreApplication::arguments(), and the test's
    // own arguments follow.
    seams.Arguments = QStringList{QStringLiteral("VEKKandra")} + arguments;
    // The window owns each timer it asks for; the host keeps plain pointers in order of creation,
    // valid only while the window keeps the timers.
    seams.Timers = [this](QObject*) {
      auto timer = std::make_unique<ManualFormTimer>();
      timers.push_back(timer.get());
      return timer;
    };
    // No dialog opens: the folder it would have shown is noted and dialogAnswer is returned, read
    // at the moment of the call, so a test can set it after Create.
    seams.OpenFileDialog = [this](QWidget*, const QString& folderShown, const QString&) {
      dialogFolders << folderShown;
      return dialogAnswer;
    };
    if (show) Create();
  }

  void Create() {
    if (form) form->FAskAboutChanges = false;
    // The old form is destroyed first. With the assignment alone, the new form would be built
    // while the old one still existed.
    form.reset();
    form = std::make_unique<TViewEditForm>(nullptr, seams);
    form->resize(1200, 900);
    // Fetched again for each form, because the previous widget went with its window. It is null if
    // the control is of another class, which is why Flush checks it.
    control = qobject_cast<vek::editor::ImageEditorWidget*>(form->frameImageViewer->ieMainImageControl);
    if (control) control->SetSynchronousRendering(true);
    form->show();
    Flush();
  }

  ~WindowFormHost() {
    if (form) form->FAskAboutChanges = false;
    form.reset();
  }

  QString Picture(const QString& name, int width = 48, int height = 32, QRgb colour = qRgb(120, 90, 60)) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = pictures + name;
    image.save(path);
    return path;
  }

  // Flushes on both sides of the event loop, since handlers run by processEvents may ask for more
  // rendering.
  void Flush() {
    if (control) control->FlushRendering();
    QCoreApplication::processEvents();
    if (control) control->FlushRendering();
  }

  // The picture-change timer; the first timer the window makes.
  ManualFormTimer& ChangeTimer() const { return *timers.front(); }

  // Waits until the condition holds. The bound is far beyond any wait of a loaded machine: it only ends a hang.
  template <typename Condition>
  bool WaitFor(Condition condition, int milliseconds = 30000) {
    const QDeadlineTimer hang(milliseconds);
    // A condition that already holds returns at once. It is evaluated again after the loop, so one
    // that comes true right at the deadline still counts; it must therefore bear repeated calls
    // without side effects.
    while (!condition() && !hang.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      QThread::msleep(5);
    }
    return condition();
  }

  // Chooses the pictures folder in the folder tree and waits until the thumbnails list every file.
  bool LoadFolder(int expected) {
    form->fvFolders->SetPath(pictures);
    // Both paths are cleaned because pictures ends in a slash, and the count must match exactly,
    // not just be reached.
    return WaitFor([&] {
      return QDir::cleanPath(form->MainFileCollection->Directory()) == QDir::cleanPath(pictures) &&
             form->MainFileCollection->GetCount() == expected;
    });
  }
  bool TreeShows(const QString& folder) {
    return WaitFor([&] { return QDir::cleanPath(form->fvFolders->Path()) == QDir::cleanPath(folder); });
  }

  int IndexOfName(const QString& name) const { return form->MainFileCollection->IndexOf(name); }
  // Gives an empty string when there is no item or it is not an OxbFileItem.
  QString PathAt(int index) const {
    auto* item = dynamic_cast<OxbFileItem*>(form->MainFileCollection->GetItem(index));
    return item ? item->GetFileName(true) : QString();
  }
  void Select(int index) {
    OxbSelectedItems* selection = form->MainFileCollection->GetSelectedItems();
    selection->Clear();
    selection->Select(index);
  }
  QString OpenPicture() const { return form->frameImageViewer->GetFileName(); }

  // Members are built from the top down and destroyed from the bottom up. folder comes first
  // because registry reads its path, and so it is removed only after the previous registry folder
  // is back in place.
  QTemporaryDir folder;
  ScopedRegistryFolder registry{folder.path() + QStringLiteral("/registry")};
  QString pictures;
  QString myPictures;
  TViewEditForm::Seams seams;
  std::vector<ManualFormTimer*> timers;
  std::unique_ptr<TViewEditForm> form;
  vek::editor::ImageEditorWidget* control = nullptr;
  QStringList dialogFolders;
  QString dialogAnswer;
  QStringList messages;
  ScopedMessageDlgAnswerer answerer{[this](TFormMessageDlg& box) {
    messages << box.MessageText();
    return int(mrOk);
  }};
};
