/*
 * Draws a strip of captioned pictures over backgrounds that are painted once and then copied.
 * UpdateItemSkin paints the normal, hot and selected looks side by side into one bitmap and works
 * out the image and caption areas; DrawItem copies one third of it, then adds the scaled picture
 * and the clipped caption. A new item size, caption setting or skin goes back through
 * UpdateItemSkin, which with a skin entry only flags the pictures for rescaling and leaves the
 * work to the next paint. Items are given the address of m_storage, so that link has to be cut
 * before the view's members go.
 */
#include "controls/files/TJIXImageListView.h"

#include "controls/skindata/ViewSkinData.h"
#include "platform/skin/SkinFont.h"
#include "shell/VEKDrawUtils.h"
#include "shell/VEKStrings.h"

#include <QFontMetrics>
#include <QPainter>

TJIXImageListView::TJIXImageListView(QWidget* parent) : TJIXListViewer(parent) {
  SetSkinDataName(QStringLiteral("JIXThumbnailItems"));
  m_captionFont = font();
}

// The base destructor frees the items after this class's members are gone, so the holders must
// lose their link to m_storage here, while both still exist.
TJIXImageListView::~TJIXImageListView() { ReleaseStorage(); }

void TJIXImageListView::ReleaseStorage() {
  for (int i = 0; i < Count(); ++i)
    if (TJIXImageListItem* item = ImageItem(i)) item->Holder().SetStorage(nullptr);
  m_storage = nullptr;
}

TJIXListItem* TJIXImageListView::CreateItem() {
  auto* item = new TJIXImageListItem(&m_storage);
  // Written straight to the field: AddItem links Notify only after CreateItem has returned.
  item->m_canResizeImage = m_canResizeImage;
  return item;
}

TJIXImageListItem* TJIXImageListView::AddImage(const QImage& picture, const QString& caption) {
  // The cast relies on CreateItem making a TJIXImageListItem; an override in a derived view has to
  // keep to that type.
  auto* item = static_cast<TJIXImageListItem*>(AddItem());
  item->SetCaption(caption);
  item->SetSourcePicture(picture);
  return item;
}

// Codes 1 and 11 are questions answered through the two pointers, and they return without the
// base's repaint. Other codes, such as 0 for a selection change, go on to the base.
void TJIXImageListView::ItemNotify(TJIXListItem* item, int code, int* first, int* second) {
  switch (code) {
    case 1:
      // An empty area means that no layout has been worked out yet, so it is done on demand. With
      // a zero item size the answer stays 0.
      if (m_imageArea.Width() == 0 || m_imageArea.Height() == 0) UpdateItemSkin();
      if (first) *first = m_imageArea.Width();
      if (second) *second = m_imageArea.Height();
      return;
    case 10:
      ChangeSkinData();
      return;
    case 11:
      if (first) *first = MinImageSize;
      return;
    default:
      TJIXListViewer::ItemNotify(item, code, first, second);
  }
}

void TJIXImageListView::SetShowCaption(bool value) {
  if (value == m_showCaption) return;
  m_showCaption = value;
  // The item size is the same, but the split between picture and caption is not. Without a skin
  // entry, an item 100 high with a 16 pixel font has an image area of 84 with the caption and 100
  // without.
  ItemSizeChanged();
  RePaint();
}

void TJIXImageListView::SetCanResizeImage(bool value) {
  if (value == m_canResizeImage) return;
  m_canResizeImage = value;
  for (int i = 0; i < Count(); ++i) ImageItem(i)->SetCanResizeImage(value);
}

void TJIXImageListView::ChangeSkinData() {
  TJIXListViewer::ChangeSkinData();
  // UpdateItemSkin leaves this pointer alone when it finds no entry, so it is cleared first;
  // otherwise it could go on pointing into the previous skin.
  m_skinData = nullptr;
  UpdateItemSkin();
}

// Gives null without skin data, or when the control found under the name is of another type;
// callers then fall back to the view's look.
TJIXThumbnailBrowserData* TJIXImageListView::EntryNamed(const QString& name) const {
  return SkinData() ? dynamic_cast<TJIXThumbnailBrowserData*>(SkinData()->FindControl(name)) : nullptr;
}

void TJIXImageListView::UpdateItemSkin() {
  m_skinBitmap = QImage();
  const int w = ItemWidth(), h = ItemHeight();
  // The bitmap is already empty here, so DrawItem copies no view background until there is a size.
  if (w == 0 || h == 0) return;
  auto* entry = Entry<TJIXThumbnailBrowserData>();
  if (!entry) {
    m_captionFont = font();
    if (m_showCaption) {
      // Without an entry the caption takes one text line at the bottom. For a 120 by 100 item and
      // a 16 pixel line, the picture gets rows 0 to 84 and the caption 84 to 100.
      const int th = QFontMetrics(m_captionFont).height();
      m_imageArea = TRect(0, 0, w, h - th);
      m_captionArea = TRect(0, h - th, w, h);
    } else {
      m_imageArea = TRect(0, 0, w, h);
    }
    return;
  }
  m_skinData = entry;
  // Three cells in a row: normal at 0, hot at w, selected at 2 * w. DrawItem picks its source by
  // the same offsets.
  m_skinBitmap = QImage(3 * w, h, QImage::Format_ARGB32_Premultiplied);
  m_skinBitmap.fill(Qt::transparent);
  PaintItemSkin(m_skinBitmap, entry, m_captionArea, m_imageArea, m_captionFont, entry->PictureIndex);
  for (int i = 0; i < Count(); ++i) {
    TJIXImageListItem* item = ImageItem(i);
    // Only flagged here; DrawItem scales an item when it paints it, so a long strip does not
    // rescale all its pictures at once.
    item->m_needsRescaling = true;
    // A null bitmap is the sign that an item uses the view's background, areas and font. Clearing
    // it first makes an empty or unknown skin name fall back to them.
    item->m_skinBitmap = QImage();
    if (item->ItemSkinName.isEmpty()) continue;
    if (TJIXThumbnailBrowserData* own = EntryNamed(item->ItemSkinName)) {
      item->m_skinBitmap = QImage(3 * w, h, QImage::Format_ARGB32_Premultiplied);
      item->m_skinBitmap.fill(Qt::transparent);
      PaintItemSkin(item->m_skinBitmap, own, item->m_captionArea, item->m_imageArea, item->m_captionFont,
                    own->PictureIndex);
    }
  }
}

void TJIXImageListView::PaintItemSkin(QImage& bitmap, const TJIXThumbnailBrowserData* e, TRect& captionArea,
                                      TRect& imageArea, QFont& captionFont, int pictureIndex) {
  const int W = ItemWidth(), H = ItemHeight();
  const QImage picture = Picture(pictureIndex);
  QPainter p(&bitmap);
  // Shifts a rectangle given for a single cell into the wanted third of the bitmap.
  auto frame = [&](int third, const TRect& dest, const TRect& source, TPoint lt, TPoint rb) {
    TRect d = dest;
    d.Offset(third * W, 0);
    DrawSkinRect(picture, p, d, source, lt, rb);
  };
  if (m_showCaption) {
    captionFont = MakeSkinFont(e->PTFontName, e->PTFontHeight, e->PTFontStyle);
    const int th = QFontMetrics(captionFont).height();
    int cl = e->PTLTTPoint.X, ct = e->PTLTTPoint.Y, cr = e->PTRBTPoint.X, cb = e->PTRBTPoint.Y;
    // A text client rectangle, when given, replaces the corner points for placing the caption; the
    // frames below still stretch by the points.
    if (!e->PTTextClientRect.IsEmpty()) {
      cl = e->PTTextClientRect.Left;
      ct = e->PTTextClientRect.Top;
      cr = e->PTTextClientRect.Right;
      cb = e->PTTextClientRect.Bottom;
    }
    const int tw = e->PTTextRect.Width(), tht = e->PTTextRect.Height();
    const int iw = e->PTItemRect.Width(), ih = e->PTItemRect.Height();
    // Edges keep their skin distance from the far side. With H 100, a text rectangle 20 high, ct
    // 2, cb 18 and a 14 pixel font, bottom is 98, the caption spans 84 to 98 and a is 4. The item
    // frame then ends at 82, and the text frame fills 82 to 100.
    const int bottom = H - tht + cb;
    captionArea = TRect(cl, bottom - th, W - tw + cr, bottom);
    const int a = tht + ct - cb;
    const TRect itemFrame(0, 0, W, H - a - th), textFrame(0, H - a - th, W, H);
    imageArea = TRect(e->PTLTIPoint.X, e->PTLTIPoint.Y, W - iw + e->PTRBIPoint.X,
                      (captionArea.Top - ct) - ih + e->PTRBIPoint.Y);
    frame(0, itemFrame, e->PTItemRect, e->PTLTIPoint, e->PTRBIPoint);
    frame(1, itemFrame, e->PTActiveItemRect, e->PTLTSAPoint, e->PTRBSAPoint);
    frame(2, itemFrame, e->PTSelectItemRect, e->PTLTSIPoint, e->PTRBSIPoint);
    frame(0, textFrame, e->PTTextRect, e->PTLTTPoint, e->PTRBTPoint);
    frame(1, textFrame, e->PTActiveTextRect, e->PTLTATPoint, e->PTRBATPoint);
    frame(2, textFrame, e->PTSelectTextRect, e->PTLTSTPoint, e->PTRBSTPoint);
    return;
  }
  // Without a caption one frame covers the whole cell. The caption area and font keep their old
  // values, which DrawItem does not read in this mode.
  TRect client(e->PWILTIPoint.X, e->PWILTIPoint.Y, e->PWIRBIPoint.X, e->PWIRBIPoint.Y);
  if (!e->PWIClientRect.IsEmpty()) client = e->PWIClientRect;
  imageArea = TRect(client.Left, client.Top, W - e->PWIItemRect.Width() + client.Right,
                    H - e->PWIItemRect.Height() + client.Bottom);
  const TRect whole(0, 0, W, H);
  frame(0, whole, e->PWIItemRect, e->PWILTIPoint, e->PWIRBIPoint);
  frame(1, whole, e->PWIActiveItemRect, e->PWILTSAPoint, e->PWIRBSAPoint);
  frame(2, whole, e->PWISelectItemRect, e->PWILTSIPoint, e->PWIRBSIPoint);
}

void TJIXImageListView::DrawItem(QPainter& painter, TJIXListItem* base, const TRect& rect) {
  TJIXListViewer::DrawItem(painter, base, rect);
  // The base call has just let the host's OnDrawItem clear this flag, so the test must come after
  // it.
  if (!DefaultDraw()) return;
  auto* item = dynamic_cast<TJIXImageListItem*>(base);
  if (!item) return;
  if (!m_skinData) UpdateItemSkin();
  const int W = ItemWidth(), H = ItemHeight();
  const bool own = !item->m_skinBitmap.isNull();
  const QImage& background = own ? item->m_skinBitmap : m_skinBitmap;
  if (!background.isNull()) {
    // Selected wins over hot when an item is both.
    const int third = item->Selected() ? 2 : (item->Hot ? 1 : 0);
    painter.drawImage(QPoint(rect.Left, rect.Top), background, QRect(third * W, 0, W, H));
  }
  if (item->m_needsRescaling && item->m_canResizeImage)
    item->ScaleImage(m_imageArea.Width(), m_imageArea.Height(), MinImageSize, false);
  const QImage& picture = item->GetImage();
  if (picture.width() > 0 && picture.height() > 0) {
    TRect r = own ? item->m_imageArea : m_imageArea;
    r.Offset(rect.Left, rect.Top);
    // A picture smaller than the area both ways is centred at its own size, not enlarged: 40 by 30
    // in 100 by 80 is moved in by 30 and 25.
    if (picture.width() < r.Width() && picture.height() < r.Height()) {
      const int left = r.Left + (r.Width() - picture.width()) / 2, top = r.Top + (r.Height() - picture.height()) / 2;
      r = TRect(left, top, left + picture.width(), top + picture.height());
    } else {
      // Compares height to width ratios to see which side limits the picture. For 200 by 100 in a
      // 100 by 100 area, pr is 0.5 and R is 1, so the full width is used with a height of 50,
      // placed 25 down.
      const double pr = double(picture.height()) / picture.width(), R = double(r.Height()) / r.Width();
      if (R >= pr) {
        int h = static_cast<int>(r.Width() * pr);
        // Keeps very flat pictures visible at the cost of their aspect: 1000 by 10 in 100 by 100
        // would be 1 high, but a MinImageSize of 20 makes it 20. An area lower than the minimum is
        // left out of this, so the picture cannot outgrow it.
        if (r.Height() >= MinImageSize && h < MinImageSize) h = MinImageSize;
        const int top = r.Top + (r.Height() - h) / 2;
        r = TRect(r.Left, top, r.Right, top + h);
      } else {
        int w = static_cast<int>(r.Height() / pr);
        if (r.Width() >= MinImageSize && w < MinImageSize) w = MinImageSize;
        const int left = r.Left + (r.Width() - w) / 2;
        r = TRect(left, r.Top, left + w, r.Bottom);
      }
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(r.ToQRect(), picture);
    painter.restore();
  }
  if (m_showCaption && !item->Caption().isEmpty()) {
    // Each caption takes the font of the entry its background came from, never that of the item painted last.
    const QFont& font = CaptionFont(item);
    TRect area = own ? item->m_captionArea : m_captionArea;
    area.Offset(rect.Left, rect.Top);
    const QString text = VEKUTILS::ClipString(item->Caption(), VEKUTILS::TextWidthOf(font), area.Width());
    painter.save();
    painter.setFont(font);
    const auto* entry = own ? EntryNamed(item->ItemSkinName) : m_skinData;
    // The colour follows the entry the background came from; with no entry the widget's palette is
    // used.
    painter.setPen(entry ? ToQColor(entry->PTFontColor) : palette().color(QPalette::WindowText));
    painter.drawText(area.ToQRect(), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text);
    painter.restore();
  }
}

void TJIXImageListView::CreateItemBitmap() {
  m_dragBitmap = QImage();
  const int W = ItemWidth(), H = ItemHeight(), XB = XBetweenItem(), YB = YBetweenItem();
  std::vector<QPoint> places;
  QSize size;
  const int n = SelectedCount();
  if (Orientation() == TJIXOrientation::Vertical) {
    // At most four items are shown, the first selected ones in strip order.
    switch (std::min(n, 4)) {
      case 0: return;
      case 1: size = {W, H}; places = {{0, 0}}; break;
      case 2: size = {2 * W + XB, H}; places = {{0, 0}, {W + XB, 0}}; break;
      case 3:
        size = {2 * W + XB, 2 * H + YB};
        // The third item is centred under the other two: with W 100 and XB 10 it starts at 55 in a
        // picture 210 wide.
        places = {{0, 0}, {W + XB, 0}, {W / 2 + XB / 2, H + YB}};
        break;
      default:
        size = {2 * W + XB, 2 * H + YB};
        places = {{0, 0}, {W + XB, 0}, {0, H + YB}, {W + XB, H + YB}};
    }
  } else {
    const int m = std::min(n, 3);
    // The bitmap stays null, which DrawDragItem takes as nothing to draw.
    if (m == 0) return;
    size = {m * W + (m - 1) * XB, H};
    for (int i = 0; i < m; ++i) places.push_back({i * (W + XB), 0});
  }
  m_dragBitmap = QImage(size, QImage::Format_ARGB32_Premultiplied);
  m_dragBitmap.fill(Qt::transparent);
  QPainter out(&m_dragBitmap);
  out.setOpacity(0.5);
  for (std::size_t i = 0; i < places.size(); ++i) {
    // Each item is painted whole into its own image and then faded once. Drawing straight at half
    // opacity would let the background show through the picture and caption.
    QImage one(W, H, QImage::Format_ARGB32_Premultiplied);
    one.fill(Qt::transparent);
    QPainter p(&one);
    // This runs the host's OnDrawItem as well, with a painter on the small image and a rectangle
    // starting at 0, 0.
    DrawItem(p, SelectedItems(static_cast<int>(i)), TRect(0, 0, W, H));
    p.end();
    out.drawImage(places[i], one);
  }
}
