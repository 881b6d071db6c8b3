/*
 * Keeps the state of a canvas item and paints it through a cached picture. Setters that change the
 * look set NeedRedraw through RedrawMe, which also tells the canvas through OnRedraw. Draw then
 * refreshes the skin index, rebuilds ItemPicture if it is marked stale and copies it to the
 * canvas. Subclasses supply the content through DrawItem and the place through GetRectForPaint.
 * Owner, skin and event handlers are reached through Param, which may be null.
 */
#include "controls/timeline/TVEKDrawItem3.h"

#include <QPainter>

#include <cmath>

#include "platform/CursorTable.h"
#include "platform/skin/TspSkinControl.h"

TVEKDrawItem3::TVEKDrawItem3() = default;
TVEKDrawItem3::~TVEKDrawItem3() = default;

int TVEKDrawItem3::GetHeight() { return Height; }

QFont* TVEKDrawItem3::GetFont() { return &Font; }

TspSkinData* TVEKDrawItem3::OwnerSkin() const { return Param && Param->Owner ? Param->Owner->SkinData() : nullptr; }

void TVEKDrawItem3::GetSkinData() {
  TspSkinData* skin = OwnerSkin();
  const int index = skin && !skin->Empty() ? skin->GetControlIndex(SkinName) : -1;
  // The stretched background belongs to the former skin entry, so a changed index makes it
  // useless.
  if (index != SkinIndex) SkinPicture = QImage();
  SkinIndex = index;
}

void TVEKDrawItem3::SetSkinName(const QString& name) {
  if (name == SkinName) return;
  SkinName = name;
  GetSkinData();
  RedrawMe();
}

void TVEKDrawItem3::SetSelected(bool value) {
  // A disabled item can lose its selection but not gain one.
  if (value == Selected || (value && !Enabled)) return;
  SkinPicture = QImage();
  Selected = value;
  if (!Enabled) return;
  RedrawMe();
  if (value && Param && Param->OnSelectItem) Param->OnSelectItem(nullptr, this);
}

void TVEKDrawItem3::SetVisible(bool value) {
  if (value == Visible) return;
  Visible = value;
  // With a handler set, asking for a repaint is left to it; RedrawMe is just the fallback.
  if (Param && Param->OnItemVisibleChange)
    Param->OnItemVisibleChange(this);
  else
    RedrawMe();
}

void TVEKDrawItem3::SetEnabled(bool value) {
  if (value == Enabled) return;
  SkinPicture = QImage();
  Enabled = value;
  RedrawMe();
}

void TVEKDrawItem3::SetFont(const QFont* font) {
  if (!font || font == &Font) return;
  Font = *font;
  RedrawMe();
}

void TVEKDrawItem3::SetShowHint(bool value) { ShowHint = value; }

void TVEKDrawItem3::SetTLTextAlign(TJIXAlignStyle value) {
  if (value == TLTextAlign) return;
  TLTextAlign = value;
  RedrawMe();
}

void TVEKDrawItem3::SetCaption(const QString& value) {
  if (value == Caption) return;
  Caption = value;
  RedrawMe();
}

bool TVEKDrawItem3::IsVisible() {
  // An item without Param counts as hidden. Touching an edge still counts as visible: a rectangle
  // whose Right is 0 passes, one with -1 does not.
  if (!Visible || !Param || DrawRect.Bottom < 0 || DrawRect.Right < 0) return false;
  if (const QWidget* owner = static_cast<QWidget*>(Param->Owner))
    return DrawRect.Top <= owner->height() && DrawRect.Left <= owner->width();
  return true;
}

void TVEKDrawItem3::SetDrawRect(const TRect& rect, bool) {
  // A pure move keeps both cached pictures, so scrolling costs no redraw of the item; only a new
  // width or height makes them stale.
  if (rect.Width() != DrawRect.Width() || rect.Height() != DrawRect.Height()) {
    NeedRedraw = true;
    SkinPicture = QImage();
  }
  DrawRect = rect;
  ViewRect = rect;
  Height = rect.Height();
  Width = rect.Width();
}

bool TVEKDrawItem3::DblClick(TPoint point) {
  if (!DrawRect.Contains(point)) return false;
  if (Param && Param->OnDblClick) Param->OnDblClick(Param->Sender, this, 0);
  return true;
}

void TVEKDrawItem3::RedrawMe() {
  NeedRedraw = true;
  if (OnRedraw) OnRedraw(this);
}

QImage TVEKDrawItem3::CreateBitmap(int width, int height) const {
  const qreal ratio = Param && Param->Owner ? Param->Owner->devicePixelRatioF() : 1.0;
  return CreateScreenPicture(QSize(qMax(width, 0), qMax(height, 0)), ratio);
}

void TVEKDrawItem3::DrawItemRect(QPainter& canvas, const TRect& rect, TColor color) {
  if (DefaultDraw) canvas.fillRect(rect.ToQRect(), ToQColor(color));
}

void TVEKDrawItem3::DrawInternalArea(QImage&, QPainter&, const TRect&) {}

void TVEKDrawItem3::DrawAfterEvent(QImage&, QPainter&) {}

void TVEKDrawItem3::Draw(QImage* bitmap, QPainter* graphics) {
  if (!bitmap || !graphics || !IsVisible()) return;
  GetSkinData();
  const TRect paintRect = GetRectForPaint();
  if (paintRect.Width() < 0 || paintRect.Height() < 0) return;
  if (NeedRedraw) {
    ItemPicture = QImage();
    QImage picture = CreateBitmap(paintRect.Width(), paintRect.Height());
    if (!picture.isNull()) {
      QPainter surface(&picture);
      surface.setFont(*GetFont());
      // Set afresh for each rebuild, then handed to OnBeginDraw. If it is false afterwards,
      // DrawItemRect fills nothing and OnEndDraw is not called, while DrawItem and DrawAfterEvent
      // still run.
      DefaultDraw = true;
      const TRect local(0, 0, paintRect.Width(), paintRect.Height());
      QObject* sender = Param ? Param->Sender : nullptr;
      if (Param && Param->OnBeginDraw) Param->OnBeginDraw(sender, this, &surface, local, DefaultDraw);
      DrawItem(picture, surface);
      if (DefaultDraw && Param && Param->OnEndDraw) Param->OnEndDraw(sender, this, &surface, local);
      DrawAfterEvent(picture, surface);
    }
    // The painter has gone out of scope by now, so the picture is finished when it is shared. A
    // null picture is stored too, and DrawBitmap then draws nothing.
    ItemPicture = picture;
  }
  DrawBitmap(*graphics, paintRect);
  NeedRedraw = false;
}

void TVEKDrawItem3::DrawBitmap(QPainter& graphics, const TRect& rect) {
  if (!ItemPicture.isNull()) graphics.drawImage(rect.Left, rect.Top, ItemPicture);
}

void TVEKDrawItem3::SetOwnerCursor(int number) const {
  if (!Param || !Param->Owner) return;
  QWidget* owner = static_cast<QWidget*>(Param->Owner);
  owner->setProperty("Cursor", number);
  SetWidgetCursor(owner, number);
}

int TVEKDrawItem3::OwnerCursor() const {
  if (!Param || !Param->Owner) return 0;
  return static_cast<QWidget*>(Param->Owner)->property("Cursor").toInt();
}

QImage CreateScreenPicture(QSize viewSize, qreal ratio) {
  // The size is in device pixels: 100 x 20 at ratio 1.5 gives 150 x 30. Setting the ratio lets
  // painters go on using view coordinates, and the fill is needed because a new QImage holds
  // undefined pixels.
  QImage picture(QSize(std::lround(viewSize.width() * ratio), std::lround(viewSize.height() * ratio)),
                 QImage::Format_ARGB32_Premultiplied);
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::transparent);
  return picture;
}

QSize ViewSize(const QImage& picture) { return picture.deviceIndependentSize().toSize(); }

void DrawEdgeRect(QPainter& canvas, TColor color, bool flat, const TRect& rect) {
  const QColor topLeft = ToQColor(flat ? color : clBtnHighlight);
  const QColor bottomRight = ToQColor(flat ? color : clBtnShadow);
  // The strips share out the corners: the top one takes the top right corner and the bottom one
  // the bottom left, so a raised frame shows highlight in the former and shadow in the latter.
  canvas.fillRect(TRect(rect.Left, rect.Top, rect.Right, rect.Top + 1).ToQRect(), topLeft);
  canvas.fillRect(TRect(rect.Left, rect.Top, rect.Left + 1, rect.Bottom - 1).ToQRect(), topLeft);
  canvas.fillRect(TRect(rect.Right - 1, rect.Top + 1, rect.Right, rect.Bottom).ToQRect(), bottomRight);
  canvas.fillRect(TRect(rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom).ToQRect(), bottomRight);
}
