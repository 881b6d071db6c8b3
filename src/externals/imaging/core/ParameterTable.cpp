/*
 * Holds the fixed catalogue of editing commands and their parameters, and the lookups over it. One
 * table describes each parameter by id, with its range, default and role; a second list gives each
 * command the ids it exposes, in the order callers receive them. ParamsOfCommand joins the two,
 * and HistoricBackgroundIds filters that result by role. Both tables are built on first use and
 * never change afterwards, so the pointers handed out stay valid until the program shuts down.
 */
#include "externals/imaging/core/ParameterTable.h"

#include <algorithm>

namespace vek::editor {

namespace {

using K = ParamKind;
using R = ParamRole;

// Ranges are the ones the host's sliders are built from after each reload: it halves 15, 18, 19 and 20 itself.
const std::vector<ParamDef>& Table() {
  // After the kind, each row gives the lowest value, the highest value and the default, then the
  // role: id 29 runs from -400 to 400 in hundredths of a stop, so 150 means 1.5 stops. Flag rows
  // run from -1 to 0, so their nonzero state is -1, not 1. The IntArray and Handle rows have zeros
  // in all three number columns; clamping a value to them would force it to 0. Names repeat
  // between commands ("Size" belongs to 1, 8 and 10), so only the id identifies a parameter.
  static const std::vector<ParamDef> table = {
      // Retouche
      {1, 100, "Size", K::Int, 5, 200, 30, R::Setting, "Brush diameter in screen pixels"},
      {2, 100, "Type", K::Int, 0, 1, 0, R::Setting, "0 heals from a matching area, 1 clones from a chosen source"},
      {36, 100, "Soft", K::Int, 0, 100, 90, R::Setting, "Edge hardness of the brush"},
      // Crop
      {3, 102, "Width", K::Int, 1, 65535, 1, R::Setting, "Width of the crop rectangle in pixels"},
      {4, 102, "Height", K::Int, 1, 65535, 1, R::Setting, "Height of the crop rectangle in pixels"},
      {5, 102, "Angle", K::Int, -180, 180, 0, R::Setting, "Clockwise rotation in degrees"},
      {6, 102, "OffsetX", K::Int, 0, 65534, 0, R::Setting, "Left edge of the crop rectangle"},
      {7, 102, "OffsetY", K::Int, 0, 65534, 0, R::Setting, "Top edge of the crop rectangle"},
      {17, 102, "AlwaysFullTrack", K::Int, 0, 1, 1, R::Setting, "Keep the rectangle inside the rotated picture"},
      {34, 102, "AspectTrack", K::Flag, -1, 0, 0, R::Setting, "Keep the rectangle's proportions"},
      {39, 102, "OnlyRotate", K::Int, 0, 1, 0, R::Setting, "Rotate the whole picture without cropping"},
      // RedEye
      {8, 105, "Size", K::Int, 5, 200, 30, R::Setting, "Diameter of the correction circle in screen pixels"},
      // Brush
      {9, 104, "Type", K::Int, 0, 2, 0, R::Setting, "0 local adjustment, 1 dodge, 2 burn"},
      {10, 104, "Size", K::Int, 5, 300, 50, R::Setting, "Brush diameter in screen pixels"},
      {11, 104, "Level", K::Int, 0, 100, 100, R::Setting, "Flow of the brush"},
      {38, 104, "Soft", K::Int, 0, 100, 90, R::Setting, "Edge hardness of the brush"},
      {40, 104, "Brightness Level", K::Int, -100, 100, 0, R::Setting, "Local brightness"},
      {41, 104, "Contrast Level", K::Int, -50, 50, 0, R::Setting, "Local contrast"},
      {42, 104, "Blur Level", K::Int, 0, 50, 0, R::Setting, "Local blur"},
      {43, 104, "Sharpen Level", K::Int, 0, 50, 0, R::Setting, "Local sharpening"},
      {44, 104, "Saturation Level", K::Int, -50, 50, 0, R::Setting, "Local saturation"},
      {45, 104, "Posterize Level", K::Int, 0, 100, 0, R::Setting, "Local posterisation"},
      {46, 104, "Glow Level", K::Int, 0, 100, 0, R::Setting, "Local glow"},
      {47, 104, "Gamma Level", K::Int, -100, 100, 0, R::Setting, "Local midtone gamma"},
      {61, 104, "EraseMode", K::Int, 0, 1, 0, R::Setting, "1 erases the mask, 0 paints it"},
      // Resize
      {30, 103, "Width", K::Int, 1, 65535, 1, R::Setting, "New width in pixels"},
      {31, 103, "Height", K::Int, 1, 65535, 1, R::Setting, "New height in pixels"},
      {32, 103, "Type", K::Int, 0, 3, 3, R::Setting, "0 nearest, 1 bilinear, 2 bicubic, 3 Lanczos"},
      {33, 103, "Color", K::Int, 0, 0xFFFFFF, 0, R::Setting, "Padding colour (0x00BBGGRR)"},
      {35, 103, "AspectTrack", K::Flag, -1, 0, -1, R::Setting, "Keep the picture's proportions"},
      // Background
      {14, 107, "Brightness", K::Int, -255, 255, 0, R::Historic, "Brightness"},
      {15, 107, "Contrast", K::Int, -50, 50, 0, R::Historic, "Contrast"},
      {18, 107, "Red", K::Int, -100, 100, 0, R::Historic, "Cyan to red balance"},
      {19, 107, "Green", K::Int, -100, 100, 0, R::Historic, "Magenta to green balance"},
      {20, 107, "Blue", K::Int, -100, 100, 0, R::Historic, "Yellow to blue balance"},
      {21, 107, "Hue", K::Int, -180, 180, 0, R::Historic, "Hue rotation in degrees"},
      {22, 107, "Smart Saturation", K::Int, -100, 100, 0, R::Historic, "Saturation"},
      {23, 107, "Posterize", K::Int, 0, 100, 0, R::Historic, "Posterisation"},
      {24, 107, "Temperature", K::Int, -100, 100, 0, R::Historic, "Colour temperature, 0 as shot"},
      {26, 107, "Black", K::Int, 0, 255, 0, R::Historic, "Black point"},
      {27, 107, "Fill Light", K::Int, 0, 255, 0, R::Historic, "Shadow lift"},
      {28, 107, "Recovery", K::Int, 0, 255, 0, R::Historic, "Highlight recovery"},
      {29, 107, "Explosure", K::Int, -400, 400, 0, R::Historic, "Exposure in hundredths of a stop"},
      {37, 107, "Detailing", K::Int, -100, 100, 0, R::Historic, "Blur (negative) or sharpen (positive)"},
      {53, 107, "PickColorRegime", K::Int, 0, 1, 0, R::Setting, "1: clicks on the picture sample white balance"},
      {54, 107, "Vignette Amount", K::Int, -100, 100, 0, R::Historic, "Vignette amount, negative darkens"},
      {55, 107, "Vignette MidPoint", K::Int, -100, 100, 0, R::Historic, "Where the vignette starts"},
      {56, 107, "Vignette Roundness", K::Int, -100, 100, 0, R::Historic, "Vignette shape"},
      {57, 107, "Vignette Feather", K::Int, 0, 100, 0, R::Historic, "Vignette softness"},
      {58, 107, "White Balance Level", K::Int, -100, 100, 0, R::Historic, "Tint, green to magenta"},
      {59, 107, "White Balance Pick Area Size", K::Int, 1, 9, 5, R::Setting, "Side of the sampled square"},
      {60, 107, "White Balance Pick colors", K::IntArray, 0, 0, 0, R::Output, "Sampled colours, R G B each"},
      {62, 107, "Smart Clarity", K::Int, -100, 100, 0, R::Historic, "Local contrast"},
      {63, 107, "Smart Vibrance", K::Int, -100, 100, 0, R::Historic, "Saturation of muted colours"},
      {64, 107, "White Balance Preset", K::Int, 0, 8, 0, R::Historic, "White balance preset"},
      {65, 107, "Auto Tone", K::Int, 0, 1, 0, R::Trigger, "Computes exposure and saturation"},
      {66, 107, "Auto BrContr", K::Int, 0, 1, 0, R::Trigger, "Computes brightness and contrast"},
      {72, 107, "Auto WhiteBalance", K::Int, 0, 1, 0, R::Trigger, "Computes temperature and tint"},
      // Print
      {48, 110, "Page Width", K::Int, 1, 2000, 210, R::Setting, "Page width in millimetres"},
      {49, 110, "Page Height", K::Int, 1, 2000, 297, R::Setting, "Page height in millimetres"},
      {50, 110, "Orientation", K::Int, 0, 1, 0, R::Setting, "0 portrait, 1 landscape"},
      {51, 110, "Start", K::Int, 0, 1, 0, R::Setting, "1 arms printing on the next device"},
      {52, 110, "Printer", K::Handle, 0, 0, 0, R::Trigger, "Device to print the page on"},
      {67, 110, "Center", K::Int, 0, 1, 1, R::Setting, "Centre the picture on the page"},
      {68, 110, "X", K::Int, -2000, 2000, 0, R::Setting, "Left of the picture in millimetres"},
      {69, 110, "Y", K::Int, -2000, 2000, 0, R::Setting, "Top of the picture in millimetres"},
      {70, 110, "Image Width", K::Int, 1, 2000, 1, R::Setting, "Printed width in millimetres"},
      {71, 110, "Image Height", K::Int, 1, 2000, 1, R::Setting, "Printed height in millimetres"},
      {73, 110, "ScaledToFitMedia", K::Int, 0, 1, 1, R::Setting, "Fit the picture to the page"},
  };
  return table;
}

}  // namespace

// The ids in each list must have a row in Table(), and a new parameter has to be entered in both
// places: a row without a listing is found by FindParam but left out of ParamsOfCommand. The order
// within a list is part of the contract and is not the table's order. Sorting the brush list by
// id, for instance, would put 9 in front of 10 and move every position after it.
const std::vector<CommandDef>& AllCommands() {
  // The brush lists its size, softness and five levels first: the host reads those seven by position.
  static const std::vector<CommandDef> commands = {
      {CommandId::Retouche, "Retouche", {1, 2, 36}},
      {CommandId::Crop, "Crop", {3, 4, 5, 6, 7, 17, 34, 39}},
      {CommandId::RedEye, "RedEye", {8}},
      {CommandId::Brush, "Brush", {10, 38, 40, 41, 42, 43, 44, 9, 11, 45, 46, 47, 61}},
      {CommandId::Resize, "Resize", {30, 31, 32, 33, 35}},
      {CommandId::Background, "Background", {14, 15, 18, 19, 20, 21, 22, 23, 24, 26, 27, 28, 29, 37,
                                             53, 54, 55, 56, 57, 58, 59, 60, 62, 63, 64, 65, 66, 72}},
      {CommandId::Print, "Print", {48, 49, 50, 51, 52, 67, 68, 69, 70, 71, 73}},
  };
  return commands;
}

// Returns null for an unknown id. The loop variable has to be a reference, because its address is
// returned; a copy would leave the caller with a dangling pointer.
const CommandDef* FindCommand(int commandId) {
  for (const CommandDef& c : AllCommands())
    if (c.id == commandId) return &c;
  return nullptr;
}

// Scans the whole table by id, whichever command the parameter belongs to, and returns null when
// no row matches, as for 12 or 25, which are gaps in the numbering. The pointer refers to the
// shared row, so callers must not free it.
const ParamDef* FindParam(int paramId) {
  for (const ParamDef& p : Table())
    if (p.id == paramId) return &p;
  return nullptr;
}

// Follows the command's own list and looks each id up in the table, so the brush result starts
// with 10, 38, 40 although the table has 9 first. An unknown command gives an empty vector.
// FindParam's result is stored unchecked, which relies on every listed id having a row; an id
// without one would put a null pointer in the result.
std::vector<const ParamDef*> ParamsOfCommand(int commandId) {
  std::vector<const ParamDef*> out;
  if (const CommandDef* c = FindCommand(commandId))
    for (int id : c->paramOrder) out.push_back(FindParam(id));
  return out;
}

// Derived from the roles, so changing a Background row's role in the table is enough to add it
// here or drop it. With the present rows, 53 and 59 (settings), 60 (output) and the triggers 65,
// 66 and 72 are left out, and the other 22 ids keep their order from the command list.
const std::vector<int>& HistoricBackgroundIds() {
  // The lambda runs once, on the first call; later calls return the same vector without walking
  // the tables again.
  static const std::vector<int> ids = [] {
    std::vector<int> out;
    for (const ParamDef* p : ParamsOfCommand(CommandId::Background))
      if (p->role == ParamRole::Historic) out.push_back(p->id);
    return out;
  }();
  return ids;
}

}  // namespace vek::editor
