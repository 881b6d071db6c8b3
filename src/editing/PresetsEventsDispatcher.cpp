/*
 * Passes both kinds of collection change on through Notify, so a dispatcher registered with
 * another one forwards the call to its own receivers.
 */
#include "editing/PresetsEventsDispatcher.h"

namespace Presets {

void EventsDispatcher::OnFilteredPresetsChanged(PresetCollection* collection) {
  Notify([collection](IEventsReceiver* receiver) { receiver->OnFilteredPresetsChanged(collection); });
}

void EventsDispatcher::OnPresetsChanged(PresetCollection* collection) {
  Notify([collection](IEventsReceiver* receiver) { receiver->OnPresetsChanged(collection); });
}

}  // namespace Presets
