// What is known about the open picture: the "File Info" rollout with its metadata list, the information bar above
// the picture and the photo line of the histogram frame.
#include "mainwindow/TViewEditForm.h"

#include "controls/jix/TJIXRollout.h"
#include "editing/HistogrammFrame.h"
#include "editing/ImageViewer.h"
#include "itemviews/OxbSelectedItems.h"
#include "itemviews/layouts/OxbLineView.h"
#include "itemviews/layouts/OxbPhotoFileCollection.h"
#include "itemviews/layouts/OxbPhotoFileItem.h"
#include "itemviews/layouts/OxbWrappedLineView.h"
#include "mainwindow/FileInfoTexts.h"
#include "platform/skin/TspSkinButton.h"
#include "platform/skin/TspSkinHeaderControl.h"
#include "platform/skin/TspSkinListView.h"
#include "platform/skin/TspSkinPanel.h"
#include "platform/skin/TspSkinStdLabel.h"
#include "shell/VEKShell.h"
#include "shell/VEKStrings.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

constexpr int kNameFontHeight = 20;
// Shared by sbMoreInfoClick, which sets this height, and roInfoChangeRollState, which compares
// with it exactly to tell that the short form is showing.
constexpr int kShortInfoHeight = 165;

// A null name is for caption labels that are not looked up later; they get no object name.
TspSkinStdLabel* InfoLabel(QWidget* parent, const char* name, const QString& caption = {}) {
  auto* label = new TspSkinStdLabel(parent);
  if (name) label->setObjectName(QLatin1String(name));
  label->SetCaption(caption);
  return label;
}

// The width a text takes in a label's font.
long TextWidth(const QWidget* label, const QString& text) {
  return QFontMetrics(label->font()).horizontalAdvance(text);
}

// The measuring function uses the label's own font, so the font has to be set before a text is
// clipped for it.
QString ClippedToWidth(const QWidget* label, const QString& text, long width) {
  return VEKUTILS::ClipString(text, [label](const QString& part) { return TextWidth(label, part); }, width);
}

}  // namespace

// Builds the rollout and the information bar independently, each only if its host panel exists.
// The rollout half makes new controls on every call and is meant to run once, while the bar half
// creates only labels that are still null. It has to run before WireInfoHandlers, which skips a
// button that does not exist yet.
void TViewEditForm::BuildInfoRollout() {
  if (roInfo) {
    auto* column = new QVBoxLayout(roInfo);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(4);
    pnlMain = new TspSkinPanel(roInfo);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    auto* grid = new QGridLayout(pnlMain);
    grid->setContentsMargins(4, 4, 4, 4);
    lbName = InfoLabel(pnlMain, "lbName");
    // The name stands out above the rows: the skin's label font would make it one of them.
    lbName->SetUseSkinFont(false);
    QFont font = lbName->font();
    font.setPixelSize(kNameFontHeight);
    lbName->setFont(font);
    lbName->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    grid->addWidget(lbName, 0, 0, 1, 2);
    // Each row names the caption, the form's field that receives the value label, and that label's
    // object name. The loop fills the field through the member pointer, so a further row needs no
    // other code here.
    const struct {
      const char* caption;
      TspSkinStdLabel* TViewEditForm::*field;
      const char* name;
    } rows[] = {{"File Size:", &TViewEditForm::lbSizeR, "lbSizeR"},
                {"Date:", &TViewEditForm::lbDateR, "lbDateR"},
                {"Dimensions:", &TViewEditForm::lbDimensionsR, "lbDimensionsR"},
                {"Resolution:", &TViewEditForm::lbResolutionR, "lbResolutionR"}};
    // Row 0 holds the name across both columns. After the four entries the counter stands at 5,
    // which is where the button goes.
    int row = 1;
    for (const auto& entry : rows) {
      grid->addWidget(InfoLabel(pnlMain, nullptr, EditingCaption(entry.caption)), row, 0);
      // The dash is what UpdateFileInfo also shows while no picture is open.
      this->*entry.field = InfoLabel(pnlMain, entry.name, QStringLiteral("-"));
      grid->addWidget(this->*entry.field, row++, 1);
    }
    grid->setColumnStretch(1, 1);
    sbMoreInfo = new TspSkinButton(pnlMain);
    sbMoreInfo->setObjectName(QStringLiteral("sbMoreInfo"));
    sbMoreInfo->SetCaption(Text(QStringLiteral("IDS_78")));
    grid->addWidget(sbMoreInfo, row, 0, 1, 2, Qt::AlignRight);
    pnlListInfo = new TspSkinPanel(roInfo);
    pnlListInfo->setObjectName(QStringLiteral("pnlListInfo"));
    auto* listColumn = new QVBoxLayout(pnlListInfo);
    listColumn->setContentsMargins(0, 0, 0, 0);
    lvFileInfo = new TspSkinListView(pnlListInfo);
    lvFileInfo->setObjectName(QStringLiteral("lvFileInfo"));
    lvFileInfo->SetViewStyle(vsReport);
    // The first column takes the captions, the second the values that UpdatePhotoInfo writes as
    // column 1 of the model. The headings stay empty and the header is hidden.
    lvFileInfo->AddColumn(QString(), 160);
    lvFileInfo->AddColumn(QString(), 200);
    if (lvFileInfo->Header()) lvFileInfo->Header()->hide();
    listColumn->addWidget(lvFileInfo);
    // Starts closed, in step with the button caption set above; sbMoreInfoClick changes both
    // together.
    pnlListInfo->hide();
    column->addWidget(pnlMain);
    column->addWidget(pnlListInfo, 1);
  }
  if (pnlInfo) {
    if (!lbPath) lbPath = InfoLabel(pnlInfo, "lbPath");
    if (!lbSizeCap) lbSizeCap = InfoLabel(pnlInfo, "lbSizeCap", EditingCaption("Size:"));
    // A layout that is already there is left as it is. In a new one only the path label stretches,
    // so it takes the width the other labels leave.
    if (!pnlInfo->layout()) {
      auto* row = new QHBoxLayout(pnlInfo);
      row->setContentsMargins(6, 0, 6, 0);
      if (lbFilePath) row->addWidget(lbFilePath);
      row->addWidget(lbPath, 1);
      row->addWidget(lbSizeCap);
      if (lbImageSize) row->addWidget(lbImageSize);
    }
  }
}

void TViewEditForm::WireInfoHandlers() {
  if (sbMoreInfo) sbMoreInfo->OnClick = [this](QObject* s) { sbMoreInfoClick(s); };
  if (roInfo) roInfo->OnChangeRollState = [this](QObject* s) { roInfoChangeRollState(s); };
}

// Adds one list row for each entry of FileInfoTexts::Rows() and in the same order, since
// UpdatePhotoInfo finds its cells by that index alone. It has to run first: with an empty list the
// values have nowhere to go.
void TViewEditForm::FillMoreInfoList() {
  if (!lvFileInfo) return;
  lvFileInfo->Clear();
  for (const FileInfoTexts::Row& row : FileInfoTexts::Rows()) {
    // An entry without a caption key still gets a row with an empty caption, because leaving it
    // out would shift the rows after it.
    const QString caption = row.captionKey ? Text(QLatin1String(row.captionKey)) : QString();
    const int index = lvFileInfo->AddItem(caption, {QString()});
    if (row.tag) lvFileInfo->Items()->item(index, 0)->setData(QLatin1String(row.tag), Qt::UserRole);
  }
}

void TViewEditForm::UpdatePhotoInfo(const QString& metadata) {
  const FileInfoTexts::Reading reading = FileInfoTexts::ReadMetadata(metadata, Text(QStringLiteral("IDS_68")));
  // A failed reading changes nothing: the list, the histogram line and the page flag keep what
  // they had.
  if (!reading.parsed) return;
  // The flag is overwritten only when the metadata says something about pages, which is why
  // UpdateFileInfo clears it beforehand.
  if (reading.multiPage) FMultiPage = *reading.multiPage;
  if (lvFileInfo) {
    // Stops at the shorter of the list and the values. Rows without a tag are passed over and keep
    // their text.
    for (int i = 0; i < lvFileInfo->Count() && i < reading.values.size(); ++i)
      if (FileInfoTexts::Rows().at(i).tag)
        if (QStandardItem* cell = lvFileInfo->Items()->item(i, 1)) cell->setText(reading.values.at(i));
  }
  if (frameHistogramm) frameHistogramm->SetPhotoInfo(reading.iso, reading.focalLength, reading.fNumber, reading.exposure);
}

void TViewEditForm::UpdateFileInfo() {
  // A picture's pages are its own: the flag of the picture before never carries over.
  FMultiPage = false;
  const QString path = frameImageViewer ? frameImageViewer->GetFileName() : QString();
  // Has to follow the clearing of FMultiPage, as this call may set it again. Without a loaded
  // picture it is given an empty text.
  UpdatePhotoInfo(frameImageViewer && frameImageViewer->IsImageLoaded() ? frameImageViewer->GetMetaData()
                                                                        : QString());
  if (lbName && pnlMain) {
    const QString name = QFileInfo(path).fileName();
    const int panelWidth = pnlMain->width();
    const long nameWidth = TextWidth(lbName, name);
    lbName->setToolTip(nameWidth >= panelWidth ? name : QString());
    // A name that comes within 10 pixels of the panel width is cut, and left-aligned instead of
    // centred.
    if (nameWidth >= panelWidth - 10) {
      // A name without a suffix gets no lone dot at its end.
      const QString extension = QFileInfo(path).suffix().isEmpty() ? QString() : '.' + QFileInfo(path).suffix();
      lbName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      // Only the base name is cut, so the file type stays readable. In a panel 300 wide a name of
      // 290 or more has its base cut to 250, which leaves 50 for the extension; "a.b.jpg" splits
      // into "a.b" and ".jpg".
      lbName->SetCaption(ClippedToWidth(lbName, QFileInfo(path).completeBaseName(), panelWidth - 50) + extension);
    } else {
      lbName->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
      lbName->SetCaption(name);
    }
  }
  const bool loaded = frameImageViewer && frameImageViewer->IsImageLoaded();
  // Uses the viewer without a null check, so it may be called only where "loaded" is true. The
  // conditional expressions below evaluate it in that case alone.
  const auto info = [this](const char* name) { return frameImageViewer->GetImageInfo(QLatin1String(name)); };
  if (lbDimensionsR)
    lbDimensionsR->SetCaption(loaded ? FileInfoTexts::DimensionsText(info("DimensionX"), info("DimensionY"),
                                                                     info("DimensionXInch"), info("DimensionYInch"))
                                     : QStringLiteral("-"));
  if (lbResolutionR)
    lbResolutionR->SetCaption(loaded ? FileInfoTexts::ResolutionText(info("VerticalResolution"),
                                                                     info("HorizontalResolution"))
                                     : QStringLiteral("-"));
  if (lbSizeR)
    lbSizeR->SetCaption(path.isEmpty() ? QStringLiteral("-")
                                       : FileInfoTexts::SizeText(qint64(VEKUTILS::FileSize(path))));
  if (lbDateR) {
    const QFileInfo file(path);
    // Not every file system keeps a creation time; the last change of the file stands in for it there.
    QDateTime created = file.birthTime();
    if (!created.isValid()) created = file.lastModified();
    lbDateR->SetCaption(path.isEmpty() ? QStringLiteral("-") : FileInfoTexts::DateTimeText(created.toLocalTime()));
  }
}

void TViewEditForm::UpdateInfoBar() {
  // Without an open picture the bar keeps its last texts.
  if (!frameImageViewer || frameImageViewer->GetFileName().isEmpty()) return;
  for (QWidget* label : {static_cast<QWidget*>(lbFilePath), static_cast<QWidget*>(lbSizeCap),
                         static_cast<QWidget*>(lbImageSize), static_cast<QWidget*>(lbPath)}) {
    if (!label) continue;
    QFont font = label->font();
    // The font is set before the path is measured further down, because the width depends on it.
    font.setPointSize(8);
    label->setFont(font);
  }
  const QString path = QDir::toNativeSeparators(frameImageViewer->GetFileName());
  if (lbImageSize)
    lbImageSize->SetCaption(
        FileInfoTexts::ImageSizeText(frameImageViewer->GetImageWidth(), frameImageViewer->GetImageHeight()));
  if (!lbPath) return;
  // A path that fits is shown whole and needs no hint. Otherwise it is cut to two thirds of the
  // label, so a label 300 wide gets at most 200, and the full path moves to the hint.
  if (TextWidth(lbPath, path) < lbPath->width()) {
    lbPath->setToolTip(QString());
    lbPath->SetCaption(path);
  } else {
    lbPath->setToolTip(path);
    lbPath->SetCaption(ClippedToWidth(lbPath, path, lbPath->width() * 2 / 3));
  }
}

// Returns null for an empty name, a name the collection does not hold, or an item of another type,
// so callers need only one check.
OxbPhotoFileItem* TViewEditForm::PhotoItemOfName(const QString& fileName) const {
  if (!MainFileCollection || fileName.isEmpty()) return nullptr;
  const int index = MainFileCollection->IndexOf(fileName);
  return index >= 0 ? dynamic_cast<OxbPhotoFileItem*>(MainFileCollection->GetItem(index)) : nullptr;
}

void TViewEditForm::ClearEditedMark(const QString& fileName) {
  OxbPhotoFileItem* item = PhotoItemOfName(fileName);
  if (!item) return;
  item->SetIsEdited(false);
  if (item->GraphicContainer()) item->SetGraphicContainer(nullptr);
}

QString TViewEditForm::BrowsedFolder() const {
  return MainFileCollection ? MainFileCollection->Directory() : QString();
}

void TViewEditForm::SelectCurrentThumbnail() {
  if (!frameImageViewer || !MainFileCollection) return;
  // The collection is searched by the bare file name, without its folder.
  const QString name = QFileInfo(frameImageViewer->GetFileName()).fileName();
  if (name.isEmpty()) return;
  const int index = MainFileCollection->IndexOf(name);
  if (index < 0) return;
  OxbSelectedItems* selection = MainFileCollection->GetSelectedItems();
  // Cleared first, so that the open picture ends up as the only selected one.
  selection->Clear();
  selection->Select(index);
  // Each view keeps its own focused item, where the arrow keys start from: without this, a view the user did not
  // step in last would go on from some older picture, or from the first one.
  for (OxbView* view : {static_cast<OxbView*>(oxbThumbsLine), static_cast<OxbView*>(OxbThumbsWrappedLine)}) {
    if (!view) continue;
    view->GetSelectedItems()->SetFocusedItemIndex(index);
    view->MakeVisible(index, false);
  }
}

void TViewEditForm::sbMoreInfoClick(QObject*) {
  if (!roInfo || !pnlListInfo || !sbMoreInfo) return;
  // isHidden() tells whether the panel itself was hidden, while isVisible() would also be false
  // when only the rollout around it is out of sight.
  if (!pnlListInfo->isHidden()) {
    roInfo->resize(roInfo->width(), kShortInfoHeight);
    pnlListInfo->setFixedHeight(0);
    pnlListInfo->hide();
    sbMoreInfo->SetCaption(Text(QStringLiteral("IDS_78")));
    return;
  }
  // The room is the browse panel less the navigator and a third of the folder rollout. With
  // heights 700, 200 and 300 that is 700 + 200 - 200 - 300 = 400.
  const int available = (pnlBrowse ? pnlBrowse->height() : 0) + (roFolders ? roFolders->height() * 2 / 3 : 0) -
                        (roBrowseNavigator ? roBrowseNavigator->height() : 0) - (roFolders ? roFolders->height() : 0);
  const int rolloutHeight = available >= 560 ? 560 : available;
  roInfo->resize(roInfo->width(), rolloutHeight);
  // From 560 upwards the sizes are fixed at 560 and 375. Below that the list gets what remains
  // after 170 for the upper part: 230 of 400, and 0 once the rollout is 170 or less.
  pnlListInfo->setFixedHeight(qMax(0, available >= 560 ? 375 : rolloutHeight - 170));
  pnlListInfo->show();
  sbMoreInfo->SetCaption(Text(QStringLiteral("IDS_77")));
}

void TViewEditForm::roInfoChangeRollState(QObject*) {
  // Acts only when RollState() is false and the height is exactly the short one, the state in
  // which sbMoreInfoClick leaves the rollout with its list closed.
  if (roInfo && pnlListInfo && !roInfo->RollState() && roInfo->height() == kShortInfoHeight) pnlListInfo->hide();
}
