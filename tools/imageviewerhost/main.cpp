// Hosts a TImageViewer beside a few adjustment sliders, the zoom and compare controls, undo and redo.
//
//   vek_imageviewerhost [picture] [--set id=value]... [--compare 0-4] [--screenshot out.png]
//
// --set changes a background parameter by its id after opening, --compare picks an entry of the compare list, so a
// look can be reproduced. With --screenshot the window draws itself into the file once the picture is shown, and
// quits. The frame draws from the built-in skin; the status line shows how long the last compare switch took.

#include "editing/ImageViewer.h"
#include "platform/skin/TspCompressedStoredSkin.h"
#include "platform/skin/TspSkinData.h"
#include "platform/skin/TspSkinnable.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

namespace {

struct SliderEntry {
  const char* caption;
  int parameterId;
};

constexpr SliderEntry kSliders[] = {
    {"Exposure", 29}, {"Brightness", 14}, {"Contrast", 15},    {"Saturation", 22}, {"Temperature", 24},
    {"Tint", 58},     {"Clarity", 62},    {"Vibrance", 63},    {"Fill light", 27}, {"Vignette", 54},
};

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

    auto* form = new QFormLayout;
    side->addLayout(form);
    for (const SliderEntry& entry : kSliders) {
      auto* slider = new QSlider(Qt::Horizontal, this);
      slider->setMinimumWidth(220);
      slider->setProperty("Tag", entry.parameterId);
      connect(slider, &QSlider::valueChanged, this,
              [this, id = entry.parameterId](int value) { viewer->SetCommandParameter(value, id, TImageViewer::TargetBackground); });
      form->addRow(QString::fromLatin1(entry.caption), slider);
      sliders.push_back(slider);
    }

    auto* autoTone = new QPushButton(QStringLiteral("Auto tone"), this);
    connect(autoTone, &QPushButton::clicked, this, [this] { viewer->SetCommandParameter(1, 65, TImageViewer::TargetBackground); });
    side->addWidget(autoTone);

    auto* zoom = new QComboBox(this);
    zoom->addItems({QStringLiteral("Fit"), QStringLiteral("100%"), QStringLiteral("200%"), QStringLiteral("300%")});
    connect(zoom, &QComboBox::currentIndexChanged, this, [this](int index) { viewer->SetZoom(index == 0 ? -1 : index); });
    side->addWidget(zoom);

    compare = new QComboBox(this);
    compare->addItems({QStringLiteral("After only"), QStringLiteral("Side by side"), QStringLiteral("Split left/right"),
                       QStringLiteral("Above and below"), QStringLiteral("Split top/bottom")});
    connect(compare, &QComboBox::currentIndexChanged, this, [this](int index) {
      QElapsedTimer timer;
      timer.start();
      viewer->SetBeforeAfterView(index > 0, std::max(0, index - 1));
      status->setText(QStringLiteral("Compare switched in %1 ms").arg(timer.elapsed()));
    });
    side->addWidget(compare);

    auto* history = new QHBoxLayout;
    undo = new QPushButton(QStringLiteral("Undo"), this);
    redo = new QPushButton(QStringLiteral("Redo"), this);
    connect(undo, &QPushButton::clicked, this, [this] { viewer->Undo(); });
    connect(redo, &QPushButton::clicked, this, [this] { viewer->Redo(); });
    history->addWidget(undo);
    history->addWidget(redo);
    side->addLayout(history);
    status = new QLabel(this);
    side->addWidget(status);
    side->addStretch();

    viewer->OnParamChange = [this](QObject*) { ReloadSliders(); };
    viewer->OnHistoryChange = [this](QObject*, int) { UpdateHistoryButtons(); };
    UpdateHistoryButtons();
    viewer->OnSwitchViewToFast = [this](QObject*) { status->setText(QStringLiteral("Working...")); };
    viewer->OnSwitchViewToSlow = [this](QObject*) {
      status->setText(QStringLiteral("%1 x %2").arg(viewer->GetImageWidth()).arg(viewer->GetImageHeight()));
      ReloadSliders();
    };
  }

  void Open(const QString& path) {
    viewer->Open(path);
    if (viewer->IsOpenFailed()) status->setText(QStringLiteral("The file you are trying to open is too large"));
    else if (!viewer->IsImageLoaded()) status->setText(QStringLiteral("Can't load image"));
    ReloadSliders();
    UpdateHistoryButtons();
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
  std::vector<QSlider*> sliders;
  QPushButton* undo;
  QPushButton* redo;
  QComboBox* compare;
  QLabel* status;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QStringList arguments = app.arguments().mid(1);
  QString screenshot;
  if (const qsizetype at = arguments.indexOf(QStringLiteral("--screenshot")); at >= 0 && at + 1 < arguments.size()) {
    screenshot = arguments.at(at + 1);
    arguments.remove(at, 2);
  }
  TspCompressedStoredSkin storedSkin;
  TspSkinData skin;
  const bool skinned = storedSkin.LoadBuiltIn() && skin.LoadFromCompressedStoredSkin(storedSkin);
  HostWindow window;
  if (skinned) TspSkinnable::SetSkinDataOfTree(window.viewer, &skin);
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
  if (!arguments.isEmpty()) window.Open(arguments.first());
  for (const auto& [id, value] : settings) window.viewer->SetCommandParameter(value, id, TImageViewer::TargetBackground);
  window.compare->setCurrentIndex(compare);
  if (!screenshot.isEmpty()) {
    QTimer::singleShot(3000, &window, [&] {
      window.grab().save(screenshot);
      app.quit();
    });
  }
  return app.exec();
}
