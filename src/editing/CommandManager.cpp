/*
 * Keeps the fixed tables of the editor's commands and parameters and copies them into a
 * CommandManager, which then answers lookups by number. RegisterCommands goes through the commands
 * in table order and gives each the parameter rows that carry its id. Preset keys stay out of the
 * dictionary: PresetKeyOfParameter reads them straight from the table, so it works before
 * registration and does not see entries added by hand.
 */
#include "editing/CommandManager.h"

namespace CommandManagerNamespace {

namespace {

// The id is what the parameter rows refer to, so changing one here means changing commandId in its
// rows below.
struct CommandRow {
  const char* name;
  int id;
};

// The commandId has to match a row of kCommands, or RegisterCommands passes the parameter over.
// The id must be unique across the whole table, not just within its command, because lookups by
// parameter id name no command: "Size" is 1, 8 or 10 depending on the tool. A null presetKey marks
// a value that presets do not keep.
struct ParameterRow {
  int commandId;
  const char* name;
  int id;
  const char* presetKey;
};

// The editor's commands in the order it registers them.
constexpr CommandRow kCommands[] = {
    {"Retouche", 100}, {"Crop", 102}, {"RedEye", 105}, {"Brush", 104},
    {"Resize", 103},   {"Background", 107}, {"Print", 110},
};

// Names exactly as the editor spells them ("Explosure" included): the editor finds a parameter by name only.
constexpr ParameterRow kParameters[] = {
    {100, "Size", 1, nullptr},
    {100, "Type", 2, nullptr},
    {100, "Soft", 36, nullptr},

    {102, "Width", 3, nullptr},
    {102, "Height", 4, nullptr},
    {102, "Angle", 5, nullptr},
    {102, "OffsetX", 6, nullptr},
    {102, "OffsetY", 7, nullptr},
    {102, "AlwaysFullTrack", 17, nullptr},
    {102, "AspectTrack", 34, nullptr},
    {102, "OnlyRotate", 39, nullptr},

    {105, "Size", 8, nullptr},

    {104, "Type", 9, nullptr},
    {104, "Size", 10, nullptr},
    {104, "Level", 11, nullptr},
    {104, "Soft", 38, nullptr},
    {104, "Brightness Level", 40, nullptr},
    {104, "Contrast Level", 41, nullptr},
    {104, "Blur Level", 42, nullptr},
    {104, "Sharpen Level", 43, nullptr},
    {104, "Saturation Level", 44, nullptr},
    {104, "Posterize Level", 45, nullptr},
    {104, "Glow Level", 46, nullptr},
    {104, "Gamma Level", 47, nullptr},
    {104, "EraseMode", 61, nullptr},

    {103, "Width", 30, nullptr},
    {103, "Height", 31, nullptr},
    {103, "Type", 32, nullptr},
    {103, "Color", 33, nullptr},
    {103, "AspectTrack", 35, nullptr},

    {107, "Brightness", 14, PresetKeyBrightness},
    {107, "Contrast", 15, PresetKeyContrast},
    {107, "Red", 18, PresetKeyRed},
    {107, "Green", 19, PresetKeyGreen},
    {107, "Blue", 20, PresetKeyBlue},
    {107, "Hue", 21, nullptr},
    {107, "Smart Saturation", 22, PresetKeySaturation},
    {107, "Posterize", 23, nullptr},
    {107, "Temperature", 24, PresetKeyTemperature},
    {107, "Black", 26, PresetKeyBlacks},
    {107, "Fill Light", 27, PresetKeyFillLight},
    {107, "Recovery", 28, PresetKeyRecovery},
    {107, "Explosure", 29, PresetKeyExposure},
    {107, "Detailing", 37, PresetKeyBlur},
    {107, "PickColorRegime", 53, nullptr},
    {107, "Vignette Amount", 54, PresetKeyVignetteAmount},
    {107, "Vignette MidPoint", 55, PresetKeyVignetteMidpoint},
    {107, "Vignette Roundness", 56, PresetKeyVignetteRoundness},
    {107, "Vignette Feather", 57, PresetKeyVignetteFeather},
    {107, "White Balance Level", 58, PresetKeyTint},
    {107, "White Balance Pick Area Size", 59, nullptr},
    {107, "White Balance Pick colors", 60, nullptr},
    {107, "Smart Clarity", 62, PresetKeyClarity},
    {107, "Smart Vibrance", 63, PresetKeyVibrance},
    {107, "White Balance Preset", 64, nullptr},
    {107, "Auto Tone", 65, nullptr},
    {107, "Auto BrContr", 66, nullptr},
    {107, "Auto WhiteBalance", 72, nullptr},

    {110, "Page Width", 48, nullptr},
    {110, "Page Height", 49, nullptr},
    {110, "Orientation", 50, nullptr},
    {110, "Start", 51, nullptr},
    {110, "Printer", 52, nullptr},
    {110, "Center", 67, nullptr},
    {110, "X", 68, nullptr},
    {110, "Y", 69, nullptr},
    {110, "Image Width", 70, nullptr},
    {110, "Image Height", 71, nullptr},
    {110, "ScaledToFitMedia", 73, nullptr},
};

}  // namespace

// For example 37 gives "blur", while 21 is in the table without a key and gives null just as an
// unknown id does, so null does not tell the two cases apart.
const char* PresetKeyOfParameter(int parameterId) {
  for (const ParameterRow& row : kParameters)
    if (row.id == parameterId) return row.presetKey;
  return nullptr;
}

// Appends without looking for the id or the name among the parameters already there.
int Command::AddParameter(const QString& name, int id) {
  FParameters.emplace_back(name, id);
  return int(FParameters.size());
}

// Growing the vector may move the commands, so references taken from GetCommands do not outlast
// this call.
int CommandManager::AddCommand(const QString& name, int id) {
  FCommands.emplace_back(name, id);
  return int(FCommands.size());
}

int CommandManager::AddParameter(int commandId, const QString& name, int parameterId) {
  for (Command& command : FCommands)
    if (command.GetId() == commandId) return command.AddParameter(name, parameterId);
  return 0;
}

QString CommandManager::GetParameterName(int parameterId) const {
  QString name;
  // The search runs to the end instead of stopping at a match: should an id occur twice, the name
  // registered last is the result.
  for (const Command& command : FCommands)
    for (const Parameter& parameter : command.GetParameters())
      if (parameter.GetId() == parameterId) name = parameter.GetName();
  return name;
}

int CommandManager::GetParametersCount(int commandId) const {
  // A known command without parameters gives 0, so -1 stays free to mean that the command is
  // unknown.
  int count = -1;
  for (const Command& command : FCommands)
    if (command.GetId() == commandId) count = int(command.GetParameters().size());
  return count;
}

bool CommandManager::RegisterCommands() {
  for (const CommandRow& command : kCommands) {
    // The command goes in before its parameters, since AddParameter looks it up by id and would
    // add nothing. Retouche, for instance, is added first and then receives Size, Type and Soft in
    // table order. Because both calls append, a second run would enter the whole set again.
    AddCommand(QString::fromLatin1(command.name), command.id);
    for (const ParameterRow& parameter : kParameters)
      if (parameter.commandId == command.id)
        AddParameter(command.id, QString::fromLatin1(parameter.name), parameter.id);
  }
  return true;
}

}  // namespace CommandManagerNamespace
