#pragma once

#include "platform/ComponentRegistry.h"

// Registers the file controls on the library controls' palette page "JIXComponents". Calling it again changes
// nothing.
void RegisterFilesComponents(ComponentRegistry& registry = ComponentRegistry::Global());
