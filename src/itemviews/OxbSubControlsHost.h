#pragma once

#include <memory>

#include "itemviews/OxbSubControls.h"

// What the item painter and the group-header painter share as owners of sub-controls: their layouts, the flag
// that a sub-control holds the mouse, and the routing that offers each mouse event to the layouts first and to
// the owner's own handler after, unless a sub-control holds the capture.
class OxbSubControlsHost : public OxbSubControlsOwner {
 public:
  OxbSubControlsHost();
  ~OxbSubControlsHost() override;
  OxbSubControlsHost(const OxbSubControlsHost&) = delete;
  OxbSubControlsHost& operator=(const OxbSubControlsHost&) = delete;

  virtual void SetCapture() = 0;
  virtual void ReleaseCapture() = 0;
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
  virtual void SubControlsInvalidate() = 0;
  virtual int SubControlsGetActiveLayoutAt(const TPoint&, TRect& rect) {
    rect = {};
    return -1;
  }
  virtual void SubControlsSetCapture();
  virtual void SubControlsReleaseCapture();
  virtual void SubControlsOnEvent(OxbScEventDescription*) {}
  virtual void SubControlsSetCursor() = 0;
  // Frees the layouts while the owner is still whole; owners call it first thing in their destructor's teardown.
  void DestroySubControls() { m_layouts.reset(); }

 private:
  bool m_subControlsCapture = false;
  std::unique_ptr<OxbScLayouts> m_layouts;
};
