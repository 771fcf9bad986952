// What the modifier tests share: the key list made afresh, a small text table and a settable game date.
#pragma once

#include "core/byteblob.h"
#include "core/date.h"
#include "modifier/flexiblemodifier.h"
#include "modifier/modifierdefinition.h"
#include "text/localisedtext.h"
#include "text/textdatabase.h"

#include <gtest/gtest.h>

#include <string>

// A derived fixture that overrides SetUp or TearDown also calls the version here: base first when
// setting up, base last when clearing up, so the modifier definitions exist for as long as
// anything built on them.
class ModifierTestBase : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Keys left over from an earlier test go first, so that CreateAll starts from an empty list.
    CModifierDefinition::DestroyAll();
    CModifierDefinition::CreateAll();
    const std::string table = "LOCAL_REVOLT_RISK;Local revolt risk;\n"
                              "MODIFIER_RESEARCH_EFFICIENCY;Research efficiency;\n"
                              "MODIFIER_IC;Industrial capacity;\n"
                              "ATTRITION;Attrition;\n"
                              "MODIFIER_NATIONAL_UNITY;National unity;\n"
                              "MODIFIER_LOCAL_CRUDE_OIL;Crude oil;\n"
                              "FLEX_HEADER;$NAME$: $VALUE$;\n"
                              "TECH_COST_MODIFIER;cost;\n"
                              "TECH_TIME_MODIFIER;research time;\n"
                              "FOLDER_TIME_MODIFIER;folder time;\n"
                              "PRODUCTION_MODIFIER;production;\n"
                              "steel_factory_modifier;Steel bonus;\n"
                              "steel;Steel mill;\n"
                              "rocketry;Rocketry;\n"
                              "naval;Naval doctrine;\n";
    CreateTextDatabase(CByteBlob(table.data(), static_cast<uint32_t>(table.size())), 1);
    SetDisplayGrammar(STextGrammar{1, 0, 0, 0});
    m_Today = CTorDate::FromText("1936.1.1");
    // The source holds this fixture's pointer and reads m_Today at each call, so SetToday and
    // NextDay work without setting it again. TearDown clears it because it must not outlive the
    // fixture.
    SetFlexibleModifierDateSource([this] { return m_Today; });
  }

  void TearDown() override
  {
    SetFlexibleModifierDateSource(nullptr);
    // Puts a table built from an empty blob in place of the test's, so these texts do not carry
    // over.
    CreateTextDatabase(CByteBlob(), 1);
    CModifierDefinition::DestroyAll();
  }

  void SetToday(const char* date) { m_Today = CTorDate::FromText(date); }
  void NextDay() { m_Today.AddDays(1); }

  CTorDate m_Today;
};
