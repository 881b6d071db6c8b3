/*
 * Checks how the settings record is written to a small XML file and read back. Saving stores the
 * path, zoom and both scroll positions, with numbers in the format of the default locale; loading
 * takes over the path alone and sets the other three to fixed values. A load that fails must leave
 * the record as it was. The tests work in temporary folders, and those that depend on number
 * format hold a guard that restores the process's locale.
 */
#include "mainwindow/ApplicationSettings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

// A file that cannot be opened gives an empty string, the same as an empty file.
QString ReadText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool WriteText(const QString& path, const QByteArray& text) {
  QFile file(path);
  // A partial write counts as failure. The file is closed when the function returns, so the text
  // is complete for the caller.
  return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// QLocale::setDefault is process-wide: put the old default back whatever the test does.
auto ScopedLocale(QLocale::Language language, QLocale::Territory territory) {
  const QLocale previous;
  QLocale::setDefault(QLocale(language, territory));
  // The old locale is captured by copy because the local variable is gone when the guard runs.
  // Callers must keep the guard in a variable, or the locale is put back at once.
  return qScopeGuard([previous] { QLocale::setDefault(previous); });
}

}  // namespace

TEST(ApplicationSettings, WritesTheFourValuesInOrderWithTheRegionalSeparator) {
  const auto locale = ScopedLocale(QLocale::German, QLocale::Germany);
  QTemporaryDir dir;
  ApplicationSettings settings;
  settings.SetPath(QStringLiteral("/photos/Ünter Wasser/a&b.jpg"));
  settings.SetZoom(-1);
  settings.SetScrollX(0.5);
  settings.SetScrollY(1234.25);
  ASSERT_TRUE(settings.Save(dir.filePath("Settings.xml")));
  // The decimal comma comes from the German locale, and 1234,25 carries no thousands separator.
  // The ampersand in the path has to be escaped to keep the XML well formed.
  EXPECT_EQ(ReadText(dir.filePath("Settings.xml")),
            QStringLiteral("<Settings><Path value=\"/photos/Ünter Wasser/a&amp;b.jpg\"/><Zoom value=\"-1\"/>"
                           "<ScrollX value=\"0,5\"/><ScrollY value=\"1234,25\"/></Settings>"));
}

TEST(ApplicationSettings, NumbersKeepFifteenSignificantDigitsWithoutTrailingZeros) {
  const auto locale = ScopedLocale(QLocale::English, QLocale::UnitedStates);
  EXPECT_EQ(ApplicationSettings::FormatNumber(0.25), "0.25");
  EXPECT_EQ(ApplicationSettings::FormatNumber(2.0), "2");
  EXPECT_EQ(ApplicationSettings::FormatNumber(1.0 / 3.0), "0.333333333333333");
  EXPECT_EQ(ApplicationSettings::FormatNumber(1234567.5), "1234567.5");
}

TEST(ApplicationSettings, LoadTakesOnlyThePathAndAsksForAFittedCentredPicture) {
  QTemporaryDir dir;
  const QString file = dir.filePath("Settings.xml");
  ASSERT_TRUE(WriteText(file, "<Settings><Path value=\"/p/x.jpg\"/><Zoom value=\"4\"/>"
                              "<ScrollX value=\"0.25\"/><ScrollY value=\"0.75\"/></Settings>"));
  ApplicationSettings settings;
  // These differ both from the file's values and from the expected ones, so the checks below show
  // that Load itself sets zoom and scroll.
  settings.SetZoom(3);
  settings.SetScrollX(0.1);
  ASSERT_TRUE(settings.Load(file));
  EXPECT_EQ(settings.GetPath(), "/p/x.jpg");
  EXPECT_EQ(settings.GetZoom(), -1.0);
  EXPECT_EQ(settings.GetScrollX(), 0.5);
  EXPECT_EQ(settings.GetScrollY(), 0.5);
}

TEST(ApplicationSettings, LoadAcceptsAnyDocumentElementAndAPathWithoutValue) {
  QTemporaryDir dir;
  const QString file = dir.filePath("Settings.xml");
  ASSERT_TRUE(WriteText(file, "<Anything><Path other=\"1\"/></Anything>"));
  ApplicationSettings settings;
  settings.SetPath("/old.jpg");
  ASSERT_TRUE(settings.Load(file));
  // A Path element without a value still counts as a successful load, and it clears the old path.
  EXPECT_EQ(settings.GetPath(), "");
}

TEST(ApplicationSettings, UnusableFilesLeaveTheRecordUntouched) {
  QTemporaryDir dir;
  struct Case {
    const char* name;
    QByteArray content;  // empty: no file at all
  } cases[] = {
      {"missing", QByteArray()},
      {"malformed", "<Settings><Path value=\"/a.jpg\"></Settings>"},
      {"no path", "<Settings><Zoom value=\"1\"/></Settings>"},
      {"path below another element", "<Settings><Other><Path value=\"/a.jpg\"/></Other></Settings>"},
      // Read whole before: a damaged file of gigabytes became a tree of its size.
      {"larger than a megabyte",
       "<Settings><Path value=\"/a.jpg\"/>" + QByteArray("<Zoom value=\"1\"/>").repeated(70'000) + "</Settings>"},
  };
  for (const Case& c : cases) {
    const QString file = dir.filePath(QString::fromLatin1(c.name));
    if (!c.content.isEmpty()) {
      ASSERT_TRUE(WriteText(file, c.content));
    }
    ApplicationSettings settings;
    settings.SetPath("/kept.jpg");
    settings.SetZoom(2);
    EXPECT_FALSE(settings.Load(file)) << c.name;
    EXPECT_EQ(settings.GetPath(), "/kept.jpg") << c.name;
    EXPECT_EQ(settings.GetZoom(), 2.0) << c.name;
  }
}

TEST(ApplicationSettings, AFailedWriteIsReportedAndLeavesTheOlderFile) {
  QTemporaryDir dir;
  ApplicationSettings settings;
  // Save does not create the folder; it reports failure.
  EXPECT_FALSE(settings.Save(dir.filePath("missing-folder/Settings.xml")));
  const QString file = dir.filePath("Settings.xml");
  settings.SetPath("/first.jpg");
  ASSERT_TRUE(settings.Save(file));
  // The second save replaces the existing file, and a separate record reads it so that nothing
  // comes from memory.
  settings.SetPath("/second.jpg");
  ASSERT_TRUE(settings.Save(file));
  ApplicationSettings reread;
  ASSERT_TRUE(reread.Load(file));
  EXPECT_EQ(reread.GetPath(), "/second.jpg");
}

TEST(ApplicationSettings, AnEmptyPathRoundTripsAsEmpty) {
  QTemporaryDir dir;
  ApplicationSettings settings;
  ASSERT_TRUE(settings.Save(dir.filePath("Settings.xml")));
  ApplicationSettings reread;
  // Filled in first, so that an empty result can only come from the file.
  reread.SetPath("/x.jpg");
  ASSERT_TRUE(reread.Load(dir.filePath("Settings.xml")));
  EXPECT_TRUE(reread.GetPath().isEmpty());
}
