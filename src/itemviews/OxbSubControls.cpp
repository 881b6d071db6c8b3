/*
 * Places small controls inside a host rectangle and routes mouse events to them. OxbScLayouts owns
 * its layouts, each layout owns its controls, and deleting either frees what is below it. No
 * control stores a rectangle: for each point the owner names the layout and the host rectangle,
 * and GetControlRect derives the rest, so one layout can appear in many places. Hover, press and
 * capture points are shared in OxbScLayouts, where controls read them back to learn whether they
 * are hot or pressed. Controls report to the owner through the same chain.
 */
#include "itemviews/OxbSubControls.h"

#include <algorithm>

#include "itemviews/OxbGeometry.h"

const QString OxbScLayouts::GlobalSkinPrefix = QStringLiteral("SubControls");
const QString OxbScLayouts::IconsSkinPrefix = QStringLiteral("Icons");

namespace {
// A negative value is a percentage of the side, cut down to whole pixels: -50 of 200 gives 100,
// and -33 of 50 gives 16.
int Pixels(int value, int side) { return value >= 0 ? value : int(side * -value * 0.01); }

// One axis of the placement: both anchors stretch, one keeps its offset, neither centres.
void Place(int hostStart, int hostEnd, int startOffset, int endOffset, int size, bool startAnchor, bool endAnchor,
           int& start, int& end) {
  // For a host from 0 to 200 with offsets 10 and 20 and size 50, both anchors give 10 to 180, the
  // start alone 10 to 60, the end alone 130 to 180, and neither 75 to 125. The size is thus
  // ignored when stretching, and the offsets when centring.
  if (startAnchor && endAnchor) {
    start = hostStart + startOffset;
    end = hostEnd - endOffset;
  } else if (startAnchor) {
    start = hostStart + startOffset;
    end = start + size;
  } else if (endAnchor) {
    end = hostEnd - endOffset;
    start = end - size;
  } else {
    start = hostStart + (hostEnd - hostStart - size) / 2;
    end = start + size;
  }
}

template <class T>
void MoveInList(std::vector<T*>& list, int from, int to) {
  T* item = list[size_t(from)];
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, item);
}
}  // namespace

// --- OxbSubControl

TRect OxbSubControl::GetControlRect(const TRect& h) const {
  const int w = h.Width();
  const int hh = h.Height();
  if (w <= 0 || hh <= 0) return {};
  TRect r;
  Place(h.Left, h.Right, Pixels(LeftOffset, w), Pixels(RightOffset, w), Pixels(Width, w), Anchors & akLeft,
        Anchors & akRight, r.Left, r.Right);
  Place(h.Top, h.Bottom, Pixels(TopOffset, hh), Pixels(BottomOffset, hh), Pixels(Height, hh), Anchors & akTop,
        Anchors & akBottom, r.Top, r.Bottom);
  // The control is clipped to its host, so it can neither paint nor take the mouse outside it.
  r.Left = std::max(r.Left, h.Left);
  r.Top = std::max(r.Top, h.Top);
  r.Right = std::min(r.Right, h.Right);
  r.Bottom = std::min(r.Bottom, h.Bottom);
  // A control wholly outside would come out reversed. At 110 to 130 in a host ending at 100, the
  // right edge is clipped to 100 and then raised to 110, which leaves it empty.
  r.Right = std::max(r.Right, r.Left);
  r.Bottom = std::max(r.Bottom, r.Top);
  return r;
}

OxbScLayouts* OxbSubControl::Layouts() const { return m_owner ? m_owner->Owner() : nullptr; }

// Null while the control is in no layout or its layout is in no collection; the notifications
// below then do nothing.
OxbSubControlsOwner* OxbSubControl::ControlsOwner() const {
  OxbScLayouts* layouts = Layouts();
  return layouts ? layouts->Owner() : nullptr;
}

void OxbSubControl::Invalidate() {
  if (auto* owner = ControlsOwner()) owner->ScInvalidate();
}

void OxbSubControl::HandleEvent(OxbScEventDescription* description) {
  if (auto* owner = ControlsOwner()) owner->ScOnControlEvent(description);
}

void OxbSubControl::SetCursor(int cursor) {
  if (cursor == Cursor) return;
  Cursor = cursor;
  if (auto* owner = ControlsOwner()) owner->ScSetCursor();
}

// The caller passes the control's current rectangle. During a capture the point where it began
// must lie in it too, so other controls do not light up while the pointer is dragged over them.
bool OxbSubControl::IsActive(const TRect& rect) const {
  OxbScLayouts* layouts = Layouts();
  if (!layouts) return false;
  if (!OxbPointInRect(rect, layouts->HoverPoint())) return false;
  return !layouts->Captured() || OxbPointInRect(rect, layouts->CapturePoint());
}

// Tests where the press began, not where the pointer is now, so a captured control stays pressed
// when the pointer slides off. Outside a capture this holds only while MouseDown is being
// delivered.
bool OxbSubControl::IsLeftDown(const TRect& rect) const {
  OxbScLayouts* layouts = Layouts();
  if (!layouts || !layouts->LeftDown() || !OxbPointInRect(rect, layouts->LeftPressPoint())) return false;
  return !layouts->Captured() || OxbPointInRect(rect, layouts->CapturePoint());
}

bool OxbSubControl::IsRightDown(const TRect& rect) const {
  OxbScLayouts* layouts = Layouts();
  if (!layouts || !layouts->RightDown() || !OxbPointInRect(rect, layouts->RightPressPoint())) return false;
  return !layouts->Captured() || OxbPointInRect(rect, layouts->CapturePoint());
}

// --- OxbScLayout

OxbScLayout::~OxbScLayout() { Clear(); }

void OxbScLayout::Draw(OxbDrawDescriptor* descriptor) {
  for (OxbSubControl* control : m_controls) control->Draw(descriptor);
}

int OxbScLayout::Add(OxbSubControl* subControl) {
  // The owner is set first because the control reaches the collection, and with it the skin,
  // through its layout.
  subControl->SetOwner(this);
  subControl->UpdateSkinData();
  m_controls.push_back(subControl);
  return GetCount() - 1;
}

void OxbScLayout::Insert(int position, OxbSubControl* subControl) {
  // On a bad position the layout does not take the control, which stays with the caller.
  if (position < 0 || position > GetCount()) return;
  subControl->SetOwner(this);
  subControl->UpdateSkinData();
  m_controls.insert(m_controls.begin() + position, subControl);
}

// The control is handed to the caller, who must free it. Its owner is cleared before the skin
// update, so that by then Layouts() is null.
OxbSubControl* OxbScLayout::Extract(int position) {
  OxbSubControl* control = GetSubControl(position);
  if (!control) return nullptr;
  control->SetOwner(nullptr);
  control->UpdateSkinData();
  m_controls.erase(m_controls.begin() + position);
  return control;
}

void OxbScLayout::Delete(int position) {
  OxbSubControl* control = GetSubControl(position);
  if (!control) return;
  // Taken out of the list before it is freed, so the list never holds a dead pointer.
  m_controls.erase(m_controls.begin() + position);
  delete control;
}

void OxbScLayout::Clear() {
  while (!m_controls.empty()) Delete(0);
}

void OxbScLayout::Move(int from, int to) {
  if (!GetSubControl(from) || !GetSubControl(to)) return;
  MoveInList(m_controls, from, to);
}

OxbSubControl* OxbScLayout::GetSubControl(int position) const {
  return position >= 0 && position < GetCount() ? m_controls[size_t(position)] : nullptr;
}

// --- OxbScLayouts

OxbScLayouts::OxbScLayouts(OxbSubControlsOwner* owner) : m_owner(owner) {}

OxbScLayouts::~OxbScLayouts() { Clear(); }

void OxbScLayouts::UpdateAllSkinData(OxbScLayout* layout) {
  for (int i = 0; i < layout->GetCount(); ++i) layout->GetSubControl(i)->UpdateSkinData();
}

int OxbScLayouts::Add(OxbScLayout* layout) {
  layout->SetOwner(this);
  UpdateAllSkinData(layout);
  m_layouts.push_back(layout);
  return GetCount() - 1;
}

void OxbScLayouts::Insert(int position, OxbScLayout* layout) {
  if (position < 0 || position > GetCount()) return;
  layout->SetOwner(this);
  UpdateAllSkinData(layout);
  m_layouts.insert(m_layouts.begin() + position, layout);
}

// Mirrors OxbScLayout::Extract one level up: the controls refresh once the chain to the collection
// is cut, and the caller then owns the layout along with its controls.
OxbScLayout* OxbScLayouts::Extract(int position) {
  OxbScLayout* layout = GetLayout(position);
  if (!layout) return nullptr;
  layout->SetOwner(nullptr);
  UpdateAllSkinData(layout);
  m_layouts.erase(m_layouts.begin() + position);
  return layout;
}

void OxbScLayouts::Delete(int position) {
  OxbScLayout* layout = GetLayout(position);
  if (!layout) return;
  m_layouts.erase(m_layouts.begin() + position);
  delete layout;
}

void OxbScLayouts::Clear() {
  while (!m_layouts.empty()) Delete(0);
}

void OxbScLayouts::Move(int from, int to) {
  if (!GetLayout(from) || !GetLayout(to)) return;
  MoveInList(m_layouts, from, to);
}

OxbScLayout* OxbScLayouts::GetLayout(int index) const {
  return index >= 0 && index < GetCount() ? m_layouts[size_t(index)] : nullptr;
}

void OxbScLayouts::ChangeSkinData() {
  for (OxbScLayout* layout : m_layouts) UpdateAllSkinData(layout);
}

void OxbScLayouts::SetSkinData(TspSkinData* value) {
  if (value == m_skinData) return;
  m_skinData = value;
  ChangeSkinData();
}

void OxbScLayouts::SetSkinDataName(const QString& value) {
  if (value == m_skinDataName) return;
  m_skinDataName = value;
  ChangeSkinData();
}

OxbSubControl* OxbScLayouts::GetSubControlAt(int x, int y, int layoutIndex, const TRect& rect) const {
  OxbScLayout* layout = GetLayout(layoutIndex);
  if (!layout || rect.Width() <= 0 || rect.Height() <= 0 || !OxbPointInRect(rect, {x, y})) return nullptr;
  // Where controls overlap, the one earlier in the list gets the point.
  for (int i = 0; i < layout->GetCount(); ++i) {
    OxbSubControl* control = layout->GetSubControl(i);
    if (OxbPointInRect(control->GetControlRect(rect), {x, y})) return control;
  }
  return nullptr;
}

// Needs an owner, which callers check first. The rectangle is emptied beforehand, so an owner that
// leaves it untouched yields no control, and a layout index out of range yields none either.
OxbSubControl* OxbScLayouts::SubControlAt(const TPoint& p, int& layout, TRect& rect) const {
  rect = {};
  layout = m_owner->ScGetActiveLayoutAt(p, rect);
  return GetSubControlAt(p.X, p.Y, layout, rect);
}

int OxbScLayouts::GetCursorAt(int x, int y, bool& handled) {
  handled = false;
  if (m_layouts.empty() || !m_owner) return 0;
  int layout = -1;
  TRect rect;
  OxbSubControl* control = SubControlAt({x, y}, layout, rect);
  if (!control) return 0;
  // This flag lets the caller tell a control whose cursor is 0 from a point with no control.
  handled = true;
  return control->Cursor;
}

// The active layout and rectangle hold only while an event is being delivered; each handler that
// sets them clears them here.
void OxbScLayouts::ResetActive() {
  m_activeLayout = -1;
  m_activeRect = {};
}

void OxbScLayouts::ResetButton(TMouseButton button) {
  if (button == TMouseButton::mbLeft) {
    m_leftDown = false;
    m_leftPress = {};
  } else if (button == TMouseButton::mbRight) {
    m_rightDown = false;
    m_rightPress = {};
  }
}

// The press is recorded before the control is called, so IsLeftDown and IsRightDown already answer
// for it inside the control's handler.
void OxbScLayouts::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (m_layouts.empty()) return;
  if (button == TMouseButton::mbLeft) {
    m_leftDown = true;
    m_leftPress = {x, y};
  } else if (button == TMouseButton::mbRight) {
    m_rightDown = true;
    m_rightPress = {x, y};
  }
  if (m_owner) {
    // While captured, the control is found by the point where the capture began, yet receives the
    // real coordinates. With a capture begun at (10,10), a right press at (300,10) still goes to
    // the control at (10,10).
    const TPoint probe = m_captured ? m_capturePoint : TPoint(x, y);
    OxbSubControl* s = SubControlAt(probe, m_activeLayout, m_activeRect);
    if (s) {
      const bool captures = (button == TMouseButton::mbLeft && s->CapturesLeftButton) ||
                            (button == TMouseButton::mbRight && s->CapturesRightButton);
      // The first capturing button keeps the capture; a second one pressed meanwhile does not take
      // it over.
      if (!m_captured && captures) {
        m_captured = true;
        m_captureButton = button;
        m_capturePoint = {x, y};
        m_owner->ScSetCapture();
      }
      s->MouseDown(button, shift, x, y);
    }
    ResetActive();
  }
  // Without a capture the press ends with this call, so no control stays pressed if the release
  // happens elsewhere.
  if (!m_captured) ResetButton(button);
}

void OxbScLayouts::MouseMove(TShiftState shift, int x, int y) {
  if (m_layouts.empty() || !m_owner) return;
  int oldLayout = -1;
  TRect oldRect;
  OxbSubControl* oldControl = nullptr;
  // The previous control is looked up from the old point rather than remembered, so one deleted in
  // between is not touched. Negative coordinates stand for nowhere.
  if (m_hover.X >= 0 && m_hover.Y >= 0) oldControl = SubControlAt(m_hover, oldLayout, oldRect);
  int newLayout = -1;
  TRect newRect;
  OxbSubControl* newControl = nullptr;
  if (x >= 0 && y >= 0) newControl = SubControlAt({x, y}, newLayout, newRect);
  // Updated before the enter and leave calls, so that IsActive already answers for the new
  // position.
  m_hover = {x, y};
  OxbSubControl* target = nullptr;
  if (m_captured) {
    target = SubControlAt(m_capturePoint, m_activeLayout, m_activeRect);
  } else {
    target = newControl;
    m_activeLayout = newLayout;
    m_activeRect = newRect;
  }
  // The rectangles count as well as the pointers, because one control may serve many hosts: moving
  // from its place in one band straight to its place in another has to give a leave and an enter.
  if (newRect != oldRect || newControl != oldControl) {
    // During a capture only the captured control hears of entering and leaving; the others stay
    // quiet until it ends.
    if (oldControl && (!m_captured || oldControl == target)) oldControl->MouseLeave();
    if (newControl && (!m_captured || newControl == target)) newControl->MouseEnter(x, y);
  }
  if (target) target->MouseMove(shift, x, y);
  ResetActive();
}

void OxbScLayouts::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (m_layouts.empty()) return;
  if (m_owner) {
    const TPoint probe = m_captured ? m_capturePoint : TPoint(x, y);
    if (OxbSubControl* s = SubControlAt(probe, m_activeLayout, m_activeRect)) s->MouseUp(button, shift, x, y);
    ResetActive();
  }
  // Only the button that began the capture ends it. This and the reset below come after the
  // control's MouseUp, which can therefore still see itself as pressed.
  if (m_captured && m_captureButton == button) {
    m_captured = false;
    m_captureButton = TMouseButton::mbLeft;
    m_capturePoint = {-1, -1};
    if (m_owner) m_owner->ScReleaseCapture();
  }
  ResetButton(button);
}

void OxbScLayouts::MouseDblClick(TMouseButton button, TShiftState shift, int x, int y) {
  if (m_layouts.empty() || !m_owner) return;
  // Looked up at the pointer itself, even during a capture.
  OxbSubControl* s = SubControlAt({x, y}, m_activeLayout, m_activeRect);
  if (s && s->AcceptsDblClick) {
    s->MouseDblClick(button, shift, x, y);
    ResetActive();
    return;
  }
  ResetActive();
  // A control that takes no double clicks sees a second press.
  MouseDown(button, shift, x, y);
}

// Forgets both presses and the hover point but leaves a capture standing; that ends in MouseUp.
void OxbScLayouts::MouseLeave() {
  if (m_layouts.empty() || !m_owner) return;
  if (m_hover.X >= 0 && m_hover.Y >= 0) {
    int layout = -1;
    TRect rect;
    if (OxbSubControl* s = SubControlAt(m_hover, layout, rect)) s->MouseLeave();
  }
  ResetButton(TMouseButton::mbLeft);
  ResetButton(TMouseButton::mbRight);
  // Marks the pointer as nowhere, so the next MouseMove finds no old control and sends an enter
  // without a second leave.
  m_hover = {-1, -1};
}
