/*
 * Drives the side panels around the image editor: the navigators for browse and edit mode, the
 * histogram whose sections can be dragged, and the thumbnail of the edited picture. The panels are
 * built first and wired second, since wiring skips a panel that does not exist yet. From then on a
 * changed preview redraws the histogram, hands a new picture to the navigator in view and
 * refreshes the picture's thumbnail, while a scroll moves just the view rectangle. Control also
 * runs the other way: moving a navigator's rectangle recentres the editor, and dragging a
 * histogram section moves an adjustment slider. The current mode and the roll state of the
 * rollouts decide how much of this work is done at once and how much is put off.
 */
#include "mainwindow/TViewEditForm.h"

#include "controls/jix/TJIXRollout.h"
#include "controls/jix/TJIXSimpleDiagram.h"
#include "editing/HistogrammFrame.h"
#include "editing/KandraUtils.h"
#include "editing/ImageViewer.h"
#include "editing/Navigator.h"
#include "editing/ViewerScrollBar.h"
#include "itemviews/OxbGraphicContainer.h"
#include "itemviews/OxbSelectedItems.h"
#include "itemviews/layouts/OxbPhotoFileCollection.h"
#include "itemviews/layouts/OxbPhotoFileItem.h"
#include "mainwindow/HistogramSections.h"
#include "mainwindow/NavigatorGeometry.h"
#include "platform/Color.h"
#include "platform/skin/TspSkinButton.h"
#include "platform/skin/TspSkinNumericEdit.h"
#include "platform/skin/TspSkinPanel.h"
#include "platform/skin/TspSkinSlider.h"

#include <QDir>
#include <QFileInfo>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr int kHistogramCollapsedHeight = 100;
constexpr int kHistogramExpandedHeight = 180;
constexpr int kNavigatorRoomHeight = 170;

// A missing scroll bar gives a default Bar, so callers can pass the editor's bars without testing
// them.
NavigatorGeometry::Bar BarOf(const ViewerScrollBar* bar) {
  if (!bar) return {};
  return {bar->Min(), bar->Max(), bar->PageSize()};
}

// The rollout must have either no layout or a vertical one: Qt does not install a second layout on
// a widget that already has one.
QVBoxLayout* ColumnOf(QWidget* rollout) {
  auto* column = qobject_cast<QVBoxLayout*>(rollout->layout());
  return column ? column : new QVBoxLayout(rollout);
}

}  // namespace

// A navigator fits its preview to its parent and places itself in it: each gets a room of its own in its rollout,
// so that the preview fits the part of the rollout it is given, not the whole rollout with its caption and strip.
void TViewEditForm::BuildNavigatorAndHistogram() {
  const auto navigatorIn = [](QWidget* rollout, const char* roomName, const char* name) {
    auto* room = new QWidget(rollout);
    room->setObjectName(QLatin1String(roomName));
    room->setMinimumHeight(kNavigatorRoomHeight);
    auto* navigator = new TNavigator(room);
    navigator->setObjectName(QLatin1String(name));
    ColumnOf(rollout)->insertWidget(0, room, 1);  // at the top, above the browse rollout's zoom strip
    return navigator;
  };
  // Without its rollout a navigator is not created here, which is why the loops over both
  // navigators test each pointer.
  if (roNavigator) frameNavigator = navigatorIn(roNavigator, "pnlNavigatorRoom", "frameNavigator");
  if (roBrowseNavigator)
    frameBrowseNavigator = navigatorIn(roBrowseNavigator, "pnlBrowseNavigatorRoom", "frameBrowseNavigator");
  if (roHistogramm) {
    frameHistogramm = new THistogramm(roHistogramm);
    frameHistogramm->setObjectName(QStringLiteral("frameHistogramm"));
    ColumnOf(roHistogramm)->addWidget(frameHistogramm);
    roHistogramm->setFixedHeight(kHistogramCollapsedHeight);
  }
}

// Must run after BuildNavigatorAndHistogram: a frame that is still null here is passed over
// silently and its events would stay unconnected.
void TViewEditForm::WirePanelHandlers() {
  for (TNavigator* navigator : {frameNavigator, frameBrowseNavigator})
    if (navigator) navigator->OnViewRectChange = [this](QObject* sender) { frameNavigatorViewRectChange(sender); };
  if (frameImageViewer && frameImageViewer->ieMainImage)
    connect(frameImageViewer->ieMainImage, &IImageEditor::OnChangePreview, this,
            [this] { frameImageViewerieMainImageChangePreview(nullptr); });
  if (roNavigator) roNavigator->OnChangeRollState = [this](QObject* sender) { roNavigatorChangeRollState(sender); };
  if (roBrowseNavigator)
    roBrowseNavigator->OnChangeRollState = [this](QObject* sender) { roBrowseNavigatorChangeRollState(sender); };
  if (frameHistogramm) {
    frameHistogramm->pnlHistogramm->OnClick = [this](QObject* sender) { frameHistogrammpnlHistogrammClick(sender); };
    frameHistogramm->sbHide->OnClick = [this](QObject* sender) { frameHistogrammsbHideClick(sender); };
    TJIXSimpleDiagram* diagram = frameHistogramm->sdHistogramm;
    diagram->OnMouseDown = [this](QObject* sender, TMouseButton, TShiftState, int x, int y) {
      frameHistogrammsdHistogrammMouseDown(sender, x, y);
    };
    diagram->OnMouseMove = [this](QObject* sender, TShiftState, int x, int y) {
      frameHistogrammsdHistogrammMouseMove(sender, x, y);
    };
    diagram->OnMouseUp = [this](QObject* sender, TMouseButton, TShiftState, int x, int y) {
      frameHistogrammsdHistogrammMouseUp(sender, x, y);
    };
  }
}

// ---- Navigator ----

void TViewEditForm::UpdateNavigator(bool withThumbnail) {
  // A rolled-up navigator costs no thumbnail. Nothing is noted for later, so the roll state
  // handlers ask for a full update when the rollout opens again.
  if (FMode == 1 && roNavigator && roNavigator->RollState()) return;
  if (FMode == 0 && roBrowseNavigator && roBrowseNavigator->RollState()) return;
  if (!frameImageViewer) return;
  if (withThumbnail) {
    FNavigatorPicture = frameImageViewer->GetThumbnail();
    // Both navigators count as behind until they have been given the new picture. The one in view
    // gets it now and leaves the list; the other waits for CatchUpShownNavigator when the mode
    // changes. In print mode none is in view, so both wait.
    FNavigatorsBehind = {frameNavigator, frameBrowseNavigator};
    if (TNavigator* shown = ShownNavigator()) {
      shown->SetThumbnail(FNavigatorPicture);
      FNavigatorsBehind.removeAll(shown);
    }
    // Without a picture the shown navigator has just been handed the null one, and there is no
    // view rectangle to work out.
    if (!FNavigatorPicture) return;
    SetEditedThumbnail(FNavigatorPicture);
  }
  const NavigatorGeometry::Span x =
      NavigatorGeometry::ViewSpan(BarOf(frameImageViewer->sbXScroll), frameImageViewer->GetCenterX());
  const NavigatorGeometry::Span y =
      NavigatorGeometry::ViewSpan(BarOf(frameImageViewer->sbYScroll), frameImageViewer->GetCenterY());
  // The rectangle goes to both navigators, even one whose picture is still behind.
  for (TNavigator* navigator : {frameNavigator, frameBrowseNavigator})
    if (navigator) navigator->SetViewRect(x.low, x.high, y.low, y.high);
}

TNavigator* TViewEditForm::ShownNavigator() const {
  return FMode == 0 ? frameBrowseNavigator : FMode == 1 ? frameNavigator : nullptr;
}

// SetMode calls this last, once FMode names the new mode. The stored picture is reused instead of
// asking the editor for another thumbnail, and passing false to UpdateNavigator keeps it from
// refilling the list of those behind.
void TViewEditForm::CatchUpShownNavigator() {
  TNavigator* shown = ShownNavigator();
  if (!shown || !FNavigatorsBehind.contains(shown)) return;
  FNavigatorsBehind.removeAll(shown);
  shown->SetThumbnail(FNavigatorPicture);
  if (FNavigatorPicture) UpdateNavigator(false);
}

// The reverse of UpdateNavigator: the edges of the rectangle are turned back into a centre for
// each scroll bar's range.
void TViewEditForm::frameNavigatorViewRectChange(QObject* Sender) {
  auto* navigator = qobject_cast<TNavigator*>(Sender);
  if (!navigator || !frameImageViewer) return;
  double left = 0, right = 0, top = 0, bottom = 0;
  navigator->GetViewRect(left, right, top, bottom);
  frameImageViewer->SetCenterX(NavigatorGeometry::CentreOfSpan(BarOf(frameImageViewer->sbXScroll), {left, right}));
  frameImageViewer->SetCenterY(NavigatorGeometry::CentreOfSpan(BarOf(frameImageViewer->sbYScroll), {top, bottom}));
}

void TViewEditForm::frameImageViewerScroll(QObject*) { UpdateNavigator(false); }

void TViewEditForm::frameImageViewerieMainImageChangePreview(QObject*) {
  // A camera file whose sensor data cannot be read shows its own preview first, and the editor drops it when the
  // whole decode fails. Told after the editor's call has returned: it may be a save waiting for the whole picture.
  if (frameImageViewer && frameImageViewer->TakeLostPicture())
    QMetaObject::invokeMethod(this, [this] { ReportLostPicture(); }, Qt::QueuedConnection);
  UpdateHistogram();
  UpdateNavigator(true);
}

void TViewEditForm::roNavigatorChangeRollState(QObject*) {
  if (roNavigator && !roNavigator->RollState()) UpdateNavigator(true);
}

void TViewEditForm::roBrowseNavigatorChangeRollState(QObject*) {
  if (roBrowseNavigator && !roBrowseNavigator->RollState()) UpdateNavigator(true);
}

// ---- Histogram ----

void TViewEditForm::UpdateHistogram() {
  if (!frameHistogramm || !frameImageViewer) return;
  // Cleared before the editor is asked, so that when it has no histogram to give, the repaint
  // shows an empty diagram and not the previous picture's curves.
  frameHistogramm->ClearSeries();
  if (!frameImageViewer->UpdateHistogramm()) {
    frameHistogramm->sdHistogramm->update();
    return;
  }
  const int bins = HistogramSections::Bins(frameImageViewer->GetHistogrammSize());
  const QVector<qint32>& red = frameImageViewer->GetHistogrammRed();
  const QVector<qint32>& green = frameImageViewer->GetHistogrammGreen();
  const QVector<qint32>& blue = frameImageViewer->GetHistogrammBlue();
  const QVector<qint32>& gray = frameImageViewer->GetHistogrammGray();
  // One maximum is taken over all four channels, so their curves share a scale and can be compared
  // by height.
  frameHistogramm->SetMaxValue(long(HistogramSections::MaxValue(red, green, blue, gray, bins)));
  // The entries refer to the editor's own vectors and copy nothing. Green is added first and fully
  // opaque; the others follow at 180 of 255, about 70 percent.
  const struct {
    const QVector<qint32>& bins;
    TColor color;
    unsigned char opacity;
  } series[] = {
      {green, RGB(158, 187, 75), 255},
      {red, RGB(255, 66, 0), 180},
      {blue, RGB(7, 121, 187), 180},
      {gray, RGB(150, 150, 150), 180},
  };
  // The count is capped by the channel's own length so that a short vector is not read past its
  // end: with 256 bins and 200 values, 200 are passed.
  for (const auto& s : series) frameHistogramm->AddSeries(s.bins.constData(), std::min(bins, int(s.bins.size())), s.color, s.opacity);
  frameHistogramm->sdHistogramm->update();
}

bool TViewEditForm::HistogramUsable() const {
  return frameImageViewer && !frameImageViewer->GetFileName().isEmpty() && !FThumbnailsShown &&
         frameImageViewer->IsImageLoaded();
}

void TViewEditForm::frameHistogrammpnlHistogrammClick(QObject*) {
  if (!frameHistogramm || !HistogramUsable()) return;
  FHistogramExpanded = true;
  if (roHistogramm) roHistogramm->setFixedHeight(kHistogramExpandedHeight);
  frameHistogramm->pnlHistogrammClick();
}

// Unlike expanding, collapsing does not ask for a usable histogram, so the panel can be closed
// after the picture has gone.
void TViewEditForm::frameHistogrammsbHideClick(QObject*) {
  if (!frameHistogramm) return;
  FHistogramExpanded = false;
  if (roHistogramm) roHistogramm->setFixedHeight(kHistogramCollapsedHeight);
  frameHistogramm->sbHideClick();
}

// The position in the array is the section number, so the order must agree with kEffectKeys in the
// mouse move handler. A number out of range, such as the -1 left by mouse up, gives null.
TspSkinSlider* TViewEditForm::HistogramSectionSlider(int section) const {
  TspSkinSlider* const sliders[HistogramSections::kSectionCount] = {slBlacks, slLight, slExposure, slRecovery};
  return section >= 0 && section < HistogramSections::kSectionCount ? sliders[section] : nullptr;
}

void TViewEditForm::frameHistogrammsdHistogrammMouseDown(QObject*, int X, int Y) {
  // A drag starts in the expanded panel alone; the section under way is fixed here and kept until
  // the button is released.
  if (!frameHistogramm || !HistogramUsable() || !FHistogramExpanded) return;
  FHistogramSection = frameHistogramm->GetActiveSection();
  FHistogramDragging = true;
  FHistogramLastX = X;
  FHistogramLastY = Y;
}

void TViewEditForm::frameHistogrammsdHistogrammMouseMove(QObject*, int X, int) {
  if (!frameHistogramm || !FHistogramDragging) return;
  const int width = frameHistogramm->GetSectionWidth(FHistogramSection);
  TspSkinSlider* slider = HistogramSectionSlider(FHistogramSection);
  if (width <= 0 || !slider) return;
  // Positive when the mouse goes left: from 120 to 112 gives 8, from 120 to 130 gives -10. The
  // last position is moved along after every step, so each call passes on just the newest
  // distance.
  const int d = FHistogramLastX - X;
  if (std::abs(d) < 1) {
    FHistogramLastX = X;
    return;
  }
  // Indexing is within bounds because a slider was found for this section. The last two keys are
  // not in numeric order; they follow the order of the sliders.
  static const char* const kEffectKeys[HistogramSections::kSectionCount] = {"IDS_9", "IDS_10", "IDS_12", "IDS_11"};
  // Switched off at the first real movement, not at the press, so a plain click still finds it on.
  // Mouse up turns it on again.
  frameHistogramm->SetRotateOnClick(false);
  // Cleared before SetValue, so that whatever the slider's change sets off already sees the new
  // state.
  FSlidersFromEditor = false;
  slider->SetValue(
      HistogramSections::DraggedPosition(FHistogramSection, slider->Value(), slider->MaxValue(), width, d));
  if (TspSkinNumericEdit* edit = EditOfSlider(slider)) frameHistogramm->SetValueText(edit->text());
  frameHistogramm->SetEffectText(Text(QLatin1String(kEffectKeys[FHistogramSection])));
  FHistogramLastX = X;
}

void TViewEditForm::frameHistogrammsdHistogrammMouseUp(QObject*, int, int) {
  FHistogramDragging = false;
  FHistogramSection = -1;
  if (frameHistogramm) frameHistogramm->SetRotateOnClick(true);
}

// ---- The edited picture's thumbnail ----

OxbPhotoFileItem* TViewEditForm::OpenPictureItem() const {
  if (!MainFileCollection || !frameImageViewer) return nullptr;
  const QFileInfo file(frameImageViewer->GetFileName());
  // Comparing QDir objects instead of strings keeps a trailing slash from making one folder look
  // like two. A picture from outside the listed folder has no item.
  if (file.fileName().isEmpty() || QDir(MainFileCollection->Directory()) != QDir(file.absolutePath()))
    return nullptr;
  for (int i = 0; i < MainFileCollection->GetCount(); ++i) {
    auto* item = dynamic_cast<OxbPhotoFileItem*>(MainFileCollection->GetItem(i));
    if (item && item->GetFileName(false) == file.fileName()) return item;
  }
  return nullptr;
}

// The preview goes to the open picture's own item, found by its path: the first selected item may already be
// the next picture while a picture change is pending.
void TViewEditForm::SetEditedThumbnail(const MediaFramePtr& preview) {
  // Redo steps count too: after the last undo the undo depth is 0, yet the thumbnail must still go
  // back to the unedited look.
  if (!frameImageViewer || (frameImageViewer->GetUndoDepth() <= 0 && frameImageViewer->GetRedoDepth() <= 0)) return;
  OxbPhotoFileItem* item = OpenPictureItem();
  // An item without a graphic container has no thumbnail to replace yet and is left alone.
  if (!item || !item->GraphicContainer()) return;
  QImage bitmap;
  if (!MediaDataToGdiplusBitmap(preview, bitmap) || bitmap.isNull()) return;
  auto* container = new OxbGdiplusGraphicContainer;
  container->Gdiplus().SetGdiplusBitmap(new QImage(bitmap));
  item->SetSourceSize(bitmap.width(), bitmap.height());
  item->SetGraphicContainer(container);
  // Gives up this method's own reference once the item has been handed the container, so the
  // container must not be used after this line.
  container->Release();
}

void TViewEditForm::ClearOpenPictureEditedMark() {
  OxbPhotoFileItem* item = OpenPictureItem();
  if (!item) return;
  item->SetIsEdited(false);
  // The thumbnail made from the edited preview is dropped with the mark. Until the item has a
  // container again, SetEditedThumbnail passes it over.
  if (item->GraphicContainer()) item->SetGraphicContainer(nullptr);
}

void TViewEditForm::AutoCorrectThumbnail(int itemIndex) {
  if (!MainFileCollection) return;
  auto* item = dynamic_cast<OxbPhotoFileItem*>(MainFileCollection->GetItem(itemIndex));
  if (!item) return;
  OxbSelectedItems* selected = MainFileCollection->GetSelectedItems();
  // The first selected item stands for the open picture here, so its correction can run at once.
  const bool open = selected && selected->GetCount() > 0 && selected->GetItemIndex(0) == itemIndex;
  item->SetIsEdited(true);
  if (open) {
    actAutoCorrectExecute(nullptr);
  } else {
    // Set before Select, because selecting may start the change of picture that has to find the
    // request waiting.
    FPendingAutoCorrect = true;
    if (selected) selected->Select(itemIndex);
  }
}
