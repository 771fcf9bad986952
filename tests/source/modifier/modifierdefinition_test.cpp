/*
 * These tests pin down the shared list of modifier definitions: the slot, keyword, name key and
 * display flags of the fixed keys, and how the list grows at run time. Definitions are reached by
 * slot, keyword or name, and the tests compare pointers to show that each route ends at the same
 * object. Later tests carry a newly registered key into modifier sets, then check display names
 * and the constants meant for Lua. Slot numbers and counts are written out as literals, so
 * inserting, removing or reordering a fixed key breaks several tests at once.
 */
#include "modifier/modifierdefinition.h"

#include "modifier/modifier.h"
#include "modifiertest_local.h"
#include "script/keywords.h"

#include <map>
#include <set>
#include <string>

namespace
{
// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class ModifierDefinitionTest : public ModifierTestBase
{
};

// Turns the slot's keyword token back into text, so a mismatch prints readable names instead of
// token numbers.
std::string Keyword(int32_t slot) { return GetTokenName(CModifierDefinition::Get(slot)->GetKeyword()).GetString(); }
} // namespace

TEST_F(ModifierDefinitionTest, FixedKeysInSlotOrder)
{
  // The list is already full on entry, so CreateAll must leave the count at 105 and not append the
  // fixed keys again.
  ASSERT_EQ(CModifierDefinition::GetCount(), 105);
  CModifierDefinition::CreateAll();
  EXPECT_EQ(CModifierDefinition::GetCount(), 105);

  struct Case
  {
    int32_t slot;
    const char* keyword;
    const char* nameKey;
  };
  // Name keys cannot be derived from keywords and need not be unique: slots 4 and 5 share
  // MANPOWER, while slot 6, local_manpower_modifier, uses LOCAL_MANPOWER.
  const Case cases[] = {
      {0, "minimum_revolt_risk", "MINIMUM_REVOLT_RISK"},
      {2, "local_revolt_risk_percentage", "LOCAL_REVOLT_RISK_PERCENTAGE"},
      {4, "local_manpower", "MANPOWER"},
      {5, "global_manpower", "MANPOWER"},
      {6, "local_manpower_modifier", "LOCAL_MANPOWER"},
      {7, "global_manpower_modifier", "GLOBAL_MANPOWER"},
      {12, "coastal_fort_level", "COASTAL_FORT_LEVEL"},
      {13, "infrastructure", "MODIFIER_INFRASTRUCTURE"},
      {16, "ic", "MODIFIER_IC"},
      {32, "suseptibility", "MODIFIER_SUSEPTIBILITY"},
      {39, "national_unity", "MODIFIER_NATIONAL_UNITY"},
      {70, "local_anti_air", "MODIFIER_LOCAL_AA"},
      {74, "partisan_efficiency", "MODIFIER_PARTISAN_EFFICENCY"},
      {79, "neutrality", "MODIFIER_NEUTRALITY"},
      {91, "sdi_missile_defense", "MODIFIER_SDI_DEFENSE"},
      {94, "services_tax", "MODIFIER_SERIVCES_TAX"},
      {100, "diplomatic_point", "MODIFIER_DIPLO_POINT"},
      {104, "military_deception_modifier", "MODIFIER_MILITARY_DECEPTION"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.slot);
    const CModifierDefinition* key = CModifierDefinition::Get(c.slot);
    EXPECT_EQ(key->GetIndex(), c.slot);
    EXPECT_EQ(Keyword(c.slot), c.keyword);
    EXPECT_EQ(key->GetNameKey().GetString(), c.nameKey);
    EXPECT_EQ(CModifierDefinition::FindByName(c.keyword), key);
  }
  // Every fixed key is named by a static keyword of the data language.
  for (int32_t slot = 0; slot < CModifierDefinition::GetCount(); ++slot)
  {
    const int32_t keyword = CModifierDefinition::Get(slot)->GetKeyword();
    EXPECT_GE(keyword, 11) << slot;
    EXPECT_LT(keyword, TOKEN_FIRST_DYNAMIC) << slot;
  }
  EXPECT_EQ(CModifierDefinition::Get(MODIFIER_IC)->GetKeyword(), KEYWORD_IC);
  EXPECT_EQ(CModifierDefinition::FindByKeyword(KEYWORD_IC), CModifierDefinition::Get(MODIFIER_IC));
  // A valid keyword that names no modifier yields nullptr, unlike Get, which answers an
  // out-of-range slot with the null key.
  EXPECT_EQ(CModifierDefinition::FindByKeyword(KEYWORD_NAME), nullptr);
  // Slot 16 has the keyword "ic", so finding it as "IC" shows that the name lookup ignores case
  // here.
  EXPECT_EQ(CModifierDefinition::FindByName("IC"), CModifierDefinition::Get(MODIFIER_IC));
  EXPECT_EQ(CModifierDefinition::FindByKeyword(CModifierDefinition::Get(MODIFIER_IC)->GetKeyword()),
            CModifierDefinition::Get(MODIFIER_IC));
  EXPECT_EQ(CModifierDefinition::FindByName("no_such_modifier"), nullptr);
}

TEST_F(ModifierDefinitionTest, DisplayFlags)
{
  const CModifierDefinition* unity = CModifierDefinition::Get(MODIFIER_NATIONAL_UNITY);
  EXPECT_FALSE(unity->IsPercentage());
  EXPECT_TRUE(unity->IsPositiveGood());
  EXPECT_TRUE(unity->HasPercentSign());

  std::set<int32_t> percentage;
  std::set<int32_t> negativeGood;
  std::set<int32_t> percentSign;
  for (int32_t slot = 0; slot < CModifierDefinition::GetCount(); ++slot)
  {
    const CModifierDefinition* key = CModifierDefinition::Get(slot);
    if (key->IsPercentage())
      percentage.insert(slot);
    if (!key->IsPositiveGood())
      negativeGood.insert(slot);
    if (key->HasPercentSign())
      percentSign.insert(slot);
  }
  // The percentage flag is checked by total and by samples, whereas the other two sets are
  // compared whole. The samples matter because setting one flag and clearing another would still
  // give 75.
  EXPECT_EQ(percentage.size(), 75u);
  EXPECT_EQ(negativeGood,
            (std::set<int32_t>{0, 1, 2, 3, 8, 9, 10, 34, 35, 37, 45, 46, 47, 52, 63, 71, 72, 73, 74, 79}));
  EXPECT_EQ(percentSign, std::set<int32_t>{39});
  for (int32_t slot : {6, 7, 14, 15, 17, 38, 45, 47, 49, 69, 72, 75, 96, 98, 99})
    EXPECT_TRUE(percentage.count(slot)) << slot;
  for (int32_t slot : {5, 8, 13, 16, 39, 44, 48, 70, 71, 73, 74, 97, 100, 104})
    EXPECT_FALSE(percentage.count(slot)) << slot;
}

TEST_F(ModifierDefinitionTest, NullKeyIsNotSlotZero)
{
  const CModifierDefinition* none = GetNullModifier();
  EXPECT_EQ(none, GetNullModifier());
  // The null key reports index 0 just as the first real key does, so only the pointer tells them
  // apart.
  EXPECT_EQ(none->GetIndex(), 0);
  EXPECT_EQ(none->GetNameKey().GetString(), "NONE");
  EXPECT_EQ(GetTokenName(none->GetKeyword()).GetString(), "none");
  EXPECT_FALSE(none->IsPercentage() || none->IsPositiveGood() || none->HasPercentSign());
  EXPECT_NE(none, CModifierDefinition::Get(0));
  // Outside the list the null key answers.
  EXPECT_EQ(CModifierDefinition::Get(105), none);
}

TEST_F(ModifierDefinitionTest, RegisteredKeysTakeTheNextSlots)
{
  // Built before the registration below, so this set keeps 105 slots while the list grows to 106.
  CModifier before;
  ASSERT_EQ(before.GetSlotCount(), 105);

  // The new key has its index, 105, before Register makes it reachable through Get. Registration
  // changes the shared list, so tests expecting 105 need it back at the fixed keys when they
  // start.
  CModifierDefinition* stockpile = CreateAppendedModifierDefinition("oil_stockpile");
  EXPECT_EQ(stockpile->GetIndex(), 105);
  CModifierDefinition::Register(stockpile);
  EXPECT_EQ(CModifierDefinition::GetCount(), 106);
  EXPECT_EQ(CModifierDefinition::Get(105), stockpile);
  EXPECT_EQ(stockpile->GetNameKey().GetString(), "oil_stockpile");
  EXPECT_TRUE(stockpile->IsPercentage());
  EXPECT_TRUE(stockpile->IsPositiveGood());
  EXPECT_FALSE(stockpile->HasPercentSign());
  EXPECT_EQ(CModifierDefinition::FindByName("oil_stockpile"), stockpile);
  EXPECT_EQ(stockpile->GetKeyword(), FindKeyword("oil_stockpile"));
  EXPECT_GE(stockpile->GetKeyword(), TOKEN_FIRST_DYNAMIC);

  CModifier after;
  EXPECT_EQ(after.GetSlotCount(), 106);
  EXPECT_EQ(after.GetEntry(105).key, stockpile);

  // The older set grows when it meets the new slot.
  after.AddValue({CFixedPoint(2), stockpile});
  // Slot 105 lies past the end of this set, whose last slot is 104, and reads as zero.
  EXPECT_EQ(before.GetValueFlexible(static_cast<ModifierType>(105)), CFixedPoint());
  // Adding the wider set extends this one from 105 to 106 slots, and the new slot becomes 0 + 2 =
  // 2 with its key filled in.
  before.Add(after);
  EXPECT_EQ(before.GetSlotCount(), 106);
  EXPECT_EQ(before.GetValueFlexible(static_cast<ModifierType>(105)), CFixedPoint(2));
  EXPECT_EQ(before.GetEntry(105).key, stockpile);
}

TEST_F(ModifierDefinitionTest, LocalisedNames)
{
  EXPECT_EQ(CModifierDefinition::Get(MODIFIER_IC)->GetLocalisedName().GetString(), "Industrial capacity");
  // A key the tables lack shows itself.
  EXPECT_EQ(CModifierDefinition::Get(MODIFIER_PRESTIGE)->GetLocalisedName().GetString(), "MODIFIER_PRESTIGE");
}

TEST_F(ModifierDefinitionTest, LuaConstants)
{
  size_t count = 0;
  const SModifierLuaConstant* constants = GetModifierLuaConstants(&count);
  // An assert, because the first and last entries are read by index below.
  ASSERT_EQ(count, 76u);
  std::set<int32_t> slots;
  for (size_t i = 0; i < count; ++i)
    slots.insert(constants[i].slot);
  // As many distinct slots as entries means that no two constants share a slot.
  EXPECT_EQ(slots.size(), 76u);
  for (int32_t slot : {2, 16, 44, 79, 104})
    EXPECT_FALSE(slots.count(slot)) << slot;
  EXPECT_STREQ(constants[0].name, "_MODIFIER_MINIMUM_REVOLT_RISK_");
  EXPECT_EQ(constants[0].slot, MODIFIER_MINIMUM_REVOLT_RISK);
  EXPECT_STREQ(constants[count - 1].name, "_MODIFIER_OFFICER_RECRUITMENT_");
  // Indexed by slot so the checks below do not depend on table order. A slot without a constant
  // would give an empty string and fail the comparison.
  std::map<int32_t, std::string> names;
  for (size_t i = 0; i < count; ++i)
    names[constants[i].slot] = constants[i].name;
  EXPECT_EQ(names[MODIFIER_PARTISAN_EFFICIENCY], "_MODIFIER_PARTISAN_EFFICENCY_");
  // Lua names are separate from name keys: local_anti_air has the name key MODIFIER_LOCAL_AA.
  EXPECT_EQ(names[MODIFIER_LOCAL_ANTI_AIR], "_MODIFIER_LOCAL_ANTI_AIR_");
  EXPECT_EQ(names[MODIFIER_GLOBAL_MANPOWER_MODIFIER], "_MODIFIER_GLOBAL_MANPOWER_MODIFIER_");
  EXPECT_STREQ(GetModifierLuaClass().name, "CModifier");
}
