#pragma once

#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Geometry.h"
#include "platform/VirtualKeys.h"
#include "platform/skin/TspSkinData.h"

class OxbDrawDescriptor;
class OxbScLayout;
class OxbScLayouts;
class OxbSubControl;
class TspSkinData;

// An event raised by a sub-control; made by the sub-control and dropped when the owner's handler returns.
class OxbScEventDescription {
 public:
  explicit OxbScEventDescription(OxbSubControl* subControl) : SubControl(subControl) {}
  virtual ~OxbScEventDescription() = default;
  OxbSubControl* SubControl;
};

class OxbScMouseEventDescription : public OxbScEventDescription {
 public:
  enum EventKind : std::uint8_t {
    ekMouseDown = 0,
    ekMouseUp = 1,
    ekMouseMove = 2,
    ekClick = 3,
    ekDblClick = 4,
    ekMouseEnter = 5,
    ekMouseLeave = 6,
  };
  OxbScMouseEventDescription(OxbSubControl* subControl, EventKind kind, TMouseButton button, TShiftState shift,
                             int x, int y)
      : OxbScEventDescription(subControl), Kind(kind), Button(button), Shift(shift), X(x), Y(y) {}
  OxbScMouseEventDescription(OxbSubControl* subControl, EventKind kind)
      : OxbScEventDescription(subControl), Kind(kind) {}
  EventKind Kind;
  TMouseButton Button = TMouseButton::mbLeft;
  TShiftState Shift = 0;
  int X = -1;
  int Y = -1;
};

// What an owner of sub-controls (a view, an item painter, a group-header painter) does for them.
class OxbSubControlsOwner {
 public:
  virtual ~OxbSubControlsOwner() = default;
  virtual void ScInvalidate() = 0;
  // The layout that applies at the point and the rectangle it is placed in; -1 and an empty rectangle for none.
  virtual int ScGetActiveLayoutAt(const TPoint& point, TRect& rect) = 0;
  virtual void ScSetCapture() = 0;
  virtual void ScReleaseCapture() = 0;
  virtual void ScOnControlEvent(OxbScEventDescription* description) = 0;
  virtual void ScSetCursor() = 0;
};

enum OxbScAnchor : unsigned { akLeft = 1u << 0, akTop = 1u << 1, akRight = 1u << 2, akBottom = 1u << 3 };

// A small control drawn inside a host rectangle (a cell, a header band, a view). One object serves every cell:
// placement is recomputed from the host rectangle each time, and hover and press are points of the layout set.
class OxbSubControl {
 public:
  OxbSubControl() = default;
  virtual ~OxbSubControl() = default;

  // Offsets and sizes below 0 are percentages of the host's side.
  virtual TRect GetControlRect(const TRect& host) const;
  virtual void Draw(OxbDrawDescriptor*) {}
  virtual void Invalidate();
  virtual bool IsActive(const TRect& rect) const;
  virtual bool IsLeftDown(const TRect& rect) const;
  virtual bool IsRightDown(const TRect& rect) const;
  virtual void SetLeftOffset(int v) { LeftOffset = v; }
  virtual void SetTopOffset(int v) { TopOffset = v; }
  virtual void SetRightOffset(int v) { RightOffset = v; }
  virtual void SetBottomOffset(int v) { BottomOffset = v; }
  virtual void SetWidth(int v) { Width = v; }
  virtual void SetHeight(int v) { Height = v; }
  virtual void SetOwner(OxbScLayout* owner) { m_owner = owner; }
  virtual void SetSkinPrefix(const QString& prefix) { SkinPrefix = prefix; }
  virtual void SetCursor(int cursor);
  virtual void MouseDown(TMouseButton, TShiftState, int, int) { Invalidate(); }
  virtual void MouseMove(TShiftState, int, int) {}
  virtual void MouseUp(TMouseButton, TShiftState, int, int) { Invalidate(); }
  virtual void MouseDblClick(TMouseButton, TShiftState, int, int) { Invalidate(); }
  virtual void MouseEnter(int, int) { Invalidate(); }
  virtual void MouseLeave() { Invalidate(); }
  virtual void HandleEvent(OxbScEventDescription* description);
  virtual void UpdateSkinData() {}

  OxbScLayout* Owner() const { return m_owner; }
  // The layout set and its owner, when every link exists.
  OxbScLayouts* Layouts() const;
  OxbSubControlsOwner* ControlsOwner() const;

  bool CapturesLeftButton = false;
  bool CapturesRightButton = false;
  bool AcceptsDblClick = true;
  int LeftOffset = 0, TopOffset = 0, RightOffset = 0, BottomOffset = 0;
  int Width = 20, Height = 20;
  unsigned Anchors = 0;
  QString SkinPrefix;
  int Cursor = 0;

 private:
  OxbScLayout* m_owner = nullptr;
};

// A template of sub-controls placed relative to one rectangle; owns them.
class OxbScLayout {
 public:
  OxbScLayout() = default;
  virtual ~OxbScLayout();
  OxbScLayout(const OxbScLayout&) = delete;
  OxbScLayout& operator=(const OxbScLayout&) = delete;

  virtual void Draw(OxbDrawDescriptor* descriptor);
  virtual int Add(OxbSubControl* subControl);
  virtual void Insert(int position, OxbSubControl* subControl);
  virtual OxbSubControl* Extract(int position);
  virtual void Delete(int position);
  virtual void Clear();
  virtual void Move(int from, int to);
  virtual OxbSubControl* GetSubControl(int position) const;
  virtual int GetCount() const { return int(m_controls.size()); }
  virtual void SetOwner(OxbScLayouts* owner) { m_owner = owner; }
  OxbScLayouts* Owner() const { return m_owner; }

 private:
  std::vector<OxbSubControl*> m_controls;
  OxbScLayouts* m_owner = nullptr;
};

// The layouts of one owner, with the mouse routing that places them where the owner says and keeps hover, press
// and capture as points.
class OxbScLayouts {
 public:
  explicit OxbScLayouts(OxbSubControlsOwner* owner);
  virtual ~OxbScLayouts();
  OxbScLayouts(const OxbScLayouts&) = delete;
  OxbScLayouts& operator=(const OxbScLayouts&) = delete;

  static const QString GlobalSkinPrefix;
  static const QString IconsSkinPrefix;

  virtual int Add(OxbScLayout* layout);
  virtual void Insert(int position, OxbScLayout* layout);
  virtual OxbScLayout* Extract(int position);
  virtual void Delete(int position);
  virtual void Clear();
  virtual void Move(int from, int to);
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseDblClick(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseLeave();
  virtual OxbSubControl* GetSubControlAt(int x, int y, int layoutIndex, const TRect& rect) const;
  virtual int GetCursorAt(int x, int y, bool& handled);
  virtual void ChangeSkinData();
  virtual void SetSkinData(TspSkinData* value);
  virtual void SetSkinDataName(const QString& value);
  virtual OxbScLayout* GetLayout(int index) const;
  virtual int GetCount() const { return int(m_layouts.size()); }

  OxbSubControlsOwner* Owner() const { return m_owner; }
  TspSkinData* SkinData() const { return m_skinData; }
  const QString& SkinDataName() const { return m_skinDataName; }
  bool LeftDown() const { return m_leftDown; }
  bool RightDown() const { return m_rightDown; }
  TPoint LeftPressPoint() const { return m_leftPress; }
  TPoint RightPressPoint() const { return m_rightPress; }
  TPoint HoverPoint() const { return m_hover; }
  bool Captured() const { return m_captured; }
  TPoint CapturePoint() const { return m_capturePoint; }
  int ActiveLayout() const { return m_activeLayout; }
  const TRect& ActiveRect() const { return m_activeRect; }

 private:
  // The sub-control the owner places at a point, with its layout and rectangle.
  OxbSubControl* SubControlAt(const TPoint& p, int& layout, TRect& rect) const;
  void UpdateAllSkinData(OxbScLayout* layout);
  void ResetActive();
  void ResetButton(TMouseButton button);

  std::vector<OxbScLayout*> m_layouts;
  bool m_leftDown = false;
  TPoint m_leftPress;
  bool m_rightDown = false;
  TPoint m_rightPress;
  TPoint m_hover{-1, -1};
  OxbSubControlsOwner* m_owner;
  bool m_captured = false;
  TMouseButton m_captureButton = TMouseButton::mbLeft;
  TPoint m_capturePoint{-1, -1};
  int m_activeLayout = -1;
  TRect m_activeRect;
  QPointer<TspSkinData> m_skinData;
  QString m_skinDataName;
};
