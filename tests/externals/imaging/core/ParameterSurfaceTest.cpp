/*
 * Checks the parameters that editor commands expose to a host. A table of expected rows is
 * compared with freshly built commands, reaching each parameter by position and then by id. A
 * second test covers what the table samples leave open: the parameter count of each listed
 * command, out-of-range positions and ids shared between commands. The last test drives the group
 * calls on one command and counts its open and close callbacks.
 */
#include "externals/imaging/core/AdjustmentValues.h"
#include "externals/imaging/core/EditorCommand.h"

using namespace vek::editor;

namespace {

struct Row {
  int command;
  int position;  // 1-based, in the command's own order
  int id;
  const char* name;
  // QVariant lets one table hold both whole-number ranges and the fractional AspectTrack ones.
  QVariant min, max, value;
};

// The host finds parameters by exact name, reads tools positionally and builds sliders from these ranges.
const Row kRows[] = {
    {100, 1, 1, "Size", 5, 200, 30},
    {100, 2, 2, "Type", 0, 1, 0},
    {100, 3, 36, "Soft", 0, 100, 90},
    {102, 3, 5, "Angle", -180, 180, 0},
    {102, 6, 17, "AlwaysFullTrack", 0, 1, 1},
    {102, 7, 34, "AspectTrack", -1.0, 0.0, 0.0},
    {102, 8, 39, "OnlyRotate", 0, 1, 0},
    {105, 1, 8, "Size", 5, 200, 30},
    {104, 1, 10, "Size", 5, 300, 50},
    {104, 2, 38, "Soft", 0, 100, 90},
    {104, 3, 40, "Brightness Level", -100, 100, 0},
    {104, 4, 41, "Contrast Level", -50, 50, 0},
    {104, 5, 42, "Blur Level", 0, 50, 0},
    {104, 6, 43, "Sharpen Level", 0, 50, 0},
    {104, 7, 44, "Saturation Level", -50, 50, 0},
    {104, 8, 9, "Type", 0, 2, 0},
    {104, 9, 11, "Level", 0, 100, 100},
    {104, 13, 61, "EraseMode", 0, 1, 0},
    {103, 3, 32, "Type", 0, 3, 3},
    {103, 5, 35, "AspectTrack", -1.0, 0.0, -1.0},
    {107, 1, 14, "Brightness", -255, 255, 0},
    {107, 2, 15, "Contrast", -50, 50, 0},
    {107, 3, 18, "Red", -100, 100, 0},
    {107, 7, 22, "Smart Saturation", -100, 100, 0},
    {107, 9, 24, "Temperature", -100, 100, 0},
    {107, 10, 26, "Black", 0, 255, 0},
    {107, 11, 27, "Fill Light", 0, 255, 0},
    {107, 12, 28, "Recovery", 0, 255, 0},
    {107, 13, 29, "Explosure", -400, 400, 0},
    {107, 14, 37, "Detailing", -100, 100, 0},
    {107, 15, 53, "PickColorRegime", 0, 1, 0},
    {107, 19, 57, "Vignette Feather", 0, 100, 0},
    {107, 20, 58, "White Balance Level", -100, 100, 0},
    {107, 21, 59, "White Balance Pick Area Size", 1, 9, 5},
    {107, 23, 62, "Smart Clarity", -100, 100, 0},
    {107, 24, 63, "Smart Vibrance", -100, 100, 0},
    {107, 26, 65, "Auto Tone", 0, 1, 0},
    {107, 27, 66, "Auto BrContr", 0, 1, 0},
    {107, 28, 72, "Auto WhiteBalance", 0, 1, 0},
    {110, 1, 48, "Page Width", 1, 2000, 210},
    {110, 6, 67, "Center", 0, 1, 1},
    {110, 7, 68, "X", -2000, 2000, 0},
    {110, 11, 73, "ScaledToFitMedia", 0, 1, 1},
};

}  // namespace

TEST(ParameterSurface, NamesPositionsRangesAndDefaults) {
  for (const Row& row : kRows) {
    EditorCommand command(row.command);
    // Positions in the table start at 1 and GetParam counts from 0, so row {100, 3, 36, ...} reads
    // index 2.
    ICommandParam* p = command.GetParam(row.position - 1);
    // ASSERT ends the test here because the checks below dereference p; those use EXPECT, so one
    // run reports every mismatch of a row.
    ASSERT_NE(p, nullptr) << row.id;
    EXPECT_EQ(p->GetName(), QString::fromLatin1(row.name)) << row.id;
    EXPECT_EQ(p->GetMinValue(), row.min) << row.id;
    EXPECT_EQ(p->GetMaxValue(), row.max) << row.id;
    EXPECT_EQ(p->GetValue(), row.value) << row.id;
    // Compares pointers: lookup by id must return the very object found by position, not an equal
    // one.
    EXPECT_EQ(command.Param(row.id), p);
  }
}

TEST(ParameterSurface, CommandsHaveTheDictionaryCountsAndUniqueIds) {
  const std::pair<int, int> counts[] = {{100, 3}, {102, 8}, {105, 1}, {104, 13}, {103, 5}, {107, 28}, {110, 11}};
  QSet<int> ids;
  for (auto [id, count] : counts) {
    EditorCommand command(id);
    EXPECT_EQ(command.GetParamsCount(), count) << id;
    // Valid indexes run from 0 to count - 1, so both neighbours of that range must give null.
    EXPECT_EQ(command.GetParam(count), nullptr);
    EXPECT_EQ(command.GetParam(-1), nullptr);
    for (const CommandParam* p : command.Params()) ids.insert(p->Id());
  }
  // The counts add up to 3 + 8 + 1 + 13 + 5 + 28 + 11 = 69. The set drops duplicates, so an id
  // used twice, even by two different commands, would leave fewer. A new parameter needs both its
  // command's count and this total raised.
  EXPECT_EQ(ids.size(), 69);
  for (int unassigned : {12, 13, 16, 25}) EXPECT_FALSE(ids.contains(unassigned));
  EXPECT_EQ(EditorCommand(101).GetParamsCount(), 0);
  EXPECT_EQ(HistoricBackgroundIds().size(), AdjustmentValues::Count);
}

TEST(ParameterSurface, GroupsNestAndIgnoreUnbalancedFinishes) {
  EditorCommand command(107);
  int opened = 0, closed = 0;
  command.OnGroupOpened = [&] { ++opened; };
  command.OnGroupClosed = [&] { ++closed; };
  // A finish with nothing open must leave no trace. If it took the depth to -1, the two starts
  // would only reach 1 and the next finish would already close the group, failing the closed == 0
  // check.
  command.FinishChangingParamsGroup();
  command.StartChangingParamsGroup();
  command.StartChangingParamsGroup();
  command.FinishChangingParamsGroup();
  EXPECT_EQ(closed, 0);
  // Depth goes 1, 2, 1, 0 over the balanced calls, so only the outermost pair fires the callbacks,
  // once each.
  command.FinishChangingParamsGroup();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(closed, 1);
}
