/*
 * Passes mouse events to the sub-control layouts and to the owner's own handlers, with one capture
 * flag deciding whether the owner gets its turn. The flag can change while the layouts handle an
 * event, through the two capture methods.
 */
#include "itemviews/OxbSubControlsHost.h"

OxbSubControlsHost::OxbSubControlsHost() : m_layouts(std::make_unique<OxbScLayouts>(this)) {}

OxbSubControlsHost::~OxbSubControlsHost() = default;

void OxbSubControlsHost::DoMouseDown(TMouseButton button, TShiftState shift, int X, int Y) {
  if (m_layouts->GetCount() > 0) m_layouts->MouseDown(button, shift, X, Y);
  if (!m_subControlsCapture) MouseDown(button, shift, X, Y);
}

void OxbSubControlsHost::DoMouseMove(TShiftState shift, int X, int Y) {
  if (m_layouts->GetCount() > 0) m_layouts->MouseMove(shift, X, Y);
  if (!m_subControlsCapture) MouseMove(shift, X, Y);
}

// A release goes to one side only. The flag is tested before the layouts run: if their MouseUp
// gave up the capture, a later test would pass the same release to the owner too.
void OxbSubControlsHost::DoMouseUp(TMouseButton button, TShiftState shift, int X, int Y) {
  if (m_subControlsCapture) {
    if (m_layouts->GetCount() > 0) m_layouts->MouseUp(button, shift, X, Y);
  } else {
    MouseUp(button, shift, X, Y);
  }
}

void OxbSubControlsHost::DoMouseDblClick(TMouseButton button, TShiftState shift, int X, int Y) {
  if (m_layouts->GetCount() > 0) m_layouts->MouseDblClick(button, shift, X, Y);
  if (!m_subControlsCapture) MouseDblClick(button, shift, X, Y);
}

void OxbSubControlsHost::DoMouseLeave() {
  if (m_layouts->GetCount() > 0) m_layouts->MouseLeave();
  MouseLeave();
}

void OxbSubControlsHost::SubControlsSetCapture() {
  m_subControlsCapture = true;
  SetCapture();
}

void OxbSubControlsHost::SubControlsReleaseCapture() {
  ReleaseCapture();
  m_subControlsCapture = false;
}
