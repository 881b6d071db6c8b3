#pragma once

#include <functional>
#include <vector>

#include "externals/imaging/codecs/ImageMetadata.h"
#include "externals/imaging/core/EditHistory.h"
#include "externals/imaging/core/StageImage.h"
#include "externals/imaging/core/StageRenderer.h"

namespace vek::editor {

// The picture being edited: the decoded source (linear RGB), the history, and the stage picture the pixel steps
// (geometry, retouch, red-eye) make of the source, kept up to date as steps are added, undone and redone. Undoing
// an adjustment leaves the stage alone; undoing a local edit restores the few pixels it changed; undoing geometry
// goes back to a kept or replayed earlier stage. The history itself holds no pixels.
class EditDocument {
 public:
  EditDocument();

  bool HasPicture() const { return !m_source.empty() || m_makeSource; }
  // A new source with an empty history.
  void Load(cv::Mat linearRgb);
  // A new picture known so far by a smaller first picture of it (a quick decode) standing in for a source of
  // `fullSize`: sizes, coordinates and adjustments are those of the whole picture; the stage is the small picture.
  // Pixel steps need the whole picture: CompleteSource first.
  void LoadProvisional(cv::Mat smallLinearRgb, cv::Size fullSize);
  // The same for a first picture of `smallSize` whose pixels `makeSmall` gives when they are first read: one shown
  // from its display pixels is converted only if something renders it before the whole picture arrives.
  void LoadProvisional(cv::Size smallSize, std::function<cv::Mat()> makeSmall, cv::Size fullSize);
  // The whole picture arrives; the history made meanwhile stays and applies to it.
  void CompleteSource(cv::Mat linearRgb);
  bool IsProvisional() const { return m_provisional; }
  void Clear();
  const cv::Mat& Source() {
    MakeSource();
    return m_source;
  }
  // The size of the edited picture (after the applied geometry steps); 0 x 0 without a picture.
  cv::Size FrameSize();

  const EditHistory& History() const { return m_history; }
  // A new step. Pixel steps are applied to the stage here, except pending local edits committed below. A crop,
  // turn or resize whose frame would be larger than any picture we open is refused (false) and nothing changes.
  bool Push(HistoryStep step);
  void RecordSingleWrite(int paramId, const AdjustmentValues& before, const AdjustmentValues& after, qint64 nowMs,
                         const QString& label, bool pointerHeld = false);
  void EndMergeRun() { m_history.EndMergeRun(); }
  int Undo(int count);
  int Redo(int count);
  // Refused (false, nothing changes) unless Replayable.
  bool Restore(std::vector<HistoryStep> applied, std::vector<HistoryStep> undone);
  // Whether every frame the steps make on this source, the undone ones redone after the applied ones, is one a
  // picture we open may have. Turns that are not quarter turns enlarge the canvas: a few of them ask for more
  // memory than any picture, though each step on its own looks harmless.
  bool Replayable(const std::vector<HistoryStep>& applied, const std::vector<HistoryStep>& undone) const;

  // The full-resolution stage, brought up to date with the applied steps (and pending edits).
  StageImagePtr Stage();
  // The source with only the applied geometry steps (crops, turns, resizes): the picture as it was before its
  // local edits, aligned pixel for pixel with the stage. Shares the stage's pixels when they are the same.
  cv::Mat GeometryOnly();
  // The applied geometry steps GeometryOnly shows: equal keys, equal pictures (for one source).
  std::vector<quint64> GeometryKey() const;
  // Local edits (applied or pending) make the stage differ from GeometryOnly.
  bool HasLocalEdits() const;
  // Whether the applied steps leave the source's pixels exactly as they are: no local edit or brush, and crops,
  // turns and resizes (if any) that put every pixel back where it was, as a turn and back or a crop of the whole.
  // Adjustments are not pixel steps and do not count here.
  bool KeepsSourcePixels();
  // A copy no larger than maxSize for interactive renders; the stage itself when it already fits.
  StageImagePtr Proxy(cv::Size maxSize);
  // A copy of the source fitted into `limit` (ShrinkToFit), made elsewhere: Proxy takes it instead of shrinking
  // while the stage is the source itself.
  void OfferProxy(cv::Mat fitted, cv::Size limit);
  // The stage at the size of the large-radius maps.
  cv::Mat Analysis();
  // LuminanceMaps::AnalysisOf the source, made elsewhere: Analysis takes it instead of averaging the whole stage
  // while the stage is the source itself.
  void OfferAnalysis(cv::Mat map);

  // Local edits of a running tool, drawn onto the stage at once and remembered so they can be taken back.
  void EditPending(const cv::Rect& area, const std::function<void(cv::Mat& stage)>& edit);
  bool HasPending() const { return !m_pendingPatches.empty(); }
  void DiscardPending();
  // The pending edits become `step`, which must reproduce them when replayed.
  void CommitPending(HistoryStep step);

  // The applied brush steps, in the coordinates of the current frame.
  std::vector<BrushLayer> BrushLayers() const;
  // Maps coordinates of the frame after `stepCount` applied steps to the current frame.
  QTransform TransformFromStep(size_t stepCount) const;
  // The whole source's size and how the applied steps carry its points into the edited picture.
  PictureGeometry Geometry() const;

  // Called before the stage's pixels change, so renders reading them can be stopped first.
  std::function<void()> BeforeStageChange;

  // Applies a pixel step to a picture (replay); returns the area changed for local steps, or the whole new
  // picture for geometry.
  static cv::Mat ApplyPixelStep(const cv::Mat& picture, const StepData& step);

 private:
  struct Patch {
    cv::Rect area;
    cv::Mat before;
  };
  struct Checkpoint {
    std::vector<quint64> key;
    cv::Mat picture;
  };

  void MakeSource();
  std::vector<quint64> RequiredKey() const;
  void Sync();
  void StageReplaced(cv::Mat picture, std::vector<quint64> key);
  void Stamp(HistoryStep& step) { step.serial = ++m_nextSerial; }
  void ApplyLocalInPlace(cv::Mat& picture, const HistoryStep& step, bool keepPatch);
  void UpdateProxyArea(const cv::Rect& area);
  void NotifyStageChange() {
    if (BeforeStageChange) BeforeStageChange();
  }

  cv::Mat m_source;
  std::function<cv::Mat()> m_makeSource;  // of a provisional source not read yet
  bool m_provisional = false;
  cv::Size m_sourceFrame;  // the whole source's size, also while a smaller picture stands in for it
  EditHistory m_history;
  quint64 m_nextSerial = 0;

  StageImagePtr m_stage;
  std::vector<quint64> m_stageKey;
  std::vector<Checkpoint> m_checkpoints;            // earlier stages kept for undo of geometry, newest last
  std::map<quint64, std::vector<Patch>> m_patches;  // pixels before each local step, for undo
  std::vector<Patch> m_pendingPatches;

  StageImagePtr m_proxy;
  cv::Size m_proxyLimit;
  cv::Mat m_offeredProxy;
  cv::Size m_offeredLimit;
  cv::Mat m_offeredAnalysis;
  cv::Mat m_analysis;
};

}  // namespace vek::editor
