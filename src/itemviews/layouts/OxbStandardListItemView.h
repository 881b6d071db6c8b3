#pragma once

#include <QFont>

#include <cstdint>
#include <memory>

#include "itemviews/OxbItemView.h"

class OxbLayoutSkinPainter;
class OxbStandardListItem;

// The painter of standard list items: a skinned background by the item's states and in it the thumbnail, the
// caption, or both. Without a skin the plain look marks selection with a grey fill and focus with a black frame.
class OxbStandardListItemView : public OxbItemView {
  Q_OBJECT
 public:
  enum OxbLayout : std::uint8_t { lThumb = 0, lText = 1, lThumbText = 2, lColumns = 3 };
  enum OxbThumbAlignment : std::uint8_t { taThumbLeft = 0, taThumbTop = 1, taThumbRight = 2, taThumbBottom = 3 };
  enum OxbTextLayout : std::uint8_t { tlCaption = 0, tlSubItems = 1, tlCaptionSubItems = 2 };
  enum TAlignment : std::uint8_t { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

  static const QString BackgroundSkinPrefix;

  explicit OxbStandardListItemView(QObject* parent = nullptr);
  ~OxbStandardListItemView() override;

  void DrawItem(OxbItem* item, OxbDrawDescriptor* descriptor, OxbItemStateFlags states) override;
  void SetSkinData(TspSkinData* value) override;
  void SetSkinDataName(const QString& value) override;
  void ChangeSkinData() override;
  QString GetHintText(int X, int Y) override;

  virtual void DrawThumb(OxbItem* item, OxbDrawDescriptor* descriptor, OxbItemStateFlags states);
  virtual void DrawText(OxbItem* item, OxbDrawDescriptor* descriptor, OxbItemStateFlags states);
  // One row of a stack view's columns: the thumbnail and caption in the first, sub-items in the others.
  virtual void DrawColumns(OxbItem* item, OxbDrawDescriptor* descriptor, OxbItemStateFlags states);
  // Sub-item index - 1 in column index, by the column's alignment and margin.
  virtual void DrawColumn(OxbItem* item, OxbDrawDescriptor* descriptor, int index, OxbItemStateFlags states);
  virtual QString BuildBackgroundRectNamePrefix(OxbItem* item, OxbDrawDescriptor* descriptor,
                                                OxbItemStateFlags states);
  virtual TRect ComputeThumbRect(OxbItem* item, const TRect& area);
  // The size of the first piece of a thumbnail-and-caption item of extent d.
  int FirstPieceSize(int d) const;
  // One line of caption in r, in the painter's font and the colour given, centred vertically: cut short with an
  // ellipsis when it does not fit, else placed by CaptionAlignment.
  void DrawCaptionLine(QPainter& painter, const TRect& r, QString text, const QColor& colour) const;

  OxbLayout Layout() const { return m_layout; }
  virtual void SetLayout(OxbLayout value);
  OxbThumbAlignment ThumbAlignment() const { return m_thumbAlignment; }
  virtual void SetThumbAlignment(OxbThumbAlignment value);
  TAlignment CaptionAlignment() const { return m_captionAlignment; }
  virtual void SetCaptionAlignment(TAlignment value);
  OxbTextLayout TextLayout() const { return m_textLayout; }
  virtual void SetTextLayout(OxbTextLayout value);
  int ThumbSize() const { return m_thumbSize; }
  virtual void SetThumbSize(int value);
  bool StretchSmallThumb() const { return m_stretchSmallThumb; }
  virtual void SetStretchSmallThumb(bool value);
  TRect GetClientArea() const;
  OxbLayoutSkinPainter* LayoutPainter() const { return m_layoutPainter.get(); }

 private:
  template <class T>
  void Change(T& field, T value);
  const QFont& TextFont(const QPainter& painter) const;
  void DrawInto(const TRect& area, OxbDrawDescriptor* descriptor,
                void (OxbStandardListItemView::*draw)(OxbItem*, OxbDrawDescriptor*, OxbItemStateFlags),
                OxbItem* item, OxbItemStateFlags states);

  OxbLayout m_layout = lText;
  OxbThumbAlignment m_thumbAlignment = taThumbLeft;
  TAlignment m_captionAlignment = taLeftJustify;
  OxbTextLayout m_textLayout = tlCaption;
  int m_thumbSize = 30;
  bool m_stretchSmallThumb = false;
  std::unique_ptr<OxbLayoutSkinPainter> m_layoutPainter;
  mutable QFont m_textFont;  // see TextFont
  mutable int m_textFontDpi = 0;
};
