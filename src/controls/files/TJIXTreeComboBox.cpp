/*
 * Draws a box showing the path of the chosen tree node and opens a popup tree below or above it to
 * pick another. Two selections exist side by side: the tree's own, which follows mouse and keys
 * while the popup is open, and m_selectedNode, which SetSelected changes on a click, on Enter, or
 * when the tree's selection changes while closed. m_previousSelection keeps the tree's selection
 * from the opening, so that CloseUp can tell whether to report a change. m_restoring mutes the
 * tree's callback while the box puts a selection back. Painting reads m_text, which GenerateText
 * rebuilds.
 */
#include "controls/files/TJIXTreeComboBox.h"

#include "controls/files/TJIXPopupTreeView.h"
#include "controls/skindata/ViewSkinData.h"
#include "platform/skin/SkinDrawing.h"
#include "platform/skin/TspDataSkinPackTypes.h"
#include "platform/skin/TspPNGImageList.h"
#include "shell/VEKDrawUtils.h"
#include "shell/VEKStrings.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace {
// Watches the whole application while the popup is open: a press anywhere outside the combo and its popup is the
// class library's cancel mode.
class OutsidePressWatcher : public QObject {
 public:
  explicit OutsidePressWatcher(std::function<void(QObject*)> onPress) : m_onPress(std::move(onPress)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Returning false lets the press go on to its target, so the click that closes the popup still
    // does its normal work there.
    if (event->type() == QEvent::MouseButtonPress) m_onPress(watched);
    return false;
  }

 private:
  std::function<void(QObject*)> m_onPress;
};
}  // namespace

TJIXTreeComboBox::TJIXTreeComboBox(QWidget* parent)
    : TspSkinCustomControl(parent, QStringLiteral("JIXTreeComboBox")), m_popup(new TJIXPopupTreeView(this)) {
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, Qt sends move events only while a button is held, and mouseMoveEvent could
  // not light the button under a hovering mouse.
  setMouseTracking(true);
  // Qt no longer clears the background before painting, so the control's image has to cover its
  // whole area.
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(145, 21);
  TJIXExtTreeView* tree = m_popup->Tree();
  // The filter sees the tree's mouse and key events before the tree does; TreeEvent decides which
  // of them stop here.
  tree->installEventFilter(this);
  tree->OnChangeSelected = [this](QObject*, TJIXExtTreeViewNode* node) { TreeChangeSelected(node); };
  tree->OnExpanded = [this](QObject*, TJIXExtTreeViewNode*) { TreeExpandNode(); };
  m_outsidePress = new OutsidePressWatcher([this](QObject* watched) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // Qt also passes a press through the window object, which is not a widget, hence the null
    // test. Presses on the combo are left to mousePressEvent: closing here first would make that
    // handler find the popup closed and open it again.
    if (widget && DroppedDown() && !OwnsWidget(widget)) CloseUp();
  });
  m_outsidePress->setParent(this);
  UpdateButtonRect();
}

TJIXTreeComboBox::~TJIXTreeComboBox() {
  qApp->removeEventFilter(m_outsidePress);
  // An image list among this box's children goes after this destructor, before Qt cuts the box's connections.
  if (m_images) disconnect(m_images, nullptr, this, nullptr);
}

TJIXExtTreeView* TJIXTreeComboBox::GetTreeView() const { return m_popup ? m_popup->Tree() : nullptr; }

TJIXExtTreeViewNodes* TJIXTreeComboBox::GetItems() const { return GetTreeView() ? GetTreeView()->Items() : nullptr; }

bool TJIXTreeComboBox::DroppedDown() const { return m_popup && m_popup->isVisible(); }

TJIXExtTreeViewNode* TJIXTreeComboBox::Listed(TJIXExtTreeViewNode* node) const {
  // Node pointers are kept across changes to the tree, so a stored one may name a node that has
  // since been removed. The pointer is looked up among the tree's items before use, and one that
  // is not found counts as no selection.
  return node && GetItems() && GetItems()->IndexOf(node) >= 0 ? node : nullptr;
}

TJIXExtTreeViewNode* TJIXTreeComboBox::GetSelected() const { return Listed(m_selectedNode); }

// Asks OnChangingText before taking a different node. On refusal m_selectedNode stays and the tree
// is turned back to it, or the refused node is deselected if there was none. Text and picture are
// rebuilt in both cases, which also picks up a changed caption when the same node is set again.
void TJIXTreeComboBox::SetSelected(TJIXExtTreeViewNode* node) {
  bool allow = true;
  if (node != GetSelected() && OnChangingText) OnChangingText(this, node, allow);
  if (!allow) {
    // Putting the old node back makes the tree report a selection again; with the flag set,
    // TreeChangeSelected ignores that report instead of coming back into this method.
    m_restoring = true;
    if (GetSelected())
      GetTreeView()->SetSelected(GetSelected());
    else if (node)
      node->SetSelected(false);
    m_restoring = false;
  } else {
    m_selectedNode = node;
  }
  GenerateText();
  RePaint();
}

// Joins the captions from the root down to the node with backslashes: a node "C" under "B" under
// "A" gives "A\B\C". No listed node gives an empty text, which makes DrawSelectedText show the
// no-selection string.
void TJIXTreeComboBox::GenerateText() {
  const TJIXExtTreeViewNode* node = GetSelected();
  QString text = node ? node->Text() : QString();
  if (node)
    for (const TJIXExtTreeViewNode* a = node->Parent(); a; a = a->Parent()) text = a->Text() + "\\" + text;
  m_text = text;
  // While the popup is open the tooltip stays empty, as DropDown left it; CloseUp sets it again.
  if (!DroppedDown()) setToolTip(m_text);
}

// Counts rows by walking from the first item through the visible successors, so the children of
// collapsed nodes are left out. An empty tree gives 0.
int TJIXTreeComboBox::GetVisibleNodeCount() const {
  const TJIXExtTreeViewNode* first = GetItems() ? GetItems()->GetItem(0) : nullptr;
  if (!first) return 0;
  int count = 1;
  for (const TJIXExtTreeViewNode* n = first->GetNextVisible(); n; n = n->GetNextVisible()) ++count;
  return count;
}

// Sizes, places and shows the popup. It also runs while the popup is already open, when a node
// expands and the height has to grow. Without a parent or without items nothing happens.
void TJIXTreeComboBox::DropDown() {
  TJIXExtTreeView* tree = GetTreeView();
  if (!parentWidget() || !tree || GetItems()->GetItemsCount() == 0) return;
  m_popup->resize(m_treeViewWidth > 0 ? m_treeViewWidth : width(), m_popup->height());
  // The popup is as tall as its visible rows, up to m_dropDownCount: 5 visible rows with a limit
  // of 8 and rows of 16 pixels give 80, while 30 rows give 128.
  m_popup->SetTreeHeight(std::min(GetVisibleNodeCount(), m_dropDownCount) * tree->ItemHeight());
  QPoint position = mapToGlobal(QPoint(0, height()));
  const QScreen* screen = QGuiApplication::screenAt(mapToGlobal(rect().center()));
  if (!screen) screen = this->screen();
  // QRect::bottom() is the last row inside the screen, hence the + 1. With the box at y 1000, 21
  // high, a popup of 200 and a screen ending at 1080, 1021 + 200 runs over, so the popup moves up
  // by 221 to 800 and ends at the box's top edge.
  if (screen && position.y() + m_popup->PopupHeight() > screen->geometry().bottom() + 1)
    position.ry() -= height() + m_popup->PopupHeight();
  // Taken only on a real opening. A call for an expanded node must keep the first value, or
  // CloseUp would compare with a row the mouse has merely passed over.
  if (!DroppedDown()) m_previousSelection = tree->GetSelected();
  m_popup->ShowPopup(position.x(), position.y());
  if (TJIXExtTreeViewNode* selected = tree->GetSelected()) selected->MakeVisible();
  setToolTip(QString());
  // Installing the filter again while it is active is harmless: Qt moves it to the front and does
  // not call it twice.
  qApp->installEventFilter(m_outsidePress);
}

// Hides the popup and fires OnChangeText if the tree's selection differs from the one at the
// opening. It does not touch m_selectedNode; the callers that commit a choice call SetSelected
// afterwards, so during the event the box still holds its old node and text.
void TJIXTreeComboBox::CloseUp() {
  if (!DroppedDown()) return;
  qApp->removeEventFilter(m_outsidePress);
  m_popup->HidePopup();
  if (!m_text.isEmpty()) setToolTip(m_text);
  if (QWidget::mouseGrabber() == this) releaseMouse();
  TJIXExtTreeViewNode* selected = GetTreeView()->GetSelected();
  if (selected != Listed(m_previousSelection)) FireEvent(OnChangeText, this, selected);
}

void TJIXTreeComboBox::TreeChangeSelected(TJIXExtTreeViewNode* node) {
  // While the popup is open, hovering and arrow keys move the selection without choosing anything,
  // so those reports are dropped. Reports about a node losing its selection are dropped too; what
  // remains is a selection made while closed.
  if (m_restoring || DroppedDown() || !node->Selected()) return;
  SetSelected(node);
}

void TJIXTreeComboBox::TreeExpandNode() {
  // Expanding adds visible rows, so the popup is sized and placed again.
  if (DroppedDown()) DropDown();
}

bool TJIXTreeComboBox::OwnsWidget(const QWidget* w) const {
  for (; w; w = w->parentWidget())
    if (w == this || w == m_popup) return true;
  return false;
}

bool TJIXTreeComboBox::eventFilter(QObject* watched, QEvent* event) {
  return watched == GetTreeView() && TreeEvent(event);
}

// What the combo makes of the events of its tree.
bool TJIXTreeComboBox::TreeEvent(QEvent* event) {
  TJIXExtTreeView* tree = GetTreeView();
  switch (event->type()) {
    case QEvent::MouseMove: {
      const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
      // The row under the mouse becomes the tree's selection, so a later click or Enter takes it
      // from there.
      if (TJIXExtTreeViewNode* node = tree->GetItemAt(p.x(), p.y())) node->SetSelected(true);
      return false;
    }
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      const QPoint p = mouse->position().toPoint();
      // A release that hits nothing on a row leaves the popup open and goes on to the tree.
      if (tree->GetHitTestInfo(p.x(), p.y(), tree->GetItemAt(p.x(), p.y())) == 0) return false;
      // Closing comes before SetSelected because GenerateText sets the tooltip only when the popup
      // is closed.
      CloseUp();
      SetSelected(tree->GetSelected());
      return true;
    }
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // Only these keys are offered to WMChar; Up, Down and the rest go straight to the tree,
      // which has its own handling. Tab falls to WMChar's default case and so reaches the tree as
      // well.
      if (key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape ||
          key == Qt::Key_Left || key == Qt::Key_Right)
        return WMChar(key, static_cast<QKeyEvent*>(event)->modifiers());
      return false;
    }
    default:
      return false;
  }
}

// Handles a key for both the closed box and the open popup, and returns true if the key is used
// up. A false result sends it on to the base class or the tree, depending on where it came from.
bool TJIXTreeComboBox::WMChar(int key, Qt::KeyboardModifiers modifiers) {
  TJIXExtTreeView* tree = GetTreeView();
  const bool open = DroppedDown();
  TJIXExtTreeViewNode* selected = tree->GetSelected();
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!open) {
        DropDown();
      } else {
        CloseUp();
        SetSelected(tree->GetSelected());
      }
      return true;
    case Qt::Key_Escape:
      if (open) {
        // Esc takes nothing back from the tree: the rows the mouse passed over are forgotten, nothing is reported
        // and the combo keeps its node and text.
        m_restoring = true;
        tree->SetSelected(Listed(m_previousSelection));
        m_restoring = false;
        // With both sides of CloseUp's comparison equal, no OnChangeText is fired. Reading the
        // value back from the tree also covers an old node that is no longer listed.
        m_previousSelection = tree->GetSelected();
        CloseUp();
      }
      return open;
    case Qt::Key_Left:
    case Qt::Key_Right:
      if (open && selected && selected->GetHasChildren()) {
        if (key == Qt::Key_Left && selected->Expanded()) selected->Collapse(false);
        if (key == Qt::Key_Right && !selected->Expanded()) selected->Expand(false);
      }
      // An open popup uses up Left and Right even on a node without children; a closed box lets
      // them pass.
      return open;
    case Qt::Key_Up:
    case Qt::Key_Down: {
      if (!open) {
        DropDown();
        return true;
      }
      if (selected) return tree->WMChar(key, modifiers);
      auto* items = tree->Items();
      // With nothing selected yet, Up starts at the last item and Down at the first: of 12 items,
      // index 11 or 0.
      TJIXExtTreeViewNode* node = items->GetItem(key == Qt::Key_Up ? items->GetItemsCount() - 1 : 0);
      if (node) {
        node->SetSelected(true);
        if (node->Selected()) node->MakeVisible();
      }
      return true;
    }
    default:
      return false;
  }
}

// ---- properties

void TJIXTreeComboBox::SetImages(TspPNGImageList* value) {
  m_images = value;
  GetTreeView()->SetImages(value);
  if (value) connect(value, &QObject::destroyed, this, [this] { m_images = nullptr; });
}

void TJIXTreeComboBox::SetDropDownCount(int value) {
  if (value == m_dropDownCount) return;
  m_dropDownCount = value;
  // An open popup is closed and opened again to take the new limit. This counts as a fresh
  // opening, so m_previousSelection is taken anew from the tree.
  if (DroppedDown()) {
    CloseUp();
    DropDown();
  }
}

void TJIXTreeComboBox::SetTreeViewWidth(int value) {
  if (value == m_treeViewWidth) return;
  m_treeViewWidth = value;
  if (DroppedDown()) {
    CloseUp();
    DropDown();
  }
}

void TJIXTreeComboBox::SetButtonWidth(int value) {
  m_buttonWidth = value;
  UpdateButtonRect();
}

void TJIXTreeComboBox::SetShowIcons(bool value) {
  m_showIcons = value;
  RePaint();
}

void TJIXTreeComboBox::SetUseSkinSize(bool value) {
  m_useSkinSize = value;
  SetBounds(x(), y(), width(), height());
}

void TJIXTreeComboBox::SetNoSelectString(const QString& value) {
  m_noSelectString = value;
  RePaint();
}

void TJIXTreeComboBox::UpdateButtonRect() { RePaint(); }

// Gives the button's rectangle at the right edge; a button width below 1 makes it square. Without
// a skin, a box of 145 by 21 has right 143, top 1 and bottom 19, so the button is 18 wide and
// starts at 125.
TRect TJIXTreeComboBox::ButtonRect() const {
  int right = width() - 2, top = 1, bottom = height() - 2;
  if (m_skin) {
    // The distance from RBPoint to the skin picture's right edge is kept at any box width: a
    // picture 100 wide with RBPoint.X at 96 puts the button's right edge 4 pixels inside the box.
    right = width() - (m_skin->SkinRect.Width() - m_skin->RBPoint.X);
    top = m_skin->LTPoint.Y;
    bottom = height() - (m_skin->SkinRect.Height() - m_skin->RBPoint.Y);
  }
  const int w = m_buttonWidth < 1 ? bottom - top : m_buttonWidth;
  return TRect(right - w, top, right, bottom);
}

void TJIXTreeComboBox::CalcSize(int& w, int& h) {
  (void)w;
  // The skin picture fixes only the height; the width stays as requested.
  if (m_useSkinSize && m_skin && !m_skin->SkinRect.IsEmpty()) h = m_skin->SkinRect.Height();
}

void TJIXTreeComboBox::ChangeSkinData() {
  TspSkinCustomControl::ChangeSkinData();
  // The entry is looked up again after the base class has changed its data, since the button
  // rectangle, the fonts and the names given to popup and tree below all come from it.
  m_skin = Entry<TJIXTreeComboBoxSkinData>();
  if (m_popup) {
    m_popup->SetSkinData(SkinData());
    GetTreeView()->SetSkinData(SkinData());
    if (m_skin) {
      m_popup->SetSkinDataName(m_skin->SkinPanelName);
      GetTreeView()->SetSkinDataName(m_skin->SkinExtTreeViewName);
    }
  }
  SetBounds(x(), y(), width(), height());
  UpdateButtonRect();
}

void TJIXTreeComboBox::resizeEvent(QResizeEvent*) { UpdateButtonRect(); }

// ---- mouse, keys, focus

void TJIXTreeComboBox::mousePressEvent(QMouseEvent* event) {
  if (HandleSkinEvent(event)) return;
  m_pressed = true;
  setFocus(Qt::MouseFocusReason);
  if (DroppedDown())
    CloseUp();
  else
    DropDown();
  RePaint();
}

void TJIXTreeComboBox::mouseReleaseEvent(QMouseEvent* event) {
  if (HandleSkinEvent(event)) return;
  m_pressed = false;
  RePaint();
}

void TJIXTreeComboBox::mouseMoveEvent(QMouseEvent* event) {
  if (HandleSkinEvent(event)) return;
  const QPoint p = event->position().toPoint();
  const bool hot = ButtonRect().Contains(TPoint{p.x(), p.y()});
  // Repaints only when the mouse crosses the button's border, not on each move.
  if (hot == m_buttonHot) return;
  m_buttonHot = hot;
  RePaint();
}

void TJIXTreeComboBox::enterEvent(QEnterEvent* event) {
  TspSkinCustomControl::enterEvent(event);
  m_mouseIn = true;
  RePaint();
}

void TJIXTreeComboBox::leaveEvent(QEvent* event) {
  TspSkinCustomControl::leaveEvent(event);
  m_mouseIn = false;
  // No move event follows once the mouse has left, so the hot state has to be cleared here.
  m_buttonHot = false;
  RePaint();
}

void TJIXTreeComboBox::keyPressEvent(QKeyEvent* event) {
  if (HandleSkinEvent(event)) return;
  if (WMChar(event->key(), event->modifiers()))
    event->accept();
  else
    TspSkinCustomControl::keyPressEvent(event);
}

void TJIXTreeComboBox::wheelEvent(QWheelEvent* event) {
  // The popup tree scrolls even when the mouse is over the box. The event is accepted in either
  // state, so that a scrolling parent does not move with the wheel.
  if (DroppedDown()) QApplication::sendEvent(GetTreeView(), event);
  event->accept();
}

void TJIXTreeComboBox::focusInEvent(QFocusEvent* event) {
  TspSkinCustomControl::focusInEvent(event);
  RePaint();
}

void TJIXTreeComboBox::focusOutEvent(QFocusEvent* event) {
  TspSkinCustomControl::focusOutEvent(event);
  // Focus passing to the popup itself must not close it.
  if (!m_popup->hasFocus()) CloseUp();
  RePaint();
}

void TJIXTreeComboBox::changeEvent(QEvent* event) {
  TspSkinCustomControl::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) RePaint();
}

// ---- painting

bool TJIXTreeComboBox::UseSkinImage() const { return m_skin && !Picture(m_skin->PictureIndex).isNull(); }


// Reads m_skin without a test and so relies on UseSkinImage having been true. The disabled face
// comes first, then the focused one for hover or keyboard focus, if the skin has it.
void TJIXTreeComboBox::CreateControlSkinImage(QImage& image) {
  QPainter p(&image);
  TRect face = m_skin->SkinRect;
  if (!isEnabled())
    face = m_skin->DisabledSkinRect;
  else if ((m_mouseIn || hasFocus()) && !m_skin->FocusedSkinRect.IsEmpty())
    face = m_skin->FocusedSkinRect;
  DrawSkinRect(Picture(m_skin->PictureIndex), p, TRect(0, 0, width(), height()), face, m_skin->LTPoint,
               m_skin->RBPoint);
  DrawSelectedText(p);
  DrawSkinButton(p);
}

void TJIXTreeComboBox::CreateControlDefaultImage(QImage& image) {
  QPainter p(&image);
  const TspSkinColors colors = DefaultColors();
  p.setPen(colors.Shadow);
  p.setBrush(isEnabled() ? colors.Window : colors.Face);
  // Qt draws the outline one pixel beyond the given size, so width - 1 and height - 1 cover the
  // box exactly.
  p.drawRect(0, 0, width() - 1, height() - 1);
  DrawSelectedText(p);
  DrawDefaultButton(p);
}

void TJIXTreeComboBox::DrawDefaultButton(QPainter& p) { p.fillRect(ButtonRect().ToQRect(), DefaultColors().Face); }

void TJIXTreeComboBox::DrawSkinButton(QPainter& p) {
  auto* button = SkinData() ? dynamic_cast<TspDataSkinButtonControl*>(SkinData()->FindControl(m_skin->SkinButtonName))
                            : nullptr;
  const QImage picture = button ? Picture(button->PictureIndex) : QImage();
  if (!button || picture.isNull()) {
    DrawDefaultButton(p);
  } else {
    TRect face = button->SkinRect;
    // Disabled wins over pressed and pressed over hot; a state whose rectangle is empty in the
    // skin is passed over, down to the normal face.
    if (!isEnabled() && !button->DisabledSkinRect.IsEmpty())
      face = button->DisabledSkinRect;
    else if (m_pressed && !button->DownSkinRect.IsEmpty())
      face = button->DownSkinRect;
    else if (m_buttonHot && !button->ActiveSkinRect.IsEmpty())
      face = button->ActiveSkinRect;
    DrawPart(p, picture, button, ButtonRect(), face);
  }
  const TRect arrow = m_skin->TriangleSkinRect;
  const QImage own = Picture(m_skin->PictureIndex);
  if (arrow.IsEmpty() || own.isNull()) return;
  // The arrow comes from the combo's own picture and is centred on the button: on a button from
  // 125, 18 wide, an arrow of 8 starts at 130.
  const int x = ButtonRect().Left + (ButtonRect().Width() - arrow.Width()) / 2;
  const int y = ButtonRect().Top + (ButtonRect().Height() - arrow.Height()) / 2;
  TransparentBlt(p, TRect(x, y, x + arrow.Width(), y + arrow.Height()), own, arrow, m_skin->TriangleTransparentColor);
}

namespace {
// Keeps the start and the end of a text around "..." so that it fits the width.
QString MiddleEllipsis(const QString& text, const QFontMetrics& fm, int width) {
  // Finds the first prefix length that is too wide. If it is 10, k is 3 and the result is the
  // first three characters, the dots and the last four. If even one character is too wide, k is
  // negative and only the dots remain.
  int i = 1;
  while (i <= text.size() && fm.horizontalAdvance(text.left(i)) <= width) ++i;
  if (i > text.size()) return text;
  const int k = (i - 3) / 2;
  if (k < 0) return QStringLiteral("...");
  return text.left(k) + QStringLiteral("...") + text.right(k + 1);
}
}  // namespace

// Draws the node's path, with its icon if wanted, or the no-selection string when m_text is empty.
// Both end one pixel before the button; a long path is shortened in the middle, so its root and
// its last name stay readable.
void TJIXTreeComboBox::DrawSelectedText(QPainter& p) {
  TRect r(0, ButtonRect().Top, ButtonRect().Left - 1, ButtonRect().Bottom);
  QFont font = this->font();
  QColor color = palette().color(QPalette::WindowText);
  if (!m_text.isEmpty()) {
    if (m_skin && UseSkinFont) {
      font = MakeSkinFont(m_skin->FontName, m_skin->FontHeight, m_skin->FontStyle);
      color = ToQColor(m_skin->FontColor);
    }
    int gap = 1;
    r.Left = 1;
    r.Top = 1;
    if (m_skin) {
      r.Top = m_skin->LTPoint.Y;
      r.Left = m_skin->LTPoint.X + m_skin->LeftOffset;
      // LeftOffset serves twice, as the inset from the left edge and as the gap between icon and
      // text.
      gap = m_skin->LeftOffset;
    }
    const TJIXExtTreeViewNode* node = GetSelected();
    TspPNGImageList* images = GetTreeView()->Images();
    if (m_showIcons && node && images && node->SelectedIndex() >= 0 && node->SelectedIndex() < images->Count()) {
      const int top = (height() - images->Height()) / 2;
      images->Draw(p, r.Left, top, node->SelectedIndex(), isEnabled());
      // The text takes over the icon's top and bottom, so both share one centre line: in a box 21
      // high an icon of 16 runs from 2 to 18. TextDontClip lets a taller font reach beyond that.
      r.Top = top;
      r.Bottom = top + images->Height();
      r.Left += gap + images->Width();
    }
    const QFontMetrics fm(font);
    p.setFont(font);
    p.setPen(color);
    p.drawText(QRect(r.Left, r.Top, std::max(r.Width(), 0), r.Height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
               MiddleEllipsis(m_text, fm, r.Width()));
    return;
  }
  if (m_skin) {
    font = MakeSkinFont(m_skin->EmptyFontName, m_skin->EmptyFontHeight, m_skin->EmptyFontStyle);
    color = ToQColor(m_skin->EmptyFontColor);
    r.Left = m_skin->LTPoint.X + m_skin->LeftOffset;
    r.Top = m_skin->LTPoint.Y;
  } else {
    r.Left = 1;
    r.Top = 1;
  }
  p.setFont(font);
  p.setPen(color);
  const QString text = VEKUTILS::ClipString(m_noSelectString, VEKUTILS::TextWidthOf(font), r.Width());
  p.drawText(QRect(r.Left, r.Top, std::max(r.Width(), 0), r.Height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
             text);
}
