// The explanation of a province's revolt risk on the sample world: which lines each cause adds, in their order,
// and the minimum's line that ends every text.
#include "province/revoltrisktooltip.h"

#include "country/country.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "source/state/headlessfixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Works on the capital of country 1. Its revolt risk and suppression are set to zero before each
// test, so the risk and suppression lines a test sees come from what it sets itself.
class RevoltRiskTooltipTest : public HeadlessTest
{
protected:
  void SetUp() override
  {
    HeadlessTest::SetUp();
    Start();
    m_Province = State().GetProvince(State().GetCountry(1)->GetCapitalId());
    ASSERT_NE(m_Province, nullptr);
    m_Province->SetRevoltRisk(CFixedPoint(), false);
    m_Province->SetRevoltRiskSuppression(CFixedPoint());
  }

  std::string Text() const { return GetRevoltRiskTooltip(*m_Province).GetCharPtr(); }
  // The search moves on by one character after each hit, so overlapping matches would count too.
  static int Count(const std::string& text, const std::string& part)
  {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
      ++count;
    return count;
  }

  CProvince* m_Province = nullptr;
};
} // namespace

TEST_F(RevoltRiskTooltipTest, EachCauseAddsItsLineAndTheMinimumEndsTheText)
{
  const std::string minimum =
      std::string(CModifierDefinition::FindByName("minimum_revolt_risk")->GetLocalisedName().GetCharPtr()) + ": ";
  const auto check = [&](const std::string& what)
  {
    const std::string text = Text();
    EXPECT_NE(text.front(), '\n') << what;
    EXPECT_NE(text.back(), '\n') << what;
    const size_t last = text.rfind('\n');
    // A backward search limited to position 0 can match only there, so 0 means the last line
    // begins with the minimum's name.
    EXPECT_EQ(text.substr(last == std::string::npos ? 0 : last + 1).rfind(minimum, 0), 0u) << what << ":\n" << text;
    // The last three characters are the percent sign, the colour byte and W. No newline follows
    // them, which the count for the guerrillas below relies on.
    EXPECT_EQ(text.substr(text.size() - 3), "%\xA7W") << what;
    EXPECT_EQ(text.find("\n\n"), std::string::npos) << what << ": the trims leave no empty line\n" << text;
    return text;
  };
  std::string text = check("a quiet province");
  EXPECT_EQ(Count(text, "PARTISAN_SUPPORT"), 0);

  m_Province->SetRevoltRisk(CFixedPoint(12), false);
  text = check("partisan support");
  EXPECT_EQ(Count(text, "\xA7R+12.00\xA7W\n"), 1) << text;

  // Raw values are thousandths: 150 is 0.150, shown as -0.15 because suppression lowers the risk.
  m_Province->SetRevoltRiskSuppression(CFixedPoint::FromRaw(150));
  text = check("suppression");
  EXPECT_EQ(Count(text, "\xA7G-0.15\xA7W\n"), 1) << text;

  m_Province->AddTimedModifier(CString("guerrillas_support"), 30);
  m_Province->AddTimedModifier(CString("guerrillas_support"), 30);
  text = check("guerrillas");
  // The partisan and suppression lines have no percent sign before the colour code and the
  // minimum's line has no newline, so neither adds to this count.
  EXPECT_EQ(Count(text, "%\xA7W\n"), 1) << "one line for two entries, before the minimum's\n" << text;
}

TEST_F(RevoltRiskTooltipTest, TheControllersValuesApplyAndTheOwnersWhileTheRebelsHoldIt)
{
  const CCountryTag owner = m_Province->GetOwner();
  // Addresses are compared, not values: the function must hand back the country's own modifier
  // object, even where two countries' modifiers are equal.
  EXPECT_EQ(GetControllerModifier(*m_Province), &owner.GetCountry()->GetGlobalModifier());
  const CCountryTag other = State().GetCountry(2)->GetCountryTag();
  m_Province->SetController(other);
  EXPECT_EQ(GetControllerModifier(*m_Province), &other.GetCountry()->GetGlobalModifier());
  m_Province->SetController(CCountryDataBase::GetInstance()->GetCountryByTag("REB"));
  EXPECT_EQ(GetControllerModifier(*m_Province), &owner.GetCountry()->GetGlobalModifier());
}
