/*
 * Matches the stage picture to the history by keys: the serials of the applied pixel steps, in
 * order. Undo, Redo and Restore drop pending edits and move the history; the next Stage call lets
 * Sync compare the wanted key with m_stageKey and bring the pixels up to date. Push and
 * CommitPending change stage and history together. The proxy and the analysis map are derived from
 * the stage and are patched or dropped with it. Drawing on the stage needs NotifyStageChange
 * first, and pixels shared with neither source nor checkpoint.
 */
#include "externals/imaging/core/EditDocument.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "externals/imaging/codecs/DecodeStatus.h"
#include "externals/imaging/core/GeometryOps.h"
#include "externals/imaging/core/LuminanceMaps.h"
#include "externals/imaging/core/PixelTraffic.h"
#include "externals/imaging/core/PooledMat.h"
#include "externals/imaging/core/RedEyeOp.h"
#include "externals/imaging/core/RetouchOp.h"
#include "externals/imaging/pixels/Resample.h"

namespace vek::editor {

namespace {

// One earlier stage kept besides the source and the current one, so that undoing the last crop or resize does not
// replay from the source; more would hold another full float picture each.
constexpr size_t MaxCheckpoints = 1;

bool IsPrefix(const std::vector<quint64>& prefix, const std::vector<quint64>& of) {
  return prefix.size() <= of.size() && std::equal(prefix.begin(), prefix.end(), of.begin());
}

bool IsLocal(const StepData& data) {
  return std::holds_alternative<RetouchStep>(data) || std::holds_alternative<RedEyeStep>(data);
}

// Box around the pixels a local step touches; undo patches and proxy refreshes rely on it. Empty
// rectangles are passed over. A red-eye circle of radius 5 at x 20 covers x 13 to 27, with two
// pixels of margin on each side.
cv::Rect LocalArea(const StepData& data, cv::Size size) {
  const cv::Rect whole(cv::Point(), size);
  cv::Rect area;
  auto add = [&area](const cv::Rect& r) { area = area.empty() ? r : (r.empty() ? area : (area | r)); };
  if (const auto* retouch = std::get_if<RetouchStep>(&data)) {
    for (const RetouchStroke& s : retouch->strokes) add(RetouchOp::AffectedArea(s, size));
  } else if (const auto* redEye = std::get_if<RedEyeStep>(&data)) {
    for (const RedEyeCircle& c : redEye->circles) {
      const double r = c.radius + 2;
      add(cv::Rect(int(std::floor(c.center.x() - r)), int(std::floor(c.center.y() - r)), int(std::ceil(2 * r)) + 1,
                   int(std::ceil(2 * r)) + 1) &
          whole);
    }
  }
  return area & whole;
}

// Moves `frame` past the step; false when the new frame is larger than any picture we open.
bool FrameAllowedAfter(const HistoryStep& step, cv::Size& frame) {
  if (!step.ChangesSize()) return true;
  frame = GeometryOps::SizeAfter(step.data, frame);
  return DimensionsAllowed(frame.width, frame.height);
}

void ApplyLocal(cv::Mat& picture, const StepData& data) {
  if (const auto* retouch = std::get_if<RetouchStep>(&data))
    for (const RetouchStroke& s : retouch->strokes) RetouchOp::Apply(picture, s);
  if (const auto* redEye = std::get_if<RedEyeStep>(&data))
    for (const RedEyeCircle& c : redEye->circles) RedEyeOp::Apply(picture, c);
}

}  // namespace

EditDocument::EditDocument() = default;

void EditDocument::Load(cv::Mat linearRgb) {
  NotifyStageChange();
  Clear();
  m_source = std::move(linearRgb);
  m_sourceFrame = m_source.size();
}

void EditDocument::LoadProvisional(cv::Mat smallLinearRgb, cv::Size fullSize) {
  Load(std::move(smallLinearRgb));
  m_provisional = !m_source.empty() && fullSize != m_source.size();
  if (m_provisional) m_sourceFrame = fullSize;
}

void EditDocument::LoadProvisional(cv::Size smallSize, std::function<cv::Mat()> makeSmall, cv::Size fullSize) {
  Load(cv::Mat());
  if (smallSize.empty() || !makeSmall) return;
  m_makeSource = std::move(makeSmall);
  m_provisional = smallSize != fullSize;
  m_sourceFrame = fullSize;
}

void EditDocument::MakeSource() {
  if (!m_makeSource) return;
  // The maker is taken out of the member before it runs, so it is called once even if it reaches
  // back into the document. Should it return an empty picture, HasPicture turns false, so Sync
  // asks that afterwards.
  const std::function<cv::Mat()> make = std::move(m_makeSource);
  m_makeSource = nullptr;
  m_source = make();
}

// The history stays, but what was worked out from the earlier pixels goes, patches included. With
// no stage left, the next Stage call replays the pixel steps on the new source.
void EditDocument::CompleteSource(cv::Mat linearRgb) {
  NotifyStageChange();
  m_makeSource = nullptr;
  m_source = std::move(linearRgb);
  m_sourceFrame = m_source.size();
  m_provisional = false;
  m_stage.reset();
  m_stageKey.clear();
  m_checkpoints.clear();
  m_patches.clear();
  m_pendingPatches.clear();
  m_proxy.reset();
  m_offeredProxy.release();
  m_offeredAnalysis.release();
  m_analysis.release();
}

void EditDocument::Clear() {
  NotifyStageChange();
  m_source.release();
  m_makeSource = nullptr;
  m_provisional = false;
  m_sourceFrame = {};
  m_history.Clear();
  m_stage.reset();
  m_stageKey.clear();
  m_checkpoints.clear();
  m_patches.clear();
  m_pendingPatches.clear();
  m_proxy.reset();
  m_offeredProxy.release();
  m_offeredAnalysis.release();
  m_analysis.release();
}

cv::Size EditDocument::FrameSize() {
  if (!HasPicture()) return {};
  cv::Size size = m_sourceFrame;
  for (const HistoryStep& s : m_history.Applied()) size = GeometryOps::SizeAfter(s.data, size);
  return size;
}

std::vector<quint64> EditDocument::RequiredKey() const {
  std::vector<quint64> key;
  for (const HistoryStep& s : m_history.Applied())
    if (s.IsPixelStage()) key.push_back(s.serial);
  return key;
}

cv::Mat EditDocument::ApplyPixelStep(const cv::Mat& picture, const StepData& step) {
  if (const auto* crop = std::get_if<CropStep>(&step)) return GeometryOps::ApplyCrop(picture, *crop);
  if (const auto* resize = std::get_if<ResizeStep>(&step)) return GeometryOps::ApplyResize(picture, *resize);
  cv::Mat copy = PooledClone(picture);
  ApplyLocal(copy, step);
  return copy;
}

// The pixels are saved before drawing, because the patch is what undo puts back. The picture must
// not share pixels with the source or a checkpoint here, or those would be drawn on too.
void EditDocument::ApplyLocalInPlace(cv::Mat& picture, const HistoryStep& step, bool keepPatch) {
  const cv::Rect area = LocalArea(step.data, picture.size());
  if (keepPatch && !area.empty()) m_patches[step.serial] = {Patch{area, picture(area).clone()}};
  ApplyLocal(picture, step.data);
}

void EditDocument::StageReplaced(cv::Mat picture, std::vector<quint64> key) {
  // The outgoing stage becomes a checkpoint unless it is the source, which is kept anyway. The
  // checkpoint shares the old pixels instead of copying them, and the oldest entry drops out when
  // there are too many.
  if (m_stage && !m_stage->Picture().empty() && m_stage->Picture().data != m_source.data) {
    m_checkpoints.push_back({m_stageKey, m_stage->Picture()});
    if (m_checkpoints.size() > MaxCheckpoints) m_checkpoints.erase(m_checkpoints.begin());
  }
  // Only the source itself stands in at a smaller scale: pixel steps wait for the whole picture.
  const double scale = m_provisional ? double(m_source.cols) / m_sourceFrame.width : 1.0;
  // This is a new StageImage rather than new pixels in the old one, so whoever still holds the old
  // pointer keeps the old picture. A provisional source 1500 wide for a picture of 6000 gets scale
  // 0.25.
  m_stage = std::make_shared<StageImage>(std::move(picture), scale);
  m_stageKey = std::move(key);
  m_proxy.reset();
  m_analysis.release();
}

// Tries the cheapest way first: put patches back, then draw missing local steps on the stage, then
// rebuild from the longest matching picture.
void EditDocument::Sync() {
  MakeSource();
  if (!HasPicture()) return;
  std::vector<quint64> key = RequiredKey();
  if (m_stage && key == m_stageKey) return;
  // Pending edits lie on top of the steps in m_stageKey, so they come off before a step below them
  // is changed.
  if (!m_pendingPatches.empty()) DiscardPending();
  NotifyStageChange();

  // Undo of local steps: put their pixels back.
  if (m_stage && IsPrefix(key, m_stageKey)) {
    // Every step being undone needs its patch. A crop or resize has none, so undoing one goes on
    // to the rebuild below.
    const bool patched = std::all_of(m_stageKey.begin() + std::ptrdiff_t(key.size()), m_stageKey.end(),
                                     [this](quint64 s) { return m_patches.count(s) > 0; });
    if (patched) {
      cv::Mat& picture = m_stage->MutablePicture();
      // Newest first, as patches can overlap: if step 9 took a pixel from 10 to 20 and step 11
      // took it to 30, restoring 11 and then 9 gives 10; the other order would end at 20.
      for (size_t i = m_stageKey.size(); i-- > key.size();)
        for (auto it = m_patches[m_stageKey[i]].rbegin(); it != m_patches[m_stageKey[i]].rend(); ++it) {
          it->before.copyTo(picture(it->area));
          UpdateProxyArea(it->area);
        }
      m_stageKey = key;
      m_stage->InvalidateDerived();
      m_analysis.release();
      return;
    }
  }

  // Otherwise start from the longest kept prefix: the current stage, a checkpoint or the source.
  cv::Mat base = m_source;
  // Counts the leading steps the base already contains. For key [4, 6, 9] with a stage at [4, 7]
  // and a checkpoint at [4], the checkpoint is the base, this is 1, and 6 and 9 are replayed.
  size_t done = 0;
  bool baseIsCurrent = false;
  int checkpointUsed = -1;
  if (m_stage && IsPrefix(m_stageKey, key)) {
    base = m_stage->Picture();
    done = m_stageKey.size();
    baseIsCurrent = true;
  }
  for (size_t i = 0; i < m_checkpoints.size(); ++i) {
    const Checkpoint& c = m_checkpoints[i];
    // A checkpoint has to be strictly longer to win: at equal length the current stage is kept, as
    // it can be drawn on in place.
    if (IsPrefix(c.key, key) && c.key.size() > done) {
      base = c.picture;
      done = c.key.size();
      baseIsCurrent = false;
      checkpointUsed = int(i);
    }
  }
  std::vector<const HistoryStep*> remaining;
  for (const HistoryStep& s : m_history.Applied())
    if (s.IsPixelStage()) remaining.push_back(&s);
  remaining.erase(remaining.begin(), remaining.begin() + std::ptrdiff_t(done));

  if (baseIsCurrent &&
      std::all_of(remaining.begin(), remaining.end(), [](const HistoryStep* s) { return IsLocal(s->data); })) {
    // Redo of local steps: draw them onto the current stage.
    cv::Mat& picture = m_stage->MutablePicture();
    if (picture.data == m_source.data) picture = PooledClone(picture);
    for (const HistoryStep* s : remaining) {
      ApplyLocalInPlace(picture, *s, true);
      UpdateProxyArea(LocalArea(s->data, picture.size()));
    }
    m_stageKey = key;
    m_stage->InvalidateDerived();
    m_analysis.release();
    return;
  }

  cv::Mat picture = base;
  // False while `picture` still has the base's pixels. The first local step then makes the one
  // copy that later local steps draw on.
  bool owned = false;
  for (const HistoryStep* s : remaining) {
    if (IsLocal(s->data)) {
      if (!owned) {
        picture = PooledClone(picture);
        owned = true;
      }
      ApplyLocalInPlace(picture, *s, true);
    } else {
      picture = ApplyPixelStep(picture, s->data);
      owned = true;
    }
  }
  // The checkpoint's own pixels become the stage, so its entry goes; the redo path above checks
  // for sharing with the source alone. This comes before StageReplaced, which alters the list and
  // would make the index stale.
  if (!owned && checkpointUsed >= 0) m_checkpoints.erase(m_checkpoints.begin() + checkpointUsed);
  StageReplaced(picture, key);
}

StageImagePtr EditDocument::Stage() {
  Sync();
  if (!m_stage && HasPicture()) StageReplaced(m_source, {});
  return m_stage;
}

// The result may share pixels with the source or the stage, so callers must not write to it. With
// local edits present, the geometry steps are replayed on the source at each call.
cv::Mat EditDocument::GeometryOnly() {
  MakeSource();
  if (!HasPicture()) return {};
  std::vector<const HistoryStep*> geometry;
  bool local = !m_pendingPatches.empty();
  for (const HistoryStep& s : m_history.Applied()) {
    if (!s.IsPixelStage()) continue;
    if (IsLocal(s.data)) local = true;
    else geometry.push_back(&s);
  }
  if (geometry.empty()) return m_source;
  if (!local) return Stage()->Picture();
  cv::Mat picture = m_source;
  for (const HistoryStep* s : geometry) picture = ApplyPixelStep(picture, s->data);
  return picture;
}

std::vector<quint64> EditDocument::GeometryKey() const {
  std::vector<quint64> key;
  for (const HistoryStep& s : m_history.Applied())
    if (s.IsPixelStage() && !IsLocal(s.data)) key.push_back(s.serial);
  return key;
}

bool EditDocument::HasLocalEdits() const {
  if (!m_pendingPatches.empty()) return true;
  for (const HistoryStep& s : m_history.Applied())
    if (s.IsPixelStage() && IsLocal(s.data)) return true;
  return false;
}

bool EditDocument::KeepsSourcePixels() {
  if (!HasPicture() || !m_pendingPatches.empty()) return false;
  for (const HistoryStep& s : m_history.Applied())
    if (!s.IsBackground() && (!s.IsPixelStage() || IsLocal(s.data))) return false;
  if (GeometryKey().empty()) return true;
  const cv::Mat& source = Source();
  const cv::Mat moved = GeometryOnly();
  // Size and type are compared first because cv::norm needs them equal. Shared pixels settle it
  // without a scan; otherwise the largest difference must be exactly 0.
  return moved.size() == source.size() && moved.type() == source.type() &&
         (moved.data == source.data || cv::norm(moved, source, cv::NORM_INF) == 0.0);
}

StageImagePtr EditDocument::Proxy(cv::Size maxSize) {
  StageImagePtr stage = Stage();
  if (!stage) return {};
  const cv::Size size = stage->Size();
  if (size.width <= maxSize.width && size.height <= maxSize.height) return stage;
  if (m_proxy && m_proxyLimit == maxSize) return m_proxy;
  // An offered proxy was shrunk from the source, so it fits only while the stage still has the
  // source's own pixels and the limit is the same. It is released below whether used or not.
  const bool offered = !m_offeredProxy.empty() && m_offeredLimit == maxSize && stage->Picture().data == m_source.data;
  const cv::Mat small = offered ? m_offeredProxy : ShrinkToFit(stage->Picture(), maxSize);
  if (!offered) PixelTraffic::Add(std::uint64_t(stage->Picture().total()), 12);  // the whole stage read once
  m_offeredProxy.release();
  m_proxy = std::make_shared<StageImage>(small, stage->Scale() * small.cols / size.width);
  m_proxyLimit = maxSize;
  return m_proxy;
}

cv::Mat EditDocument::Analysis() {
  StageImagePtr stage = Stage();
  if (!stage) return {};
  if (m_analysis.empty()) {
    const bool offered = !m_offeredAnalysis.empty() && stage->Picture().data == m_source.data;
    m_analysis = offered ? m_offeredAnalysis : LuminanceMaps::AnalysisOf(stage->Picture());
  }
  m_offeredAnalysis.release();
  return m_analysis;
}

void EditDocument::OfferAnalysis(cv::Mat map) { m_offeredAnalysis = std::move(map); }

void EditDocument::OfferProxy(cv::Mat fitted, cv::Size limit) {
  m_offeredProxy = std::move(fitted);
  m_offeredLimit = limit;
}

// Refreshes the proxy where the stage changed, so the stage must hold its new pixels already. At
// scale 0.25 an area at x 400, 100 wide, gives proxy x 99, 28 wide, read from stage x 396, 112
// wide; the margin takes in border pixels that mix changed and unchanged ones.
void EditDocument::UpdateProxyArea(const cv::Rect& area) {
  if (!m_proxy || !m_stage || m_proxy == m_stage || area.empty()) return;
  const double k = m_proxy->Scale();
  const cv::Rect proxyRect = cv::Rect(int(std::floor(area.x * k)) - 1, int(std::floor(area.y * k)) - 1,
                                      int(std::ceil(area.width * k)) + 3, int(std::ceil(area.height * k)) + 3) &
                             cv::Rect(cv::Point(), m_proxy->Size());
  if (proxyRect.empty()) return;
  const cv::Rect stageRect = cv::Rect(int(std::floor(proxyRect.x / k)), int(std::floor(proxyRect.y / k)),
                                      int(std::ceil(proxyRect.width / k)), int(std::ceil(proxyRect.height / k))) &
                             cv::Rect(cv::Point(), m_stage->Size());
  if (stageRect.empty()) return;
  cv::Mat part;
  cv::resize(m_stage->Picture()(stageRect), part, proxyRect.size(), 0, 0, cv::INTER_AREA);
  part.copyTo(m_proxy->MutablePicture()(proxyRect));
  m_proxy->InvalidateDerived();
}

void EditDocument::EditPending(const cv::Rect& area, const std::function<void(cv::Mat&)>& edit) {
  StageImagePtr stage = Stage();
  if (!stage) return;
  const cv::Rect clipped = area & cv::Rect(cv::Point(), stage->Size());
  NotifyStageChange();
  cv::Mat& picture = stage->MutablePicture();
  // The stage may still share its pixels with the source or a checkpoint: copy before drawing on it.
  bool shared = picture.data == m_source.data;
  for (const Checkpoint& c : m_checkpoints) shared = shared || c.picture.data == picture.data;
  if (shared) picture = PooledClone(picture);
  // `edit` has to stay inside `area`: pixels it changes elsewhere are not saved and would survive
  // DiscardPending.
  if (!clipped.empty()) m_pendingPatches.push_back({clipped, picture(clipped).clone()});
  edit(picture);
  stage->InvalidateDerived();
  UpdateProxyArea(clipped);
  m_analysis.release();
}

void EditDocument::DiscardPending() {
  if (m_pendingPatches.empty() || !m_stage) {
    m_pendingPatches.clear();
    return;
  }
  NotifyStageChange();
  cv::Mat& picture = m_stage->MutablePicture();
  // Newest first, since edits may overlap. m_stageKey stays as it is, because pending edits are
  // not in it.
  for (auto it = m_pendingPatches.rbegin(); it != m_pendingPatches.rend(); ++it) {
    it->before.copyTo(picture(it->area));
    UpdateProxyArea(it->area);
  }
  m_pendingPatches.clear();
  m_stage->InvalidateDerived();
  m_analysis.release();
}

// Nothing is drawn: the edits are on the stage already, and their patches become the step's undo
// patches. The same serial goes into m_stageKey and the history, so Sync does not draw the step a
// second time.
void EditDocument::CommitPending(HistoryStep step) {
  Stamp(step);
  m_patches[step.serial] = std::move(m_pendingPatches);
  m_pendingPatches.clear();
  m_stageKey.push_back(step.serial);
  m_history.Push(std::move(step));
}

bool EditDocument::Push(HistoryStep step) {
  // Only a step that changes the size needs the frame, which walks the whole history.
  if (step.ChangesSize() && HasPicture()) {
    cv::Size frame = FrameSize();
    if (!FrameAllowedAfter(step, frame)) return false;
  }
  Stamp(step);
  if (step.IsPixelStage() && HasPicture()) {
    // Brings the stage up to the steps applied so far, so the new serial can simply be added to
    // its key.
    Stage();
    NotifyStageChange();
    std::vector<quint64> key = m_stageKey;
    key.push_back(step.serial);
    if (IsLocal(step.data)) {
      cv::Mat& picture = m_stage->MutablePicture();
      bool shared = picture.data == m_source.data;
      for (const Checkpoint& c : m_checkpoints) shared = shared || c.picture.data == picture.data;
      if (shared) picture = PooledClone(picture);
      ApplyLocalInPlace(picture, step, true);
      m_stage->InvalidateDerived();
      UpdateProxyArea(LocalArea(step.data, picture.size()));
      m_analysis.release();
      m_stageKey = key;
    } else {
      // The old stage goes to the checkpoints here, so undoing this step can take it back without
      // a replay.
      StageReplaced(ApplyPixelStep(m_stage->Picture(), step.data), key);
    }
  }
  m_history.Push(std::move(step));
  // Steps that can no longer be redone need no undo pixels.
  for (auto it = m_patches.begin(); it != m_patches.end();) {
    const bool alive = std::any_of(m_history.Applied().begin(), m_history.Applied().end(),
                                   [&](const HistoryStep& s) { return s.serial == it->first; });
    it = alive ? std::next(it) : m_patches.erase(it);
  }
  return true;
}

void EditDocument::RecordSingleWrite(int paramId, const AdjustmentValues& before, const AdjustmentValues& after,
                                     qint64 nowMs, const QString& label, bool pointerHeld) {
  m_history.RecordSingleWrite(paramId, before, after, nowMs, label, ++m_nextSerial, pointerHeld);
}

// The stage is not touched for the undone steps until the next Sync, so several undos before a
// render cost one update.
int EditDocument::Undo(int count) {
  if (!m_pendingPatches.empty()) DiscardPending();
  return m_history.Undo(count);
}

int EditDocument::Redo(int count) {
  if (!m_pendingPatches.empty()) DiscardPending();
  return m_history.Redo(count);
}

bool EditDocument::Replayable(const std::vector<HistoryStep>& applied, const std::vector<HistoryStep>& undone) const {
  if (!HasPicture()) return true;
  cv::Size frame = m_sourceFrame;
  for (const HistoryStep& s : applied)
    if (!FrameAllowedAfter(s, frame)) return false;
  // The undone list is read from its end, where the step to be redone next is.
  for (auto it = undone.rbegin(); it != undone.rend(); ++it)
    if (!FrameAllowedAfter(*it, frame)) return false;
  return true;
}

bool EditDocument::Restore(std::vector<HistoryStep> applied, std::vector<HistoryStep> undone) {
  if (!Replayable(applied, undone)) return false;
  if (!m_pendingPatches.empty()) DiscardPending();
  // Fresh serials keep the restored steps from matching the keys of the steps they replace. The
  // old patches then belong to none of them and are cleared below.
  for (HistoryStep& s : applied) Stamp(s);
  for (HistoryStep& s : undone) Stamp(s);
  m_history.Restore(std::move(applied), std::move(undone));
  m_patches.clear();
  return true;
}

QTransform EditDocument::TransformFromStep(size_t stepCount) const {
  QTransform t;
  if (!HasPicture()) return t;
  cv::Size size = m_sourceFrame;
  const std::vector<HistoryStep>& steps = m_history.Applied();
  for (size_t i = 0; i < steps.size(); ++i) {
    // Sizes are walked from the first step, as each transform depends on the frame it starts from,
    // but only steps from stepCount on are multiplied in. QTransform applies the left factor
    // first, so the later step goes on the right.
    if (i >= stepCount) t = t * GeometryOps::TransformOf(steps[i].data, size);
    size = GeometryOps::SizeAfter(steps[i].data, size);
  }
  return t;
}

PictureGeometry EditDocument::Geometry() const {
  return {QSize(m_sourceFrame.width, m_sourceFrame.height), TransformFromStep(0)};
}

std::vector<BrushLayer> EditDocument::BrushLayers() const {
  std::vector<BrushLayer> layers;
  const std::vector<HistoryStep>& steps = m_history.Applied();
  for (size_t i = 0; i < steps.size(); ++i) {
    const auto* brush = std::get_if<BrushStep>(&steps[i].data);
    if (!brush) continue;
    // The strokes are in the frame as it is after their own step. For a brush at index 1 and a
    // crop at index 2, i + 1 is 2 and the crop alone is applied.
    const QTransform toFrame = TransformFromStep(i + 1);
    BrushLayer layer;
    layer.levels = brush->levels;
    for (const BrushStroke& s : brush->strokes)
      layer.strokes.push_back(DabRasterizer::Transformed({s.points, s.radius, s.hardness, s.flow, s.erase}, toFrame));
    layers.push_back(std::move(layer));
  }
  return layers;
}

}  // namespace vek::editor
