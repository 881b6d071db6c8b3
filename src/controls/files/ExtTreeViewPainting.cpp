// Painting of the tree view: the header, the rows with their tree column and cells, grid and lines.

#include "controls/files/TJIXExtTreeView.h"

#include "controls/skindata/ViewSkinData.h"
#include "platform/skin/SkinDrawing.h"
#include "platform/skin/TspDataSkinPackTypes.h"
#include "platform/skin/TspPNGImageList.h"
#include "platform/skin/TspSkinScrollBar.h"
#include "shell/VEKStrings.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {
QRect Q(const TRect& r) { return r.ToQRect(); }
void FillSolid(QPainter& p, const TRect& r, TColor color) { p.fillRect(Q(r), ToQColor(color)); }
void HLine(QPainter& p, int x1, int x2, int y) { p.drawLine(x1, y, x2 - 1, y); }
// Skins name the inactive caption text colour for selected rows. Our colour table gives that system colour the text
// colour, which would hide the row's text; the desktop the skins were made for shows it light grey.
TColor SelectedFill(TColor color) { return color == clInactiveCaptionText ? clSilver : color; }
}  // namespace

int TJIXExtTreeView::TextWidth(const QFont& font, const QString& text) const {
  return QFontMetrics(font).horizontalAdvance(text);
}

bool TJIXExtTreeView::LooksSelected(const TJIXExtTreeViewNode* node) const {
  // While m_highlight is set it alone looks selected, and the truly selected node is painted as an
  // ordinary one. Row heights and the hosted control still go by Selected().
  return m_highlight ? node == m_highlight : node->Selected();
}

QFont TJIXExtTreeView::RowFont(const TJIXExtTreeViewNode* node) const {
  return m_useSkinRootFont && node->GetLevel() == 0 ? m_rootFont : m_itemFont;
}

TColor TJIXExtTreeView::RowFontColor(const TJIXExtTreeViewNode* node) const {
  if (!isEnabled()) return DisabledFontColor;
  if (LooksSelected(node)) return SelectedFontColor;
  if (node == m_hotNode) return ActiveFontColor;
  return m_useSkinRootFont && node->GetLevel() == 0 ? m_rootFontColor : m_itemFontColor;
}

void TJIXExtTreeView::DrawImageFromList(TspPNGImageList* list, int index, QPainter& p, const TRect& source, int x,
                                        int y) {
  // source gives only the size of the clip; its Left and Top are not used. Callers may pass a
  // width of zero or less when a column ends before the image, and nothing is drawn.
  if (!list || index < 0 || index >= list->Count() || source.Width() <= 0 || source.Height() <= 0) return;
  p.save();
  p.setClipRect(QRect(x, y, source.Width(), source.Height()), Qt::IntersectClip);
  list->Draw(p, x, y, index, isEnabled());
  p.restore();
}


void TJIXExtTreeView::CreateControlDefaultImage(QImage& image) { DrawItems(image); }
void TJIXExtTreeView::CreateControlSkinImage(QImage& image) { DrawItems(image); }

void TJIXExtTreeView::DrawItems(QImage& image) {
  // A tree resized while hidden gets no resize event: its bars follow its size here.
  if (size() != m_laidOutSize) ResizeComponent();
  EnsureRows();
  {
    // The block ends this painter before another one opens on the same image below, since Qt
    // allows one active painter per image.
    QPainter header(&image);
    DrawHeader(header);
  }
  const TRect area(0, Hh(), width() - (VertBarVisible() ? VBarExtent() : 0),
                   height() - 1 - (HorzBarVisible() ? HBarExtent() : 0));
  if (area.Width() <= 0 || area.Height() <= 0) return;
  // Rows go into a buffer of their own, so a row cut at the top or bottom cannot spill over the
  // header. Its coordinates count from the corner of area.
  QImage rows(area.Width(), area.Height(), QImage::Format_ARGB32_Premultiplied);
  rows.fill(ToQColor(ItemColor));
  QPainter p(&rows);
  const int scroll = m_totalHeight > GetClientHeight() ? VertPosition() : 0;
  const int hpos = HorzPosition();
  // RowIndexAt() gives -1 for an empty tree, hence the clamp. The first row may start above the
  // buffer: with its top at 40 and a scroll of 50, painting begins at -10.
  int index = std::max(RowIndexAt(scroll), 0);
  int top = m_rows.empty() ? 0 : m_rows[static_cast<std::size_t>(index)].top - scroll;
  bool controlReached = false;
  int controlTop = 0;
  for (; index < static_cast<int>(m_rows.size()) && top < area.Height(); ++index) {
    TJIXExtTreeViewNode* node = m_rows[static_cast<std::size_t>(index)].node;
    const int rowHeight = GetRowHeight(node);
    // The hosted control covers this row, so it is neither painted nor offered to
    // OnCustomDrawItem; only its top is kept for PlaceControl(). The grid line goes into the extra
    // pixel from GetRowHeight().
    if (m_control && node->Selected()) {
      controlReached = true;
      controlTop = top;
      if (m_showGrid) {
        p.setPen(ToQColor(GridColor));
        HLine(p, 0, area.Width(), top + rowHeight - 1);
      }
    } else {
      // With the horizontal bar shown, the rectangle is shifted left by the scroll position and
      // reaches to the bar's maximum, so the fill and the grid line follow the whole content.
      const TRect r = HorzBarVisible() ? TRect(-hpos, top, m_hScroll->Max() - hpos, top + m_itemHeight)
                                       : TRect(0, top, rows.width(), top + m_itemHeight);
      DrawItem(p, node, r, index % 2 == 1);
      FireEvent(OnCustomDrawItem, this, p, node, r);
    }
    top += rowHeight;
  }
  // Empty rows keep the alternation going to the bottom.
  for (; top < area.Height(); top += m_itemHeight, ++index) {
    FillSolid(p, TRect(0, top, rows.width(), top + m_itemHeight), index % 2 == 1 ? ItemColor : ItemSecondColor);
    if (m_showGrid) {
      p.setPen(ToQColor(GridColor));
      HLine(p, 0, rows.width(), top + m_itemHeight - 1);
    }
  }
  if (m_showGrid) {
    p.setPen(ToQColor(GridColor));
    int right = -hpos;
    for (const auto& s : m_sections) {
      right += s.Width;
      p.drawLine(right, 0, right, area.Height() - 1);
    }
  }
  FireEvent(OnCustomDrawAfterItems, this, p);
  p.end();
  QPainter out(&image);
  out.drawImage(area.Left, area.Top, rows);
  if (VertBarVisible() && HorzBarVisible())
    FillSolid(out, TRect(width() - VBarExtent(), height() - HBarExtent(), width(), height()), ItemColor);
  out.end();
  // Placed last, when the loop has settled whether the selected row is in view; if it was not
  // reached, the control is hidden.
  PlaceControl(controlTop, controlReached);
}

void TJIXExtTreeView::DrawHeader(QPainter& p) {
  const int pos = HorzPosition();
  const QImage picture = m_headerSkin ? Picture(m_headerSkin->PictureIndex) : QImage();
  const bool skinned = m_headerSkin && !picture.isNull();
  const QFont font = skinned ? m_headerSkin->Font() : MakeSkinFont(QStringLiteral("Arial"), 12, {});
  const int count = GetSectionsCount();
  int sum = 0;
  if (!skinned) {
    p.setPen(ToQColor(0x808080));
    p.setBrush(ToQColor(clBtnFace));
    for (const auto& s : m_sections) {
      p.drawRect(sum - pos, 0, s.Width, m_headerHeight - 1);
      sum += s.Width;
    }
    if (sum - pos < width()) p.drawRect(sum - pos, 0, width() - (sum - pos) - 1, m_headerHeight - 1);
  } else {
    // The extra turn at i == count paints the space right of the last section. In a 300 wide
    // widget with sections of 250 in all and no scroll, it is 50 wide; with nothing left, w < 1
    // ends the loop.
    for (int i = 0; i <= count; ++i) {
      const int w = i < count ? m_sections[static_cast<std::size_t>(i)].Width : width() - (sum - pos);
      if (w < 1) break;
      TRect source = m_headerSkin->SkinRect;
      if (i == m_downSection && !m_headerSkin->DownSkinRect.IsEmpty())
        source = m_headerSkin->DownSkinRect;
      else if (i == m_hotSection && !m_headerSkin->ActiveSkinRect.IsEmpty())
        source = m_headerSkin->ActiveSkinRect;
      DrawPart(p, picture, m_headerSkin, TRect(sum - pos, 0, sum - pos + w, m_headerHeight), source);
      sum += w;
    }
  }
  p.setFont(font);
  p.setBrush(Qt::NoBrush);
  const QFontMetrics fm(font);
  const int textTop = (m_headerHeight - fm.height()) / 2;
  sum = 0;
  for (int i = 0; i < count; ++i) {
    const TJIXTreeHeaderSection& s = m_sections[static_cast<std::size_t>(i)];
    const bool hasImage = m_headerImages && s.ImageIndex >= 0;
    int tw = fm.horizontalAdvance(s.Text);
    if (s.Alignment != taCenter) tw += Spacing;
    if (hasImage) tw += m_headerImages->Width() + Spacing;
    // A title too wide for its section starts at the left, so its beginning stays readable and the
    // end is clipped. Right aligned, a 40 wide text in a 100 wide section gives tw = 40 + Spacing
    // and off = 60 - Spacing, which leaves Spacing free at the right.
    int off = tw < s.Width ? GetTextOffSet(tw, s.Width, s.Alignment) : 0;
    if (s.Alignment == taLeftJustify) off += Spacing;
    if (hasImage) {
      const int iw = std::min(m_headerImages->Width(), s.Width - Spacing);
      DrawImageFromList(m_headerImages, s.ImageIndex, p, TRect(0, 0, iw, m_headerImages->Height()), sum - pos + off,
                        (m_headerHeight - m_headerImages->Height()) / 2);
      off += m_headerImages->Width() + Spacing;
    }
    TColor color = clBlack;
    if (skinned) {
      if (!isEnabled())
        color = DisabledFontColor;
      else if (i == m_downSection)
        color = m_headerSkin->DownFontColor;
      else if (i == m_hotSection)
        color = m_headerSkin->ActiveFontColor;
      else
        color = m_headerSkin->FontColor;
    }
    const QString text = VEKUTILS::ClipString(s.Text, VEKUTILS::TextWidthOf(font), s.Width - off);
    if (!text.isEmpty()) {
      p.setPen(ToQColor(color));
      p.drawText(QRect(sum - pos + off, textTop, s.Width - off - 2, fm.height()), Qt::AlignLeft | Qt::AlignTop, text);
    }
    sum += s.Width;
  }
}

void TJIXExtTreeView::DrawExpandButton(QPainter& p, TJIXExtTreeViewNode* node, const TRect&, int section0) {
  // The box is relative to the row, so the painter must already be translated to the row's corner,
  // as DrawItem() does. An empty box means no children or no room in the column.
  const TRect box = GetExpandRect(node);
  if (box.IsEmpty()) return;
  p.save();
  p.setClipRect(QRect(0, 0, section0, m_itemHeight), Qt::IntersectClip);
  const TRect glyph = m_skin ? (node->Expanded() ? m_skin->Expand : m_skin->NotExpand) : TRect();
  const QImage picture = m_skin ? Picture(m_skin->PictureIndex) : QImage();
  if (!glyph.IsEmpty() && !picture.isNull()) {
    // The glyph keeps its full size even where GetExpandRect() cut the box, and the clip above
    // trims it; squeezing it into the box would distort it.
    TransparentBlt(p, TRect(box.Left, box.Top, box.Left + glyph.Width(), box.Top + glyph.Height()), picture, glyph,
                   TransparentColor);
  } else {
    // The plain button: for a size of 9 the bar runs from x + 2 to x + 6 at y + 4, and the upright
    // stroke that makes it a plus is added only while the node is collapsed.
    const int size = m_expandSize, x = box.Left, y = box.Top;
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(x, y, size - 1, size - 1);
    p.drawLine(x + 2, y + size / 2, x + size - 3, y + size / 2);
    if (!node->Expanded()) p.drawLine(x + size / 2, y + 2, x + size / 2, y + size - 3);
  }
  p.restore();
}

void TJIXExtTreeView::DrawCheckBox(QPainter& p, TJIXExtTreeViewNode* node, const TRect&, int section0) {
  const TRect box = GetCheckRect(node);
  if (box.IsEmpty()) return;
  p.save();
  p.setClipRect(QRect(0, 0, section0, m_itemHeight), Qt::IntersectClip);
  const TRect glyph = CheckGlyph(node);
  const QImage picture = m_checkSkin ? Picture(m_checkSkin->PictureIndex) : QImage();
  if (!glyph.IsEmpty() && !picture.isNull()) {
    // The check-box entry has no mixed picture: the checked one, faded.
    if (node->Checked() == csMixed) p.setOpacity(0.45);
    TransparentBlt(p, TRect(box.Left, box.Top, box.Left + glyph.Width(), box.Top + glyph.Height()), picture, glyph,
                   TransparentColor);
  } else {
    const int x = box.Left, y = box.Top, bottom = y + m_checkHeight;
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(x, y, m_checkWidth - 1, m_checkHeight - 1);
    if (node->Checked() != csUnchecked) {
      const int cx = x + m_checkWidth / 2;
      p.setPen(QPen(node->Checked() == csChecked ? Qt::black : ToQColor(0x808080), 2));
      const QPoint tick[] = {{cx - 3, bottom - 6}, {cx, bottom - 3}, {cx + 3, y + 2}};
      p.drawPolyline(tick, 3);
    }
  }
  p.restore();
}

void TJIXExtTreeView::DrawLines(QPainter& p, TJIXExtTreeViewNode* node, const TRect&, int section0) {
  const int level = node->GetLevel();
  if (!m_showLines || (level == 0 && !m_showLineFirstLevel)) return;
  const int cx = GetItemOffSet(node, 3) + m_expandSize / 2;
  const int half = (m_expandSize + 1) / 2, mid = m_itemHeight / 2, bottom = m_itemHeight;
  p.setPen(QPen(ToQColor(LevelDrawColor), 1));
  if (cx <= section0 - 2) {
    if (node->GetHasChildren()) {
      const TRect box = GetExpandRect(node);
      // The line is broken around the button: one piece down to the box, and one below it only if
      // a sibling follows.
      if (!node->IsFirstNode() && box.Top > 0) p.drawLine(cx, 0, cx, box.Top - 1);
      if (node->GetNextSibling() && box.Bottom < bottom) p.drawLine(cx, box.Bottom, cx, bottom - 1);
    } else {
      // A node without children gets a stub to the right at half height. The upright ends there
      // when no sibling follows, forming a corner, and otherwise runs on to the row's bottom.
      p.drawLine(cx, node->IsFirstNode() ? mid : 0, cx, node->GetNextSibling() ? bottom - 1 : mid);
      p.drawLine(cx, mid, std::min(cx + half, section0 - 2), mid);
    }
  }
  int x = cx;
  // An ancestor with a later sibling needs its line carried through this row to reach that
  // sibling. Each step up moves one m_indent left: with cx = 50 and m_indent 20, the parent's line
  // is at 30 and the grandparent's at 10.
  for (const TJIXExtTreeViewNode* a = node->Parent(); a; a = a->Parent()) {
    x -= m_indent;
    if (a->GetNextSibling() && x <= section0 - 2 && (a->GetLevel() > 0 || m_showLineFirstLevel))
      p.drawLine(x, 0, x, bottom - 1);
  }
}

void TJIXExtTreeView::DrawItem(QPainter& p, TJIXExtTreeViewNode* node, const TRect& r, bool odd) {
  const bool selected = LooksSelected(node);
  // The selection colour beats the node's own, which beats the stripe.
  TColor fill = odd ? ItemColor : ItemSecondColor;
  if (selected)
    fill = SelectedFill(ItemActiveColor);
  else if (node->UseBGColor())
    fill = node->BGColor();
  FillSolid(p, r, fill);
  p.save();
  p.translate(r.Left, r.Top);
  const int s0 = GetSectionWidth(0), rowHeight = r.Height();
  DrawExpandButton(p, node, r, s0);
  DrawCheckBox(p, node, r, s0);
  const int image = ImageOf(node);
  if (image >= 0) {
    const int x = GetItemOffSet(node, 1);
    // Turns negative when the column ends before the image; DrawImageFromList() then draws
    // nothing. m_images needs no check, as ImageOf() gives -1 without a list.
    const int w = std::min(m_images->Width(), s0 - 2 - x);
    DrawImageFromList(m_images, image, p, TRect(0, 0, w, m_images->Height()), x,
                      (m_itemHeight - m_images->Height()) / 2);
  }
  const QFont font = RowFont(node);
  const QFontMetrics fm(font);
  p.setFont(font);
  p.setPen(ToQColor(RowFontColor(node)));
  p.setBrush(Qt::NoBrush);
  const int textTop = (rowHeight - fm.height()) / 2;
  const auto measure = VEKUTILS::TextWidthOf(font);
  const int part0 = GetItemOffSet(node, 0);
  const QString text = VEKUTILS::ClipString(node->Text(), measure, s0 - part0 - 2);
  if (!text.isEmpty()) p.drawText(QRect(part0, textTop, s0 - 2 - part0, fm.height()), Qt::AlignLeft | Qt::AlignTop, text);
  int c = s0;
  // Cell i belongs to section i + 1, because section 0 is the tree column. The shorter of the two
  // lists ends the loop, so missing cells stay blank.
  for (int i = 0; i < GetSectionsCount() - 1 && i < node->SubItems().Count(); ++i) {
    const TJIXTreeHeaderSection& s = m_sections[static_cast<std::size_t>(i + 1)];
    const TJIXExtTreeSubItem* cell = node->SubItems().GetSubItem(i);
    const int w = s.Width;
    const int cellImage = m_images ? (selected ? cell->SelectedIndex() : cell->ImageIndex()) : -1;
    int tw = fm.horizontalAdvance(cell->Text());
    if (cellImage >= 0) tw += m_images->Width() + Spacing;
    // Left alignment is the starting point; right and centre apply only when the content fits, so
    // that an overlong cell shows its beginning. For w = 100 and tw = 30, centring puts x at c +
    // 35.
    int x = c + Spacing + 1;
    if (Spacing + tw < w && s.Alignment == taRightJustify) x = c + w - tw - Spacing;
    if (Spacing + tw < w && s.Alignment == taCenter) x = c + (w - tw) / 2;
    if (cellImage >= 0) {
      DrawImageFromList(m_images, cellImage, p, TRect(0, 0, std::min(m_images->Width(), c + w - 2 - x), m_images->Height()),
                        x, (m_itemHeight - m_images->Height()) / 2);
      x += m_images->Width() + Spacing;
    }
    const QString cellText = VEKUTILS::ClipString(cell->Text(), measure, c + w - x);
    if (!cellText.isEmpty())
      p.drawText(QRect(x, textTop, c + w - x, fm.height()), Qt::AlignLeft | Qt::AlignTop, cellText);
    c += w;
  }
  // r is in buffer coordinates, so the translation is undone for the grid line and set again for
  // DrawLines().
  p.restore();
  if (m_showGrid) {
    p.setPen(ToQColor(GridColor));
    HLine(p, r.Left, r.Right, r.Bottom - 1);
  }
  p.save();
  p.translate(r.Left, r.Top);
  DrawLines(p, node, r, s0);
  p.restore();
}
