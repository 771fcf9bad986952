// The command-structure commands on the sample world: their written forms, which are valid, and what command
// levels, new headquarters, AI parameters, expeditionary forces, theatre updates and the strategic reserve change.
#include "commands/hqcommands.h"

#include "ai/aistrategy.h"
#include "commands/commandprototypes.h"
#include "config/defines.h"
#include "core/random.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "map/provincetemplate.h"
#include "map/theatre.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "source/commands/twoplayerstest.h"
#include "source/state/headlessfixture.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "support/commandio.h"
#include "support/commandroundtrip.h"
#include "support/logsettings.h"
#include "support/recordinglog.h"
#include "support/sentcommands.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// "Ann" on this machine plays LKL, "Bo" on machine 7 plays WMA; land provinces of LKL; EGT a computer country.
class HQCommandsTest : public TwoPlayersTest
{
protected:
  void SetUp() override
  {
    TwoPlayersTest::SetUp();
    // Keeps the order of the owned provinces, so m_Land[0] and m_Land[1] are two different
    // provinces throughout a test.
    for (const int32_t id : Country("LKL").GetOwnedProvinces())
      if (State().GetProvince(id)->GetTemplate()->IsLand())
        m_Land.push_back(id);
    // The tests index the first two entries unchecked. A fatal failure in SetUp keeps the test
    // body from running.
    ASSERT_GE(m_Land.size(), 2u);
  }
  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  static CCountry& Country(const char* letters) { return *CCountryTag::Find(letters).GetCountry(); }
  // Builds a unit as the game would hold it: with an id, one regiment for each key, placed in the
  // first land province and entered in its country's list. The caller gets a borrowed pointer and
  // must not delete it. Each key must exist in the sample's database, as the definition is
  // dereferenced unchecked.
  CUnit* Make(CUnit::EKind kind, const std::vector<const char*>& types, const char* letters = "LKL") const
  {
    std::unique_ptr<CUnit> made = CreateUnit(kind, CCountryTag::Find(letters));
    // Unit and regiments each take a fresh id, by which IdRegistry can find them again, even after
    // a load.
    made->RegisterId(NewUnitId());
    for (const char* key : types)
    {
      std::unique_ptr<CSubUnit> subUnit = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit(key));
      subUnit->RegisterId(NewUnitId());
      // Named, as built ones are: a load names a nameless one.
      subUnit->SetName(CString(std::string("Test ") + key));
      made->AddSubUnit(std::move(subUnit));
    }
    // The unit must outlive this function, so the smart pointer gives it up before the country's
    // list receives it.
    CUnit* unit = made.release();
    unit->SetLocation(State().GetProvince(m_Land[0]));
    Country(letters).AddUnit(unit);
    // The debug log test expects exactly this name, and the command level test relies on it not
    // containing "Army".
    unit->SetName("Test unit");
    return unit;
  }
  // Adds an empty theatre with an id of its own to the list kept by the country's AI strategy. The
  // returned pointer stays usable because the theatre lives on in that list.
  CTheatre* AddTheatre(const char* letters)
  {
    auto* theatre = new CTheatre(CCountryTag::Find(letters));
    theatre->RegisterId(NewTheatreId());
    Country(letters).GetAIStrategy().GetTheatres().Append(theatre);
    return theatre;
  }

  // LKL's land provinces; at least two once SetUp has passed.
  std::vector<int32_t> m_Land;
};
} // namespace

TEST_F(HQCommandsTest, EachKindWritesItsOwnMembersFirstReadsBackEqualAndIsRegistered)
{
  CUnit* division = Make(CUnit::KIND_DIVISION, {"infantry_brigade"});
  const CTheatre* theatre = AddTheatre("LKL");
  const CSetCommandLevel level(division, 1);
  // The arguments are owner, province, command level and the id the new unit shall bear.
  const CCreateNewHQCommand hq(CCountryTag::Find("LKL"), m_Land[0], 0, CID(41, 90000));
  const CSetAIParamCommand params(division, m_Land[1], m_Land[0]);
  const CSendExpeditionCommand expedition(division, CCountryTag::Find("WMA"));
  const CUpdateTheatreCommand update(theatre->GetId(), {m_Land[0], m_Land[1]});
  // An empty area can be written and read, although such a command is not valid to send; the two
  // questions are tested apart.
  const CUpdateTheatreCommand empty(theatre->GetId(), {});
  const CStrategicReserveCommand reserve(division);
  for (const CCommand* command :
       std::vector<const CCommand*>{&level, &hq, &params, &expedition, &update, &empty, &reserve})
  {
    ExpectRoundTrip(*command);
  }
  // With no provinces the member is left out altogether instead of being written as an empty list.
  EXPECT_EQ(TextOf(empty).find("area"), std::string::npos);
  EXPECT_NE(TextOf(hq).find("owner=\"LKL\""), std::string::npos) << TextOf(hq);
}

TEST_F(HQCommandsTest, ACommandLevelFitsTheUnitsArmAndRenamesItForItsNewKind)
{
  // One unit of each arm, because the levels allowed depend on it: of those tried here, a land
  // unit takes 0 and 1, a navy 3 and an air unit 4.
  CUnit* division = Make(CUnit::KIND_DIVISION, {"infantry_brigade"});
  CUnit* fleet = Make(CUnit::KIND_NAVY, {"destroyer"});
  CUnit* air = Make(CUnit::KIND_AIR, {"fighter"});
  const struct
  {
    const char* what;
    const CUnit* unit;
    int32_t level;
    // -1 stands for this machine, which plays LKL; 7 is the one playing WMA.
    int32_t sender;
    bool valid;
  } cases[] = {
      {"an army for a division", division, 1, -1, true},
      {"a theatre for a division", division, 0, -1, true},
      {"3 for a land unit", division, 3, -1, false},
      {"-1 for a land unit", division, -1, -1, false},
      {"2 for a navy", fleet, 2, -1, false},
      {"3 for a navy", fleet, 3, -1, true},
      {"3 for an air unit", air, 3, -1, false},
      {"4 for an air unit", air, 4, -1, true},
      {"by a machine that does not play LKL", division, 1, 7, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Valid(CSetCommandLevel(c.unit, c.level), c.sender), c.valid) << c.what;

  // The command changes the unit in place, so the pointer still serves afterwards. The level picks
  // the kind: 1 makes an army.
  Run(CSetCommandLevel(division, 1));
  EXPECT_EQ(division->GetUnitKind(), CUnit::KIND_ARMY);
  // The sample's numbered text of an army.
  EXPECT_NE(division->GetName().GetStdString().find("Army"), std::string::npos) << division->GetName();
}

TEST_F(HQCommandsTest, ANewHeadquartersStartsAtAFifthAndTakesOverItsProvincesTheatre)
{
  CCountry& lkl = Country("LKL");
  const CSubUnitDefinition& hq = *GetSubUnitDataBase()->GetNamedSubUnit(NAMED_HQ_BRIGADE);
  CTheatre* theatre = AddTheatre("LKL");
  // The province must lie in the theatre before the command runs, since the new headquarters finds
  // the theatre to take over through its province.
  theatre->AddProvince(State().GetProvince(m_Land[0]));
  const CID first(41, 90000);
  // The unit takes the id it is given and its regiment the one after it: 90000 and 90001. One
  // command therefore uses up two ids.
  const CID next(41, 90001);
  const CCreateNewHQCommand one(lkl.GetCountryTag(), m_Land[0], 0, first);
  const CCreateNewHQCommand two(lkl.GetCountryTag(), m_Land[1], 1, next);
  // Each of these differs from the valid command in a single argument, so each refusal has one
  // cause.
  EXPECT_FALSE(Valid(CCreateNewHQCommand(CCountryTag(), m_Land[0], 0, first))) << "no owner";
  EXPECT_FALSE(Valid(CCreateNewHQCommand(lkl.GetCountryTag(), 0, 0, first))) << "no province";
  EXPECT_FALSE(Valid(CCreateNewHQCommand(lkl.GetCountryTag(), m_Land[0], 3, first))) << "a navy's level";
  EXPECT_FALSE(Valid(CCreateNewHQCommand(lkl.GetCountryTag(), m_Land[0], 0, CID()))) << "no id";
  EXPECT_FALSE(Valid(one, 7)) << "by a machine that does not play LKL";
  ASSERT_TRUE(Valid(one));
  // Both are valid before either runs, which shows that the later refusal of the second comes from
  // the first having taken its id.
  ASSERT_TRUE(Valid(two));

  Run(one);
  // The cast gives null both when nothing bears the id and when the bearer is not a unit.
  auto* unit = dynamic_cast<CUnit*>(IdRegistry::Find(first));
  ASSERT_NE(unit, nullptr);
  // Level 0 makes a theatre headquarters.
  EXPECT_EQ(unit->GetUnitKind(), CUnit::KIND_THEATRE);
  EXPECT_EQ(unit->GetLocation(), State().GetProvince(m_Land[0]));
  EXPECT_TRUE(lkl.GetUnits().Contains(unit));
  ASSERT_EQ(unit->GetSubUnits().size(), 1u);
  const CSubUnit& regiment = *unit->GetSubUnits().front();
  EXPECT_EQ(regiment.GetId(), next);
  EXPECT_EQ(regiment.GetDefinition().GetKey(), hq.GetKey());
  // Integer division of the raw thousandths, which drops the remainder: 3001 gives 600. Computing
  // the fifth with rounding would miss the expected value by a thousandth in some cases.
  const auto fifth = [](CFixedPoint value) { return static_cast<int64_t>(value.GetRaw()) / 5; };
  EXPECT_EQ(regiment.GetManpowerStrength().GetRaw(), fifth(hq.GetMaxManpowerStrength()));
  EXPECT_EQ(regiment.GetEquipmentStrength().GetRaw(), fifth(hq.GetMaxEquipmentStrength()));
  // The experience is a fifth of the country's own starting value, taken from its modifiers and
  // not from the regiment's definition.
  EXPECT_EQ(regiment.GetExperience().GetRaw(),
            fifth(lkl.GetGlobalModifier().GetValueFlexible(MODIFIER_UNIT_START_EXPERIENCE)));
  // The theatre now points to its headquarters by id.
  EXPECT_EQ(theatre->GetUnitId(), first);

  // The second's id is the first one's regiment: nothing of it is built.
  const int32_t units = lkl.GetUnits().GetSize();
  EXPECT_FALSE(Valid(two));
  // Run is used on a refused command on purpose: neither the number of units nor the bearer of the
  // id may change.
  Run(two);
  EXPECT_EQ(lkl.GetUnits().GetSize(), units);
  EXPECT_EQ(IdRegistry::Find(next), &regiment);
}

TEST_F(HQCommandsTest, AnArmyTakesItsAITargetAndStagingProvince)
{
  CUnit* army = Make(CUnit::KIND_ARMY, {"hq_brigade"});
  CUnit* fleet = Make(CUnit::KIND_NAVY, {"destroyer"});
  // Province ids run from 0, so the count itself is the first number beyond the map.
  EXPECT_FALSE(Valid(CSetAIParamCommand(army, State().GetProvinceCount(), 0))) << "a target beyond the map";
  Run(CSetAIParamCommand(army, m_Land[1], m_Land[0]), 7);
  // Sent from machine 7, the command has no effect, and the target stays at 0, its value before
  // any order.
  EXPECT_EQ(army->AsArmy()->GetTargetProvince(), 0);
  Run(CSetAIParamCommand(army, m_Land[1], m_Land[0]));
  EXPECT_EQ(army->AsArmy()->GetTargetProvince(), m_Land[1]);
  EXPECT_EQ(army->AsArmy()->GetStagingProvince(), m_Land[0]);
  // A fleet is accepted as well: the command is valid for it and has to run through without an
  // army to set the provinces on.
  Run(CSetAIParamCommand(fleet, m_Land[1], m_Land[0]));
  EXPECT_TRUE(Valid(CSetAIParamCommand(fleet, m_Land[1], m_Land[0])));
}

TEST_F(HQCommandsTest, AnExpeditionIsLentWithItsBranchAndComesHomeWhenSentBackToItsLender)
{
  const CCountryTag lkl = CCountryTag::Find("LKL");
  const CCountryTag wma = CCountryTag::Find("WMA");
  const CCountryTag egt = CCountryTag::Find("EGT");
  CUnit* army = Make(CUnit::KIND_ARMY, {"hq_brigade"});
  CUnit* first = Make(CUnit::KIND_DIVISION, {"infantry_brigade"});
  CUnit* second = Make(CUnit::KIND_DIVISION, {"infantry_brigade"});
  // Both divisions hang below the army, so that sending the army alone can show whether its branch
  // goes along.
  first->SetParent(army);
  second->SetParent(army);
  // The holder is compared with the receiver: a loan to the country that already has the unit is
  // refused.
  EXPECT_FALSE(Valid(CSendExpeditionCommand(army, lkl))) << "to its own holder";
  EXPECT_FALSE(Valid(CSendExpeditionCommand(army, CCountryTag()))) << "to no country";

  Run(CSendExpeditionCommand(army, wma));
  for (const CUnit* unit : {army, first, second})
  {
    EXPECT_EQ(unit->GetOwner(), wma);
    EXPECT_EQ(unit->GetExpeditionaryOwner(), lkl);
    // The cast only serves the list's lookup, which wants a non-const pointer; the unit is not
    // changed. Membership is checked on both sides because a unit left in the old list would
    // belong to two countries.
    EXPECT_TRUE(Country("WMA").GetUnits().Contains(const_cast<CUnit*>(unit)));
    EXPECT_FALSE(Country("LKL").GetUnits().Contains(const_cast<CUnit*>(unit)));
  }
  // The divisions move with their army and stay attached to it, instead of arriving as loose
  // units.
  EXPECT_EQ(first->GetParent(), army);
  EXPECT_EQ(second->GetParent(), army);
  // The loan's date is set to the end date from the defines.
  EXPECT_EQ(army->GetExpeditionaryDate(), GetDefines()->GetEndDate());

  // WMA, played on machine 7, sends it on to EGT: the first lender stays.
  Run(CSendExpeditionCommand(army, egt), 7);
  EXPECT_EQ(army->GetOwner(), egt);
  // Owner and lender are kept apart: passing the unit on changes the owner to EGT but must leave
  // LKL as lender, or the way home would be lost.
  EXPECT_EQ(army->GetExpeditionaryOwner(), lkl);
  // EGT's machine (the host's, as a computer country's) sends it back to its lender: the loan ends.
  Run(CSendExpeditionCommand(army, lkl));
  for (const CUnit* unit : {army, first, second})
  {
    EXPECT_EQ(unit->GetOwner(), lkl);
    // Back with its lender, the unit is no longer marked as lent, and this holds for the divisions
    // too, although only the army was sent.
    EXPECT_FALSE(unit->IsExpeditionary());
  }
  EXPECT_EQ(first->GetParent(), army);
}

TEST_F(HQCommandsTest, ATheatreUpdateMovesEachProvinceFromItsTheatreIntoThisOne)
{
  CTheatre* from = AddTheatre("LKL");
  CTheatre* to = AddTheatre("LKL");
  CProvince* a = State().GetProvince(m_Land[0]);
  CProvince* b = State().GetProvince(m_Land[1]);
  // The two provinces start in different theatres, so one update covers both a move between
  // theatres and a province that is already in place.
  from->AddProvince(a);
  to->AddProvince(b);
  EXPECT_FALSE(Valid(CUpdateTheatreCommand(to->GetId(), {}))) << "an empty area";
  EXPECT_FALSE(Valid(CUpdateTheatreCommand(to->GetId(), {m_Land[0]}), 7)) << "by a machine that does not play LKL";
  Run(CUpdateTheatreCommand(to->GetId(), {m_Land[0], m_Land[1]}));
  // The move has to change both sides: the old theatre's list and the theatre id kept by the
  // province.
  EXPECT_FALSE(from->GetProvinces().Contains(a));
  EXPECT_EQ(a->GetTheatreId(), to->GetId());
  EXPECT_EQ(b->GetTheatreId(), to->GetId());
  // b was in the theatre already: it left and came back once, at the end.
  ASSERT_EQ(to->GetProvinces().GetSize(), 2);
  // The list goes from b to b, a and then, as b leaves and returns, to a, b. Had b been left where
  // it was, a would be the last.
  EXPECT_EQ(to->GetProvinces().GetTailData(), b);
}

TEST_F(HQCommandsTest, TheStrategicReserveCapsOrganisationGoingInAndChangesNoneComingOut)
{
  // Two regiments, one above the limit and one below, show that the cap works on each regiment and
  // not on the unit as a whole.
  CUnit* air = Make(CUnit::KIND_AIR, {"fighter", "fighter"});
  CUnit* division = Make(CUnit::KIND_DIVISION, {"infantry_brigade"});
  const CFixedPoint airLimit = GetDefine(DEFINE_MILITARY_MOTHBALL_AIR_ORG);
  const CFixedPoint navyLimit = GetDefine(DEFINE_MILITARY_MOTHBALL_NAVY_ORG);
  CSubUnit& high = *air->GetSubUnits().front();
  CSubUnit& low = *air->GetSubUnits().back();
  high.SetOrganisation(airLimit + CFixedPoint(1));
  const CFixedPoint below = CFixedPoint::FromRaw(airLimit.GetRaw() / 2);
  low.SetOrganisation(below);
  // The division is set above the navy's limit, which is the one applied to a land unit at the end
  // of this test.
  division->GetSubUnits().front()->SetOrganisation(navyLimit + CFixedPoint(2));

  // Each pass goes in and out once, so the unit ends outside. The command must leave the random
  // mode flag as it found it, whichever way it was set. The first entry already cuts the high
  // regiment to the limit.
  for (const bool mode : {false, true})
  {
    SetRandomModeFlag(mode);
    Run(CStrategicReserveCommand(air));
    EXPECT_EQ(GetRandomModeFlag(), mode);
    Run(CStrategicReserveCommand(air));
  }
  // In, out, in, out: in again now, with a high organisation.
  high.SetOrganisation(airLimit + CFixedPoint(1));
  // Machine 7 does not play LKL, so the reserve state does not toggle; the next run from this
  // machine is the one that goes in.
  Run(CStrategicReserveCommand(air), 7);
  EXPECT_FALSE(air->IsInStrategicReserve());
  Run(CStrategicReserveCommand(air));
  EXPECT_TRUE(air->IsInStrategicReserve());
  EXPECT_EQ(high.GetOrganisation(), airLimit);
  // The limit is a ceiling only: a regiment at half of it is not raised.
  EXPECT_EQ(low.GetOrganisation(), below);
  // Lifted above the limit while in reserve, so that a cap applied on the way out would show.
  high.SetOrganisation(airLimit + CFixedPoint(1));
  Run(CStrategicReserveCommand(air));
  EXPECT_FALSE(air->IsInStrategicReserve());
  EXPECT_EQ(high.GetOrganisation(), airLimit + CFixedPoint(1));

  Run(CStrategicReserveCommand(division));
  EXPECT_EQ(division->GetSubUnits().front()->GetOrganisation(), navyLimit);
}

TEST_F(HQCommandsTest, WithTheDebugLogTheReserveNamesTheUnitAndItsOwner)
{
  CUnit* air = Make(CUnit::KIND_AIR, {"fighter"});
  const ScopedLogSettings settings("debug_log = yes");
  // Records the debug category alone, so that messages of other kinds cannot disturb the
  // comparison with a list of exactly one text.
  RecordingLog log({LOG_VAK_DEBUG});
  Run(CStrategicReserveCommand(air));
  EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{"CStrategicReserveCommand::Execute Test unit owned by LKL"});
}

TEST_F(HQCommandsTest, TheReserveFlagAnArmysAIProvincesAndALenderSurviveASaveInTextAndBinary)
{
  CUnit* air = Make(CUnit::KIND_AIR, {"fighter"});
  CUnit* army = Make(CUnit::KIND_ARMY, {"hq_brigade"});
  CUnit* lent = Make(CUnit::KIND_DIVISION, {"infantry_brigade"});
  // The ids are copied before the first load, because the units are built anew by it and the old
  // pointers must not be used afterwards.
  const CID id = air->GetId();
  const CID armyId = army->GetId();
  const CID lentId = lent->GetId();
  Run(CStrategicReserveCommand(air));
  Run(CSetAIParamCommand(army, m_Land[1], m_Land[0]));
  Run(CSendExpeditionCommand(lent, CCountryTag::Find("WMA")));
  // Checks the state before saving, so that a later failure points to the save or load and not to
  // the commands.
  ASSERT_TRUE(air->IsInStrategicReserve());
  ASSERT_TRUE(lent->IsExpeditionary());
  // The second pass saves what the first one loaded, so the binary form is also tested on a game
  // that came from text.
  for (const bool binary : {false, true})
  {
    SCOPED_TRACE(binary ? "binary" : "text");
    const std::string saved = SaveBody(binary);
    ASSERT_TRUE(LoadBody(saved, binary));
    const auto* loaded = dynamic_cast<CUnit*>(IdRegistry::Find(id));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->IsInStrategicReserve());
    const auto* loadedArmy = dynamic_cast<CUnit*>(IdRegistry::Find(armyId));
    ASSERT_NE(loadedArmy, nullptr);
    ASSERT_NE(loadedArmy->AsArmy(), nullptr);
    EXPECT_EQ(loadedArmy->AsArmy()->GetTargetProvince(), m_Land[1]);
    EXPECT_EQ(loadedArmy->AsArmy()->GetStagingProvince(), m_Land[0]);
    const auto* loadedLent = dynamic_cast<CUnit*>(IdRegistry::Find(lentId));
    ASSERT_NE(loadedLent, nullptr);
    EXPECT_EQ(loadedLent->GetExpeditionaryOwner(), CCountryTag::Find("LKL"));
    EXPECT_EQ(loadedLent->GetOwner(), CCountryTag::Find("WMA"));
    // Saving the loaded game again must give the same body, which also catches members that none
    // of the checks above name.
    EXPECT_EQ(FirstDifference(saved, SaveBody(binary)), "");
  }
}
