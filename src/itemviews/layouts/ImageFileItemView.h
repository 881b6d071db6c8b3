#pragma once

#include <QFont>

#include <functional>
#include <memory>

#include "itemviews/layouts/NumberSprites.h"
#include "itemviews/layouts/OxbFileItemView.h"

class OxbScButton;
class OxbSkinPainter;

// The photo painter of the grid and the filmstrip: a large item number, a skinned edge around the picture, another
// background and a "*" after the caption for edited photos, and three buttons in the cell of the selected or hovered
// item (rotate right at the left, rotate left at the right, automatic correction in the middle).
//
//   grid painter:      SetSkinPrefix("Thumbnails"), SetLayout(lThumbText), SetThumbAlignment(taThumbTop),
//                      SetCaptionAlignment(taCenter), SetThumbSize(-80)
//   filmstrip painter: SetSkinPrefix("ThumbnailsLine"), SetLayout(lThumb), SetShowSubControls(false)
//   both:              SetSkinDataName("KaCollections")
class ImageFileItemView : public OxbFileItemView {
  Q_OBJECT
 public:
  static const QString EditedBackgroundSkinPrefix;
  static const QString ImageItemEdgeSkinPrefix;
  static const QString FontName;

  explicit ImageFileItemView(QObject* parent = nullptr);
  ~ImageFileItemView() override;

  void DrawItem(OxbItem* item, OxbDrawDescriptor* descriptor, OxbItemStateFlags states) override;
  void SetSkinData(TspSkinData* value) override;
  void SetSkinDataName(const QString& value) override;
  void ChangeSkinData() override;
  void SetSkinPrefix(const QString& value) override;
  void DrawThumb(OxbItem* item, OxbDrawDescriptor* descriptor, OxbItemStateFlags states) override;
  void DrawText(OxbItem* item, OxbDrawDescriptor* descriptor, OxbItemStateFlags states) override;
  QString BuildBackgroundRectNamePrefix(OxbItem* item, OxbDrawDescriptor* descriptor,
                                        OxbItemStateFlags states) override;

  virtual OxbScButton* GetLeftRotateButton() const;
  virtual OxbScButton* GetRightRotateButton() const;
  virtual OxbScButton* GetAutoCorrectButton() const;
  virtual QString BuildBordersRectNamePrefix() const;
  bool ShowSubControls() const { return m_showSubControls; }
  // Also sets the insets; repaints nothing.
  virtual void SetShowSubControls(bool value);
  // The thumbnail's insets inside its piece of the cell: left, top, right, bottom.
  TRect Insets() const { return m_insets; }

  std::function<void(QObject* Sender, OxbItem* Item)> OnRotateLeft;
  std::function<void(QObject* Sender, OxbItem* Item)> OnRotateRight;
  std::function<void(QObject* Sender, OxbItem* Item)> OnAutoCorrect;

 protected:
  int SubControlsGetActiveLayoutAt(const TPoint& point, TRect& rect) override;
  void SubControlsOnEvent(OxbScEventDescription* description) override;

 private:
  OxbScButton* Button(int index) const;
  int NumberAscent(const QPainter& painter) const;

  bool m_showSubControls = true;
  TRect m_insets{30, 40, 30, 0};
  std::unique_ptr<OxbSkinPainter> m_edgePainter;
  // Made once: a font made for every cell is resolved anew for every cell.
  QFont m_numberFont;
  QFont m_captionFont;
  // The number font's ascent on a device of m_numberAscentDpi: metrics made for every cell cost a font lookup each.
  mutable int m_numberAscent = 0;
  mutable int m_numberAscentDpi = -1;
  NumberSprites m_numbers;
};
