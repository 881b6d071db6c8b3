#pragma once

#include <QImage>
#include <functional>

#include "controls/media/MarkupLayout.h"
#include "platform/skin/TspGraphicSkinControl.h"

// A windowless label showing marked-up text: bold, italic, underline and strike-out, colours, skin fonts and
// links, wrapped by pixel width and aligned per line. The link under the mouse shows in its active look; a click
// is offered to OnLinkClick, and one the handler leaves alone opens web and mail addresses only.
class TJIXRichEdit : public TspGraphicSkinControl {
  Q_OBJECT
 public:
  using TLinkEvent = std::function<void(QObject* Sender, const QString& Link, const QString& LinkText)>;
  using TLinkClickEvent =
      std::function<void(QObject* Sender, const QString& Link, const QString& LinkText, bool& Defaul)>;

  explicit TJIXRichEdit(QWidget* parent = nullptr);

  const QString& Text() const { return m_text; }
  void SetText(const QString& value);
  TJIXAlignText AlignText() const { return m_alignText; }
  void SetAlignText(TJIXAlignText value);
  bool AutoSize() const { return m_autoSize; }
  void SetAutoSize(bool flag);
  bool Transparent() const { return m_transparent; }
  void SetTransparent(bool flag);
  const QString& SkinDataNameLink() const { return m_skinDataNameLink; }
  void SetSkinDataNameLink(const QString& value);
  void SetSkinData(TspSkinData* value) override;
  void ChangeSkinData() override;
  void SetBounds(int left, int top, int width, int height);

  // The link under a point, -1 for none.
  int HitTest(int x, int y);
  int HoveredLink() const { return m_hovered; }
  const MarkupLayout& Layout();
  // The picture of the text on a see-through background, built when missing.
  const QImage& Picture();

  TLinkClickEvent OnLinkClick;
  TLinkEvent OnLinkEnter, OnLinkLeave;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void GenerateBitmap();
  void DropPicture();
  void LoadFont(int kind, MarkupState& state) const;
  void SetHovered(int link);
  void FitToText();

  QString m_text;
  TJIXAlignText m_alignText = altLeft;
  bool m_autoSize = false;
  bool m_transparent = true;
  QString m_skinDataNameLink = QStringLiteral("stdlabel");
  MarkupLayout m_layout;
  QImage m_picture;
  bool m_pictureValid = false;
  int m_hovered = -1;
  int m_pressed = -1;
  bool m_buttonDown = false;
};
