// Hosts a TImageViewer beside adjustment sliders, the zoom and compare controls, undo and redo, and the editing
// frames on their own tabs: the watermark panel, the histogram with the navigator, and full screen.
//
//   vek_imageviewerhost [picture] [--demo-picture out.jpg] [--set id=value]... [--compare 0-4]
//                       [--page adjust|watermark|histogram|whitebalance] [--watermark TEXT] [--watermark-page PAGE]
//                       [--zoom 0-3] [--pick x,y] [--fullscreen] [--screenshot out.png]
//
// --demo-picture writes a generated landscape there and opens it. --set changes a background parameter by its id
// after opening, --compare picks an entry of the compare list, --zoom one of the zoom list (fit, 100 to 300 %),
// --page the side tab, --watermark switches the text watermark on with that text, --watermark-page shows its
// font, color, shadow or stroke page, --pick picks white balance at a picture point and shows the magnifier, so a
// look can be reproduced. With --screenshot the window (or with --fullscreen the
// full-screen window) draws itself into the file once the picture is shown, and quits. Everything draws from the
// built-in skin; the status line shows how long the last compare switch took.

#include "FramePages.h"
#include "controls/TSkinData.h"
#include "editing/FullScreenForm.h"
#include "editing/ImageViewer.h"
#include "editing/WatermarkFrame.h"
#include "editing/WhiteBalanceArea.h"
#include "externals/imaging/core/ImageEditorEngine.h"
#include "platform/skin/TspSkinEdit.h"
#include "platform/skin/TspSkinnable.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {

struct SliderEntry {
  const char* caption;
  int parameterId;
};

constexpr SliderEntry kSliders[] = {
    {"Exposure", 29}, {"Brightness", 14}, {"Contrast", 15},    {"Saturation", 22}, {"Temperature", 24},
    {"Tint", 58},     {"Clarity", 62},    {"Vibrance", 63},    {"Fill light", 27}, {"Vignette", 54},
};

// A landscape to try the frames on: sky, sun, hills and a lake, with detail in every tone.
QImage DemoPicture() {
  QImage picture(2400, 1600, QImage::Format_RGB32);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, 1000);
  sky.setColorAt(0, QColor(40, 90, 170));
  sky.setColorAt(1, QColor(250, 200, 150));
  p.fillRect(picture.rect(), sky);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 235, 170));
  p.drawEllipse(QPointF(1700, 520), 120, 120);
  const QColor hills[] = {QColor(90, 110, 140), QColor(60, 110, 70), QColor(35, 75, 40)};
  for (int layer = 0; layer < 3; ++layer) {
    QPainterPath path;
    path.moveTo(0, 1600);
    for (int x = 0; x <= 2400; x += 40)
      path.lineTo(x, 780 + layer * 140 + 90 * std::sin(x / (260.0 - layer * 50) + layer * 1.7));
    path.lineTo(2400, 1600);
    p.setBrush(hills[layer]);
    p.drawPath(path);
  }
  QLinearGradient lake(0, 1250, 0, 1600);
  lake.setColorAt(0, QColor(120, 160, 200));
  lake.setColorAt(1, QColor(20, 40, 70));
  p.setBrush(lake);
  p.drawRect(0, 1300, 2400, 300);
  return picture;
}

class HostWindow : public QWidget {
 public:
  HostWindow() {
    setWindowTitle(QStringLiteral("Image viewer frame"));
    resize(1280, 800);
    auto* layout = new QHBoxLayout(this);
    viewer = new TImageViewer(this);
    layout->addWidget(viewer, 1);
    auto* side = new QVBoxLayout;
    layout->addLayout(side);

    auto* open = new QPushButton(QStringLiteral("Open..."), this);
    connect(open, &QPushButton::clicked, this, [this] {
      const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Open a picture"));
      if (!path.isEmpty()) Open(path);
    });
    side->addWidget(open);
    tabs = new QTabWidget(this);
    tabs->setMinimumWidth(330);
    side->addWidget(tabs, 1);
    tabs->addTab(BuildAdjustPage(), QStringLiteral("Adjust"));
    watermarkPage = new WatermarkPage(viewer, this);
    tabs->addTab(watermarkPage, QStringLiteral("Watermark"));
    histogramPage = new HistogramNavigatorPage(viewer, this);
    tabs->addTab(histogramPage, QStringLiteral("Histogram"));
    whiteBalancePage = new WhiteBalancePage(viewer, this);
    tabs->addTab(whiteBalancePage, QStringLiteral("White balance"));

    fullScreen = new FullScreenDriver(viewer, layout, 0);
    auto* enterFullScreen = new QPushButton(QStringLiteral("Full screen"), this);
    connect(enterFullScreen, &QPushButton::clicked, this, [this] { fullScreen->Run(); });
    side->addWidget(enterFullScreen);
    status = new QLabel(this);
    side->addWidget(status);

    viewer->OnParamChange = [this](QObject*) {
      ReloadSliders();
      whiteBalancePage->FollowPick();
    };
    viewer->OnHistoryChange = [this](QObject*, int) { UpdateHistoryButtons(); };
    UpdateHistoryButtons();
    viewer->OnSwitchViewToFast = [this](QObject*) { status->setText(QStringLiteral("Working...")); };
    viewer->OnSwitchViewToSlow = [this](QObject*) {
      status->setText(QStringLiteral("%1 x %2").arg(viewer->GetImageWidth()).arg(viewer->GetImageHeight()));
      ReloadSliders();
      histogramPage->FollowPicture();
    };
    viewer->OnScroll = [this](QObject*) { histogramPage->FollowView(); };
  }

  QWidget* BuildAdjustPage() {
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    column->addLayout(form);
    for (const SliderEntry& entry : kSliders) {
      auto* slider = new QSlider(Qt::Horizontal, page);
      slider->setMinimumWidth(220);
      slider->setProperty("Tag", entry.parameterId);
      connect(slider, &QSlider::valueChanged, this,
              [this, id = entry.parameterId](int value) { viewer->SetCommandParameter(value, id, TImageViewer::TargetBackground); });
      form->addRow(QString::fromLatin1(entry.caption), slider);
      sliders.push_back(slider);
    }

    auto* autoTone = new QPushButton(QStringLiteral("Auto tone"), page);
    connect(autoTone, &QPushButton::clicked, this, [this] { viewer->SetCommandParameter(1, 65, TImageViewer::TargetBackground); });
    column->addWidget(autoTone);

    zoom = new QComboBox(page);
    zoom->addItems({QStringLiteral("Fit"), QStringLiteral("100%"), QStringLiteral("200%"), QStringLiteral("300%")});
    connect(zoom, &QComboBox::currentIndexChanged, this, [this](int index) {
      viewer->SetZoom(index == 0 ? -1 : index);
      viewer->ApplyZoom();
      histogramPage->FollowView();
    });
    column->addWidget(zoom);

    compare = new QComboBox(page);
    compare->addItems({QStringLiteral("After only"), QStringLiteral("Side by side"), QStringLiteral("Split left/right"),
                       QStringLiteral("Above and below"), QStringLiteral("Split top/bottom")});
    connect(compare, &QComboBox::currentIndexChanged, this, [this](int index) {
      QElapsedTimer timer;
      timer.start();
      viewer->SetBeforeAfterView(index > 0, std::max(0, index - 1));
      status->setText(QStringLiteral("Compare switched in %1 ms").arg(timer.elapsed()));
    });
    column->addWidget(compare);

    auto* history = new QHBoxLayout;
    undo = new QPushButton(QStringLiteral("Undo"), page);
    redo = new QPushButton(QStringLiteral("Redo"), page);
    connect(undo, &QPushButton::clicked, this, [this] { viewer->Undo(); });
    connect(redo, &QPushButton::clicked, this, [this] { viewer->Redo(); });
    history->addWidget(undo);
    history->addWidget(redo);
    column->addLayout(history);
    column->addStretch();
    return page;
  }

  void Open(const QString& path) {
    viewer->Open(path);
    if (viewer->IsOpenFailed()) status->setText(QStringLiteral("The file you are trying to open is too large"));
    else if (!viewer->IsImageLoaded()) status->setText(QStringLiteral("Can't load image"));
    ReloadSliders();
    UpdateHistoryButtons();
    histogramPage->FollowPicture();
  }

  void UpdateHistoryButtons() {
    undo->setEnabled(viewer->GetUndoDepth() > 0);
    redo->setEnabled(viewer->GetRedoDepth() > 0);
  }

  // The sliders follow the editor (undo, redo, automatic corrections) without sending the values back.
  void ReloadSliders() {
    for (QSlider* slider : sliders) {
      QVariant value, maximum, minimum;
      viewer->GetCommandParameter(value, maximum, minimum, slider->property("Tag").toInt(),
                                  TImageViewer::TargetBackground);
      const QSignalBlocker blocker(slider);
      if (maximum.isValid()) slider->setRange(minimum.toInt(), maximum.toInt());
      slider->setValue(value.toInt());
    }
  }

  TImageViewer* viewer;
  QTabWidget* tabs;
  WatermarkPage* watermarkPage;
  HistogramNavigatorPage* histogramPage;
  WhiteBalancePage* whiteBalancePage;
  FullScreenDriver* fullScreen;
  std::vector<QSlider*> sliders;
  QPushButton* undo;
  QPushButton* redo;
  QComboBox* zoom;
  QComboBox* compare;
  QLabel* status;
};

// Takes "--name value" out of the arguments; empty when it is not there.
QString TakeOption(QStringList& arguments, const QString& name) {
  const qsizetype at = arguments.indexOf(name);
  if (at < 0 || at + 1 >= arguments.size()) return {};
  const QString value = arguments.at(at + 1);
  arguments.remove(at, 2);
  return value;
}

bool TakeFlag(QStringList& arguments, const QString& name) { return arguments.removeAll(name) > 0; }

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QStringList arguments = app.arguments().mid(1);
  const QString screenshot = TakeOption(arguments, QStringLiteral("--screenshot"));
  const QString demoPicture = TakeOption(arguments, QStringLiteral("--demo-picture"));
  const QString page = TakeOption(arguments, QStringLiteral("--page"));
  const QString watermarkText = TakeOption(arguments, QStringLiteral("--watermark"));
  const QString zoom = TakeOption(arguments, QStringLiteral("--zoom"));
  const QString watermarkPage = TakeOption(arguments, QStringLiteral("--watermark-page"));
  const QStringList pickAt = TakeOption(arguments, QStringLiteral("--pick")).split(u',');
  const bool fullScreen = TakeFlag(arguments, QStringLiteral("--fullscreen"));
  // The application's skin module: every frame takes the built-in skin from it as it is made.
  TSkinData skinData;
  HostWindow window;
  TspSkinnable::SetSkinDataOfTree(&window, skinData.GlobalSkinData);
  TspSkinnable::SetSkinDataOfTree(window.fullScreen->form, skinData.GlobalSkinData);
  window.show();
  QList<std::pair<int, int>> settings;
  int compare = 0;
  for (qsizetype at = arguments.size() - 2; at >= 0; --at) {
    if (arguments.at(at) == QStringLiteral("--set")) {
      const QStringList parts = arguments.at(at + 1).split(u'=');
      if (parts.size() == 2) settings.prepend({parts[0].toInt(), parts[1].toInt()});
      arguments.remove(at, 2);
    } else if (arguments.at(at) == QStringLiteral("--compare")) {
      compare = arguments.at(at + 1).toInt();
      arguments.remove(at, 2);
    }
  }
  if (!demoPicture.isEmpty() && DemoPicture().save(demoPicture, nullptr, 92)) window.Open(demoPicture);
  else if (!arguments.isEmpty()) window.Open(arguments.first());
  for (const auto& [id, value] : settings) window.viewer->SetCommandParameter(value, id, TImageViewer::TargetBackground);
  window.compare->setCurrentIndex(compare);
  window.zoom->setCurrentIndex(std::clamp(zoom.toInt(), 0, 3));
  const QStringList pages = {QStringLiteral("adjust"), QStringLiteral("watermark"), QStringLiteral("histogram"),
                             QStringLiteral("whitebalance")};
  window.tabs->setCurrentIndex(std::max<qsizetype>(0, pages.indexOf(page)));
  TWatermark* watermark = window.watermarkPage->watermark;
  if (!watermarkText.isEmpty()) {
    watermark->eText->SetText(watermarkText);
    watermark->SetTextWatermarkEnabled(true);
  }
  if (watermarkPage == QStringLiteral("color")) watermark->sbColorClick();
  else if (watermarkPage == QStringLiteral("shadow")) watermark->sbShadowClick();
  else if (watermarkPage == QStringLiteral("stroke")) watermark->sbStrokeClick();
  if (pickAt.size() == 2) {
    window.whiteBalancePage->SetPicking(true);
    if (auto* engine = qobject_cast<vek::editor::ImageEditorEngine*>(window.viewer->ieMainImage))
      engine->PickWhiteBalance(QPointF(pickAt[0].toDouble(), pickAt[1].toDouble()));
  }
  if (!screenshot.isEmpty()) {
    QTimer::singleShot(3000, &window, [&] {
      if (window.whiteBalancePage->magnifier->isVisible()) {
        // The magnifier is a window of its own: the whole screen shows both.
        window.screen()->grabWindow(0).save(screenshot);
        app.quit();
        return;
      }
      if (!fullScreen) {
        window.grab().save(screenshot);
        app.quit();
        return;
      }
      window.fullScreen->Run([&](TfrmFullScreen* form) {
        form->grab().save(screenshot);
        form->close();
        app.quit();
      });
    });
  }
  return app.exec();
}
