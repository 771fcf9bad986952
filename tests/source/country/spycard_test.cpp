#include "espionage/spycard.h"

#include "core/random.h"
#include "country/country.h"
#include "espionage/spycarddatabase.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/scopedtexts.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
// AAA's spy names are "spies_male_1" to "spies_male_3"; "spies_female_1" and "spies_female_3" leave a gap.
const char* const NAMES = "spies_male_1;Otto/Falcon;\n"
                          "spies_male_2;Karl/Hawk;\n"
                          "spies_male_3;Jan/Kite;\n"
                          "spies_female_1;Eva/Wren;\n"
                          "spies_female_3;Mia/Lark;\n"
                          "SPY_SKILL_CODENAME_4;Seasoned;\n";

class SpyCardTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    MakeCountryTable({"AAA"});
    Owner().SetSpyNameFile(CString("spies"));
    CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText("1940.7.20.6"));
    CSpyCardDatabase::AccessInstance().Load(
        *MakeReader("spy_card = { id = 1 gender = male skillmin = 2 skillmax = 5 }\n"
                    "spy_card = { id = 2 gender = female skillmin = 0 skillmax = 3 image = \"agent_51\" }\n"
                    "spy_card = { id = 3 gender = male superspy = yes name = \"Ada/Owl\" image = \"plain\" }\n"
                    "spy_card = { id = 4 gender = male skillmin = 6 skillmax = 6 }\n"));
  }
  void TearDown() override
  {
    CSpyCardDatabase::DestroyInstance();
    ResetEveryCountryAndDestroyGameState();
    CCountryDataBase::DestroyInstance();
  }

  static CCountry& Owner() { return *CCountryDataBase::GetInstance()->GetCountry(1); }
  // A new card of the definition, randomised for AAA and added; the draws it took.
  static int32_t Make(int32_t definition)
  {
    const int32_t before = GetRandomCount();
    auto card = std::make_unique<CSpyCard>(definition);
    card->Randomise(Owner().GetCountryTag());
    Owner().AddSpyCard(std::move(card));
    return GetRandomCount() - before;
  }
  static const CSpyCard& Last() { return *Owner().GetSpyCards().back(); }
};
} // namespace

TEST_F(SpyCardTest, ANewCardTakesANameNumberNoOtherCardOfItsOwnerHoldsAndItsSkillFromTheRange)
{
  ScopedTexts texts(NAMES);
  // The women's names 1 and 3 with 2 missing: the search ends at 2, so 3 is never given. Name, skill, the
  // picture's age, month and day.
  EXPECT_EQ(Make(2), 5);
  EXPECT_EQ(Last().GetNameIndex(), 1);
  EXPECT_EQ(Last().GetName(), CString("Eva"));
  EXPECT_EQ(Last().GetCodeName(), CString("Wren"));
  EXPECT_EQ(Make(2), 4) << "no free name, no name draw";
  EXPECT_EQ(Last().GetNameText(), CString("No Name/No Code"));
  EXPECT_EQ(Last().GetNameIndex(), 0);

  // The men's list: 1 is held (by Eva), so 2 and 3 are given, then none.
  std::vector<int32_t> indices;
  for (int32_t n = 0; n < 2; ++n)
  {
    EXPECT_EQ(Make(1), 5);
    indices.push_back(Last().GetNameIndex());
    EXPECT_GE(Last().GetSkill(), 2);
    EXPECT_LT(Last().GetSkill(), 5);
  }
  std::sort(indices.begin(), indices.end());
  EXPECT_EQ(indices, (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(Make(1), 4);
  EXPECT_EQ(Last().GetNameText(), CString("No Name/No Code"));
}

TEST_F(SpyCardTest, ASuperSpyKeepsItsOwnNameAndAPictureNumberSetsTheAge)
{
  ScopedTexts texts(NAMES);
  // No name draw; the image without '_' ages nothing: skill, month and day.
  EXPECT_EQ(Make(3), 3);
  EXPECT_EQ(Last().GetNameText(), CString("Ada/Owl"));
  EXPECT_EQ(Last().GetNameIndex(), 0);
  EXPECT_EQ(Last().GetPicture(), CString("plain.dds"));
  EXPECT_EQ(Last().GetBirthDate().GetYear(), 1940);

  // "agent_51": 50 to 53 years before the current year.
  for (int32_t n = 0; n < 8; ++n)
  {
    auto card = std::make_unique<CSpyCard>(2);
    card->Randomise(Owner().GetCountryTag());
    EXPECT_EQ(card->GetPicture(), CString("agent_51.dds"));
    const int32_t year = card->GetBirthDate().GetYear();
    EXPECT_GE(year, 1940 - 53);
    EXPECT_LE(year, 1940 - 50);
    // The month is never the first, the day never the first nor beyond the 28th.
    EXPECT_GE(card->GetBirthDate().GetMonthOfYear(), 1);
    EXPECT_LE(card->GetBirthDate().GetMonthOfYear(), 11);
    EXPECT_GE(card->GetBirthDate().GetDayOfMonth(), 1);
    EXPECT_LE(card->GetBirthDate().GetDayOfMonth(), 27);
    EXPECT_EQ(card->GetBirthDate().GetHour(), 6) << "the hour stays";
  }
}

TEST_F(SpyCardTest, WithoutAPictureTheSpyIsTwentyToSixtyNineAndARangeWithoutWidthGivesItsMinimum)
{
  for (int32_t n = 0; n < 10; ++n)
  {
    // Skill, age, month and day: the empty range still draws, so what follows stays in step.
    EXPECT_EQ(Make(4), 4);
    EXPECT_EQ(Last().GetSkill(), 6);
    EXPECT_TRUE(Last().GetPicture().IsEmpty());
    const int32_t age = 1940 - Last().GetBirthDate().GetYear();
    EXPECT_GE(age, 20);
    EXPECT_LE(age, 69);
  }
}

TEST_F(SpyCardTest, TheNamesPartsAndTheSkillNameComeFromTheText)
{
  ScopedTexts texts(NAMES);
  CSpyCard card(1);
  struct SCase
  {
    const char* text;
    const char* name;
    const char* code;
  } cases[] = {
      {"Otto/Falcon", "Otto", "Falcon"},
      {"Otto", "Otto", ""},
      {"Otto/Falcon/Extra", "Otto", "Falcon"},
      {"/Falcon", "", "Falcon"},
  };
  for (const SCase& c : cases)
  {
    card.SetName(CString(c.text));
    EXPECT_EQ(card.GetName(), CString(c.name)) << c.text;
    EXPECT_EQ(card.GetCodeName(), CString(c.code)) << c.text;
  }
  card.SetSkill(4);
  EXPECT_EQ(card.GetSkillName(), CString("Seasoned"));
}
