// The test world of the country history's tests: countries, politics, ideologies, a technology, ministers and
// a static modifier.
#pragma once

#include "config/defines.h"
#include "country/country.h"
#include "diplomacy/organisation.h"
#include "files/virtualfilesystem.h"
#include "map/mapnames.h"
#include "modifier/modifierdefinition.h"
#include "modifier/staticmodifier.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "politics/minister.h"
#include "politics/occupationpolicy.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/ideologies.h"
#include "support/politicsgroups.h"
#include "support/scriptio.h"
#include "support/testfolders.h"
#include "technology/technology.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

inline CFixedPoint Fixed(int32_t thousandths) { return CFixedPoint::FromRaw(thousandths); }

// Countries AAA and BBB in the game state on 1938.6.1, the sample world's defines, two governments, the
// positions (1 head of state, 2 head of government, 3 theatre commander), a law, an idea and a policy group of
// two choices each, two ideologies, two factions, an occupation policy, two ministers and a static modifier; a
// folder of its own searched before the sample world's data for portraits.
class CountryHistoryWorld : public TempFoldersTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(MountRoot("countrychanges"));
    Search();
    ASSERT_TRUE(LoadDefines());
    CModifierDefinition::DestroyAll();
    CModifierDefinition::CreateAll();
    ReadStaticModifiers(*GetStaticModifiers(), *MakeReader("war_weariness = { dissent = 1 }\n"));
    LoadGovernmentPositions({"head_of_state", "head_of_government", "theatre_commander"});
    m_Position = CGovernmentPositionDataBase::GetInstance()->GetGovernmentPosition(CString("head_of_state"));
    AddPoliticsGroups({{POLITICS_LAWS, "press_laws", {"first", "second"}},
                       {POLITICS_IDEAS, "army_idea", {"first", "second"}},
                       {POLITICS_POLICIES, "trade_policy", {"first", "second"}}});
    for (const auto& [kind, key] : {std::pair{POLITICS_LAWS, "press_laws"}, std::pair{POLITICS_IDEAS, "army_idea"},
                                    std::pair{POLITICS_POLICIES, "trade_policy"}})
      m_Groups.push_back(FindGroup(kind, key));
    const CIdeologyDataBase& ideologies = LoadIdeologies("left = { socialist = { } faction = { tag = comintern } } "
                                                             "right = { fascist = { } faction = { tag = axis } }");
    m_Socialist = ideologies.GetIdeology(CString("socialist"));
    m_Fascist = ideologies.GetIdeology(CString("fascist"));
    LoadGovernments("republic = { }\nmonarchy = { }\n");
    m_Republic = &FindGovernment("republic");
    m_Monarchy = &FindGovernment("monarchy");
    m_Occupation = COccupationPolicyDataBase::GetInstance()->AddPolicy(CString("full_occupation"));
    m_Rocketry = CTechnologyDataBase::GetInstance()->AddTechnology(CString("rocketry"));
    m_Rocketry->ReadFile(*MakeReader("max_level = 3"));
    CDiplomaticOrganisationTable::Get()->AddDefinition({3, "ACC", "Accord"});
    MakeCountryTable({"AAA", "BBB"});
    State().CreateDiplomaticOrganisations();
    State().SetCurrentDate(CTorDate::FromText("1938.6.1"));
    for (CCountry* country : {&Aaa(), &Bbb()})
    {
      country->Reset();
      country->SetGovernment(*m_Republic);
      country->SetRulingIdeology(*m_Socialist);
    }
    for (uint32_t number : {7001u, 7002u})
    {
      m_Ministers.push_back(std::make_unique<CMinister>(number));
      m_Ministers.back()->SetBasePictureName(CString("leader") + CString(static_cast<int32_t>(number)));
    }
  }

  void TearDown() override
  {
    Aaa().SetFaction(nullptr);
    Bbb().SetFaction(nullptr);
    ClearInvalidatedMapNames();
    ResetEveryCountryAndDestroyGameState();
    CCountryDataBase::DestroyInstance();
    DestroyPoliticsDatabases();
    CIdeologyDataBase::DestroyInstance();
    COccupationPolicyDataBase::GetInstance()->Clear();
    CTechnologyDataBase::GetInstance()->Clear();
    // The technologies' names became keywords; a later test's binary input would name them by those ids.
    ReleaseKeywordTable();
    CDiplomaticOrganisationTable::Destroy();
    DestroyStaticModifiers();
    CModifierDefinition::DestroyAll();
    DestroyDefines();
    Unmount();
  }

  // The fixture's folder, then the sample world's data; searching again forgets what was listed.
  void Search() const
  {
    const CString folders[] = {CString(m_Root.string()), CString(KESTREL_DATA_DIR)};
    VirtualFileSystem::SetSearchPath(folders, 2, nullptr, false, false);
  }

  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  static CCountry& Aaa() { return *CCountryDataBase::GetInstance()->GetCountry(1); }
  static CCountry& Bbb() { return *CCountryDataBase::GetInstance()->GetCountry(2); }
  const CStaticModifier* Modifier() const { return FindStaticModifier(*GetStaticModifiers(), CString("war_weariness")); }

  const CGovernment* m_Republic = nullptr;
  const CGovernment* m_Monarchy = nullptr;
  const CGovernmentPosition* m_Position = nullptr;
  std::vector<const CPoliticsGroup*> m_Groups;
  const CIdeology* m_Socialist = nullptr;
  const CIdeology* m_Fascist = nullptr;
  const COccupationPolicy* m_Occupation = nullptr;
  CTechnology* m_Rocketry = nullptr;
  std::vector<std::unique_ptr<CMinister>> m_Ministers;
  CFaction m_Axis{CString("axis")};
  CFaction m_Allies{CString("allies")};
};

