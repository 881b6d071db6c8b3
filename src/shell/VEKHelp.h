#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// Shows the program's compiled help file in a separate viewer process, optionally at a topic, and keeps that
// process so the next call (and the program's end) can close it. In online mode it first checks that the online
// help server can be reached; without a connection the file's page "/NoConnection.htm" is shown instead.
namespace VEKHelp {

enum VEKHelpType : std::uint8_t { htFile = 0, htFileAndTopic = 1, htOnline = 2 };

// The viewer program and whether it opens a page of the file given as "file::/page".
struct Viewer {
  QString Program;
  bool TakesTopic = false;
};
using ViewerLocator = std::function<Viewer()>;
// Answers whether the online help server can be reached.
using ConnectionTest = std::function<bool()>;

void Initialize(const QString& path, VEKHelpType type);
void Show(const QString& topic);
void Deinitialize();
QString GetPath();
bool ViewerRunning();

// The location handed to the viewer: the path, then "::" and the topic or "::/NoConnection.htm" as the
// type and the connection say.
QString HelpArgument(const QString& path, VEKHelpType type, const QString& topic, bool connected);

// The default viewer: a CHM viewer found on the search path ("xchm", which opens the file at its start page).
Viewer DefaultViewer();
// The default test: a TCP connection to the configured server ("HelpServer" host and "HelpServerPort" under the
// program's settings key) within two seconds.
bool DefaultConnectionTest();

// Seams for tests; an empty function restores the default. Each answers the function it replaced.
ViewerLocator SetViewerLocator(ViewerLocator locator);
ConnectionTest SetConnectionTest(ConnectionTest test);

}  // namespace VEKHelp
