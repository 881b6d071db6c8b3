// Cell sizes and the painting of one cell of the thumbnail browser.
#include "controls/files/TJIXThumbnailBrowser.h"

#include "controls/files/TJIXTBItem.h"
#include "controls/files/TJIXThumbTread.h"
#include "platform/Color.h"
#include "platform/shellnamespace/SystemImageList.h"
#include "shell/VEKGraphics.h"
#include "shell/VEKStrings.h"

#include <QApplication>
#include <QLocale>
#include <QPainter>
#include <QStyle>

#include <cmath>

namespace {
bool TopStyle(TBBView v) { return v == tbbIconTop || v == tbbPreviewTop; }
bool LeftStyle(TBBView v) { return v == tbbIconLeft || v == tbbPreviewLeft; }
bool PreviewStyle(TBBView v) { return v == tbbPreviewTop || v == tbbPreviewTopWithoutInfo || v == tbbPreviewLeft; }
QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }
TRect Moved(const TRect& r, int dx, int dy) { return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy}; }
}  // namespace

int TJIXThumbnailBrowser::TextHeight() const { return QFontMetrics(font()).height(); }

void TJIXThumbnailBrowser::UpdateItemSize() {
  const int text = TextHeight();
  if (TopStyle(m_viewStyle)) {
    m_marginA = 2;
    m_marginB = 4;
    m_cellWidth = m_thumbnailWidth + 2;
    m_cellHeight = m_thumbnailHeight + 4 + text;
  } else if (LeftStyle(m_viewStyle)) {
    m_marginA = 4;
    m_marginB = 2;
    m_cellWidth = m_thumbnailWidth + 4 + m_captionWidth;
    m_cellHeight = m_thumbnailHeight + 2;
  } else {
    m_marginA = m_marginB = 2;
    m_cellWidth = m_thumbnailWidth + 2;
    m_cellHeight = m_thumbnailHeight + 2;
  }
  if (!m_strip) return;
  bool changed = m_strip->ItemHeight() != m_cellHeight || m_strip->ItemWidth() != m_cellWidth ||
                 m_strip->YBetweenItem() != m_verticalInterval || m_strip->XBetweenItem() != m_horizontalInterval;
  const int heightBefore = m_strip->ItemHeight();
  m_strip->UpdateItems(m_cellWidth, m_cellHeight, true, m_verticalInterval, m_horizontalInterval);
  // Counts as a change also when the height came out as it was: every fill relies on this to restart the
  // thumbnail queue for its new entries.
  if (m_strip->ItemHeight() == heightBefore) changed = true;
  if (m_orientation == TJIXOrientation::Horizontal) {
    m_cellHeight = m_strip->ItemHeight();
    m_thumbnailHeight = m_cellHeight - m_marginB - (TopStyle(m_viewStyle) ? text : 0);
    m_worker->SetCellSize(m_thumbnailWidth, m_thumbnailHeight);
  } else if (m_autoSize == astWidth) {
    m_cellWidth = m_strip->ItemWidth();
    m_thumbnailWidth = m_cellWidth - m_marginA - (LeftStyle(m_viewStyle) ? m_captionWidth : 0);
    m_worker->SetCellSize(m_thumbnailWidth, m_thumbnailHeight);
  }
  if (changed) m_repaintReason = 2;
  for (const auto& entry : m_entries) entry->FitRect.Left = -1;
}

TRect TJIXThumbnailBrowser::FitPicture(int w, int h, bool noEnlarging) const {
  const int tw = m_thumbnailWidth, th = m_thumbnailHeight;
  if (w <= 0 || h <= 0) return {0, 0, 0, 0};
  int fw = tw, fh = MulDiv(tw, h, w);
  if (MulDiv(w, th, h) < tw) {
    fw = MulDiv(th, w, h);
    fh = th;
  }
  if (noEnlarging && !(w >= fw && h >= fh)) {
    fw = w;
    fh = h;
  }
  const int left = (tw - fw) / 2, top = (th - fh) / 2;
  return {left, top, left + fw, top + fh};
}

QString TJIXThumbnailBrowser::SizeText(qint64 size) {
  if (size < 1024) return QString::number(size) + QLatin1String("b");
  const bool kilo = size < 1048576;
  double value = double(size) / (kilo ? 1024.0 : 1048576.0);
  const int digits = int(std::floor(std::log10(value))) + 1;
  const double scale = std::pow(10.0, 4 - digits);
  value = std::round(value * scale) / scale;
  return QLocale().toString(value, 'f', 2) + (kilo ? QLatin1String(" Kb") : QLatin1String(" Mb"));
}

void TJIXThumbnailBrowser::CreateControlDefaultImage(QImage& image) { image.fill(palette().color(QPalette::Window)); }

void TJIXThumbnailBrowser::PaintItem(QObject*, QPainter& painter, TJIXListItem* item, const TRect& d,
                                     bool& defaultDraw) {
  if (!m_strip->FirstVisibleItem()) return;
  m_filled = true;
  defaultDraw = false;
  if (item == m_strip->FirstVisibleItem() && !m_painting) {
    if (m_repaintReason >= 1) QueueVisibleThumbnails(m_repaintReason == 2);
    m_repaintReason = 0;
    m_painting = true;
  }
  auto* entry = static_cast<TJIXTBItem*>(item->Data);
  const TRect picture(d.Left + 1, d.Top + 1, d.Left + m_thumbnailWidth + 1, d.Top + m_thumbnailHeight + 1);
  const TRect text = TopStyle(m_viewStyle) ? TRect(d.Left + 1, d.Top + m_thumbnailHeight + 3, d.Right - 1, d.Bottom - 1)
                                           : TRect(d.Left + m_thumbnailWidth + 3, d.Top + 1, d.Right - 1, d.Bottom - 1);
  QColor window = palette().color(QPalette::Base);
  if (item->Selected())
    window = ToQColor(VEKUTILS::ColorChannelsChange(FromQColor(window), -40));
  painter.setPen(palette().color(QPalette::Button));
  painter.setBrush(window);
  painter.drawRect(ToQRect(d).adjusted(0, 0, -1, -1));
  if (entry) {
    DrawThumb(*entry, painter, picture);
    if (m_viewStyle != tbbPreviewTopWithoutInfo && text.Width() >= 1 && text.Height() >= 1)
      DrawCaptions(painter, *entry, text);
  }
  if (item == m_strip->LastVisibleItem()) m_painting = false;
}

void TJIXThumbnailBrowser::DrawCaptions(QPainter& painter, const TJIXTBItem& entry, const TRect& x) {
  painter.save();
  painter.setBrush(Qt::NoBrush);
  painter.setPen(palette().color(QPalette::Text));
  const QString name = entry.IsLevelUp() ? m_itemCaptions.value(5) : m_itemCaptions.value(0) + entry.Name;
  auto clip = [&](const QString& line) { return VEKUTILS::ClipString(line, &painter, x.Width()); };
  if (TopStyle(m_viewStyle)) {
    painter.drawText(ToQRect(x), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, clip(name));
    painter.restore();
    return;
  }
  QStringList lines{name};
  if (!entry.IsLevelUp()) {
    if (!entry.IsFolder) {
      lines << m_itemCaptions.value(1) + SizeText(entry.Size);
      if (!entry.Thumbnail.isNull())
        lines << m_itemCaptions.value(2) + QStringLiteral("%1x%2").arg(entry.SourceWidth).arg(entry.SourceHeight);
    }
    lines << m_itemCaptions.value(3) + entry.Created << m_itemCaptions.value(4) + entry.Modified;
  }
  const int lineHeight = TextHeight();
  int y = x.Top;
  for (const QString& line : lines) {
    if (y + lineHeight >= x.Bottom) break;
    painter.drawText(QRect(x.Left, y, x.Width(), lineHeight), Qt::AlignLeft | Qt::TextSingleLine, clip(line));
    y += lineHeight;
  }
  painter.restore();
}

void TJIXThumbnailBrowser::DrawThumb(TJIXTBItem& entry, QPainter& painter, const TRect& p) {
  if (PreviewStyle(m_viewStyle) && !entry.Thumbnail.isNull()) {
    if (entry.FitRect.Left == -1) entry.FitRect = FitPicture(entry.SourceWidth, entry.SourceHeight, false);
    const TRect target = Moved(entry.FitRect, p.Left, p.Top);
    const QImage& thumb = entry.Thumbnail;
    if (thumb.width() < target.Width() && thumb.height() < target.Height())
      painter.drawImage(target.Left + (target.Width() - thumb.width()) / 2,
                        target.Top + (target.Height() - thumb.height()) / 2, thumb);
    else
      painter.drawImage(ToQRect(target), thumb);
    return;
  }
  if (entry.SystemIcon) {
    if (entry.IsLevelUp()) {
      if (entry.FitRect.Left == -1) entry.FitRect = FitPicture(16, 16, true);
      const QPixmap up = style()->standardIcon(QStyle::SP_FileDialogToParent).pixmap(16, 16);
      painter.drawPixmap(ToQRect(Moved(entry.FitRect, p.Left, p.Top)), up);
      return;
    }
    const QPixmap icon = SystemImageList::Instance().Pixmap(entry.ImageIndex, true);
    painter.drawPixmap(p.Left + (p.Width() - icon.width()) / 2, p.Top + (p.Height() - icon.height()) / 2, icon);
    return;
  }
  if (entry.ImageIndex < 0 || entry.ImageIndex >= ItemIcons.size()) return;
  const QImage& icon = ItemIcons[entry.ImageIndex];
  if (entry.FitRect.Left == -1) entry.FitRect = FitPicture(icon.width(), icon.height(), true);
  painter.drawImage(ToQRect(Moved(entry.FitRect, p.Left, p.Top)), icon);
}
