// The condition world with politics: three ideology groups (two with factions), three government positions, two
// governments, a law, two idea groups (the first the title group) and a policy group, and ministers made on ask.
#pragma once

#include "modifier/modifierdefinition.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "politics/minister.h"
#include "source/trigger/conditionworld_local.h"
#include "support/ideologies.h"
#include "support/politicsgroups.h"

#include <memory>
#include <vector>

class PoliticsConditionTest : public ConditionWorldTest
{
protected:
  void LoadDefinitions() override
  {
    m_HadRegistry = IdRegistry::IsInitialized();
    IdRegistry::SetIdBase(0, 0);
    // The factions add their modifier definitions.
    CModifierDefinition::DestroyAll();
    CModifierDefinition::CreateAll();
    LoadIdeologies("axis = { faction = { tag = axis_faction } fascistic = { } national_socialist = { } }\n"
                   "allies = { faction = { tag = allies_faction } social_democrat = { } }\n"
                   "neutral = { paternal_autocrat = { } }\n");
    LoadGovernmentPositions({"head_of_state", "head_of_government", "minister_of_security"});
    LoadGovernments("republic = { }\nmonarchy = { }\n");
    AddPoliticsGroups({{POLITICS_LAWS, "press_laws", {"free_press", "censored_press"}},
                       {POLITICS_IDEAS, "national_culture", {"title = yes", "western", "eastern"}},
                       {POLITICS_IDEAS, "national_religion", {"christian", "pagan"}},
                       {POLITICS_POLICIES, "trade_policy", {"open_trade", "closed_trade"}}});
  }
  void DestroyDefinitions() override
  {
    m_Ministers.clear();
    if (!m_HadRegistry)
      IdRegistry::Shutdown();
    DestroyPoliticsDatabases();
    CIdeologyDataBase::DestroyInstance();
    CModifierDefinition::DestroyAll();
  }
  void TearDown() override
  {
    for (const char* letters : {"AAA", "BBB", "CCC", "REB"})
      Country(letters).SetFaction(nullptr);
    ConditionWorldTest::TearDown();
  }

  static CFaction* Faction(const char* key) { return CIdeologyDataBase::GetInstance()->GetFactionByKey(CString(key)); }
  static const CIdeology& Ideology(const char* key)
  {
    return *CIdeologyDataBase::GetInstance()->GetIdeology(CString(key));
  }
  static int32_t Position(const char* key)
  {
    return CGovernmentPositionDataBase::GetInstance()->GetGovernmentPosition(CString(key))->GetIndex();
  }
  // The country joins the faction's members at their end (its head is the leader).
  static void Join(const char* letters, const char* faction)
  {
    Faction(faction)->AddMember(Tag(letters));
    Country(letters).SetFaction(Faction(faction));
  }
  static void Choose(const char* letters, EPoliticsKind kind, const char* group, const char* choice)
  {
    Country(letters).SetPoliticsChoice(kind, FindGroup(kind, group)->GetIndex(), *FindChoice(kind, group, choice));
  }
  // A minister of the number, living from the start date to the death date.
  CMinister& MakeMinister(uint32_t number, const char* start = "1900.1.1", const char* death = "1999.1.1")
  {
    m_Ministers.push_back(std::make_unique<CMinister>(number));
    m_Ministers.back()->SetStartDate(CTorDate::FromText(start));
    m_Ministers.back()->SetDeathDate(CTorDate::FromText(death));
    return *m_Ministers.back();
  }

  std::vector<std::unique_ptr<CMinister>> m_Ministers;
  bool m_HadRegistry = false;
};
