#include "commands/countrycommands.h"
#include "country/country.h"
#include "politics/ideology.h"
#include "politics/politicsdatabase.h"
#include "source/state/headlessfixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// The sample world's law, idea and policy groups, as the files put them into the politics index.
const CPoliticsGroup& Group(CPoliticsDataBase::EGroupKind kind, const char* key)
{
  for (const auto& group : CPoliticsDataBase::GetInstance()->GetGroups(kind))
    if (group->GetKey() == CString(key))
      return *group;
  ADD_FAILURE() << key;
  return *CPoliticsDataBase::GetInstance()->GetGroups(kind).front();
}

// The choices of WMA's groups, by key, and one of its party values.
std::string PoliticsOf(const CCountry& country)
{
  std::string text;
  for (const auto kind : {CPoliticsDataBase::LAW_GROUPS, CPoliticsDataBase::IDEA_GROUPS, CPoliticsDataBase::POLICY_GROUPS})
    for (const auto& group : CPoliticsDataBase::GetInstance()->GetGroups(kind))
      text += group->GetKey().GetString() + "=" + country.GetPoliticsChoice(kind, group->GetIndex()).GetKey().GetString() + " ";
  const CIdeology* reds = CIdeologyDataBase::GetInstance()->GetIdeology(CString("social_democrat"));
  return text + "social_democrat=" + country.GetPopularity().GetValue(reds->GetIndex()).ToScriptText().GetString();
}
} // namespace

// A country's laws, idea, policy and party values changed from its history come back from a save in either
// form, and the loaded game saves the same bytes.
TEST_F(HeadlessTest, ChangedLawsIdeasPoliciesAndPartyValuesSaveLoadAndSaveTheSameBytes)
{
  CHeadlessGame& running = Start();
  const CCountryTag wma = CCountryTag::Find("WMA");
  CSession& session = running.GetSession();
  const CPoliticsGroup& press = Group(CPoliticsDataBase::LAW_GROUPS, "press_law");
  const CPoliticsGroup& army = Group(CPoliticsDataBase::LAW_GROUPS, "conscription_law");
  const CPoliticsGroup& culture = Group(CPoliticsDataBase::IDEA_GROUPS, "culture");
  const CPoliticsGroup& trade = Group(CPoliticsDataBase::POLICY_GROUPS, "trade_policy");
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
  EXPECT_EQ(changed, "noLawgroup= conscription_law=two_year_draft press_law=state_press noNIdeagroup= "
                     "culture=western_culture isolationism= noPolicygroup= trade_policy=protectionism "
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
