#pragma once

#include <QString>
#include <optional>

#include "externals/imaging/core/EditHistory.h"
#include "externals/imaging/core/SourceFingerprint.h"
#include "externals/imaging/core/WatermarkSet.h"

// The stored edit of one picture, in three files that share a stem: "<stem>.xml" (the editor state: adjustments,
// both history stacks, settings, watermarks, view), "<stem>.vekpack" (what a save needs: the source, the applied
// steps, adjustments and watermarks) and "<stem>.iwe" (the strokes' point lists, which both refer to). Readers
// check everything before answering; a damaged or foreign file is refused as a whole.

namespace vek::editor {

struct EditorState {
  QString sourcePath;
  SourceFingerprint fingerprint;
  AdjustmentValues values;
  int pickRegime = 0;
  int pickArea = 5;
  std::vector<HistoryStep> applied;  // oldest first
  std::vector<HistoryStep> undone;   // the next to redo last
  WatermarkSet watermarks;
  std::optional<double> zoom, centerX, centerY;
};

namespace EditStateFile {

// Companion names: only the final ".xml" of the state's name is replaced.
QString PackPath(const QString& statePath);
QString SidePath(const QString& stateOrPackPath);

// Writes all three files; false when one could not be written.
bool Save(const QString& statePath, const EditorState& state);
bool Load(const QString& statePath, EditorState& state);
// The pack: `undone` stays empty and the view is not part of it.
bool LoadPack(const QString& packPath, EditorState& state);

}  // namespace EditStateFile

}  // namespace vek::editor
