/*
 * Drives a colour dialog around one current colour, m_color, which changes only in Show. Swatches,
 * picker areas, spin edits and the hex field report a choice through callbacks that end there.
 * Show stores the colour, writes the number fields while m_updating is set, and repaints the
 * field, the bar and the preview. The painted parts keep no colour of their own but ask for it
 * through a callback when they paint or handle the mouse. Build has to run before any colour is
 * set, because Show uses the widgets without checking them.
 */
#include "platform/skin/TspSkinColorDialogForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/skin/TspDynamicSkinForm.h"
#include "platform/skin/TspSkinButton.h"
#include "platform/skin/TspSkinColors.h"
#include "platform/skin/TspSkinEdit.h"
#include "platform/skin/TspSkinSpinEdit.h"
#include "platform/skin/TspSkinStdLabel.h"

namespace {

constexpr int kSwatch = 16;
constexpr int kSwatchGap = 4;

// A grid of colour swatches; a click picks one.
class SwatchGrid : public QWidget {
 public:
  // The colours are asked for anew at each size query, paint and press, so the grid follows a
  // changed list once update() is called.
  SwatchGrid(int columns, std::function<QList<QColor>()> colors, std::function<void(int)> pick, QWidget* parent)
      : QWidget(parent), m_columns(columns), m_colors(std::move(colors)), m_pick(std::move(pick)) {
    setFocusPolicy(Qt::NoFocus);
  }
  // Only marks a swatch when painting; a click does not change it, so the pick callback has to.
  // With -1 no swatch is marked.
  int Selected = -1;
  QSize sizeHint() const override {
    // Rounds up so that a partly filled last row counts: 48 colours in 8 columns give (48 + 7) / 8
    // = 6 rows.
    const int rows = (int(m_colors().size()) + m_columns - 1) / m_columns;
    return QSize(m_columns * (kSwatch + kSwatchGap), rows * (kSwatch + kSwatchGap));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QList<QColor> colors = m_colors();
    const TspSkinColors look = TspSkinColors::Of(nullptr, palette());
    for (int i = 0; i < colors.size(); ++i) {
      const QRect r = Cell(i);
      p.fillRect(r, colors[i]);
      p.setPen(i == Selected ? look.Highlight : QColor(0, 0, 0, 120));
      // A one-pixel pen draws one pixel beyond the rectangle's size, so the -1 keeps the frame
      // inside the swatch.
      p.drawRect(r.adjusted(0, 0, -1, -1));
      // The second frame lies two pixels outside the swatch, which is just the margin Cell leaves
      // around it.
      if (i == Selected) p.drawRect(r.adjusted(-2, -2, 1, 1));
    }
  }
  void mousePressEvent(QMouseEvent* event) override {
    const QList<QColor> colors = m_colors();
    // Each swatch is widened by half the gap on every side, so neighbouring hit areas meet and a
    // click between two swatches still picks one.
    for (int i = 0; i < colors.size(); ++i)
      if (Cell(i).adjusted(-kSwatchGap / 2, -kSwatchGap / 2, kSwatchGap / 2, kSwatchGap / 2).contains(event->position().toPoint())) {
        m_pick(i);
        return;
      }
  }

 private:
  // Counts row by row: with 8 columns, index 9 is column 1 of row 1, so its left and top are both
  // 1 * 20 + 2 = 22.
  QRect Cell(int i) const {
    return QRect((i % m_columns) * (kSwatch + kSwatchGap) + kSwatchGap / 2, (i / m_columns) * (kSwatch + kSwatchGap) + kSwatchGap / 2,
                 kSwatch, kSwatch);
  }
  int m_columns;
  std::function<QList<QColor>()> m_colors;
  std::function<void(int)> m_pick;
};

// Hue across, saturation up (at full value); or, as a bar, value up for the current hue and saturation.
class PickerArea : public QWidget {
 public:
  PickerArea(bool valueBar, std::function<QColor()> color, std::function<void(const QColor&)> pick, QWidget* parent)
      : QWidget(parent), m_valueBar(valueBar), m_color(std::move(color)), m_pick(std::move(pick)) {}
  QSize sizeHint() const override { return m_valueBar ? QSize(18, 160) : QSize(200, 160); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QColor current = m_color().toHsv();
    if (m_valueBar) {
      QLinearGradient g(0, 0, 0, height());
      // Greys have no hue and report -1, which fromHsv would refuse; they are treated as hue 0.
      g.setColorAt(0, QColor::fromHsv(qMax(0, current.hsvHue()), current.hsvSaturation(), 255));
      g.setColorAt(1, Qt::black);
      p.fillRect(rect(), g);
      // Full value is at the top: in a bar 160 high, value 255 gives y 0, value 0 gives 159, and
      // value 128 gives 159 - 79 = 80.
      const int y = height() - 1 - current.value() * (height() - 1) / 255;
      p.setPen(Qt::white);
      p.drawLine(0, y, width(), y);
    } else {
      const qreal ratio = devicePixelRatioF();
      // The field is drawn at full value and so does not depend on the current colour; it is
      // remade only when its size or the screen's pixel ratio no longer fits, which includes the
      // first paint.
      if (m_field.deviceIndependentSize() != QSizeF(size()) || m_field.devicePixelRatio() != ratio) MakeField(ratio);
      p.drawImage(0, 0, m_field);
      // The inverse of Pick: hue 0 to 359 runs over the width and saturation 255 is at the top. At
      // a width of 200, hue 180 lands on x = 180 * 199 / 359 = 99.
      const QPoint c(qMax(0, current.hsvHue()) * (width() - 1) / 359, (255 - current.hsvSaturation()) * (height() - 1) / 255);
      // A black ring inside a white one keeps the marker visible on both light and dark colours.
      p.setPen(QPen(Qt::black, 1));
      p.drawEllipse(c, 4, 4);
      p.setPen(QPen(Qt::white, 1));
      p.drawEllipse(c, 5, 5);
    }
    p.setPen(QColor(0, 0, 0, 160));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  void mousePressEvent(QMouseEvent* event) override { Pick(event->position().toPoint()); }
  void mouseMoveEvent(QMouseEvent* event) override {
    // A move event carries the held buttons in buttons(); its button() is always empty.
    if (event->buttons() & Qt::LeftButton) Pick(event->position().toPoint());
  }

 private:
  void Pick(QPoint pos) {
    // While a button is held, moves keep arriving from outside the widget. Without the clamp they
    // would give hues and saturations out of range, and so an invalid colour.
    pos.setX(qBound(0, pos.x(), width() - 1));
    pos.setY(qBound(0, pos.y(), height() - 1));
    const QColor current = m_color().toHsv();
    if (m_valueBar) {
      m_pick(QColor::fromHsv(qMax(0, current.hsvHue()), current.hsvSaturation(), 255 - pos.y() * 255 / qMax(1, height() - 1)));
    } else {
      // At value 0 every hue and saturation is black, so a pick in the field would seem to do
      // nothing; full value is used instead.
      const int value = current.value() == 0 ? 255 : current.value();
      m_pick(QColor::fromHsv(pos.x() * 359 / qMax(1, width() - 1), 255 - pos.y() * 255 / qMax(1, height() - 1), value));
    }
  }
  // Made at the screen's own pixels, so that the colours run smoothly on a scaled screen instead of in blocks.
  void MakeField(qreal ratio) {
    // At least one pixel each way, so that an empty widget still gets a valid image.
    m_field = QImage((QSizeF(size()) * ratio).toSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    m_field.setDevicePixelRatio(ratio);
    // These are device pixels: a 200 by 160 field at ratio 2 has 400 by 320, and x = 399 still
    // maps to hue 359.
    const int w = m_field.width(), h = m_field.height();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        m_field.setPixel(x, y, QColor::fromHsv(x * 359 / qMax(1, w - 1), 255 - y * 255 / qMax(1, h - 1), 255).rgb());
  }

  bool m_valueBar;
  std::function<QColor()> m_color;
  std::function<void(const QColor&)> m_pick;
  QImage m_field;
};

// Shows the current colour, read at each paint, so update() is all it needs after a change.
class Preview : public QWidget {
 public:
  Preview(std::function<QColor()> color, QWidget* parent) : QWidget(parent), m_color(std::move(color)) {}
  QSize sizeHint() const override { return QSize(60, 40); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), m_color());
    p.setPen(QColor(0, 0, 0, 160));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }

 private:
  std::function<QColor()> m_color;
};

}  // namespace

TspSkinColorDialogForm::TspSkinColorDialogForm(TspSkinData* skin, QWidget* parent)
    : QDialog(parent), m_skin(skin), m_skinForm(new TspDynamicSkinForm(this)) {
  m_skinForm->SetBorderIcons(biSystemMenu);
  m_skinForm->SetSizeable(false);
  // The list holds kCustomCount entries from here on; PickCustom and AddCustomColor index it on
  // that basis.
  for (int i = 0; i < kCustomCount; ++i) m_custom << Qt::white;
  Build(skin);
  m_skinForm->SetSkinData(skin);
  // Comes after Build, since the widgets must exist before the skin can be handed to them.
  TspSkinnable::SetSkinDataOfTree(this, skin);
  setWindowTitle(Text("COLORDLG_CAP", "Color"));
  // m_color is black already, but this call is what first fills the number fields and the hex
  // text.
  SetColor(Qt::black);
}

// Without a skin or a text list the English text is used as it is; otherwise it goes along with
// the key as the fallback.
QString TspSkinColorDialogForm::Text(const char* key, const char* english) const {
  const QString fallback = QLatin1String(english);
  TspResourceStrData* strings = m_skin ? m_skin->ResourceStrData() : nullptr;
  return strings ? strings->GetResStr(QLatin1String(key), fallback) : fallback;
}

// Reads the index as row and column of an 8-wide table. Index 19 is row 2, column 3: hue 110,
// saturation 200, value 230. An index out of range gives black.
QColor TspSkinColorDialogForm::BasicColor(int index) {
  // Six rows: greys, then seven hues at four strengths and two pastel rows.
  static const int hues[8] = {0, 30, 55, 110, 170, 200, 240, 290};
  if (index < 0 || index >= kBasicCount) return Qt::black;
  const int row = index / 8, column = index % 8;
  // Greys from black to white: column 0 gives 0, column 3 gives 109 and column 7 gives 255.
  if (row == 0) return QColor::fromHsv(0, 0, column * 255 / 7);
  static const int saturations[5] = {255, 200, 255, 120, 60};
  static const int values[5] = {255, 230, 150, 240, 250};
  return QColor::fromHsv(hues[column], saturations[row - 1], values[row - 1]);
}

// Creates the widgets as children of the dialog, which owns them, and ties their callbacks to Show
// and the pick methods. It runs once, from the constructor.
void TspSkinColorDialogForm::Build(TspSkinData* skin) {
  Q_UNUSED(skin);
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  root->addLayout(top);

  auto* left = new QVBoxLayout;
  top->addLayout(left);
  auto* basicLabel = new TspSkinStdLabel(this);
  basicLabel->SetCaption(Text("COLORGRID_CAP", "Basic colors"));
  left->addWidget(basicLabel);
  auto* basic = new SwatchGrid(
      8, [] {
        QList<QColor> colors;
        for (int i = 0; i < kBasicCount; ++i) colors << BasicColor(i);
        return colors;
      },
      [this](int i) { PickBasic(i); }, this);
  m_basicGrid = basic;
  left->addWidget(basic);
  auto* customLabel = new TspSkinStdLabel(this);
  customLabel->SetCaption(Text("CUSTOMCOLORGRID_CAP", "Custom colors"));
  left->addWidget(customLabel);
  auto* custom = new SwatchGrid(8, [this] { return m_custom; }, [this](int i) { PickCustom(i); }, this);
  // Matches the initial m_customSelected, so the marked swatch is the one AddCustomColor fills
  // first.
  custom->Selected = 0;
  m_customGrid = custom;
  left->addWidget(custom);
  auto* add = new TspSkinButton(this);
  add->SetUseSkinSize(false);
  add->SetCaption(Text("ADDCUSTOMCOLORBUTTON_CAP", "Add to Custom Colors"));
  add->OnClick = [this](QObject*) { AddCustomColor(); };
  left->addWidget(add);
  left->addStretch();

  auto* right = new QVBoxLayout;
  top->addLayout(right);
  auto* pickers = new QHBoxLayout;
  right->addLayout(pickers);
  // The lambda reads m_field when a pick happens, by which time it is assigned. As source it
  // matches no number field, so Show rewrites them all.
  m_field = new PickerArea(false, [this] { return m_color; }, [this](const QColor& c) { Show(c, m_field); }, this);
  m_valueBar = new PickerArea(true, [this] { return m_color; }, [this](const QColor& c) { Show(c, m_valueBar); }, this);
  m_field->setFixedSize(m_field->sizeHint());
  m_valueBar->setFixedSize(m_valueBar->sizeHint());
  pickers->addWidget(m_field);
  pickers->addWidget(m_valueBar);
  pickers->addStretch();

  auto* numbers = new QGridLayout;
  right->addLayout(numbers);
  m_preview = new Preview([this] { return m_color; }, this);
  numbers->addWidget(m_preview, 0, 0, 3, 1);
  const char* names[6] = {"Red", "Green", "Blue", "Hue", "Sat", "Val"};
  for (int i = 0; i < 6; ++i) {
    auto* label = new TspSkinStdLabel(this);
    label->SetCaption(QLatin1String(names[i]) + QLatin1Char(':'));
    auto* spin = new TspSkinSpinEdit(this);
    spin->SetMinValue(0);
    // Hue is an angle that ends at 359; the other five parts are bytes.
    spin->SetMaxValue(i == 3 ? 359 : 255);
    spin->setMinimumWidth(64);
    (i < 3 ? m_rgb[i] : m_hsv[i - 3]) = spin;
    // The first three go in the left pair of columns, the rest in the right: i = 4 puts its label
    // in row 1, column 3 and its spin edit in column 4.
    numbers->addWidget(label, i % 3, 1 + (i / 3) * 2);
    numbers->addWidget(spin, i % 3, 2 + (i / 3) * 2);
    // A change in one part is combined with the other two of its own group, so an edit of red
    // reads red, green and blue and ignores the HSV fields.
    spin->OnChange = [this, i](QObject* sender) {
      // Show writes these fields itself; without this check each write could start another Show
      // from half-updated values.
      if (m_updating) return;
      const int r = int(m_rgb[0]->Value()), g = int(m_rgb[1]->Value()), b = int(m_rgb[2]->Value());
      const int h = int(m_hsv[0]->Value()), s = int(m_hsv[1]->Value()), v = int(m_hsv[2]->Value());
      Show(i < 3 ? QColor(r, g, b) : QColor::fromHsv(h, s, v), sender);
    };
  }
  auto* hexLabel = new TspSkinStdLabel(this);
  hexLabel->SetCaption(QStringLiteral("#:"));
  m_hex = new TspSkinEdit(this);
  m_hex->SetMaxLength(7);
  m_hex->OnChange = [this](QObject* sender) {
    if (m_updating) return;
    QString text = m_hex->Text().trimmed();
    if (!text.startsWith(QLatin1Char('#'))) text.prepend(QLatin1Char('#'));
    const QColor parsed = QColor::fromString(text);
    // The length check is needed because fromString also accepts short forms: "#F00", typed on the
    // way to six digits, would otherwise be applied as red.
    if (text.size() == 7 && parsed.isValid()) Show(parsed, sender);
  };
  numbers->addWidget(hexLabel, 3, 1);
  numbers->addWidget(m_hex, 3, 2);

  auto* buttons = new QHBoxLayout;
  root->addLayout(buttons);
  buttons->addStretch();
  m_ok = new TspSkinButton(this);
  m_ok->SetUseSkinSize(false);
  m_ok->SetCaption(Text("MSG_BTN_OK", "OK"));
  m_ok->SetDefault(true);
  m_ok->ModalResult = QDialog::Accepted;
  m_cancel = new TspSkinButton(this);
  m_cancel->SetUseSkinSize(false);
  m_cancel->SetCaption(Text("MSG_BTN_CANCEL", "Cancel"));
  m_cancel->SetCancel(true);
  m_cancel->OnClick = [this](QObject*) { reject(); };
  buttons->addWidget(m_ok);
  buttons->addWidget(m_cancel);
}

void TspSkinColorDialogForm::SetColor(const QColor& color) { Show(color, nullptr); }

// Makes color the current one and brings every part in line. source is the field being edited,
// which is left alone so that its text and cursor are not disturbed; null refreshes all. An
// invalid colour changes nothing.
void TspSkinColorDialogForm::Show(const QColor& color, QObject* source) {
  if (!color.isValid()) return;
  m_color = color.toRgb();
  m_updating = true;
  const QColor hsv = m_color.toHsv();
  // The hue of a grey is -1, below the spin edit's minimum, and is shown as 0.
  const int values[6] = {m_color.red(), m_color.green(), m_color.blue(), qMax(0, hsv.hsvHue()), hsv.hsvSaturation(), hsv.value()};
  for (int i = 0; i < 6; ++i) {
    TspSkinSpinEdit* spin = i < 3 ? m_rgb[i] : m_hsv[i - 3];
    // The part being typed in keeps its text as typed.
    if (spin != source && int(spin->Value()) != values[i]) spin->SetValue(values[i]);
  }
  if (m_hex != source) m_hex->SetText(m_color.name(QColor::HexRgb).toUpper());
  // Cleared only after the last field is written, so that none of these writes counts as typing.
  m_updating = false;
  for (QWidget* part : {m_field, m_valueBar, m_preview}) part->update();
}

// Marks the swatch and takes its colour. The mark stays when the colour is later changed
// elsewhere, as Show does not touch it.
void TspSkinColorDialogForm::PickBasic(int index) {
  if (index < 0 || index >= kBasicCount) return;
  static_cast<SwatchGrid*>(m_basicGrid)->Selected = index;
  m_basicGrid->update();
  SetColor(BasicColor(index));
}

void TspSkinColorDialogForm::PickCustom(int index) {
  if (index < 0 || index >= kCustomCount) return;
  // Also makes this swatch the one that the next AddCustomColor overwrites.
  m_customSelected = index;
  static_cast<SwatchGrid*>(m_customGrid)->Selected = index;
  m_customGrid->update();
  SetColor(m_custom[index]);
}

void TspSkinColorDialogForm::AddCustomColor() {
  m_custom[m_customSelected] = m_color;
  // Wraps round: after swatch 15 comes (15 + 1) % 16 = 0, so further colours replace the oldest
  // places first.
  m_customSelected = (m_customSelected + 1) % kCustomCount;
  static_cast<SwatchGrid*>(m_customGrid)->Selected = m_customSelected;
  m_customGrid->update();
}

QList<TColor> TspSkinColorDialogForm::CustomColors() const {
  QList<TColor> colors;
  for (const QColor& c : m_custom) colors << FromQColor(c);
  return colors;
}

void TspSkinColorDialogForm::SetCustomColors(const QList<TColor>& colors) {
  // Keeps the list at its fixed length: with 3 colours given, entries 3 to 15 become white, and
  // colours beyond the sixteenth are ignored.
  for (int i = 0; i < kCustomCount; ++i) m_custom[i] = i < colors.size() ? ToQColor(colors[i]) : QColor(Qt::white);
  m_customGrid->update();
}
