/*
 * Places the watermark panel in its rollout and passes its settings on to the viewer. The text and
 * image handlers first schedule an edits snapshot, then either clear the viewer's watermark or
 * stop the active tool, hand over the panel's XML and add a parameter to the main image.
 * BuildWatermarkRollout creates the panel, so it must run before WireWatermarkHandlers, which does
 * nothing without one.
 */
#include "mainwindow/TViewEditForm.h"

#include "controls/jix/TJIXRollout.h"
#include "editing/ImageViewer.h"
#include "editing/WatermarkFrame.h"
#include "mainwindow/WatermarkTextMeasure.h"
#include "platform/skin/TspSkinCheckRadioBox.h"
#include "platform/skin/TspSkinComboBox.h"
#include "platform/skin/TspSkinEdit.h"

#include <QVBoxLayout>

void TViewEditForm::BuildWatermarkRollout() {
  if (!roWatermark) return;
  frameWatermark = new TWatermark(roWatermark);
  frameWatermark->setObjectName(QStringLiteral("frameWatermark"));
  auto* column = qobject_cast<QVBoxLayout*>(roWatermark->layout());
  // A widget holds one layout at a time, so a new one is made only when the rollout has no
  // vertical layout yet.
  if (!column) column = new QVBoxLayout(roWatermark);
  column->addWidget(frameWatermark);
  // The size hint counts the panel only once it has been added, so the height is taken after
  // addWidget.
  roWatermark->resize(roWatermark->width(), column->sizeHint().height());
  roWatermark->SetRollState(true);
}

void TViewEditForm::WireWatermarkHandlers() {
  if (!frameWatermark) return;
  frameWatermark->OnTextWatermarkChange = [this](QObject* sender) { frameWatermarkTextWatermarkChange(sender); };
  frameWatermark->OnImageWatermarkChange = [this](QObject* sender) { frameWatermarkImageWatermarkChange(sender); };
  frameWatermark->OnKeepProportionsChange = [this](QObject* sender) { frameWatermarkKeepProportionsChange(sender); };
}

bool TViewEditForm::WatermarkOn() const {
  // Either kind is enough; the cursor code treats a watermark like an active tool.
  return frameWatermark && (frameWatermark->TextWatermarkOn() || frameWatermark->ImageWatermarkOn());
}

void TViewEditForm::frameWatermarkTextWatermarkChange(QObject*) {
  if (!frameWatermark || !frameImageViewer) return;
  ScheduleEditsSnapshot();
  // False means there is no text watermark to show: the viewer's is cleared, and a running tool
  // goes on because StopTool comes only later.
  if (!frameWatermark->SaveTextWatermark(QString())) {
    frameImageViewer->SetWatermarkText(QString());
    return;
  }
  StopTool(true);
  frameImageViewer->SetWatermarkText(frameWatermark->GetTextWatermarkXML());
  // A missing control counts as empty, and an empty text gives the proportion 0.0.
  const QString family = frameWatermark->cbFontName ? frameWatermark->cbFontName->Text() : QString();
  const QString text = frameWatermark->eText ? frameWatermark->eText->text() : QString();
  if (frameImageViewer->ieMainImage)
    frameImageViewer->ieMainImage->SetAdditionalParam(QStringLiteral("WatermarkParamTextSizesProportions"),
                                                      QVariant(WatermarkTextMeasure::Proportion(family, text)));
}

void TViewEditForm::frameWatermarkImageWatermarkChange(QObject*) {
  if (!frameWatermark || !frameImageViewer) return;
  ScheduleEditsSnapshot();
  if (!frameWatermark->SaveImageWatermark(QString())) {
    frameImageViewer->SetWatermarkImage(QString());
    return;
  }
  StopTool(true);
  frameImageViewer->SetWatermarkImage(frameWatermark->GetImageWatermarkXML());
  // The editor takes each picture with the proportions kept; the box may say otherwise since an earlier picture.
  frameWatermarkKeepProportionsChange(nullptr);
}

void TViewEditForm::frameWatermarkKeepProportionsChange(QObject*) {
  if (!frameWatermark || !frameImageViewer || !frameImageViewer->ieMainImage) return;
  // Without the check box the proportions count as not kept, and the parameter is 0.0.
  const bool keep = frameWatermark->cbOriginalSize && frameWatermark->cbOriginalSize->Checked();
  frameImageViewer->ieMainImage->SetAdditionalParam(QStringLiteral("WatermarkParamImageKeepSizes"),
                                                    QVariant(keep ? 1.0 : 0.0));
}
