/*
 * Lists the font families on a thread, which the destructor joins.
 */
#include "app/FontDatabaseWarmup.h"

#include <QFontDatabase>

FontDatabaseWarmup::FontDatabaseWarmup() : m_thread([] { QFontDatabase::families(); }) {}

FontDatabaseWarmup::~FontDatabaseWarmup() {
  if (m_thread.joinable()) m_thread.join();
}
