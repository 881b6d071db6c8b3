#pragma once

#include <QPlainTextEdit>

#include "platform/skin/TspSkinnable.h"

class TspDataSkinMemoControl;

// The pack's memo ("memo" by default): a multi-line plain text edit in the entry's frame (its focused picture
// while focused), on the entry's background colours (normal, focused, disabled), in its font and colours, with
// skinned scroll bars. It is a QPlainTextEdit: keys, selection, undo and the clipboard are Qt's. Lines and Text give
// the content; OnChange follows every change of the text.
class TspSkinMemo : public QPlainTextEdit, public TspSkinnable {
  Q_OBJECT
 public:
  explicit TspSkinMemo(QWidget* parent = nullptr);

  QStringList Lines() const;
  void SetLines(const QStringList& lines);
  QString Text() const { return toPlainText(); }
  void SetText(const QString& value) { setPlainText(value); }
  bool ReadOnly() const { return isReadOnly(); }
  void SetReadOnly(bool value) { setReadOnly(value); }
  bool WordWrap() const { return lineWrapMode() != NoWrap; }
  void SetWordWrap(bool value) { setLineWrapMode(value ? WidgetWidth : NoWrap); }

  void SetSkinData(TspSkinData* value) override;
  void ChangeSkinData() override;

  TNotifyEvent OnChange;

 protected:
  bool event(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  bool UseSkinImage() const override;
  void CreateControlSkinImage(QImage& image) override;
  void CreateControlDefaultImage(QImage& image) override;

 private:
  void ApplyLook();
};
