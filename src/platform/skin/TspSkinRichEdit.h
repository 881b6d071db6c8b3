#pragma once

#include <QTextEdit>

#include "platform/skin/TspSkinnable.h"

class TspDataSkinRichEdit;

// The pack's rich edit ("richedit" by default): a QTextEdit in the entry's frame, on its background colour, in its
// font and colours, with skinned scroll bars. With AutoURLDetect every web or mail address in the text becomes a
// link in the entry's link colour, underlined; a left press on a link selects it and raises OnLinkClick with the
// link's text and its place (start, length) instead of moving the caret; the pointer is a hand over links.
// OnResizeRequest tells, after every change of the content, the size the text would need (a bottomless rich edit:
// the requested rectangle is the control's with the content's height). OnChange follows every change of the text.
class TspSkinRichEdit : public QTextEdit, public TspSkinnable {
  Q_OBJECT
 public:
  using TLinkEvent = std::function<void(QObject* Sender, const QString& Link, int Start, int Length)>;
  using TResizeRequestEvent = std::function<void(QObject* Sender, const TRect& Rect)>;

  explicit TspSkinRichEdit(QWidget* parent = nullptr);

  QString Text() const { return toPlainText(); }
  void SetText(const QString& value);
  QStringList Lines() const { return toPlainText().split(QLatin1Char('\n')); }
  void SetLines(const QStringList& lines) { SetText(lines.join(QLatin1Char('\n'))); }
  bool ReadOnly() const { return isReadOnly(); }
  void SetReadOnly(bool value) { setReadOnly(value); }
  bool AutoURLDetect() const { return m_autoUrl; }
  void SetAutoURLDetect(bool value);
  // The links in the text, in order: start and length of each.
  QList<QPair<int, int>> Links() const;

  void SetSkinData(TspSkinData* value) override;
  void ChangeSkinData() override;

  TNotifyEvent OnChange;
  TLinkEvent OnLinkClick;
  TResizeRequestEvent OnResizeRequest;

 protected:
  bool event(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  bool UseSkinImage() const override;
  void CreateControlSkinImage(QImage& image) override;
  void CreateControlDefaultImage(QImage& image) override;

 private:
  void ApplyLook();
  void MarkLinks();
  QColor LinkColor() const;
  bool LinkAt(const QPoint& viewportPos, int& start, int& length) const;
  void RequestSize();

  bool m_autoUrl = false;
  bool m_marking = false;
  int m_lastRequestedHeight = -1;
};
