/*
 * Implements the header strip above a block of rows: it finds its rows, passes the enabled state
 * on to them, answers hit tests and paints itself. GetLine reads the rows from the shared Param
 * list by position, so GlobalIndex and LineCount must match that list. Painting runs from
 * DrawItem, which lays the background, to DrawInternalArea, which adds button and caption and
 * leaves ButtonRect behind for HitTest. ExpandCollapse and SetHeight hand the change to a callback
 * when one is set.
 */
#include "controls/timeline/TVEKLineGroup3.h"

#include <QPainter>

#include "controls/skindata/TimelineSkinData.h"
#include "platform/skin/TspSkinControl.h"
#include "shell/VEKGraphics.h"

TVEKLineGroup3::TVEKLineGroup3() {
  Kind = 1;
  SkinName = QStringLiteral("VEKGroupLine");
}

int TVEKLineGroup3::WidthHead() { return Param ? Param->GroupButtonWidth : 20; }

TVEKBaseLine3* TVEKLineGroup3::GetLine(int i) const {
  if (!Param || i < 0 || i >= LineCount) return nullptr;
  // The rows follow the header directly: with GlobalIndex 3 and LineCount 2 they are items 4 and
  // 5. A group not in the list has a negative GlobalIndex, and -1 would make row 0 name the first
  // item, hence the extra test below.
  const std::size_t index = std::size_t(GlobalIndex + 1 + i);
  return GlobalIndex >= 0 && index < Param->Items.size() ? Param->Items[index] : nullptr;
}

void TVEKLineGroup3::SetLineCount(int value) {
  if (value == LineCount) return;
  if ((LineCount == 0) != (value == 0)) RedrawMe();  // the button comes or goes
  LineCount = value;
}

void TVEKLineGroup3::SelectHeader(bool value) {
  if (value == HeaderSelected) return;
  HeaderSelected = value;
  if (Enabled) RedrawMe();
}

void TVEKLineGroup3::SetHideLineIfHideGroup(bool value) {
  if (value == HideLineIfHideGroup) return;
  HideLineIfHideGroup = value;
  // Twice, so that the canvas applies the group's visibility to its rows again.
  SetVisible(!Visible);
  SetVisible(!Visible);
}

void TVEKLineGroup3::ExpandCollapse(bool value) {
  // Expanded is not changed here. The handler receives the wanted state and has to set it; with no
  // handler the group stays as it was and is merely redrawn.
  if (value == Expanded) return;
  if (OnCollapseExpand) OnCollapseExpand(GlobalIndex, value);
  RedrawMe();
}

void TVEKLineGroup3::SetEnabled(bool value) {
  // The rows are switched before the header itself, and positions for which GetLine finds nothing
  // are skipped.
  for (int i = 0; i < LineCount; ++i)
    if (TVEKBaseLine3* line = GetLine(i)) line->SetEnabled(value);
  TVEKBaseLine3::SetEnabled(value);
}

void TVEKLineGroup3::SetHeight(int value) {
  if (value == Height) return;
  // With a handler set, the new height is only proposed and DrawRect stays untouched. Without one
  // the group resizes itself, keeping its top and moving its bottom.
  if (OnHeightChange) {
    OnHeightChange(Param ? Param->Sender : nullptr, this, value);
    return;
  }
  TRect rect = DrawRect;
  rect.Bottom = rect.Top + value;
  SetDrawRect(rect, true);
  RedrawMe();
}

int TVEKLineGroup3::HitTest(TPoint point, TVEKDrawItem3*) {
  // ButtonRect is relative to the group and dates from the last paint, so it is shifted to canvas
  // coordinates first. The button must be tested before the grip because it lies inside the grip's
  // strip: the plain button spans 5 to 14, the grip runs to 25.
  TRect button = ButtonRect;
  button.Offset(DrawRect.Left, DrawRect.Top);
  if (button.Contains(point)) return 5;
  if (TRect(DrawRect.Left, DrawRect.Top, kGripRight, DrawRect.Bottom).Contains(point)) return 4;
  return 6;
}

int TVEKLineGroup3::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // The canvas follows the flag itself; the group asks nobody.
  if (x < WidthHead())
    Expanded = !Expanded;
  else
    TVEKBaseLine3::MouseDown(button, shift, x, y);
  return 5;
}

int TVEKLineGroup3::MouseMove(TShiftState shift, int x, int y, const TVEKTLTryChangeCursorEvent& onTryChangeCursor,
                              bool& accept) {
  TVEKBaseLine3::MouseMove(shift, x, y, onTryChangeCursor, accept);
  return 5;
}

int TVEKLineGroup3::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TVEKBaseLine3::MouseUp(button, shift, x, y);
  SetOwnerCursor(crDefault);
  return 5;
}

TRect TVEKLineGroup3::GetRectForPaint() {
  const auto* entry = SkinEntry<TVEKGroupLineSkinData>();
  // A skin's DrawOffset raises the top above the row: with Top 100 and an offset of 4 painting
  // starts at 96. Without a skin entry the row's own top is used.
  return TRect(DrawRect.Left + HeadOffset, DrawRect.Top - (entry ? entry->DrawOffset : 0), DrawRect.Right,
               DrawRect.Bottom);
}

void TVEKLineGroup3::DrawItem(QImage& bitmap, QPainter& graphics) {
  if (!DefaultDraw) return;
  const TRect r(0, 0, ViewSize(bitmap).width(), ViewSize(bitmap).height());
  const auto* entry = SkinEntry<TVEKGroupLineSkinData>();
  TspSkinData* skin = OwnerSkin();
  const QImage picture = entry && skin ? skin->Picture(entry->PictureIndex) : QImage();
  if (picture.isNull()) {
    TColor face = clBtnFace;
    if (Enabled && Selected) face = VEKUTILS::ColorChannelsChange(face, 30);
    graphics.fillRect(r.ToQRect(), ToQColor(face));
    DrawEdgeRect(graphics, clBtnShadow, true, r);
  } else if (!SkinPicture.isNull()) {
    graphics.drawImage(0, 0, SkinPicture);
  } else {
    // A picture can only come from an entry, so entry is not null here. Disabled wins over
    // selected, and a state without a rectangle of its own falls back to SkinRect.
    TRect source = entry->SkinRect;
    if (!Enabled && !entry->DisabledRect.IsEmpty())
      source = entry->DisabledRect;
    else if ((HeaderSelected || Selected) && !entry->ActivedRect.IsEmpty())
      source = entry->ActivedRect;
    if (!entry->SkinRect.IsEmpty()) {
      DrawSkinRect(picture, graphics, r, source, entry->ClRect, entry->LTPoint, entry->RTPoint, entry->LBPoint,
                   entry->RBPoint);
      // Copied before the button and caption are drawn, so the cache holds the bare background and
      // both are painted afresh on top each time.
      SkinPicture = bitmap.copy();
    }
  }
  DrawInternalArea(bitmap, graphics, r);
}

void TVEKLineGroup3::DrawInternalArea(QImage&, QPainter& graphics, const TRect& r) {
  const int height = r.Height();
  const int top = height / 2 - 4;
  // A zero-width button for a group without rows. The caption starts 5 pixels after its right
  // edge, so at 10, against 19 beside the plain button that ends at 14.
  ButtonRect = TRect(5, top, 5, top);
  if (LineCount > 0) {
    const auto* entry = SkinEntry<TVEKGroupLineSkinData>();
    TspSkinData* skin = OwnerSkin();
    const QImage picture = entry && skin ? skin->Picture(entry->PictureIndex) : QImage();
    if (picture.isNull()) {
      ButtonRect = TRect(5, top, 14, top + 9);
      const QColor shadow = ToQColor(clBtnShadow);
      graphics.setPen(ToQColor(clBtnFace));
      graphics.setBrush(HeaderSelected ? ToQColor(VEKUTILS::ColorChannelsChange(clBtnFace, 90)) : shadow);
      // QPainter's outline reaches one pixel beyond the given size, so width and height are
      // reduced by one to stay inside ButtonRect.
      graphics.drawRect(QRect(ButtonRect.Left, ButtonRect.Top, ButtonRect.Width() - 1, ButtonRect.Height() - 1));
      const int left = ButtonRect.Left;
      graphics.fillRect(TRect(left + 2, top + 4, left + 7, top + 5).ToQRect(), shadow);
      if (!Expanded) graphics.fillRect(TRect(left + 4, top + 2, left + 5, top + 7).ToQRect(), shadow);
    } else {
      const bool highlighted = HeaderSelected || Selected;
      auto choose = [&](const TRect& disabled, const TRect& selected, const TRect& normal) {
        if (!Enabled && !disabled.IsEmpty()) return disabled;
        if (highlighted && !selected.IsEmpty()) return selected;
        return normal;
      };
      const TRect source =
          Expanded ? choose(entry->OpenHeaderDisabledRect, entry->OpenHeaderSelectedRect, entry->OpenHeaderRect)
                   : choose(entry->HeaderDisabledRect, entry->HeaderSelectedRect, entry->HeaderRect);
      if (!source.IsEmpty()) {
        ButtonRect = TRect(5, top, 5 + source.Width(), top + source.Height());
        graphics.drawImage(QPoint(ButtonRect.Left, ButtonRect.Top), picture, source.ToQRect());
      }
    }
  }
  DrawAlignText(&graphics, Caption, TRect(ButtonRect.Right + 5, 0, r.Width() - 1, height - 1), GetFont(), TLTextAlign,
                ToQColor(clBtnText));
}
