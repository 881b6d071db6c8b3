/*
 * Draws a photo cell with its background, number, thumbnail, edge and caption, and turns clicks on
 * three shared buttons into callbacks. One button layout serves all cells: it is drawn over a
 * selected or activated item, and a click is matched to its item by mouse position. While the
 * buttons are enabled, the other cells show their number instead. The edge has its own skin
 * painter, so skin changes are passed both to it and to the base class.
 */
#include "itemviews/layouts/ImageFileItemView.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringBuilder>

#include "itemviews/OxbDrawDescriptor.h"
#include "itemviews/OxbScButton.h"
#include "itemviews/OxbSkinPainter.h"
#include "itemviews/OxbView.h"
#include "itemviews/layouts/OxbPhotoFileItem.h"

const QString ImageFileItemView::EditedBackgroundSkinPrefix = QStringLiteral("BackgroundEdit");
const QString ImageFileItemView::ImageItemEdgeSkinPrefix = QStringLiteral("ImageItemEdge");
const QString ImageFileItemView::FontName = QStringLiteral("Tahoma");

namespace {

constexpr int kNumberOffsetX = 10;
constexpr int kNumberOffsetY = 0;
constexpr int kEdgeOutset = 1;
constexpr int kNumberFontHeight = 50;
constexpr int kCaptionFontHeight = 13;

// These values are positions in kButtons, because the constructor adds the buttons in table order
// and Button() looks them up by index. Reorder both together.
enum ButtonIndex { biRightRotate = 0, biLeftRotate = 1, biAutoCorrect = 2 };

struct ButtonPlacement {
  const char* skinPrefix;
  int left, top, right, bottom, width, height;
  unsigned anchors;
};

// The values after the prefix are the left, top, right and bottom offsets, then width and height.
// The right rotate button is anchored to the left side and the left rotate button to the right.
constexpr ButtonPlacement kButtons[] = {
    {"ButtonRightRotate", 5, 5, 0, 0, 26, 22, akLeft | akTop},
    {"ButtonLeftRotate", 0, 5, 5, 0, 26, 22, akTop | akRight},
    {"ButtonAutoCorrect", 0, 5, 0, 0, 100, 22, akTop},
};

// Items that are not photos, and a null item, count as not edited.
bool IsEditedPhoto(OxbItem* item) {
  const auto* photo = dynamic_cast<OxbPhotoFileItem*>(item);
  return photo && photo->IsEdited();
}

QFont PainterFont(int pixelHeight) {
  QFont font(ImageFileItemView::FontName);
  font.setPixelSize(pixelHeight);
  return font;
}

}  // namespace

ImageFileItemView::ImageFileItemView(QObject* parent)
    : OxbFileItemView(parent),
      m_edgePainter(std::make_unique<OxbSkinPainter>()),
      m_numberFont(PainterFont(kNumberFontHeight)),
      m_captionFont(PainterFont(kCaptionFontHeight)) {
  // The edge painter draws borders without the client part, so it does not cover the thumbnail
  // that DrawThumb has already painted.
  m_edgePainter->SetDrawClientEnabled(false);
  m_edgePainter->SetCachingEnabled(true);
  m_edgePainter->SetRgbaModeEnabled(true);
  m_edgePainter->SetRectName(BuildBordersRectNamePrefix());
  auto* layout = new OxbScLayout;
  SubControlLayouts()->Add(layout);
  for (const ButtonPlacement& placement : kButtons) {
    auto* button = new OxbScButton;
    button->SetSkinPrefix(QString::fromLatin1(placement.skinPrefix));
    button->SetLeftOffset(placement.left);
    button->SetTopOffset(placement.top);
    button->SetRightOffset(placement.right);
    button->SetBottomOffset(placement.bottom);
    button->SetWidth(placement.width);
    button->SetHeight(placement.height);
    button->Anchors = placement.anchors;
    layout->Add(button);
  }
  // Looked up by index, so this has to follow the loop that fills the layout.
  OxbScButton* autoCorrect = Button(biAutoCorrect);
  autoCorrect->Caption = QStringLiteral("Auto correct");
  autoCorrect->IconName = QStringLiteral("ButtonIconAutoCorrect");
  autoCorrect->Spacing = 5;
  autoCorrect->Alignment = 2;
}

ImageFileItemView::~ImageFileItemView() = default;

// The cast relies on the constructor putting nothing but OxbScButton objects into this layout.
OxbScButton* ImageFileItemView::Button(int index) const {
  OxbScLayout* layout = SubControlLayouts()->GetLayout(0);
  return layout ? static_cast<OxbScButton*>(layout->GetSubControl(index)) : nullptr;
}

OxbScButton* ImageFileItemView::GetLeftRotateButton() const { return Button(biLeftRotate); }
OxbScButton* ImageFileItemView::GetRightRotateButton() const { return Button(biRightRotate); }
OxbScButton* ImageFileItemView::GetAutoCorrectButton() const { return Button(biAutoCorrect); }

QString ImageFileItemView::BuildBordersRectNamePrefix() const {
  return GlobalSkinPrefix + '.' + SkinPrefix() + '.' + ImageItemEdgeSkinPrefix;
}

void ImageFileItemView::SetShowSubControls(bool value) {
  if (value == m_showSubControls) return;
  m_showSubControls = value;
  // With buttons, 40 pixels on top leave room for them, as they end at 5 + 22 = 27. A 200 by 160
  // cell then leaves 140 by 120 for the thumbnail, against 190 by 150 without buttons.
  m_insets = value ? TRect(30, 40, 30, 0) : TRect(5, 5, 5, 5);
}

void ImageFileItemView::SetSkinData(TspSkinData* value) {
  m_edgePainter->SetSkinData(value);
  OxbFileItemView::SetSkinData(value);
}

void ImageFileItemView::SetSkinDataName(const QString& value) {
  m_edgePainter->SetSkinDataName(value);
  OxbFileItemView::SetSkinDataName(value);
}

void ImageFileItemView::ChangeSkinData() {
  OxbFileItemView::ChangeSkinData();
  m_edgePainter->ChangeSkinData();
}

void ImageFileItemView::SetSkinPrefix(const QString& value) {
  // The base class goes first, because the edge name is built from SkinPrefix() and would
  // otherwise carry the old prefix.
  OxbFileItemView::SetSkinPrefix(value);
  m_edgePainter->SetRectName(BuildBordersRectNamePrefix());
}

QString ImageFileItemView::BuildBackgroundRectNamePrefix(OxbItem* item, OxbDrawDescriptor*, OxbItemStateFlags states) {
  // An edited photo takes its background from a different skin piece; the state suffix is added in
  // both cases.
  const QString& piece = IsEditedPhoto(item) ? EditedBackgroundSkinPrefix : BackgroundSkinPrefix;
  // Built in one piece: every cell of a grid asks for its name.
  return GlobalSkinPrefix % u'.' % SkinPrefix() % u'.' % piece % u'.' % OxbStateToNamePrefix(states);
}

void ImageFileItemView::DrawItem(OxbItem* item, OxbDrawDescriptor* descriptor, OxbItemStateFlags states) {
  // The base drawing comes first so that the buttons lie on top of the cell.
  OxbFileItemView::DrawItem(item, descriptor, states);
  if (!m_showSubControls || !descriptor || !(states & (osSelected | osActivated))) return;
  if (OxbScLayout* layout = SubControlLayouts()->GetLayout(0)) layout->Draw(descriptor);
}

void ImageFileItemView::DrawThumb(OxbItem* item, OxbDrawDescriptor* descriptor, OxbItemStateFlags states) {
  if (!item || !descriptor) return;
  QPainter& painter = *descriptor->Painter();
  const TRect area = descriptor->DrawRect();
  // The opposite of the state test in DrawItem, so a cell shows either its number or the buttons,
  // not both.
  if (m_showSubControls && !(states & (osSelected | osActivated))) {
    const QColor colour = IsEditedPhoto(item) ? QColor(84, 126, 131) : QColor(110, 110, 110);
    // The point is the text baseline, hence the ascent added to the top. Indexes count from 0, so
    // the first item shows 1.
    m_numbers.Draw(painter, m_numberFont, colour,
                   QPoint(area.Left + kNumberOffsetX, area.Top + kNumberOffsetY + NumberAscent(painter)),
                   item->GetIndex() + 1);
  }
  const TRect inner(area.Left + m_insets.Left, area.Top + m_insets.Top, area.Right - m_insets.Right,
                    area.Bottom - m_insets.Bottom);
  // The base class draws into the descriptor's rectangle, so that is narrowed for the call and
  // restored for whatever is drawn next.
  descriptor->PushState();
  descriptor->GetDrawRect() = inner;
  OxbFileItemView::DrawThumb(item, descriptor, states);
  descriptor->PopState();
  // Computed from the same inner rectangle the thumbnail was drawn in, so the edge follows the
  // picture itself and not the cell.
  TRect picture = ComputeThumbRect(item, inner);
  if (picture.IsEmpty()) return;
  picture.Inflate(kEdgeOutset, kEdgeOutset);
  descriptor->PushState();
  descriptor->GetDrawRect() = picture;
  const bool skinned = m_edgePainter->DrawSkinRect(descriptor);
  descriptor->PopState();
  if (!skinned) {
    painter.save();
    painter.setPen(QColor(60, 60, 60));
    painter.setBrush(Qt::NoBrush);
    // Plain frame when the skin draws no edge. QPainter outlines reach one pixel beyond the given
    // size, hence the -1: a 100 by 80 picture grows to 102 by 82 and is passed as 101 by 81.
    painter.drawRect(QRect(picture.Left, picture.Top, picture.Width() - 1, picture.Height() - 1));
    painter.restore();
  }
}

int ImageFileItemView::NumberAscent(const QPainter& painter) const {
  const int dpi = painter.device() ? painter.device()->logicalDpiY() : 0;
  // The number font does not change, so the ascent is measured again only when the device's
  // resolution differs from the last one.
  if (dpi != m_numberAscentDpi) {
    m_numberAscent = QFontMetrics(m_numberFont, painter.device()).ascent();
    m_numberAscentDpi = dpi;
  }
  return m_numberAscent;
}

void ImageFileItemView::DrawText(OxbItem* item, OxbDrawDescriptor* descriptor, OxbItemStateFlags states) {
  auto* listItem = dynamic_cast<OxbStandardListItem*>(item);
  if (!listItem || listItem->Caption().isEmpty() || !descriptor) return;
  QPainter& painter = *descriptor->Painter();
  QString text = listItem->Caption();
  // The asterisk marks an edited photo in the drawn copy; the item's caption stays as it is.
  if (IsEditedPhoto(item)) text += QLatin1Char('*');
  // Selected is tested first, so an item that is both selected and activated gets black text.
  const QColor colour = (states & osSelected)    ? QColor(0, 0, 0)
                        : (states & osActivated) ? QColor(255, 255, 255)
                                                 : QColor(230, 230, 230);
  painter.save();
  painter.setFont(m_captionFont);
  DrawCaptionLine(painter, descriptor->DrawRect(), text, colour);
  painter.restore();
}

// Returns 0, the index of the one layout, when the point is over an item, and sets rect to that
// item's cell. Otherwise returns -1 with an empty rect.
int ImageFileItemView::SubControlsGetActiveLayoutAt(const TPoint& point, TRect& rect) {
  rect = {};
  OxbView* view = View();
  if (!m_showSubControls || !view) return -1;
  TRect cell;
  if (!view->GetItemAt(point.X, point.Y, &cell)) return -1;
  rect = cell;
  return 0;
}

void ImageFileItemView::SubControlsOnEvent(OxbScEventDescription* description) {
  const auto* mouse = dynamic_cast<OxbScMouseEventDescription*>(description);
  OxbView* view = View();
  if (!mouse || mouse->Kind != OxbScMouseEventDescription::ekClick || !view) return;
  // The buttons are shared and do not know their item, so it is found from the click position. A
  // click that hits no item is ignored.
  OxbItem* item = view->GetItemAt(mouse->X, mouse->Y, nullptr);
  if (!item) return;
  // Buttons are told apart by pointer, and a callback that is not set is skipped.
  if (mouse->SubControl == Button(biRightRotate)) {
    if (OnRotateRight) OnRotateRight(this, item);
  } else if (mouse->SubControl == Button(biLeftRotate)) {
    if (OnRotateLeft) OnRotateLeft(this, item);
  } else if (mouse->SubControl == Button(biAutoCorrect)) {
    if (OnAutoCorrect) OnAutoCorrect(this, item);
  }
}
