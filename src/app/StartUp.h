#pragma once

#include "platform/instance/CopyData.h"

#include <QString>
#include <QStringList>

class AutoCreateTable;

// The program's start: one instance per user. The first start takes the instance lock, creates the forms and data
// modules of the table in order, listens for later starts on the main window's class name and runs the loop; a
// later start hands its first argument to the running window and ends.
class StartUp {
 public:
  static constexpr const char* kInstanceName = "VEKKandra1.30";

  // The record a later start sends: its first argument (after the program) made absolute against the working
  // folder, except "-f", followed by a zero byte; only the zero byte without an argument.
  static CopyData HandoffRecord(const QStringList& arguments, const QString& workingFolder);

  // Exit code 0 after the loop or a hand-off; non-zero when the start failed.
  static int WinMain(int argc, char** argv, const AutoCreateTable& table);

 private:
  static int HandOff(int argc, char** argv);
};
