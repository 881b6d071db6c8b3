/*
 * Connects editing frames to a TImageViewer that is passed in: callbacks set in the constructors
 * carry the user's input to the viewer, and the Follow methods bring the viewer's state back when
 * the host calls them. FollowPicture ends in FollowView, so a new picture refreshes the
 * navigator's rectangle as well. White balance picking hangs on the check box, whose state decides
 * whether FollowPick shows anything. The full-screen driver borrows the same viewer widget for a
 * modal form and then returns it to its layout. The classes hold plain pointers to the viewer, so
 * it must stay alive while they are used.
 */
#include "FramePages.h"

#include "editing/FullScreenForm.h"
#include "editing/HistogrammFrame.h"
#include "editing/ImageViewer.h"
#include "editing/Navigator.h"
#include "editing/ViewerScrollBar.h"
#include "editing/WatermarkFrame.h"
#include "editing/WhiteBalanceArea.h"
#include "externals/activexctrls/IImageEditor.h"
#include "platform/skin/TspSkinCheckRadioBox.h"
#include "platform/skin/TspSkinPanel.h"
#include "platform/skin/TspSkinSpeedButton.h"
#include "platform/skin/TspSkinStdLabel.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <numeric>

// ---- Watermark ----

WatermarkPage::WatermarkPage(TImageViewer* viewer, QWidget* parent)
    : QWidget(parent), watermark(new TWatermark(this)), m_viewer(viewer) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(watermark);
  // The XML is read only after SaveTextWatermark has run and returned true; the image handler
  // below keeps the same order.
  watermark->OnTextWatermarkChange = [this](QObject*) {
    m_viewer->SetWatermarkText(watermark->SaveTextWatermark({}) ? watermark->GetTextWatermarkXML() : QString());
  };
  watermark->OnImageWatermarkChange = [this](QObject*) {
    m_viewer->SetWatermarkImage(watermark->SaveImageWatermark({}) ? watermark->GetImageWatermarkXML() : QString());
  };
  watermark->OnKeepProportionsChange = [this](QObject*) {
    // The viewer may have no editor image yet, in which case the choice is not passed on.
    if (m_viewer->ieMainImage)
      m_viewer->ieMainImage->SetAdditionalParam(QStringLiteral("WatermarkParamImageKeepSizes"),
                                                watermark->cbOriginalSize->Checked() ? 1.0 : 0.0);
  };
}

// ---- Histogram and navigator ----

namespace {

// The part of the picture a bar shows, as fractions; the whole picture while the bar is not needed.
std::pair<double, double> Shown(const ViewerScrollBar* bar) {
  // Leaving early on Max() <= 0 also keeps the divisions below from dividing by zero. isHidden()
  // stays false when merely a parent is hidden, so a bar on a covered page still counts.
  if (!bar || bar->isHidden() || bar->Max() <= 0) return {0.0, 1.0};
  const double max = bar->Max();
  // With Max 1000, Position 200 and PageSize 300 this gives 0.2 to 0.5; at Position 800 the end
  // would be 1.1 and is cut to 1.
  return {bar->Position() / max, std::min(1.0, (bar->Position() + bar->PageSize()) / max)};
}

}  // namespace

HistogramNavigatorPage::HistogramNavigatorPage(TImageViewer* viewer, QWidget* parent)
    : QWidget(parent), histogramm(new THistogramm(this)), m_viewer(viewer), m_info(new QLabel(this)) {
  // The page's layout manages this fixed-size room and not the navigator inside it, so it never
  // moves or resizes the navigator itself.
  auto* navigatorRoom = new QWidget(this);
  navigatorRoom->setFixedSize(316, 200);
  navigator = new TNavigator(navigatorRoom);
  histogramm->setFixedSize(316, 140);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(histogramm);
  layout->addWidget(navigatorRoom);
  layout->addWidget(m_info);
  layout->addStretch();
  // The viewer is steered by the middle of the rectangle: edges at 0.2 and 0.5 give a centre of
  // 0.35. ApplyZoom comes after both centres are set, so one call covers both directions.
  navigator->OnViewRectChange = [this](QObject*) {
    double left, right, top, bottom;
    navigator->GetViewRect(left, right, top, bottom);
    m_viewer->SetCenterX((left + right) / 2);
    m_viewer->SetCenterY((top + bottom) / 2);
    m_viewer->ApplyZoom();
  };
}

void HistogramNavigatorPage::FollowPicture() {
  // Cleared first, so when no histogram can be had the old picture's curves do not stay behind.
  histogramm->ClearSeries();
  // UpdateHistogramm runs before the size is read, and the check for a size above zero protects
  // the division by n below.
  if (m_viewer->UpdateHistogramm() && m_viewer->GetHistogrammSize() > 0) {
    const int n = m_viewer->GetHistogrammSize();
    const std::pair<const QVector<qint32>*, std::pair<TColor, int>> series[] = {
        {&m_viewer->GetHistogrammGreen(), {RGB(158, 187, 75), 255}},
        {&m_viewer->GetHistogrammRed(), {RGB(255, 66, 0), 255}},
        {&m_viewer->GetHistogrammBlue(), {RGB(7, 121, 187), 255}},
        {&m_viewer->GetHistogrammGray(), {RGB(150, 150, 150), 180}}};
    // Five times the mean bin of the four channels.
    qint64 sum = 0;
    for (const auto& [values, look] : series) {
      // The 64-bit start value makes accumulate add in 64 bits, and passing sum back in carries
      // the total from channel to channel.
      sum = std::accumulate(values->begin(), values->begin() + n, sum);
      histogramm->AddSeries(values->data(), n, look.first, look.second);
    }
    // With 256 bins and 1,000,000 counts in each channel, sum is 4,000,000 and the mean bin
    // 3906.25, so the maximum becomes 19531.
    histogramm->SetMaxValue(long(5 * sum / (4 * qint64(n))));
  }
  histogramm->update();
  navigator->SetThumbnail(m_viewer->GetThumbnail());
  m_info->setText(QStringLiteral("%1 x %2 px, %3 x %4 in")
                      .arg(m_viewer->GetImageInfo("DimensionX"), m_viewer->GetImageInfo("DimensionY"),
                           m_viewer->GetImageInfo("DimensionXInch"), m_viewer->GetImageInfo("DimensionYInch")));
  FollowView();
}

void HistogramNavigatorPage::FollowView() {
  const auto [left, right] = Shown(m_viewer->sbXScroll);
  const auto [top, bottom] = Shown(m_viewer->sbYScroll);
  navigator->SetViewRect(left, right, top, bottom);
}

// ---- White balance ----

namespace {

// Both are parameter ids, passed as the second argument of SetCommandParameter.
constexpr int kPickColorRegime = 53;
constexpr int kPickAreaSize = 59;

}  // namespace

WhiteBalancePage::WhiteBalancePage(TImageViewer* viewer, QWidget* parent)
    : QWidget(parent), magnifier(new TWhiteBalanceAreaForm(this)), m_viewer(viewer) {
  auto* panel = new TspSkinPanel(this);
  pick = new TspSkinCheckRadioBox(panel);
  pick->SetCaption(QStringLiteral("Pick white balance with a click on the picture"));
  pick->OnClick = [this](QObject*) { SetPicking(pick->Checked()); };
  auto* inside = new QVBoxLayout(panel);
  inside->addWidget(pick);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(panel);
  layout->addStretch();
}

void WhiteBalancePage::SetPicking(bool on) {
  // The check box holds the state. A call that disagrees with it only changes the box and relies
  // on OnClick to come back here, where both agree and the work below is done.
  if (pick->Checked() != on) return pick->SetChecked(on);
  // A sample as large as the magnifier's grid.
  if (on) m_viewer->SetCommandParameter(magnifier->CellCount(), kPickAreaSize, TImageViewer::TargetBackground);
  m_viewer->SetCommandParameter(on ? 1 : 0, kPickColorRegime, TImageViewer::TargetBackground);
  if (!on) magnifier->hide();
  // Forgetting the last colours lets a pick of the very same colours bring the magnifier up again
  // after picking was switched off.
  m_shown.clear();
}

void WhiteBalancePage::FollowPick() {
  const QVector<qint32>& colors = m_viewer->GetToneDropperColors();
  const int cells = magnifier->CellCount() * magnifier->CellCount();
  // The host calls this after any parameter change, not just a pick. Unchanged colours are skipped
  // so that moving a slider does not drag the magnifier to the pointer, and fewer colours than the
  // grid has cells are not shown.
  if (!pick->Checked() || colors.size() < cells || colors == m_shown) return;
  m_shown = colors;
  magnifier->SetCellColors(colors);
  magnifier->move(QCursor::pos() + QPoint(24, 24));
  magnifier->show();
}

// ---- Full screen ----

FullScreenDriver::FullScreenDriver(TImageViewer* viewer, QBoxLayout* home, int index)
    : QObject(viewer), form(new TfrmFullScreen(home->parentWidget())), m_viewer(viewer), m_home(home), m_index(index) {
  // The ways out only close the form; moving the viewer back is left to Run, once ShowModal
  // returns.
  const auto leave = [this](QObject*) { form->close(); };
  form->sbSingle->OnClick = leave;
  QObject::connect(form->MenuItem(TfrmFullScreen::miCloseFullScreen), &QAction::triggered, form,
                   [this] { form->close(); });
  form->OnExtraTopMouseEnter = [this](QObject*) { form->setWindowTitle(QStringLiteral("top strip entered")); };
  // Nothing to page through or turn in this host.
  for (QWidget* control : {static_cast<QWidget*>(form->sbPrevImage), static_cast<QWidget*>(form->sbNextImage),
                           static_cast<QWidget*>(form->sbRotateCCW), static_cast<QWidget*>(form->sbRotateCW),
                           static_cast<QWidget*>(form->lbRotate)})
    control->setEnabled(false);
  // A filter on the application sees a key before the focused widget does, whichever widget that
  // is.
  qApp->installEventFilter(this);
}

void FullScreenDriver::Run(const std::function<void(TfrmFullScreen*)>& whileShown) {
  // setParent takes the widget out of its old layout and hides it, hence the show() that follows.
  m_viewer->setParent(form);
  m_viewer->show();
  // Started before ShowModal because that call blocks; the timer fires from the event loop running
  // inside it. With form as context, it is dropped if the form is destroyed first.
  if (whileShown) QTimer::singleShot(1500, form, [this, whileShown] { whileShown(form); });
  form->ShowModal(m_home->parentWidget() ? m_home->parentWidget()->window() : nullptr);
  // Inserting into the layout also gives the viewer its old parent back; it must be shown again
  // after that, and the stretch of 1 lets it take the spare room.
  m_home->insertWidget(m_index, m_viewer, 1);
  m_viewer->show();
}

bool FullScreenDriver::eventFilter(QObject*, QEvent* event) {
  // Esc is taken only while the form is visible, so elsewhere it keeps its normal effect. The type
  // is tested before the cast, which is valid only for key events.
  if (event->type() == QEvent::KeyPress && form->isVisible() &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    form->close();
    return true;
  }
  return false;
}
