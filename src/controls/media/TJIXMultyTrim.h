#pragma once

#include <QImage>
#include <functional>
#include <memory>

#include "controls/media/TJIXMTMarkers.h"
#include "controls/media/TJIXMTSelections.h"
#include "controls/timeline/JIXSharedTypes.h"
#include "platform/Geometry.h"
#include "platform/skin/TspSkinCustomControl.h"

class QPainter;
class TJIXMultyTrimSkinData;
class TrimBarMapping;

// What a point of the trim bar lies on. Kinds 1 to 5, 9 and 10 are negated on the lower bar of a zoomed control.
enum TJIXMTHitKind : int {
  hkNone = 0, hkThumb = 1, hkStart = 2, hkEnd = 3, hkFadeIn = 4, hkFadeOut = 5,
  hkZoomStart = 6, hkZoomEnd = 7, hkZoomArea = 8, hkMarker = 9, hkFixedMarker = 10,
};


// The elements the owner may draw instead of the control.
enum MTTypeDraw : int {
  tdBar = 0, tdLeftBoundary, tdRightBoundary, tdSelection, tdFadeIn, tdFadeOut, tdMarker, tdThumb,
  tdZoomLeft, tdZoomRight, tdZoomArea, tdZoomLink,
};

struct TJIXMTHit {
  int Kind = hkNone;
  int Index = -1;
};

// A skinned bar for editing positions on an integer axis: a thumb, ranges with fade zones and markers, and with
// ShowZoom a second bar showing only the view StartView..EndView, chosen through a zoom area under the first.
// Drags of selections and markers are offered to the owner first, who may refuse or adjust each step.
class TJIXMultyTrim : public TspSkinCustomControl {
  Q_OBJECT
 public:
  using TIndexEvent = std::function<void(QObject* Sender, int Index)>;
  using TChangingSelectionEvent = std::function<void(QObject* Sender, int Index, TVEKTLSelChanging ChangeType,
                                                     int SPos, int EPos, int FIN, int FOUT, bool& Acept)>;
  using TChangingMarkerEvent = std::function<void(QObject* Sender, int Index, int& NewValue)>;
  using TCustomDrawEvent = std::function<void(QObject* Sender, MTTypeDraw Type, int Index, bool UpScale,
                                              QPainter& Cnv, const TRect& rc, bool& DefaultDraw)>;

  explicit TJIXMultyTrim(QWidget* parent = nullptr);
  ~TJIXMultyTrim() override;

  int MinValue() const { return m_minValue; }
  void SetMinValue(int value);
  int MaxValue() const { return m_maxValue; }
  void SetMaxValue(int value);
  int Value() const { return m_value; }
  void SetValue(int value);
  int StartView() const { return m_startView; }
  void SetStartView(int value);
  int EndView() const { return m_endView; }
  void SetEndView(int value);
  bool ShowZoom() const { return m_showZoom; }
  void SetShowZoom(bool flag);
  bool Logariphmic() const { return m_logariphmic; }
  void SetLogariphmic(bool flag);
  int Power() const { return m_power; }
  // An exponent below 1 would turn the curve inside out, and 0 would divide by zero: such values are refused.
  bool SetPower(int value);
  TJIXMTThumbType ThumbType() const { return m_thumbType; }
  void SetThumbType(TJIXMTThumbType value);
  bool ShowThumb() const { return m_showThumb; }
  void SetShowThumb(bool flag);
  bool ShowBoundaryThumb() const { return m_showBoundaryThumb; }
  void SetShowBoundaryThumb(bool flag);
  unsigned SizeSelectBar() const { return m_sizeSelectBar; }
  void SetSizeSelectBar(unsigned value);
  bool UseFade() const { return m_useFade; }
  void SetUseFade(bool flag);
  bool CanFocused() const { return m_canFocused; }
  void SetCanFocused(bool flag);

  bool CheckSelectionLength = true;
  bool MoveThumbIfMoveSelection = false;
  bool MoveThumbIfMoveMarker = false;
  bool JumpWhenClick = true;
  bool MouseSupport = true;
  bool MoveZoomAreaByMouse = true;
  bool MoveMarkerByMouse = true;

  TJIXMTSelections* Selections() const { return m_selections.get(); }
  TJIXMTMarkers* Markers() const { return m_markers.get(); }
  int SelectedMarker() const { return m_selectedMarker; }
  void SelectMarker(int index);

  void SetViewRange(int start, int end);
  // fullRange maps the whole range, else the view; a length (asPosition false) maps to a pixel width.
  int ValueToPixel(int value, bool fullRange, bool asPosition, bool clamp) const;
  int PixelToValue(int x, int y, bool relative) const;
  TJIXMTHit HitTest(int x, int y) const;
  int ThumbPos(bool upper) const;
  int ThumbWidth() const;

  // Geometry of the last layout, in control coordinates.
  const TRect& TopRect() const { return m_topRect; }
  const TRect& BottomRect() const { return m_bottomRect; }
  const TRect& ZoomRect() const { return m_zoomRect; }
  const TRect& BarRect() const { return m_barRect; }
  int ThumbTop() const { return m_thumbTop; }
  int ThumbBottom() const { return m_thumbBottom; }
  int MarkerTop() const { return m_markerTop; }
  int MarkerBottom() const { return m_markerBottom; }
  int HoverValue() const { return m_hoverValue; }
  bool ThumbPressed() const { return m_thumbPressed; }

  // Paints the whole control into image (the image's size is the control's).
  void DrawControl(QImage& image);

  TNotifyEvent OnChange, OnLastChange, OnEndChangingValue, OnStartDragButton, OnChangeLinesCount;
  TChangingSelectionEvent OnChangingSelection;
  TIndexEvent OnChangeSelection, OnSelectMarker, OnChangeMarker;
  // Published for the owner's use; the control itself never raises them.
  TIndexEvent OnInsertSelection, OnDeleteSelection;
  TChangingMarkerEvent OnChangingMarker;
  TCustomDrawEvent OnCustomDraw;

  void ChangeSkinData() override;

 protected:
  void CreateControlSkinImage(QImage& image) override;
  void CreateControlDefaultImage(QImage& image) override;
  void CalcSize(int& width, int& height) override;

  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  TJIXMultyTrimSkinData* TrimSkin() const;
  bool Skinned() const;
  void UpdateRects();
  TrimBarMapping Mapping(bool fullRange) const;
  bool ViewEmpty() const { return m_startView == m_endView; }
  int ViewLo() const;
  int ViewHi() const;
  void ApplyCursor(int number);
  void Invalidate();

  void DragTo(int x, int y);
  void DragSelection(int kind, int c);
  void UpdateHover(int x, int y);

  // Painting.
  bool CustomDraw(MTTypeDraw type, int index, bool upper, QPainter& painter, const TRect& rc);
  void DrawBar(QPainter& p, bool upper, const TRect& area);
  void DrawSelections(QPainter& p, bool upper, const TRect& area);
  void DrawSkinnedSelections(QPainter& p, bool upper);
  void DrawSkinStretch(QPainter& p, const TRect& element, const TRect& source, const TRect& client, TPoint lt,
                       TPoint rt, TPoint lb, TPoint rb, bool leftEnd, bool rightEnd);
  void DrawHoverLine(QPainter& p, bool upper, const TRect& area);
  void DrawThumb(QPainter& p, bool upper);
  void DrawMarkers(QPainter& p, bool upper, const TRect& area);
  void DrawZoom(QPainter& p);
  void DrawTransparent(QPainter& p, const TRect& dest, const TRect& source);
  int Px(int value, bool upper) const { return ValueToPixel(value, upper, true, false); }
  QColor FaceColor() const;

  std::unique_ptr<TJIXMTSelections> m_selections;
  std::unique_ptr<TJIXMTMarkers> m_markers;

  int m_minValue = 0;
  int m_maxValue = 9000;
  int m_value = 0;
  int m_startView = 0;
  int m_endView = 9000;
  bool m_showZoom = false;
  bool m_logariphmic = false;
  int m_power = 4;
  TJIXMTThumbType m_thumbType = ttCenter;
  bool m_showThumb = true;
  bool m_showBoundaryThumb = false;
  unsigned m_sizeSelectBar = 10;
  bool m_useFade = false;
  bool m_canFocused = false;
  int m_selectedMarker = 0;

  TRect m_topRect, m_bottomRect, m_zoomRect, m_barRect;
  int m_thumbTop = 0, m_thumbBottom = 0, m_markerTop = 0, m_markerBottom = 0;

  int m_hoverValue = -1;
  int m_dragKind = hkNone;
  int m_dragIndex = 0;
  int m_dragOffset = 0;
  bool m_moved = false;
  bool m_thumbPressed = false;
  int m_valueAtMouseDown = 0;
  QImage m_skinBarImage;
};
