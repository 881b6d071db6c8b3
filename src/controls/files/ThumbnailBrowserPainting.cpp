// Cell sizes and the painting of one cell of the thumbnail browser.
#include "controls/files/TJIXThumbnailBrowser.h"

#include "controls/files/TJIXTBItem.h"
#include "controls/files/TJIXThumbTread.h"
#include "controls/skindata/ViewSkinData.h"
#include "platform/Color.h"
#include "platform/shellnamespace/SystemImageList.h"
#include "platform/skin/SkinFont.h"
#include "shell/VEKDrawUtils.h"
#include "shell/VEKGraphics.h"
#include "shell/VEKStrings.h"

#include <QApplication>
#include <QLocale>
#include <QPainter>
#include <QStyle>

#include <cmath>

namespace {
// tbbPreviewTopWithoutInfo is a preview style but neither a top nor a left one. The code below
// tests top, then left, and treats whatever remains as a cell without a caption area.
bool TopStyle(TBBView v) { return v == tbbIconTop || v == tbbPreviewTop; }
bool LeftStyle(TBBView v) { return v == tbbIconLeft || v == tbbPreviewLeft; }
bool PreviewStyle(TBBView v) { return v == tbbPreviewTop || v == tbbPreviewTopWithoutInfo || v == tbbPreviewLeft; }
// Right and Bottom of a TRect lie just outside the rectangle, while QRect counts its right and
// bottom as inside, so the conversion goes through width and height.
QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }
TRect Moved(const TRect& r, int dx, int dy) { return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy}; }

// A rectangle of the skin picture with the two points that bound its stretchable middle.
struct CellFrame {
  TRect Rect;
  // Both points are relative to the top left corner of Rect, not to the skin picture.
  TPoint LT, RB;
  // The part of the frame that does not stretch, left and right borders together. With a Rect 60
  // wide, LT.X 5 and RB.X 50, the middle is 45 and the fixed part 15: 5 on the left and 10 on the
  // right.
  int FixedWidth() const { return Rect.Width() - (RB.X - LT.X); }
  int FixedHeight() const { return Rect.Height() - (RB.Y - LT.Y); }
  // How far the middle's right and bottom edges lie from the frame's own right and bottom.
  int RightMargin() const { return Rect.Width() - RB.X; }
  int BottomMargin() const { return Rect.Height() - RB.Y; }
};

// The frames of one style family by state: normal (0), hot (1), selected (2). Text frames are empty in the
// style without captions.
struct CellLook {
  CellFrame Item[3];
  CellFrame Text[3];
};

// Picks the skin fields for a style in the state order normal, hot, selected, which
// PlaceSkinnedCell and BuildCellSkin use as an index. In the last family the text frames are
// value-initialised, so their fixed sizes and margins are 0.
CellLook LookOf(const TJIXThumbnailBrowserData& d, TBBView style) {
  if (TopStyle(style))
    return {{{d.PTItemRect, d.PTLTIPoint, d.PTRBIPoint},
             {d.PTActiveItemRect, d.PTLTSAPoint, d.PTRBSAPoint},
             {d.PTSelectItemRect, d.PTLTSIPoint, d.PTRBSIPoint}},
            {{d.PTTextRect, d.PTLTTPoint, d.PTRBTPoint},
             {d.PTActiveTextRect, d.PTLTATPoint, d.PTRBATPoint},
             {d.PTSelectTextRect, d.PTLTSTPoint, d.PTRBSTPoint}}};
  if (LeftStyle(style))
    return {{{d.PLItemRect, d.PLLTIPoint, d.PLRBIPoint},
             {d.PLActiveItemRect, d.PLLTSAPoint, d.PLRBSAPoint},
             {d.PLSelectItemRect, d.PLLTSIPoint, d.PLRBSIPoint}},
            {{d.PLTextRect, d.PLLTTPoint, d.PLRBTPoint},
             {d.PLActiveTextRect, d.PLLTATPoint, d.PLRBATPoint},
             {d.PLSelectTextRect, d.PLLTSTPoint, d.PLRBSTPoint}}};
  return {{{d.PWIItemRect, d.PWILTIPoint, d.PWIRBIPoint},
           {d.PWIActiveItemRect, d.PWILTSAPoint, d.PWIRBSAPoint},
           {d.PWISelectItemRect, d.PWILTSIPoint, d.PWIRBSIPoint}},
          {}};
}

// The height of a caption line in a font, as the class library measures "tyfl1q": the font's full line height.
int LineHeightOf(const QFont& font) { return QFontMetrics(font).height(); }

// A caption font of the skin with its colour.
struct CaptionFont {
  QFont Font;
  QColor Color;
};
CaptionFont SkinCaptionFont(const QString& name, int height, TFontStyles style, TColor color) {
  return {MakeSkinFont(name, height, style), ToQColor(color)};
}
}  // namespace

// Callers test the result for null and then fall back to the plain look, so sizes, frames and
// fonts must all be decided from this same call.
TJIXThumbnailBrowserData* TJIXThumbnailBrowser::CellData() const { return UsableEntry<TJIXThumbnailBrowserData>(); }

int TJIXThumbnailBrowser::TextHeight() const { return QFontMetrics(font()).height(); }

// Works out the cell from the thumbnail size plus frame and caption, offers it to the strip, then
// reads back the dimension the strip may have adjusted and derives the thumbnail size from that.
// The margins keep what has to be taken off again on the way back.
void TJIXThumbnailBrowser::UpdateItemSize() {
  const int text = TextHeight();
  if (const TJIXThumbnailBrowserData* data = CellData()) {
    const CellLook look = LookOf(*data, m_viewStyle);
    m_marginA = look.Item[0].FixedWidth();
    m_marginB = look.Item[0].FixedHeight();
    m_cellWidth = m_thumbnailWidth + m_marginA;
    m_cellHeight = m_thumbnailHeight + m_marginB;
    if (TopStyle(m_viewStyle)) {
      // The caption frame's borders join the margin, but the text line itself does not, because it
      // is subtracted separately when the thumbnail height is derived from the cell height.
      m_marginB += look.Text[0].FixedHeight();
      m_cellHeight = m_thumbnailHeight + m_marginB + text;
    } else if (LeftStyle(m_viewStyle)) {
      m_cellWidth += look.Text[0].FixedWidth() + m_captionWidth;
    }
  } else if (TopStyle(m_viewStyle)) {
    // The plain margins must match the offsets in PlacePlainCell. For a top style, 4 pixels are 1
    // above the picture, 2 between picture and text and 1 below, which leaves exactly the text
    // height for the caption.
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
  // Without a strip the cell size is computed, but no skin is built and no cached fit is reset.
  if (!m_strip) return;
  // The comparison has to come before UpdateItems, which may overwrite the values it looks at.
  bool changed = m_strip->ItemHeight() != m_cellHeight || m_strip->ItemWidth() != m_cellWidth ||
                 m_strip->YBetweenItem() != m_verticalInterval || m_strip->XBetweenItem() != m_horizontalInterval;
  const int heightBefore = m_strip->ItemHeight();
  m_strip->UpdateItems(m_cellWidth, m_cellHeight, true, m_verticalInterval, m_horizontalInterval);
  // Counts as a change also when the height came out as it was: every fill relies on this to restart the
  // thumbnail queue for its new entries.
  if (m_strip->ItemHeight() == heightBefore) changed = true;
  // In a horizontal list the strip has the last word on the height. In a plain top style with a
  // thumbnail height of 100 and a text height of 15 the code asks for 119; if the strip settles on
  // 139, the thumbnail becomes 139 - 4 - 15 = 120 high, and the worker has to learn that size.
  if (m_orientation == TJIXOrientation::Horizontal) {
    m_cellHeight = m_strip->ItemHeight();
    m_thumbnailHeight = m_cellHeight - m_marginB - (TopStyle(m_viewStyle) ? text : 0);
    m_worker->SetCellSize(m_thumbnailWidth, m_thumbnailHeight);
  } else if (m_autoSize == astWidth) {
    m_cellWidth = m_strip->ItemWidth();
    m_thumbnailWidth = m_cellWidth - m_marginA - (LeftStyle(m_viewStyle) ? m_captionWidth : 0);
    m_worker->SetCellSize(m_thumbnailWidth, m_thumbnailHeight);
  }
  if (changed) {
    // Reason 2 makes the next paint of the first visible item call QueueVisibleThumbnails with
    // true; reason 1 would pass false.
    m_repaintReason = 2;
    BuildCellSkin();
  }
  // A left edge of -1 marks the cached fit as not computed. The rectangles depend on the thumbnail
  // size, so DrawThumb must work them out again.
  for (const auto& entry : m_entries) entry->FitRect.Left = -1;
}

// Draws the frames of one cell in its three states side by side into m_cellSkin, so that painting
// a cell only copies one slice. It depends on the final cell and thumbnail sizes and therefore
// runs after the strip has been read back.
void TJIXThumbnailBrowser::BuildCellSkin() {
  // Cleared first, so that an early return leaves a null image and PaintItem takes the plain path
  // instead of copying slices of an outdated size.
  m_cellSkin = QImage();
  const TJIXThumbnailBrowserData* data = CellData();
  if (!data || m_cellWidth <= 0 || m_cellHeight <= 0) return;
  const QFont detail = MakeSkinFont(data->PLFontName1, data->PLFontHeight1, data->PLFontStyle1);
  // Kept for PlaceSkinnedCell, which uses it as the height of the caption line in the top styles.
  m_lineHeight = LineHeightOf(detail);
  const CellLook look = LookOf(*data, m_viewStyle);
  const int pw = m_thumbnailWidth + look.Item[0].FixedWidth();
  int ph = m_thumbnailHeight + look.Item[0].FixedHeight();
  // Here the picture frame is what the cell height leaves over: a cell of 150 with a line of 16
  // and 6 fixed pixels in the text frame gives 128. Otherwise the frame follows the thumbnail
  // height and the text frame takes the rest of the cell.
  if (m_orientation == TJIXOrientation::Horizontal)
    ph = TopStyle(m_viewStyle) ? m_cellHeight - m_lineHeight - look.Text[0].FixedHeight() : m_cellHeight;
  const TRect pictureFrame(0, 0, pw, ph);
  const TRect textFrame = TopStyle(m_viewStyle) ? TRect(0, ph, pw, m_cellHeight) : TRect(pw, 0, m_cellWidth, m_cellHeight);
  m_cellSkin = QImage(3 * m_cellWidth, m_cellHeight, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels, and parts the skin leaves uncovered must let the background
  // show through.
  m_cellSkin.fill(Qt::transparent);
  const QImage picture = Picture(data->PictureIndex);
  QPainter painter(&m_cellSkin);
  for (int state = 0; state < 3; ++state) {
    const int dx = state * m_cellWidth;
    const CellFrame& item = look.Item[state];
    DrawSkinRect(picture, painter, Moved(pictureFrame, dx, 0), item.Rect, item.LT, item.RB);
    if (m_viewStyle == tbbPreviewTopWithoutInfo) continue;
    const CellFrame& text = look.Text[state];
    DrawSkinRect(picture, painter, Moved(textFrame, dx, 0), text.Rect, text.LT, text.RB);
  }
}

// Fits a picture of w by h into the thumbnail area, keeping its proportions, and centres it; the
// result is relative to that area. In an area of 100 by 80, a 200 by 100 picture gets 100 by 50 at
// (0, 15), and a 100 by 200 picture gets 40 by 80 at (30, 0). An empty picture gives an empty
// rectangle.
TRect TJIXThumbnailBrowser::FitPicture(int w, int h, bool noEnlarging) const {
  const int tw = m_thumbnailWidth, th = m_thumbnailHeight;
  if (w <= 0 || h <= 0) return {0, 0, 0, 0};
  int fw = tw, fh = MulDiv(tw, h, w);
  // At full height the picture would be narrower than the area, so the height is the limit, not
  // the width.
  if (MulDiv(w, th, h) < tw) {
    fw = MulDiv(th, w, h);
    fh = th;
  }
  // A picture smaller than its fit keeps its own size: a 16 by 16 icon in the 100 by 80 area lands
  // at (42, 32) instead of growing to 80 by 80.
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
  // Rounds to four significant digits before two decimals are printed. 234567 bytes are 229.069
  // Kb, which has 3 digits before the point, so the scale is 10 and the value becomes 229.1, shown
  // as 229.10 in a locale with a decimal point. From 10000 Mb on, whole digits are rounded too:
  // 12344 becomes 12340. The value is at least 1 here, so the logarithm is defined and not
  // negative.
  const int digits = int(std::floor(std::log10(value))) + 1;
  const double scale = std::pow(10.0, 4 - digits);
  value = std::round(value * scale) / scale;
  return QLocale().toString(value, 'f', 2) + (kilo ? QLatin1String(" Kb") : QLatin1String(" Mb"));
}

void TJIXThumbnailBrowser::CreateControlDefaultImage(QImage& image) { image.fill(palette().color(QPalette::Window)); }

void TJIXThumbnailBrowser::PaintItem(QObject*, QPainter& painter, TJIXListItem* item, const TRect& d,
                                     bool& defaultDraw) {
  // With no visible item the strip's own drawing stays enabled, as defaultDraw is left untouched.
  if (!m_strip->FirstVisibleItem()) return;
  m_filled = true;
  defaultDraw = false;
  // The first visible item opens a paint pass and the last one closes it through m_painting.
  // Pending thumbnail requests are therefore queued once per pass, before the first cell is drawn,
  // and the reason is cleared so that later passes do not queue again.
  if (item == m_strip->FirstVisibleItem() && !m_painting) {
    if (m_repaintReason >= 1) QueueVisibleThumbnails(m_repaintReason == 2);
    m_repaintReason = 0;
    m_painting = true;
  }
  auto* entry = static_cast<TJIXTBItem*>(item->Data);
  TRect picture, text;
  const TJIXThumbnailBrowserData* data = CellData();
  if (data && !m_cellSkin.isNull())
    PlaceSkinnedCell(painter, *data, item, d, picture, text);
  else
    PlacePlainCell(painter, item, d, picture, text);
  // An item without an entry still gets its cell background, but no picture or captions.
  if (entry) {
    DrawThumb(*entry, painter, picture);
    if (m_viewStyle != tbbPreviewTopWithoutInfo && text.Width() >= 1 && text.Height() >= 1)
      DrawCaptions(painter, *entry, text);
  }
  if (item == m_strip->LastVisibleItem()) m_painting = false;
}

void TJIXThumbnailBrowser::PlacePlainCell(QPainter& painter, const TJIXListItem* item, const TRect& d, TRect& picture,
                                          TRect& text) const {
  picture = TRect(d.Left + 1, d.Top + 1, d.Left + m_thumbnailWidth + 1, d.Top + m_thumbnailHeight + 1);
  text = TopStyle(m_viewStyle) ? TRect(d.Left + 1, d.Top + m_thumbnailHeight + 3, d.Right - 1, d.Bottom - 1)
                               : TRect(d.Left + m_thumbnailWidth + 3, d.Top + 1, d.Right - 1, d.Bottom - 1);
  QColor window = palette().color(QPalette::Base);
  if (item->Selected()) window = ToQColor(VEKUTILS::ColorChannelsChange(FromQColor(window), -40));
  painter.setPen(palette().color(QPalette::Button));
  painter.setBrush(window);
  // A one pixel pen draws the right and bottom lines just past the rectangle, so it is shrunk by 1
  // to keep the border inside the cell.
  painter.drawRect(ToQRect(d).adjusted(0, 0, -1, -1));
}

void TJIXThumbnailBrowser::PlaceSkinnedCell(QPainter& painter, const TJIXThumbnailBrowserData& data,
                                            const TJIXListItem* item, const TRect& d, TRect& picture,
                                            TRect& text) const {
  // Selection wins over hot, and the number must match the slice order of BuildCellSkin: with
  // cells 120 wide, a selected one is copied from x = 240.
  const int state = item->Selected() ? 2 : item->Hot ? 1 : 0;
  const CellLook look = LookOf(data, m_viewStyle);
  const CellFrame& frame = look.Item[state];
  const CellFrame& t = look.Text[state];
  picture.Left = d.Left + frame.LT.X;
  picture.Top = d.Top + frame.LT.Y;
  picture.Right = picture.Left + m_thumbnailWidth;
  picture.Bottom = picture.Top + m_thumbnailHeight;
  text = TRect(0, 0, 0, 0);
  if (m_viewStyle != tbbPreviewTopWithoutInfo) {
    // The caption is placed from the right and bottom edges of the cell, where the text frame
    // ends, so its margins can be used without knowing where that frame starts.
    text.Right = d.Right - t.RightMargin();
    text.Bottom = d.Bottom - t.BottomMargin();
    if (TopStyle(m_viewStyle)) {
      text.Top = text.Bottom - m_lineHeight;
      text.Left = d.Left + t.LT.X;
    } else {
      text.Top = d.Top + t.LT.Y;
      text.Left = text.Right - m_captionWidth;
    }
  }
  painter.drawImage(d.Left, d.Top, m_cellSkin, state * m_cellWidth, 0, m_cellWidth, m_cellHeight);
}

// Writes the captions into the text rectangle: only the centred name in the top styles, otherwise
// a column of lines in which file details follow the name. The painter state is saved, and each
// way out restores it, so the fonts and pens set here do not reach the next drawing.
void TJIXThumbnailBrowser::DrawCaptions(QPainter& painter, const TJIXTBItem& entry, const TRect& x) {
  const TJIXThumbnailBrowserData* data = CellData();
  const CaptionFont plain{font(), palette().color(QPalette::Text)};
  auto use = [&painter](const CaptionFont& f) {
    painter.setFont(f.Font);
    painter.setPen(f.Color);
  };
  auto clip = [&](const QString& line) { return VEKUTILS::ClipString(line, &painter, x.Width()); };
  painter.save();
  painter.setBrush(Qt::NoBrush);
  // The caption texts are found by position: 0 to 4 are prefixes for name, size, dimensions,
  // creation and change, and 5 is the whole caption of the level-up entry. value() gives an empty
  // string for a missing position.
  const QString name = entry.IsLevelUp() ? m_itemCaptions.value(5) : m_itemCaptions.value(0) + entry.Name;
  if (TopStyle(m_viewStyle)) {
    use(data ? SkinCaptionFont(data->PTFontName, data->PTFontHeight, data->PTFontStyle, data->PTFontColor) : plain);
    painter.drawText(ToQRect(x), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, clip(name));
    painter.restore();
    return;
  }
  int y = x.Top;
  // Lines go down from the top while they fit; the first that does not fit ends the caption.
  auto line = [&](const QString& text) {
    const int height = LineHeightOf(painter.font());
    // A line that would end exactly on the bottom edge does not fit either. From 10 to 58 with
    // lines of 16, two are drawn, at 10 and 26; the third would end at 58. Setting y to -1 then
    // stops the later lines, even ones in a smaller font.
    if (y < 0 || y + height >= x.Bottom) {
      y = -1;
      return;
    }
    painter.drawText(QRect(x.Left, y, x.Width(), height), Qt::AlignLeft | Qt::TextSingleLine, clip(text));
    y += height;
  };
  auto space = [&](int pixels) {
    // The gap must not be added to the -1 end mark: with a gap of 4, y would become 3 and the
    // drawing would start again.
    if (data && y >= 0) y += pixels;
  };
  use(data ? SkinCaptionFont(data->PLFontName, data->PLFontHeight, data->PLFontStyle, data->PLFontColor) : plain);
  line(name);
  if (entry.IsLevelUp()) {
    painter.restore();
    return;
  }
  if (data) {
    // The font has to be set before the lines it applies to, because line() measures and clips
    // with the painter's current font.
    use(SkinCaptionFont(data->PLFontName1, data->PLFontHeight1, data->PLFontStyle1, data->PLFontColor1));
    space(data->FirstTextInterval);
  }
  if (!entry.IsFolder) {
    line(m_itemCaptions.value(1) + SizeText(entry.Size));
    // Dimensions are listed only while the entry holds a thumbnail.
    if (!entry.Thumbnail.isNull())
      line(m_itemCaptions.value(2) + QStringLiteral("%1x%2").arg(entry.SourceWidth).arg(entry.SourceHeight));
    if (data) space(data->SecondTextInterval);
  }
  line(m_itemCaptions.value(3) + entry.Created);
  line(m_itemCaptions.value(4) + entry.Modified);
  painter.restore();
}

// Draws the first thing that applies: the thumbnail in a preview style, the system icon, or an
// icon from ItemIcons. Without a thumbnail a preview style falls through to the icons. The
// branches share the cached FitRect, so it has to be reset to a left edge of -1 whenever the entry
// starts to show a different picture.
void TJIXThumbnailBrowser::DrawThumb(TJIXTBItem& entry, QPainter& painter, const TRect& p) {
  if (PreviewStyle(m_viewStyle) && !entry.Thumbnail.isNull()) {
    // The fit uses the size of the source picture, not of the stored thumbnail, so the target can
    // be larger than the thumbnail.
    if (entry.FitRect.Left == -1) entry.FitRect = FitPicture(entry.SourceWidth, entry.SourceHeight, false);
    const TRect target = Moved(entry.FitRect, p.Left, p.Top);
    const QImage& thumb = entry.Thumbnail;
    // A thumbnail smaller than the target both ways is centred at its own size rather than
    // enlarged: 60 by 30 in a target of 100 by 50 is shifted by 20 and 10. In all other cases it
    // is scaled to the target.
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
  // An index outside the icon list leaves the picture area empty.
  if (entry.ImageIndex < 0 || entry.ImageIndex >= ItemIcons.size()) return;
  const QImage& icon = ItemIcons[entry.ImageIndex];
  if (entry.FitRect.Left == -1) entry.FitRect = FitPicture(icon.width(), icon.height(), true);
  painter.drawImage(ToQRect(Moved(entry.FitRect, p.Left, p.Top)), icon);
}
