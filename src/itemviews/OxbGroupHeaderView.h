#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

#include "itemviews/OxbSubControls.h"
#include "platform/Geometry.h"
#include "platform/VirtualKeys.h"
#include "platform/skin/TspSkinData.h"

class OxbDrawDescriptor;
class OxbGroup;
class OxbGroupedView;
class OxbInvalidateInfo;

// The painter of group header bands: the layout asks it to draw each visible header, and the grouped view hands it
// the mouse, keys, hints and cursor over the bands. It hosts sub-control layouts placed on the header under the
// point. It and its view refer to each other; each side's setter keeps the pair consistent.
class OxbGroupHeaderView : public QObject, public OxbSubControlsOwner {
  Q_OBJECT
 public:
  static const QString GlobalSkinPrefix;
  static const QString DefaultSkinPrefix;

  explicit OxbGroupHeaderView(QObject* parent = nullptr);
  ~OxbGroupHeaderView() override;

  virtual void DrawGroupHeader(OxbGroup* group, OxbDrawDescriptor* descriptor) = 0;
  virtual bool GroupHitTest(int X, int Y, const TRect& rect, OxbGroup* group);
  virtual int GetCursorAt(int X, int Y, bool& handled);
  const QString& SkinPrefix() const { return m_skinPrefix; }
  virtual void SetSkinPrefix(const QString& value);
  int Cursor() const { return m_cursor; }
  virtual void SetCursor(int value);
  virtual void SetFocused();
  virtual void RestoreFocus();
  virtual void SetCapture();
  virtual void ReleaseCapture();
  virtual void Invalidate(OxbInvalidateInfo* info);
  virtual void DoMouseDown(TMouseButton button, TShiftState shift, int X, int Y);
  virtual void DoMouseMove(TShiftState shift, int X, int Y);
  virtual void DoMouseUp(TMouseButton button, TShiftState shift, int X, int Y);
  virtual void DoMouseDblClick(TMouseButton button, TShiftState shift, int X, int Y);
  virtual void DoMouseLeave();
  virtual void MouseDown(TMouseButton, TShiftState, int, int) {}
  virtual void MouseMove(TShiftState, int, int) {}
  virtual void MouseUp(TMouseButton, TShiftState, int, int) {}
  virtual void MouseDblClick(TMouseButton, TShiftState, int, int) {}
  virtual void MouseEnter(int, int) {}
  virtual void MouseLeave() {}
  virtual void KeyDown(int, bool&) {}
  virtual void KeyUp(int, bool&) {}
  virtual void KeyPress(int, bool&) {}
  TspSkinData* SkinData() const { return m_skinData; }
  virtual void SetSkinData(TspSkinData* value);
  const QString& SkinDataName() const { return m_skinDataName; }
  virtual void SetSkinDataName(const QString& value);
  virtual void ChangeSkinData();
  OxbGroupedView* View() const;
  virtual void SetView(OxbGroupedView* value);
  virtual void OnKillFocus() {}
  virtual QString GetHintText(int, int) { return {}; }
  virtual void DoShowHint(int X, int Y);

  void ScInvalidate() override { SubControlsInvalidate(); }
  int ScGetActiveLayoutAt(const TPoint& point, TRect& rect) override {
    return SubControlsGetActiveLayoutAt(point, rect);
  }
  void ScSetCapture() override { SubControlsSetCapture(); }
  void ScReleaseCapture() override { SubControlsReleaseCapture(); }
  void ScOnControlEvent(OxbScEventDescription* description) override { SubControlsOnEvent(description); }
  void ScSetCursor() override { SubControlsSetCursor(); }

  OxbScLayouts* SubControlLayouts() const { return m_layouts.get(); }
  bool SubControlsCaptured() const { return m_subControlsCapture; }

 protected:
  virtual void SubControlsInvalidate() { Invalidate(nullptr); }
  virtual int SubControlsGetActiveLayoutAt(const TPoint&, TRect& rect) {
    rect = {};
    return -1;
  }
  virtual void SubControlsSetCapture();
  virtual void SubControlsReleaseCapture();
  virtual void SubControlsOnEvent(OxbScEventDescription*) {}
  virtual void SubControlsSetCursor() { RefreshCursor(); }

 private:
  // Re-evaluates the view's cursor at the pointer unless something holds the mouse.
  void RefreshCursor();

  QPointer<OxbGroupedView> m_view;
  QString m_skinDataName;
  QString m_skinPrefix;
  int m_cursor = 0;
  QPointer<TspSkinData> m_skinData;
  bool m_subControlsCapture = false;
  std::unique_ptr<OxbScLayouts> m_layouts;
};
