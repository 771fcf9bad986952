// The research commands on the sample world: their written forms, what a read refuses, who may send them, and
// what each changes of the country's research.
#include "commands/researchcommands.h"

#include "country/country.h"
#include "log/logcategories.h"
#include "source/commands/twoplayerstest.h"
#include "support/commandio.h"
#include "support/commandroundtrip.h"
#include "support/logsettings.h"
#include "support/recordinglog.h"
#include "support/sentcommands.h"
#include "technology/researchaioptions.h"
#include "technology/researchgoals.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
// LKL, played on this machine; WMA on machine 7.
class ResearchCommandsTest : public TwoPlayersTest
{
protected:
  static CCountryTag Lkl() { return CCountryTag::Find("LKL"); }
  static CCountry& Country() { return *Lkl().GetCountry(); }
  // An unknown key fails the test but the null is still returned, because gtest's ASSERT macros
  // cannot be used in a function that returns a value. Callers that dereference the result need a
  // key that exists.
  static const CTechnology* Technology(const char* key)
  {
    const CTechnology* technology = CTechnologyDataBase::GetInstance()->GetTechnology(key);
    EXPECT_NE(technology, nullptr) << key;
    return technology;
  }
  // Replaces the first occurrence only. If the text to replace is missing, the test fails here,
  // since the unchanged text would be read without a refusal and hide the real cause.
  static std::string Replaced(std::string text, const std::string& from, const std::string& to)
  {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from << " in " << text;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  }
  // Counts by address in the research state's own list. This is a different record from the one
  // IsResearching asks, and the two can disagree after a stop.
  static int32_t ListedTimes(const CTechnology& technology)
  {
    const auto& listed = Country().GetTechnologyStatus().GetBeingResearched();
    return static_cast<int32_t>(std::count(listed.begin(), listed.end(), &technology));
  }
  // Counts lines, not occurrences. Callers that also need to know that nothing else was logged
  // compare the full number of lines themselves.
  static size_t CountMalformed(const RecordingLog& log)
  {
    size_t count = 0;
    for (const std::string& text : log.Texts(LOG_KESTREL_ERROR))
      count += text.find("Malformed") != std::string::npos ? 1 : 0;
    return count;
  }
};
} // namespace

TEST_F(ResearchCommandsTest, EachKindWritesTheTechnologyAsItsKeyAndABadSpeedOrKeyRefusesTheRead)
{
  const CStartResearchCommand start(Lkl(), Technology("radar_research"), 3);
  const CChangeResearchInvestmentCommand change(Lkl(), Technology("textile_production"), 4);
  ExpectRoundTrip(start);
  ExpectRoundTrip(change);
  ExpectRoundTrip(CStartResearchCommand());
  const std::string text = TextOf(start);
  EXPECT_NE(text.find("technology=radar_research"), std::string::npos) << text;
  EXPECT_NE(text.find("step=3"), std::string::npos) << text;
  EXPECT_NE(TextOf(change).find("research_speed_step=4"), std::string::npos) << TextOf(change);
  // Leaving out the speed gives 2.
  EXPECT_EQ(CStartResearchCommand(Lkl(), Technology("radar_research")).GetStep(), 2) << "the scripts' form";

  const std::string changeText = TextOf(change);
  // Each text is a good written command with one value spoiled, so the refusal can only come from
  // that value. For the change command 4 is still read and 5 is not.
  const struct
  {
    const char* what;
    std::string text;
  } refused[] = {
      {"speed 7", Replaced(text, "step=3", "step=7")},
      {"speed -1", Replaced(text, "step=3", "step=-1")},
      {"an unknown technology", Replaced(text, "radar_research", "no_such_technology")},
      {"a changed speed of 5", Replaced(changeText, "research_speed_step=4", "research_speed_step=5")},
  };
  for (const auto& r : refused)
  {
    // A new log for each case keeps the counts from adding up. One line in all, and that line a
    // malformed one, means the refusal is reported once and nothing else follows it.
    RecordingLog log{LOG_KESTREL_ERROR};
    EXPECT_EQ(FromText(r.text), nullptr) << r.what;
    EXPECT_EQ(CountMalformed(log), 1u) << r.what;
    EXPECT_EQ(log.Texts(LOG_KESTREL_ERROR).size(), 1u) << r.what;
  }
}

TEST_F(ResearchCommandsTest, AStartPutsTheTechnologyIntoResearchOnceAndAChangeSetsTheSpeedOfOneInResearch)
{
  const CTechnology& radar = *Technology("radar_research");
  const CTechnology& textiles = *Technology("textile_production");
  // The change needs a technology that is already in research, while the start below needs one
  // that is not. The two commands never fit the same state.
  EXPECT_FALSE(IsValidFrom(CChangeResearchInvestmentCommand(Lkl(), &radar, 1), m_Machine)) << "not in research";
  EXPECT_FALSE(IsValidFrom(CStartResearchCommand(Lkl(), &radar, 2), 7)) << "another machine's player";
  EXPECT_FALSE(CStartResearchCommand(Lkl(), nullptr, 2).IsValid());
  EXPECT_TRUE(IsValidFrom(CStartResearchCommand(Lkl(), &radar, 2), m_Machine))
      << "whether the country may research it is the sender's question";

  // The debug setting has to be on before the start runs, because the line checked at the end is
  // written during that run.
  ScopedLogSettings debug("debug_log = yes");
  RecordingLog log({LOG_VAK_DEBUG});
  EXPECT_TRUE(RunFrom(CStartResearchCommand(Lkl(), &textiles, 3), m_Machine));
  EXPECT_TRUE(IsResearching(Country(), textiles));
  // The speeds are held by the technology's index, not by the order in which research began.
  EXPECT_EQ(Country().GetResearch().at(textiles.GetIndex()), 3);
  EXPECT_FALSE(IsValidFrom(CStartResearchCommand(Lkl(), &textiles, 1), m_Machine)) << "already in research";
  EXPECT_TRUE(RunFrom(CChangeResearchInvestmentCommand(Lkl(), &textiles, 0), m_Machine));
  EXPECT_EQ(Country().GetResearch().at(textiles.GetIndex()), 0);
  EXPECT_FALSE(IsValidFrom(CChangeResearchInvestmentCommand(Lkl(), &textiles, 2), 7));
  const std::vector<std::string> lines = log.TrimmedTexts(LOG_VAK_DEBUG);
  // The start writes the only line. The refused second start and the change of speed add none.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "**research started for " + std::string(Lkl().GetName().GetCharPtr()) + ": " +
                          textiles.GetName().GetCharPtr());
}

TEST_F(ResearchCommandsTest, AStopTakesATechnologyInResearchOutAndKeepsWhatWasPaidSoAStartAgainHoldsItsOwnSpeed)
{
  // Free of goods to start, so that the research state takes it up.
  const CTechnology& radar = *Technology("radar_research");
  const CStopResearchCommand stop(Lkl(), &radar);
  ExpectRoundTrip(stop);
  ExpectRoundTrip(CStopResearchCommand());
  EXPECT_EQ(TextOf(stop).find("step"), std::string::npos) << TextOf(stop);
  EXPECT_FALSE(IsValidFrom(stop, m_Machine)) << "not in research";
  EXPECT_FALSE(CStopResearchCommand(Lkl(), nullptr).IsValid());

  ASSERT_TRUE(RunFrom(CStartResearchCommand(Lkl(), &radar, 3), m_Machine));
  // The technology is in research here, so the sending machine is the only reason for the refusal.
  // The next line confirms that asking changed nothing.
  EXPECT_FALSE(IsValidFrom(stop, 7)) << "another machine's player";
  EXPECT_TRUE(IsResearching(Country(), radar));
  EXPECT_TRUE(RunFrom(stop, m_Machine));
  EXPECT_FALSE(IsResearching(Country(), radar));
  // The stop clears the country's speed record, so IsResearching turns false, but the entry in the
  // research state's list remains and with it what was paid.
  EXPECT_EQ(ListedTimes(radar), 1) << "the research state keeps its entry";
  EXPECT_FALSE(IsValidFrom(stop, m_Machine)) << "stopped already";

  EXPECT_TRUE(RunFrom(CStartResearchCommand(Lkl(), &radar, 1), m_Machine));
  // The new start's speed of 1 counts, not the 3 from before the stop. The entry that was kept is
  // used again, so the technology is not listed twice.
  EXPECT_EQ(Country().GetResearch().at(radar.GetIndex()), 1);
  EXPECT_EQ(ListedTimes(radar), 1) << "started again, listed once";
}

TEST_F(ResearchCommandsTest, AGoalCommandSetsTheGoalsPriorityInItsPlaceAndADropTakesTheGoalAndItsNotedStartsAway)
{
  const CTechnology& radar = *Technology("radar_research");
  const CTechnology& textiles = *Technology("textile_production");
  const CSetTechGoalCommand add(Lkl(), &radar, 2);
  // A drop is the same command with a special priority, so it goes through the same written form
  // and the same check of the sender.
  const CSetTechGoalCommand drop(Lkl(), &radar, CSetTechGoalCommand::DROP_GOAL);
  ExpectRoundTrip(add);
  ExpectRoundTrip(drop);
  ExpectRoundTrip(CSetTechGoalCommand());
  const std::string text = TextOf(add);
  EXPECT_NE(text.find("technology=radar_research"), std::string::npos) << text;
  EXPECT_NE(text.find("priority=2"), std::string::npos) << text;
  for (const char* priority : {"priority=5", "priority=-2"})
  {
    RecordingLog log{LOG_KESTREL_ERROR};
    EXPECT_EQ(FromText(Replaced(text, "priority=2", priority)), nullptr) << priority;
    EXPECT_EQ(CountMalformed(log), 1u) << priority;
  }

  EXPECT_FALSE(IsValidFrom(add, 7)) << "another machine's player";
  EXPECT_FALSE(CSetTechGoalCommand(Lkl(), nullptr, 2).IsValid());
  EXPECT_FALSE(IsValidFrom(drop, m_Machine)) << "not a goal";
  ASSERT_TRUE(RunFrom(CSetTechGoalCommand(Lkl(), &textiles, 1), m_Machine));
  ASSERT_TRUE(RunFrom(add, m_Machine));
  // Textiles is already a goal with priority 1, so this changes the number in place. The result is
  // textiles 4, radar 2; removing and adding it again would have put radar first.
  ASSERT_TRUE(RunFrom(CSetTechGoalCommand(Lkl(), &textiles, 4), m_Machine));
  using Goals = std::vector<std::pair<int32_t, int32_t>>;
  EXPECT_EQ(Country().GetTechGoals(), (Goals{{textiles.GetIndex(), 4}, {radar.GetIndex(), 2}})) << "kept in its place";

  CTechnologyStatus& status = Country().GetTechnologyStatus();
  // The first argument is the goal and the second the technology started for it. Radar thus has
  // two notes, textiles and radar itself, and the note between them belongs to the goal textiles.
  status.AddGoalStart(radar.GetIndex(), textiles.GetIndex());
  status.AddGoalStart(textiles.GetIndex(), textiles.GetIndex());
  status.AddGoalStart(radar.GetIndex(), radar.GetIndex());
  EXPECT_EQ(CResearchGoals(Country()).GetStarts(radar), (std::vector<const CTechnology*>{&textiles, &radar}));
  EXPECT_FALSE(IsValidFrom(drop, 7));
  EXPECT_TRUE(RunFrom(drop, m_Machine));
  EXPECT_EQ(Country().GetTechGoals(), (Goals{{textiles.GetIndex(), 4}}));
  // A new CResearchGoals is made for each check. The drop has to remove both of radar's notes,
  // though textiles is the started technology in one of them: the goal decides, not what was
  // started.
  EXPECT_EQ(CResearchGoals(Country()).CountStarts(radar), 0);
  EXPECT_EQ(CResearchGoals(Country()).CountStarts(textiles), 1) << "another goal's notes stay";
  EXPECT_FALSE(IsValidFrom(drop, m_Machine)) << "dropped already";
}

TEST_F(ResearchCommandsTest, AnAiOptionCommandSetsItsOptionWithinItsValuesForTheSendersCountryOnly)
{
  using Option = CSetResearchAiOptionCommand;
  const Option fund(Lkl(), Option::FUND_PERCENTAGE, CFixedPoint(42.5));
  ExpectRoundTrip(fund);
  ExpectRoundTrip(Option(Lkl(), Option::NON_GOALS, CFixedPoint()));
  ExpectRoundTrip(Option());
  const std::string text = TextOf(fund);
  // The option is written as its number, so the order of the enumerators is part of the written
  // form. The value always carries three decimals, 42.5 becoming 42.500.
  EXPECT_NE(text.find("option=0"), std::string::npos) << text;
  EXPECT_NE(text.find("value=42.500"), std::string::npos) << text;
  {
    RecordingLog log{LOG_KESTREL_ERROR};
    EXPECT_EQ(FromText(Replaced(text, "option=0", "option=3")), nullptr) << "no fourth option";
    EXPECT_EQ(CountMalformed(log), 1u);
  }

  // These commands are well formed but fail the validity check. The percentage runs from 0 to 100
  // and is tried one thousandth outside at either end. The two switches take 0 or 1, so both 2 and
  // 0.5 are refused.
  const struct
  {
    Option::EOption option;
    double value;
  } refused[] = {{Option::FUND_PERCENTAGE, -0.001}, {Option::FUND_PERCENTAGE, 100.001},
                 {Option::CHANGE_SPEED, 2},         {Option::NON_GOALS, 0.5}};
  for (const auto& r : refused)
    EXPECT_FALSE(IsValidFrom(Option(Lkl(), r.option, CFixedPoint(r.value)), m_Machine)) << r.option << " " << r.value;
  EXPECT_FALSE(IsValidFrom(fund, 7)) << "another machine's player";
  EXPECT_FALSE(Option(CCountryTag(), Option::FUND_PERCENTAGE, CFixedPoint()).IsValid());

  // The reference is taken before any command runs and is read again after each, so the commands
  // have to change this same object in the country's technology status.
  const CResearchAiOptions& options = CResearchAiOptions::Of(Country().GetTechnologyStatus());
  EXPECT_TRUE(RunFrom(fund, m_Machine));
  // A default CFixedPoint is zero and turns the switch off.
  EXPECT_TRUE(RunFrom(Option(Lkl(), Option::CHANGE_SPEED, CFixedPoint()), m_Machine));
  EXPECT_EQ(options.GetFundPercentage(), CFixedPoint(42.5));
  EXPECT_FALSE(options.MayChangeSpeed());
  // No command for this option has run yet, so it must still be on after the other two were set.
  EXPECT_TRUE(options.MayResearchNonGoals()) << "each command its own option";
  EXPECT_TRUE(RunFrom(Option(Lkl(), Option::NON_GOALS, CFixedPoint()), m_Machine));
  EXPECT_TRUE(RunFrom(Option(Lkl(), Option::CHANGE_SPEED, CFixedPoint(1)), m_Machine));
  EXPECT_FALSE(options.MayResearchNonGoals());
  EXPECT_TRUE(options.MayChangeSpeed());
  EXPECT_TRUE(RunFrom(Option(Lkl(), Option::FUND_PERCENTAGE, CFixedPoint(100)), m_Machine)) << "the whole day's money";
  CResearchAiOptions::Of(Country().GetTechnologyStatus()).Reset();
}
