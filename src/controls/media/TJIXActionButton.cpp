/*
 * Lays out a row of joined skin buttons and scrolls it with two arrows when it is wider than the
 * panel. Adding, inserting or deleting a button hands the skin names out again by position and
 * then runs UpdateItems, which computes the content width, shows or hides the arrows and places
 * the buttons from m_scrollValue. Holding an arrow runs m_delayTimer first and then m_repeatTimer,
 * whose ticks take the same path as a click. UpdateItems and the skin setters call each other, and
 * m_layoutGuard ends that circle.
 */
#include "controls/media/TJIXActionButton.h"

#include "platform/skin/TspDataSkinPackTypes.h"
#include "platform/skin/TspSkinData.h"

#include <QEvent>

#include <algorithm>

TJIXActionButton::TJIXActionButton(QWidget* parent) : TspSkinPanel(parent) {
  m_leftArrow = MakeArrow(0);
  m_rightArrow = MakeArrow(1);
  m_delayTimer.setInterval(kDelayTick);
  connect(&m_delayTimer, &QTimer::timeout, this, &TJIXActionButton::OnDelayTimer);
  // The member already starts at 3, and SetAutoScrollSpeed returns early on an equal value.
  // Without this 0 the repeat timer would not get its interval.
  m_autoScrollSpeed = 0;
  SetAutoScrollSpeed(3);
  connect(&m_repeatTimer, &QTimer::timeout, this, &TJIXActionButton::OnRepeatTimer);
}

TJIXActionButton::~TJIXActionButton() {
  m_delayTimer.stop();
  m_repeatTimer.stop();
  Clear();
}

TspSkinButton* TJIXActionButton::MakeArrow(int imageIndex) {
  auto* arrow = new TspSkinButton(this, m_scrollName);
  arrow->SetUseSkinSize(false);
  arrow->SetImageIndex(imageIndex);
  arrow->setFocusPolicy(Qt::NoFocus);
  arrow->resize(kArrowWidth, std::max(1, height()));
  arrow->hide();
  arrow->installEventFilter(this);
  connect(arrow, &QPushButton::clicked, this, [this, arrow] { ScrollButtonClick(arrow); });
  return arrow;
}

// Only watches the arrows: the event still goes on to the base class, and the arrow's own clicked
// signal does the single step.
bool TJIXActionButton::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_leftArrow || watched == m_rightArrow) {
    if (event->type() == QEvent::MouseButtonPress) {
      m_heldArrow = static_cast<TspSkinButton*>(watched);
      m_delayTimer.start();
    } else if (event->type() == QEvent::MouseButtonRelease) {
      m_delayTimer.stop();
      m_repeatTimer.stop();
      m_heldArrow = nullptr;
    }
  }
  return TspSkinPanel::eventFilter(watched, event);
}

// Counts the held time in ticks of 10 ms. From a count of zero, the default delay of 200 is
// reached on the twentieth tick, and the repeat timer takes over.
void TJIXActionButton::OnDelayTimer() {
  m_heldTime += kDelayTick;
  if (m_heldTime < m_autoScrollDelay) return;
  m_heldTime = 0;
  m_delayTimer.stop();
  m_repeatTimer.start();
}

void TJIXActionButton::OnRepeatTimer() {
  if (m_heldArrow) ScrollButtonClick(m_heldArrow);
}

void TJIXActionButton::ScrollButtonClick(TspSkinButton* arrow) {
  // Increment is in pixels; SetScrollValue keeps the result within its limits.
  SetScrollValue(arrow == m_leftArrow ? m_scrollValue - Increment : m_scrollValue + Increment);
}

void TJIXActionButton::SetScrollSkinDataName(const QString& value) {
  m_scrollName = value;
  m_leftArrow->SetSkinDataName(value);
  m_rightArrow->SetSkinDataName(value);
}

void TJIXActionButton::SetLeftSkinDataName(const QString& value) {
  m_leftName = value;
  if (!m_items.empty()) m_items.front()->SetSkinDataName(value);
}

void TJIXActionButton::SetMiddleSkinDataName(const QString& value) {
  m_middleName = value;
  // Leaves out both ends. A single button takes the left name, two buttons take left and right,
  // and the middle name is used from three on.
  for (int i = 1; i < GetCount() - 1; ++i) GetButton(i)->SetSkinDataName(value);
}

void TJIXActionButton::SetRightSkinDataName(const QString& value) {
  m_rightName = value;
  if (GetCount() > 1) m_items.back()->SetSkinDataName(value);
}

// Needed after each change of the list, since a button's role follows from its position: appending
// to a strip of three turns the former last button into a middle one.
void TJIXActionButton::GiveOutSkinNames() {
  SetLeftSkinDataName(m_leftName);
  SetMiddleSkinDataName(m_middleName);
  SetRightSkinDataName(m_rightName);
}

TspSkinButton* TJIXActionButton::GetButton(int index) const {
  return index >= 0 && index < GetCount() ? m_items[static_cast<size_t>(index)] : nullptr;
}

int TJIXActionButton::IndexOf(const TspSkinButton* button) const {
  const auto it = std::find(m_items.begin(), m_items.end(), button);
  return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

void TJIXActionButton::SetImageList(TspPNGImageList* value) {
  m_imageList = value;
  m_leftArrow->SetImageList(value);
  m_rightArrow->SetImageList(value);
}

void TJIXActionButton::SetScrollValue(int value) {
  value = std::max(0, value);
  // The right arrow's width is added to the range so that the last button can be scrolled clear of
  // it. With content 100 and width 60 the limit is 55, which puts the content's end at 45, the
  // arrow's left edge.
  value = std::min(value, m_contentWidth - (width() - kArrowWidth));
  if (value == m_scrollValue) return;
  for (TspSkinButton* button : m_items) button->move(button->x() - (value - m_scrollValue), button->y());
  // Must be set before UpdateItems, which places the buttons from it.
  m_scrollValue = value;
  UpdateItems();
}

void TJIXActionButton::SetAutoScrollSpeed(int value) {
  if (value == m_autoScrollSpeed) return;
  m_autoScrollSpeed = std::clamp(value, 1, 10);
  // Higher speeds give shorter intervals: speed 3 gives 200 - 59 = 141 ms, and speed 10 would give
  // 1 ms but is held at kShortestRepeat.
  m_repeatTimer.setInterval(std::max(kShortestRepeat, 200 - m_autoScrollSpeed * 199 / 10));
}

void TJIXActionButton::SetAutoScrollDelay(int value) {
  if (value == m_autoScrollDelay) return;
  // The delay is checked once per tick, so a value between two multiples of 10 takes effect at the
  // higher one.
  m_autoScrollDelay = std::clamp(value, 50, 700);
}

TspSkinButton* TJIXActionButton::CreateItemButton() {
  auto* button = new TspSkinButton(this);
  button->SetUseSkinSize(true);
  button->SetSkinData(SkinData());
  // Keeps the new button below the arrows, which must stay visible and clickable over the strip.
  button->lower();
  // Qt keeps a child added to an already visible parent hidden until it is shown.
  button->show();
  return button;
}

TspSkinButton* TJIXActionButton::AddButton() {
  TspSkinButton* button = CreateItemButton();
  if (m_items.empty()) {
    // The first button starts as a square of the panel's height; later ones copy the width of the
    // button before.
    button->setGeometry(0, 0, height(), height());
  } else {
    const TspSkinButton* last = m_items.back();
    button->setGeometry(last->x() + last->width(), last->y(), last->width(), height());
  }
  m_items.push_back(button);
  GiveOutSkinNames();
  UpdateItems();
  return button;
}

TspSkinButton* TJIXActionButton::InsertButton(int index) {
  // An index at or past the last button appends, so the code below puts the new button before an
  // existing one, except for a negative index on a strip of fewer than two.
  if (index >= GetCount() - 1) return AddButton();
  index = std::max(0, index);
  TspSkinButton* button = CreateItemButton();
  // Looked up before the insertion, while the indexes are still the old ones. It is null only for
  // a negative index with fewer than two buttons, and the panel's height then serves as the width.
  const TspSkinButton* neighbour = GetButton(index <= 0 ? index + 1 : index - 1);
  button->resize(neighbour ? neighbour->width() : height(), height());
  m_items.insert(m_items.begin() + index, button);
  GiveOutSkinNames();
  UpdateItems();
  return button;
}

void TJIXActionButton::DeleteItems(int index) {
  TspSkinButton* button = GetButton(index);
  if (!button) return;
  const TspSkinButton* next = GetButton(index + 1);
  // Taken before the button is destroyed. It is the distance between left edges, so the overlap is
  // already out of it: a button 50 wide whose successor overlaps by 10 leaves a gap of 40.
  const int gap = next ? next->x() - button->x() : 0;
  delete button;
  m_items.erase(m_items.begin() + index);
  for (size_t i = static_cast<size_t>(index); i < m_items.size(); ++i)
    m_items[i]->move(m_items[i]->x() - gap, m_items[i]->y());
  GiveOutSkinNames();
  UpdateItems();
}

// Destroys the buttons at once, so pointers got from GetButton become invalid. Content width and
// arrows are not brought up to date here but at the next UpdateItems.
void TJIXActionButton::Clear() {
  for (TspSkinButton* button : m_items) delete button;
  m_items.clear();
}

// The overlap comes from the skin entry's LTPoint.X; without skin data or without the entry the
// buttons simply stand side by side.
int TJIXActionButton::OverlapOf(const QString& entryName) const {
  if (!SkinData()) return 0;
  const auto* entry = SkinData()->FindControl<TspDataSkinButtonControl>(entryName);
  return entry ? entry->LTPoint.X : 0;
}

int TJIXActionButton::OverlapAt(int index, int middle, int last) const {
  const int n = GetCount();
  if (n < 2) return 0;
  if (index > 0 && index < n - 1 && middle) return middle;
  if (index == n - 1 && last) return last;
  return 0;
}

// Both loops must subtract the same overlaps, or the content width would not match the places.
// Three buttons of 50 with overlaps 10 and 8 stand at 0, 40 and 82 and give a width of 132.
void TJIXActionButton::UpdateItems() {
  m_contentWidth = 0;
  m_leftArrow->setGeometry(0, 0, kArrowWidth, height());
  m_rightArrow->setGeometry(width() - kArrowWidth, 0, kArrowWidth, height());
  const int middle = OverlapOf(m_middleName), last = OverlapOf(m_rightName);
  for (int i = 0; i < GetCount(); ++i) m_contentWidth += GetButton(i)->width() - OverlapAt(i, middle, last);
  const bool overflow = m_contentWidth > width();
  m_leftArrow->setVisible(overflow);
  m_rightArrow->setVisible(overflow);
  int x = overflow ? -m_scrollValue : 0;
  for (int i = 0; i < GetCount(); ++i) {
    TspSkinButton* button = GetButton(i);
    x -= OverlapAt(i, middle, last);
    // Each button goes to the bottom of the stack in turn, so it lies under the one before it, and
    // the arrows stay above them all.
    button->lower();
    button->setGeometry(x, 0, button->width(), height());
    x += button->width();
  }
  // Hands the skin to the buttons again, which leads through ChangeSkinData to a second layout
  // pass. The guard is set during that pass, so it stops here.
  if (!m_layoutGuard) SetSkinData(SkinData());
}

void TJIXActionButton::SetSkinData(TspSkinData* value) {
  TspSkinPanel::SetSkinData(value);
  for (TspSkinButton* button : m_items) button->SetSkinData(value);
  m_leftArrow->SetSkinData(value);
  m_rightArrow->SetSkinData(value);
  // Comes last, so that the layout runs when the panel, the buttons and the arrows all have the
  // new skin.
  ChangeSkinData();
}

void TJIXActionButton::ChangeSkinData() {
  TspSkinPanel::ChangeSkinData();
  // Reached with the guard set when the call comes from within a layout pass; laying out again
  // would not end.
  if (m_layoutGuard) return;
  m_layoutGuard = true;
  UpdateItems();
  m_layoutGuard = false;
}

void TJIXActionButton::resizeEvent(QResizeEvent* event) {
  TspSkinPanel::resizeEvent(event);
  // The panel's size decides the overflow, the right arrow's place and the height of the buttons.
  UpdateItems();
}
