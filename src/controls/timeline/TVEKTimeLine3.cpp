/*
 * Assembles the timeline from a canvas with the rows, an optional ruler that owns the visible
 * range, two scroll bars and a head of buttons. A change of the ruler's range arrives in
 * ChangeArea, which updates the horizontal bar and zooms the canvas; moving that bar goes the
 * other way, through HScrollChange to the ruler. Geometry passes through IsHeadChange, which skips
 * the work unless the head width changed or HeadLayoutDirty is set. Adding or deleting rows and
 * groups needs a linked ruler and is otherwise ignored.
 */
#include "controls/timeline/TVEKTimeLine3.h"

#include <QPainter>
#include <QResizeEvent>
#include <QStyle>

#include "controls/skindata/TimelineSkinData.h"
#include "controls/timeline/TimelineMath.h"
#include "platform/skin/TspPNGImageList.h"
#include "platform/skin/TspSkinButton.h"
#include "platform/skin/TspSkinScrollBar.h"
#include "shell/VEKGraphics.h"

using TimelineMath::Trunc;

TVEKTimeLine3::TVEKTimeLine3(QWidget* parent) : TspSkinCustomControl(parent, QStringLiteral("VEKTimeline")) {
  // Created before the canvas and the buttons, since LayoutHead, reached from SetButtonCount
  // below, reads both scroll bars.
  m_hBar = new TspSkinScrollBar(sbHorizontal, this);
  m_hBar->hide();
  m_hBar->OnChange = [this](QObject*) { HScrollChange(); };
  CreateContainer();
  Param().DrawMoveRectIfSelectChange = true;
  Param().UseLBoundWhenMoveSelection = true;
  Param().UseRBoundWhenMoveSelection = true;
  m_canvas->SetSuperPosition(spNone);
  m_canvas->SetLineHeadWidth(81);
  SetButtonCount(3);
  // Promises Qt that the control fills its whole area itself, so Qt does not erase the background
  // first; the two image methods below do that fill.
  setAttribute(Qt::WA_OpaquePaintEvent);
  IsHeadChange();
}

TVEKTimeLine3::~TVEKTimeLine3() {
  // A ruler still linked is a child and dies in the base destructor. Its destroyed signal would
  // then run a handler that uses members already gone, so the connection is cut first.
  ForgetScale();
  // The canvas outlives nothing that calls back into the control: cut its links before the children go.
  m_canvas->OnLayoutChange = nullptr;
  m_canvas->OnHeadWidthChange = nullptr;
  m_canvas->GuideMarkers.SetOnChange(nullptr);
  Param().GetParentParametr = nullptr;
  Param().GetParentColor = nullptr;
  m_hBar->OnChange = nullptr;
  m_vBar->OnChange = nullptr;
}

void TVEKTimeLine3::CreateContainer() {
  m_canvas = new TVEKLineContainer3(this);
  m_canvas->OnLayoutChange = [this](QObject*) { VertScrollBarCreate(); };
  // The canvas gets axis conversions and colours by asking back through these two hooks, which
  // lead to the same methods that serve the ruler.
  Param().GetParentParametr = [this](int code, double value) { return GetParentParametr(code, value); };
  Param().GetParentColor = [this](int code, int index) { return GetParentColor(code, index); };
  Param().Sender = this;
  ApplyCanvasEnabled();
  m_vBar = new TspSkinScrollBar(sbVertical, this);
  m_vBar->SetSkinDataName(QStringLiteral("vscrollbar"));
  m_canvas->setFocusPolicy(focusPolicy() == Qt::NoFocus ? Qt::NoFocus : Qt::StrongFocus);
  m_vBar->hide();
  m_canvas->SetVScrollBar(m_vBar);
  if (m_showVScrol == svAlways) VertScrollBarCreate();
  // Comes last, when the canvas and its vertical bar are in place.
  SetContainerEvent();
}

// Copies the handlers as they are now. One assigned to the control afterwards does not reach the
// canvas until this runs again.
void TVEKTimeLine3::SetContainerEvent() {
  TVEKLineContainer3& c = *m_canvas;
  c.TspSkinnable::OnKeyDown = TspSkinnable::OnKeyDown;
  c.TspSkinnable::OnKeyUp = TspSkinnable::OnKeyUp;
  c.OnKeyPress = OnKeyPress;
  c.OnDragDrop = OnDragDrop;
  c.OnDragOver = OnDragOver;
  c.OnEndDrag = OnEndDrag;
  c.OnWMChar = OnWMChar;
  c.OnAddEnvelopePoint = OnAddEnvelopePoint;
  c.OnDeleteEnvelopePoint = OnDeleteEnvelopePoint;
  c.OnChangeEnvelopePoint = OnChangeEnvelopePoint;
  c.OnSelectionChange = OnSelectionChange;
  c.OnSelectionChangeing = OnSelectionChangeing;
  c.OnMoveSelDrag = OnMoveSelDrag;
  c.OnStartSelDrag = OnStartSelDrag;
  c.OnEndSelDrag = OnEndSelDrag;
  c.OnMoveLineDrag = OnMoveLineDrag;
  c.OnStartLineDrag = OnStartLineDrag;
  c.OnEndLineDrag = OnEndLineDrag;
  c.OnLineResizeing = OnLineResizeing;
  c.OnLineResize = OnLineResize;
  c.OnGroupExpand = OnGroupExpand;
  c.OnGroupExpanding = OnGroupExpanding;
  c.OnMoveGroupDrag = OnMoveGroupDrag;
  c.OnStartGroupDrag = OnStartGroupDrag;
  c.OnEndGroupDrag = OnEndGroupDrag;
  c.OnMouseDown = OnMouseDown;
  c.OnMouseMove = OnMouseMove;
  c.OnMouseUp = OnMouseUp;
  c.OnSelectItem = OnSelectItem;
  c.OnTryChangeCursor = OnTryChangeCursor;
  c.OnContextPopup = OnContextPopup;
  c.OnDropRectDraw = OnDropRectDraw;
  c.OnDragRectDraw = OnDragRectDraw;
  Param().OnDblClick = OnDblClick;
  Param().OnBeginDraw = OnBeginDraw;
  Param().OnEndDraw = OnEndDraw;
  // Not a copy like the others: the control itself has to lay out the head again before it tells
  // its own listener.
  c.OnHeadWidthChange = [this](QObject* sender, int width) { LineHeaderChange(sender, width); };
  c.SetEvents();
}

// ---- the ruler ---------------------------------------------------------------------------------------------------

void TVEKTimeLine3::ApplyCanvasEnabled() {
  // The canvas works just while a ruler is linked and the control is enabled, so this has to run
  // again after a change of either.
  const bool linked = !m_scale.isNull();
  m_canvas->SetEnabled(linked && isEnabled());
  if (linked)
    m_canvas->GuideMarkers.SetOnChange([this](TVEKMarker3* marker) { ChangeMarkerEvent(marker); });
  else
    m_canvas->GuideMarkers.SetOnChange(nullptr);
}

// Cuts the links but leaves m_scale set; the caller replaces or drops it.
void TVEKTimeLine3::ForgetScale() {
  if (!m_scale) return;
  disconnect(m_scale, nullptr, this, nullptr);
  m_scale->OnGetParentParametr = nullptr;
  m_scale->OnGetParentColor = nullptr;
  m_scale->OnChangeArea = nullptr;
  m_scale->OnChangeFullLine = nullptr;
  // Away from the control the ruler is again the sender of its own events.
  m_scale->EventSender = m_scale.data();
}

void TVEKTimeLine3::SetScale(TVEKScaleSlider3* ruler) {
  if (ruler == m_scale) return;
  if (m_scale) {
    // The pointer is kept aside because the ruler is not deleted: it goes back to the control's
    // parent widget and stays usable there.
    TVEKScaleSlider3* old = m_scale;
    ForgetScale();
    old->setParent(parentWidget());
  }
  m_scale = ruler;
  if (m_scale) {
    // No real head has this width, so the next IsHeadChange cannot mistake the layout for current.
    LastHeadWidth = -1;
    SetFullCursor(m_fullCursor);
    CreateSlider();
  } else {
    m_hBar->hide();
  }
  // Must follow the assignment of m_scale, which it reads.
  ApplyCanvasEnabled();
  HeadLayoutDirty = true;
  IsHeadChange();
  RePaint();
}

void TVEKTimeLine3::CreateSlider() {
  TVEKScaleSlider3* ruler = m_scale;
  ruler->setParent(this);
  // In Qt setParent hides the widget, so it has to be shown again.
  ruler->show();
  ruler->OnChangeArea = [this](bool full) { ChangeArea(full); };
  ruler->OnChangeFullLine = [this](bool full) { ChangeFullLine(full); };
  ruler->EventSender = this;
  ruler->OnGetParentParametr = [this](int code, double value) { return GetParentParametr(code, value); };
  ruler->OnGetParentColor = [this](int code, int index) { return GetParentColor(code, index); };
  // A ruler destroyed elsewhere unlinks itself.
  connect(ruler, &QObject::destroyed, this, [this] {
    // The ruler is already being destroyed, so its hooks are left alone; the control just drops
    // it, disables the canvas and closes the gap in the layout.
    m_scale = nullptr;
    ApplyCanvasEnabled();
    m_hBar->hide();
    HeadLayoutDirty = true;
    IsHeadChange();
  });
  // With other settings the bar waits until SetHScrolParameter finds that the view is smaller than
  // the axis.
  if (m_showHScrol == svAlways)
    SetHScrolParameter();
  else
    m_hBar->hide();
}

void TVEKTimeLine3::ChangeArea(bool full) {
  if (!m_scale) return;
  // Remembered to find out below whether the bar appeared or went away in the meantime.
  const bool barShown = !m_hBar->isHidden();
  if (m_hBar->Position() != Trunc(m_scale->StartView())) {
    // The ruler has moved already. With the flag off, HScrollChange ignores the bar's own
    // notification, which would scroll the ruler a second time; SetHScrolParameter turns it on
    // again.
    HScrollSync = false;
    SetHScrolParameter();
    LastHScrollPos = Trunc(m_scale->StartView());
  }
  // False during a continuing change. Clips then reuse their kept skin picture where it is wide
  // enough, and the flag returns to true once the canvas is zoomed.
  Param().ViewChangeDone = full;
  if (full) SetHScrolParameter();
  // A bar that appeared or went away has laid the head out again, which zoomed the canvas already.
  if (barShown == !m_hBar->isHidden()) m_canvas->Zoom(true);
  Param().ViewChangeDone = true;
}

void TVEKTimeLine3::ChangeFullLine(bool) { RedrawLines(false); }

void TVEKTimeLine3::ChangeMarkerEvent(TVEKMarker3*) {
  // The markers belong to the canvas, so the ruler has to be told to repaint when one changes.
  if (m_scale) m_scale->RePaint();
}

void TVEKTimeLine3::HScrollChange() {
  if (!m_scale || !HScrollSync) return;
  const int position = m_hBar->Position();
  // The ruler takes a distance, not a position: a bar moved from 100 to 130 scrolls it by 30.
  m_scale->Scrolling(position - LastHScrollPos);
  LastHScrollPos = position;
}

void TVEKTimeLine3::SetHScrolParameter() {
  if (!m_scale) return;
  const double s = m_scale->StartView(), e = m_scale->EndView();
  const double lo = m_scale->MinPos(), hi = m_scale->MaxPos();
  // In svAuto mode the bar shows just while part of the axis is out of view.
  const bool zoomed = !(TimelineMath::Match(s, lo) && TimelineMath::Match(e, hi));
  if (m_showHScrol == svAlways || (m_showHScrol == svAuto && zoomed)) {
    // At least 1, because a view shorter than one unit would truncate to a page of 0.
    const int page = std::max(Trunc(e - s), 1);
    // On an axis 0..1000 with the view at 200..400 the large step is 50, the small step 10 and the
    // page 200. The range is then 0..999, whose last position 999 - 200 + 1 = 800 shows 800..1000.
    m_hBar->SetLargeChange(Trunc((hi - lo) * 0.05));
    m_hBar->SetSmallChange(std::max(Trunc((e - s) * 0.05), 1));
    HScrollSync = false;
    // Positions are axis units: the bar's last position leaves exactly one view of the axis to its right.
    m_hBar->SetRange(Trunc(lo), std::max(Trunc(hi) - 1, Trunc(lo)), page, Trunc(s));
    if (m_hBar->isHidden()) {
      m_hBar->show();
      // The bar takes height from the canvas, so the head layout has to run although the head
      // width is the same.
      HeadLayoutDirty = true;
      IsHeadChange();
    }
    // Read back from the bar instead of taken from s, so the next difference starts from what the
    // bar really holds.
    LastHScrollPos = m_hBar->Position();
  } else if (!m_hBar->isHidden()) {
    m_hBar->hide();
    HeadLayoutDirty = true;
    IsHeadChange();
  }
  // Switched on again whether the bar was updated, shown or hidden, so later moves by the user
  // reach the ruler.
  HScrollSync = true;
}

void TVEKTimeLine3::SetShowVScrol(TVEKTLScrollVisible value) {
  if (value == m_showVScrol) return;
  m_showVScrol = value;
  VertScrollBarCreate();
}

void TVEKTimeLine3::SetShowHScrol(TVEKTLScrollVisible value) {
  if (value == m_showHScrol) return;
  m_showHScrol = value;
  SetHScrolParameter();
}

// ---- vertical scroll bar ------------------------------------------------------------------------------------------

void TVEKTimeLine3::VertScrollBarCreate() {
  // Layout and scrolling below can lead back here; the nested call returns at once and the outer
  // one finishes with the values it measured.
  if (m_inVertBar) return;
  m_inVertBar = true;
  TVEKLineContainer3& c = *m_canvas;
  const int count = c.GetItemCount();
  const int canvasHeight = c.height();
  int offset = 0, below = 0;
  // Rows below FixedCount are pinned and do not scroll, so a bar makes sense just when there are
  // rows after them.
  bool haveRows = count > 0 && c.FixedCount < count;
  if (haveRows) {
    const TVEKBaseLine3* firstFree = nullptr;
    // Hidden rows are passed over at both ends, since their rectangles say nothing about the
    // extent of the content.
    for (int g = c.FixedCount; g < count && !firstFree; ++g)
      if (c.ItemIsVisible(c.GetItem(g))) firstFree = c.GetItem(g);
    const TVEKBaseLine3* last = nullptr;
    for (int g = count - 1; g >= 0 && !last; --g)
      if (c.ItemIsVisible(c.GetItem(g))) last = c.GetItem(g);
    haveRows = firstFree && last;
    if (haveRows) {
      const int pinnedBottom = c.PinnedBottom();
      if (c.FixedCount > 0 && firstFree->DrawRect.Top < pinnedBottom)
        offset = pinnedBottom - firstFree->DrawRect.Top;
      else if (firstFree->DrawRect.Top < 0 && c.FixedCount == 0)
        offset = -firstFree->DrawRect.Top;
      // The full scroll distance, independent of the present position. With 40 scrolled, the last
      // row ending at 500 and a canvas 400 high, it is 40 + 500 - 400 = 140. Zero or less means
      // that the content fits.
      below = offset + last->DrawRect.Bottom - canvasHeight;
    }
  }
  if (!haveRows && m_showVScrol == svAuto) {
    if (!m_vBar->isHidden()) {
      m_vBar->hide();
      m_vBar->SetPosition(0);
      HeadLayoutDirty = true;
      IsHeadChange();
    }
    m_inVertBar = false;
    return;
  }
  if ((below > 0 && m_showVScrol == svAuto) || m_showVScrol == svAlways) {
    m_vBar->SetSmallChange(LineHeight() / 10);
    m_vBar->SetLargeChange(LineHeight());
    // Positions are pixels of content scrolled away, 0 .. below; the page only sizes the thumb.
    const int sum = below + canvasHeight;
    const int page = sum > 0 ? MulDiv(100, canvasHeight, sum) : std::max(m_vBar->Max(), 1);
    const int last = std::max(below, 0);
    // Rows may have been removed since the last call, so the old position is limited to the new
    // distance.
    const int position = std::min(m_vBar->Position(), last);
    // The page is added to the maximum so that the thumb can still reach the last position: 140 +
    // 74 - 1 = 213, and 213 - 74 + 1 = 140.
    m_vBar->SetRange(0, last + page - 1, page, position);
    c.VScrollPos = m_vBar->Position();
    if (m_vBar->isHidden()) {
      m_vBar->show();
      HeadLayoutDirty = true;
      IsHeadChange();
    }
  } else {
    // Read before hiding, because a bar that was hidden already needs no new layout.
    const bool wasShown = !m_vBar->isHidden();
    m_vBar->hide();
    m_vBar->SetPosition(0);
    c.VScrollPos = 0;
    // Undo the scroll, so the rows go back to their places.
    if (offset != 0) c.Scroll(offset, 0);
    if (wasShown) {
      HeadLayoutDirty = true;
      IsHeadChange();
    }
  }
  m_inVertBar = false;
}

// A hidden bar answers 0, so the caller gets no step to scroll by.
int TVEKTimeLine3::GetVSmallChange() const { return m_vBar->isHidden() ? 0 : m_vBar->SmallChange(); }

int TVEKTimeLine3::GetVLargeChange() const { return m_vBar->isHidden() ? 0 : m_vBar->LargeChange(); }

// ---- head layout -------------------------------------------------------------------------------------------------

int TVEKTimeLine3::BarThickness() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this); }

void TVEKTimeLine3::IsHeadChange() {
  // A call from inside the layout just asks for another pass, which avoids recursion through the
  // scroll bars.
  if (m_inHeadLayout) {
    m_headLayoutAgain = true;
    return;
  }
  m_inHeadLayout = true;
  // Showing or hiding a scroll bar inside the layout asks for one more pass; a bar settles within two.
  for (int pass = 0; pass < 3; ++pass) {
    m_headLayoutAgain = false;
    const int w = m_canvas->GetLineHeaderWidth();
    // Callers that change something other than the head width must set HeadLayoutDirty first, or
    // the call ends here.
    if (w == LastHeadWidth && !HeadLayoutDirty) break;
    LastHeadWidth = w;
    // Cleared before the layout, so a request made while it runs is not lost.
    HeadLayoutDirty = false;
    LayoutHead();
    if (!m_headLayoutAgain) break;
    HeadLayoutDirty = true;
  }
  m_inHeadLayout = false;
}

void TVEKTimeLine3::LayoutHead() {
  const int w = m_canvas->GetLineHeaderWidth();
  const int width = this->width(), height = this->height();
  const int thickness = BarThickness();
  const bool vShown = !m_vBar->isHidden(), hShown = !m_hBar->isHidden();
  // Without a ruler the head's height follows from its width: 81 gives 27.
  int top = w / 3;
  if (m_scale) {
    m_scale->move(w, 0);
    // A ruler that has not been sized yet would leave no room for itself or the buttons, so it
    // gets its minimum height first.
    if (m_scale->height() == 0) {
      m_scale->CalcMinHeight();
      m_scale->resize(m_scale->width(), m_scale->MinHeight);
    }
    top = m_scale->height();
  }
  const int hHeight = hShown ? thickness : 0;
  const int vWidth = vShown ? thickness : 0;
  // With a control of 800 by 400, both bars 17 thick, a ruler 40 high and a head of 81, the canvas
  // is 783 wide and 400 - 40 - 17 = 343 high, and the ruler gets 783 - 81 = 702.
  const int canvasWidth = width - vWidth;
  if (hShown) m_hBar->setGeometry(0, height - hHeight, width - vWidth, hHeight);
  if (vShown) m_vBar->setGeometry(width - vWidth, 0, vWidth, height - hHeight);
  if (m_scale) m_scale->resize(std::max(canvasWidth - w, 0), m_scale->height());
  m_canvas->setGeometry(0, top, canvasWidth, std::max(height - top - hHeight, 0));
  LayoutButtons(w, top);
  // Needs the canvas height set just above. If the vertical bar appears or goes away here,
  // IsHeadChange makes another pass.
  VertScrollBarCreate();
  // After the geometry, since the rows and clips are placed by the canvas's new size.
  m_canvas->Zoom(false);
  HeadSkinCache = {};
}

void TVEKTimeLine3::LayoutButtons(int headWidth, int top) {
  const int n = m_buttonCount;
  if (n == 0) {
    // A head without buttons is filled by the disabled placeholder, if it has been created yet.
    if (!m_buttons.empty()) m_buttons.front()->setGeometry(0, 0, headWidth, top);
    return;
  }
  int left = 0;
  for (int i = 0; i < n; ++i) {
    // The last button takes what integer division leaves over: a head of 80 with three buttons is
    // split into 26, 26 and 28.
    const int buttonWidth = i == n - 1 ? headWidth - left : headWidth / n;
    m_buttons[i]->setGeometry(left, 0, buttonWidth, top);
    left += buttonWidth;
  }
}

void TVEKTimeLine3::resizeEvent(QResizeEvent* event) {
  TspSkinCustomControl::resizeEvent(event);
  // Resizing the control does not change the head width, so the layout has to be forced.
  HeadLayoutDirty = true;
  IsHeadChange();
  // Within an update bracket the canvas would keep its old picture at the new size, so a repaint
  // is forced.
  if (m_canvas->UpdateCount > 0) {
    m_canvas->ForceRepaint = true;
    m_canvas->RedrawLines(true);
  }
}

void TVEKTimeLine3::LineHeaderChange(QObject* Sender, int newWidth) {
  IsHeadChange();
  // A change without a sender is laid out but not announced to the listener.
  if (Sender) FireEvent(OnHeadChange, this, newWidth);
  RePaint();
}

// ---- head buttons ------------------------------------------------------------------------------------------------

TspSkinButton* TVEKTimeLine3::NewButton(int tag) {
  auto* button = new TspSkinButton(this, QStringLiteral("timeline_button"));
  button->SetSkinData(SkinData());
  // Clicking a head button leaves the keyboard focus where it was, for example in the canvas.
  button->setFocusPolicy(Qt::NoFocus);
  button->Tag = tag;
  // The callback captures the button, and SetButtonCount deletes the button together with it.
  button->OnClick = [this, button](QObject*) { OnTLButtonClick(button); };
  button->show();
  return button;
}

void TVEKTimeLine3::SetButtonCount(int n) {
  n = std::max(n, 0);
  // The list is checked too: a count of 0 still needs its placeholder the first time.
  if (n == m_buttonCount && !m_buttons.empty()) {
    RePaint();
    return;
  }
  // At a count of 0 the list holds just the placeholder, which must go before real buttons are
  // added or it would be taken for button 0.
  if (m_buttonCount == 0) {
    for (TspSkinButton* placeholder : m_buttons) delete placeholder;
    m_buttons.clear();
  }
  // Existing buttons are kept; new ones take their index as tag, hint number and picture number.
  while (int(m_buttons.size()) < n) {
    const int i = int(m_buttons.size());
    TspSkinButton* button = NewButton(i);
    button->setToolTip(i < m_buttonHint.size() ? m_buttonHint[i] : QString());
    button->setToolTipDuration(m_showHint ? -1 : 0);
    button->SetImageList(m_imageList);
    button->SetImageIndex(i);
    m_buttons.push_back(button);
  }
  while (int(m_buttons.size()) > n) {
    delete m_buttons.back();
    m_buttons.pop_back();
  }
  if (n == 0) {
    TspSkinButton* placeholder = NewButton(0);
    placeholder->setEnabled(false);
    m_buttons.push_back(placeholder);
  }
  // Stored before the layout, because LayoutButtons divides the head by it.
  m_buttonCount = n;
  HeadLayoutDirty = true;
  IsHeadChange();
  HeadLayoutDirty = false;
  RePaint();
}

void TVEKTimeLine3::SetButtonHint(const QStringList& hints) {
  m_buttonHint = hints;
  // A list shorter than the buttons leaves the remaining hints as they were; one that is longer is
  // kept for buttons added later.
  for (int i = 0; i < hints.size() && i < m_buttonCount; ++i) m_buttons[i]->setToolTip(hints[i]);
}

void TVEKTimeLine3::OnTLButtonClick(TspSkinButton* button) {
  // A listener replaces the built-in zoom commands instead of adding to them.
  if (OnButtonClick) {
    OnButtonClick(this, button->Tag);
    return;
  }
  if (!m_scale) return;
  switch (button->Tag) {
    case 0:
      m_scale->ZoomIn();
      break;
    case 1:
      m_scale->ZoomOut();
      break;
    case 2:
      m_scale->ZoomFull();
      break;
    default:
      break;
  }
}

void TVEKTimeLine3::SetImageList(TspPNGImageList* value) {
  if (value == m_imageList) return;
  m_imageList = value;
  // The placeholder shows no picture; the stored list is applied when real buttons are made.
  if (m_buttonCount == 0) return;
  for (int i = 0; i < int(m_buttons.size()); ++i) {
    m_buttons[i]->SetImageList(value);
    m_buttons[i]->SetImageIndex(i);
  }
}

// ---- settings ----------------------------------------------------------------------------------------------------

void TVEKTimeLine3::SetTabStop(bool value) { m_canvas->setFocusPolicy(value ? Qt::StrongFocus : Qt::NoFocus); }

void TVEKTimeLine3::SetFullCursor(bool value) {
  // No early return on an equal value: SetScale passes the current one to refresh the canvas for a
  // new ruler.
  m_fullCursor = value;
  m_canvas->InvalidateTL(false);
  RePaint();
}

void TVEKTimeLine3::SetMovedMarker(bool value) {
  m_fullSelBound = value;
  m_canvas->InvalidateTL(false);
  RePaint();
}

void TVEKTimeLine3::SetEnabled(bool value) {
  if (value == isEnabled()) return;
  // Comes before ApplyCanvasEnabled, which reads isEnabled().
  setEnabled(value);
  if (m_scale) m_scale->SetEnabled(value);
  ApplyCanvasEnabled();
  if (m_canvas->UpdateCount > 0) FullRedrawLines(true);
  // The placeholder stays disabled whatever the control's state.
  for (auto it = m_buttons.rbegin(); it != m_buttons.rend(); ++it) (*it)->setEnabled(value && m_buttonCount > 0);
  m_vBar->setEnabled(value);
  m_hBar->setEnabled(value);
}

void TVEKTimeLine3::SetCaption(const QString& value) {
  if (value != m_canvas->GetCaption()) m_canvas->SetCaption(value);
}

void TVEKTimeLine3::SetShowHint(bool value) {
  if (value == m_showHint) return;
  m_showHint = value;
  m_canvas->SetShowHint(value);
  for (TspSkinButton* button : m_buttons) button->setToolTipDuration(value ? -1 : 0);
}

void TVEKTimeLine3::SetTimelineFont(const QFont& value) {
  setFont(value);
  m_canvas->SetFont(value);
}

void TVEKTimeLine3::SetSkinData(TspSkinData* value) {
  // The children take the skin before the control's own base class does.
  for (TspSkinButton* button : m_buttons) button->SetSkinData(value);
  m_vBar->SetSkinData(value);
  m_hBar->SetSkinData(value);
  m_canvas->SetSkinData(value);
  TspSkinCustomControl::SetSkinData(value);
}

void TVEKTimeLine3::ChangeSkinData() {
  TspSkinCustomControl::ChangeSkinData();
  HeadSkinCache = {};
  // A new skin can change sizes even when the head width stays equal, so the layout is forced.
  HeadLayoutDirty = true;
  IsHeadChange();
  RePaint();
}

TVEKTimelineSkinData* TVEKTimeLine3::TimelineSkin() const { return Entry<TVEKTimelineSkinData>(); }

// The control shows only in the corners its parts leave: under the head buttons' placeholder, between the bars.
void TVEKTimeLine3::CreateControlSkinImage(QImage& image) { image.fill(ToQColor(GetParentColor(6, 0))); }

void TVEKTimeLine3::CreateControlDefaultImage(QImage& image) { image.fill(ToQColor(GetParentColor(6, 0))); }

// ---- forwarding --------------------------------------------------------------------------------------------------

TVEKLine3* TVEKTimeLine3::AddLine(TVEKLineGroup3* group) { return m_scale ? m_canvas->AddLine(group) : nullptr; }

TVEKLine3* TVEKTimeLine3::InsertLine(TVEKLineGroup3* group, int index) {
  // Without a ruler no row is made and the result is null, which callers have to expect.
  return m_scale ? m_canvas->InsertLine(group, index) : nullptr;
}

void TVEKTimeLine3::InsertLine(TVEKLineGroup3* group, int index, TVEKLine3* line) {
  // Without a ruler the call is dropped and the given row is not handed to the canvas.
  if (m_scale) m_canvas->InsertLine(group, index, line);
}

TVEKLineGroup3* TVEKTimeLine3::InsertGroup(int index) { return m_scale ? m_canvas->InsertGroup(index) : nullptr; }

void TVEKTimeLine3::InsertGroup(int index, TVEKLineGroup3* group) {
  if (m_scale) m_canvas->InsertGroup(index, group);
}

TVEKLineGroup3* TVEKTimeLine3::AddGroup() { return m_scale ? m_canvas->AddGroup() : nullptr; }

void TVEKTimeLine3::DeleteLine(int lineIndex) {
  if (m_scale) m_canvas->DeleteLine(lineIndex);
}

void TVEKTimeLine3::DeleteLine(TVEKLine3* line) {
  // GlobalIndex has to be translated, because the canvas deletes by line index.
  if (m_scale && line) m_canvas->DeleteLine(m_canvas->GlobalIndexToLineIndex(line->GlobalIndex));
}

void TVEKTimeLine3::DeleteGroup(int groupIndex, bool withLines) {
  if (m_scale) m_canvas->DeleteGroup(groupIndex, withLines);
}

void TVEKTimeLine3::DeleteGroup(TVEKLineGroup3* group, bool withLines) {
  if (m_scale && group) m_canvas->DeleteGroup(m_canvas->GlobalIndexToGroupIndex(group->GlobalIndex), withLines);
}

int TVEKTimeLine3::AddLineToGroup(int lineIndex, int groupIndex) {
  return m_canvas->AddLineToGroup(lineIndex, groupIndex);
}

void TVEKTimeLine3::Clear() {
  m_canvas->Clear();
  // With the rows gone the vertical bar is worked out again and, in svAuto mode, goes away.
  VertScrollBarCreate();
  RePaint();
}

void TVEKTimeLine3::MoveLine(TVEKLine3* line, int groupIndex, int index) {
  m_canvas->MoveLine(line, m_canvas->GetGroup(groupIndex), index);
}

void TVEKTimeLine3::MoveLine(TVEKLine3* line, TVEKLineGroup3* group, int index) {
  m_canvas->MoveLine(line, group, index);
}

void TVEKTimeLine3::MoveLine(TVEKLine3* line, int index) {
  // The row stays in its group; just the place within it changes.
  if (line) m_canvas->MoveLine(line, line->Group, index);
}

void TVEKTimeLine3::MoveGroup(TVEKLineGroup3* group, int index) { m_canvas->MoveGroup(group, index); }

void TVEKTimeLine3::MoveSelection(TVEKSelection3* clip, TVEKLine3* line, int index) {
  m_canvas->MoveSelection(clip, line, index);
}

TVEKDrawItem3* TVEKTimeLine3::GetObjectByCoordinate(int x, int y) {
  // Takes the control's coordinates. The canvas starts at x 0 but lies below the ruler, so with
  // the canvas at y 40 a point at y 100 becomes 60.
  return m_canvas->GetObjectByCoordinate(x, y - m_canvas->y());
}

std::vector<TVEKObjectRecord> TVEKTimeLine3::GetOjectsListByCoordinate(int x, int y) {
  return m_canvas->GetOjectsListByCoordinate(x, y - m_canvas->y());
}

double TVEKTimeLine3::GetMoveCursorPos() const {
  // With a ruler linked its value counts; the canvas's own one is used without it.
  if (m_scale) return m_scale->MoveCursorPos();
  return m_canvas->MoveCursorPos;
}

bool TVEKTimeLine3::CheckDragSelection(TVEKDragDrop3& drop) {
  m_canvas->DragSelection(drop);
  // The canvas leaves its finding in the drop record: a target or an alternative row means that
  // the clip can be dropped.
  return drop.Target != nullptr || drop.AltLine != nullptr;
}

bool TVEKTimeLine3::CheckDragSelection(double& start, double& end, TVEKLine3* line, int key) {
  return m_canvas->DragSelection(start, end, line, key);
}

// ---- drawing, zoom and cursor ------------------------------------------------------------------------------------

// The canvas in move-cursor mode paints only the moving line over a frozen picture; a real redraw steps out of the mode
// and back in, keeping its bracket as it was.
void TVEKTimeLine3::WithMoveCursorSuspended(const std::function<void()>& redraw) {
  TVEKLineContainer3& c = *m_canvas;
  // Both values are saved because the switch below overwrites them; they go back after
  // BeginMoveCursor, so the caller's open update bracket survives the redraw.
  const bool requested = c.MoveCursorRequested;
  const int updates = c.UpdateCount;
  c.MoveCursorRequested = true;
  c.UpdateCount = 1;
  c.EndMoveCursor();
  redraw();
  c.BeginMoveCursor();
  c.MoveCursorRequested = requested;
  c.UpdateCount = updates;
}

void TVEKTimeLine3::RedrawLines(bool full) {
  // A plain redraw in move-cursor mode would not renew the frozen picture, so it is wrapped in a
  // short exit from that mode.
  if (m_canvas->MoveCursorActive)
    WithMoveCursorSuspended([this, full] { m_canvas->RedrawLines(full); });
  else
    m_canvas->RedrawLines(full);
}

void TVEKTimeLine3::FullRedrawLines(bool alsoClips) {
  if (m_canvas->MoveCursorActive) {
    WithMoveCursorSuspended([this, alsoClips] { m_canvas->InvalidateTL(alsoClips); });
  } else if (m_canvas->UpdateCount > 0) {
    // Inside an update bracket the repaint is forced and done at once with repaint(); outside of
    // one, invalidating the canvas is enough.
    m_canvas->ForceRepaint = true;
    m_canvas->InvalidateTL(alsoClips);
    m_canvas->repaint();
  } else {
    m_canvas->InvalidateTL(alsoClips);
  }
}

void TVEKTimeLine3::BeginUpdate() {
  // The bracket is opened on the ruler if there is one, otherwise on the canvas. The same ruler
  // must stay linked until EndUpdate, or the closing call goes to a different object.
  if (m_scale)
    m_scale->BeginUpdate();
  else
    m_canvas->BeginUpdate();
}

void TVEKTimeLine3::EndUpdate() {
  if (m_scale)
    m_scale->EndUpdate();
  else
    m_canvas->EndUpdate();
}

void TVEKTimeLine3::ZoomIn() {
  if (m_scale) m_scale->ZoomIn();
}

void TVEKTimeLine3::ZoomOut() {
  if (m_scale) m_scale->ZoomOut();
}

void TVEKTimeLine3::ZoomFull() {
  if (m_scale) m_scale->ZoomFull();
}

void TVEKTimeLine3::BeginMoveCursor() {
  // The mode is noted even without a ruler, but DrawMoveCursor needs both.
  MoveCursorMode = true;
  if (m_scale) m_scale->BeginMoveCursor();
}

void TVEKTimeLine3::EndMoveCursor() {
  MoveCursorMode = false;
  if (m_scale) m_scale->EndMoveCursor();
}

void TVEKTimeLine3::DrawMoveCursor(double x) {
  // Calls outside BeginMoveCursor and EndMoveCursor are ignored.
  if (MoveCursorMode && m_scale) m_scale->DrawMoveCursor(x);
}
