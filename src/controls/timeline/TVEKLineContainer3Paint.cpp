// Painting of the track canvas: the row picture (background, caption, rows), the copy shown on screen with the
// editing overlays and the full-height lines on it, and the move-cursor line.

#include <QPaintEvent>
#include <QPainter>

#include "controls/timeline/TVEKLineContainer3.h"
#include "controls/timeline/TimelineMath.h"
#include "shell/VEKDrawUtils.h"

using TimelineMath::Trunc;

namespace {

// Keeps two pictures: ItemsBitmap holds background, caption and rows, and ScreenBitmap is a fresh
// copy of it that carries the drag overlays and vertical lines. paintEvent drives the work through
// RedrawContainer, which repeats the costly row pass only when asked to or when the row picture is
// missing or no longer fits the canvas. The drag overlays also refill GuideMarkers, which the
// vertical lines read, so overlays come first. The move cursor is painted straight on the widget
// and leaves both pictures untouched.
constexpr TColor kMoveCursorFallback = 0x008000;
// Ruler markers get dotted full-height lines; the play cursor and the guide lines use the ruler's cursor style.
constexpr int kMarkerLineDash = 2;

void FullHeightLine(QPainter& painter, int x, int height, TColor color, int dash) {
  painter.setBrush(ToQColor(color));
  painter.setBackground(ToQColor(color));
  DrawDotVertLineRect(&painter, x, 0, height, dash);
}

}  // namespace

void TVEKLineContainer3::InvalidateTL(bool alsoClips) {
  MarkRowsForRedraw(alsoClips);
  Invalidate();
}

void TVEKLineContainer3::MarkRowsForRedraw(bool alsoClips) {
  for (TVEKBaseLine3* row : Items()) {
    row->NeedRedraw = true;
    if (alsoClips && row->Kind == 0)
      for (auto& clip : static_cast<TVEKLine3*>(row)->Selections) clip->NeedRedraw = true;
  }
}

// The ratio is compared as well as the size, because a canvas of equal logical size on another
// screen needs a different number of device pixels.
bool TVEKLineContainer3::FitsCanvas(const QImage& picture) const {
  return ViewSize(picture) == size() && picture.devicePixelRatio() == devicePixelRatioF();
}

// On another screen the canvas has another device-pixel ratio: every row and clip picture is drawn again at it
// rather than stretched.
void TVEKLineContainer3::InvalidateItemPictures() {
  MarkRowsForRedraw(true);
  for (TVEKBaseLine3* row : Items()) {
    row->SkinPicture = QImage();
    if (row->Kind == 0)
      for (auto& clip : static_cast<TVEKLine3*>(row)->Selections) clip->SkinPicture = QImage();
  }
}

void TVEKLineContainer3::DrawLine(TVEKDrawItem3*) { Invalidate(); }

// The band clips occupy within a row: a line at 100 to 140 with offsets 3 and 2 gives 103 to 138.
// Rows of another kind give their whole rectangle.
TRect TVEKLineContainer3::ClipArea(TVEKBaseLine3* row) const {
  TRect area = row->DrawRect;
  if (row->Kind == 0) {
    const auto* line = static_cast<TVEKLine3*>(row);
    area.Top += line->TopOffset;
    area.Bottom -= line->BottomOffset;
  }
  return area;
}

void TVEKLineContainer3::RedrawContainer(bool full) {
  // When the two values are equal the call ends before either picture is touched, so both keep
  // their earlier content.
  if (HubBound() && Hub(3, 1) == Hub(3, 0)) return;
  // Inside BeginUpdate/EndUpdate an existing row picture is left alone, unless the move cursor is
  // active or ForceRepaint is set.
  if (UpdateCount > 0 && !ItemsBitmap.isNull() && !MoveCursorActive && !ForceRepaint) return;
  const QSize size(std::max(width(), 1), std::max(height(), 1));
  if (full || ItemsBitmap.isNull() || ScreenBitmap.isNull() || !FitsCanvas(ItemsBitmap)) {
    ForceRepaint = false;
    // Has to run before ItemsBitmap is replaced, since the ratio of the old picture is what
    // reveals the change of screen.
    if (ItemsBitmap.devicePixelRatio() != devicePixelRatioF()) InvalidateItemPictures();
    ItemsBitmap = CreateScreenPicture(size, devicePixelRatioF());
    QPainter graphics(&ItemsBitmap);
    graphics.setFont(CanvasFont);
    if (!(HubBound() && Hub(14, 0) != 0)) graphics.fillRect(QRect(QPoint(), size), ToQColor(Color(6, 0)));
    DrawAlignText(&graphics, Caption, TRect(0, 0, size.width(), size.height()), &CanvasFont, TLTextAlign,
                  ToQColor(clBtnText));
    // Last to first: an earlier row covers a later one, so a collapsed header hides its lines.
    for (int i = GetItemCount() - 1; i >= 0; --i) {
      TVEKBaseLine3* row = Items()[i];
      if (row->DrawRect.Top > size.height() || row->DrawRect.Bottom < 0) continue;
      // Rows are only ever widened here, up to the canvas edge; a row that reaches further right
      // keeps its rectangle.
      if (row->DrawRect.Right < size.width())
        row->SetDrawRect(TRect(row->DrawRect.Left, row->DrawRect.Top, size.width(), row->DrawRect.Bottom), false);
      row->Draw(&ItemsBitmap, &graphics);
    }
    ++ItemsRebuildCount;
    m_itemsStale = false;
  }
  // Overlays go on a copy so that the next drag step can start from clean rows without drawing
  // them again.
  ScreenBitmap = ItemsBitmap.copy();
  if (Mode == mmRowDrag) {
    DrawMoveLineRect(ScreenBitmap);
  } else if (Mode == mmSelectionDrag) {
    DrawMoveSelectionRect(ScreenBitmap, false);
  } else if (Mode == mmTrackPressed && PressedItem && PressedItem->Kind == 0) {
    const auto* line = static_cast<TVEKLine3*>(PressedItem);
    // Here the rectangle is forced, so it appears even when DragAccept is false.
    if ((line->MouseOperation == 3 || line->MouseOperation == 4) && line->EditedSelection >= 0)
      DrawMoveSelectionRect(ScreenBitmap, true);
  }
  if (DropRectShown) DrawDropSelectionRect(ScreenBitmap);
  // Opened only after the overlay helpers have closed their own painters, since one image cannot
  // have two active painters.
  QPainter screen(&ScreenBitmap);
  DrawVerticalLines(screen);
}

void TVEKLineContainer3::DrawVerticalLines(QPainter& painter) {
  const int head = Param->HeadWidth;
  const int bottom = ViewSize(ScreenBitmap).height();
  const int dash = HubBound() ? Trunc(Hub(3, -1)) : 0;
  for (const auto& marker : GuideMarkers.Markers) {
    const int x = Trunc(marker->Value + head);
    // Marker values count from the right edge of the row heads. With a head of 100, a value of -20
    // gives 80 and is dropped, so no guide line crosses the heads.
    if (x >= head) FullHeightLine(painter, x, bottom, Color(3, 0), dash);
  }
  if (!HubBound()) return;
  if (Hub(3, -5) != 0) {
    // Marker positions start at entry 11: if Hub(2, 0) is 14, last is 3 and entries 11 to 14 are
    // read. A value below 11 makes last negative and the loop does not run.
    const int last = Trunc(Hub(2, 0)) - 11;
    for (int k = 0; k <= last; ++k) {
      if (Hub(16, k) == 0) continue;
      const int x = Trunc(Hub(3, 11 + k));
      if (x >= 0) FullHeightLine(painter, head + x, bottom, Color(4, k), kMarkerLineDash);
    }
  }
  if (Hub(11, 8) != 0) {
    const int x = Trunc(Hub(3, 6));
    if (x >= 0) FullHeightLine(painter, head + x, bottom, Color(0, 0), dash);
  }
}

void TVEKLineContainer3::DrawOverlayRect(QPainter& painter, const TRect& rect) {
  DrawEdgeRect(painter, Param->GetParentColor ? Param->GetParentColor(7, 0) : clBtnFace, true, rect);
}

// Shows where a dragged row would land as a bar two pixels high: a target row with its top at 60
// gives 59 to 61. A target past the end is stored as exactly the row count, which GetMoveParametr
// still recognises as past the end, and the bar then straddles the bottom of the last row.
void TVEKLineContainer3::DrawMoveLineRect(QImage& bitmap) {
  if (!DragAccept || Items().empty()) return;
  const int count = GetItemCount();
  TRect bar;
  if (TargetIndex >= count) {
    TargetIndex = count;
    const TRect last = Items()[count - 1]->DrawRect;
    bar = TRect(last.Left, last.Bottom - 1, last.Right, last.Bottom + 1);
  } else {
    const TRect row = Items()[std::max(TargetIndex, 0)]->DrawRect;
    bar = TRect(row.Left, row.Top - 1, row.Right, row.Top + 1);
  }
  QPainter painter(&bitmap);
  painter.fillRect(bar.ToQRect(), ToQColor(Param->GetParentColor ? Param->GetParentColor(7, 0) : clBtnFace));
}

void TVEKLineContainer3::SetGuideMarkers(const std::vector<double>& values) {
  GuideMarkers.Clear();
  for (double value : values) GuideMarkers.AddMarker(value);
}

void TVEKLineContainer3::DrawMoveSelectionRect(QImage& bitmap, bool force) {
  const int head = Param->HeadWidth;
  const bool running = Mode != mmNone;
  TVEKBaseLine3* target = GetItem(std::min(TargetIndex, GetItemCount() - 1));
  auto* line = target && target->Kind == 0 ? static_cast<TVEKLine3*>(target) : nullptr;
  // Without a line under the drag, or with a refused and unforced drop, no rectangle is drawn; the
  // guide lines fall back to the edges of the clip itself.
  if (!line || !(DragAccept || force)) {
    const TVEKSelection3* clip = DraggedSelection ? DraggedSelection : SelectSelection;
    if (running && SelectSelection && clip) SetGuideMarkers({double(clip->DrawRect.Left), double(clip->DrawRect.Right)});
    return;
  }
  QPainter painter(&bitmap);
  const TColor color = Param->GetParentColor ? Param->GetParentColor(7, 0) : clBtnFace;
  const TRect area = ClipArea(line);
  if (DropVerdict == 2) {
    const bool after = InsertIndex > 0;
    // The sign of InsertIndex picks the side and its size the clip, counted from one: 3 means the
    // right edge of clip 2, -1 the left edge of clip 0.
    const TVEKSelection3* clip = line->GetSelection(after ? InsertIndex - 1 : -InsertIndex - 1);
    if (!clip) return;
    const int x = (after ? clip->DrawRect.Right : clip->DrawRect.Left) + head - 2;
    const TRect bar(x, line->DrawRect.Top, x + 4, line->DrawRect.Bottom);
    bool defaultDraw = true;
    FireEvent(OnDragRectDraw, Sender(), &painter, bar, defaultDraw);
    if (!defaultDraw) return;
    painter.fillRect(bar.ToQRect(), ToQColor(color));
    const int middle = (line->DrawRect.Top + line->DrawRect.Bottom) / 2;
    // Five columns of heights 5, 5, 3, 3 and 1 form an arrowhead that narrows away from the bar,
    // towards the clip the insertion is attached to.
    for (int i = 0; i <= 4; ++i) {
      const int column = after ? x - 1 - i : x + 4 + i;
      const int top = middle + i / 2 - 2, bottom = middle + 2 - i / 2;
      painter.fillRect(QRect(column, top, 1, bottom - top + 1), ToQColor(color));
    }
    return;
  }
  const int left = Trunc(Hub(4, Param->MoveStart) + head);
  const int right = Trunc(Hub(4, Param->MoveEnd) + head);
  TRect rect(left, area.Top, right, area.Bottom);
  bool defaultDraw = true;
  // The handler gets the rectangle before it is cut at the row heads, and a false defaultDraw
  // skips only the built-in frame, not the guide lines below.
  FireEvent(OnDragRectDraw, Sender(), &painter, rect, defaultDraw);
  if (defaultDraw) {
    // Both edges are held at the head width, so a rectangle lying wholly under the heads shrinks
    // to zero width instead of covering them.
    rect.Left = std::max(rect.Left, head);
    rect.Right = std::max(rect.Right, head);
    DrawEdgeRect(painter, color, true, rect);
  }
  // Uses the uncut edges, converted back to head-relative values. With a head of 100, edges 150
  // and 250 give 50 and 149, the second on the last column inside the rectangle.
  if (running && Hub(11, 10) != 0) SetGuideMarkers({double(left - head), double(right - head - 1)});
}

void TVEKLineContainer3::DrawDropSelectionRect(QImage& bitmap) {
  if (!DropRectShown || !DropLine || !ItemIsVisible(DropLine) || !RowExpanded(DropLine)) return;
  const int head = Param->HeadWidth;
  const TRect area = ClipArea(DropLine);
  TRect rect(Trunc(Hub(4, DropStart) + head), area.Top, Trunc(Hub(4, DropEnd) + head), area.Bottom);
  QPainter painter(&bitmap);
  bool defaultDraw = true;
  FireEvent(OnDropRectDraw, Sender(), &painter, rect, defaultDraw);
  if (!defaultDraw) return;
  rect.Left = std::max(rect.Left, head);
  rect.Right = std::max(rect.Right, head);
  DrawEdgeRect(painter, Param->GetParentColor ? Param->GetParentColor(7, 0) : clBtnFace, true, rect);
}

// Gives the widget column for the cursor, or -1 for no line: cursor inactive, x before Hub(3, 0),
// or a column outside the area right of the heads.
int TVEKLineContainer3::MoveCursorPixel(double x) const {
  if (!MoveCursorActive || x < Hub(3, 0)) return -1;
  const int px = Trunc(Hub(4, x) + Param->HeadWidth);
  return Param->HeadWidth <= px && px <= width() + 1 ? px : -1;
}

// Draws nothing itself: it stores the position and asks for a repaint. While the cursor is
// inactive the stored position stays as it was.
void TVEKLineContainer3::DrawMoveCursor(double x) {
  if (MoveCursorActive) MoveCursorPos = x;
  MoveCursorLineX = MoveCursorPixel(x);
  update();
}

void TVEKLineContainer3::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // During an update the last row picture is shown as it is, without overlays or vertical lines,
  // and nothing is redrawn.
  const bool frozen = UpdateCount > 0 && !ItemsBitmap.isNull();
  if (!frozen) {
    if (HubBound() && Hub(3, 1) == Hub(3, 0)) return;
    RedrawContainer(m_itemsStale || !FitsCanvas(ItemsBitmap));
  }
  const QImage& shown = frozen ? ItemsBitmap : ScreenBitmap;
  if (!shown.isNull()) painter.drawImage(0, 0, shown);
  if (!MoveCursorActive) return;
  // Worked out again from the stored position, because scale or scroll may have changed since
  // DrawMoveCursor ran.
  MoveCursorLineX = MoveCursorPixel(MoveCursorPos);
  if (MoveCursorLineX < 0) return;
  const TColor color = Param->GetParentColor ? Param->GetParentColor(1, 0) : kMoveCursorFallback;
  FullHeightLine(painter, MoveCursorLineX, height(), color, HubBound() ? Trunc(Hub(3, -1)) : 0);
}
