/*
 * Builds a frame in two steps, each done once. Whole makes the full picture as a QImage under
 * m_lock; EnsurePixels then copies it into the base class's buffer. The buffer getters call
 * EnsurePixels first, so a plain reader triggers both steps.
 */
#include "externals/imaging/media/StagedPictureFrame.h"

#include "externals/imaging/media/MediaFrameImage.h"

namespace {

QImage Opaque32(const QImage& image) {
  return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

}  // namespace

std::shared_ptr<StagedPictureFrame> StagedPictureFrame::Create(const QImage& preview, QSize wholeSize,
                                                               WholeSource makeWhole, bool guiThreadOnly) {
  if (preview.isNull() || wholeSize.isEmpty()) return nullptr;
  auto frame = std::make_shared<StagedPictureFrame>();
  frame->SetWidth(wholeSize.width());
  frame->SetHeight(wholeSize.height());
  frame->SetAspectX(wholeSize.width());
  frame->SetAspectY(wholeSize.height());
  frame->SetColorSpace(VEKColorSpace::BGRA);
  // Size and layout are set now, while the pixels wait for EnsurePixels.
  frame->UpdateLayout();
  frame->m_preview = Opaque32(preview);
  frame->m_wholeSize = wholeSize;
  frame->m_guiThreadOnly = guiThreadOnly;
  // With nothing further to make, the whole picture is stored at once, enlarged from a smaller
  // preview if need be, and HasWhole is true from the start.
  if (preview.size() == wholeSize || !makeWhole) frame->m_whole = frame->m_preview.scaled(wholeSize);
  else frame->m_makeWhole = std::move(makeWhole);
  return frame;
}

bool StagedPictureFrame::HasWhole() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return !m_whole.isNull();
}

QImage StagedPictureFrame::Whole() {
  std::lock_guard<std::mutex> hold(m_lock);
  if (m_whole.isNull()) {
    // The source runs with m_lock held: other callers of Whole and HasWhole wait, and a source
    // calling either on this frame would deadlock.
    const QImage made = m_makeWhole ? m_makeWhole() : QImage();
    m_makeWhole = nullptr;  // what it holds (a path, an editor) is not needed any more
    // A null picture has size 0 x 0, so it fails this test like any wrong size and the enlarged
    // preview takes its place.
    m_whole = made.size() == m_wholeSize
                  ? Opaque32(made)
                  : m_preview.scaled(m_wholeSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  return m_whole;
}

void StagedPictureFrame::EnsurePixels() const {
  // Concurrent first readers wait here until the pixels are in. Code run inside must not call this
  // class's buffer getters, which would enter the same call_once again.
  std::call_once(m_pixelsMade, [this] {
    auto* self = const_cast<StagedPictureFrame*>(this);
    const QImage whole = self->Whole();
    vek::FillFrame(*self, whole);
  });
}

// Asking for the size makes the pixels too, so a caller checking the size before reading sees the
// filled buffer's.
qint64 StagedPictureFrame::GetBufferSize(int plane) const {
  EnsurePixels();
  return CVEKUncompressedVideoFrame::GetBufferSize(plane);
}

uchar* StagedPictureFrame::GetBuffer(int plane) {
  EnsurePixels();
  return CVEKUncompressedVideoFrame::GetBuffer(plane);
}

const uchar* StagedPictureFrame::GetBuffer(int plane) const {
  EnsurePixels();
  return CVEKUncompressedVideoFrame::GetBuffer(plane);
}
