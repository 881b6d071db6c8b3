#pragma once

#include <QFont>
#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>

#include "controls/timeline/JIXSharedTypes.h"
#include "controls/timeline/TVEKTimeLineParam3.h"
#include "platform/Color.h"
#include "platform/CursorTable.h"
#include "platform/Geometry.h"
#include "platform/VirtualKeys.h"

class QPainter;
class TspSkinData;
class TspDataSkinControl;

// The base of everything the track canvas shows: track rows, group rows and clips. Items are no widgets: each
// draws itself into a cached picture (ItemPicture, rebuilt only when NeedRedraw is set) that the canvas composes,
// keeps its stretched skin background apart (SkinPicture), answers hit tests and takes the mouse events the canvas
// routes to it. Fields are read freely by the canvas and the other items; changes go through the setters, which
// ask for a repaint.
class TVEKDrawItem3 {
 public:
  TVEKDrawItem3();
  virtual ~TVEKDrawItem3();
  TVEKDrawItem3(const TVEKDrawItem3&) = delete;
  TVEKDrawItem3& operator=(const TVEKDrawItem3&) = delete;

  virtual int GetHeight();
  virtual void GetSkinData();
  virtual void SetSkinName(const QString& name);
  virtual QFont* GetFont();
  virtual void SetSelected(bool value);
  virtual void SetVisible(bool value);
  virtual void SetEnabled(bool value);
  virtual void SetFont(const QFont* font);
  virtual void SetShowHint(bool value);
  virtual bool IsVisible();
  // The point is in the owner's coordinates of the item kind; item is the clip a row tests, or null.
  virtual int HitTest(TPoint point, TVEKDrawItem3* item) = 0;
  virtual void Zoom() = 0;
  virtual void SetDrawRect(const TRect& rect, bool fromScreen);
  virtual int MouseDown(TMouseButton button, TShiftState shift, int x, int y) = 0;
  virtual int MouseUp(TMouseButton button, TShiftState shift, int x, int y) = 0;
  virtual int MouseMove(TShiftState shift, int x, int y, const TVEKTLTryChangeCursorEvent& onTryChangeCursor,
                        bool& accept) = 0;
  virtual bool DblClick(TPoint point);
  virtual void RedrawMe();
  virtual TRect GetRectForPaint() = 0;
  // Paints the item into its fresh picture; only while DefaultDraw is set.
  virtual void DrawItem(QImage& bitmap, QPainter& graphics) = 0;
  virtual void DrawItemRect(QPainter& canvas, const TRect& rect, TColor color);
  virtual void DrawInternalArea(QImage& bitmap, QPainter& graphics, const TRect& rect);
  virtual void DrawAfterEvent(QImage& bitmap, QPainter& graphics);
  // The drawing template: rebuilds the picture when NeedRedraw is set, then draws it at GetRectForPaint.
  virtual void Draw(QImage* bitmap, QPainter* graphics);
  virtual void DrawBitmap(QPainter& graphics, const TRect& rect);

  void SetTLTextAlign(TJIXAlignStyle value);
  void SetCaption(const QString& value);
  void SetHint(const QString& value) { Hint = value; }

  // A blank (transparent) picture of that size in view pixels, at the owner control's device-pixel ratio.
  QImage CreateBitmap(int width, int height) const;
  // The skin of the owner control, or null without an owner or skin.
  TspSkinData* OwnerSkin() const;
  // The entry at SkinIndex when it is of class T; an entry of another class counts as none.
  template <class T>
  T* SkinEntry() const;
  // The owner's cursor by number (the canvas's cursor table), set at once; the number stays readable.
  void SetOwnerCursor(int number) const;
  int OwnerCursor() const;

  TVEKTimeLineParam3* Param = nullptr;
  bool Visible = true;
  bool NeedRedraw = true;
  bool Selected = false;
  bool Enabled = true;
  bool ShowHint = false;
  bool DefaultDraw = true;
  bool EditPermission = true;
  int WorkMark = 0;
  QImage ItemPicture;
  QImage SkinPicture;
  int MouseOperation = 0;
  int Height = 0;
  int Width = 0;
  int Index = -1;
  double ViewEndPixel = 0;
  TJIXAlignStyle TLTextAlign = alsCenterCenter;
  TRect DrawRect;
  TRect ViewRect;
  QString Caption;
  QString Hint;
  QFont Font;
  TVEKDrawItem3* Parent = nullptr;
  std::uint8_t Kind = 0;  // 0 track row, 1 group row, 2 clip
  TVEKTLItemEvent OnRedraw;
  int SkinIndex = -1;
  QString SkinName;
};

// Four one-pixel edges of rect: flat in color, else raised (top and left in the highlight colour, right and bottom
// in the shadow colour; color is not used).
void DrawEdgeRect(QPainter& canvas, TColor color, bool flat, const TRect& rect);

// The pictures of the canvas hold device pixels, so that a scaled desktop shows them sharp: a blank (transparent)
// picture of a size in view pixels, and a picture's size in view pixels again.
QImage CreateScreenPicture(QSize viewSize, qreal ratio);
QSize ViewSize(const QImage& picture);

#include "platform/skin/TspSkinData.h"

template <class T>
T* TVEKDrawItem3::SkinEntry() const {
  TspSkinData* skin = OwnerSkin();
  return skin && SkinIndex >= 0 ? dynamic_cast<T*>(skin->GetControl(SkinIndex)) : nullptr;
}
