/*
 * Lays out, animates and paints a column of picture buttons. Mouse handlers change the flags and
 * states of the buttons, UpdateButtons turns those into sizes and rectangles, and painting and hit
 * testing read the rectangles. The timer repeats UpdateButtons until a pass finds nothing moving.
 * Three picture lists set the number of buttons, and unless all three are present just the
 * background is painted. m_hovered and m_downIndex hold an index into m_buttons or -1.
 */
#include "controls/media/TJIXAnimateButtons.h"

#include "platform/skin/TspSkinData.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace {

// Mixes tall letters with ones that hang below the baseline, so the height fits both. ButtonAt and
// DrawButtons measure the same sample and so agree on the caption strip.
constexpr const char* kTextSample = "Qhlgyj";

}  // namespace

TJIXAnimateButtons::TJIXAnimateButtons(QWidget* parent) : TspSkinCustomControl(parent) {
  setMouseTracking(true);
  m_savedHint = toolTip();
}

TJIXAnimateButtons::~TJIXAnimateButtons() {
  if (m_animationTimer) m_animationTimer->stop();
}

void TJIXAnimateButtons::SetAnimationType(TJIXTypeAnimation value) {
  if (value == m_animationType) return;
  m_animationType = value;
  UpdateButtons();
}

void TJIXAnimateButtons::SetAnimationStep(int value) {
  // A step of 0 or less would divide by zero: at least one step per change.
  m_animationStep = std::max(1, value);
  // 500 ms in 20 steps gives a tick every 25 ms. With more steps than milliseconds the quotient is
  // 0, so the interval is held at 1.
  if (m_animationTimer) m_animationTimer->setInterval(std::max(1, AnimationTime / m_animationStep));
  m_step = 1.0 / m_animationStep;
}

void TJIXAnimateButtons::SetBtnInterval(int value) {
  if (value == m_btnInterval) return;
  m_btnInterval = value;
  UpdateButtons();
}

void TJIXAnimateButtons::SetTextOffset(int value) {
  m_textOffset = value;
  update();
}

void TJIXAnimateButtons::SetSmallImage(TspPNGImageList* value) { SetImageList(m_small, value); }
void TJIXAnimateButtons::SetDownImage(TspPNGImageList* value) { SetImageList(m_down, value); }
void TJIXAnimateButtons::SetSelectImage(TspPNGImageList* value) { SetImageList(m_select, value); }

void TJIXAnimateButtons::SetImageList(QPointer<TspPNGImageList>& slot, TspPNGImageList* value) {
  if (value == slot) return;
  // Drops both connections made below, so later changes or the destruction of the old list no
  // longer reach these buttons.
  if (slot) disconnect(slot, nullptr, this, nullptr);
  slot = value;
  if (value) {
    connect(value, &TspPNGImageList::Changed, this, &TJIXAnimateButtons::ImagesChanged);
    // A list destroyed elsewhere leaves no buttons drawn from it.
    connect(value, &QObject::destroyed, this, [this] { SetButtonCount(0); });
  }
  RebuildButtons();
}

void TJIXAnimateButtons::ImagesChanged() {
  // Left to the next paint, so several changes in a row cost one rebuild.
  m_rebuild = true;
  update();
}

TJIXAnimateButton* TJIXAnimateButtons::GetButton(int index) const {
  return index >= 0 && index < ButtonsCount() ? m_buttons[static_cast<size_t>(index)].get() : nullptr;
}

int TJIXAnimateButtons::IndexOfButton(const TJIXAnimateButton* button) const {
  for (int i = 0; i < ButtonsCount(); ++i)
    if (GetButton(i) == button) return i;
  return -1;
}

// Moves the hover or down index to the reporting button and takes the flag from the previous
// holder. That flag is cleared directly, because its setter would call OnChange and enter this
// method again.
void TJIXAnimateButtons::ButtonChanged(TJIXAnimateButton* button, int kind) {
  const int index = IndexOfButton(button);
  int& current = kind == TJIXAnimateButton::ckSelected ? m_hovered : m_downIndex;
  if (TJIXAnimateButton* other = GetButton(current); other && other != button) {
    if (kind == TJIXAnimateButton::ckSelected)
      other->Selected = false;
    else
      other->Down = false;
  }
  current = index;
  UpdateButtons();
}

void TJIXAnimateButtons::RebuildButtons() {
  // The shortest list decides: 5, 4 and 5 pictures give 4 buttons, so each index has a picture in
  // all three lists. With a list missing, all buttons go, along with their captions and hints.
  const int count = HasAllLists() ? std::min({m_small->Count(), m_down->Count(), m_select->Count()}) : 0;
  SetButtonCount(count);
}

// Adds and removes at the end, so the buttons that stay keep their captions, hints and flags,
// while their pictures are fetched again.
void TJIXAnimateButtons::SetButtonCount(int count) {
  while (ButtonsCount() < count) {
    m_buttons.push_back(std::make_unique<TJIXAnimateButton>());
    m_buttons.back()->OnChange = [this](TJIXAnimateButton* b, int kind) { ButtonChanged(b, kind); };
  }
  while (ButtonsCount() > count) {
    const int last = ButtonsCount() - 1;
    // A stale index would point at a new button once the column grew again.
    if (m_hovered == last) m_hovered = -1;
    if (m_downIndex == last) m_downIndex = -1;
    m_buttons.pop_back();
  }
  for (int i = 0; i < count; ++i) {
    m_buttons[static_cast<size_t>(i)]->SmallBitmap = m_small ? m_small->Image(i) : QImage();
    m_buttons[static_cast<size_t>(i)]->SelectBitmap = m_select ? m_select->Image(i) : QImage();
  }
  UpdateButtons();
}

void TJIXAnimateButtons::UpdateButtons() {
  if (m_buttons.empty() || !HasAllLists()) {
    update();
    return;
  }
  const double smallH = m_small->Height(), smallW = m_small->Width();
  // c is the centre line of the current row. With small pictures 40 high and an interval of 20 it
  // runs 30, 90, 150. A button stretched halfway to a select height of 60 is 50 high and gets top
  // 30 - 25 = 5, so it grows evenly both ways.
  double c = (smallH + m_btnInterval) * 0.5;
  bool animated = false;
  for (const auto& b : m_buttons) {
    if (b->IsAnimating()) {
      b->Advance(m_step);
      if (m_animationType == abStretch) {
        b->Height = smallH + (m_select->Height() - smallH) * b->Position;
        b->Width = smallW + (m_select->Width() - smallW) * b->Position;
      } else {
        b->Height = smallH;
        b->Width = smallW;
      }
      // Set even when this step was the last one, so the timer runs one more tick and stops on the
      // pass that finds nothing moving.
      animated = true;
    }
    // Tested again after Advance, so a button that has just arrived takes its final size in the
    // same pass.
    if (!b->IsAnimating()) {
      const TspPNGImageList* list = b->Down ? m_down.data() : b->Selected ? m_select.data() : m_small.data();
      b->Height = list->Height();
      b->Width = list->Width();
    }
    const int top = static_cast<int>(c - b->Height * 0.5);
    const int left = static_cast<int>((width() - b->Width) * 0.5);
    b->Rect = TRect(left, top, static_cast<int>(left + b->Width), static_cast<int>(top + b->Height));
    c += smallH + m_btnInterval;
  }
  if (!animated && m_animationTimer) m_animationTimer->stop();
  update();
}

int TJIXAnimateButtons::ButtonAt(int x, int y) const {
  const int textHeight = QFontMetrics(font()).boundingRect(QString::fromLatin1(kTextSample)).height();
  for (int i = 0; i < ButtonsCount(); ++i) {
    const TJIXAnimateButton& b = *GetButton(i);
    if (x >= b.Rect.Left && x < b.Rect.Right && y >= b.Rect.Top && y < b.Rect.Bottom) return i;
    // The caption strip spans the whole width and starts at the row's centre plus the offset,
    // where DrawCaption puts the text.
    const double captionTop = b.Rect.Top + b.Height * 0.5 + m_textOffset;
    if (x >= 0 && x < width() && y >= static_cast<int>(captionTop) && y < static_cast<int>(captionTop + textHeight))
      return i;
  }
  return -1;
}

void TJIXAnimateButtons::resizeEvent(QResizeEvent* event) {
  TspSkinCustomControl::resizeEvent(event);
  UpdateButtons();
}

void TJIXAnimateButtons::mousePressEvent(QMouseEvent* event) {
  const int i = ButtonAt(event->position().toPoint().x(), event->position().toPoint().y());
  if (i < 0 || i == m_downIndex) return;
  TJIXAnimateButton* button = GetButton(i);
  if (button->Enabled) {
    // Releasing comes first: SetDown(false) also reports, which writes the old index to
    // m_downIndex, and SetDown(true) then replaces it with the new one.
    if (TJIXAnimateButton* down = GetButton(m_downIndex)) down->SetDown(false);
    button->SetDown(true);
  }
  UpdateButtons();
  if (OnClick) OnClick(this, i);
}

void TJIXAnimateButtons::mouseMoveEvent(QMouseEvent* event) {
  const int i = ButtonAt(event->position().toPoint().x(), event->position().toPoint().y());
  if (i == m_hovered) return;
  if (!m_animationTimer) {
    m_animationTimer = std::make_unique<QTimer>();
    m_animationTimer->setInterval(std::max(1, AnimationTime / m_animationStep));
    connect(m_animationTimer.get(), &QTimer::timeout, this, &TJIXAnimateButtons::UpdateButtons);
  }
  QToolTip::hideText();
  if (TJIXAnimateButton* hovered = GetButton(m_hovered)) {
    // Position is kept, so a button left halfway through growing shrinks from there. The down
    // button keeps its state, as it shows the down picture.
    if (m_hovered != m_downIndex) hovered->State = asShrinking;
    hovered->Selected = false;
  } else {
    // Saved just when coming from no button; after that the tooltip may hold a button's hint,
    // which must not be taken for the control's own.
    m_savedHint = toolTip();
  }
  TJIXAnimateButton* button = GetButton(i);
  if (button && button->Enabled) {
    if (i != m_downIndex) button->State = asGrowing;
    button->Selected = true;
    setToolTip(button->Hint);  // shown after the usual hover delay
  } else {
    setToolTip(m_savedHint);
  }
  m_hovered = i;
  m_animationTimer->start();
}

void TJIXAnimateButtons::leaveEvent(QEvent* event) {
  TspSkinCustomControl::leaveEvent(event);
  if (TJIXAnimateButton* hovered = GetButton(m_hovered)) {
    hovered->SetSelected(false);
    hovered->State = asNormal;
    // Must follow SetSelected, whose report goes through ButtonChanged and writes this button's
    // index back to m_hovered.
    m_hovered = -1;
    setToolTip(m_savedHint);
  }
  update();
}

void TJIXAnimateButtons::paintEvent(QPaintEvent*) {
  QImage image(size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(SkinData() && !SkinData()->Empty() ? ToQColor(SkinData()->GetColor(QStringLiteral("cBtnFace"), clBtnFace))
                                                : ToQColor(clBtnFace));
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    DrawButtons(painter);
  }
  QPainter(this).drawImage(0, 0, image);
}

void TJIXAnimateButtons::DrawButtons(QPainter& painter) {
  if (m_rebuild) {
    // The first paint after a change of the pictures only takes them in; the next one shows them.
    m_rebuild = false;
    RebuildButtons();
    UpdateButtons();
    return;
  }
  if (!HasAllLists()) return;
  const int textHeight = QFontMetrics(font()).boundingRect(QString::fromLatin1(kTextSample)).height();
  // Resting buttons are drawn first, then the down one, then moving and selected ones, so an
  // enlarged picture lies over its neighbours.
  for (int pass = 0; pass < 3; ++pass) {
    double v = m_btnInterval * 0.5;
    for (int i = 0; i < ButtonsCount(); ++i) {
      const TJIXAnimateButton& b = *GetButton(i);
      // Brings v to the row's centre, the same line as c in UpdateButtons: 10 + 20 = 30 for the
      // first row with interval 20 and height 40.
      v += m_small->Height() * 0.5;
      if (pass == 0 && !b.IsAnimating() && !b.Down && !b.Selected) {
        m_small->Draw(painter, b.Rect.Left, b.Rect.Top, i, b.Enabled);
      } else if (pass == 1 && b.Down) {
        m_down->Draw(painter, b.Rect.Left, b.Rect.Top, i);
      } else if (pass == 2 && b.IsAnimating() && !b.Down) {
        if (m_animationType == abTransparent)
          DrawBlend(painter, i);
        else
          painter.drawImage(QRect(b.Rect.Left, b.Rect.Top, b.Rect.Width(), b.Rect.Height()), b.SelectBitmap);
      } else if (pass == 2 && b.Selected && !b.Down) {
        m_select->Draw(painter, b.Rect.Left, b.Rect.Top, i);
      }
      DrawCaption(painter, b, v, textHeight);
      v += m_small->Height() * 0.5 + m_btnInterval;
    }
  }
}

void TJIXAnimateButtons::DrawBlend(QPainter& painter, int index) {
  const TJIXAnimateButton& b = *GetButton(index);
  const int rectHeight = b.Rect.Height();
  // At Position 0.5 the select picture is drawn at 0.75 and the small one over it at 0.5. At 0 the
  // small one is at full opacity, at 1 it is gone.
  painter.setOpacity(0.5 + 0.5 * b.Position);
  painter.drawImage((width() - m_select->Width()) / 2, b.Rect.Top + (rectHeight - m_select->Height()) / 2,
                    b.SelectBitmap);
  painter.setOpacity(1 - b.Position);
  painter.drawImage((width() - m_small->Width()) / 2, b.Rect.Top + (rectHeight - m_small->Height()) / 2,
                    b.SmallBitmap);
  painter.setOpacity(1);
}

void TJIXAnimateButtons::DrawCaption(QPainter& painter, const TJIXAnimateButton& button, double v, int textHeight) {
  if (button.Caption.isEmpty()) return;
  QColor colour;
  if (SkinData() && !SkinData()->Empty())
    colour = ToQColor(SkinData()->GetColor(button.Enabled ? QStringLiteral("cBtnText") : QStringLiteral("cBtnShadow"),
                                           button.Enabled ? clBtnText : clBtnShadow));
  else
    colour = button.Enabled ? QColor(Qt::black) : QColor(128, 128, 128);
  painter.setPen(colour);
  painter.setFont(font());
  painter.drawText(QRect(0, static_cast<int>(m_textOffset + v), width(), textHeight), Qt::AlignCenter,
                   button.Caption);
}
