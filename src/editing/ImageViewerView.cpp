// The view side of the image viewer frame: zoom, centre, scroll bars, the before view and the rulers.

#include "editing/AlignArranger.h"
#include "editing/ImageViewer.h"
#include "editing/Truncation.h"
#include "editing/ViewerScrollBar.h"
#include "editing/ViewerSplitter.h"
#include "externals/imaging/media/BeforePictureReader.h"
#include "platform/CursorTable.h"
#include "platform/skin/TspSkinPanel.h"
#include "platform/skin/TspSkinStdLabel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kMaxZoom = 5.0;
constexpr double kFitMargin = 15.0;
constexpr int kSplitterThickness = 2;

// Half of an integer, truncated towards zero.
int Half(int value) { return value / 2; }

int Range(const ViewerScrollBar* bar) { return bar->Max() - bar->Min(); }

// The fraction of the picture a bar's position stands for, pinned to the ends when the bar is at one.
double BarFraction(const ViewerScrollBar* bar) {
  const int free = bar->Max() - bar->Min() - bar->PageSize();
  double fraction = free > 0 ? double(bar->Position()) / free : 0.0;
  if (bar->Position() == 0) fraction = 0.0;
  if (bar->Position() + bar->PageSize() >= bar->Max()) fraction = 1.0;
  return fraction;
}

// The picture coordinate at a bar offset (a position, or a position plus part of the page).
double PictureCoordinate(int barOffset, int pictureExtent, const ViewerScrollBar* bar) {
  const int range = Range(bar);
  return range > 0 ? double(barOffset) * pictureExtent / range : 0.0;
}

double Clamped01(double value) {
  if (std::isnan(value) || value < 0) return 0.0;
  return value > 1 ? 1.0 : value;
}

}  // namespace

bool TImageViewer::IsBeforeViewShown() const { return !pnlImageView->isHidden(); }

void TImageViewer::SetViewProperty(const char* name, const QVariant& value) {
  if (FViewSettings) FViewSettings->SetProperty(QLatin1String(name), value);
}

void TImageViewer::RefreshEditor() { ieMainImage->SetAdditionalParam(QStringLiteral("refresh"), 0); }

bool TImageViewer::IsJoined(bool vertical) const {
  return IsBeforeViewShown() && FBeforeAfterLayout == (vertical ? 3 : 1);
}

int TImageViewer::ViewExtent(bool vertical) const {
  const QWidget* editor = ieMainImageControl;
  const QWidget* before = ivBeforeImage->Widget();
  if (!IsJoined(vertical)) return vertical ? editor->height() : editor->width();
  return vertical ? editor->height() + before->height() : editor->width() + before->width();
}

void TImageViewer::JoinOffsets(bool vertical, double& editor, double& before) const {
  editor = before = 0.0;
  const double zoom = FViewSettings ? FViewSettings->GetZoom() : FZoom;
  if (!IsJoined(vertical) || !(zoom > 0)) return;
  // The two views side by side make one view centred on the common centre: the editor's middle lies half the
  // before view's extent before it, the before view's middle half the editor's extent after it.
  const QWidget* editorWidget = ieMainImageControl;
  const QWidget* beforeWidget = ivBeforeImage->Widget();
  editor = -(vertical ? beforeWidget->height() : beforeWidget->width()) / 2.0 / ViewScale(zoom);
  before = (vertical ? editorWidget->height() : editorWidget->width()) / 2.0 / ViewScale(zoom);
}

bool TImageViewer::NeedsScrollingX() const { return FZoom > 0 && ViewExtent(false) < FImageWidth * ViewScale(FZoom); }

bool TImageViewer::NeedsScrollingY() const { return FZoom > 0 && ViewExtent(true) < FImageHeight * ViewScale(FZoom); }

// The zoom counts device pixels per picture pixel (100 % shows each picture pixel on one pixel of the screen); the
// views' extents are in view pixels, of which a scaled screen has fewer.
double TImageViewer::ViewScale(double zoom) const { return zoom / devicePixelRatioF(); }

// ---- zoom and centre ----

void TImageViewer::SetZoom(double zoom) {
  if (FViewSettings) {
    SetViewProperty("ZoomToWindowHalf", -1);
    FViewSettings->Refresh();
  }
  FZoom = zoom;
  UpdateScrollBars();
  UpdateCursor();
}

void TImageViewer::ZoomIn() {
  if (!FViewSettings) return;
  SetViewProperty("ZoomToWindowHalf", -1);
  FViewSettings->Refresh();
  if (FZoom < 0) SetZoom(1.0);
  else if (FZoom + 1 <= kMaxZoom) SetZoom(FZoom + 1);
}

void TImageViewer::ZoomOut() {
  if (!FViewSettings) return;
  SetViewProperty("ZoomToWindowHalf", -1);
  if (FZoom < 0) return;
  SetZoom(FZoom <= 1 ? -1.0 : FZoom - 1);
}

void TImageViewer::SetCenterX(double center) {
  FCenterX = Clamped01(center);
  UpdateScrollBars();
}

void TImageViewer::SetCenterY(double center) {
  FCenterY = Clamped01(center);
  UpdateScrollBars();
}

void TImageViewer::UpdateCursor() {
  SetEditorCursor(NeedsScrollingX() || NeedsScrollingY() ? crHand : int(crDefault));
}

// ---- scroll bars ----

void TImageViewer::UpdateScrollBars() {
  if (FViewSettings) ReadImageSize();
  if (!FImageLoaded) {
    sbXScroll->hide();
    sbYScroll->hide();
    return;
  }
  const bool frameWide = IsBeforeViewShown();
  ViewerScrollBar* barX = frameWide ? sbXBoth : sbXScroll;
  ViewerScrollBar* barY = frameWide ? sbYBoth : sbYScroll;
  (frameWide ? sbXScroll : sbXBoth)->hide();
  (frameWide ? sbYScroll : sbYBoth)->hide();

  if (FZoom > 0) {
    // A bar that shows takes room from the control, which may make the other direction need a bar too.
    if (NeedsScrollingX()) {
      barX->show();
    } else {
      barX->hide();
      barX->SetPageSize(0);
    }
    if (NeedsScrollingY()) {
      barY->show();
      if (NeedsScrollingX()) barX->show();
    } else {
      barY->hide();
      barY->SetPageSize(0);
    }
    if (NeedsScrollingX()) UpdateScrollBar(false, ViewExtent(false));
    if (NeedsScrollingY()) UpdateScrollBar(true, ViewExtent(true));
  } else {
    barX->hide();
    barY->hide();
    barX->SetPageSize(0);
    barY->SetPageSize(0);
  }
  ApplyZoom();
}

void TImageViewer::UpdateScrollBar(bool vertical, int extent) {
  ViewerScrollBar* own = vertical ? sbYScroll : sbXScroll;
  ViewerScrollBar* frameWide = vertical ? sbYBoth : sbXBoth;
  bool& react = vertical ? FReactToYBar : FReactToXBar;
  const double pictureExtent = (vertical ? FImageHeight : FImageWidth) * ViewScale(FZoom);
  const double center = vertical ? FCenterY : FCenterX;
  const int max = own->Max();

  int page = extent > 0 && pictureExtent > 0 ? TruncToInt(max / (pictureExtent / extent)) : 0;
  if (page % 2 != 0) page -= 1;
  const int position = TruncToInt((max - own->Min() - page) * center);

  // The frame moves the bars itself now: their change handlers must not take it for the user. The flag comes
  // back on every way out, so the user's next move counts.
  react = false;
  own->SetPageSize(page);
  if (page + position < max) {
    own->SetPosition(position);
  } else if (own->Position() == max - page) {
    own->SetPageSize(page);
    react = true;
    return;
  } else {
    own->SetPageSize(1);
    own->SetPosition(max - page);
  }
  own->SetPageSize(page);
  frameWide->SetPageSize(1);
  frameWide->SetPosition(own->Position());
  frameWide->SetPageSize(own->PageSize());
  react = true;
}

void TImageViewer::sbXScrollChange(QObject*) { ScrollBarMoved(sbXScroll, false, false); }
void TImageViewer::sbYScrollChange(QObject*) { ScrollBarMoved(sbYScroll, true, false); }
void TImageViewer::sbXBothChange(QObject*) { ScrollBarMoved(sbXBoth, false, true); }
void TImageViewer::sbYBothChange(QObject*) { ScrollBarMoved(sbYBoth, true, true); }

void TImageViewer::ScrollBarMoved(ViewerScrollBar* bar, bool vertical, bool frameWide) {
  if (!(vertical ? FReactToYBar : FReactToXBar)) return;
  double& center = vertical ? FCenterY : FCenterX;
  const int pictureExtent = vertical ? FImageHeight : FImageWidth;
  const char* centerName = vertical ? "CenterY" : "CenterX";
  const int middle = bar->Position() + Half(bar->PageSize());

  if (!frameWide) {
    // While the before view shows, the frame-wide bars serve; the own bars only keep their positions.
    if (!IsBeforeViewShown()) {
      center = BarFraction(bar);
      if (FViewSettings) {
        SetViewProperty(centerName, PictureCoordinate(middle, pictureExtent, bar));
        RefreshEditor();
      }
    }
    if (!vertical || !IsBeforeViewShown()) FireEvent(OnScroll, this);
    return;
  }

  center = BarFraction(bar);
  // In the joined layouts the two views show one continuous picture: the editor ends where the before view starts.
  double editorOffset = 0, beforeOffset = 0;
  JoinOffsets(vertical, editorOffset, beforeOffset);
  const double common = PictureCoordinate(middle, pictureExtent, bar);
  const double editorCenter = common + editorOffset;
  const double beforeCenter = common + beforeOffset;
  if (FViewSettings) {
    SetViewProperty(centerName, editorCenter);
    RefreshEditor();
  }
  ivBeforeImage->SetProperty(vertical ? IBeforeImageView::viewCenterY : IBeforeImageView::viewCenterX, beforeCenter);
  FireEvent(OnScroll, this);
}

// ---- applying the view ----

void TImageViewer::ApplyZoom() {
  if (!FViewSettings || FFileName.isEmpty() || !FImageLoaded) return;
  IBeforeImageView* before = ivBeforeImage;
  const bool beforeShown = IsBeforeViewShown();
  before->SetProperty(IBeforeImageView::AutoRefresh, false);
  if (FZoom >= 0) {
    FViewSettings->SetZoomToWindow(false);
    FViewSettings->SetZoom(FZoom);
    if (beforeShown) before->SetProperty(IBeforeImageView::viewZoom, FZoom);
    const int w = FImageWidth, h = FImageHeight;
    const double cx = ViewExtent(false) >= w * ViewScale(FZoom)
                          ? w / 2.0
                          : PictureCoordinate(sbXScroll->Position() + Half(sbXScroll->PageSize()), w, sbXScroll);
    const double cy = ViewExtent(true) >= h * ViewScale(FZoom)
                          ? h / 2.0
                          : PictureCoordinate(sbYScroll->Position() + Half(sbYScroll->PageSize()), h, sbYScroll);
    double editorX = 0, beforeX = 0, editorY = 0, beforeY = 0;
    JoinOffsets(false, editorX, beforeX);
    JoinOffsets(true, editorY, beforeY);
    SetViewProperty("CenterX", cx + editorX);
    SetViewProperty("CenterY", cy + editorY);
    before->SetProperty(IBeforeImageView::viewCenterX, cx + beforeX);
    before->SetProperty(IBeforeImageView::viewCenterY, cy + beforeY);
  } else {
    FViewSettings->SetZoomToWindow(true);
    if (beforeShown) FitBeforeView(FBeforeAfterLayout);
  }
  RefreshEditor();
  before->SetProperty(IBeforeImageView::AutoRefresh, true);
  before->Refresh();
}

void TImageViewer::FrameResize(QObject*) {
  if (FFileName.isEmpty()) return;
  // The before panel gets its new size first: placing the views fits the before view into the size it has then.
  const bool beforeShown = IsBeforeViewShown();
  if (beforeShown && FBeforeAfterLayout >= 0 && FBeforeAfterLayout <= 3) DockBeforePanel(FBeforeAfterLayout);
  UpdateScrollBars();
  UpdateCursor();
  if (beforeShown) ivBeforeImage->Refresh();
}

// ---- before view ----

void TImageViewer::ShareViewPanel() {
  const bool sideBySide = FBeforeAfterLayout == 0 || FBeforeAfterLayout == 1;
  // The two views are equally large, whatever bars the frame shows: they then line up to the pixel, and a
  // joined layout meets at the seam without a step. The line between them takes an odd pixel.
  const QRect rect = pnlView->contentsRect();
  const int room = sideBySide ? rect.width() : rect.height();
  const int extent = std::max(0, Half(room - kSplitterThickness));
  const int line = std::max(kSplitterThickness, room - 2 * extent);
  if (sideBySide) {
    splAB->setFixedWidth(line);
    pnlImageView->resize(extent, pnlImageView->height());
  } else {
    splAB->setFixedHeight(line);
    pnlImageView->resize(pnlImageView->width(), extent);
  }
}

void TImageViewer::DockBeforePanel(int layout) {
  AlignArranger* arranger = AlignArranger::Of(pnlView);
  const bool sideBySide = layout == 0 || layout == 1;
  splAB->SetSkinDataName(QLatin1String(sideBySide ? "vsplitter" : "hsplitter"));
  if (sideBySide) {
    splAB->setMinimumHeight(0);
    splAB->setMaximumHeight(QWIDGETSIZE_MAX);
  } else {
    splAB->setMinimumWidth(0);
    splAB->setMaximumWidth(QWIDGETSIZE_MAX);
  }
  ShareViewPanel();
  const TAlign side = sideBySide ? TAlign::alRight : TAlign::alBottom;
  arranger->SetAlign(pnlImageView, side);
  arranger->SetAlign(splAB, side);
}

void TImageViewer::FitBeforeView(int layout) {
  IBeforeImageView* before = ivBeforeImage;
  before->ShrinkToFit();
  if ((layout != 1 && layout != 3) || !FViewSettings) return;
  SetViewProperty("ZoomToWindowHalf", layout == 1 ? 0 : 2);
  FViewSettings->Refresh();
  // The editor fitted the picture to both views together; the before view shows the rest at the same scale.
  const double zoom = FViewSettings->GetZoom();
  if (!(zoom > 0)) return;
  before->SetProperty(IBeforeImageView::viewZoom, zoom);
  const QWidget* view = before->Widget();
  const double scale = ViewScale(zoom);
  if (layout == 1) before->SetProperty(IBeforeImageView::viewCenterX, FImageWidth / 2.0 + view->width() / 2.0 / scale);
  else before->SetProperty(IBeforeImageView::viewCenterY, FImageHeight / 2.0 + view->height() / 2.0 / scale);
}

int TImageViewer::BeforePreviewSide() const {
  // The most any layout shows of the picture at fit: fitted into the whole view area, either way round (the file
  // keeps its own orientation while the edit may be turned).
  const QSizeF room = QSizeF(pnlView->contentsRect().size()) * pnlView->devicePixelRatioF();
  const double w = FImageWidth, h = FImageHeight;
  if (!(w > 0 && h > 0)) return int(std::ceil(std::max(room.width(), room.height())));
  const double fit =
      std::max(std::min(room.width() / w, room.height() / h), std::min(room.width() / h, room.height() / w));
  return int(std::ceil(std::max(w, h) * std::min(1.0, fit)));
}

void TImageViewer::SetBeforeAfterView(bool show, int layout) {
  for (QWidget* part : {static_cast<QWidget*>(pnlImageView), static_cast<QWidget*>(splAB),
                        static_cast<QWidget*>(lbAfter), static_cast<QWidget*>(lbBefore)})
    part->setVisible(show);
  FBeforeAfterLayout = qint8(layout);
  if (!show) {
    SetViewProperty("ZoomToFitOffsetPX", kFitMargin);
    SetViewProperty("ZoomToFitOffsetPY", kFitMargin);
    UpdateScrollBars();
    return;
  }
  SetViewProperty("ZoomToFitOffsetPX", 0.0);
  SetViewProperty("ZoomToFitOffsetPY", 0.0);
  SetZoom(-1.0);
  if (layout == 0 || layout == 1) {
    lbAfter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AlignArranger::Of(pnlImageView)->SetAlign(lbBefore, TAlign::alTop);
    DockBeforePanel(layout);
  } else if (layout == 2 || layout == 3) {
    lbAfter->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    AlignArranger::Of(pnlImageView)->SetAlign(lbBefore, TAlign::alBottom);
    DockBeforePanel(layout);
  }
  LoadBeforeImage(layout);
}

bool TImageViewer::LoadBeforeImage(int layout) {
  IVEKMediaDataPtr picture;
  // The file shows what the edit started from only while the edit is neither turned nor cropped: compared with a
  // turned edit, a joined layout would join halves of two differently shaped pictures.
  if (FBeforeFromEditor || ieMainImage->GetAdditionalParam(QStringLiteral("GeometryChanged")).toBool()) {
    const QVariant value = ieMainImage->GetAdditionalParam(QStringLiteral("ImageWithoutEffects"));
    if (value.metaType() == QMetaType::fromType<MediaFramePtr>()) picture = value.value<MediaFramePtr>();
    else if (value.metaType() == QMetaType::fromType<IVEKMediaDataPtr>()) picture = value.value<IVEKMediaDataPtr>();
  } else {
    if (auto* reader = dynamic_cast<BeforePictureReader*>(ifBeforeImage.get()))
      reader->SetPreviewSide(BeforePreviewSide());
    if (!ifBeforeImage->LoadImage2(FFileName, picture)) return false;
  }
  if (picture) {
    ivBeforeImage->SetMediaData(picture);
    FitBeforeView(layout);
  }
  return true;
}

// ---- rulers and batched updates ----

void TImageViewer::ShowRulers(bool show) {
  if (!FViewSettings) return;
  if (show) {
    sbXScroll->hide();
    sbYScroll->hide();
  } else {
    UpdateScrollBars();
  }
  SetViewProperty("EnableRullerUp", show);
  SetViewProperty("EnableRullerDown", false);
  SetViewProperty("EnableRullerLeft", show);
  SetViewProperty("EnableRullerRight", false);
  SetRulersType(1);
}

void TImageViewer::SetRulersType(int type) {
  if (!FViewSettings) return;
  SetViewProperty("RullersType", type);
  FViewSettings->Refresh();
}

void TImageViewer::BeginUpdate() {
  if (!FViewSettings) return;
  SetViewProperty("BeginUpdate", 1);
}

void TImageViewer::EndUpdate() {
  if (!FViewSettings) return;
  SetViewProperty("EndUpdate", 1);
  FViewSettings->Refresh();
  RefreshEditor();
}
