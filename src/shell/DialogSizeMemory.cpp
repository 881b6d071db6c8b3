#include "shell/DialogSizeMemory.h"

#include "shell/VEKRegistry.h"

#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QLocale>
#include <QScreen>
#include <QTreeView>

#include <cmath>

const QString DialogSizeMemory::kSettingsKey = QStringLiteral("SOFTWARE\\MORVANE\\Kandra\\Dialogs");

namespace {

const QString kWidth = QStringLiteral("Width");
const QString kHeight = QStringLiteral("Height");
const QString kViewMode = QStringLiteral("ViewMode");
const QString kNameColumn = QStringLiteral("NameColumn");

// Below this a file dialog cuts ordinary photo names; a smaller screen gets its whole free area.
constexpr QSize kComfortable(760, 480);

QRect AvailableArea(const QDialog& dialog) {
  const QWidget* owner = dialog.parentWidget();
  const QScreen* screen = owner ? owner->screen() : dialog.screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// The details view of a file dialog of ours; a native dialog has none.
QTreeView* DetailsView(const QDialog& dialog) {
  return qobject_cast<const QFileDialog*>(&dialog) ? dialog.findChild<QTreeView*>() : nullptr;
}

// The toolkit's own widths of the size, type and date columns cut their texts ("253...KiB", "18 Dec...:20:34"):
// each gets room for a long text of its kind, in the dialog's font and the dates' own format.
void WidenDetailColumns(QTreeView& details) {
  const QDateTime lateDate(QDate(2026, 12, 28), QTime(23, 58, 59));
  const QString samples[] = {QStringLiteral("999.99 KiB"), QStringLiteral("raw camera image file"),
                             QLocale::system().toString(lateDate, QLocale::ShortFormat)};
  constexpr int kPadding = 24;  // the section's margins and sort arrow
  QHeaderView* header = details.header();
  const QFontMetrics metrics(details.font());
  for (int column = 1; column < header->count() && column <= 3; ++column) {
    const int wanted = metrics.horizontalAdvance(samples[column - 1]) + kPadding;
    header->resizeSection(column, std::max(header->sectionSize(column), wanted));
  }
}

}  // namespace

DialogSizeMemory::DialogSizeMemory(const QString& dialogName) : DialogSizeMemory(dialogName, Share()) {}

DialogSizeMemory::DialogSizeMemory(const QString& dialogName, Share firstShare)
    : m_key(kSettingsKey + QLatin1Char('\\') + dialogName), m_share(firstShare) {}

QSize DialogSizeMemory::FirstSize(const QRect& available, Share share) {
  const QSize shared(int(std::lround(available.width() * share.width)),
                     int(std::lround(available.height() * share.height)));
  return shared.expandedTo(kComfortable).boundedTo(available.size());
}

void DialogSizeMemory::Restore(QDialog& dialog) const {
  const QRect available = AvailableArea(dialog);
  const VEKRegistry settings(HKEY_LOCAL_MACHINE, m_key);
  const QSize remembered(settings.ReadInteger(kWidth, 0), settings.ReadInteger(kHeight, 0));
  const QSize size = remembered.width() > 0 && remembered.height() > 0 ? remembered : FirstSize(available, m_share);
  dialog.resize(size.expandedTo(dialog.minimumSizeHint()).boundedTo(available.size()));
  auto* files = qobject_cast<QFileDialog*>(&dialog);
  if (!files) return;
  // Set even when nothing is remembered: the toolkit keeps one view for every file dialog of every program.
  const int mode = settings.ReadInteger(kViewMode, int(QFileDialog::Detail));
  files->setViewMode(mode == int(QFileDialog::List) ? QFileDialog::List : QFileDialog::Detail);
  if (QTreeView* details = DetailsView(dialog)) {
    // The name column takes what the other columns leave, so that a larger dialog shows longer names.
    const int name = settings.ReadInteger(kNameColumn, dialog.width() / 2);
    if (name > 0) details->header()->resizeSection(0, std::min(name, available.width()));
    WidenDetailColumns(*details);
  }
}

void DialogSizeMemory::Remember(const QDialog& dialog) const {
  VEKRegistry settings(HKEY_LOCAL_MACHINE, m_key);
  settings.WriteInteger(kWidth, dialog.width());
  settings.WriteInteger(kHeight, dialog.height());
  const auto* files = qobject_cast<const QFileDialog*>(&dialog);
  if (!files) return;
  settings.WriteInteger(kViewMode, int(files->viewMode()));
  if (const QTreeView* details = DetailsView(dialog))
    settings.WriteInteger(kNameColumn, details->header()->sectionSize(0));
}

int DialogSizeMemory::Exec(QDialog& dialog) const {
  Restore(dialog);
  const int answer = dialog.exec();
  Remember(dialog);
  return answer;
}
