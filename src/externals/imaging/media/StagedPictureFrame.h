#pragma once

// A frame of a whole picture that is made only when someone needs its pixels, carrying a copy of the picture
// scaled down to a screen's size that is there at once. Readers of plain frames see the whole picture (its size,
// and its pixels, made on the first read of the buffer); the before view shows the small copy and asks for the
// whole picture only when the user zooms past it, so a compare layout at fit never waits for a whole decode or
// render.
//
//   auto frame = StagedPictureFrame::Create(small, QSize(6000, 4000), [path] { return DecodeWhole(path); });
//   QImage whole = frame->Whole();  // made once, then shared by every holder of the frame
//
// Preview, WholeSize and HasWhole may be called on any thread; Whole and the buffer on any thread unless
// WholeNeedsGuiThread().

#include "externals/imaging/media/CVEKUncompressedVideoFrame.h"

#include <QImage>
#include <QSize>

#include <functional>
#include <memory>
#include <mutex>

class StagedPictureFrame : public CVEKUncompressedVideoFrame {
 public:
  using WholeSource = std::function<QImage()>;

  // `preview` is the picture at any scale down to it; `wholeSize` the picture's own size. `makeWhole` gives the
  // whole picture (a null image when it cannot); empty when the preview already is the whole picture.
  // `guiThreadOnly` marks a source that reads objects of the GUI thread. Null for a null preview.
  static std::shared_ptr<StagedPictureFrame> Create(const QImage& preview, QSize wholeSize, WholeSource makeWhole,
                                                     bool guiThreadOnly = false);

  // Format_RGB32 or Format_ARGB32, top row first.
  QImage Preview() const { return m_preview; }
  QSize WholeSize() const { return m_wholeSize; }
  // The whole picture is there without more work.
  bool HasWhole() const;
  bool WholeNeedsGuiThread() const { return m_guiThreadOnly; }
  // The whole picture, made by the first caller (later callers wait for it and share it); the preview enlarged
  // to the whole size when it cannot be made, so the frame's size always holds.
  QImage Whole();

  qint64 GetBufferSize(int plane) const override;
  uchar* GetBuffer(int plane) override;
  const uchar* GetBuffer(int plane) const override;

 private:
  void EnsurePixels() const;

  QImage m_preview;
  QSize m_wholeSize;
  bool m_guiThreadOnly = false;
  mutable std::mutex m_lock;
  WholeSource m_makeWhole;
  QImage m_whole;
  mutable std::once_flag m_pixelsMade;
};
