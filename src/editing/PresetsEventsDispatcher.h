#pragma once

#include "editing/PresetsEventsReceiver.h"
#include "editing/TimeLineEventsDispatcher.h"

namespace Presets {

// A collection's receivers behind one receiver: each notification goes to all of them in registration order.
class EventsDispatcher : public IEventsReceiver, public TimeLineEditing::EventsDispatcher<IEventsReceiver> {
 public:
  // The dispatcher itself is refused: it would forward to itself without end.
  bool AddReceiver(IEventsReceiver* receiver, bool atFront = false) {
    return receiver != this && TimeLineEditing::EventsDispatcher<IEventsReceiver>::AddReceiver(receiver, atFront);
  }
  void OnFilteredPresetsChanged(PresetCollection* collection) override;
  void OnPresetsChanged(PresetCollection* collection) override;
};

}  // namespace Presets
