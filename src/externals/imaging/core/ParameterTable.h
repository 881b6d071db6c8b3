#pragma once

#include <QString>
#include <vector>

// The editor's commands and their parameters: names as the host spells them (the host finds a parameter only by
// its exact name), value kinds, ranges, defaults, and the order in which each command lists them. The host takes a
// tool's values positionally, so the orders here are part of the contract with it.

namespace vek::editor {

namespace CommandId {
constexpr int Retouche = 100;
constexpr int Crop = 102;
constexpr int Resize = 103;
constexpr int Brush = 104;
constexpr int RedEye = 105;
constexpr int Background = 107;
constexpr int Print = 110;
}  // namespace CommandId

namespace ParamId {
// Retouche
constexpr int RetoucheSize = 1, RetoucheType = 2, RetoucheSoft = 36;
// Crop
constexpr int CropWidth = 3, CropHeight = 4, CropAngle = 5, CropOffsetX = 6, CropOffsetY = 7, AlwaysFullTrack = 17,
              CropAspectTrack = 34, OnlyRotate = 39;
// RedEye
constexpr int RedEyeSize = 8;
// Brush
constexpr int BrushType = 9, BrushSize = 10, BrushLevel = 11, BrushSoft = 38, BrushBrightness = 40, BrushContrast = 41,
              BrushBlur = 42, BrushSharpen = 43, BrushSaturation = 44, BrushPosterize = 45, BrushGlow = 46,
              BrushGamma = 47, EraseMode = 61;
// Resize
constexpr int ResizeWidth = 30, ResizeHeight = 31, ResizeType = 32, ResizeColor = 33, ResizeAspectTrack = 35;
// Background
constexpr int Brightness = 14, Contrast = 15, Red = 18, Green = 19, Blue = 20, Hue = 21, Saturation = 22,
              Posterize = 23, Temperature = 24, Black = 26, FillLight = 27, Recovery = 28, Exposure = 29,
              Detailing = 37, PickColorRegime = 53, VignetteAmount = 54, VignetteMidPoint = 55, VignetteRoundness = 56,
              VignetteFeather = 57, Tint = 58, PickAreaSize = 59, PickColors = 60, Clarity = 62, Vibrance = 63,
              WhiteBalancePreset = 64, AutoTone = 65, AutoBrContr = 66, AutoWhiteBalance = 72;
// Print
constexpr int PageWidth = 48, PageHeight = 49, Orientation = 50, PrintStart = 51, Printer = 52, Center = 67,
              PrintX = 68, PrintY = 69, ImageWidth = 70, ImageHeight = 71, ScaledToFitMedia = 73;
}  // namespace ParamId

enum class ParamKind {
  Int,       // 32-bit integer
  Flag,      // a boolean carried as a double: -1.0 on, 0.0 off
  IntArray,  // a list of integers (an output)
  Handle,    // a 64-bit device handle
};

enum class ParamRole {
  Historic,  // a change is an edit: it makes a history step
  Setting,   // remembered, never a history step (tool settings, picker settings, print layout)
  Trigger,   // writing a non-zero value runs an action (every time); it reads back 0
  Output,    // written by the editor only
};

struct ParamDef {
  int id;
  int commandId;
  const char* name;
  ParamKind kind;
  double minValue;
  double maxValue;
  double defaultValue;
  ParamRole role;
  const char* description;
};

struct CommandDef {
  int id;
  const char* name;
  std::vector<int> paramOrder;  // the command's own order, the one the host reads values in
};

// Every command, in the dictionary's registration order.
const std::vector<CommandDef>& AllCommands();
const CommandDef* FindCommand(int commandId);
const ParamDef* FindParam(int paramId);
// The definitions of a command's parameters in its own order; empty for an unknown command.
std::vector<const ParamDef*> ParamsOfCommand(int commandId);
// The background values that make up an edit (the historic ones), in the command's order.
const std::vector<int>& HistoricBackgroundIds();

}  // namespace vek::editor
