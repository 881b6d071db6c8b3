#pragma once

#include <QPointer>
#include <QPushButton>

#include "platform/skin/TspPNGImageList.h"
#include "platform/skin/TspSkinTypes.h"
#include "platform/skin/TspSkinnable.h"

class QShortcut;
class TspDataSkinButtonControl;

// The pack's push button, drawn from a button entry ("button" by default) in five states: normal, hot (under the
// mouse), down, disabled and focused, each with its own text colour. It is a QPushButton: Space and Enter press
// it, a '&' in the caption gives it a mnemonic, Default makes it the dialog's default button, Cancel makes Esc in
// its window press it, and a ModalResult closes its dialog with that result. The caption can come with a glyph:
// Glyph, or ImageIndex of ImageList, placed by Layout, Spacing and Margin.
//
// UseSkinSize (on by default) gives the button its entry's height; turn it off for buttons laid out at a size of
// their own.
class TspSkinButton : public QPushButton, public TspSkinnable {
  Q_OBJECT
 public:
  explicit TspSkinButton(QWidget* parent = nullptr, const QString& defaultSkinDataName = QStringLiteral("button"));

  QString Caption() const { return text(); }
  void SetCaption(const QString& value);
  bool UseSkinSize() const { return m_useSkinSize; }
  void SetUseSkinSize(bool value);
  bool Default() const { return isDefault(); }
  void SetDefault(bool value) { setDefault(value); }
  bool Cancel() const { return m_cancel != nullptr; }
  void SetCancel(bool value);
  int ModalResult = 0;

  QImage Glyph() const { return m_glyph; }
  void SetGlyph(const QImage& value);
  TspPNGImageList* ImageList() const { return m_imageList; }
  void SetImageList(TspPNGImageList* value);
  int ImageIndex() const { return m_imageIndex; }
  void SetImageIndex(int value);
  TButtonLayout Layout() const { return m_layout; }
  void SetLayout(TButtonLayout value);
  int Spacing() const { return m_spacing; }
  void SetSpacing(int value);
  int Margin() const { return m_margin; }
  void SetMargin(int value);

  void ChangeSkinData() override;
  QSize sizeHint() const override;

  TNotifyEvent OnClick;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void CalcSize(int& width, int& height) override;
  bool UseSkinImage() const override;
  void CreateControlSkinImage(QImage& image) override;
  void CreateControlDefaultImage(QImage& image) override;

  // The class library's Click: OnClick, then the modal result.
  virtual void Click();
  // The state the button shows: drawn down also while DrawDown() says so (speed buttons held down).
  virtual bool DrawDown() const { return isDown() || isChecked(); }
  virtual bool DrawFlat() const { return false; }
  const TspDataSkinButtonControl* ButtonEntry() const;
  // Where the caption and the glyph go: the whole button, unless a part of it has a use of its own.
  virtual QRect ContentRect() const { return rect(); }
  // The picture beside the caption: Glyph, else the image list's picture.
  virtual QImage CurrentGlyph() const;
  virtual quint32 StateKey() const;
  void DrawContent(QPainter& painter, const QColor& color) const;

 private:
  QPointer<TspPNGImageList> m_imageList;
  QMetaObject::Connection m_imageListLink;
  QImage m_glyph;
  int m_imageIndex = -1;
  TButtonLayout m_layout = blGlyphLeft;
  int m_spacing = 4, m_margin = -1;
  bool m_useSkinSize = true;
  QShortcut* m_cancel = nullptr;
};
