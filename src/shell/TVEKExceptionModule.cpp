/*
 * Prepares a crash report while the program is healthy and carries it out when the interceptor
 * calls. Prepare turns the settings into fixed buffers in g_plan and installs Sink, which hands a
 * crash to the module's handler. The handler writes the enabled files, joins the prepared XML
 * pieces into g_paramsText, starts the reporter, waits for it and then does the chosen final
 * action. The handler reads its options and final action from the plan, so a changed setting takes
 * effect there after another Prepare.
 */
#include "shell/TVEKExceptionModule.h"

#include "platform/crash/CrashInterceptor.h"
#include "platform/crash/CrashProcess.h"
#include "platform/crash/CrashScreenshot.h"
#include "platform/crash/CrashWriters.h"
#include "platform/crash/FixedText.h"
#include "platform/crash/PrivateFiles.h"
#include "shell/VEKRegistry.h"
#include "shell/VEKShell.h"
#include "shell/VEKStrings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>

#include <climits>
#include <cstring>
#include <unistd.h>

TVEKExceptionModule* VEKExceptionModule = nullptr;

namespace {

constexpr int kAttachmentCount = 4;
// The suffixes, the options below, the plan's file arrays and the handler's written flags share
// one index, so their order must change together. LogFiles appears twice because it covers both
// logs.
constexpr const char* kAttachmentSuffixes[kAttachmentCount] = {" Dump.dmp", " Log.elf", " Log.xml",
                                                                " ScreenShot.png"};
constexpr std::uint8_t kAttachmentOptions[kAttachmentCount] = {TVEKExceptionModule::MiniDump,
                                                                TVEKExceptionModule::LogFiles,
                                                                TVEKExceptionModule::LogFiles,
                                                                TVEKExceptionModule::Screenshot};
// Prepare cuts this tail off the complete text by its length, and the handler puts it back after
// the file elements. The closing name has to match the opening one written in ReportParamsText.
constexpr const char* kParamsTail = "</mailattachmets></params>";
constexpr int kMaxArguments = 64;
constexpr int kScreenshotTimeoutMs = 5000;
const QString kSettingsKey = QStringLiteral("Software\\MORVANE\\Kandra\\");

// Everything the report sequence needs, in plain memory, so the signal path only writes and spawns.
struct ReportPlan {
  // While this is false the handler writes no report files and goes to the failure message
  // instead.
  bool Ready = false;
  std::uint8_t Options = 0;
  std::uint8_t AfterAction = 1;
  char Folder[PATH_MAX] = {};
  char Files[kAttachmentCount][PATH_MAX] = {};
  // Escaping can make an element longer than its path; one that does not fit leaves the plan not
  // ready.
  char FileElements[kAttachmentCount][2 * PATH_MAX] = {};
  char Params[PATH_MAX] = {};
  char Head[16384] = {};
  char Product[512] = {};
  char Reporter[PATH_MAX] = {};
  // Base64 turns three bytes into four characters and adds line ends, so the argument needs more
  // room than the path itself.
  char Argument[4 * PATH_MAX] = {};
  char WorkingFolder[PATH_MAX] = {};
  char ArgumentText[16384] = {};
  // The entries point into ArgumentText, and the extra one holds the null that ends the list.
  const char* RestartArguments[kMaxArguments + 1] = {};
  const char* SameArguments[kMaxArguments + 1] = {};
};

ReportPlan g_plan;
// Holds Head, all four file elements and the 26 characters of the tail, for which the spare 64
// bytes are enough.
char g_paramsText[sizeof g_plan.Head + sizeof g_plan.FileElements + 64];

bool CopyInto(char* target, std::size_t capacity, const QString& text) {
  const QByteArray bytes = QFile::encodeName(text);
  // The capacity includes the terminating zero: a buffer of 512 takes at most 511 bytes. Text that
  // is too long is refused rather than cut, since a shortened path would name another file.
  if (static_cast<std::size_t>(bytes.size()) >= capacity) return false;
  std::memcpy(target, bytes.constData(), static_cast<std::size_t>(bytes.size()) + 1);
  return true;
}

// Does no escaping itself, so callers pass Base64, digits or text already escaped. The name
// "handle" with the value "0" gives <handle value="0"/>.
QString ValueElement(const QString& name, const QString& value) {
  return VEKUTILS::FormatString(QStringLiteral("<%1 %2=\"%3\"/>"), name, QStringLiteral("value"), value);
}

// Lays the program and its arguments out in the plan's text store; false when they do not fit.
bool PlanArguments(const QStringList& arguments, const char** argv, char*& store, const char* storeEnd) {
  int count = 0;
  for (const QString& argument : arguments) {
    const QByteArray bytes = argument.toLocal8Bit();
    // The limit counts the program itself and leaves the last slot for the null. The extra byte is
    // the terminating zero. Since store is a reference, a second call continues behind the texts
    // of the first.
    if (count == kMaxArguments || store + bytes.size() + 1 > storeEnd) return false;
    std::memcpy(store, bytes.constData(), static_cast<std::size_t>(bytes.size()) + 1);
    argv[count++] = store;
    store += bytes.size() + 1;
  }
  argv[count] = nullptr;
  return true;
}

void ShowFailure(bool safeContext, const char* text) {
  // A message box needs a widget application and a context where Qt may run; otherwise the text
  // goes straight to standard error from plain memory.
  if (safeContext && qobject_cast<QApplication*>(QCoreApplication::instance())) {
    QMessageBox::critical(nullptr, QString::fromLocal8Bit(g_plan.Product), QString::fromUtf8(text));
    return;
  }
  PrivateFiles::WriteAll(STDERR_FILENO, text, std::strlen(text));
  PrivateFiles::WriteAll(STDERR_FILENO, "\n", 1);
}

[[noreturn]] void StartAndEnd(const char* const* argv, const CrashRecord& record) {
  // The new process has to be started first, because the next call does not return. The first
  // entry is null when no argument list was laid out, and then the program just ends.
  if (argv[0]) CrashProcess::Start(argv, g_plan.WorkingFolder);
  CrashInterceptor::TerminateAfter(record);
}

}  // namespace

TVEKExceptionModule::TVEKExceptionModule(QObject* owner) : QObject(owner) {
  setObjectName(QStringLiteral("VEKExceptionModule"));
  const QString program = QCoreApplication::applicationFilePath();
  m_product = VEKUTILS::GetVersionInfo(program, QStringLiteral("ProductName"));
  m_version = VEKUTILS::GetVersionInfo(program, QStringLiteral("FileVersion"));
  // Both are settings of the installation; no address or password is part of the program.
  const VEKRegistry settings(HKEY_LOCAL_MACHINE, kSettingsKey);
  MailTo = settings.ReadString(QStringLiteral("BugReportMailTo"), QString());
  LogPassword = settings.ReadString(QStringLiteral("LogPassword"), QString());
  // Set before Prepare, because Prepare installs Sink, and Sink ignores a crash while this pointer
  // is null.
  VEKExceptionModule = this;
  Prepare();
}

TVEKExceptionModule::~TVEKExceptionModule() {
  // The interception goes first, so that no crash is sent to a module that is being taken apart.
  CrashInterceptor::Uninstall();
  g_plan.Ready = false;
  if (VEKExceptionModule == this) VEKExceptionModule = nullptr;
}

QString TVEKExceptionModule::ProductAndVersion() const { return m_product + QLatin1Char(' ') + m_version; }

QString TVEKExceptionModule::ReportFolder() const {
  QString temp;
  // An empty result means there is no temporary folder; Prepare tests for it. The name is appended
  // without a separator, so the temporary path has to end in '/'. The user id keeps the folders of
  // different users apart.
  if (!VEKUTILS::GetTempPathA(temp)) return {};
  return temp + QStringLiteral("VEKKandra-reports-%1/").arg(::geteuid());
}

QString TVEKExceptionModule::FileStem() const {
  // The stem has no time or counter, so every report of one product version uses the same file
  // names.
  return ReportFolder() + QStringLiteral("BugReport (") + ProductAndVersion() + QLatin1Char(')');
}

QString TVEKExceptionModule::ReportParamsPath() const { return ReportFolder() + QStringLiteral("ReportParams.xml"); }

QString TVEKExceptionModule::ReporterProgram() const {
  if (!ReporterPath.isEmpty()) return ReporterPath;
  return QCoreApplication::applicationDirPath() + QStringLiteral("/VEKExceptionReport.module");
}

QString TVEKExceptionModule::Base64OfText(const QString& text) {
  QByteArray bytes = text.toUtf8();
  // Because the zero is encoded too, an empty text becomes "AA==" instead of nothing, and "Hi"
  // becomes "SGkA".
  bytes.append('\0');
  return Base64EncodeText(bytes.constData(), static_cast<int>(bytes.size()));
}

QString TVEKExceptionModule::Base64EncodeText(const char* bytes, int length) {
  if (!bytes || length <= 0) return {};
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const auto* in = reinterpret_cast<const unsigned char*>(bytes);
  QString text;
  int i = 0;
  int lineLength = 0;
  for (; i + 3 <= length; i += 3) {
    // Three bytes form one 24-bit number, which is read out as four 6-bit indexes from the top
    // down: "Man" gives "TWFu".
    const unsigned group = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
    for (int shift = 18; shift >= 0; shift -= 6) text += QLatin1Char(kAlphabet[(group >> shift) & 63]);
    if ((lineLength += 4) == 76) {
      text += QStringLiteral("\r\n");
      lineLength = 0;
    }
  }
  if (const int rest = length - i; rest > 0) {
    // One or two bytes are left. The second is read just when it exists, so the input is not
    // overrun, and missing bits count as zero: "M" gives "TQ==" and "Ma" gives "TWE=".
    const unsigned group = (in[i] << 16) | (rest == 2 ? in[i + 1] << 8 : 0);
    text += QLatin1Char(kAlphabet[(group >> 18) & 63]);
    text += QLatin1Char(kAlphabet[(group >> 12) & 63]);
    text += rest == 2 ? QLatin1Char(kAlphabet[(group >> 6) & 63]) : QLatin1Char('=');
    text += QLatin1Char('=');
  }
  return text;
}

QString TVEKExceptionModule::ReportParamsText(const QStringList& attachments) const {
  // Values are escaped: paths come from the environment and must not add elements the reporter would trust.
  QString text = QStringLiteral("<params>");
  // Texts go in as Base64, whose characters need no escaping in an attribute. The file paths
  // further down stay readable and are escaped instead.
  text += ValueElement(QStringLiteral("mailto"), Base64OfText(MailTo));
  text += ValueElement(QStringLiteral("mailsubject"), Base64OfText(MailSubject + QStringLiteral(" (") +
                                                                   ProductAndVersion() + QLatin1Char(')')));
  text += ValueElement(QStringLiteral("mailbody"), Base64OfText(MailBody));
  text += ValueElement(QStringLiteral("exceptionmessage"), Base64OfText(ExceptionMessage));
  text += ValueElement(QStringLiteral("productname"), Base64OfText(ProductAndVersion()));
  text += ValueElement(QStringLiteral("gotosupportpage"), GoToSupportPage ? QStringLiteral("1") : QStringLiteral("0"));
  // The id is written in decimal and is 0 until SetApplicationWindow has been called.
  text += ValueElement(QStringLiteral("handle"), QString::number(m_windowId));
  text += QStringLiteral("<mailattachmets>");
  for (const QString& file : attachments) text += ValueElement(QStringLiteral("file"), file.toHtmlEscaped());
  return text + QLatin1String(kParamsTail);
}

void TVEKExceptionModule::Prepare() {
  ReportPlan& plan = g_plan;
  // The interception may already be armed from an earlier call. Clearing the flag first sends a
  // crash during the refill to the failure message rather than to a half-changed plan.
  plan.Ready = false;
  plan.Options = ReportOptions;
  plan.AfterAction = AfterReportAction;
  const QString stem = FileStem();
  // The folder is tested for being empty because an empty text would fit any buffer. The chain
  // stops at the first text that does not fit, and the plan then stays not ready.
  bool fits = !ReportFolder().isEmpty() && CopyInto(plan.Folder, sizeof plan.Folder, ReportFolder()) &&
              CopyInto(plan.Params, sizeof plan.Params, ReportParamsPath()) &&
              CopyInto(plan.Product, sizeof plan.Product, ProductAndVersion()) &&
              CopyInto(plan.Reporter, sizeof plan.Reporter, ReporterProgram()) &&
              CopyInto(plan.WorkingFolder, sizeof plan.WorkingFolder, QCoreApplication::applicationDirPath());
  // The argument names the parameters' path; computed here, written at crash time.
  fits = fits && CopyInto(plan.Argument, sizeof plan.Argument, Base64OfText(ReportParamsPath()));
  for (int i = 0; fits && i < kAttachmentCount; ++i) {
    const QString file = stem + QLatin1String(kAttachmentSuffixes[i]);
    fits = CopyInto(plan.Files[i], sizeof plan.Files[i], file) &&
           CopyInto(plan.FileElements[i], sizeof plan.FileElements[i],
                    ValueElement(QStringLiteral("file"), file.toHtmlEscaped()));
  }
  const QString whole = ReportParamsText({});
  // With no attachments the text ends in the tail, so cutting it leaves the attachment list open
  // for the handler to add elements.
  const QString head = whole.left(whole.size() - static_cast<qsizetype>(std::strlen(kParamsTail)));
  fits = fits && CopyInto(plan.Head, sizeof plan.Head, head);
  char* store = plan.ArgumentText;
  const char* storeEnd = plan.ArgumentText + sizeof plan.ArgumentText;
  const QString self = QCoreApplication::applicationFilePath();
  // The first argument is replaced by the program's full path, so a restart does not depend on how
  // the program was called. RestartParams is split as a command line: -a "b c" gives two
  // arguments.
  fits = fits && PlanArguments(QStringList{self} + QCoreApplication::arguments().mid(1), plan.SameArguments, store,
                               storeEnd) &&
         PlanArguments(QStringList{self} + QProcess::splitCommand(RestartParams), plan.RestartArguments, store,
                       storeEnd);
  plan.Ready = fits;
  // Installed even when the plan is not ready, so that a crash still shows the failure message and
  // the final action still follows.
  CrashInterceptor::Install(&TVEKExceptionModule::Sink);
}

void TVEKExceptionModule::SetApplicationWindow(qint64 windowId) {
  m_windowId = windowId;
  // The window id is part of the prepared Head text, so storing the number alone would not reach
  // the report.
  Prepare();
}

void TVEKExceptionModule::Sink(const CrashRecord& record, bool safeContext) {
  if (VEKExceptionModule) VEKExceptionModule->GlobalExceptionHandlerExceptionNotify(record, safeContext);
}

void TVEKExceptionModule::GlobalExceptionHandlerExceptionNotify(const CrashRecord& record, bool safeContext) {
  const ReportPlan& plan = g_plan;
  // The folder is ensured at crash time, since it may have been removed after Prepare. On failure
  // the final action still runs, but OnAfterReport is not called.
  if (!plan.Ready || !PrivateFiles::EnsureFolder(plan.Folder)) {
    GlobalExceptionHandlerExceptionErrorNotify(safeContext);
    DoAfterReportAction(record);
    return;
  }
  // Starts all false, so a file whose option is off counts as not written and is not listed.
  bool written[kAttachmentCount] = {};
  if (plan.Options & MiniDump) written[0] = CrashWriters::WriteDump(plan.Files[0], record);
  if (plan.Options & LogFiles) {
    written[1] = CrashWriters::WriteLogText(plan.Files[1], record, plan.Product);
    written[2] = CrashWriters::WriteXmlLog(plan.Files[2], record, plan.Product);
  }
  if (plan.Options & Screenshot)
    written[3] = safeContext ? CrashScreenshot::Save(QFile::decodeName(plan.Files[3]))
                             : CrashScreenshot::SaveDetached(plan.Files[3], kScreenshotTimeoutMs);
  // Only files that were written are offered to the reporter.
  FixedText params(g_paramsText, sizeof g_paramsText);
  params.Append(plan.Head);
  for (int i = 0; i < kAttachmentCount; ++i)
    if (written[i] && (plan.Options & kAttachmentOptions[i])) params.Append(plan.FileElements[i]);
  params.Append(kParamsTail);
  const bool paramsWritten = PrivateFiles::WriteFile(plan.Params, params.Data(), params.Length());
  // When the parameters could not be written, the reporter still starts but gets an empty argument
  // instead of a path to a missing file.
  const char* argv[] = {plan.Reporter, paramsWritten ? plan.Argument : "", nullptr};
  const pid_t reporter = CrashProcess::Start(argv, plan.WorkingFolder);
  // A negative id means the reporter did not start. Otherwise the wait holds back the final action
  // until the reporter has ended.
  if (reporter < 0) ShowFailure(safeContext, "Couldn't find bug report module. We are sorry for the inconvenience.");
  else CrashProcess::Wait(reporter);
  // Has to come before the final action, which does not return for 1, 2 and 3. It is called in
  // both contexts and is not told which one applies.
  if (OnAfterReport) OnAfterReport(this, record);
  DoAfterReportAction(record);
}

void TVEKExceptionModule::GlobalExceptionHandlerExceptionErrorNotify(bool safeContext) {
  ShowFailure(safeContext, "Couldn't generate bug report. We are sorry for the inconvenience.");
}

// The last parameter is ignored, so the dump type asked for makes no difference. This and the next
// three methods write on demand and do not check whether the plan is ready.
bool TVEKExceptionModule::WriteMiniDump(const QString& fileName, const CrashRecord& record, int) const {
  return !fileName.isEmpty() && CrashWriters::WriteDump(QFile::encodeName(fileName).constData(), record);
}

bool TVEKExceptionModule::WriteScreenshot(const QString& fileName) const {
  return !fileName.isEmpty() && CrashScreenshot::Save(fileName);
}

// The product name comes from the plan, as in the crash path, so both logs show the text of the
// last Prepare.
bool TVEKExceptionModule::WriteLogFile(const QString& fileName, const CrashRecord& record) const {
  return !fileName.isEmpty() &&
         CrashWriters::WriteLogText(QFile::encodeName(fileName).constData(), record, g_plan.Product);
}

bool TVEKExceptionModule::WriteXMLLog(const QString& fileName, const CrashRecord& record) const {
  return !fileName.isEmpty() &&
         CrashWriters::WriteXmlLog(QFile::encodeName(fileName).constData(), record, g_plan.Product);
}

QString TVEKExceptionModule::WriteReportParams(const QString& path, const QStringList& attachments) const {
  if (path.isEmpty()) return {};
  const QByteArray text = ReportParamsText(attachments).toUtf8();
  if (!PrivateFiles::WriteFile(QFile::encodeName(path).constData(), text.constData(),
                               static_cast<std::size_t>(text.size())))
    return {};
  // Gives the same form that Prepare stores as the reporter's argument, so the result can be
  // passed to the reporter as it is.
  return Base64OfText(path);
}

void TVEKExceptionModule::DoAfterReportAction(const CrashRecord& record) const {
  // Uses the action stored by Prepare, not the member. The first three cases need no break because
  // their calls do not return; 0 and unknown values go back to the caller.
  switch (g_plan.AfterAction) {
    case 1: CrashInterceptor::TerminateAfter(record);
    case 2: StartAndEnd(g_plan.SameArguments, record);
    case 3: StartAndEnd(g_plan.RestartArguments, record);
    default: return;
  }
}
