/*
 * Derives a step's label and its stage from the kind of data it holds.
 */
#include "externals/imaging/core/HistoryStep.h"

namespace vek::editor {

QString HistoryStep::Label() const {
  struct Visitor {
    QString operator()(const BackgroundStep& s) const {
      return s.label.isEmpty() ? QStringLiteral("Adjustments") : s.label;
    }
    QString operator()(const CropStep& s) const {
      return s.onlyRotate ? QStringLiteral("Rotate") : QStringLiteral("Crop");
    }
    QString operator()(const ResizeStep&) const { return QStringLiteral("Resize"); }
    QString operator()(const RetouchStep&) const { return QStringLiteral("Retouch"); }
    QString operator()(const RedEyeStep&) const { return QStringLiteral("Red Eye"); }
    QString operator()(const BrushStep&) const { return QStringLiteral("Brush"); }
  };
  // The visitor needs an overload for every kind in StepData, so a new kind does not compile until
  // it has a label.
  return std::visit(Visitor{}, data);
}

bool HistoryStep::IsPixelStage() const {
  // No compiler check helps here: a kind not listed, as background and brush steps are not, counts
  // as outside the pixel stage.
  return std::holds_alternative<CropStep>(data) || std::holds_alternative<ResizeStep>(data) ||
         std::holds_alternative<RetouchStep>(data) || std::holds_alternative<RedEyeStep>(data);
}

bool HistoryStep::ChangesSize() const {
  return std::holds_alternative<CropStep>(data) || std::holds_alternative<ResizeStep>(data);
}

}  // namespace vek::editor
