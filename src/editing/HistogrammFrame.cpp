/*
 * Builds the histogram frame and switches its chart between two states: collapsed, with one
 * disabled section and no grid, and expanded, with four sections, a grid and a strip below. A
 * click on the chart panel expands it and the button in the strip collapses it; both go through
 * ShowSections and SetShowGrid and then change the pointer. The chart reports the active section
 * as an index, which picks the caption from the language texts. Callers supply the curves and the
 * maximum, and a resize places the strip's button and labels again.
 */
#include "editing/HistogrammFrame.h"

#include "controls/TSkinData.h"
#include "controls/jix/TJIXSimpleDiagram.h"
#include "platform/CursorTable.h"
#include "platform/i18n/TsiLang.h"
#include "platform/skin/TspSkinButton.h"
#include "platform/skin/TspSkinFrame.h"
#include "platform/skin/TspSkinPanel.h"
#include "platform/skin/TspSkinStdLabel.h"
#include "shell/TLanguageData.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// Null while SkinData is unset, so the parts built here are handed a null skin instead of the
// pointer being followed.
TspSkinData* GlobalSkin() { return SkinData ? SkinData->GlobalSkinData : nullptr; }

constexpr int kHideButtonWidth = 75, kHideButtonHeight = 11;
constexpr int kPhotoInfoHeight = 15;

QFont SmallTahoma() {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(9);
  return font;
}

// The collapse button's mark: an upward triangle, as the symbol font draws it.
QImage UpTriangle() {
  // A new QImage holds undefined pixels, so it is cleared before the triangle, which covers only
  // part of it, is drawn.
  QImage image(9, 5, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.moveTo(0, 5);
  path.lineTo(4.5, 0);
  path.lineTo(9, 5);
  path.closeSubpath();
  painter.fillPath(path, QColor(220, 220, 220));
  return image;
}

TspSkinStdLabel* MakeLabel(QWidget* parent, const char* name) {
  auto* label = new TspSkinStdLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->SetSkinData(GlobalSkin());
  label->setFont(SmallTahoma());
  return label;
}

}  // namespace

// The number in a key is the section index: sdHistogrammChangeActiveSection builds "IDS_2" for
// section 2. A further section needs a text here and a wider range check there.
QHash<QString, QString> THistogramm::EnglishTexts() {
  return {{"IDS_0", "Blacks"}, {"IDS_1", "Fill light"}, {"IDS_2", "Exposure"}, {"IDS_3", "Recovery"}};
}

// Members are initialised in the order the header declares them, whatever the order of this list,
// and many take an earlier one as parent: pnlBottom needs pnlHistogramm, and the labels need
// pnlBottom or pnlPhotoInfo. Moving a declaration in the header can hand a child an uninitialised
// pointer.
THistogramm::THistogramm(QWidget* owner)
    : QFrame(owner),
      sfHistogrammFrame(new TspSkinFrame(this)),
      pnlHistogramm(new TspSkinPanel(this)),
      sdHistogramm(new TJIXSimpleDiagram(pnlHistogramm)),
      pnlBottom(new TspSkinPanel(pnlHistogramm)),
      lbEffect(MakeLabel(pnlBottom, "lbEffect")),
      lbValue(MakeLabel(pnlBottom, "lbValue")),
      sbHide(new TspSkinButton(pnlBottom, QStringLiteral("button_medium"))),
      siLang1(new TsiLang(QStringLiteral("THistogramm"), EnglishTexts(),
                          LanguageData ? LanguageData->LangDispatcher : nullptr, this)),
      pnlPhotoInfo(new TspSkinPanel(this)),
      lbISO(MakeLabel(pnlPhotoInfo, "lbISO")),
      lbFocalLength(MakeLabel(pnlPhotoInfo, "lbFocalLength")),
      lbFNumber(MakeLabel(pnlPhotoInfo, "lbFNumber")),
      lbExposureTime(MakeLabel(pnlPhotoInfo, "lbExposureTime")) {
  setObjectName(QStringLiteral("Histogramm"));
  sfHistogrammFrame->SetSkinData(GlobalSkin());
  for (TspSkinPanel* panel : {pnlHistogramm, pnlBottom}) {
    panel->SetSkinDataName(QStringLiteral("panel_medium"));
    panel->SetSkinData(GlobalSkin());
  }
  pnlHistogramm->setObjectName(QStringLiteral("pnlHistogramm"));
  pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
  pnlPhotoInfo->setObjectName(QStringLiteral("pnlPhotoInfo"));
  pnlPhotoInfo->SetSkinData(GlobalSkin());
  pnlPhotoInfo->setFixedHeight(kPhotoInfoHeight);
  pnlHistogramm->OnClick = [this](QObject*) { pnlHistogrammClick(); };

  sdHistogramm->setObjectName(QStringLiteral("sdHistogramm"));
  sdHistogramm->SetSkinData(GlobalSkin());
  sdHistogramm->SetPointsCount(256);
  sdHistogramm->SetMax(1);
  sdHistogramm->SetAxisPenStyle(Qt::SolidLine);
  sdHistogramm->SetDiagramOffset(0);
  sdHistogramm->OnChangeActiveSection = [this](QObject*, int index) { sdHistogrammChangeActiveSection(index); };
  sdHistogramm->installEventFilter(this);

  pnlBottom->setFixedHeight(kBottomHeight);
  pnlBottom->hide();
  lbValue->setAlignment(Qt::AlignCenter);
  sbHide->setObjectName(QStringLiteral("sbHide"));
  sbHide->SetSkinData(GlobalSkin());
  sbHide->SetUseSkinSize(false);
  sbHide->setFixedSize(kHideButtonWidth, kHideButtonHeight);
  sbHide->SetGlyph(UpTriangle());
  sbHide->OnClick = [this](QObject*) { sbHideClick(); };

  // The last entry is no label but the right-hand limit for the one before it. A width is the
  // distance to the next start less 2: lbISO gets 62 - 3 - 2 = 57 pixels, lbExposureTime 311 - 228
  // - 2 = 81.
  const std::pair<TspSkinStdLabel*, int> places[] = {
      {lbISO, 3}, {lbFocalLength, 62}, {lbFNumber, 145}, {lbExposureTime, 228}, {nullptr, 311}};
  for (int i = 0; i < 4; ++i)
    places[i].first->setGeometry(places[i].second, 1, places[i + 1].second - places[i].second - 2, kPhotoInfoHeight - 2);

  auto* chartLayout = new QVBoxLayout(pnlHistogramm);
  chartLayout->setContentsMargins(0, 0, 0, 0);
  chartLayout->setSpacing(0);
  chartLayout->addWidget(sdHistogramm, 1);
  chartLayout->addWidget(pnlBottom);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(pnlHistogramm, 1);
  layout->addWidget(pnlPhotoInfo);

  SetRotateOnClick(true);
  SetShowGrid(false);
  sdHistogramm->XAxis.SetVisible(false);
  sdHistogramm->YAxis.SetVisible(false);
  sdHistogramm->CanSectionsResize = false;
  sdHistogramm->setEnabled(false);
  sdHistogramm->SetAutoScale(false);
  FExpandedSectionsCount = 4;
  sdHistogramm->SetSectionsCount(1);
  pnlHistogramm->setCursor(CursorTable::Instance().Cursor(crHandPoint));
  resize(320, 100);
  // A widget not yet shown gets its resize event only when it is about to appear, so the first
  // placing is done by hand.
  CentreHideButton();
}

// Adds to the series already there, so a refresh needs ClearSeries first. Alpha blending keeps the
// areas beneath visible where series overlap.
void THistogramm::AddSeries(const int* values, int count, TColor color, unsigned char alpha) {
  TJIXDiagramSeries* series = sdHistogramm->AddSeries();
  series->SetDrawType(dtArea);
  series->SetColor(color);
  series->SetAlphaBlendValue(alpha);
  series->SetAlphaBlend(true);
  series->AddPoints(count, values);
}

void THistogramm::ClearSeries() { sdHistogramm->ClearSeries(); }

// The maximum is never set below the chart's minimum: with a minimum of 0, a value of -5 becomes
// 0.
void THistogramm::SetMaxValue(long value) { sdHistogramm->SetMax(value < sdHistogramm->Min() ? sdHistogramm->Min() : value); }

void THistogramm::ShowSections(bool show) {
  if (!show) {
    pnlBottom->hide();
    // Qt passes the mouse events of a disabled widget on to its parent, so a click on the
    // collapsed chart reaches pnlHistogramm, whose OnClick expands it.
    sdHistogramm->setEnabled(false);
    sdHistogramm->SetSectionsCount(1);
    return;
  }
  // The count comes first because the collapsed chart has a single section, while the widths below
  // are for sections 0 to 2. The fourth section is given no width here.
  sdHistogramm->SetSectionsCount(FExpandedSectionsCount);
  sdHistogramm->SetSectionWidth(0, 20);
  sdHistogramm->SetSectionWidth(1, 50);
  sdHistogramm->SetSectionWidth(2, 160);
  pnlBottom->show();
  sdHistogramm->setEnabled(true);
  // A hidden widget takes no part in its layout and may hold an old width, so the strip's contents
  // are placed after it is shown.
  CentreHideButton();
}

// The label counts follow the chart's size at the time of the call, one for 10 pixels across and
// one for 11 down: a chart of 320 by 100 gets 32 and 9.
void THistogramm::SetShowGrid(bool show) {
  sdHistogramm->SetShowGrid(show);
  sdHistogramm->XAxis.SetLabelsCount(short(sdHistogramm->width() / 10));
  sdHistogramm->YAxis.SetLabelsCount(short(sdHistogramm->height() / 11));
}

void THistogramm::pnlHistogrammClick() {
  ShowSections(true);
  pnlBottom->show();
  SetShowGrid(true);
  pnlHistogramm->setCursor(CursorTable::Instance().Cursor(crDefault));
}

void THistogramm::sbHideClick() {
  ShowSections(false);
  SetShowGrid(false);
  pnlHistogramm->setCursor(CursorTable::Instance().Cursor(crHandPoint));
}

int THistogramm::GetActiveSection() const { return sdHistogramm->ActiveSection(); }

// An index without a section gives 0; while collapsed that holds for everything but index 0.
int THistogramm::GetSectionWidth(int index) const {
  return index >= 0 && index < sdHistogramm->SectionsCount() ? sdHistogramm->GetSectionWidth(index) : 0;
}

void THistogramm::SetEffectText(const QString& text) { lbEffect->SetCaption(text); }

void THistogramm::SetValueText(const QString& text) { lbValue->SetCaption(text); }

void THistogramm::SetPhotoInfo(const QString& iso, const QString& focalLength, const QString& fNumber,
                               const QString& exposureTime) {
  const QStringList texts = {iso, focalLength, fNumber, exposureTime};
  const bool allZero = std::all_of(texts.begin(), texts.end(), [](const QString& t) { return t == "0"; });
  const bool allEmpty = std::all_of(texts.begin(), texts.end(), [](const QString& t) { return t.isEmpty(); });
  // The line goes only when the four texts agree in being "0" or in being empty. A mixture such as
  // "100", "0", "0", "0" is shown, zeros included. Hiding the panel gives its row back to the
  // chart.
  if (allZero || allEmpty) {
    pnlPhotoInfo->hide();
    return;
  }
  pnlPhotoInfo->show();
  lbISO->SetCaption(QStringLiteral("ISO ") + iso);
  lbFocalLength->SetCaption(QStringLiteral("f ") + focalLength);
  lbFNumber->SetCaption(QStringLiteral("F ") + fNumber);
  // The frame's texts hold no unit for the exposure time, so the value shows as it comes.
  lbExposureTime->SetCaption(exposureTime + siLang1->GetTextOrDefault(QStringLiteral("IDS_4")));
}

// Within the range only the name changes; the value label keeps its text until SetValueText is
// called. Outside it both labels are emptied.
void THistogramm::sdHistogrammChangeActiveSection(int index) {
  if (index < 0 || index > 3) {
    lbEffect->SetCaption(QString());
    lbValue->SetCaption(QString());
    return;
  }
  lbEffect->SetCaption(siLang1->GetTextOrDefault(QStringLiteral("IDS_%1").arg(index)));
}

// Takes the last series to the first place, so repeated clicks go round: A, B, C becomes C, A, B,
// and the third click restores the order.
void THistogramm::sdHistogrammClick() {
  if (FRotateOnClick) sdHistogramm->MoveSeries(sdHistogramm->GetSeriesCount() - 1, 0);
}

bool THistogramm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == sdHistogramm && event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // The position is relative to the chart, as is rect(), so a press that is dragged off the
    // chart and released outside does not count as a click.
    if (mouse->button() == Qt::LeftButton && sdHistogramm->rect().contains(mouse->position().toPoint()))
      sdHistogrammClick();
  }
  return QFrame::eventFilter(watched, event);
}

void THistogramm::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  CentreHideButton();
}

// In a chart 320 wide the button starts at 160 - 37 = 123, the half of 75 being cut to 37, and
// lies (17 - 11) / 2 = 3 pixels down.
void THistogramm::CentreHideButton() {
  LayOutBottom();
  sbHide->move(sdHistogramm->width() / 2 - sbHide->width() / 2, (kBottomHeight - kHideButtonHeight) / 2);
}

// The labels share what the centred button leaves free. With a strip of 320, lbEffect runs from 3
// to 120 and lbValue from 200 to 317, clear of the button at 123 to 198. In a very narrow frame
// the widths stop at 0 instead of turning negative.
void THistogramm::LayOutBottom() {
  const int w = pnlBottom->width();
  lbEffect->setGeometry(3, 0, std::max(0, w / 2 - kHideButtonWidth / 2 - 6), kBottomHeight);
  const int valueLeft = w / 2 + kHideButtonWidth / 2 + 3;
  lbValue->setGeometry(valueLeft, 0, std::max(0, w - valueLeft - 3), kBottomHeight);
}
