/*
 * Reads a war's history from script, plays it forward and backward, and checks the war's name,
 * limits, sides and start date. CWar holds the history, so entries are read through GetHistory and
 * act on that same war when applied. Reading only collects entries and reports unknown countries;
 * names and sides change when the history is applied. A change made in play can be recorded as a
 * further entry, and saving the war keeps both kinds.
 */
#include "history/warhistory.h"

#include "diplomacy/diplomacystatus.h"
#include "diplomacy/war.h"
#include "log/logcategories.h"
#include "source/diplomacy/diplomacyworld.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
CTorDate Date(const char* text) { return CTorDate::FromText(text); }

// A war file: a name and both sides in one block, a name given later, an unknown keyword, and a side left.
const char* const WAR_FILE = "1939.9.1 = { name = \"The Border War\" add_attacker = AAA add_defender = BBB "
                             "casualties = { 5 } }\n"
                             "1939.12.1 = { name = \"The Long War\" limited_war = yes }\n"
                             "1940.6.1 = { rem_defender = BBB add_defender = CCC }\n";

class WarHistoryTest : public DiplomacyWorldTest
{
protected:
  // "date keyword" per entry of the war's history.
  static std::vector<std::string> Entries(const CWar& war)
  {
    std::vector<std::string> entries;
    for (const auto& entry : war.GetHistory().GetEntries())
      entries.push_back(std::string(entry->GetDate().ToText().GetCharPtr()) + " " +
                        GetTokenName(entry->GetKeyword()).GetCharPtr());
    return entries;
  }

  // Joins the tags with blanks in the order the war lists them. An empty side gives an empty
  // string, which the expected steps below use for "no participant".
  static std::string Side(const CList<CCountryTag>& side)
  {
    std::string letters;
    for (const CCountryTag& tag : side)
      letters += std::string(letters.empty() ? "" : " ") + tag.GetTag();
    return letters;
  }
};

// Checks what reading alone does: entries in file order, the dates derived from them, and no
// change to the sides.
TEST_F(WarHistoryTest, AWarFileGivesItsChangesInFileOrderAndItsStartDate)
{
  RecordingLog log({LOG_ERROR});
  std::vector<CHistoryEntry*> global;
  CWar war;
  // Set before the read, since entries are added to the global list as they are read. It is reset
  // afterwards so that the war no longer points to this test's local vector.
  war.GetHistory().SetGlobalHistory(&global);
  war.GetHistory().ReadFile(*MakeReader(WAR_FILE, false, "history/Wars/border.txt"));
  war.GetHistory().SetGlobalHistory(nullptr);
  // Dates come back with an hour, so "1939.9.1" in the file is "1939.9.1.0" here. The casualties
  // block is passed over together with its content.
  EXPECT_EQ(Entries(war), (std::vector<std::string>{"1939.9.1.0 name", "1939.9.1.0 add_attacker",
                                                    "1939.9.1.0 add_defender", "1939.12.1.0 name",
                                                    "1939.12.1.0 limited_war", "1940.6.1.0 rem_defender",
                                                    "1940.6.1.0 add_defender"}))
      << "an unknown keyword makes no entry";
  EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{}) << "nor a line";
  ASSERT_EQ(global.size(), war.GetHistory().GetEntries().size());
  // Compares pointers: the global list refers to the war's own entries and holds no copies.
  EXPECT_EQ(global[3], war.GetHistory().GetEntries()[3].get()) << "the global history lists the same entries";
  EXPECT_EQ(war.GetStartDate(), Date("1939.9.1.0")) << "a later name leaves the start at the sides' date";
  EXPECT_EQ(war.GetLastHistoryDate(), Date("1940.6.1.0"));
  EXPECT_TRUE(Side(war.GetAttackers()).empty()) << "read, nothing is applied";
}

// Walks through five dates, the last two going back, and checks the whole war after each move.
TEST_F(WarHistoryTest, ApplyingTheHistoryBuildsTheWarUpAndTakesItDownAgain)
{
  CWar war;
  war.GetHistory().ReadFile(*MakeReader(WAR_FILE, false, "history/Wars/border.txt"));
  // Given after reading and before applying, so it is the name that must return once both name
  // changes are undone.
  war.SetName(CString("unnamed"));
  struct SStep
  {
    const char* to;
    const char* name;
    bool limited;
    const char* attackers;
    const char* defenders;
  };
  // The third step swaps BBB for CCC. The fourth undoes the changes of 1940.6.1 and 1939.12.1 in
  // one move, so it must equal the first. The fifth lies before all entries and leaves both sides
  // empty.
  const SStep steps[] = {
      {"1939.9.2", "The Border War", false, "AAA", "BBB"},
      {"1940.1.1", "The Long War", true, "AAA", "BBB"},
      {"1940.7.1", "The Long War", true, "AAA", "CCC"},
      {"1939.9.2", "The Border War", false, "AAA", "BBB"},
      {"1939.1.1", "unnamed", false, "", ""},
  };
  CTorDate from = Date("1939.1.1");
  for (const SStep& step : steps)
  {
    SCOPED_TRACE(step.to);
    war.GetHistory().ApplyBetween(from, Date(step.to));
    // Each step starts where the last one ended; the order of the two dates decides between
    // applying and undoing.
    from = Date(step.to);
    EXPECT_EQ(war.GetName(), CString(step.name));
    EXPECT_EQ(war.IsLimited(), step.limited);
    EXPECT_EQ(Side(war.GetAttackers()), step.attackers);
    EXPECT_EQ(Side(war.GetDefenders()), step.defenders);
    // The diplomatic status must follow the sides: while there is a defender, its status with AAA
    // points to this war, and after the last step the one between AAA and BBB points to none. This
    // works because no step has more than one defender.
    EXPECT_EQ(Status("AAA", step.defenders[0] != '\0' ? step.defenders : "BBB").GetWar(),
              step.defenders[0] != '\0' ? &war : nullptr);
  }
  EXPECT_EQ(war.GetHistory().GetEntries().size(), 7u) << "applying records nothing";
}

// The errors appear while reading, before anything is applied, so the war needs its name from the
// start for the messages to carry it.
TEST_F(WarHistoryTest, AnUnknownCountryIsLoggedWithTheWarsNameAndJoinsNoSide)
{
  RecordingLog log({LOG_ERROR});
  CWar war(CString("The War"));
  war.GetHistory().ReadFile(*MakeReader("1939.1.1 = { add_attacker = ZZZ rem_attacker = YYY add_defender = XXQ "
                                        "rem_defender = QQQ }",
                                        false, "history/Wars/bad.txt"));
  EXPECT_EQ(log.TrimmedTexts(), (std::vector<std::string>{"Unknown countrytag for ZZZ add_attacker in The War",
                                                          "Unknown countrytag for YYY rem_attacker in The War",
                                                          "Unknown countrytag for XXQ add_defender in The War",
                                                          "Unknown countrytag for QQQ rem_defender in The War"}));
  // Applying must cope with entries whose country was not found and leave both sides empty.
  war.GetHistory().ApplyAll(true);
  EXPECT_TRUE(war.GetAttackers().IsEmpty() && war.GetDefenders().IsEmpty()) << "the null tag is no participant";
}

// Saves a war that has file history and one change made in play, reads it into a new war and
// expects the same dates and the same bytes.
TEST_F(WarHistoryTest, ASavedWarKeepsItsHistoryAndSoItsDates)
{
  // Later than the last date in the war file, so the join made below becomes the newest entry.
  State().SetCurrentDate(Date("1941.1.1.0"));
  for (const bool binary : {false, true})
  {
    SCOPED_TRACE(binary);
    std::string bytes;
    {
      // The block ends this war's life before the saved one is read, so what follows rests on the
      // bytes alone.
      CWar war(CString("The War"));
      war.GetHistory().ReadFile(*MakeReader(WAR_FILE, false, "history/Wars/border.txt"));
      // With recording on, the join becomes the eighth entry after the seven from the file.
      war.AddAttacker(Tag("CCC"), true);
      MemoryWriter out(binary);
      war.WriteMembers(out.Writer());
      bytes = out.Bytes();
    }
    CWar read;
    read.ReadFile(*MakeReader(bytes, binary, "save"));
    EXPECT_EQ(read.GetHistory().GetEntries().size(), 8u);
    EXPECT_EQ(read.GetStartDate(), Date("1939.9.1.0"));
    EXPECT_EQ(read.GetLastHistoryDate(), Today()) << "the join recorded in play";
    EXPECT_EQ(read.GetHistory().GetEntries().back()->GetKeyword(), KEYWORD_ADD_ATTACKER);
    MemoryWriter again(binary);
    read.WriteMembers(again.Writer());
    EXPECT_EQ(again.Bytes(), bytes);
  }
}
} // namespace
