/*
 * Paints a disk's used and free space as a bar with a legend and keeps the figures fresh with a
 * timer. fillDiskInfo asks the space source directly, while OnTimer asks it on a pool thread and
 * posts the answer back to the GUI thread; both end in ShowSpace, which derives the amounts, texts
 * and fractions. Painting only reads those members. The bar is built in layers, used space over
 * the full width, free space over its right part and the remaining segment on top, so the order of
 * the drawing calls matters.
 */
#include "controls/files/TJIXDiskInfo.h"

#include <QCoreApplication>
#include <QLocale>
#include <QThreadPool>
#include <QPainter>
#include <QStorageInfo>

#include <algorithm>
#include <cmath>

#include "controls/skindata/ViewSkinData.h"
#include "platform/Color.h"
#include "platform/skin/SkinFont.h"

namespace {

const TColor clSkyBlue = 0xF0CAA6;
const TColor clMoneyGreen = 0xC0DCC0;
// The plain bar takes this share of the height: a control 200 high gets a bar of 110 and a legend
// starting at 120.
const double kBarShare = 0.55;
const int kLegendTextHeight = 150;

int Trunc(double value) { return static_cast<int>(value); }

// Copies columns [from, to) of a piece of the skin picture to x, at the piece's own height.
void DrawColumns(QPainter& p, const QImage& picture, const TRect& piece, int from, int to, int x) {
  // from and to count from the piece's left edge, and an empty range draws nothing, so callers may
  // pass one.
  if (to <= from) return;
  p.drawImage(QPoint(x, 0), picture, QRect(piece.Left + from, piece.Top, to - from, piece.Height()));
}

void DrawStretched(QPainter& p, const QImage& picture, const TRect& piece, int x, int width) {
  if (width <= 0 || piece.IsEmpty()) return;
  p.drawImage(QRect(x, 0, width, piece.Height()), picture, piece.ToQRect());
}

}  // namespace

// An empty source is replaced by FileSystemSpace. A source passed in must be able to run on a pool
// thread, because OnTimer calls it there.
TJIXDiskInfo::TJIXDiskInfo(QWidget* parent, TDiskSpaceSource source)
    : TspSkinCustomControl(parent, QStringLiteral("JIXDiscInfo")),
      m_source(source ? std::move(source) : TDiskSpaceSource(&TJIXDiskInfo::FileSystemSpace)),
      m_usedText(QStringLiteral("0.0 MB")),
      m_freeText(QStringLiteral("0.0 MB")),
      m_remainingText(QStringLiteral("0.0 MB")) {
  m_timer.setInterval(kPollInterval);
  connect(&m_timer, &QTimer::timeout, this, &TJIXDiskInfo::OnTimer);
  m_timer.start();
  // Asked on the calling thread, so figures are there before the first tick of the timer.
  fillDiskInfo(QStringLiteral("/"));
}

QString TJIXDiskInfo::SizeText(double bytes) {
  double size = bytes / 1024 / 1024;
  QString unit = QStringLiteral(" MB");
  if (size > 1024) {
    size /= 1024;
    unit = QStringLiteral(" GB");
  }
  // Four significant digits, then two decimals.
  const double rounded = QString::number(size, 'g', 4).toDouble();
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(rounded, 'f', 2) + unit;
}

// Polls under way hold the same flag, so an answer that arrives later sees that the control is
// gone.
TJIXDiskInfo::~TJIXDiskInfo() { *m_alive = false; }

std::optional<DiskSpace> TJIXDiskInfo::FileSystemSpace(const QString& path) {
  const QStorageInfo storage(path);
  if (!storage.isValid() || !storage.isReady()) return std::nullopt;
  // bytesAvailable is what the current user may still fill; blocks reserved by the file system
  // therefore count as used.
  return DiskSpace{double(storage.bytesTotal()), double(storage.bytesAvailable())};
}

void TJIXDiskInfo::fillDiskInfo(const QString& path) {
  if (path.isEmpty()) return;
  // Set before asking, so that the answer of a poll still running for the former disk no longer
  // matches and is dropped.
  m_diskLitter = path;
  ShowSpace(m_source(path));
}

void TJIXDiskInfo::ShowSpace(const std::optional<DiskSpace>& space) {
  // A total of zero counts as unknown too, which keeps the division below from dividing by zero.
  m_known = space.has_value() && space->Total > 0;
  if (!m_known) {
    m_total = m_free = m_used = 0;
    m_usedFraction = 0;
    m_usedText = m_freeText = QStringLiteral("unknown");
  } else {
    m_total = space->Total;
    // Limiting the free space to the total keeps the used fraction between 0 and 1: 50 GB free of
    // 200 GB gives 150 GB used and 0.75.
    m_free = std::clamp(space->FreeForCaller, 0.0, m_total);
    m_used = m_total - m_free;
    m_freeText = SizeText(m_free);
    m_usedText = SizeText(m_used);
    m_usedFraction = m_used / m_total;
  }
  // The remaining fraction depends on the total, so it is worked out again with each reading.
  UpdateRemainingFraction();
  RePaint();
}

void TJIXDiskInfo::OnTimer() {
  // At most one poll runs at a time, so a slow disk cannot pile up threads. The flag is set and
  // cleared on the GUI thread only and needs no lock.
  if (m_pollRunning || m_diskLitter.isEmpty()) return;
  m_pollRunning = true;
  // The worker uses its own copies of the source and the path and does not touch this, which may
  // be destroyed meanwhile.
  QThreadPool::globalInstance()->start([source = m_source, path = m_diskLitter, alive = m_alive, this] {
    std::optional<DiskSpace> space = source(path);
    // Posted to the application object instead of this for the same reason.
    QMetaObject::invokeMethod(
        qApp,
        [space, path, alive, this] {
          // Has to come before any member is used.
          if (!*alive) return;
          // Cleared before the path is compared; otherwise a dropped answer would stop the polling
          // for good.
          m_pollRunning = false;
          // An answer about a disk the bar no longer shows is dropped.
          if (path == m_diskLitter) ShowSpace(space);
        },
        Qt::QueuedConnection);
  });
}

void TJIXDiskInfo::UpdateRemainingFraction() {
  // A share of the whole disk, not of the free space: 20 GB on a disk of 200 GB gives 0.1.
  m_remainingFraction = m_total > 1 ? std::clamp(m_remaining / m_total, 0.0, 1.0) : 0.0;
}

void TJIXDiskInfo::setRemainingSpace(double bytes) {
  m_remaining = bytes;
  m_remainingText = SizeText(bytes);
  UpdateRemainingFraction();
  RePaint();
}

// Changes only the drawn fraction, not the amounts or the texts; the next ShowSpace replaces it.
void TJIXDiskInfo::setDbgUsedSpace(double fraction) {
  m_usedFraction = fraction;
  RePaint();
}

// Lasts until UpdateRemainingFraction runs again, from a new reading or from setRemainingSpace.
void TJIXDiskInfo::setDbgRemainingSpace(double fraction) {
  m_remainingFraction = fraction;
  RePaint();
}

void TJIXDiskInfo::setNeedRemaining(bool value) {
  m_enableRemaining = value;
  RePaint();
}

void TJIXDiskInfo::setCaptionUsed(const QString& value) {
  m_captionUsed = value;
  RePaint();
}

void TJIXDiskInfo::setCaptionFree(const QString& value) {
  m_captionFree = value;
  RePaint();
}

void TJIXDiskInfo::setCaptionRemaining(const QString& value) {
  m_captionRemaining = value;
  RePaint();
}

void TJIXDiskInfo::ChangeSkinData() {
  TspSkinCustomControl::ChangeSkinData();
  RePaint();
}

// ---- painting --------------------------------------------------------------------------------------------------

const TJIXDiskInfoSkinData* TJIXDiskInfo::BarEntry() const {
  // An entry without the bar's pieces has nothing to draw the bar with.
  const auto* entry = UsableEntry<TJIXDiskInfoSkinData>();
  return entry && !entry->SkinRect.IsEmpty() && !entry->UsedMRect.IsEmpty() ? entry : nullptr;
}

bool TJIXDiskInfo::UseSkinImage() const { return BarEntry() != nullptr; }

// Both image hooks share one routine, because each drawing step asks BarEntry itself whether skin
// pieces are there.
void TJIXDiskInfo::CreateControlSkinImage(QImage& image) { DrawControl(image); }

void TJIXDiskInfo::CreateControlDefaultImage(QImage& image) { DrawControl(image); }

void TJIXDiskInfo::DrawControl(QImage& image) {
  QPainter p(&image);
  PrepareDrawCanvas(p);
  // Without figures there is no bar, but the legend is still drawn and reads "unknown".
  if (m_known) {
    DrawUsedSpace(p);
    DrawFreeSpace(p);
    if (m_enableRemaining) DrawRemainingSpace(p);
  }
  DrawLegendSpace(p);
}

void TJIXDiskInfo::PrepareDrawCanvas(QPainter& p) {
  p.fillRect(rect(), DefaultColors().Face);
  if (!m_known && !BarEntry()) {
    // An empty frame where the bar would be.
    p.setPen(DefaultColors().Shadow);
    // drawRect's outline reaches one pixel beyond the given size, hence the -1 in both directions.
    p.drawRect(0, 0, width() - 1, Trunc(height() * kBarShare) - 1);
  }
}

void TJIXDiskInfo::DrawUsedSpace(QPainter& p) {
  const int w = width();
  if (const TJIXDiskInfoSkinData* entry = BarEntry()) {
    const QImage picture = Picture(entry->PictureIndex);
    // The middle piece is stretched over the full width first, and the two end pieces are then
    // laid over it.
    DrawStretched(p, picture, entry->UsedMRect, 0, w);
    DrawColumns(p, picture, entry->UsedLRect, 0, entry->UsedLRect.Width(), 0);
    DrawColumns(p, picture, entry->UsedRRect, 0, entry->UsedRRect.Width(), w - entry->UsedRRect.Width());
    return;
  }
  p.fillRect(0, 0, w, Trunc(height() * kBarShare), ToQColor(clSkyBlue));
}

void TJIXDiskInfo::DrawFreeSpace(QPainter& p) {
  const int w = width();
  // The border between used and free: 200 wide with 0.75 used gives 150, so free space covers 150
  // to 200.
  const double q = w * m_usedFraction;
  if (const TJIXDiskInfoSkinData* entry = BarEntry()) {
    const QImage picture = Picture(entry->PictureIndex);
    const int lw = entry->FreeLRect.Width();
    const int re = w - entry->FreeRRect.Width();
    if (q < re) DrawStretched(p, picture, entry->FreeMRect, Trunc(q), Trunc(w - q));
    // A border inside the left end piece shows only the piece's columns from there on: with q = 4
    // and a piece 10 wide, columns 4 to 10 are drawn at x 4.
    if (q < lw) DrawColumns(p, picture, entry->FreeLRect, Trunc(q), Trunc(q) + Trunc(lw - q), Trunc(q));
    const int rw = entry->FreeRRect.Width();
    // A border inside the right end piece works likewise: with a width of 200, a piece 10 wide and
    // q = 195, its last 5 columns are drawn at 195. Otherwise the whole piece ends the bar.
    if (q > re)
      DrawColumns(p, picture, entry->FreeRRect, rw - Trunc(w - q), rw, Trunc(q));
    else
      DrawColumns(p, picture, entry->FreeRRect, 0, rw, re);
    return;
  }
  const int from = Trunc(q);
  p.fillRect(from, 0, w - from, Trunc(height() * kBarShare), ToQColor(clMoneyGreen));
}

// Where the remaining segment ends: never past the bar.
int TJIXDiskInfo::RemainingEnd() const {
  const int b = Trunc(width() * m_usedFraction);
  // With a width of 200, 0.75 used and 0.1 remaining, the segment runs from 150 to 170; 0.5
  // remaining would reach 250 and is cut to 200.
  return std::min(width(), Trunc(width() * m_remainingFraction + b));
}

void TJIXDiskInfo::DrawRemainingSpace(QPainter& p) {
  const int w = width();
  const int b = Trunc(w * m_usedFraction);
  const int d = RemainingEnd();
  if (const TJIXDiskInfoSkinData* entry = BarEntry()) {
    const QImage picture = Picture(entry->PictureIndex);
    const int lw = entry->RemainingLRect.Width();
    const int re = w - entry->RemainingRRect.Width();
    DrawStretched(p, picture, entry->RemainingMRect, b, d - b);
    // The end pieces belong to the bar, not to the segment, so they appear only where the segment
    // overlaps the bar's ends.
    if (b < lw && b != d) DrawColumns(p, picture, entry->RemainingLRect, b, std::min(lw, d), b);
    // With a width of 200, a right piece 10 wide and a segment from 150 to 195, start is 190 and
    // the piece's columns 0 to 5 are drawn there.
    const int start = std::max(b, re);
    if (re < d && b != d && d - start > 0) DrawColumns(p, picture, entry->RemainingRRect, start - re, d - re, start);
    return;
  }
  if (d > b) p.fillRect(b, 0, d - b, Trunc(height() * kBarShare), ToQColor(clMaroon));
}

void TJIXDiskInfo::DrawLegendSpace(QPainter& p) {
  const int w = width();
  // At a width of 300 three entries start at 10, 110 and 210, two at 10 and 160. The remaining
  // entry takes the middle column and pushes the free one to the right.
  const int column = w / (m_enableRemaining ? 3 : 2);
  struct Entry {
    QString text;
    int x;
    TColor plainColor;
    TRect picture;
  };
  const TJIXDiskInfoSkinData* entry = BarEntry();
  QList<Entry> entries;
  entries.push_back(Entry{m_captionUsed + '\n' + m_usedText, 10, clSkyBlue, entry ? entry->LegendUsedRect : TRect()});
  if (m_enableRemaining)
    entries.push_back(Entry{m_captionRemaining + '\n' + m_remainingText, column + 10, clMaroon,
                            entry ? entry->LegendRemainingRect : TRect()});
  entries.push_back(Entry{m_captionFree + '\n' + m_freeText, (m_enableRemaining ? 2 : 1) * column + 10, clMoneyGreen,
                          entry ? entry->LegendFreeRect : TRect()});

  int y = Trunc(height() * kBarShare + 10);
  QColor textColor = DefaultColors().Text;
  if (entry) {
    p.setFont(MakeSkinFont(entry->FontName, entry->FontHeight, entry->FontStyle));
    textColor = ToQColor(entry->FontColor);
    // A skinned bar has the fixed height of its picture, so the legend follows that instead of the
    // control's height.
    y = entry->SkinRect.Height() + 10;
  } else {
    p.setFont(font());
  }
  const QImage picture = entry ? Picture(entry->PictureIndex) : QImage();
  // Taken after the font is set, so the widths below belong to the font that is drawn.
  const QFontMetrics metrics = p.fontMetrics();
  for (const Entry& e : entries) {
    int textLeft = e.x + 20;
    if (entry) {
      if (!e.picture.IsEmpty()) p.drawImage(QPoint(e.x, y), picture, e.picture.ToQRect());
      textLeft = e.x + e.picture.Width() + 10;
    } else {
      p.fillRect(e.x, y, 10, 10, ToQColor(e.plainColor));
    }
    int textWidth = 0;
    // The box is as wide as the longer of the caption and the amount, which stand on lines of
    // their own.
    for (const QString& line : e.text.split('\n')) textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
    const QRect box(textLeft, y, textWidth, kLegendTextHeight);
    // Saved and restored for each entry; otherwise this clip would also cut off the next entry's
    // colour mark.
    p.save();
    p.setClipRect(box);
    p.setPen(textColor);
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop, e.text);
    p.restore();
  }
}
