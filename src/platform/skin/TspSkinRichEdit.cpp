/*
 * Runs a plain-text edit whose only formatting is the links MarkLinks lays over the text. A text
 * change goes through one handler: the links are rebuilt, OnChange is raised, then RequestSize
 * reports a new height. m_marking keeps the formatting, itself a change of the document, from
 * entering that handler again. Links are not stored apart: Links and LinkAt read them back from
 * the document's formats, and a left press in the viewport uses them to raise OnLinkClick. The
 * edit paints the frame and its viewport the text.
 */
#include "platform/skin/TspSkinRichEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>

#include "platform/skin/SkinDefaultLook.h"
#include "platform/skin/SkinScrollArea.h"
#include "platform/skin/TspDataSkinPackTypes.h"

namespace {

// Web addresses with a scheme or starting "www.", and mail addresses; trailing punctuation stays outside.
const QRegularExpression& LinkPattern() {
  // The greedy run in the first branch backs up until its last character is none of the listed
  // marks, so a full stop inside an address stays in the link while one after it does not. At
  // least two characters must follow the prefix.
  static const QRegularExpression pattern(
      QStringLiteral(R"((?:(?:https?|ftp)://|www\.)[^\s<>"]+[^\s<>".,;:!?)\]'}]|)"
                     R"((?:mailto:)?[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,})"),
      QRegularExpression::CaseInsensitiveOption);
  return pattern;
}

}  // namespace

TspSkinRichEdit::TspSkinRichEdit(QWidget* parent) : QTextEdit(parent), TspSkinnable(this, QStringLiteral("richedit")) {
  setAcceptRichText(false);
  SkinScrollArea::InstallScrollBars(this);
  // Without tracking, moves would reach viewportEvent only while a button is down, and the pointer
  // would not turn into a hand over a link.
  viewport()->setMouseTracking(true);
  connect(this, &QTextEdit::textChanged, this, [this] {
    if (m_marking) return;
    MarkLinks();
    FireEvent(OnChange, this);
    RequestSize();
  });
  connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
          [this] { RequestSize(); });
  ApplyLook();
}

void TspSkinRichEdit::SetText(const QString& value) { setPlainText(value); }

void TspSkinRichEdit::SetAutoURLDetect(bool value) {
  if (m_autoUrl == value) return;
  m_autoUrl = value;
  MarkLinks();
}

QColor TspSkinRichEdit::LinkColor() const {
  if (const TspDataSkinRichEdit* entry = Entry<TspDataSkinRichEdit>()) return ToQColor(entry->LinkColor);
  if (SkinData() && SkinData()->HasColor(QStringLiteral("cHotLight")))
    return ToQColor(SkinData()->GetColor(QStringLiteral("cHotLight"), clBlue));
  return palette().color(QPalette::Link);
}

// Links are character formats over the plain text: every change of the text rebuilds them, so a link typed or
// broken by an edit follows at once.
void TspSkinRichEdit::MarkLinks() {
  m_marking = true;
  QTextCursor cursor(document());
  // The formatting joins the user's last edit, so one undo takes back the typing and its links together.
  if (document()->availableUndoSteps() > 0)
    cursor.joinPreviousEditBlock();
  else
    cursor.beginEditBlock();
  cursor.select(QTextCursor::Document);
  // The text is plain: its only formats are the links, which are laid anew.
  cursor.setCharFormat(QTextCharFormat());
  if (m_autoUrl) {
    const QString text = toPlainText();
    QTextCharFormat link;
    link.setAnchor(true);
    link.setFontUnderline(true);
    link.setForeground(LinkColor());
    // Offsets in the plain text serve directly as document positions, since a block break counts
    // as one character in both.
    for (auto it = LinkPattern().globalMatch(text); it.hasNext();) {
      const QRegularExpressionMatch match = it.next();
      QTextCursor range(document());
      range.setPosition(int(match.capturedStart()));
      range.setPosition(int(match.capturedEnd()), QTextCursor::KeepAnchor);
      link.setAnchorHref(match.captured());
      range.mergeCharFormat(link);
    }
  }
  // Must come before m_marking is cleared: closing the block makes the document announce the
  // change, and the textChanged handler has to find the flag still set.
  cursor.endEditBlock();
  m_marking = false;
}

QList<QPair<int, int>> TspSkinRichEdit::Links() const {
  QList<QPair<int, int>> links;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.charFormat().isAnchor()) continue;
      // A link cut into several fragments is put together again: (10, 5) followed by (15, 7)
      // becomes (10, 12).
      if (!links.isEmpty() && links.last().first + links.last().second == fragment.position() &&
          document()->characterAt(fragment.position() - 1) != QChar::ParagraphSeparator)
        links.last().second += fragment.length();
      else
        links.append({fragment.position(), fragment.length()});
    }
  return links;
}

bool TspSkinRichEdit::LinkAt(const QPoint& viewportPos, int& start, int& length) const {
  // Rules out the empty space beside a line, for which cursorForPosition would still give the
  // nearest caret position.
  if (anchorAt(viewportPos).isEmpty()) return false;
  const int position = cursorForPosition(viewportPos).position();
  // The end counts as inside because the right half of a link's last character yields the position
  // after it: a link at 4 with length 10 accepts 4 to 14.
  for (const auto& [linkStart, linkLength] : Links())
    if (position >= linkStart && position <= linkStart + linkLength) {
      start = linkStart;
      length = linkLength;
      return true;
    }
  return false;
}

void TspSkinRichEdit::RequestSize() {
  if (!OnResizeRequest) return;
  // Laid out at the viewport's width, as the edit lays it out itself once it is shown.
  if (lineWrapMode() == WidgetWidth && document()->textWidth() != viewport()->width())
    document()->setTextWidth(viewport()->width());
  const int height = int(document()->size().height()) + 2 * frameWidth();
  // Both the text handler and the layout's signal lead here, so an unchanged height is dropped.
  // The height is recorded before the event is raised, so a handler that resizes the control does
  // not set off another request for the same height.
  if (height == m_lastRequestedHeight) return;
  m_lastRequestedHeight = height;
  OnResizeRequest(this, TRect::FromBounds(x(), y(), width(), height));
}

void TspSkinRichEdit::SetSkinData(TspSkinData* value) {
  SkinScrollArea::SkinScrollBars(this, value, QString(), QString());
  TspSkinnable::SetSkinData(value);
}

void TspSkinRichEdit::ChangeSkinData() {
  TspSkinnable::ChangeSkinData();
  ApplyLook();
  // The link colour is written into the formats, so a new skin shows on the links only once they
  // are laid again.
  MarkLinks();
}

bool TspSkinRichEdit::UseSkinImage() const { return UsableEntry<TspDataSkinRichEdit>() != nullptr; }

void TspSkinRichEdit::ApplyLook() {
  const TspDataSkinRichEdit* entry = UsableEntry<TspDataSkinRichEdit>();
  ApplySkinFont(Entry<TspDataSkinRichEdit>());
  document()->setDefaultFont(font());
  const TspSkinColors colors = DefaultColors();
  if (entry) {
    const TRect& c = entry->ClRect;
    SkinScrollArea::SetFrameInset(
        this, QMargins(c.Left, c.Top, entry->SkinRect.Width() - c.Right, entry->SkinRect.Height() - c.Bottom));
    SkinScrollArea::SetPageColors(this, ToQColor(entry->BGColor), ToQColor(entry->FontColor), colors.Highlight,
                                  colors.HighlightText, colors.GrayText);
  } else {
    SkinScrollArea::SetFrameInset(this, QMargins(1, 1, 1, 1));
    if (SkinData())
      SkinScrollArea::SetPageColors(this, colors.Window, colors.WindowText, colors.Highlight, colors.HighlightText,
                                    colors.GrayText);
  }
}

bool TspSkinRichEdit::event(QEvent* event) {
  if (HandleSkinEvent(event)) return true;
  if (event->type() == QEvent::Paint) {
    QPainter painter(this);
    // Focus is bit 0 of the key and enabled is bit 1: 3 when focused and enabled, 2 when only
    // enabled, 0 when neither.
    painter.drawImage(0, 0, ControlImage(quint32(hasFocus()) | quint32(isEnabled()) << 1));
    return true;
  }
  return QTextEdit::event(event);
}

bool TspSkinRichEdit::viewportEvent(QEvent* event) {
  if (SkinScrollArea::IsPointerInput(event) && HandleSkinEvent(event)) return true;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      int start = 0, length = 0;
      if (mouse->button() == Qt::LeftButton && LinkAt(mouse->position().toPoint(), start, length)) {
        QTextCursor selection(document());
        selection.setPosition(start);
        selection.setPosition(start + length, QTextCursor::KeepAnchor);
        setTextCursor(selection);
        const QString link = selection.selectedText();
        FireEvent(OnLinkClick, this, link, start, length);
        // The press does not reach the base class, which would otherwise move the caret and begin
        // a drag selection.
        return true;
      }
      break;
    }
    case QEvent::MouseMove: {
      const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
      viewport()->setCursor(anchorAt(pos).isEmpty() ? (isReadOnly() ? Qt::ArrowCursor : Qt::IBeamCursor)
                                                    : Qt::PointingHandCursor);
      break;
    }
    default:
      break;
  }
  return QTextEdit::viewportEvent(event);
}

void TspSkinRichEdit::CreateControlSkinImage(QImage& image) {
  QPainter p(&image);
  // Needs a usable entry, which is what UseSkinImage tests for.
  DrawEntryPart(p, TRect::FromQRect(rect()), UsableEntry<TspDataSkinRichEdit>()->SkinRect);
}

void TspSkinRichEdit::CreateControlDefaultImage(QImage& image) {
  QPainter p(&image);
  SkinDefaultLook::Field(p, rect(), DefaultColors(), hasFocus(), isEnabled());
}
