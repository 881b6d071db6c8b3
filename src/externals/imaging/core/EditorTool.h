#pragma once

#include <QImage>
#include <optional>

#include "externals/imaging/core/EditDocument.h"
#include "externals/imaging/core/EditorCommand.h"

namespace vek::editor {

// What a running tool needs from the editor around it.
class ToolHost {
 public:
  virtual ~ToolHost() = default;
  virtual EditDocument& Document() = 0;
  // Screen pixels per picture pixel of the view; tool sizes are given in screen pixels.
  virtual double ViewZoom() const = 0;
  // The tool's pending result changed: show it.
  virtual void ToolPreviewChanged() = 0;
  // What the tool draws over the picture moved or changed size, its pixels did not: show it without a render.
  virtual void ToolLayoutChanged() = 0;
  // The edited picture at full resolution with its watermarks, as it would be saved (8-bit sRGB).
  virtual QImage RenderForOutput() = 0;
};

// The result of applying a tool.
struct ToolResult {
  std::optional<HistoryStep> step;
  bool alreadyOnStage = false;  // the document holds the edit as pending pixels: commit rather than push
};

// A tool command while it runs: its parameters' rules, the gestures the view forwards to it, and the step it
// makes when applied. One object per tool lives as long as the editor; Begin starts each use.
class EditorTool {
 public:
  EditorTool(EditorCommand& command, ToolHost& host) : m_command(command), m_host(host) {}
  virtual ~EditorTool() = default;
  EditorTool(const EditorTool&) = delete;
  EditorTool& operator=(const EditorTool&) = delete;

  EditorCommand& Command() { return m_command; }
  bool IsRunning() const { return m_running; }

  void Start() {
    m_running = true;
    Begin();
  }
  ToolResult Apply() {
    ToolResult r = Finish();
    m_running = false;
    return r;
  }
  void Cancel() {
    Discard();
    m_running = false;
  }
  // Pending (not yet applied) work is dropped but the tool keeps running (undo while a tool runs).
  void DropPending() { Discard(); }
  virtual bool HasPending() const { return false; }
  // Off for tools that only place the picture (printing): while they run, the picture shows what the history
  // holds, and its renders are those of the history.
  virtual bool ChangesPixels() const { return true; }

  // A host write to one of the command's parameters while the tool runs.
  virtual void ParamWritten(CommandParam* param, const QVariant& previous) {
    (void)param;
    (void)previous;
  }

 protected:
  virtual void Begin() = 0;
  virtual ToolResult Finish() = 0;
  virtual void Discard() {}

  CommandParam* P(int id) const { return m_command.Param(id); }
  int V(int id) const { return m_command.Value(id); }
  ToolHost& Host() { return m_host; }
  const ToolHost& Host() const { return m_host; }
  // Reports the parameters whose values differ from `before` (same order as the ids), except the one the host
  // just wrote.
  void ReportChanged(const std::vector<int>& ids, const std::vector<QVariant>& before, int except = -1) {
    for (size_t i = 0; i < ids.size(); ++i)
      if (ids[i] != except && P(ids[i])->GetValue() != before[i]) P(ids[i])->Report();
  }
  std::vector<QVariant> Values(const std::vector<int>& ids) const {
    std::vector<QVariant> out;
    for (int id : ids) out.push_back(P(id)->GetValue());
    return out;
  }

 private:
  EditorCommand& m_command;
  ToolHost& m_host;
  bool m_running = false;
};

}  // namespace vek::editor
