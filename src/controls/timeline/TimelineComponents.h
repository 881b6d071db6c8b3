#pragma once

#include "platform/ComponentRegistry.h"

// Registers the time ruler and the timeline control on the library controls' palette page "JIXComponents"; the
// track canvas is a part of the timeline and has no entry of its own. Calling it again changes nothing.
void RegisterTimelineComponents(ComponentRegistry& registry = ComponentRegistry::Global());
