/*
 * Checks the databases behind a cabinet: minister types with their decay values, government
 * positions, and a minister's block that links the two by key. Both databases are singletons
 * filled from script text, with a null entry at index 0 and the script's entries after it. A
 * minister's keys are resolved against them while its block is read, so types and positions have
 * to be loaded first. Names and tooltips come from a text table that the fixture installs before a
 * test starts.
 */
#include "politics/governmentposition.h"
#include "politics/ministertype.h"

#include "core/byteblob.h"
#include "log/logcategories.h"
#include "modifier/modifierdefinition.h"
#include "politics/ideology.h"
#include "politics/minister.h"
#include "support/politicsgroups.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "text/localisedtext.h"
#include "text/textdatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class CabinetDataBaseTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    CModifierDefinition::DestroyAll();
    CModifierDefinition::CreateAll();
    // There is deliberately a row for treasurer and none for envoy, so the tests see both a
    // localised name and the fallback to the key.
    const std::string table = "#CODE;ENGLISH;\nDECAY;Decay;\nphysics;Physics;\narms;Arms;\n"
                              "treasurer;Treasurer;\ntreasurer_desc;Keeps the money;\nNO_Minister;Nobody;\n";
    CreateTextDatabase(CByteBlob(table.data(), static_cast<uint32_t>(table.size())), 1);
    SetDisplayGrammar(STextGrammar{1, 0, 0, 0});
    // Types and Positions below fill whichever instance exists, so old ones are dropped to make
    // numbering start again at the null entry.
    CMinisterTypeDataBase::DestroyInstance();
    CGovernmentPositionDataBase::DestroyInstance();
    DestroyPoliticsDatabases();
  }
  void TearDown() override
  {
    CIdeologyDataBase::DestroyInstance();
    CMinisterTypeDataBase::DestroyInstance();
    CGovernmentPositionDataBase::DestroyInstance();
    DestroyPoliticsDatabases();
    // The definitions go after the databases whose modifiers are indexed by them.
    CModifierDefinition::DestroyAll();
    CreateTextDatabase(CByteBlob(), 1);
  }

  static CMinisterTypeDataBase& Types(const std::string& text)
  {
    CMinisterTypeDataBase& types = *CMinisterTypeDataBase::GetInstance();
    // The categories must be set before Load, because a decay block's keys are matched against
    // them. A category's place in this list is the index GetDecay takes: 0 for theory_physics, 1
    // for practical_arms. The second string is the name the tooltip shows.
    types.SetDecayCategories({{CString("theory_physics"), CString("Physics")}, {CString("practical_arms"), CString("Arms")}});
    types.Load(MakeReader(text, false, "minister_types.txt"));
    return types;
  }
  static CGovernmentPositionDataBase& Positions(const std::string& text)
  {
    CGovernmentPositionDataBase& positions = *CGovernmentPositionDataBase::GetInstance();
    // The name given to the reader stands in for a file on disk.
    positions.Load(MakeReader(text, false, "government_positions.txt"));
    return positions;
  }
};

TEST_F(CabinetDataBaseTest, TheNullEntriesComeFirstTheFilesFollowFromOneAndAMissFindsNothing)
{
  // With an empty script just the null type is left, and it can be found by its key.
  const CMinisterTypeDataBase& empty = Types("");
  ASSERT_EQ(empty.GetNumberOfMinisterTypes(), 1);
  EXPECT_EQ(empty.GetMinisterType("noMinisterType"), CNullMinisterType::GetInstance()) << "found like any entry";
  EXPECT_FALSE(CNullMinisterType::GetInstance()->IsValid());
  EXPECT_FALSE(CMinister::GetNull().IsReal());
  EXPECT_EQ(CMinister::GetNull().GetName(), CString("Nobody")) << "the null minister's name is localised";

  // Started after the types are loaded and before the positions are, so that the expected list
  // holds position lines alone.
  RecordingLog log({LOG_SETUP});
  const CGovernmentPositionDataBase& positions =
      Positions("treasurer = { changeable = no }\nenvoy = { }\ntreasurer = { }\n");
  ASSERT_EQ(positions.GetNumberOfGovernmentPositions(), 4);
  const CGovernmentPosition* none = positions.GetGovernmentPositionByIndex(0);
  EXPECT_EQ(none, CNullGovernmentPosition::GetInstance());
  EXPECT_EQ(positions.GetGovernmentPosition("noGovernmentPosition"), none);
  EXPECT_FALSE(none->IsValid());
  const CGovernmentPosition* first = positions.GetGovernmentPositionByIndex(1);
  // Index 1 is still the first treasurer, the one with changeable = no, although the key now leads
  // to the entry at index 3.
  EXPECT_EQ(first->GetKey(), CString("treasurer"));
  EXPECT_TRUE(first->IsValid());
  EXPECT_FALSE(first->IsChangeable());
  EXPECT_TRUE(positions.GetGovernmentPositionByIndex(2)->IsChangeable()) << "changeable unless the file says no";
  EXPECT_EQ(positions.GetGovernmentPosition("treasurer"), positions.GetGovernmentPositionByIndex(3))
      << "a repeated key finds the later entry; both keep their indices";
  EXPECT_EQ(positions.GetGovernmentPosition("nobody"), nullptr);
  EXPECT_EQ(first->GetName(), CString("Treasurer"));
  EXPECT_EQ(first->GetDescription(), CString("Keeps the money"));
  // The name column shows the localised text where there is one and otherwise the key, as for
  // envoy and the null entry. The repeated treasurer is dumped under both of its indices.
  EXPECT_EQ(log.Texts(LOG_SETUP),
            (std::vector<std::string>{"GovernmentPosition #0 tag = noGovernmentPosition name = noGovernmentPosition\n",
                                      "GovernmentPosition #1 tag = treasurer name = Treasurer\n",
                                      "GovernmentPosition #2 tag = envoy name = envoy\n",
                                      "GovernmentPosition #3 tag = treasurer name = Treasurer\n"}));
}

// Decay values are thousandths by category; the tooltip shows them in per cent, green when they lower the decay.
TEST_F(CabinetDataBaseTest, AMinisterTypesDecayIsReadByCategoryAndShownAfterItsModifierLines)
{
  struct SCase
  {
    const char* block;
    CFixedPoint physics;
    CFixedPoint arms;
    const char* tooltip;
  };
  // -0.05 is raw -50 and reads -5.0%; 0.1 is raw 100 and reads +10.0%. A category at 0 gets no
  // line, so the last two cases give an empty tooltip.
  const SCase cases[] = {
      {"decay = { theory_physics = -0.05 practical_arms = 0.1 }", CFixedPoint::FromRaw(-50), CFixedPoint::FromRaw(100),
       "Physics Decay: \xA7G-5.0%\xA7W\nArms Decay: \xA7R+10.0%\xA7W\n"},
      {"decay = { nothing_known = 0.5 }", CFixedPoint(), CFixedPoint(), ""},
      {"", CFixedPoint(), CFixedPoint(), ""},
  };
  for (const SCase& c : cases)
  {
    // Without a fresh instance, the planner of the previous case would still be there and the new
    // one would not get index 1.
    CMinisterTypeDataBase::DestroyInstance();
    RecordingLog log({LOG_ERROR, LOG_KESTREL_ERROR});
    const CMinisterType* type = Types(std::string("planner = { ") + c.block + " }").GetMinisterType("planner");
    // Asserted, since the pointer is used right below.
    ASSERT_NE(type, nullptr) << c.block;
    EXPECT_EQ(type->GetIndex(), 1);
    EXPECT_EQ(type->GetDecay(0), c.physics) << c.block;
    EXPECT_EQ(type->GetDecay(1), c.arms) << c.block;
    EXPECT_EQ(std::string(type->BuildFullTooltip().GetCharPtr()), c.tooltip) << c.block;
    EXPECT_TRUE(log.Texts(LOG_ERROR).empty()) << c.block << ": an unknown category is skipped silently";
  }
  CMinisterTypeDataBase::DestroyInstance();
  const CMinisterType& both =
      *Types("both = { industrial_efficiency = 0.05 decay = { theory_physics = -0.05 } }").GetMinisterType("both");
  // The qualified call bypasses the minister type's own version and gives the modifier part alone,
  // to compare the full text against.
  const CString own = both.CModifier::BuildFullTooltip();
  // The part must hold some text, or the newline check below would prove nothing: with no modifier
  // lines the decay text starts without a newline, as the table above shows.
  ASSERT_FALSE(own.IsEmpty());
  EXPECT_EQ(both.BuildFullTooltip(), own + "\nPhysics Decay: \xA7G-5.0%\xA7W\n") << "a newline between the two parts";
}

// A minister's block: the plain keys, then each position with the type it brings; an unknown position, type or
// ideology is one line with the file and line, and the rest is read.
TEST_F(CabinetDataBaseTest, AMinistersBlockReadsItsPositionsAndReportsWhatNamesNothing)
{
  // Both scripts are loaded before the minister's block, which looks its keys up in them. The log
  // starts afterwards, so it records errors from that block alone.
  Types("planner = { }\nclerk = { }\n");
  const CGovernmentPositionDataBase& positions = Positions("treasurer = { }\nenvoy = { }\n");
  RecordingLog log({LOG_ERROR});
  CMinister minister;
  minister.ReadFile(*MakeReader("name = \"Ada Vance\"\n"
                                "treasurer = planner\n"
                                "envoy = nobody\n"
                                "spymaster = planner\n"
                                "treasurer = clerk\n"
                                "ideology = nowhere\n"
                                "loyalty = 0.75 base = 3 picture = \"ada\" wikipage = \"Ada\" moral_leader = yes\n"
                                "start_date = \"1936.3.1.0\" death_date = \"1950.1.1.0\"\n",
                                false, "minister.txt"));
  EXPECT_EQ(log.TrimmedTexts(LOG_ERROR),
            (std::vector<std::string>{"unknown Ministertype 'nobody' in file minister.txt line: 3",
                                      "unknown government position 'spymaster' in file minister.txt line: 4",
                                      "unknown Ideology 'nowhere' in file minister.txt line: 6"}));
  const int32_t treasurer = positions.GetGovernmentPosition("treasurer")->GetIndex();
  const int32_t envoy = positions.GetGovernmentPosition("envoy")->GetIndex();
  EXPECT_EQ(minister.GetPersonality(treasurer), CMinisterTypeDataBase::GetInstance()->GetMinisterType("planner"))
      << "the first type named for a position";
  EXPECT_TRUE(minister.CanTakePosition(treasurer));
  // envoy itself is a known position, but a type that cannot be found leaves the minister unable
  // to take it.
  EXPECT_FALSE(minister.CanTakePosition(envoy)) << "its type named nothing";
  EXPECT_EQ(minister.GetPersonality(envoy), CNullMinisterType::GetInstance()) << "no type there: the null type";
  EXPECT_EQ(minister.GetName(), CString("Ada Vance"));
  // An unknown ideology leaves a null pointer here and not the null ideology, so code using it has
  // to check.
  EXPECT_EQ(minister.GetIdeology(), nullptr);
  // Loyalty is kept as a whole number of thousandths, so 0.75 becomes 750, while base is taken as
  // written.
  EXPECT_EQ(minister.GetLoyalty(), 750);
  EXPECT_EQ(minister.GetBase(), 3);
  // The single picture key answers both picture getters.
  EXPECT_EQ(minister.GetBasePictureName(), CString("ada"));
  EXPECT_EQ(minister.GetPictureName(), CString("ada"));
  EXPECT_EQ(minister.GetWikiPage(), CString("Ada"));
  EXPECT_TRUE(minister.IsMoralLeader());
  EXPECT_EQ(minister.GetStartDate(), CTorDate::FromText("1936.3.1.0"));
  EXPECT_EQ(minister.GetDeathDate(), CTorDate::FromText("1950.1.1.0"));

  // Only the keyword yes makes a moral leader.
  for (const char* value : {"no", "1"})
  {
    // A new minister for each value, so that the yes read above cannot carry over.
    CMinister other;
    other.ReadFile(*MakeReader(std::string("moral_leader = ") + value + "\n", false, "minister.txt"));
    EXPECT_FALSE(other.IsMoralLeader()) << value;
  }
}
} // namespace
