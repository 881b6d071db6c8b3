/*
 * Shows a shrunken picture with a movable outline over it. A picture enters through SetThumbnail
 * or SetThumbnailImage, is fitted to the parent and kept as a clean thumbnail, and DrawViewRect
 * paints the outline on a copy that goes into the label. The outline is held in thumbnail pixels,
 * while callers set and read it as fractions of the picture. Mouse events on the label arrive
 * through eventFilter and shift the outline, after which OnViewRectChange is called. A new parent
 * size or screen scale runs the whole fitting again from the kept picture.
 */
#include "editing/Navigator.h"

#include "controls/TSkinData.h"
#include "platform/i18n/TsiLang.h"
#include "platform/skin/TspSkinFrame.h"
#include "platform/skin/TspSkinPanel.h"
#include "shell/TLanguageData.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

TspSkinData* GlobalSkin() { return SkinData ? SkinData->GlobalSkinData : nullptr; }

// Light grey and white squares of two pixels, under pictures with transparency.
QBrush SmallCheckerBoard() {
  QImage tile(4, 4, QImage::Format_RGB32);
  // Halving the coordinates makes blocks of two pixels: (0,0) gives 0 and is grey, (2,0) gives 1
  // and is white, (2,2) gives 2 and is grey again.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) tile.setPixel(x, y, ((x / 2 + y / 2) % 2) ? qRgb(255, 255, 255) : qRgb(192, 192, 192));
  return QBrush(tile);
}

}  // namespace

TNavigator::TNavigator(QWidget* owner)
    : QFrame(owner),
      pnlNavImage(new TspSkinPanel(this)),
      imNavigator(new QLabel(pnlNavImage)),
      sfNavigatorFrame(new TspSkinFrame(this)),
      siLang1(new TsiLang(QStringLiteral("TNavigator"), {}, LanguageData ? LanguageData->LangDispatcher : nullptr,
                          this)) {
  setObjectName(QStringLiteral("Navigator"));
  setFocusPolicy(Qt::ClickFocus);
  resize(407, 243);
  sfNavigatorFrame->SetSkinData(GlobalSkin());
  pnlNavImage->setObjectName(QStringLiteral("pnlNavImage"));
  pnlNavImage->SetSkinDataName(QStringLiteral("navPanel"));
  pnlNavImage->SetSkinData(GlobalSkin());
  imNavigator->setObjectName(QStringLiteral("imNavigator"));
  imNavigator->setAlignment(Qt::AlignCenter);
  // The label covers the panel and gets the mouse events, so they are caught here and their
  // positions are in label coordinates.
  imNavigator->installEventFilter(this);
  auto* panelLayout = new QVBoxLayout(pnlNavImage);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->addWidget(imNavigator);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pnlNavImage);
  if (owner) owner->installEventFilter(this);
  // Stays hidden until SetThumbnailImage gets a usable picture and shows it.
  hide();
}

QSize TNavigator::FitThumbnail(QSize picture, QSize parent) {
  int w = picture.width(), h = picture.height();
  if (w <= 0 || h <= 0) return {0, 0};
  const double aspect = double(w) / h;
  const int aw = parent.width() - kParentMargin, ah = parent.height() - kParentMargin;
  // With both sides too large, the width is fitted first and the height checked after. For
  // 1000x2000 in a parent of 415x315 the room is 400x300: width 400 would need height 800, so the
  // height becomes 300 and the width 150.
  if (w > aw && h > ah) {
    w = aw;
    h = int(aw / aspect);
    if (h > ah) {
      h = ah;
      w = int(ah * aspect);
    }
  } else if (w > aw) {
    w = aw;
    h = int(aw / aspect);
  } else if (h > ah) {
    h = ah;
    w = int(ah * aspect);
  }
  // A parent smaller than the margin gives negative room, which ends as 0 here.
  return {std::max(w, 0), std::max(h, 0)};
}

void TNavigator::SetThumbnail(const IVEKMediaDataPtr& media) {
  QImage picture;
  // A failed conversion may not leave a half-filled picture behind; null makes SetThumbnailImage
  // clear and hide the frame.
  if (media && !MediaDataToGdiplusBitmap(media, picture)) picture = QImage();
  SetThumbnailImage(picture);
}

void TNavigator::SetThumbnailImage(const QImage& picture) {
  // A picture of no size cannot be fitted (its aspect is undefined): treated like a failed conversion.
  if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) {
    FPicture = QImage();
    FThumbnail = QImage();
    hide();
    return;
  }
  FPicture = picture;
  show();
  const QSize parent = parentWidget() ? parentWidget()->size() : size();
  const QSize fitted = FitThumbnail(picture.size(), parent);
  FThumbnailWidth = fitted.width();
  FThumbnailHeight = fitted.height();
  // Made at the screen's own pixels: a thumbnail of the frame's size would be enlarged, and blurred, on a scaled
  // screen. Its painter still measures in the frame's pixels.
  const QSize frame(std::max(FThumbnailWidth, 1), std::max(FThumbnailHeight, 1));
  const qreal ratio = devicePixelRatioF();
  // For a 400x200 frame at a ratio of 1.5 the image has 600x300 pixels. The size was raised to at
  // least 1x1 because a painter cannot work on an empty image.
  FThumbnail = QImage((QSizeF(frame) * ratio).toSize(), QImage::Format_ARGB32);
  FThumbnail.setDevicePixelRatio(ratio);
  QPainter painter(&FThumbnail);
  // Painted before the picture, so the squares show through wherever it is transparent.
  painter.fillRect(QRect(QPoint(), frame), SmallCheckerBoard());
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRect(QPoint(), frame), picture);
  painter.end();
  const int frameWidth = FThumbnailWidth + kFrameExtra, frameHeight = FThumbnailHeight + kFrameExtra;
  // Centred in the parent: a 400x200 thumbnail makes a 409x209 frame, placed at (3, 53) in a
  // parent of 415x315.
  setGeometry(parent.width() / 2 - frameWidth / 2, parent.height() / 2 - frameHeight / 2, frameWidth, frameHeight);
  DrawViewRect();
}

// Takes fractions of the picture: with a thumbnail 400 wide, 0.25 and 0.75 become 100 and 300. The
// thumbnail size must be known first, as a size of zero turns every edge into 0.
void TNavigator::SetViewRect(double left, double right, double top, double bottom) {
  FRectLeft = FThumbnailWidth * left;
  FRectRight = FThumbnailWidth * right;
  FRectTop = FThumbnailHeight * top;
  FRectBottom = FThumbnailHeight * bottom;
  DrawViewRect();
}

void TNavigator::GetViewRect(double& left, double& right, double& top, double& bottom) const {
  // Without a thumbnail size the divisions below would be by zero.
  if (FThumbnailWidth == 0 || FThumbnailHeight == 0) {
    left = right = top = bottom = 0;
    return;
  }
  left = FRectLeft / FThumbnailWidth;
  right = FRectRight / FThumbnailWidth;
  top = FRectTop / FThumbnailHeight;
  bottom = FRectBottom / FThumbnailHeight;
}

void TNavigator::DrawViewRect() {
  if (FThumbnail.isNull()) return;
  // Drawn on a fresh copy, so outlines of earlier positions do not pile up in the thumbnail.
  FShown = FThumbnail.copy();
  // Size taken before the clamping, which moves the rectangle back inside without resizing it: at
  // a width of 400, -20 to 80 becomes 0 to 100, and 350 to 450 becomes 300 to 400. The fields
  // themselves change, so GetViewRect then returns the corrected position.
  const double rw = FRectRight - FRectLeft, rh = FRectBottom - FRectTop;
  if (FRectLeft < 0) FRectLeft = 0, FRectRight = rw;
  if (FRectRight > FThumbnailWidth) FRectRight = FThumbnailWidth, FRectLeft = FThumbnailWidth - rw;
  if (FRectTop < 0) FRectTop = 0, FRectBottom = rh;
  if (FRectBottom > FThumbnailHeight) FRectBottom = FThumbnailHeight, FRectTop = FThumbnailHeight - rh;
  // A rectangle as large as the thumbnail marks nothing, so no outline is drawn.
  if (FThumbnailWidth != rw || FThumbnailHeight != rh) {
    QPainter painter(&FShown);
    // The outline covers the first and the last column and row of pixels inside; filled, not stroked, so that it
    // stays on those pixels on a scaled screen, where a stroke is centred on the pixels' edge.
    const auto frame = [&painter](int l, int t, int r, int b, QColor colour) {
      // QRect built from two points includes both, hence the -1: edges 10 and 20 cover pixels 10
      // to 19.
      const QRect box(QPoint(l, t), QPoint(r - 1, b - 1));
      if (box.isEmpty()) return;
      painter.fillRect(QRect(box.left(), box.top(), box.width(), 1), colour);
      painter.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), colour);
      painter.fillRect(QRect(box.left(), box.top(), 1, box.height()), colour);
      painter.fillRect(QRect(box.right(), box.top(), 1, box.height()), colour);
    };
    frame(int(FRectLeft), int(FRectTop), int(FRectRight), int(FRectBottom), Qt::black);
    // White one pixel inside the black, so the outline stands out on light and dark pictures
    // alike.
    frame(int(FRectLeft + 1), int(FRectTop + 1), int(FRectRight - 1), int(FRectBottom - 1), Qt::white);
  }
  imNavigator->setPixmap(QPixmap::fromImage(FShown));
  update();
}

void TNavigator::PressAt(QPoint point) {
  if (!FDragEnabled) return;
  // The label centres the thumbnail, so its offset is added to reach label coordinates: with a
  // label 409 wide, a thumbnail 400 wide and a left edge at 100, x1 is 104.
  const int x1 = int(imNavigator->width() / 2.0 + FRectLeft - FThumbnailWidth / 2.0);
  const int x2 = int(imNavigator->width() / 2.0 + FRectRight - FThumbnailWidth / 2.0);
  const int y1 = int(imNavigator->height() / 2.0 + FRectTop - FThumbnailHeight / 2.0);
  const int y2 = int(imNavigator->height() / 2.0 + FRectBottom - FThumbnailHeight / 2.0);
  const bool inside = x1 <= point.x() && point.x() <= x2 && y1 <= point.y() && point.y() <= y2;
  // A drag needs room to move in at least one direction; a rectangle covering the whole thumbnail
  // cannot be picked up.
  if (inside && (x2 - x1 < FThumbnailWidth || y2 - y1 < FThumbnailHeight)) {
    FDragging = true;
    FLastX = point.x();
    FLastY = point.y();
  }
}

void TNavigator::MoveTo(QPoint point) {
  if (!FDragging) return;
  // Last position minus the new one, then subtracted: from 50 to 60 dx is -10 and the edges grow
  // by 10, following the mouse.
  const int dx = FLastX - point.x(), dy = FLastY - point.y();
  FRectLeft -= dx;
  FRectRight -= dx;
  FRectTop -= dy;
  FRectBottom -= dy;
  if (dx != 0 || dy != 0) {
    // Must come before the callback, so that an owner calling GetViewRect gets the clamped
    // rectangle.
    DrawViewRect();
    if (OnViewRectChange) OnViewRectChange(this);
  }
  FLastX = point.x();
  FLastY = point.y();
}

// The same picture fitted to the parent's new size, the rectangle over the same part of it.
void TNavigator::RefitToParent() {
  if (FPicture.isNull()) return;
  double left = 0, right = 0, top = 0, bottom = 0;
  // Read as fractions before SetThumbnailImage changes the thumbnail size they are measured
  // against, and put back afterwards at the new size.
  GetViewRect(left, right, top, bottom);
  const QImage picture = FPicture;
  SetThumbnailImage(picture);
  SetViewRect(left, right, top, bottom);
}

bool TNavigator::event(QEvent* event) {
  const bool done = QFrame::event(event);
  // A screen of another scale: the thumbnail is made again at its pixels rather than stretched.
  if (event->type() == QEvent::ScreenChangeInternal) RefitToParent();
  return done;
}

bool TNavigator::eventFilter(QObject* watched, QEvent* event) {
  // The parent's event is only observed here and still goes on to the base class.
  if (watched == parentWidget() && event->type() == QEvent::Resize) RefitToParent();
  if (watched != imNavigator) return QFrame::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      PressAt(static_cast<QMouseEvent*>(event)->position().toPoint());
      setFocus(Qt::MouseFocusReason);
      return true;
    case QEvent::MouseMove:
      MoveTo(static_cast<QMouseEvent*>(event)->position().toPoint());
      return true;
    case QEvent::MouseButtonRelease:
      FDragging = false;
      return true;
    default:
      return QFrame::eventFilter(watched, event);
  }
}
