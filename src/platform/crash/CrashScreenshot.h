#pragma once

#include <QImage>
#include <QString>

// A picture of the program's visible windows, each at its place on the screen, on black.
namespace CrashScreenshot {

QImage GrabVisibleWindows();
// Saves the picture as PNG into a private file; false when there is no visible window or it cannot be written.
bool Save(const QString& path);
// The same from a state that may be broken (a signal handler, another thread): the picture is taken in a forked
// copy of the process, which is killed when it does not finish in time, so a held lock cannot stall the report.
bool SaveDetached(const char* path, int timeoutMs);

}  // namespace CrashScreenshot
