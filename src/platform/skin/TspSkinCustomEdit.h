#pragma once

#include <QLineEdit>

#include "platform/skin/TspSkinnable.h"

class QPainter;
class TspDataSkinEditControl;

// The base of the pack's one-line edits (and of in-house edits built on it), drawn from an edit entry ("edit" by
// default): the frame picture (the focused one while it has the focus), the text inside the entry's client
// rectangle in the entry's font and colours. It is a QLineEdit: keys, selection, undo and the clipboard are Qt's;
// the context menu is a skinned popup with the skin's texts. OnChange follows every change of the text, from the
// user or from code. With ButtonMode the entry's button picture sits at the right end and raises OnButtonClick.
class TspSkinCustomEdit : public QLineEdit, public TspSkinnable {
  Q_OBJECT
 public:
  explicit TspSkinCustomEdit(QWidget* parent = nullptr, const QString& defaultSkinDataName = QStringLiteral("edit"));

  QString Text() const { return text(); }
  void SetText(const QString& value) { setText(value); }
  int MaxLength() const { return maxLength(); }
  void SetMaxLength(int value) { setMaxLength(value > 0 ? value : 32767); }
  bool ReadOnly() const { return isReadOnly(); }
  void SetReadOnly(bool value) { setReadOnly(value); }
  bool ButtonMode() const { return m_buttonMode; }
  void SetButtonMode(bool value);
  bool UseSkinSize() const { return m_useSkinSize; }
  void SetUseSkinSize(bool value);
  // Off for an edit inside another control that draws the frame (a spin edit): only the text is drawn.
  bool DrawFace() const { return m_drawFace; }
  void SetDrawFace(bool value);

  void ChangeSkinData() override;
  QSize sizeHint() const override;
  QRect ButtonRect() const;

  TNotifyEvent OnChange, OnButtonClick;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void CalcSize(int& width, int& height) override;
  bool UseSkinImage() const override;
  void CreateControlSkinImage(QImage& image) override;
  void CreateControlDefaultImage(QImage& image) override;

  const TspDataSkinEditControl* EditEntry() const;
  void UpdateTextLook();
  // What the context menu's Cut and Paste run: an edit that vets clipboard text overrides them.
  virtual void MenuCut() { cut(); }
  virtual void MenuPaste() { paste(); }

 private:
  void DrawDefaultButton(QPainter& p) const;
  bool m_buttonMode = false;
  bool m_buttonPressed = false;
  bool m_useSkinSize = false;
  bool m_drawFace = true;
};
