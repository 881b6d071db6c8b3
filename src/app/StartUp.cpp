#include "app/StartUp.h"

#include "app/AutoCreateTable.h"
#include "app/DeferredIconStyle.h"
#include "app/FontDatabaseWarmup.h"
#include "app/IViewEditForm.h"
#include "app/PluginPreloader.h"
#include "app/TApplication.h"
#include "mainwindow/CommandLine.h"
#include "platform/instance/HandoffChannel.h"
#include "platform/instance/InstanceLock.h"
#include "platform/QuitSignals.h"
#include "platform/i18n/SystemQtTranslations.h"
#include "controls/skindata/ControlSkinDataTypes.h"
#include "platform/skin/StoredSkinPrefetch.h"
#include "platform/skin/TspSkinDataTypeTable.h"
#include "platform/skin/TspCompressedStoredSkin.h"
#include "shell/TVEKExceptionModule.h"

#include <QDir>
#include <QLibraryInfo>
#include <QWidget>

#include <exception>

CopyData StartUp::HandoffRecord(const QStringList& arguments, const QString& workingFolder) {
  QString text = CommandLine::LocalPath(arguments.value(1));
  if (!text.isEmpty() && text != QLatin1String("-f"))
    text = QDir::cleanPath(QDir(workingFolder).absoluteFilePath(text));
  CopyData record;
  record.lpData = text.toUtf8();
  record.lpData.append('\0');
  return record;
}

int StartUp::HandOff(int argc, char** argv) {
  // The socket needs no GUI; the application object of a first start is never made here.
  QCoreApplication core(argc, argv);
  HandoffChannel::SendCopyData(QLatin1String(IViewEditForm::kWindowClass),
                               HandoffRecord(QCoreApplication::arguments(), QDir::currentPath()));
  return 0;
}

int StartUp::WinMain(int argc, char** argv, const AutoCreateTable& table) {
  InstanceLock lock{QString::fromLatin1(kInstanceName)};
  const InstanceLock::Result instance = lock.TryAcquire();
  if (instance == InstanceLock::Result::HeldByOther) return HandOff(argc, argv);

  RegisterControlSkinDataTypes();
  StoredSkinPrefetch::Start(TspCompressedStoredSkin::BuiltInData(), &TspSkinDataTypeTable::Global());
  // The menu bar is drawn in the window with the skin; a desktop's global menu would take it out of the skinned
  // frame. Asking for one also costs the start a round to the session bus.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  TApplication application(argc, argv);
  // Being told to end (the session ending, kill) closes the main form as its close box does, so unsaved pictures
  // are asked about and the settings are written instead of going down with the process. A request that comes
  // while the forms are made waits in the loop for the shown main form.
  const QuitSignals quitSignals([&application](int) {
    if (QWidget* mainForm = application.Forms().MainForm()) mainForm->close();
  });
  QApplication::setStyle(new DeferredIconStyle);
  // Made after the application object, whose own plugin loads would otherwise wait for the loader behind these.
  const PluginPreloader preloader{{QLibraryInfo::path(QLibraryInfo::PluginsPath)}};
  const FontDatabaseWarmup fonts;
  // Before the forms: the program's own translator, installed with them, then still answers first.
  const SystemQtTranslations systemDialogTexts;
  if (instance == InstanceLock::Result::Error)
    qWarning("No private runtime folder: this start neither keeps to one instance nor hears later starts.");
  try {
    table.CreateAll(application.Forms());
    HandoffReceiver receiver;
    auto* mainForm = dynamic_cast<IViewEditForm*>(application.Forms().MainForm());
    if (VEKExceptionModule && application.Forms().MainForm())
      VEKExceptionModule->SetApplicationWindow(static_cast<qint64>(application.Forms().MainForm()->winId()));
    if (mainForm && lock.IsHeld())
      receiver.Listen(QLatin1String(IViewEditForm::kWindowClass),
                      [mainForm](const CopyData& data) { mainForm->WMCopyData(data); });
    return application.Run();
  } catch (const std::exception& error) {
    TApplication::ShowException(QString::fromLocal8Bit(error.what()));
  } catch (...) {
    TApplication::ShowException(QString());
  }
  return 1;
}
