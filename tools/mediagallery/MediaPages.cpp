/*
 * Builds the demonstration pages for a set of media controls. All lists the pages as a short name,
 * a title and a function that fills an empty widget, so a page costs nothing until its function is
 * called. The Build functions create their controls under the page widget, and several report
 * control events to a read-only memo from EventLog; Switch, Caption and Pictures make the repeated
 * parts. Handlers capture raw pointers by value, which relies on the controls they touch living
 * under the same page.
 */
#include "MediaPages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMetaEnum>
#include <QPainter>
#include <QVBoxLayout>

#include "controls/media/TJIXActionButton.h"
#include "controls/media/TJIXAnimateButtons.h"
#include "controls/media/TJIXBoundlessSlider.h"
#include "controls/media/TJIXButtonsPanel.h"
#include "controls/media/TJIXColorLinks.h"
#include "controls/media/TJIXFormFader.h"
#include "controls/media/TJIXGradientPanel.h"
#include "controls/media/TJIXGradientSelector.h"
#include "controls/media/TJIXMaskSpin.h"
#include "controls/media/TJIXMessageObserver.h"
#include "controls/media/TJIXMultyTrim.h"
#include "controls/media/TJIXRichEdit.h"
#include "platform/skin/TspSkinButton.h"
#include "platform/skin/TspSkinCheckRadioBox.h"
#include "platform/skin/TspSkinComboBox.h"
#include "platform/skin/TspSkinEdit.h"
#include "platform/skin/TspSkinMemo.h"
#include "platform/skin/TspSkinPanel.h"
#include "platform/skin/TspSkinStdLabel.h"

namespace MediaPages {

namespace {

// The parent owns the memo, but the caller must still put it into a layout. Pages create it early,
// so that handlers can capture it, and mostly add it last.
TspSkinMemo* EventLog(QWidget* parent) {
  auto* log = new TspSkinMemo(parent);
  log->SetReadOnly(true);
  log->setMinimumHeight(90);
  return log;
}

void Log(TspSkinMemo* log, const QString& line) { log->appendPlainText(line); }

// The starting state is set before OnClick is assigned and is not passed to apply. The caller must
// therefore put the control into the matching state itself. Later clicks pass on whatever Checked
// returns at that moment.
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
  // A row holds the outer start and end, then the two inner fade positions. {500, 2000, 800, 1700}
  // spans 500 to 2000 with fades of 300 at both ends; the last row has fades of 400. The inner
  // pair must stay inside the outer one.
  const int ranges[][4] = {{500, 2000, 800, 1700}, {3000, 4500, 3300, 4200}, {6000, 8000, 6400, 7600}};
  for (const auto& r : ranges) {
    // Inserting at the current count appends, so selection indexes follow the order of the rows;
    // the markers below work the same way.
    TJIXMTSelection* s = bar->Selections()->Insert(bar->Selections()->GetCount());
    s->FadeEnabled = true;
    s->SetPositions(r[0], r[1], r[2], r[3]);
  }
  const int markers[] = {1000, 2500, 5200, 8500};
  for (int value : markers) {
    TJIXMTMarker* m = bar->Markers()->Insert(bar->Markers()->GetCount());
    m->SetValue(value);
    // The page's caption tells the user that the marker at 5200 is fixed, so change the two
    // together.
    m->SetFixed(value == 5200);
  }
  bar->SetValue(3600);
  // With this range just the middle selection, 3000 to 4500, lies in view: the first ends at 2000
  // and the third starts at 6000. The value 3600 and the markers at 2500 and 5200 are inside it
  // too.
  bar->SetViewRange(2000, 6000);
}

// The name begins each line, which lets two bars write to the same memo. The lambdas copy the name
// and the pointers, so they do not depend on the arguments after the call returns.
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
  // Both bars get the same data, so they differ just in zoom and height and can be compared
  // directly.
  for (TJIXMultyTrim* bar : {single, zoomed}) {
    Fill(bar);
    bar->SetShowBoundaryThumb(true);
  }
  // Wired after Fill, so that setting up the selections, markers and value writes nothing to the
  // log.
  WireEvents(single, QStringLiteral("bar"), log);
  WireEvents(zoomed, QStringLiteral("zoomed bar"), log);

  auto* switches = new QHBoxLayout;
  // The zoomed look needs the taller bar, so the height moves between 36 and 96 along with it; 96
  // is also the height of the second bar.
  switches->addWidget(Switch(page, QStringLiteral("Zoom on the first bar"), false, [=](bool on) {
    single->setFixedHeight(on ? 96 : 36);
    single->SetShowZoom(on);
  }));
  switches->addWidget(Switch(page, QStringLiteral("Power curve"), false, [=](bool on) {
    single->SetLogariphmic(on);
    zoomed->SetLogariphmic(on);
  }));
  // Starts checked because Fill has already turned fades on. The boundary switch below does so for
  // the same reason, after the loop that set up both bars.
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

// An index into this table is cast straight to timeFormat, so the order must match that enum. The
// sample loop in BuildTimeCode has its own bound of 7, which must change with the number of names.
const char* const kFormatNames[] = {"hh:mm:ss.zzz", "hh:mm:ss.zz", "hh:mm:ss.z", "hh:mm:ss",
                                    "hh:mm",        "mm:ss.zzz",   "mm:ss"};

void BuildTimeCode(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  auto* log = EventLog(page);
  auto* grid = new QGridLayout;
  auto* spin = new TJIXMaskSpin(page);
  // In milliseconds this is 1 h 2 min 3 s and 4 ms: 3600000 + 120000 + 3000 + 4. The small last
  // part shows whether the leading zeros are kept.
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
  // Text that is not a number becomes 0 through toInt, so clearing the field sets the smallest
  // value to 0.
  QObject::connect(minEdit, &QLineEdit::editingFinished, page, [=] { spin->SetMinValue(minEdit->Text().toInt()); });
  QObject::connect(maxEdit, &QLineEdit::editingFinished, page, [=] {
    spin->SetMaxValue(maxEdit->Text().toInt());
    // Reads the limit back, so that the field shows what the spin edit holds and not merely what
    // was typed.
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
    // 1 h 2 min 3 s and 456 ms, with three different digits after the seconds so that the formats
    // can be told apart.
    sample->SetValue(3723456);
    sample->setFixedWidth(140);
    // The samples use rows 0 to 6 in columns 2 and 3, beside the four rows of settings in columns
    // 0 and 1.
    grid->addWidget(Caption(page, QLatin1String(kFormatNames[f])), f, 2);
    grid->addWidget(sample, f, 3);
  }
  // Column 4 holds nothing and takes the spare width, which keeps the others together on the left.
  grid->setColumnStretch(4, 1);
  layout->addLayout(grid);
  layout->addWidget(log);
}

// A style is closed by a tilde before its letter, while the colour is changed back by a second
// colour tag. The three links cover a web page, a mail address and a local file, so the click
// handler can be tried on each kind.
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

  // The switch and the link handler must see one value, and lambdas that capture by value would
  // each get a copy of a plain bool. It is freed on the page's destroyed signal, by which time the
  // QWidget destructor has deleted the child widgets that use it.
  bool* openExternally = new bool(false);
  QObject::connect(page, &QObject::destroyed, [openExternally] { delete openExternally; });
  // The handler answers through defaul, passed by reference: false while the switch is off, and
  // the log line then ends in "not opened".
  label->OnLinkClick = [=](QObject*, const QString& link, const QString& text, bool& defaul) {
    // The three-argument arg fills the places in one pass, so a percent sign followed by a digit
    // inside a link is not taken for a place, as it could be with chained calls.
    Log(log, QStringLiteral("click %1 (%2)%3").arg(link, text, *openExternally ? QString() : QStringLiteral(", not opened")));
    defaul = *openExternally;
  };
  label->OnLinkEnter = [=](QObject*, const QString& link, const QString&) { Log(log, QStringLiteral("enter ") + link); };
  label->OnLinkLeave = [=](QObject*, const QString& link, const QString&) { Log(log, QStringLiteral("leave ") + link); };

  auto* options = new QHBoxLayout;
  auto* align = new TspSkinComboBox(page);
  for (const char* name : {"left", "right", "centre", "width"}) align->AddItem(QLatin1String(name));
  align->SetItemIndex(0);
  // The combo index is cast to TJIXAlignText, so the names above must stay in the order of that
  // enum.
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

// Pictures for the button pages: numbered squares in one colour.
TspPNGImageList* Pictures(QObject* owner, int count, int side, QColor colour) {
  auto* list = new TspPNGImageList(owner);
  list->SetSize(side, side);
  for (int i = 0; i < count; ++i) {
    QImage picture(side, side, QImage::Format_ARGB32);
    // A new QImage has undefined contents, so it must be cleared before the circle is drawn, or
    // the corners would show leftover memory.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(picture.rect().adjusted(1, 1, -1, -1));
    painter.setPen(Qt::white);
    // The numbers start at 1 while image indexes start at 0: the picture at index 5 shows 6.
    painter.drawText(picture.rect(), Qt::AlignCenter, QString::number(i + 1));
    // Finishes the drawing before the picture is added to the list.
    painter.end();
    list->Add(picture);
  }
  return list;
}

void BuildMarquee(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  auto* running = new TJIXBoundlessSlider(page);
  running->setFixedHeight(22);
  running->SetCaption(QStringLiteral("Reading the folder"));
  running->SetRun(true);
  auto* thumbs = new TJIXBoundlessSlider(page);
  thumbs->setFixedHeight(24);
  thumbs->SetSliderStyle(bsThumbs);
  thumbs->SetBorderStyle(sFlatRoundRect);
  thumbs->SetRun(true);
  auto* progress = new TJIXBoundlessSlider(page);
  progress->setFixedHeight(22);
  progress->SetProgress(true);
  progress->SetPosition(40);
  // The text is set by hand and is not tied to SetPosition, so the two must be changed together.
  progress->SetCaption(QStringLiteral("40 %"));
  layout->addWidget(Caption(page, QStringLiteral("Running, thumbs and progress")));
  layout->addWidget(running);
  layout->addWidget(thumbs);
  layout->addWidget(progress);
  layout->addStretch();
}

void BuildGradients(QWidget* page) {
  auto* layout = new QHBoxLayout(page);
  auto* selector = new TJIXGradientSelector(page);
  selector->setFixedSize(140, 110);
  auto* panel = new TJIXGradientPanel(page);
  panel->setMinimumSize(160, 110);
  panel->SetStartColor(0xC08040);
  panel->SetEndColor(clWhite);
  // Sets no colours, so it shows the control's own, unlike the panel before it.
  auto* faded = new TJIXGradientPanel(page);
  faded->setMinimumSize(160, 110);
  faded->SetVerticalGradient(true);
  faded->SetTransporent(true);
  layout->addWidget(selector);
  layout->addWidget(panel);
  layout->addWidget(faded);
}

void BuildButtonsPanels(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  auto* log = EventLog(page);
  TspPNGImageList* pictures = Pictures(page, 6, 32, QColor(40, 110, 180));
  for (int p = 0; p < 2; ++p) {
    auto* panel = new TJIXButtonsPanel(page);
    panel->setMinimumHeight(130);
    panel->SetImageList(pictures);
    panel->DragButtons = true;
    panel->SetGroupStyle(p == 1);
    for (int i = 0; i < 4; ++i) {
      // The tools are numbered across both panels, 1 to 8, but there are six pictures, so the
      // image index wraps. For p = 1 and i = 2 the action is "Tool 7" and the image index is 6 % 6
      // = 0.
      auto* action = new QAction(QStringLiteral("Tool %1").arg(p * 4 + i + 1), panel);
      // Reports the action itself, separately from the panel's OnButtonClick below, so the log can
      // tell a click from an action that ran.
      QObject::connect(action, &QAction::triggered, page, [=] { Log(log, action->text() + QStringLiteral(" runs")); });
      TJIXButtonItem* item = panel->Items()->Add();
      item->SetAction(action);
      item->SetImageIndex((p * 4 + i) % 6);
    }
    // The index counts from 0 within one panel, unlike the tool numbers: index 0 in panel 1 starts
    // out as "Tool 5".
    panel->OnButtonClick = [=](QObject*, int index) { Log(log, QStringLiteral("panel %1: button %2").arg(p).arg(index)); };
    layout->addWidget(panel);
  }
  layout->addWidget(log);
}

void BuildAnimated(QWidget* page) {
  auto* layout = new QHBoxLayout(page);
  auto* log = EventLog(page);
  auto* buttons = new TJIXAnimateButtons(page);
  buttons->setFixedWidth(120);
  buttons->SetTextOffset(26);  // captions below the largest picture
  buttons->SetBtnInterval(30);  // room for the captions between the buttons
  // The three lists hold four pictures each in different sizes, 32, 48 and 40, so a button changes
  // size as well as colour with its state.
  buttons->SetSmallImage(Pictures(page, 4, 32, QColor(90, 90, 90)));
  buttons->SetSelectImage(Pictures(page, 4, 48, QColor(40, 140, 60)));
  buttons->SetDownImage(Pictures(page, 4, 40, QColor(180, 60, 40)));
  for (int i = 0; i < buttons->ButtonsCount(); ++i) {
    buttons->GetButton(i)->Caption = QStringLiteral("Step %1").arg(i + 1);
    buttons->GetButton(i)->Hint = QStringLiteral("Go to step %1").arg(i + 1);
  }
  // Needs at least four buttons. The count is not set here but read from the control, after the
  // picture lists of four are in place.
  buttons->GetButton(3)->Enabled = false;
  buttons->OnClick = [=](TJIXAnimateButtons*, int index) { Log(log, QStringLiteral("click %1").arg(index)); };
  auto* strip = new TJIXActionButton(page);
  strip->setFixedHeight(28);
  for (int i = 0; i < 8; ++i) {
    TspSkinButton* step = strip->AddButton();
    step->SetCaption(QStringLiteral("Stage %1").arg(i + 1));
    step->resize(80, 28);
  }
  // Runs once the captions and sizes are set; the eight steps are 640 pixels wide together.
  strip->UpdateItems();
  auto* right = new QVBoxLayout;
  right->addWidget(Caption(page, QStringLiteral("Action strip (arrows scroll, hold to repeat)")));
  right->addWidget(strip);
  right->addWidget(log);
  layout->addWidget(buttons);
  layout->addLayout(right);
}

void BuildObserver(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  auto* log = EventLog(page);
  auto* watched = new TspSkinEdit(page);
  watched->SetText(QStringLiteral("Type, resize or move over this field"));
  auto* observer = new TJIXMessageObserver(page);
  observer->OnWndProcExit = [=](const TJIXMessageRetInfo* info) {
    const QEvent::Type type = info->message;
    // Lets just four kinds of event through, since paint and mouse events would flood the log.
    // These four have names in the QEvent::Type enum, so valueToKey does not return null for them.
    if (type == QEvent::KeyPress || type == QEvent::Resize || type == QEvent::FocusIn || type == QEvent::FocusOut)
      Log(log, QStringLiteral("%1, handled: %2")
                   .arg(QLatin1String(QMetaEnum::fromType<QEvent::Type>().valueToKey(type)))
                   .arg(info->lResult ? QStringLiteral("yes") : QStringLiteral("no")));
  };
  // Set last, so the handler is in place and the initial text has been written before watching
  // begins.
  observer->SetTarget(watched);
  layout->addWidget(Caption(page, QStringLiteral("Events of the field, reported after it handled them")));
  layout->addWidget(watched);
  layout->addWidget(log);
}

// The three looks of the overlay over the covered panel, side by side, as the window would show them at full
// alpha; drawn from the panel as it is now, so the page shows them without opening the overlay window.
class FaderLooks : public QWidget {
 public:
  // Keeps a bare pointer to the covered widget, which must stay alive for as long as this one can
  // be painted; BuildFader puts both under the same page.
  explicit FaderLooks(QWidget* covered, QWidget* parent) : QWidget(parent), m_covered(covered) {
    setMinimumHeight(120);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // Renders the panel afresh on each paint. The image is null when the panel has no area yet,
    // and nothing is drawn then.
    const QImage below = m_covered->grab().toImage();
    if (below.isNull()) return;
    QPainter painter(this);
    // Leaves two gaps of 10 between three columns: a width of 320 gives 100 each, at x = 0, 110
    // and 220. The height gives up 18 for the names, and the pictures start at y = 16.
    const int width = (this->width() - 20) / 3;
    const QSize size = below.size().scaled(width, height() - 18, Qt::KeepAspectRatio);
    const char* const names[] = {"Blend", "Blur", "Texture"};
    // The loop counter is compared with the fader's effect constants, and the last branch takes
    // whatever is neither blend nor blur. The names array must keep the same order.
    for (int look = 0; look < 3; ++look) {
      QImage shown = below.convertToFormat(QImage::Format_RGB32);
      QPainter over(&shown);
      if (look == enBlend) {
        over.setOpacity(TJIXFormFader::kBlendAlpha / 255.0);
        over.fillRect(shown.rect(), Qt::black);
      } else if (look == enBlur) {
        // Black goes down first to hide the sharp picture; the blurred one on top is then darkened
        // by its partial opacity instead of mixing with the original.
        over.fillRect(shown.rect(), Qt::black);
        over.setOpacity(TJIXFormFader::kBlurAlpha / 255.0);
        over.drawImage(0, 0, TJIXFormFader::BlurAndDarken(below).convertToFormat(QImage::Format_RGB32));
      } else {
        over.setOpacity(TJIXFormFader::kBlendAlpha / 255.0);
        // A brush made from the tile repeats it over the whole picture, whatever its size.
        over.fillRect(shown.rect(), QBrush(TJIXFormFader::BackgroundTile()));
      }
      over.end();
      const QRect place(look * (width + 10), 16, size.width(), size.height());
      painter.drawImage(place, shown);
      painter.drawText(place.left(), 12, QLatin1String(names[look]));
    }
  }

 private:
  QWidget* m_covered;
};

void BuildFader(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  auto* covered = new TspSkinPanel(page);
  covered->setMinimumHeight(150);
  auto* inside = new QHBoxLayout(covered);
  auto* gradient = new TJIXGradientPanel(covered);
  gradient->SetStartColor(0x3060E0);
  gradient->SetEndColor(0x20C0F0);
  auto* note = new TJIXRichEdit(covered);
  note->SetText(QStringLiteral("<b>Fades<~b> in over 300 ms and out again; the overlay follows the panel when the "
                               "window is moved or sized."));
  inside->addWidget(gradient);
  inside->addWidget(note);

  auto* fader = new TJIXFormFader(page);
  auto* effect = new TspSkinComboBox(page);
  effect->SetStyle(spcbFixedStyle);
  // The order must match FormFaderType, because the index is cast to it, and FaderLooks draws its
  // samples in this order too.
  for (const char* name : {"Blend", "Blur", "Texture"}) effect->AddItem(QLatin1String(name));
  effect->SetItemIndex(0);
  effect->OnChange = [=](QObject*) { fader->SetFadeEffect(static_cast<FormFaderType>(effect->ItemIndex())); };
  auto* show = new TspSkinButton(page);
  show->SetCaption(QStringLiteral("Show"));
  show->OnClick = [=](QObject*) {
    // The fader gets its owner at the first Show, and later clicks skip the call while the owner
    // is unchanged.
    if (fader->Owner() != covered) fader->SetOwner(covered);
    fader->Show();
  };
  auto* hide = new TspSkinButton(page);
  hide->SetCaption(QStringLiteral("Hide"));
  hide->OnClick = [=](QObject*) { fader->Hide(); };

  auto* controls = new QHBoxLayout;
  controls->addWidget(Caption(page, QStringLiteral("Effect")));
  controls->addWidget(effect);
  controls->addWidget(show);
  controls->addWidget(hide);
  controls->addStretch();
  layout->addWidget(Caption(page, QStringLiteral("Show fades an overlay in over the panel below; the strip at the bottom shows each effect.")));
  layout->addWidget(covered);
  layout->addLayout(controls);
  layout->addWidget(new FaderLooks(covered, page));
}

void BuildColorLinks(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  auto* links = new TJIXColorLinks(page);
  links->setFixedSize(437, 257);
  layout->addWidget(Caption(page, QStringLiteral("Schemes are kept in the gallery's own registry folder.")));
  layout->addWidget(links);
  layout->addStretch();
}

}  // namespace

// Builds a new list on each call, in the order written here. A new page needs its Build function
// and a row in this list.
QList<Page> All() {
  return {
      {QStringLiteral("trimbar"), QStringLiteral("Trim bar"), BuildTrimBar},
      {QStringLiteral("timecode"), QStringLiteral("Time-code spin edit"), BuildTimeCode},
      {QStringLiteral("markup"), QStringLiteral("Markup label"), BuildMarkup},
      {QStringLiteral("marquee"), QStringLiteral("Marquee slider"), BuildMarquee},
      {QStringLiteral("gradients"), QStringLiteral("Gradient selector and panels"), BuildGradients},
      {QStringLiteral("buttonspanel"), QStringLiteral("Buttons panels"), BuildButtonsPanels},
      {QStringLiteral("animated"), QStringLiteral("Animated buttons and action strip"), BuildAnimated},
      {QStringLiteral("observer"), QStringLiteral("Message observer"), BuildObserver},
      {QStringLiteral("fader"), QStringLiteral("Form fader"), BuildFader},
      {QStringLiteral("colorlinks"), QStringLiteral("Colour-scheme editor"), BuildColorLinks},
  };
}

}  // namespace MediaPages
