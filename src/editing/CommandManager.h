#pragma once

#include <QString>
#include <array>
#include <vector>

// The dictionary between the numbers the user interface gives every editor value (the Tag of a slider, an edit or
// a check box) and the names under which the editor knows them. Parameter names repeat across commands ("Size",
// "Width", "Type"), so the number, never the name, is the key.
namespace CommandManagerNamespace {

// Attribute names of the adjustment values in preset files. The files already written depend on them, including
// the two odd pairings: "blur" is the sharpening slider ("Detailing") and "tint" the white balance level.
inline constexpr char PresetKeyBlacks[] = "blacks";
inline constexpr char PresetKeyFillLight[] = "fill_light";
inline constexpr char PresetKeyExposure[] = "exposure";
inline constexpr char PresetKeyRecovery[] = "recovery";
inline constexpr char PresetKeyTemperature[] = "temperature";
inline constexpr char PresetKeyTint[] = "tint";
inline constexpr char PresetKeyBrightness[] = "brightness";
inline constexpr char PresetKeyContrast[] = "contrast";
inline constexpr char PresetKeyRed[] = "red";
inline constexpr char PresetKeyGreen[] = "green";
inline constexpr char PresetKeyBlue[] = "blue";
inline constexpr char PresetKeyBlur[] = "blur";
inline constexpr char PresetKeyClarity[] = "clarity";
inline constexpr char PresetKeyVibrance[] = "vibrance";
inline constexpr char PresetKeySaturation[] = "saturation";
inline constexpr char PresetKeyVignetteAmount[] = "vignette_amount";
inline constexpr char PresetKeyVignetteFeather[] = "vignette_feather";
inline constexpr char PresetKeyVignetteRoundness[] = "vignette_roundness";
inline constexpr char PresetKeyVignetteMidpoint[] = "vignette_midpoint";

inline constexpr std::array<const char*, 19> PresetKeys = {
    PresetKeyBlacks,     PresetKeyFillLight,      PresetKeyExposure,         PresetKeyRecovery,
    PresetKeyTemperature, PresetKeyTint,          PresetKeyBrightness,       PresetKeyContrast,
    PresetKeyRed,        PresetKeyGreen,          PresetKeyBlue,             PresetKeyBlur,
    PresetKeyClarity,    PresetKeyVibrance,       PresetKeySaturation,       PresetKeyVignetteAmount,
    PresetKeyVignetteFeather, PresetKeyVignetteRoundness, PresetKeyVignetteMidpoint};

// The preset key stored for the slider of a parameter id; null for ids whose value no preset keeps.
const char* PresetKeyOfParameter(int parameterId);

class Parameter {
 public:
  Parameter(const QString& name, int id) : FName(name), FId(id) {}
  const QString& GetName() const { return FName; }
  int GetId() const { return FId; }

 private:
  QString FName;
  int FId;
};

class Command {
 public:
  Command(const QString& name, int id) : FName(name), FId(id) {}

  // The new number of parameters.
  int AddParameter(const QString& name, int id);
  const QString& GetName() const { return FName; }
  int GetId() const { return FId; }
  const std::vector<Parameter>& GetParameters() const { return FParameters; }

 private:
  QString FName;
  int FId;
  std::vector<Parameter> FParameters;
};

class CommandManager {
 public:
  // The new number of commands. Ids are not checked for duplicates.
  int AddCommand(const QString& name, int id);
  // Adds to the first command with that id and gives its new parameter count; 0, and nothing added, when no
  // command has the id.
  int AddParameter(int commandId, const QString& name, int parameterId);
  // Empty for an unknown id (the caller then finds no editor parameter of that name and sets nothing).
  QString GetParameterName(int parameterId) const;
  // -1 for an unknown command id.
  int GetParametersCount(int commandId) const;
  // The editor's seven commands and their parameters, in the editor's registration order; on an empty
  // dictionary, once.
  bool RegisterCommands();

  const std::vector<Command>& GetCommands() const { return FCommands; }

 private:
  std::vector<Command> FCommands;
};

}  // namespace CommandManagerNamespace
