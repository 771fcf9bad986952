#include "country/country.h"

#include "ai/aistrategy.h"
#include "core/listvalues.h"
#include "economy/construction.h"
#include "economy/convoy.h"
#include "map/areas.h"
#include "map/theatre.h"
#include "source/combat/combatworld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
// The battle world's AAA holding provinces 1 and 2 (both its cores) with a division, a building item, a convoy
// and a theatre; CCC holding province 5 with a division. The table swaps the two, then each takes the other's
// tag, as the tag swap does.
class ChangeTagTest : public CombatWorldTest
{
protected:
  void SetUp() override
  {
    CombatWorldTest::SetUp();
    for (const int32_t id : {1, 2})
      Own(id, "AAA");
    Own(5, "CCC");
    m_First = &Country("AAA");
    m_Second = &Country("CCC");
    m_FirstUnit = Division(1, *m_First);
    m_SecondUnit = Division(5, *m_Second);
    auto* item = new CBuildingConstruction();
    item->SetBuilding(CBuildingDataBase::GetInstance()->GetBuilding(CString("industry")));
    m_First->AddConstruction(item);
    m_Item = item;
    // A division ordered as the unit command orders it: the country its own builder, the brigade of its designs.
    auto* division = new CMilitaryConstruction();
    division->SetCountry(Tag("AAA"));
    division->SetBuilder(Tag("AAA"));
    CBrigadeConstructionDefinition brigade(Tag("AAA"), CCountryTag());
    brigade.SetType(GetSubUnitDataBase()->GetSubUnit("infantry_brigade"));
    division->AddBrigade(brigade);
    m_First->AddConstruction(division);
    m_Division = division;
    m_Convoy = &m_First->AddConvoy();
    m_First->GetAIStrategy().GetTheatres().Append(new CTheatre(Tag("AAA")));
  }
  // The tag change builds the owner and supplier areas, which the battle world does not take down.
  void TearDown() override
  {
    COwnerArea::ClearAllAreas();
    CombatWorldTest::TearDown();
  }

  void Own(int32_t id, const char* tag)
  {
    Province(id)->SetOwner(Tag(tag));
    Province(id)->SetController(Tag(tag));
    Province(id)->AddCore(Tag(tag), false);
  }
  CUnit* Division(int32_t at, CCountry& country)
  {
    auto unit = std::make_unique<CUnit>(CUnit::KIND_DIVISION, country.GetCountryTag());
    unit->RegisterId(NewUnitId());
    std::unique_ptr<CSubUnit> sub = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit("infantry_brigade"));
    sub->RegisterId(NewUnitId());
    unit->AddSubUnit(std::move(sub));
    unit->MoveTo(Province(at));
    country.AddUnit(unit.get());
    return unit.release();
  }
  static bool Is(const CCountryTag& tag, const char* letters, int32_t index)
  {
    return std::strcmp(tag.GetTag(), letters) == 0 && tag.GetIndex() == index;
  }

  CCountry* m_First = nullptr;
  CCountry* m_Second = nullptr;
  CUnit* m_FirstUnit = nullptr;
  CUnit* m_SecondUnit = nullptr;
  CConstruction* m_Item = nullptr;
  CMilitaryConstruction* m_Division = nullptr;
  CConvoy* m_Convoy = nullptr;
};

TEST_F(ChangeTagTest, SwappedCountriesTakeEachOthersTagWithEverythingTheyHold)
{
  const CCountryTag aaa = Tag("AAA");
  const CCountryTag ccc = Tag("CCC");
  CCountryDataBase::GetInstance()->SwapCountries(aaa.GetIndex(), ccc.GetIndex());
  m_First->ChangeTag(ccc);
  m_Second->ChangeTag(aaa);

  EXPECT_TRUE(Is(m_First->GetCountryTag(), "CCC", ccc.GetIndex()));
  EXPECT_TRUE(Is(m_Second->GetCountryTag(), "AAA", aaa.GetIndex()));
  EXPECT_EQ(Tag("CCC").GetCountry(), m_First);
  struct SHolding
  {
    CCountry* country;
    const char* letters;
    int32_t index;
    CUnit* unit;
    std::vector<int32_t> provinces;
  };
  for (const SHolding& h : {SHolding{m_First, "CCC", ccc.GetIndex(), m_FirstUnit, {1, 2}},
                            SHolding{m_Second, "AAA", aaa.GetIndex(), m_SecondUnit, {5}}})
  {
    EXPECT_TRUE(Is(h.unit->GetOwner(), h.letters, h.index)) << h.letters;
    EXPECT_EQ(h.unit->GetSubUnits().front()->GetCountry(), h.country) << h.letters;
    EXPECT_TRUE(h.unit->GetLocation()->GetUnits().Contains(h.unit)) << h.letters;
    EXPECT_EQ(ListValues(h.country->GetOwnedProvinces()), h.provinces) << h.letters;
    EXPECT_EQ(ListValues(h.country->GetControlledProvinces()), h.provinces) << h.letters;
    for (const int32_t id : h.provinces)
    {
      EXPECT_TRUE(Is(Province(id)->GetOwner(), h.letters, h.index)) << id;
      EXPECT_TRUE(Is(Province(id)->GetController(), h.letters, h.index)) << id;
      EXPECT_TRUE(Province(id)->HasCore(h.country->GetCountryTag())) << id;
      EXPECT_TRUE(h.country->GetCoreProvinces().Contains(id)) << id;
    }
  }
  EXPECT_TRUE(Is(m_Item->GetCountry(), "CCC", ccc.GetIndex()));
  EXPECT_FALSE(m_Item->GetBuilder().IsValid()) << "no builder stays none";
  // Left at the old tag, the division would be a licence of the other country, built to its designs.
  EXPECT_TRUE(Is(m_Division->GetCountry(), "CCC", ccc.GetIndex()));
  EXPECT_TRUE(Is(m_Division->GetBuilder(), "CCC", ccc.GetIndex()));
  const CBrigadeConstructionDefinition& brigade = *m_Division->GetBrigades().front();
  EXPECT_TRUE(Is(brigade.GetCountry(), "CCC", ccc.GetIndex()));
  EXPECT_EQ(brigade.GetDesigns(), m_First->GetUnitTypeModels(brigade.GetType()->GetIndex()));
  EXPECT_TRUE(Is(m_Convoy->GetOwner(), "CCC", ccc.GetIndex()));
  EXPECT_TRUE(Is(m_First->GetAIStrategy().GetTheatres().GetHeadData()->GetCountry(), "CCC", ccc.GetIndex()));
}
} // namespace
