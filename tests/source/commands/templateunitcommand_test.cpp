// The command that brings a template's ready-made unit into the world, on the sample world: what it builds from
// the template's lists, who may send it for which country, what it refuses, and that the units it made are saved.
#include "commands/templateunitcommand.h"

#include "country/country.h"
#include "province/province.h"
#include "script/keywords.h"
#include "source/commands/twoplayerstest.h"
#include "state/currentgamestate.h"
#include "support/commandroundtrip.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "unit/leader.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unittemplate.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
// LKL, played on this machine, the host; WMA on machine 7; EGT by the host's AI.
class TemplateUnitCommandTest : public TwoPlayersTest
{
protected:
  // "army" or "navy" followed by the block.
  static std::shared_ptr<const CUnitTemplate> Template(const std::string& text)
  {
    auto reader = MakeReader(text);
    reader->NextToken();
    return ReadUnitTemplate(*reader, text.starts_with("army") ? KEYWORD_ARMY : KEYWORD_NAVY);
  }
  static std::string Land(const char* letters)
  {
    return std::to_string(FirstOwnedLand(*CCountryTag::Find(letters).GetCountry()));
  }
  // The country's unit of the id, null for none.
  static const CUnit* UnitOf(const char* letters, const CID& id)
  {
    for (const CUnit* unit : CCountryTag::Find(letters).GetCountry()->GetUnits())
      if (unit->GetId() == id)
        return unit;
    return nullptr;
  }
  // Each sub-unit as "position name type", in the order they were built: the i-th sub-unit of the template's
  // lists takes the id i numbers after the unit's (the unit keeps them by its own order of types).
  static std::vector<std::string> SubUnits(const CUnit& unit)
  {
    std::map<uint32_t, std::string> built;
    for (const auto& subUnit : unit.GetSubUnits())
      built[subUnit->GetId().GetNumber() - unit.GetId().GetNumber()] =
          subUnit->GetName().GetStdString() + " " + subUnit->GetDefinition().GetKey().GetStdString();
    std::vector<std::string> texts;
    for (const auto& [position, text] : built)
      texts.push_back(std::to_string(position) + " " + text);
    return texts;
  }
};
} // namespace

TEST_F(TemplateUnitCommandTest, BuildsTheTemplatesUnitWithItsSubUnitsInListOrderForItsOwner)
{
  RecordingLog log({LOG_ERROR});
  const struct
  {
    const char* owner;
    std::string text;
    std::vector<std::string> subUnits;
    bool army;
  } cases[] = {
      // "sub_unit" and "left" fill one list, built before "center"; the unknown and the naval type are left out
      // (their ids stay unused).
      {"LKL",
       "army = { name = \"Tutorial Corps\" location = " + Land("LKL") +
           " reserves = { name = \"R\" type = infantry_brigade } center = { name = \"C\" type = armor_brigade }"
           " sub_unit = { name = \"A\" type = infantry_brigade } right = { name = \"X\" type = destroyer }"
           " left = { name = \"B\" type = infantry_brigade } left = { name = \"Z\" type = cavalry } }",
       {"1 A infantry_brigade", "2 B infantry_brigade", "4 C armor_brigade", "6 R infantry_brigade"},
       true},
      // A fleet of the host's computer country, of ships only; "left" is no key of a fleet.
      {"EGT",
       "navy = { name = \"Tutorial Fleet\" location = " + Land("EGT") +
           " ship = { name = \"D\" type = destroyer } left = { name = \"L\" type = destroyer }"
           " ship = { name = \"I\" type = infantry_brigade } ship = { name = \"T\" type = transport_ship } }",
       {"1 D destroyer", "3 T transport_ship"},
       false},
      // No sub-units: an empty unit.
      {"LKL", "army = { name = \"Empty\" location = " + Land("LKL") + " }", {}, true},
  };
  for (const auto& c : cases)
  {
    const CCountryTag owner = CCountryTag::Find(c.owner);
    const size_t before = owner.GetCountry()->GetUnits().GetSize();
    CTemplateUnitCommand command(Template(c.text), owner);
    Run(command);
    const CUnit* unit = UnitOf(c.owner, command.GetUnitId());
    ASSERT_NE(unit, nullptr) << c.text;
    EXPECT_EQ(owner.GetCountry()->GetUnits().GetSize(), before + 1) << c.text;
    EXPECT_EQ(unit->IsArmy(), c.army) << c.text;
    EXPECT_EQ(unit->GetName(), command.GetTemplate()->GetName());
    EXPECT_EQ(unit->GetOwner(), owner);
    ASSERT_NE(unit->GetLocation(), nullptr);
    EXPECT_EQ(unit->GetLocation()->GetId(), command.GetTemplate()->GetLocation());
    EXPECT_EQ(SubUnits(*unit), c.subUnits) << c.text;
    for (const auto& subUnit : unit->GetSubUnits())
    {
      EXPECT_EQ(subUnit->GetOwnerTag(), owner);
      ASSERT_NE(subUnit->GetHomeProvince(), nullptr);
      EXPECT_EQ(subUnit->GetHomeProvince()->GetId(), owner.GetCountry()->GetCapitalId());
      EXPECT_EQ(subUnit->GetManpowerStrength(), subUnit->GetMaxManpowerStrength());
    }
    ExpectRoundTrip(command);
  }
  // Each reading of the army's template (its file's, then each copy a machine receives) names the bad type.
  ASSERT_FALSE(log.TrimmedTexts().empty());
  for (const std::string& line : log.TrimmedTexts())
    EXPECT_TRUE(line.starts_with("Invalid Template Name: cavalry in file: ")) << line;
  EXPECT_EQ(log.TrimmedTexts().front(), "Invalid Template Name: cavalry in file: test.txt, line 1");
}

// The template's leader leads the unit when it is a free leader of the owner's; another country's leader, one
// already leading a unit and a number no leader has leave the unit without one (the last logged with its place).
TEST_F(TemplateUnitCommandTest, TheUnitTakesItsLeaderOnlyWhenTheOwnerHasHimFree)
{
  const auto freeLandLeader = [](const char* letters, const CLeader* other = nullptr) -> CLeader*
  {
    for (CLeader* leader : CCountryTag::Find(letters).GetCountry()->GetActiveLeaders())
      if (leader != nullptr && leader->IsLandLeader() && leader->GetUnit() == nullptr && leader != other)
        return leader;
    return nullptr;
  };
  CLeader* own = freeLandLeader("LKL");
  CLeader* foreign = freeLandLeader("WMA");
  ASSERT_NE(own, nullptr);
  ASSERT_NE(foreign, nullptr);
  RecordingLog log({LOG_ERROR});
  const struct
  {
    uint32_t leader;
    const CLeader* leads;
  } cases[] = {{own->GetId().GetNumber(), own},
               {foreign->GetId().GetNumber(), nullptr},
               {own->GetId().GetNumber(), nullptr}, // leading the first case's unit by now
               {99999, nullptr}};
  for (const auto& c : cases)
  {
    CTemplateUnitCommand command(Template("army = { location = " + Land("LKL") + " leader = " +
                                          std::to_string(c.leader) + " left = { type = infantry_brigade } }"),
                                 CCountryTag::Find("LKL"));
    Run(command);
    const CUnit* unit = UnitOf("LKL", command.GetUnitId());
    ASSERT_NE(unit, nullptr) << c.leader;
    EXPECT_EQ(unit->HasLeader() ? unit->GetLeader() : nullptr, c.leads) << c.leader;
  }
  ASSERT_FALSE(log.TrimmedTexts().empty());
  EXPECT_EQ(log.TrimmedTexts().front(), "Unknown leader: 99999 in file: test.txt, line 1");
}

TEST_F(TemplateUnitCommandTest, IsRefusedForAnotherMachinesCountryAPlaceOffTheMapTakenIdsOrAMultiplayerGame)
{
  std::string many;
  for (int32_t i = 0; i <= CTemplateUnitCommand::MAX_SUB_UNITS; ++i)
    many += " left = { type = infantry_brigade }";
  const std::string lkl = Land("LKL");
  const struct
  {
    const char* what;
    const char* owner;
    std::string text;
    int32_t sender; // -1: this machine, the host
    bool valid;
  } cases[] = {
      {"own country", "LKL", "army = { location = " + lkl + " }", -1, true},
      {"a client's country from the host", "WMA", "army = { location = " + lkl + " }", -1, false},
      {"a client's country from that client", "WMA", "army = { location = " + lkl + " }", 7, true},
      {"the host's country from a client", "LKL", "army = { location = " + lkl + " }", 7, false},
      {"the host's computer country from a client", "EGT", "army = { location = " + lkl + " }", 7, false},
      {"no owner", "", "army = { location = " + lkl + " }", -1, false},
      {"no location", "LKL", "army = { }", -1, false},
      {"a location off the map", "LKL", "army = { location = 99999 }", -1, false},
      {"more sub-units than a page has", "LKL", "army = { location = " + lkl + many + " }", -1, false},
  };
  RecordingLog log({LOG_ERROR});
  for (const auto& c : cases)
  {
    const CTemplateUnitCommand command(Template(c.text), CCountryTag::Find(c.owner));
    EXPECT_EQ(Valid(command, c.sender), c.valid) << c.what;
  }
  // Only a tutorial game of this machine alone places ready-made units: in a multiplayer game a peer would get
  // them for free.
  CCurrentGameState::GetInstance()->SetMultiplayer(true);
  for (const auto& c : cases)
  {
    const CTemplateUnitCommand command(Template(c.text), CCountryTag::Find(c.owner));
    EXPECT_FALSE(Valid(command, c.sender)) << c.what << " in a multiplayer game";
  }
  CCurrentGameState::GetInstance()->SetMultiplayer(false);

  // Once run, its ids are taken: the same command again (a repeated message) makes no second unit.
  CTemplateUnitCommand command(Template("army = { location = " + lkl + " left = { type = infantry_brigade } }"),
                               CCountryTag::Find("LKL"));
  Run(command);
  const size_t units = CCountryTag::Find("LKL").GetCountry()->GetUnits().GetSize();
  EXPECT_FALSE(Valid(command));
  command.Execute();
  EXPECT_EQ(CCountryTag::Find("LKL").GetCountry()->GetUnits().GetSize(), units);
}

// A game with ready-made units saved, loaded and saved again writes the same: they are ordinary units of their
// country, sub-units and leader included.
class TemplateUnitSaveTest : public HeadlessTest
{
};

TEST_F(TemplateUnitSaveTest, ALoadedGameKeepsTheTemplatesUnits)
{
  CHeadlessGame& game = Start();
  const CCountryTag egt = CCountryTag::Find("EGT");
  auto reader = MakeReader("army = { name = \"Tutorial Corps\" location = " +
                           std::to_string(egt.GetCountry()->GetCapitalId()) +
                           " left = { name = \"A\" type = infantry_brigade } center = { type = armor_brigade } }");
  reader->NextToken();
  CTemplateUnitCommand command(ReadUnitTemplate(*reader, KEYWORD_ARMY), egt);
  ASSERT_TRUE(IsValidFrom(command, game.GetSession().GetMachineId()));
  ASSERT_TRUE(RunFrom(command, game.GetSession().GetMachineId()));
  const auto check = [egt]
  {
    int32_t found = 0;
    for (const CUnit* unit : egt.GetCountry()->GetUnits())
      if (unit->GetName() == "Tutorial Corps")
      {
        ++found;
        EXPECT_EQ(unit->GetSubUnits().size(), 2u);
      }
    EXPECT_EQ(found, 1);
  };
  check();
  ExpectLoadedGamesSaveTheSame(check);
}
