// Entries of the in-house controls. Add one row per entry to kRows: its name, its type and a function that draws
// its artwork and writes its keys (see SkinGenerator.h and PackEntries.cpp for the pattern).

#include "SkinArt.h"
#include "SkinEntryTables.h"
#include "SkinGenerator.h"

void AddControlEntries(SkinGenerator& generator) {
  const std::vector<SkinEntryRow> kRows = {};
  generator.AddEntries(QStringLiteral("controls.png"), kRows);
}

void RegisterControlEntryTypes() {}
