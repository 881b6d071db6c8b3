/*
 * Translates between a QPrinter and a record of 16-bit settings. ReadFrom fills the record and
 * flags what it filled; ApplyTo goes the other way, guided by the flags. Paper travels as a
 * numeric code where there is one and otherwise as a size.
 */
#include "editing/DeviceMode.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Clamps before the cast, since converting a value out of range is undefined: 40000 becomes 32767.
// NaN and infinity give 0.
std::int16_t ToShort(double value) {
  constexpr double low = std::numeric_limits<std::int16_t>::min(), high = std::numeric_limits<std::int16_t>::max();
  if (!std::isfinite(value)) return 0;
  return std::int16_t(std::clamp(value, low, high));
}

}  // namespace

DeviceMode DeviceMode::ReadFrom(const QPrinter& printer) {
  DeviceMode mode;
  mode.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES | DM_PRINTQUALITY;
  const QPageLayout layout = printer.pageLayout();
  mode.dmOrientation = layout.orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  const QPageSize page = layout.pageSize();
  // A page without a positive code is stored as DMPAPER_USER and is then described by its size
  // alone. A4 has code 9 and measures 2100 by 2970.
  const int code = page.id() == QPageSize::Custom ? 0 : page.windowsId();
  mode.dmPaperSize = code > 0 ? ToShort(code) : DMPAPER_USER;
  const QSizeF millimetres = page.size(QPageSize::Millimeter);
  mode.dmPaperWidth = ToShort(std::round(millimetres.width() * 10.0));
  mode.dmPaperLength = ToShort(std::round(millimetres.height() * 10.0));
  mode.dmCopies = ToShort(printer.copyCount());
  mode.dmPrintQuality = ToShort(printer.resolution());
  return mode;
}

void DeviceMode::ApplyTo(QPrinter& printer) const {
  if (dmFields & DM_ORIENTATION) {
    printer.setPageOrientation(dmOrientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait);
  }
  if (dmFields & DM_COPIES) printer.setCopyCount(std::max<int>(1, dmCopies));
  // Width and length count only together with the paper flag.
  if (!(dmFields & DM_PAPERSIZE)) return;
  const bool sizeGiven = (dmFields & DM_PAPERWIDTH) && (dmFields & DM_PAPERLENGTH) && dmPaperWidth > 0 &&
                         dmPaperLength > 0;
  if (dmPaperSize == DMPAPER_USER && sizeGiven) {
    printer.setPageSize(QPageSize(QSizeF(dmPaperWidth / 10.0, dmPaperLength / 10.0), QPageSize::Millimeter));
  } else if (dmPaperSize > 0 && dmPaperSize != DMPAPER_USER) {
    // A code Qt does not know comes back as Custom, and the printer keeps its paper.
    const QPageSize::PageSizeId id = QPageSize::id(dmPaperSize);
    if (id != QPageSize::Custom) printer.setPageSize(QPageSize(id));
  }
}
