#pragma once

namespace Presets {

class PresetCollection;

// Observers of a preset collection, told synchronously on the thread that changed it.
class IEventsReceiver {
 public:
  virtual ~IEventsReceiver() = default;
  // The filtered list of that collection changed.
  virtual void OnFilteredPresetsChanged(PresetCollection* collection) = 0;
  // The full list of that collection changed.
  virtual void OnPresetsChanged(PresetCollection* collection) = 0;
};

}  // namespace Presets
