#include "province/provincetooltip.h"

#include "core/assert.h"
#include "map/provincetemplate.h"
#include "country/country.h"
#include "economy/convoy.h"
#include "espionage/spypresence.h"
#include "province/province.h"
#include "source/map/sampleworld.h"
#include "state/currentgamestate.h"
#include "state/statechecksum.h"
#include "support/countingassertdialog.h"
#include "support/golden.h"
#include "support/scopedtexts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }

// The west plays and holds 1 to 3; the east holds 6 and 7, and the west has taken 7; the north and the south hold
// nothing. Sea zone 2000 lies off the
// coast.
class ProvinceTooltipTest : public SampleWorldTest
{
protected:
  void SetUp() override
  {
    SampleWorldTest::SetUp();
    m_West = AddCountry("WES");
    m_East = AddCountry("EAS");
    m_North = AddCountry("NOR");
    m_South = AddCountry("SOU");
    // The reset sizes the request lists to the countries; it also clears the provinces.
    State().SetCountries(*CCountryDataBase::GetInstance());
    State().Reset();
    Give(m_West, {1, 2, 3});
    Give(m_East, {6, 7});
    Province(7).SetController(m_West);
    State().SetLocalCountry(m_West);
  }
  void TearDown() override
  {
    SetAssertDialog(nullptr);
    State().SetFogOfWar(true);
    SampleWorldTest::TearDown();
  }
  int32_t SeaZone() const
  {
    for (CProvince* province : State().GetProvinces())
      if (province != nullptr && province->GetId() != 0 && province->GetTemplate() != nullptr &&
          !province->GetTemplate()->IsLand())
        return province->GetId();
    return 0;
  }

  CCountryTag m_West;
  CCountryTag m_East;
  CCountryTag m_North;
  CCountryTag m_South;
};

TEST_F(ProvinceTooltipTest, EveryMapModeWritesItsSectionBetweenTheNameAndTheId)
{
  // Help asked of the west at its province 2 by two countries, and asked by the west of three at the east's 6.
  State().AddAlliedObjective(2, m_West.GetIndex(), m_East.GetIndex());
  State().AddAlliedObjective(2, m_West.GetIndex(), m_North.GetIndex());
  for (const CCountryTag& asked : {m_East, m_North, m_South})
    State().AddAlliedObjective(6, asked.GetIndex(), m_West.GetIndex());
  const int32_t sea = SeaZone();
  ASSERT_NE(sea, 0);
  // Without the fog every intelligence gate passes: the sections show what they show the player at level 10.
  State().SetFogOfWar(false);
  std::string text;
  for (const int32_t id : {2, 6, 7, sea})
    for (int32_t mode = 0; mode <= 23; ++mode)
    {
      const SToolTipText tip = GetProvinceTooltip(Province(id), &Province(id), mode);
      text += "## province " + std::to_string(id) + ", mode " + std::to_string(mode) + "\n" + tip.title.GetString() +
              "\n-- detail --\n" + tip.text.GetString() + "\n";
      EXPECT_TRUE(tip.third.IsEmpty());
      EXPECT_EQ(tip.number, 0);
      EXPECT_EQ(tip.flag, 1);
    }
  ExpectGolden("province/provincetooltips.txt", text);
}

TEST_F(ProvinceTooltipTest, NoTargetOrAModeOutsideTheMapModesGivesTheEmptyRecord)
{
  CountingAssertDialog dialog;
  SetAssertDialog(&dialog);
  ResetAssertSites();
  struct SCase
  {
    const char* name;
    const CProvince* target;
    int32_t mode;
    size_t assertions;
  };
  const SCase cases[] = {{"no target", nullptr, 0, 0}, {"mode 24", &Province(2), 24, 1}, {"mode -1", &Province(2), -1, 1}};
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    ResetAssertSites();
    dialog.texts.clear();
    const SToolTipText tip = GetProvinceTooltip(Province(2), c.target, c.mode);
    EXPECT_TRUE(tip.title.IsEmpty());
    EXPECT_TRUE(tip.text.IsEmpty());
    EXPECT_EQ(tip.number, 0);
    EXPECT_EQ(tip.flag, 1);
    EXPECT_EQ(dialog.texts.size(), c.assertions);
  }
}

// The supply mode: the sea lists the player's first 15 convoys and marks more; land below a fifth of a level of
// infrastructure tells only its blockade, and a foreign controller's land seen below level 6 hides its supplier.
TEST_F(ProvinceTooltipTest, TheSupplyModeListsConvoysAndKeepsTheSupplierToWhatThePlayerMaySee)
{
  const ScopedTexts texts("LOGTT_1;Supplied from ;\nLOGTT_2;steps;\nLOGTT_8;Convoy ;\nLOGTT_9; to ;\nLOGTT_10;.;\n"
                          "PORT_BLOCKADE;Blockaded by ;\n");
  auto count = [](const std::string& text, const std::string& part)
  {
    size_t found = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
      ++found;
    return found;
  };
  CProvince& sea = Province(SeaZone());
  std::vector<std::unique_ptr<CConvoy>> convoys;
  for (int32_t index = 0; index < 16; ++index)
  {
    convoys.push_back(std::make_unique<CConvoy>(index == 3 ? m_East : m_West));
    convoys.back()->SetRoute(1, 2);
    sea.GetConvoys().push_back(convoys.back().get());
  }
  const std::string listed = GetProvinceTooltip(sea, &sea, 4).title.GetString();
  sea.GetConvoys().clear();
  EXPECT_EQ(count(listed, "\nConvoy "), 14u) << "the first 15 entries, the east's among them: " << listed;
  EXPECT_NE(listed.find("\n...\n# "), std::string::npos) << listed;

  Province(6).SetSupplierProvince(7);
  Province(6).SetSupplyDistance(2);
  Province(6).SetBlockaded(true);
  Province(6).GetBlockaders().Append(m_North);
  struct SCase
  {
    const char* name;
    int32_t infrastructure;
    bool fog;
    bool supplier;
  };
  for (const SCase& c : {SCase{"little infrastructure", 100, false, false}, SCase{"the fog, level 0", 1000, true, false},
                         SCase{"no fog", 1000, false, true}})
  {
    SCOPED_TRACE(c.name);
    State().SetFogOfWar(c.fog);
    Province(6).SetInfrastructure(CFixedPoint::FromRaw(c.infrastructure));
    const std::string text = GetProvinceTooltip(Province(6), &Province(6), 4).title.GetString();
    EXPECT_EQ(text.find("Supplied from \xA7YFrosthold\xA7W (\xA7Y2\xA7W steps)") != std::string::npos, c.supplier) << text;
    EXPECT_NE(text.find("\nBlockaded by \xA7GNOR\xA7W\n"), std::string::npos) << text;
  }
  Province(6).GetBlockaders().RemoveAll();
  Province(6).SetBlockaded(false);
}

// The intelligence mode: the player's level, then the allies that see the province at level 3 or more when the
// map's view differs from it.
TEST_F(ProvinceTooltipTest, TheIntelligenceModeNamesTheAlliesWhoseKnowledgeTheMapShows)
{
  const ScopedTexts texts("INTEL_NONE;Nothing;\nMAX_INTEL_LEVEL;Everything;\nSHARED_INTEL;Shared by ;\n");
  m_West.GetCountry()->GetAllies().Append(m_North);
  m_West.GetCountry()->GetAllies().Append(m_South);
  Province(6).SetIntelLevel(m_North, 5);
  Province(6).SetIntelLevel(m_South, 2);
  const std::string text = GetProvinceTooltip(Province(6), &Province(6), 6).title.GetString();
  EXPECT_EQ(text.rfind("Eastgate (EAS)\nNothing\nShared by \xA7YNOR\xA7W: Everything\n", 0), 0u) << text;
  m_West.GetCountry()->GetAllies().RemoveAll();
}

// A hover is display work of one machine: every province's tooltip in every mode leaves the synchronised state as
// the day's checksum reads it, under the fog and without it.
TEST_F(ProvinceTooltipTest, TooltipsLeaveTheDayChecksumUnchanged)
{
  const CStateChecksums::List before = CStateChecksums::Compute(State());
  for (const bool fog : {false, true})
  {
    State().SetFogOfWar(fog);
    for (CProvince* province : State().GetProvinces())
      if (province != nullptr && province->GetId() != 0)
        for (int32_t mode = 0; mode <= 23; ++mode)
          GetProvinceTooltip(*province, province, mode);
  }
  const CStateChecksums::List after = CStateChecksums::Compute(State());
  const CStateChecksums::SEntry* differs = CStateChecksums::FindFirstDifference(before, after);
  EXPECT_EQ(differs, nullptr) << CStateChecksums::Describe(*differs);
}
} // namespace

// The player's spy card on a foreign province names its action's end; in the player's own province the foreign
// missions are counted. The rebel mode names the faction holding the province.
TEST_F(ProvinceTooltipTest, TheIntelligenceModeShowsThePlayersSpyMissionAndTheRebelModeTheFaction)
{
  const ScopedTexts texts("INTEL_NONE;Nothing;\nspy_mission_tooltip;Mission $MISSION$ until $DATE$;\n"
                          "REBEL_PROVINCE_NAME;Rebels $NAME$ of $COUNTRY$;\nREBEL_PROVINCE_INFO;$NAME$ in $PROVS$;\n"
                          "enemy_spy_mission_tooltip;Foreign missions: ;\n");
  const std::string before = GetProvinceTooltip(Province(6), &Province(6), 6).title.GetString();
  EXPECT_EQ(before.find("Mission"), std::string::npos) << before;
  CSpyPresence& presence = *m_West.GetCountry()->GetSpyPresence(m_East);
  const CTorDate start = CTorDate::FromText("1936.2.3.4");
  presence.AddCard(CString("no_such_action"), 7, 6, 2, start);
  const std::string text = GetProvinceTooltip(Province(6), &Province(6), 6).title.GetString();
  const std::string expected = std::string("\nMission  until ") + start.ToDisplayText(false, true).GetCharPtr();
  EXPECT_NE(text.find(expected), std::string::npos) << "an action the table lacks: no title, no duration\n" << text;
  EXPECT_EQ(std::string(GetProvinceTooltip(Province(7), &Province(7), 6).title.GetString()).find("Mission"),
            std::string::npos)
      << "a card on 6 only";

  // In the player's own province the foreign missions are counted.
  Province(1).GetCountryTagList().Append(m_East);
  const std::string own = GetProvinceTooltip(Province(1), &Province(1), 6).title.GetString();
  EXPECT_NE(own.find("\n\nForeign missions: \xA7Y1\xA7W"), std::string::npos) << own;
  Province(1).GetCountryTagList().RemoveAll();

  EXPECT_EQ(std::string(GetProvinceTooltip(Province(6), &Province(6), 12).title.GetString()).find("Rebels"),
            std::string::npos)
      << "no faction, no line";
}
