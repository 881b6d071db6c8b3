#pragma once

#include <QCursor>
#include <QPointF>

#include <optional>

class QKeyEvent;
class QMouseEvent;
class QPainter;

namespace vek::editor {

class ImageEditorEngine;
class ViewGeometry;

// What an interaction on the picture needs from the view that shows it.
class InteractionHost {
 public:
  virtual ~InteractionHost() = default;
  virtual ImageEditorEngine& Engine() = 0;
  // Picture (frame) pixels to view pixels and back.
  virtual const ViewGeometry& Geometry() const = 0;
  virtual void RequestRepaint() = 0;
  // A cursor of the interaction's own (a handle under the mouse), or none to show the host's cursor again.
  virtual void SetInteractionCursor(std::optional<QCursor> cursor) = 0;
  // Device pixels per view pixel, for the interaction's own cursors.
  virtual qreal DeviceRatio() const = 0;
};

// One way of handling the mouse and keys on the picture: a tool, the white-balance picker, the print page, the
// watermark boxes. The view asks the interaction in charge first; an event it does not take goes on to the host
// (panning, zoom, full screen). Positions are view pixels.
class ViewInteraction {
 public:
  explicit ViewInteraction(InteractionHost& host) : m_host(host) {}
  virtual ~ViewInteraction() = default;
  ViewInteraction(const ViewInteraction&) = delete;
  ViewInteraction& operator=(const ViewInteraction&) = delete;

  // Each returns true when it took the event.
  virtual bool Press(QMouseEvent* event) { return false; }
  virtual bool Move(QMouseEvent* event) { return false; }
  virtual bool Release(QMouseEvent* event) { return false; }
  virtual bool DoubleClick(QMouseEvent* event) { return false; }
  virtual bool Key(QKeyEvent* event) { return false; }
  // The mouse left the view.
  virtual void Leave() {}
  // Drops a gesture in progress without finishing it (the tool was stopped under it).
  virtual void Abort() {}
  // Drawn over the picture.
  virtual void Paint(QPainter& painter) {}
  // The view moved to a screen of another scale while showing this interaction's cursor at `mouse`: a picture
  // cursor is made again for the new pixels.
  virtual void ScreenChanged(QPointF mouse) {}

 protected:
  InteractionHost& Host() { return m_host; }
  const InteractionHost& Host() const { return m_host; }

 private:
  InteractionHost& m_host;
};

}  // namespace vek::editor
