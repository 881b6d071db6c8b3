/*
 * Turns a QComboBox into a skinned one that paints its face, button and list rows from skin
 * entries, or in the default look when they are not usable. A skin change restyles the edit field
 * and the list and then places the edit field. Painting asks for an image under a key made from
 * the visible state, and the skinned and default drawings share DrawItem for the text. ButtonRect
 * and ItemRect supply the geometry for painting, for clicks and for the edit field, so these
 * agree.
 */
#include "platform/skin/TspSkinCustomComboBox.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QHash>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "platform/skin/SkinDefaultLook.h"
#include "platform/skin/SkinDrawing.h"
#include "platform/skin/TspDataSkinPackTypes.h"
#include "platform/skin/TspSkinScrollBar.h"

namespace {

constexpr int kDefaultButtonWidth = 17;

// Draws the drop-down list's rows: the owner's callback when it has one, else the list-box entry's item pictures
// and colours, else the default look.
class ComboListDelegate : public QStyledItemDelegate {
 public:
  // The box is the delegate's parent, so the delegate does not outlive the box that its callback
  // captures.
  explicit ComboListDelegate(TspSkinCustomComboBox* box, std::function<void(QPainter&, const QStyleOptionViewItem&, int)> paint)
      : QStyledItemDelegate(box), m_paint(std::move(paint)) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    m_paint(*painter, option, index.row());
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(qMax(size.height(), option.fontMetrics.height() + 4));
    return size;
  }

 private:
  std::function<void(QPainter&, const QStyleOptionViewItem&, int)> m_paint;
};

}  // namespace

TspSkinCustomComboBox::TspSkinCustomComboBox(QWidget* parent)
    : QComboBox(parent), TspSkinnable(this, QStringLiteral("combobox")) {
  setEditable(true);
  // Otherwise pressing Enter in the edit field would add the typed text to the list.
  setInsertPolicy(QComboBox::NoInsert);
  setMaxVisibleItems(8);
  setMouseTracking(true);
  // The view takes ownership of the bar; later code finds it again through verticalScrollBar().
  view()->setVerticalScrollBar(new TspSkinScrollBar(sbVertical));
  view()->setItemDelegate(new ComboListDelegate(this, [this](QPainter& p, const QStyleOptionViewItem& option, int row) {
    const TRect cell = TRect::FromQRect(option.rect);
    TOwnerDrawState state = 0;
    if (option.state & QStyle::State_Selected) state |= odSelected;
    if (option.state & QStyle::State_HasFocus) state |= odFocused;
    if (!(option.state & QStyle::State_Enabled)) state |= odDisabled;
    // The owner's callback replaces the whole row drawing, background and text included.
    if (OnListBoxDrawItem) {
      OnListBoxDrawItem(this, p, row, cell, state);
      return;
    }
    const bool selected = state & odSelected;
    const TspDataSkinListBox* list = ListEntry();
    const TspSkinColors colors = DefaultColors();
    QColor text = selected ? colors.HighlightText : colors.WindowText;
    if (list) {
      // If the entry has no picture for this state, a selected row gets a plain highlight, and an
      // unselected one shows the list background set by StyleList.
      const TRect& art = selected ? list->ActiveItemRect : list->ItemRect;
      if (!art.IsEmpty())
        DrawSkinPicture(p, cell, Picture(list->PictureIndex), art, TspSkinSlices::FromCorners(list->ItemLTPoint, list->ItemRBPoint));
      else if (selected)
        p.fillRect(option.rect, colors.Highlight);
      text = ToQColor(selected ? list->ActiveFontColor : list->FontColor);
      p.setFont(list->Font());
    } else if (selected) {
      p.fillRect(option.rect, colors.Highlight);
    }
    p.setPen(text);
    p.drawText(option.rect.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, itemText(row));
  }));
  // activated comes only from a choice by the user, even of the row already current, so setting
  // the index from code fires neither OnClick nor OnChange here.
  connect(this, &QComboBox::activated, this, [this] {
    FireEvent(OnClick, this);
    FireEvent(OnChange, this);
    RePaint();
  });
  // This signal also comes from changes made in code, so it only repaints.
  connect(this, &QComboBox::currentIndexChanged, this, [this] { RePaint(); });
  StyleEditField();
}

TspSkinCustomComboBox::~TspSkinCustomComboBox() = default;

void TspSkinCustomComboBox::SetStyle(TspComboBoxStyle value) {
  if (value == Style()) return;
  setEditable(value == spcbEditStyle);
  if (value == spcbEditStyle) setInsertPolicy(QComboBox::NoInsert);
  // Switching to editable creates a new line edit, which has neither the colours nor the
  // connection yet.
  StyleEditField();
  PlaceEditField();
  RePaint();
}

QStringList TspSkinCustomComboBox::Items() const {
  QStringList items;
  for (int i = 0; i < count(); ++i) items << itemText(i);
  return items;
}

void TspSkinCustomComboBox::SetItems(const QStringList& items) {
  m_settingFromCode = true;
  clear();
  addItems(items);
  // Adding rows to an empty QComboBox selects the first one; a fresh list should start with
  // nothing selected.
  setCurrentIndex(-1);
  m_settingFromCode = false;
  RePaint();
}

int TspSkinCustomComboBox::AddItem(const QString& text, const QVariant& object) {
  m_settingFromCode = true;
  // In an empty box this is -1, and addItem would move it to 0; the check below puts it back.
  const int keep = currentIndex();
  addItem(text, object);
  // The class library leaves the selection alone when items are added.
  if (currentIndex() != keep) setCurrentIndex(keep);
  m_settingFromCode = false;
  return count() - 1;
}

void TspSkinCustomComboBox::SetItemIndex(int value) {
  m_settingFromCode = true;
  // An index outside the list clears the selection.
  setCurrentIndex(value >= 0 && value < count() ? value : -1);
  m_settingFromCode = false;
  RePaint();
}

void TspSkinCustomComboBox::SetText(const QString& value) {
  m_settingFromCode = true;
  if (isEditable()) {
    setEditText(value);
  } else {
    // findText gives -1 when no row matches, which clears the selection.
    setCurrentIndex(findText(value));
  }
  m_settingFromCode = false;
  RePaint();
}

void TspSkinCustomComboBox::SetUseSkinSize(bool value) {
  if (m_useSkinSize == value) return;
  m_useSkinSize = value;
  SetBounds(x(), y(), width(), height());
  updateGeometry();
}

const TspDataSkinComboBox* TspSkinCustomComboBox::ComboEntry() const { return UsableEntry<TspDataSkinComboBox>(); }

// Uses Entry and not ComboEntry, so the list name does not hang on the stricter test for drawing
// the box itself.
QString TspSkinCustomComboBox::ListBoxSkinDataName() const {
  const TspDataSkinComboBox* entry = Entry<TspDataSkinComboBox>();
  return entry && !entry->ListBoxSkin.isEmpty() ? entry->ListBoxSkin : QStringLiteral("listboxcombo");
}

// Null without a skin, without the entry or when its picture is missing; callers then use the
// default colours.
const TspDataSkinListBox* TspSkinCustomComboBox::ListEntry() const {
  if (!SkinData()) return nullptr;
  auto* entry = SkinData()->FindControl<TspDataSkinListBox>(ListBoxSkinDataName());
  return entry && !Picture(entry->PictureIndex).isNull() ? entry : nullptr;
}

bool TspSkinCustomComboBox::UseSkinImage() const { return ComboEntry() != nullptr; }

void TspSkinCustomComboBox::SetSkinData(TspSkinData* value) {
  if (auto* bar = qobject_cast<TspSkinScrollBar*>(view()->verticalScrollBar())) bar->SetSkinData(value);
  TspSkinnable::SetSkinData(value);
}

// The order matters: the font is applied first because StyleEditField copies it to the edit field,
// and placing comes last, using the new entry's rectangles.
void TspSkinCustomComboBox::ChangeSkinData() {
  TspSkinnable::ChangeSkinData();
  ApplySkinFont(Entry<TspDataSkinComboBox>());
  if (const TspDataSkinListBox* list = ListEntry())
    if (auto* bar = qobject_cast<TspSkinScrollBar*>(view()->verticalScrollBar())) bar->SetSkinDataName(list->VScrollBarSkin);
  StyleEditField();
  StyleList();
  PlaceEditField();
}

// Only the height is fixed to the skin picture's; the width stays as the caller gave it.
void TspSkinCustomComboBox::CalcSize(int&, int& height) {
  if (const TspDataSkinComboBox* entry = ComboEntry(); entry && m_useSkinSize) height = entry->SkinRect.Height();
}

QSize TspSkinCustomComboBox::sizeHint() const {
  QSize hint = QComboBox::sizeHint();
  // Room for the text plus 8 pixels, at least 20: a font 14 high gives 22.
  hint.setHeight(qMax(fontMetrics().height() + 8, 20));
  return const_cast<TspSkinCustomComboBox*>(this)->CalcSizeHint(hint);
}

QSize TspSkinCustomComboBox::minimumSizeHint() const {
  QSize hint = QComboBox::minimumSizeHint();
  // The same height as the size hint, so a layout cannot squeeze the box below it.
  hint.setHeight(sizeHint().height());
  return hint;
}

// The client area keeps the entry's margins whatever the control's size. With SkinRect 100 wide,
// ClRect.Right 97 and a button 17 wide, a control 200 wide has a right margin of 3, and the button
// covers x 180 to 196.
QRect TspSkinCustomComboBox::ButtonRect() const {
  int w = kDefaultButtonWidth;
  QRect area = rect();
  if (const TspDataSkinComboBox* entry = ComboEntry()) {
    if (!entry->ButtonRect.IsEmpty()) w = entry->ButtonRect.Width();
    const TRect& client = entry->ClRect;
    area = rect().adjusted(client.Left, client.Top, -(entry->SkinRect.Width() - client.Right),
                           -(entry->SkinRect.Height() - client.Bottom));
  } else {
    area = rect().adjusted(1, 1, -1, -1);
  }
  // right() is the last pixel inside the area, hence the + 1.
  return QRect(area.right() + 1 - w, area.top(), w, area.height());
}

QRect TspSkinCustomComboBox::ItemRect() const {
  QRect area = rect().adjusted(2, 2, -2, -2);
  if (const TspDataSkinComboBox* entry = ComboEntry()) {
    const TRect& client = entry->ClRect;
    area = rect().adjusted(client.Left, client.Top, -(entry->SkinRect.Width() - client.Right),
                           -(entry->SkinRect.Height() - client.Bottom));
  }
  // Ends just before the button, so text and button do not overlap; a button starting at 180 gives
  // a right edge of 179.
  area.setRight(ButtonRect().left() - 1);
  return area;
}

void TspSkinCustomComboBox::StyleEditField() {
  QLineEdit* edit = lineEdit();
  // There is no line edit in list style.
  if (!edit) return;
  edit->setFrame(false);
  QPalette pal = edit->palette();
  // Lets the painted box show through behind the text.
  pal.setColor(QPalette::Base, Qt::transparent);
  if (const TspDataSkinComboBox* entry = ComboEntry()) {
    pal.setColor(QPalette::Text, ToQColor(entry->FontColor));
    // Has to follow the line above, since setColor without a group sets the disabled colour too.
    pal.setColor(QPalette::Disabled, QPalette::Text, ToQColor(entry->DisabledFontColor));
  } else {
    const TspSkinColors colors = DefaultColors();
    pal.setColor(QPalette::Text, colors.WindowText);
    pal.setColor(QPalette::Disabled, QPalette::Text, colors.GrayText);
  }
  edit->setPalette(pal);
  edit->setFont(font());
  // Styling runs many times on the same line edit; the property makes it connect once, so one
  // keystroke does not fire OnChange repeatedly. A new line edit lacks the property and is
  // connected again.
  if (!edit->property("vekSkinLinked").toBool()) {
    edit->setProperty("vekSkinLinked", true);
    connect(edit, &QLineEdit::textEdited, this, [this] {
      if (!m_settingFromCode) FireEvent(OnChange, this);
    });
  }
}

void TspSkinCustomComboBox::StyleList() {
  QAbstractItemView* list = view();
  QPalette pal = list->palette();
  const TspSkinColors colors = DefaultColors();
  const TspDataSkinListBox* entry = ListEntry();
  const QColor back = entry ? ToQColor(entry->BGColor) : colors.Window;
  pal.setColor(QPalette::Base, back);
  pal.setColor(QPalette::Window, back);
  pal.setColor(QPalette::Text, entry ? ToQColor(entry->FontColor) : colors.WindowText);
  list->setPalette(pal);
  // The popup's container shows around the rows, so it takes the same background.
  if (QWidget* container = list->parentWidget()) container->setPalette(pal);
}

void TspSkinCustomComboBox::PlaceEditField() {
  if (QLineEdit* edit = lineEdit()) edit->setGeometry(ItemRect().adjusted(2, 0, 0, 0));
}

void TspSkinCustomComboBox::resizeEvent(QResizeEvent* event) {
  QComboBox::resizeEvent(event);
  // QComboBox places the edit field by its own style while resizing, so the skin's place is set
  // afterwards.
  PlaceEditField();
}

void TspSkinCustomComboBox::mousePressEvent(QMouseEvent* event) {
  // An edit-style box opens its list from the drop button only; its edit field takes the other clicks.
  if (isEditable() && event->button() == Qt::LeftButton && ButtonRect().contains(event->position().toPoint())) {
    showPopup();
    // The list takes the release of this press; off its rows that release would close it again at once.
    if (QWidget* container = view()->parentWidget()) {
      // The filter installed last runs first, so installing it anew puts this box ahead of other
      // filters on the container.
      container->removeEventFilter(this);
      container->installEventFilter(this);
      m_keepOpenOnRelease = true;
    }
    // The press is finished here; handing it on would let QComboBox act on it a second time.
    return;
  }
  QComboBox::mousePressEvent(event);
}

bool TspSkinCustomComboBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched != view()->parentWidget() || !m_keepOpenOnRelease) return QComboBox::eventFilter(watched, event);
  // A new press means the release being waited for is past, so its own release is handled
  // normally.
  if (event->type() == QEvent::MouseButtonPress) m_keepOpenOnRelease = false;
  if (event->type() == QEvent::MouseButtonRelease) {
    m_keepOpenOnRelease = false;
    // Goes through global coordinates because the event's position is relative to the container,
    // while the rows lie in the viewport.
    const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    // A release dragged onto a row still picks it.
    if (!view()->viewport()->rect().contains(view()->viewport()->mapFromGlobal(at))) return true;
  }
  return QComboBox::eventFilter(watched, event);
}

void TspSkinCustomComboBox::showPopup() {
  StyleList();
  // Set before the repaint so that the button is drawn pressed while the list is open.
  m_popupShown = true;
  RePaint();
  QComboBox::showPopup();
}

void TspSkinCustomComboBox::hidePopup() {
  // The list can close before the awaited release arrives; a flag left set would swallow a later
  // one.
  m_keepOpenOnRelease = false;
  QComboBox::hidePopup();
  m_popupShown = false;
  RePaint();
}

bool TspSkinCustomComboBox::event(QEvent* event) {
  if (HandleSkinEvent(event)) return true;
  const bool handled = QComboBox::event(event);
  // Handling these events can make QComboBox lay out its edit field again, so it is put back
  // afterwards.
  if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) PlaceEditField();
  return handled;
}

void TspSkinCustomComboBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Mixes the states the drawing reads, so a new state that alters the look has to be added here.
  // Typed text is left out because the edit field draws it itself.
  const quint32 key = quint32(qHashMulti(0, underMouse(), hasFocus(), isEnabled(), m_popupShown, currentIndex(),
                                         isEditable() ? QString() : currentText()));
  painter.drawImage(0, 0, ControlImage(key));
}

void TspSkinCustomComboBox::DrawItem(QPainter& painter, const QColor& color) {
  const QRect area = ItemRect();
  if (OnDrawItem && !isEditable()) {
    TOwnerDrawState state = odComboBoxEdit;
    if (hasFocus()) state |= odFocused | odSelected;
    if (!isEnabled()) state |= odDisabled;
    // Keeps pen, font and other settings of the callback from reaching the drawing that follows.
    painter.save();
    OnDrawItem(this, painter, currentIndex(), TRect::FromQRect(area), state);
    painter.restore();
    return;
  }
  if (isEditable()) return;  // the edit field shows the text
  painter.setFont(font());
  painter.setPen(color);
  // The text is inset by 4 on the left and 2 on the right, which is the 6 taken off the width for
  // shortening it.
  painter.drawText(area.adjusted(4, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   painter.fontMetrics().elidedText(currentText(), Qt::ElideRight, area.width() - 6));
}

// Needs a usable combo entry, the condition UseSkinImage reports, and does not check for it again.
void TspSkinCustomComboBox::CreateControlSkinImage(QImage& image) {
  const TspDataSkinComboBox* entry = ComboEntry();
  QPainter p(&image);
  const bool hot = underMouse() || m_popupShown;
  // An open list counts as hot, so the box stays lit while the mouse is over the rows.
  const TRect& face = hot && !entry->ActiveSkinRect.IsEmpty() ? entry->ActiveSkinRect : entry->SkinRect;
  DrawEntryPart(p, TRect::FromQRect(rect()), face);
  const QImage picture = Picture(entry->PictureIndex);
  if (hasFocus() && !isEditable() && !entry->FocusItemRect.IsEmpty())
    DrawSkinPicture(p, TRect::FromQRect(ItemRect()), picture, entry->FocusItemRect,
                    TspSkinSlices::FromCorners(entry->ItemLTPoint, entry->ItemRBPoint));
  // Disabled wins over pressed, and pressed over hovered, and a state without a picture falls
  // through to the next. An open box without DownButtonRect shows ActiveButtonRect under the
  // mouse, else ButtonRect.
  const TRect& button = !isEnabled() && !entry->UnEnabledButtonRect.IsEmpty() ? entry->UnEnabledButtonRect
                        : m_popupShown && !entry->DownButtonRect.IsEmpty()   ? entry->DownButtonRect
                        : underMouse() && !entry->ActiveButtonRect.IsEmpty() ? entry->ActiveButtonRect
                                                                             : entry->ButtonRect;
  DrawEntryPart(p, TRect::FromQRect(ButtonRect()), button);
  // Here focus comes before hot, so a focused box keeps its focus colour under the mouse.
  const TColor color = !isEnabled() ? entry->DisabledFontColor
                       : hasFocus() ? entry->FocusFontColor
                       : hot        ? entry->ActiveFontColor
                                    : entry->FontColor;
  DrawItem(p, ToQColor(color));
}

// Draws the same parts in the same order without an entry: field, button, arrow, focus bar, then
// text.
void TspSkinCustomComboBox::CreateControlDefaultImage(QImage& image) {
  QPainter p(&image);
  const TspSkinColors colors = DefaultColors();
  SkinDefaultLook::Field(p, rect(), colors, hasFocus(), isEnabled());
  using SkinDefaultLook::FaceState;
  const QRect button = ButtonRect();
  SkinDefaultLook::ButtonFace(p, button, colors,
                              !isEnabled() ? FaceState::Disabled : m_popupShown ? FaceState::Down
                                                                 : underMouse() ? FaceState::Hot
                                                                                : FaceState::Normal,
                              false);
  SkinDefaultLook::Arrow(p, button, Qt::DownArrow, isEnabled() ? colors.Text : colors.GrayText);
  // The bar goes under the text, which then takes the matching highlight colour. Edit style skips
  // both, since its field draws its own text.
  if (hasFocus() && !isEditable()) p.fillRect(ItemRect().adjusted(1, 1, -1, -1), colors.Highlight);
  DrawItem(p, !isEnabled() ? colors.GrayText : hasFocus() && !isEditable() ? colors.HighlightText : colors.WindowText);
}
