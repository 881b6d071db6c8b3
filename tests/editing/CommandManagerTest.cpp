/*
 * Pins down the table of editing commands that RegisterCommands builds: how many commands and
 * parameters it has, which ids are in use, how names are spelled and which preset key belongs to
 * which parameter. Lookups go by number, and unknown ids have fixed answers: -1 for a count, an
 * empty string for a name, 0 for an addition and nullptr for a key. Tests of the full table take a
 * fresh manager from Registered, while the one on duplicate ids fills an empty manager by hand.
 */
#include "editing/CommandManager.h"

#include <gtest/gtest.h>

#include <set>

using namespace CommandManagerNamespace;

namespace {

CommandManager Registered() {
  CommandManager manager;
  // ASSERT_TRUE cannot be used here, because it returns without a value and this function returns
  // a manager.
  EXPECT_TRUE(manager.RegisterCommands());
  return manager;
}

}  // namespace

TEST(CommandManagerTest, RegistersSevenCommandsWithUniqueParameterIds) {
  const CommandManager manager = Registered();
  ASSERT_EQ(manager.GetCommands().size(), 7u);
  std::set<int> ids;
  int total = 0;
  for (const Command& command : manager.GetCommands())
    for (const Parameter& parameter : command.GetParameters()) {
      ++total;
      // insert() reports false in second when the id is already in the set, so an id shared by two
      // commands fails here as well.
      EXPECT_TRUE(ids.insert(parameter.GetId()).second) << parameter.GetId();
      EXPECT_GE(parameter.GetId(), 1);
      EXPECT_LE(parameter.GetId(), 73);
    }
  EXPECT_EQ(total, 69);
  // The ids run from 1 to 73 without these four, which gives the total checked above: 73 - 4 = 69.
  for (int unassigned : {12, 13, 16, 25}) EXPECT_EQ(ids.count(unassigned), 0u) << unassigned;
}

TEST(CommandManagerTest, CountsParametersPerCommandAndAnswersMinusOneForUnknownIds) {
  const CommandManager manager = Registered();
  // The seven known commands add up to the same total: 3 + 8 + 1 + 13 + 5 + 28 + 11 = 69.
  const std::pair<int, int> counts[] = {{100, 3},  {102, 8},  {105, 1},  {104, 13}, {103, 5}, {107, 28},
                                        {110, 11}, {101, -1}, {106, -1}, {108, -1}, {109, -1}, {0, -1}};
  for (const auto& [command, count] : counts) EXPECT_EQ(manager.GetParametersCount(command), count) << command;
}

TEST(CommandManagerTest, NamesParametersAsTheEditorSpellsThem) {
  const CommandManager manager = Registered();
  // Names may repeat, as Size does for 1 and 8, so only the id identifies a parameter.
  const std::pair<int, const char*> names[] = {
      {29, "Explosure"},  {58, "White Balance Level"}, {60, "White Balance Pick colors"}, {1, "Size"},
      {8, "Size"},        {70, "Image Width"},         {34, "AspectTrack"},               {72, "Auto WhiteBalance"},
      {37, "Detailing"},  {12, ""},                    {13, ""},                          {16, ""},
      {25, ""},           {0, ""},                     {74, ""},                          {-3, ""},
  };
  for (const auto& [id, name] : names) EXPECT_EQ(manager.GetParameterName(id), QLatin1String(name)) << id;
}

TEST(CommandManagerTest, AddingToAnUnknownCommandChangesNothing) {
  CommandManager manager = Registered();
  EXPECT_EQ(manager.AddParameter(999, QStringLiteral("Size"), 80), 0);
  EXPECT_EQ(manager.GetParameterName(80), QString());
  EXPECT_EQ(manager.GetParametersCount(999), -1);
}

TEST(CommandManagerTest, DuplicateIdsAddToTheFirstCommandCountTheLastAndNameTheLastMatch) {
  CommandManager manager;
  // An addition answers the new number of entries, here 1 and then 2, although both commands have
  // the same id.
  EXPECT_EQ(manager.AddCommand(QStringLiteral("A"), 5), 1);
  EXPECT_EQ(manager.AddCommand(QStringLiteral("B"), 5), 2);
  EXPECT_EQ(manager.AddParameter(5, QStringLiteral("first"), 1), 1);
  EXPECT_EQ(manager.AddParameter(5, QStringLiteral("second"), 1), 2);
  EXPECT_EQ(manager.GetParametersCount(5), 0);  // the second command "B" has none
  EXPECT_EQ(manager.GetParameterName(1), QStringLiteral("second"));
}

TEST(CommandManagerTest, PresetKeysPairWithTheirSliders) {
  EXPECT_EQ(PresetKeys.size(), 19u);
  EXPECT_STREQ(PresetKeys.front(), "blacks");
  EXPECT_STREQ(PresetKeys.back(), "vignette_midpoint");
  // The preset files depend on these two pairings.
  EXPECT_STREQ(PresetKeyOfParameter(37), "blur");
  EXPECT_STREQ(PresetKeyOfParameter(58), "tint");
  EXPECT_EQ(PresetKeyOfParameter(21), nullptr);
  int withKey = 0;
  for (int id = 1; id <= 73; ++id) withKey += PresetKeyOfParameter(id) != nullptr;
  // As many parameters have a key as there are entries in PresetKeys.
  EXPECT_EQ(withKey, 19);
}
