#pragma once

#include <thread>

// Reads the system's font configuration and lists its fonts on a thread of its own while the window is built. The
// first text the window measures would otherwise do it on the GUI thread; Qt's font database is shared between
// threads and guarded by its own lock, so the GUI thread finds it filled (or waits for the rest of the filling).
// Made after the application object, gone before it.
class FontDatabaseWarmup {
 public:
  FontDatabaseWarmup();
  ~FontDatabaseWarmup();  // waits for the thread
  FontDatabaseWarmup(const FontDatabaseWarmup&) = delete;
  FontDatabaseWarmup& operator=(const FontDatabaseWarmup&) = delete;

 private:
  std::thread m_thread;
};
