#include "MediaPages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "controls/media/TJIXMaskSpin.h"
#include "controls/media/TJIXMultyTrim.h"
#include "controls/media/TJIXRichEdit.h"
#include "platform/skin/TspSkinCheckRadioBox.h"
#include "platform/skin/TspSkinComboBox.h"
#include "platform/skin/TspSkinEdit.h"
#include "platform/skin/TspSkinMemo.h"
#include "platform/skin/TspSkinStdLabel.h"

namespace MediaPages {

namespace {

TspSkinMemo* EventLog(QWidget* parent) {
  auto* log = new TspSkinMemo(parent);
  log->SetReadOnly(true);
  log->setMinimumHeight(90);
  return log;
}

void Log(TspSkinMemo* log, const QString& line) { log->appendPlainText(line); }

TspSkinCheckRadioBox* Switch(QWidget* parent, const QString& caption, bool checked, std::function<void(bool)> apply) {
  auto* box = new TspSkinCheckRadioBox(parent);
  box->SetCaption(caption);
  box->SetChecked(checked);
  box->OnClick = [box, apply = std::move(apply)](QObject*) { apply(box->Checked()); };
  return box;
}

TspSkinStdLabel* Caption(QWidget* parent, const QString& text) {
  auto* label = new TspSkinStdLabel(parent);
  label->SetCaption(text);
  return label;
}

// Three selections with fades, four markers of which one is fixed, over 0..9000.
void Fill(TJIXMultyTrim* bar) {
  bar->SetUseFade(true);
  const int ranges[][4] = {{500, 2000, 800, 1700}, {3000, 4500, 3300, 4200}, {6000, 8000, 6400, 7600}};
  for (const auto& r : ranges) {
    TJIXMTSelection* s = bar->Selections()->Insert(bar->Selections()->GetCount());
    s->FadeEnabled = true;
    s->SetPositions(r[0], r[1], r[2], r[3]);
  }
  const int markers[] = {1000, 2500, 5200, 8500};
  for (int value : markers) {
    TJIXMTMarker* m = bar->Markers()->Insert(bar->Markers()->GetCount());
    m->SetValue(value);
    m->SetFixed(value == 5200);
  }
  bar->SetValue(3600);
  bar->SetViewRange(2000, 6000);
}

void WireEvents(TJIXMultyTrim* bar, const QString& name, TspSkinMemo* log) {
  bar->OnChangeSelection = [=](QObject*, int index) { Log(log, name + QStringLiteral(": selection %1 changed").arg(index)); };
  bar->OnChangeMarker = [=](QObject*, int index) {
    Log(log, name + QStringLiteral(": marker %1 moved to %2").arg(index).arg(bar->Markers()->GetMarker(index)->Value));
  };
  bar->OnSelectMarker = [=](QObject*, int index) { Log(log, name + QStringLiteral(": marker %1 selected").arg(index)); };
  bar->OnEndChangingValue = [=](QObject*) { Log(log, name + QStringLiteral(": value %1").arg(bar->Value())); };
  bar->OnChangeLinesCount = [=](QObject*) { Log(log, name + QStringLiteral(": zoom switched")); };
}

void BuildTrimBar(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  auto* log = EventLog(page);
  auto* single = new TJIXMultyTrim(page);
  single->setFixedHeight(36);
  auto* zoomed = new TJIXMultyTrim(page);
  zoomed->setFixedHeight(96);
  zoomed->SetShowZoom(true);
  for (TJIXMultyTrim* bar : {single, zoomed}) {
    Fill(bar);
    bar->SetShowBoundaryThumb(true);
  }
  WireEvents(single, QStringLiteral("bar"), log);
  WireEvents(zoomed, QStringLiteral("zoomed bar"), log);

  auto* switches = new QHBoxLayout;
  switches->addWidget(Switch(page, QStringLiteral("Zoom on the first bar"), false, [=](bool on) {
    single->setFixedHeight(on ? 96 : 36);
    single->SetShowZoom(on);
  }));
  switches->addWidget(Switch(page, QStringLiteral("Power curve"), false, [=](bool on) {
    single->SetLogariphmic(on);
    zoomed->SetLogariphmic(on);
  }));
  switches->addWidget(Switch(page, QStringLiteral("Fades"), true, [=](bool on) {
    single->SetUseFade(on);
    zoomed->SetUseFade(on);
  }));
  switches->addWidget(Switch(page, QStringLiteral("Boundary flags"), true, [=](bool on) {
    single->SetShowBoundaryThumb(on);
    zoomed->SetShowBoundaryThumb(on);
  }));
  switches->addStretch();

  layout->addWidget(Caption(page, QStringLiteral("Drag the thumb, the selection edges, the fade handles and the markers; the diamond at 5200 is fixed.")));
  layout->addWidget(single);
  layout->addWidget(Caption(page, QStringLiteral("Zoomed: the area under the upper bar chooses what the lower bar shows.")));
  layout->addWidget(zoomed);
  layout->addLayout(switches);
  layout->addWidget(log);
}

const char* const kFormatNames[] = {"hh:mm:ss.zzz", "hh:mm:ss.zz", "hh:mm:ss.z", "hh:mm:ss",
                                    "hh:mm",        "mm:ss.zzz",   "mm:ss"};

void BuildTimeCode(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  auto* log = EventLog(page);
  auto* grid = new QGridLayout;
  auto* spin = new TJIXMaskSpin(page);
  spin->SetValue(3723004);
  spin->setFixedWidth(160);
  spin->OnChange = [=](QObject*) { Log(log, QStringLiteral("value %1 ms").arg(spin->Value())); };

  auto* format = new TspSkinComboBox(page);
  for (const char* name : kFormatNames) format->AddItem(QLatin1String(name));
  format->SetItemIndex(0);
  format->OnChange = [=](QObject*) { spin->SetFormat(static_cast<timeFormat>(format->ItemIndex())); };
  auto* minEdit = new TspSkinEdit(page);
  minEdit->SetText(QStringLiteral("0"));
  auto* maxEdit = new TspSkinEdit(page);
  maxEdit->SetText(QString::number(spin->MaxValue()));
  QObject::connect(minEdit, &QLineEdit::editingFinished, page, [=] { spin->SetMinValue(minEdit->Text().toInt()); });
  QObject::connect(maxEdit, &QLineEdit::editingFinished, page, [=] {
    spin->SetMaxValue(maxEdit->Text().toInt());
    maxEdit->SetText(QString::number(spin->MaxValue()));
  });

  grid->addWidget(Caption(page, QStringLiteral("Time code")), 0, 0);
  grid->addWidget(spin, 0, 1);
  grid->addWidget(Caption(page, QStringLiteral("Format")), 1, 0);
  grid->addWidget(format, 1, 1);
  grid->addWidget(Caption(page, QStringLiteral("Smallest (ms)")), 2, 0);
  grid->addWidget(minEdit, 2, 1);
  grid->addWidget(Caption(page, QStringLiteral("Largest (ms)")), 3, 0);
  grid->addWidget(maxEdit, 3, 1);

  // Every format side by side, on the same value.
  for (int f = 0; f < 7; ++f) {
    auto* sample = new TJIXMaskSpin(page);
    sample->SetFormat(static_cast<timeFormat>(f));
    sample->SetValue(3723456);
    sample->setFixedWidth(140);
    grid->addWidget(Caption(page, QLatin1String(kFormatNames[f])), f, 2);
    grid->addWidget(sample, f, 3);
  }
  grid->setColumnStretch(4, 1);
  layout->addLayout(grid);
  layout->addWidget(log);
}

const char* const kSampleMarkup =
    "<b>Markup label<~b> wraps words by width and keeps styles from line to line: <i>italic<~i>, <u>underlined<~u>, "
    "<s>struck out<~s> and <c=$3050E0>coloured<c=$909090> text.<br>Links show only their words: "
    "<lnu><l=https://example.org/help>the help pages on the web<~l> or <l=mailto:someone@example.org>a mail<~l>, "
    "while <l=file:///etc/hosts>a local file<~l> opens only when the handler agrees.";

void BuildMarkup(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  auto* log = EventLog(page);
  auto* source = new TspSkinMemo(page);
  source->SetText(QLatin1String(kSampleMarkup));
  source->SetWordWrap(true);
  source->setFixedHeight(80);
  auto* label = new TJIXRichEdit(page);
  label->setMinimumHeight(110);
  label->SetText(source->Text());
  QObject::connect(source, &QPlainTextEdit::textChanged, page, [=] { label->SetText(source->Text()); });

  bool* openExternally = new bool(false);
  QObject::connect(page, &QObject::destroyed, [openExternally] { delete openExternally; });
  label->OnLinkClick = [=](QObject*, const QString& link, const QString& text, bool& defaul) {
    Log(log, QStringLiteral("click %1 (%2)%3").arg(link, text, *openExternally ? QString() : QStringLiteral(", not opened")));
    defaul = *openExternally;
  };
  label->OnLinkEnter = [=](QObject*, const QString& link, const QString&) { Log(log, QStringLiteral("enter ") + link); };
  label->OnLinkLeave = [=](QObject*, const QString& link, const QString&) { Log(log, QStringLiteral("leave ") + link); };

  auto* options = new QHBoxLayout;
  auto* align = new TspSkinComboBox(page);
  for (const char* name : {"left", "right", "centre", "width"}) align->AddItem(QLatin1String(name));
  align->SetItemIndex(0);
  align->OnChange = [=](QObject*) { label->SetAlignText(static_cast<TJIXAlignText>(align->ItemIndex())); };
  options->addWidget(Caption(page, QStringLiteral("Alignment")));
  options->addWidget(align);
  options->addWidget(Switch(page, QStringLiteral("Links open externally"), false, [=](bool on) { *openExternally = on; }));
  options->addStretch();

  layout->addWidget(source);
  layout->addLayout(options);
  layout->addWidget(label);
  layout->addWidget(log);
}

}  // namespace

QList<Page> All() {
  return {
      {QStringLiteral("trimbar"), QStringLiteral("Trim bar"), BuildTrimBar},
      {QStringLiteral("timecode"), QStringLiteral("Time-code spin edit"), BuildTimeCode},
      {QStringLiteral("markup"), QStringLiteral("Markup label"), BuildMarkup},
  };
}

}  // namespace MediaPages
