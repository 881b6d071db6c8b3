#include "shell/DialogSizeMemory.h"

#include "shell/VEKRegistry.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLocale>
#include <QScreen>
#include <QTemporaryDir>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

class DialogSizeMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_folder.isValid());
    RegistryStore::SetFolder(m_folder.filePath(QStringLiteral("registry")));
  }
  void TearDown() override { RegistryStore::SetFolder(QString()); }

  static QRect Screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }

  // One of our own file dialogs, as the program makes them.
  static void MakeOwn(QFileDialog& dialog) { dialog.setOption(QFileDialog::DontUseNativeDialog); }

  static int NameColumn(const QFileDialog& dialog) {
    const QTreeView* details = dialog.findChild<QTreeView*>();
    return details ? details->header()->sectionSize(0) : -1;
  }

  QTemporaryDir m_folder;
};

TEST_F(DialogSizeMemoryTest, TheFirstSizeIsAShareOfTheScreenWithRoomForLongNames) {
  struct Case {
    QRect available;
    DialogSizeMemory::Share share;
    QSize expected;
  };
  const Case cases[] = {
      {QRect(0, 0, 1920, 1040), {}, QSize(1152, 624)},
      {QRect(1920, 0, 2560, 1400), {}, QSize(1536, 840)},  // a second monitor to the right
      {QRect(0, 0, 1024, 600), {}, QSize(760, 480)},       // the share would cut names: the comfortable size
      {QRect(0, 0, 640, 400), {}, QSize(640, 400)},        // a small screen: all of its free area
      {QRect(0, 0, 1920, 1040), {0.4, 0.6}, QSize(768, 624)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.available.width());
    EXPECT_EQ(DialogSizeMemory::FirstSize(c.available, c.share), c.expected);
  }
}

// The size, the view and the name column the user left a dialog with come back the next time, also in another run:
// they are read from the settings, not from the dialog.
TEST_F(DialogSizeMemoryTest, AFileDialogComesBackAsTheUserLeftIt) {
  const DialogSizeMemory memory(QStringLiteral("Open"));
  {
    QFileDialog dialog;
    MakeOwn(dialog);
    memory.Restore(dialog);
    EXPECT_EQ(dialog.size(), DialogSizeMemory::FirstSize(Screen(), {}).expandedTo(dialog.minimumSizeHint()));
    EXPECT_EQ(dialog.viewMode(), QFileDialog::Detail);
    EXPECT_EQ(NameColumn(dialog), dialog.width() / 2) << "a larger dialog shows longer names";
    // The size, type and date columns hold long texts of their kind uncut.
    const QTreeView* details = dialog.findChild<QTreeView*>();
    const QString date = QLocale::system().toString(QDateTime(QDate(2026, 12, 28), QTime(23, 58, 59)),
                                                     QLocale::ShortFormat);
    const QStringList texts = {QStringLiteral("999.99 KiB"), QStringLiteral("raw camera image file"), date};
    ASSERT_GE(details->header()->count(), 4);
    const QFontMetrics metrics(details->font());
    for (int column = 1; column <= 3; ++column) {
      const QString& text = texts[column - 1];
      EXPECT_GT(details->header()->sectionSize(column), metrics.horizontalAdvance(text)) << text.toStdString();
    }
    dialog.resize(Screen().size() - QSize(40, 30));
    dialog.findChild<QTreeView*>()->header()->resizeSection(0, 333);
    dialog.setViewMode(QFileDialog::List);
    memory.Remember(dialog);
  }
  QFileDialog again;
  MakeOwn(again);
  memory.Restore(again);
  EXPECT_EQ(again.size(), Screen().size() - QSize(40, 30));
  EXPECT_EQ(again.viewMode(), QFileDialog::List);
  EXPECT_EQ(NameColumn(again), 333);

  QFileDialog other;  // another dialog keeps its own
  MakeOwn(other);
  DialogSizeMemory(QStringLiteral("SaveAs")).Restore(other);
  EXPECT_EQ(other.viewMode(), QFileDialog::Detail);
  EXPECT_NE(other.size(), again.size());
}

// Settings written on a larger monitor, or damaged, never open a dialog beyond the screen or in an unknown view.
TEST_F(DialogSizeMemoryTest, ARememberedSizeIsKeptOnTheScreenAndDamageGivesTheFirstSize) {
  const QString key = DialogSizeMemory::kSettingsKey + QStringLiteral("\\Open");
  VEKRegistry settings(HKEY_LOCAL_MACHINE, key);
  settings.WriteInteger(QStringLiteral("Width"), 5000);
  settings.WriteInteger(QStringLiteral("Height"), 3000);
  settings.WriteInteger(QStringLiteral("ViewMode"), 7);
  QFileDialog large;
  MakeOwn(large);
  DialogSizeMemory(QStringLiteral("Open")).Restore(large);
  EXPECT_EQ(large.size(), Screen().size());
  EXPECT_EQ(large.viewMode(), QFileDialog::Detail);

  settings.WriteString(QStringLiteral("Width"), QStringLiteral("wide"));
  QFileDialog damaged;
  MakeOwn(damaged);
  DialogSizeMemory(QStringLiteral("Open")).Restore(damaged);
  EXPECT_EQ(damaged.size(), DialogSizeMemory::FirstSize(Screen(), {}).expandedTo(damaged.minimumSizeHint()));
}

}  // namespace
