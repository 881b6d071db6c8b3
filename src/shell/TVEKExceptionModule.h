#pragma once

#include "platform/crash/CrashRecord.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// Turns an event that would end the program into a bug report: a dump, a text log, an XML log and a screenshot in a
// private folder of the temporary folder, the report parameters "ReportParams.xml" beside them, and the report
// program started with the Base64 form of that file's path and awaited. Created first at start-up, so it watches
// over everything created after it.
//
// Everything the report needs is prepared when the module is made (and again on SetApplicationWindow), because a
// crash may leave the process able to do no more than write files and start a program.
class TVEKExceptionModule : public QObject {
  Q_OBJECT
 public:
  enum ReportOption : std::uint8_t { LogFiles = 1, MiniDump = 2, Screenshot = 4 };

  explicit TVEKExceptionModule(QObject* owner = nullptr);
  ~TVEKExceptionModule() override;

  std::function<void(QObject* sender, const CrashRecord& record)> OnAfterReport;
  // 0 nothing, 1 end the program, 2 end and start it again, 3 start it again with RestartParams, then end.
  std::uint8_t AfterReportAction = 1;
  std::uint8_t ReportOptions = LogFiles | MiniDump | Screenshot;
  QString MailTo;
  QString MailBody = QStringLiteral(
      "Please describe the actions you performed when the error occurred. This information would help us to fix "
      "it.");
  QString MailSubject = QStringLiteral("Bug Report");
  QString ExceptionMessage;
  QString RestartParams;
  QString LogPassword;
  QString ReporterPath;
  bool GoToSupportPage = false;

  // Applies changed settings to the prepared report and arms the interception.
  void Prepare();
  // The window whose id the report names as the application's.
  void SetApplicationWindow(qint64 windowId);

  // The handlers of the interception.
  void GlobalExceptionHandlerExceptionNotify(const CrashRecord& record, bool safeContext);
  void GlobalExceptionHandlerExceptionErrorNotify(bool safeContext);
  void GlobalExceptionHandlerPasswordRequest(QString& password) const { password = LogPassword; }

  bool WriteMiniDump(const QString& fileName, const CrashRecord& record, int dumpType) const;
  bool WriteScreenshot(const QString& fileName) const;
  bool WriteLogFile(const QString& fileName, const CrashRecord& record) const;
  bool WriteXMLLog(const QString& fileName, const CrashRecord& record) const;
  // Writes the parameters listing `attachments`; the Base64 of the path, or empty when the file could not be made.
  QString WriteReportParams(const QString& path, const QStringList& attachments) const;
  void DoAfterReportAction(const CrashRecord& record) const;

  // Standard Base64 with "=" padding, CR LF after every 76 characters of whole three-byte groups (so an input of a
  // multiple of 57 bytes ends with CR LF) and the last partial group after the last line; empty for no bytes.
  static QString Base64EncodeText(const char* bytes, int length);
  // The bytes of a text with its terminating zero, as the report encodes them.
  static QString Base64OfText(const QString& text);

  // The private folder the files go to, with a trailing '/': "<temp>/VEKKandra-reports-<uid>/".
  QString ReportFolder() const;
  // "<folder>BugReport (<product> <version>)"; the report files add " Dump.dmp", " Log.elf", " Log.xml" and
  // " ScreenShot.png".
  QString FileStem() const;
  QString ReportParamsPath() const;
  QString ReporterProgram() const;
  QString ProductAndVersion() const;

  // The text of "ReportParams.xml" naming `attachments`.
  QString ReportParamsText(const QStringList& attachments) const;

 private:
  static void Sink(const CrashRecord& record, bool safeContext);

  QString m_product;
  QString m_version;
  qint64 m_windowId = 0;
};

extern TVEKExceptionModule* VEKExceptionModule;
