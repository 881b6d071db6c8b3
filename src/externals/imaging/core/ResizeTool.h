#pragma once

#include "externals/imaging/core/EditorTool.h"

namespace vek::editor {

// Resizes the whole picture. With "AspectTrack" on, a new width brings the height along (and the other way
// round); with it off the picture is fitted into the new size and the rest filled with "Color".
class ResizeTool : public EditorTool {
 public:
  using EditorTool::EditorTool;
  void ParamWritten(CommandParam* param, const QVariant& previous) override;

 protected:
  void Begin() override;
  ToolResult Finish() override;

 private:
  cv::Size m_picture;
};

}  // namespace vek::editor
