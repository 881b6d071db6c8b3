/*
 * Shows marked-up text by laying it out and drawing it into a cached picture, which paintEvent
 * puts over the optional skin background. A change of text, alignment, skin, size or hovered link
 * marks the picture stale, and the next paint or hit test rebuilds picture and layout together.
 * Links are known by their index in the current layout, so hover and press state hold only until
 * the text changes.
 */
#include "controls/media/TJIXRichEdit.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <cstdlib>

#include "platform/CursorTable.h"
#include "platform/UrlOpener.h"
#include "platform/skin/SkinDrawing.h"
#include "platform/skin/TspDataSkinPackTypes.h"

namespace {

// The label's fonts: the control's family at the markup's pixel height, bold at weight 700, else 400.
QFont MakeFont(const QFont& base, const MarkupFont& font) {
  QFont f = base;
  // Heights may be negative, so -13 gives 13 pixels; 0 becomes 1, as Qt accepts only pixel sizes
  // above zero.
  f.setPixelSize(std::max(1, std::abs(font.Height)));
  f.setWeight(font.Style.testFlag(fsBold) ? QFont::Bold : QFont::Normal);
  f.setItalic(font.Style.testFlag(fsItalic));
  f.setUnderline(font.Style.testFlag(fsUnderline));
  f.setStrikeOut(font.Style.testFlag(fsStrikeOut));
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

// Measures with the same MakeFont the drawing uses, so the widths the layout works with match the
// painted text.
class FontMetricsOf : public MarkupMetrics {
 public:
  explicit FontMetricsOf(const QFont& base) : m_base(base) {}
  int Width(const QString& text, const MarkupFont& font) const override {
    return QFontMetrics(MakeFont(m_base, font)).horizontalAdvance(text);
  }
  int LineHeight(const MarkupFont& font) const override {
    // The fixed sample, with capitals and descenders, makes the height depend on the font and not
    // on the line's own letters.
    return QFontMetrics(MakeFont(m_base, font)).boundingRect(QStringLiteral("qW1T_yd")).height();
  }

 private:
  QFont m_base;
};

}  // namespace

TJIXRichEdit::TJIXRichEdit(QWidget* parent) : TspGraphicSkinControl(parent, QStringLiteral("label")) {
  // Without tracking, Qt sends move events only while a button is held, and links could not react
  // to plain hovering.
  setMouseTracking(true);
  setAttribute(Qt::WA_TranslucentBackground);
  setAutoFillBackground(false);
}

// Only marks the picture stale; Picture() rebuilds it on demand, so several changes can share one
// rebuild.
void TJIXRichEdit::DropPicture() {
  m_pictureValid = false;
  update();
}

void TJIXRichEdit::SetText(const QString& value) {
  if (value == m_text) return;
  m_text = value;
  // Both index the old text's links and must be cleared before FitToText, which already lays out
  // the new text.
  m_hovered = m_pressed = -1;
  if (m_autoSize) FitToText();
  DropPicture();
}

void TJIXRichEdit::SetAlignText(TJIXAlignText value) {
  if (value == m_alignText) return;
  m_alignText = value;
  DropPicture();
}

void TJIXRichEdit::SetAutoSize(bool flag) {
  if (flag == m_autoSize) return;
  m_autoSize = flag;
  // The 20 by 20 never takes effect: with m_autoSize on, SetBounds replaces both by measured
  // sizes.
  if (flag) SetBounds(x(), y(), 20, 20);
}

void TJIXRichEdit::SetTransparent(bool flag) {
  if (flag == m_transparent) return;
  m_transparent = flag;
  // Transparency only decides whether paintEvent draws the skin behind the text, so the picture
  // stays valid.
  update();
}

void TJIXRichEdit::SetSkinDataNameLink(const QString& value) {
  if (value == m_skinDataNameLink) return;
  m_skinDataNameLink = value;
  DropPicture();
}

void TJIXRichEdit::SetSkinData(TspSkinData* value) {
  TspGraphicSkinControl::SetSkinData(value);
  DropPicture();
}

void TJIXRichEdit::ChangeSkinData() {
  TspGraphicSkinControl::ChangeSkinData();
  DropPicture();
}

void TJIXRichEdit::SetBounds(int left, int top, int width, int height) {
  if (m_autoSize) {
    // FinalFont() is a result of the layout, so the layout has to be built before measuring.
    GenerateBitmap();
    const QFontMetrics metrics(MakeFont(font(), m_layout.FinalFont()));
    width = metrics.horizontalAdvance(m_text);
    height = metrics.height();
  }
  setGeometry(left, top, width, height);
  DropPicture();
}

void TJIXRichEdit::FitToText() { SetBounds(x(), y(), width(), height()); }

// Called back by the layout to fill in skin fonts: kind 0 is the label's text, 1 a normal link,
// anything else the active link. A missing skin or entry leaves the state as it came. Of the font
// style only underline and strike-out are taken over; bold and italic stay untouched.
void TJIXRichEdit::LoadFont(int kind, MarkupState& state) const {
  if (!SkinData()) return;
  if (kind == 0) {
    const auto* entry = SkinData()->FindControl<TspDataSkinLabelControl>(SkinDataName());
    if (!entry) return;
    state.TextHeight = std::abs(entry->FontHeight);
    state.TextColor = entry->FontColor;
    state.TextStyle.setFlag(fsUnderline, entry->FontStyle.testFlag(fsUnderline));
    state.TextStyle.setFlag(fsStrikeOut, entry->FontStyle.testFlag(fsStrikeOut));
    return;
  }
  const auto* entry = SkinData()->FindControl<TspDataSkinStdLabelControl>(m_skinDataNameLink);
  if (!entry) return;
  TFontStyles& style = kind == 1 ? state.LinkNormalStyle : state.LinkActiveStyle;
  style.setFlag(fsUnderline, entry->FontStyle.testFlag(fsUnderline));
  style.setFlag(fsStrikeOut, entry->FontStyle.testFlag(fsStrikeOut));
  if (kind == 1) state.LinkNormalColor = entry->FontColor;
  else state.LinkActiveColor = entry->ActiveFontColor;
}

// The picture keeps a see-through background of its own, so text in any colour, white included, shows.
void TJIXRichEdit::GenerateBitmap() {
  // A QImage with a zero side is null and cannot be painted on, hence at least 1 by 1.
  m_picture = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_ARGB32_Premultiplied);
  m_picture.fill(Qt::transparent);
  QPainter painter(&m_picture);
  const QFont base = font();
  auto draw = [&](const QString& run, const TRect& rect, const MarkupFont& f) {
    painter.setFont(MakeFont(base, f));
    painter.setPen(ToQColor(f.Color));
    painter.setClipRect(rect.ToQRect());
    painter.drawText(rect.ToQRect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, run);
  };
  auto loadFont = [this](int kind, MarkupState& state) { LoadFont(kind, state); };
  m_layout.Build(m_text, width(), m_alignText, m_autoSize, m_hovered, FontMetricsOf(base), draw, loadFont);
  m_pictureValid = true;
}

const QImage& TJIXRichEdit::Picture() {
  // Uses the same minimum of 1 as GenerateBitmap; otherwise a control of zero width would never
  // match its picture and would rebuild on each call.
  if (!m_pictureValid || m_picture.size() != size().expandedTo(QSize(1, 1))) GenerateBitmap();
  return m_picture;
}

const MarkupLayout& TJIXRichEdit::Layout() {
  // The layout is filled only while the picture is built, so a current picture means a current
  // layout.
  Picture();
  return m_layout;
}

int TJIXRichEdit::HitTest(int x, int y) { return Layout().HitTest(x, y); }

void TJIXRichEdit::paintEvent(QPaintEvent*) {
  if (!parentWidget() && !isWindow()) return;
  const QImage& picture = Picture();
  QPainter painter(this);
  if (!m_transparent && SkinData()) {
    if (const auto* entry = SkinData()->FindControl<TspDataSkinLabelControl>(SkinDataName())) {
      const TspSkinSlices slices = entry->Slices();
      DrawSkinPicture(painter, TRect(0, 0, width(), height()), SkinData()->Picture(entry->PictureIndex),
                      entry->SkinRect, slices, entry->Stretch());
    }
  }
  painter.drawImage(0, 0, picture);
}

void TJIXRichEdit::resizeEvent(QResizeEvent* event) {
  TspGraphicSkinControl::resizeEvent(event);
  DropPicture();
}

// Going from link 0 to link 2 fires leave for 0, then enter for 2; an index of -1 fires nothing.
// m_hovered changes only afterwards, so HoveredLink() still gives the old index inside both
// handlers. The active look is part of the picture, which is therefore dropped.
void TJIXRichEdit::SetHovered(int link) {
  if (link == m_hovered) return;
  const std::vector<MarkupLink>& links = m_layout.Links();
  auto fire = [&](const TLinkEvent& event, int index) {
    if (index >= 0 && index < static_cast<int>(links.size()))
      FireEvent(event, this, links[static_cast<std::size_t>(index)].Target,
                links[static_cast<std::size_t>(index)].LinkText);
  };
  fire(OnLinkLeave, m_hovered);
  SetWidgetCursor(this, link >= 0 ? crHandPoint : crDefault);
  fire(OnLinkEnter, link);
  m_hovered = link;
  DropPicture();
}

void TJIXRichEdit::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    m_pressed = HitTest(event->position().toPoint().x(), event->position().toPoint().y());
    // Until release, mouseMoveEvent leaves the hovered link as it is.
    m_buttonDown = true;
  }
  TspGraphicSkinControl::mousePressEvent(event);
}

void TJIXRichEdit::mouseMoveEvent(QMouseEvent* event) {
  if (!m_buttonDown) SetHovered(HitTest(event->position().toPoint().x(), event->position().toPoint().y()));
  TspGraphicSkinControl::mouseMoveEvent(event);
}

void TJIXRichEdit::mouseReleaseEvent(QMouseEvent* event) {
  // HitTest comes first because it may rebuild the layout whose links are read next.
  const int hit = HitTest(event->position().toPoint().x(), event->position().toPoint().y());
  const std::vector<MarkupLink>& links = m_layout.Links();
  if (hit >= 0 && hit == m_pressed && hit < static_cast<int>(links.size())) {
    // A copy, because the handler may set a new text and so replace the links.
    const MarkupLink link = links[static_cast<std::size_t>(hit)];
    bool defaul = true;
    FireEvent(OnLinkClick, this, link.Target, link.LinkText, defaul);
    // Left to the label, only web and mail addresses open; a handler opens anything else itself.
    if (defaul && !link.Target.isEmpty()) UrlOpener::Open(link.Target);
  }
  m_buttonDown = false;
  m_pressed = -1;
  TspGraphicSkinControl::mouseReleaseEvent(event);
}

void TJIXRichEdit::leaveEvent(QEvent* event) {
  if (m_hovered >= 0) SetHovered(-1);
  TspGraphicSkinControl::leaveEvent(event);
}
