#pragma once

class SkinGenerator;

// The parts of the built-in skin, each in its own file. Entries of a part go on that part's sheet, so adding
// entries to one part leaves the artwork of the others where it is.

// The colour table and the skin's own sections: form frame, hint window, popup menus (GlobalSections.cpp).
void AddGlobalSections(SkinGenerator& generator);
// The skin pack's entry types (PackEntries.cpp), on the sheet "pack.png".
void AddPackEntries(SkinGenerator& generator);
// The in-house controls' entries (ControlEntries.cpp), after the pack's.
void AddControlEntries(SkinGenerator& generator);
// Registers the entry types of ControlEntries.cpp with the skin-data type table, so the generator's check after
// writing can read them back.
void RegisterControlEntryTypes();
