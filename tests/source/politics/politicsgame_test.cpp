#include "commands/countrycommands.h"
#include "commands/politicscommands.h"
#include "country/country.h"
#include "events/eventscope.h"
#include "messages/messagehandler.h"
#include "politics/ideology.h"
#include "politics/minister.h"
#include "source/state/headlessfixture.h"
#include "support/politicsgroups.h"
#include "support/recordingeffect.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The sample world's law, idea and policy groups.
const CPoliticsGroup& Group(EPoliticsKind kind, const char* key)
{
  if (const CPoliticsGroup* group = FindPoliticsGroup(kind, CString(key)))
    return *group;
  ADD_FAILURE() << key;
  return *GetPoliticsGroups(kind).front();
}

// The sample world's government position of the key.
const CGovernmentPosition& Position(const char* key)
{
  if (const CGovernmentPosition* position = CGovernmentPositionDataBase::GetInstance()->GetGovernmentPosition(CString(key)))
    return *position;
  ADD_FAILURE() << key;
  return *CNullGovernmentPosition::GetInstance();
}

// The choices of WMA's groups, by key, and one of its party values.
std::string PoliticsOf(const CCountry& country)
{
  std::string text;
  for (const auto kind : {POLITICS_LAWS, POLITICS_IDEAS, POLITICS_POLICIES})
    for (const auto& group : GetPoliticsGroups(kind))
      text += group->GetKey().GetString() + "=" + country.GetPoliticsChoice(kind, group->GetIndex()).GetKey().GetString() + " ";
  const CIdeology* reds = CIdeologyDataBase::GetInstance()->GetIdeology(CString("social_democrat"));
  return text + "social_democrat=" + country.GetPopularity().GetValue(reds->GetIndex()).ToScriptText().GetString();
}

// The seats a country has filled, by position key and minister id.
std::string CabinetOf(const CCountry& country)
{
  std::string text;
  for (const auto& position : CGovernmentPositionDataBase::GetInstance()->GetGovernmentPositionList())
    if (position->GetIndex() > 0 && country.GetMinister(position->GetIndex()).IsReal())
      text += (text.empty() ? "" : " ") + position->GetKey().GetString() + "=" +
              std::to_string(country.GetMinister(position->GetIndex()).GetId().GetNumber());
  return text;
}
} // namespace

// A country's laws, idea, policy and party values changed from its history come back from a save in either
// form, and the loaded game saves the same bytes.
TEST_F(HeadlessTest, ChangedLawsIdeasPoliciesAndPartyValuesSaveLoadAndSaveTheSameBytes)
{
  CHeadlessGame& running = Start();
  const CCountryTag wma = CCountryTag::Find("WMA");
  CSession& session = running.GetSession();
  const CPoliticsGroup& press = Group(POLITICS_LAWS, "press_law");
  const CPoliticsGroup& army = Group(POLITICS_LAWS, "conscription_law");
  const CPoliticsGroup& culture = Group(POLITICS_IDEAS, "culture");
  const CPoliticsGroup& trade = Group(POLITICS_POLICIES, "trade_policy");
  session.PostCommand(std::make_unique<CChangeLawCommand>(wma, press.FindChoice(CString("state_press")), &press));
  session.PostCommand(std::make_unique<CChangeLawCommand>(wma, army.FindChoice(CString("two_year_draft")), &army));
  session.PostCommand(std::make_unique<CChangeNIdeaCommand>(wma, culture.FindChoice(CString("western_culture")), &culture));
  session.PostCommand(std::make_unique<CChangePolicyCommand>(wma, trade.FindChoice(CString("protectionism")), &trade));
  ASSERT_TRUE(running.AdvanceHours(1));
  CCountry& country = *wma.GetCountry();
  // A share moved from one party to another: the values keep their sum, as every day's values do.
  CIdeologyData& popularity = country.GetPopularity();
  const int32_t from = CIdeologyDataBase::GetInstance()->GetIdeology(CString("social_democrat"))->GetIndex();
  const int32_t to = CIdeologyDataBase::GetInstance()->GetIdeology(CString("social_conservative"))->GetIndex();
  const CFixedPoint moved = CFixedPoint::FromRaw(2875);
  popularity.SetValue(to, popularity.GetValue(to) + moved);
  popularity.SetValue(from, popularity.GetValue(from) - moved);
  const std::string changed = PoliticsOf(country);
  EXPECT_EQ(changed, "noLawgroup=noLaw conscription_law=two_year_draft press_law=state_press noNIdeagroup=noNIdea "
                     "culture=western_culture isolationism=noNIdea noPolicygroup=noPolicy trade_policy=protectionism "
                     "social_democrat=42.125");

  const std::string text = SaveBody(false);
  const std::string binary = SaveBody(true);
  for (const bool fromBinary : {false, true})
  {
    Start();
    ASSERT_TRUE(LoadBody(fromBinary ? binary : text, fromBinary)) << fromBinary;
    EXPECT_EQ(PoliticsOf(*CCountryTag::Find("WMA").GetCountry()), changed) << fromBinary;
    EXPECT_EQ(FirstDifference(text, SaveBody(false)), "") << fromBinary;
    EXPECT_TRUE(SaveBody(true) == binary) << fromBinary;
  }
}

// WMA takes the file's democracy (elections every 48 months) with its last election 48 months before the third
// day: it votes on that day and no earlier. The vote gives each law group the first other law the new ruling
// party may hold and its condition allows; there is none: the draft is the autocrats' and the state press a
// country's at war, so WMA keeps its volunteers and free press. The date and the government come back from a
// save.
TEST_F(HeadlessTest, TheFilesDemocracyVotesWhenItsTermIsOverAndTheVoteTakesTheLawsItsPartyMayHold)
{
  CHeadlessGame& running = Start();
  CGameState& state = running.GetGameState();
  CCountry& country = *CCountryTag::Find("WMA").GetCountry();
  const CGovernment* democracy = CGovernmentDatabase::GetInstance()->GetGovernment(CString("democracy"));
  ASSERT_NE(democracy, nullptr);
  ASSERT_TRUE(democracy->AllowsElections());
  ASSERT_EQ(democracy->GetTermDuration(), 48);
  country.SetGovernment(*democracy);
  const CPoliticsGroup& army = Group(POLITICS_LAWS, "conscription_law");
  const CPoliticsGroup& press = Group(POLITICS_LAWS, "press_law");
  country.SetPoliticsChoice(POLITICS_LAWS, army.GetIndex(), *army.FindChoice(CString("volunteer_army")));
  country.SetPoliticsChoice(POLITICS_LAWS, press.GetIndex(), *press.FindChoice(CString("free_press")));
  CTorDate due = state.GetCurrentDate();
  due.AddDays(2);
  CTorDate last = due;
  last.AddMonths(-48);
  country.SetLastElection(last);
  ASSERT_TRUE(running.AdvanceDays(1));
  EXPECT_EQ(country.GetLastElection(), last) << "no vote before the term is over";
  ASSERT_TRUE(running.AdvanceDays(2));
  EXPECT_NE(country.GetLastElection(), last);
  EXPECT_LE(country.GetLastElection(), state.GetCurrentDate());
  EXPECT_TRUE(democracy->AllowsIdeology(&country.GetRulingIdeology())) << country.GetRulingIdeology().GetKey();
  const std::string voted = PoliticsOf(country);
  EXPECT_NE(voted.find("conscription_law=volunteer_army press_law=free_press"), std::string::npos) << voted;

  const CTorDate held = country.GetLastElection();
  const std::string text = SaveBody(false);
  Start();
  ASSERT_TRUE(LoadBody(text, false));
  const CCountry& loaded = *CCountryTag::Find("WMA").GetCountry();
  EXPECT_EQ(loaded.GetLastElection(), held);
  EXPECT_EQ(loaded.GetGovernment().GetKey(), CString("democracy"));
  EXPECT_EQ(PoliticsOf(loaded), voted);
}

namespace
{
// WMA's country file defines Tom Reed (102: head of government or foreign minister) and Ada Marsh (103: head of
// government), both of its ruling party, who become its possible ministers on the second day; Reed is appointed
// to both of his seats by command.
void AppointReed(CHeadlessGame& running)
{
  const CCountryTag wma = CCountryTag::Find("WMA");
  ASSERT_TRUE(running.AdvanceDays(1));
  CMinister* reed = CMinister::Find(102);
  ASSERT_NE(reed, nullptr);
  ASSERT_TRUE(wma.GetCountry()->GetPossibleMinisters().Contains(reed));
  for (const char* position : {"head_of_government", "foreign_minister"})
    running.GetSession().PostCommand(
        std::make_unique<CChangeMinisterCommand>(wma, reed, &Position(position)));
  ASSERT_TRUE(running.AdvanceHours(1));
  ASSERT_EQ(CabinetOf(*wma.GetCountry()), "head_of_government=102 foreign_minister=102");
}
} // namespace

// The cabinet and the possible ministers come back from a save in either form, and the loaded game saves the same
// bytes.
TEST_F(HeadlessTest, TheFilesMinistersArriveOnTheirDayAndAnAppointedCabinetSurvivesASave)
{
  CHeadlessGame& running = Start();
  EXPECT_TRUE(CCountryTag::Find("WMA").GetCountry()->GetPossibleMinisters().IsEmpty()) << "not before their day";
  ASSERT_NO_FATAL_FAILURE(AppointReed(running));
  const std::string text = SaveBody(false);
  const std::string binary = SaveBody(true);
  for (const bool fromBinary : {false, true})
  {
    Start();
    ASSERT_TRUE(LoadBody(fromBinary ? binary : text, fromBinary)) << fromBinary;
    const CCountry& loaded = *CCountryTag::Find("WMA").GetCountry();
    EXPECT_EQ(CabinetOf(loaded), "head_of_government=102 foreign_minister=102") << fromBinary;
    EXPECT_EQ(loaded.GetPossibleMinisters().GetSize(), 2) << fromBinary;
    EXPECT_EQ(FirstDifference(text, SaveBody(false)), "") << fromBinary;
    EXPECT_TRUE(SaveBody(true) == binary) << fromBinary;
  }
}

// Under the file's democracy (every seat), the effect removes Reed: he leaves both seats and the possible
// ministers; the country refills the head of government with Marsh, the first of its ruling party left who may
// take it, and leaves the foreign minister's seat empty; WMA's player alone is told, by name.
TEST_F(HeadlessTest, AMinisterTheEffectRemovesLeavesEverySeatTheCountryRefillsItsHeadAndItsPlayerIsTold)
{
  CHeadlessGame& running = Start();
  CGameState& state = running.GetGameState();
  const CCountryTag wma = CCountryTag::Find("WMA");
  CCountry& country = *wma.GetCountry();
  const CGovernment* democracy = CGovernmentDatabase::GetInstance()->GetGovernment(CString("democracy"));
  ASSERT_NE(democracy, nullptr);
  country.SetGovernment(*democracy);
  country.SetLastElection(state.GetCurrentDate());
  ASSERT_NO_FATAL_FAILURE(AppointReed(running));
  state.SetController(wma, 1);
  ASSERT_EQ(state.GetLocalCountry(), wma);
  CMessageHandler::Get().ClearHandledMessages();
  CEventScope scope;
  scope.country = wma;
  ReadEffectBlock("remove_minister = 102")->Execute(scope, 0);

  EXPECT_EQ(CabinetOf(country), "head_of_government=103");
  EXPECT_FALSE(country.GetPossibleMinisters().Contains(CMinister::Find(102)));
  std::vector<std::string> told;
  for (const CMessage& message : CMessageHandler::Get().GetHandledMessages())
    if (message.GetType() != nullptr && message.GetType()->GetName() == "MINISTER_DEATH")
      for (const auto& variable : message.GetTextVariables())
        if (variable.key == CString("NAME"))
          told.push_back(variable.value.GetString());
  EXPECT_EQ(told, std::vector<std::string>{"Tom Reed"});
}
