/*
 * Paints one list item: a skinned background chosen by the item's state, then its thumbnail, its
 * caption or a row of column cells. DrawItem has the layout painter divide the cell, reads each
 * piece back through GetClientArea, and lets DrawInto set that piece as the draw rectangle for
 * DrawThumb or DrawText. The layout painter remembers just its latest cell, so a piece must be
 * read before the next layout step. Captions end in DrawCaptionLine, which measures, aligns and
 * clips them.
 */
#include "itemviews/layouts/OxbStandardListItemView.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QStringBuilder>
#include <QTextLayout>

#include <algorithm>
#include <optional>

#include "itemviews/OxbContainer.h"
#include "itemviews/OxbDrawDescriptor.h"
#include "itemviews/OxbGeometry.h"
#include "itemviews/OxbGraphicContainer.h"
#include "itemviews/OxbLayoutSkinPainter.h"
#include "itemviews/OxbStandardList.h"
#include "itemviews/OxbView.h"
#include "itemviews/layouts/OxbColumn.h"
#include "itemviews/layouts/OxbColumns.h"
#include "itemviews/layouts/OxbStackView.h"
#include "shell/VEKStrings.h"

const QString OxbStandardListItemView::BackgroundSkinPrefix = QStringLiteral("Background");

OxbStandardListItemView::OxbStandardListItemView(QObject* parent)
    : OxbItemView(parent), m_layoutPainter(std::make_unique<OxbLayoutSkinPainter>()) {}

OxbStandardListItemView::~OxbStandardListItemView() = default;

// Stores the value and asks for a repaint, without any relayout of the view. Before a container is
// attached the value is simply kept for the first drawing.
template <class T>
void OxbStandardListItemView::Change(T& field, T value) {
  if (field == value) return;
  field = value;
  if (Container()) Container()->Invalidate();
}

void OxbStandardListItemView::SetLayout(OxbLayout value) { Change(m_layout, value); }
void OxbStandardListItemView::SetThumbAlignment(OxbThumbAlignment value) { Change(m_thumbAlignment, value); }
void OxbStandardListItemView::SetCaptionAlignment(TAlignment value) { Change(m_captionAlignment, value); }
void OxbStandardListItemView::SetTextLayout(OxbTextLayout value) { Change(m_textLayout, value); }
void OxbStandardListItemView::SetStretchSmallThumb(bool value) { Change(m_stretchSmallThumb, value); }
void OxbStandardListItemView::SetThumbSize(int value) {
  // Positive sizes are pixels and negative ones a percentage, as FirstPieceSize reads them. Zero
  // and anything below -99 are dropped, so a percentage stays between 1 and 99.
  if (value == 0 || value < -99) return;
  Change(m_thumbSize, value);
}

void OxbStandardListItemView::SetSkinData(TspSkinData* value) {
  // The layout painter holds its skin apart from the base class, so both have to be told or
  // background and item would use different skins.
  m_layoutPainter->SetSkinData(value);
  OxbItemView::SetSkinData(value);
}

void OxbStandardListItemView::SetSkinDataName(const QString& value) {
  m_layoutPainter->SetSkinDataName(value);
  OxbItemView::SetSkinDataName(value);
}

void OxbStandardListItemView::ChangeSkinData() {
  OxbItemView::ChangeSkinData();
  m_layoutPainter->ChangeSkinData();
}

QString OxbStandardListItemView::GetHintText(int X, int Y) {
  OxbView* view = View();
  // A point that hits no item, or an item of another type, gives an empty hint.
  auto* item = view ? dynamic_cast<OxbStandardListItem*>(view->GetItemAt(X, Y, nullptr)) : nullptr;
  return item ? item->GetHint() : QString();
}

QString OxbStandardListItemView::BuildBackgroundRectNamePrefix(OxbItem*, OxbDrawDescriptor*,
                                                              OxbItemStateFlags states) {
  // Joins the parts with dots, ending in the state's name, so each state prefix can lead to its
  // own background in the skin.
  return GlobalSkinPrefix % u'.' % SkinPrefix() % u'.' % BackgroundSkinPrefix % u'.' % OxbStateToNamePrefix(states);
}

// Returns the content area of the cell laid out last, or the whole cell when that content area is
// empty, for instance when no skin margins were found. It is a copy, so it survives later layout
// steps.
TRect OxbStandardListItemView::GetClientArea() const {
  const TRect& client = m_layoutPainter->LastCellClientRect();
  return client.Width() > 0 && client.Height() > 0 ? client : m_layoutPainter->LastCellRect();
}

// With d 200, a thumb size of -30 gives 200 * 30 / 100 = 60, and a size of 250 is cut to 200 so
// that the piece never exceeds the cell.
int OxbStandardListItemView::FirstPieceSize(int d) const {
  return m_thumbSize < 0 ? d * -m_thumbSize / 100 : std::min(d, m_thumbSize);
}

// An empty result means nothing to draw; DrawThumb relies on it before it uses the graphic without
// a check of its own.
TRect OxbStandardListItemView::ComputeThumbRect(OxbItem* item, const TRect& area) {
  auto* listItem = dynamic_cast<OxbStandardListItem*>(item);
  TGraphic* graphic = listItem && listItem->GraphicContainer() ? listItem->GraphicContainer()->GetGraphic() : nullptr;
  if (!graphic || graphic->GetWidth() <= 0 || graphic->GetHeight() <= 0 || area.Width() <= 0 || area.Height() <= 0)
    return {};
  const TSize size(graphic->GetWidth(), graphic->GetHeight());
  const bool larger = size.cx > area.Width() || size.cy > area.Height();
  const bool smaller = size.cx < area.Width() && size.cy < area.Height();
  // One side too long is enough to shrink the graphic, but both must be shorter before it is
  // enlarged. In an area of 100 by 50, a graphic of 120 by 40 is fitted, while one of 100 by 40
  // keeps its size even with stretching on.
  return OxbStratchRect(area, size, larger || (m_stretchSmallThumb && smaller) ? stFit : stNone);
}

void OxbStandardListItemView::DrawThumb(OxbItem* item, OxbDrawDescriptor* descriptor, OxbItemStateFlags) {
  auto* listItem = dynamic_cast<OxbStandardListItem*>(item);
  if (!listItem || !listItem->GraphicContainer()) return;
  const TRect r = ComputeThumbRect(item, descriptor->DrawRect());
  if (r.IsEmpty()) return;
  listItem->GraphicContainer()->GetGraphic()->Draw(*descriptor->Painter(), r);
}

void OxbStandardListItemView::DrawText(OxbItem* item, OxbDrawDescriptor* descriptor, OxbItemStateFlags states) {
  auto* listItem = dynamic_cast<OxbStandardListItem*>(item);
  if (!listItem || listItem->Caption().isEmpty()) return;
  DrawCaptionLine(*descriptor->Painter(), descriptor->DrawRect(), listItem->Caption(),
                  (states & osSelected) ? Qt::white : Qt::black);
}

namespace {

// Text that a one-line layout places exactly as the painter's own drawText does: not forced right to left, with no
// control characters and no letters of right-to-left scripts (from Hebrew on, where bidirectional ordering starts).
bool LaysOutPlainly(const QPainter& painter, const QString& text) {
  if (painter.layoutDirection() == Qt::RightToLeft) return false;
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x0590; });
}

}  // namespace

// A painter gives each font set on it a fresh copy, which looks its font engine up again on first use: one lookup
// for every caption of a grid. A copy kept from an earlier caption, equal to the painter's font on a device of the
// same resolution, has found its engine already.
const QFont& OxbStandardListItemView::TextFont(const QPainter& painter) const {
  // The returned reference is to the member itself, so a later call with another font or
  // resolution changes what it refers to.
  const int dpi = painter.device() ? painter.device()->logicalDpiY() : 0;
  if (dpi != m_textFontDpi || m_textFont != painter.font()) {
    m_textFont = painter.font();
    m_textFontDpi = dpi;
  }
  return m_textFont;
}

// Finds the text width, settles the horizontal start and then draws on one baseline, with or
// without a shaped layout. The text is taken by value because clipping replaces it.
void OxbStandardListItemView::DrawCaptionLine(QPainter& painter, const TRect& r, QString text,
                                              const QColor& colour) const {
  const QFont& font = TextFont(painter);
  const QFontMetrics metrics(font);
  // Plain text is shaped once for both its width and its drawing; the painter's drawText would shape it again.
  std::optional<QTextLayout> shaped;
  int width = 0;
  if (LaysOutPlainly(painter, text)) {
    shaped.emplace(text, font);
    // Without the cache, ending the layout drops the glyphs and drawing shapes the text a second time.
    shaped->setCacheEnabled(true);
    shaped->beginLayout();
    shaped->createLine();
    shaped->endLayout();
    width = qRound(shaped->lineAt(0).horizontalAdvance());
  } else {
    width = metrics.horizontalAdvance(text);
  }
  int x = 0;
  if (width > r.Width()) {
    text = VEKUTILS::ClipString(text, &painter, r.Width());
    // The shaped layout still holds the full text, so it is dropped and the shortened text goes
    // through drawText. x stays 0, so clipped captions start at the left whatever the alignment.
    shaped.reset();
  } else if (m_captionAlignment == taRightJustify) {
    x = r.Width() - width;
  } else if (m_captionAlignment == taCenter) {
    // In a rectangle 200 wide, a text of 80 starts at 60 when centred and at 120 when
    // right-aligned.
    x = (r.Width() - width) / 2;
  }
  const int y = r.Top + (r.Height() - metrics.height()) / 2;
  painter.save();
  painter.setPen(colour);
  painter.setBackgroundMode(Qt::TransparentMode);
  // Intersecting keeps a clip that is already set, such as that of a partial repaint; replacing it
  // would let the caption paint outside. The restore below undoes the clip and the pen.
  painter.setClipRect(r.ToQRect(), Qt::IntersectClip);
  if (shaped) {
    const QTextLine line = shaped->lineAt(0);
    // QTextLayout is placed by its top and drawText by its baseline. Taking off the line's ascent
    // puts both on y + metrics.ascent(), so captions don't jump between the two ways.
    shaped->draw(&painter, QPointF(r.Left + x, y + metrics.ascent() - line.ascent()));
  } else {
    painter.drawText(r.Left + x, y + metrics.ascent(), text);
  }
  painter.restore();
}

void OxbStandardListItemView::DrawInto(const TRect& area, OxbDrawDescriptor* descriptor,
                                       void (OxbStandardListItemView::*draw)(OxbItem*, OxbDrawDescriptor*,
                                                                              OxbItemStateFlags),
                                       OxbItem* item, OxbItemStateFlags states) {
  // The draw method finds its area in the descriptor, so the rectangle is swapped in for the call
  // and the old state is restored afterwards.
  descriptor->PushState();
  descriptor->GetDrawRect() = area;
  (this->*draw)(item, descriptor, states);
  descriptor->PopState();
}

// Lays the cell out as one row with a piece for each visible column. Column 0 holds the thumbnail
// and caption, and the others hold sub-items.
void OxbStandardListItemView::DrawColumns(OxbItem* item, OxbDrawDescriptor* descriptor, OxbItemStateFlags states) {
  auto* view = dynamic_cast<OxbStackView*>(View());
  if (!view || !view->UseColumns() || !dynamic_cast<OxbStandardListItem*>(item)) return;
  OxbColumns* columns = view->GetColumns();
  if (columns->GetCount() == 0) return;
  OxbLayoutSkinPainter& layout = *m_layoutPainter;
  layout.BeginLayout(BuildBackgroundRectNamePrefix(item, descriptor, states), descriptor);
  layout.BeginRowAbs(0);
  for (int c = columns->FindFirstVisibleColumnIndex(); c >= 0; c = columns->FindNextVisibleColumnIndex(c)) {
    layout.SplitAbs(columns->GetItem(c)->Width());
    const TRect piece = GetClientArea();
    // The split has already been made at this point, so skipping a column without room doesn't
    // shift the ones after it.
    if (piece.Width() <= 0) continue;
    // The test is on the column's index and not its place on screen, so hiding column 0 hides the
    // thumbnail and caption with it.
    if (c > 0) {
      descriptor->PushState();
      descriptor->GetDrawRect() = piece;
      DrawColumn(item, descriptor, c, states);
      descriptor->PopState();
      continue;
    }
    const int t = FirstPieceSize(piece.Width());
    DrawInto(TRect(piece.Left, piece.Top, piece.Left + t, piece.Bottom), descriptor,
             &OxbStandardListItemView::DrawThumb, item, states);
    // Leaves 3 pixels between thumbnail and caption. In a piece from 0 to 150 with a thumb of 16
    // the caption runs from 19 to 150; in one of 18 its width would be -1, so it is skipped.
    const TRect caption(piece.Left + t + 3, piece.Top, piece.Right, piece.Bottom);
    if (caption.Width() > 0) DrawInto(caption, descriptor, &OxbStandardListItemView::DrawText, item, states);
  }
  layout.EndRow();
  layout.EndLayout();
}

void OxbStandardListItemView::DrawColumn(OxbItem* item, OxbDrawDescriptor* descriptor, int index,
                                         OxbItemStateFlags) {
  auto* view = dynamic_cast<OxbStackView*>(View());
  auto* listItem = dynamic_cast<OxbStandardListItem*>(item);
  OxbColumn* column = view ? view->GetColumns()->GetItem(index) : nullptr;
  // Column n shows sub-item n - 1, so index may equal the size of the list. An item with fewer
  // sub-items leaves the cell blank.
  if (!column || !listItem || index < 1 || index > listItem->SubItems().size()) return;
  OxbDrawColumnText(*descriptor->Painter(), descriptor->DrawRect(), listItem->SubItems()[index - 1],
                    column->Alignment(), column->Margin());
}

void OxbStandardListItemView::DrawItem(OxbItem* item, OxbDrawDescriptor* descriptor, OxbItemStateFlags states) {
  if (!item || !descriptor || !descriptor->Bitmap()) return;
  // Without a skin, selection and focus would not show at all, so they are painted here by hand,
  // before the content, which then lies on top.
  if (!SkinData() || SkinDataName().isEmpty()) {
    QPainter& painter = *descriptor->Painter();
    const TRect& r = descriptor->DrawRect();
    if (states & osSelected) painter.fillRect(r.ToQRect(), QColor(143, 143, 143));
    if (states & osFocused) {
      painter.save();
      painter.setPen(Qt::black);
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(r.ToQRect().adjusted(-2, -2, 1, 1));
      painter.restore();
    }
  }
  const QString prefix = BuildBackgroundRectNamePrefix(item, descriptor, states);
  OxbLayoutSkinPainter& layout = *m_layoutPainter;
  switch (m_layout) {
    case lThumb:
    case lText:
      // The layout is opened and closed at once to paint the background and to leave the whole
      // cell as the latest one for GetClientArea.
      layout.BeginLayout(prefix, descriptor);
      layout.EndLayout();
      DrawInto(GetClientArea(), descriptor,
               m_layout == lThumb ? &OxbStandardListItemView::DrawThumb : &OxbStandardListItemView::DrawText, item,
               states);
      break;
    case lThumbText: {
      const bool vertical = m_thumbAlignment == taThumbTop || m_thumbAlignment == taThumbBottom;
      const TRect& d = descriptor->DrawRect();
      const int size = FirstPieceSize(vertical ? d.Height() : d.Width());
      layout.BeginLayout(prefix, descriptor);
      if (vertical) layout.BeginColumnAbs(0);
      else layout.BeginRowAbs(0);
      layout.SplitAbs(size);
      // Copied before the row or column ends, because ending it makes the remaining space the
      // latest cell, which is read next.
      const TRect first = GetClientArea();
      if (vertical) layout.EndColumn();
      else layout.EndRow();
      const TRect rest = GetClientArea();
      const bool thumbFirst = m_thumbAlignment == taThumbTop || m_thumbAlignment == taThumbLeft;
      // The first piece is the left or top one, so a thumbnail on the right or at the bottom takes
      // the remaining piece and the caption the first.
      DrawInto(thumbFirst ? first : rest, descriptor, &OxbStandardListItemView::DrawThumb, item, states);
      DrawInto(thumbFirst ? rest : first, descriptor, &OxbStandardListItemView::DrawText, item, states);
      layout.EndLayout();
      break;
    }
    case lColumns:
      DrawColumns(item, descriptor, states);
      break;
  }
}
