#pragma once

#include <QImage>
#include <QPointer>
#include <QString>

#include "platform/Events.h"
#include "platform/Geometry.h"
#include "platform/skin/SkinControlEvents.h"
#include "platform/skin/TspSkinColors.h"
#include "platform/skin/TspSkinData.h"
#include "platform/skin/TspSkinDataClient.h"

class QEvent;
class QPainter;
class QWidget;
class TspDataSkinCustomControl;
struct TspSkinPackFontFields;

// What every skinned widget has, whatever Qt widget it builds on: the skin data it draws from (`SkinData`), the
// name of its entry (`SkinDataName`, a default per class), the skin-change protocol and the off-screen picture.
//
// On a skin change (and when SkinData or SkinDataName is set) ChangeSkinData looks the entry up by name; a
// widget overrides it to copy what it uses (calling the base first) and lays itself out again. A widget draws from
// its entry only when the entry is of its own skin-data class and names a picture (UseSkinImage); otherwise it
// keeps its own font and colours and draws the plain default look.
//
// Painting goes through one cached picture: ControlImage() rebuilds it (CreateControlSkinImage or
// CreateControlDefaultImage) only after RePaint() or a change of size, state, font or skin, so an unchanged
// widget repaints with one blit. Nothing erases the background first, and transparent parts of the skin show what
// lies behind the widget.
//
// The mixin also raises the class library's common control events (mouse, keys, wheel, focus), each before the
// widget's own handling so a handler sees the state before the widget acts.
class TspSkinnable : public TspSkinDataClient {
 public:
  TspSkinData* SkinData() const { return m_skinData; }
  virtual void SetSkinData(TspSkinData* value);
  const QString& SkinDataName() const { return m_skinDataName; }
  virtual void SetSkinDataName(const QString& value);

  // The entry's place in the skin's control list, -1 without one, and the entry itself.
  int SkinEntryIndex() const { return FIndex; }
  TspDataSkinControl* SkinEntry() const;

  void BeforeChangeSkinData() override;
  void ChangeSkinData() override;

  // Marks the off-screen picture stale and schedules a repaint.
  void RePaint();
  // The class library's SetBounds: the size passes CalcSize first.
  void SetBounds(int left, int top, int width, int height);

  QWidget* Widget() const { return m_self; }
  // A fresh picture of the widget at its size over white, built as a paint would build it; the cached one is
  // left alone.
  QImage RenderToImage();

  // The class library's free number of every component.
  int Tag = 0;

  // The skinnable part of a widget, or null.
  static TspSkinnable* Of(QWidget* widget);
  // Gives skin data to root and every skinnable widget below it.
  static void SetSkinDataOfTree(QWidget* root, TspSkinData* skinData);

  // Draws part of a skin picture over dest: cut by data's slices when it is a nine-slice entry whose skin
  // rectangle has source's size, else with the middle row and column stretched.
  static void DrawPart(QPainter& painter, const QImage& picture, const TspDataSkinControl* data, const TRect& dest,
                       const TRect& source);
  // A glyph of a skin picture at its own size, centred in dest (scaled down when it does not fit).
  static void DrawGlyph(QPainter& painter, const QImage& picture, const QRect& dest, const TRect& source);

  TMouseEvent OnMouseDown, OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnDblClick, OnEnter, OnExit, OnMouseEnter, OnMouseLeave, OnResize;
  TKeyEvent OnKeyDown, OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TMouseWheelUpDownEvent OnMouseWheelDown, OnMouseWheelUp;

 protected:
  TspSkinnable(QWidget* self, const QString& defaultSkinDataName);
  ~TspSkinnable();

  // The entry when it is of class T (or derives from it).
  template <class T>
  T* Entry() const {
    return dynamic_cast<T*>(SkinEntry());
  }
  // The entry when it is of class T and names a picture: what a widget draws from.
  template <class T>
  T* UsableEntry() const {
    T* entry = Entry<T>();
    return entry && !Picture(entry->PictureIndex).isNull() ? entry : nullptr;
  }

  // The off-screen pipeline. UseSkinImage decides between the two images; the base draws the entry's
  // "skinrect" nine-slice over the control and a plain face. stateKey sums up the widget's visual state (down,
  // hot, checked, ...): a different key rebuilds the picture, so widgets whose state Qt changes behind their back
  // need not track every change.
  const QImage& ControlImage(quint32 stateKey = 0);
  virtual bool UseSkinImage() const;
  virtual void CreateControlSkinImage(QImage& image);
  virtual void CreateControlDefaultImage(QImage& image);
  // Adjusts a requested size (SetBounds, the size hint, a skin change): the base changes nothing.
  virtual void CalcSize(int& width, int& height);
  QSize CalcSizeHint(QSize hint);

  // Routes one event of the widget: stale picture on state changes, the common control events. True when a
  // handler consumed the event; the widget then must not act on it.
  bool HandleSkinEvent(QEvent* event);

  // Drawing helpers.
  QImage Picture(int index) const;
  TspSkinColors DefaultColors() const;
  // Draws part of the entry's picture over dest, cut by the entry's slices when it is a nine-slice entry with a
  // skin rectangle of source's size, else with its middle row and column stretched.
  void DrawEntryPart(QPainter& painter, const TRect& dest, const TRect& source) const;
  // A glyph of the entry's picture at its own size, centred in dest (scaled down when it does not fit).
  void DrawEntryGlyph(QPainter& painter, const QRect& dest, const TRect& source) const;
  // The widget's font and text colour from the entry's font keys, when UseSkinFont says so.
  void ApplySkinFont(const TspSkinPackFontFields* font);

  QWidget* const m_self;
  bool UseSkinFont = true;

 private:
  QPointer<TspSkinData> m_skinData;
  QString m_skinDataName;
  int FIndex = -1;
  QImage m_image;
  bool m_imageValid = false;
  quint32 m_imageState = 0;
  QFont m_ownFont;
  bool m_ownFontSaved = false;
  bool m_resendingKey = false;
};
