// CPeaceAction: a country at war proposes peace terms to an enemy, offered (the actor gives) or demanded (the
// actor takes): provinces, whole regions, abolished cores, released puppets, liberated countries and five
// overall goals, with the prestige and infamy the peace brings. Only the leaders of the two sides may speak.
#pragma once

#include "core/fixedpoint.h"
#include "core/list.h"
#include "core/luaclass.h"
#include "core/string.h"
#include "diplomacy/diplomaticaction.h"
#include "diplomacy/diplomacydialogs.h"
#include "messages/messagevalue.h"

#include <array>
#include <cstdint>
#include <memory>

class CCountry;
class CProvince;
class CRegion;
class CWar;

class CPeaceAction : public CDiplomaticAction
{
public:
  enum EMode : int32_t
  {
    PEACEMODE_OFFER = 0,
    PEACEMODE_DEMAND = 1,
  };
  enum EGoal : int32_t
  {
    GOAL_ANNEX = 0,
    GOAL_PUPPET = 1,
    GOAL_HUMILIATE = 2,
    GOAL_DISARM = 3,
    GOAL_ACCESS = 4,
    GOAL_COUNT = 5,
  };

  // The kinds of terms; each has one peace term value of the actor's.
  enum ETermKind : int32_t
  {
    TERMS_PROVINCES = 0,
    TERMS_REGIONS = 1,
    TERMS_RELEASE = 2,
    TERMS_LIBERATE = 3,
    TERMS_ABOLISH_CORES = 4,
    TERMS_GOALS = 5,
    TERM_KIND_COUNT = 6,
  };
  static constexpr float ABOLISH_CORE_COST = 3.0f;

  // An offer without terms, dated today.
  CPeaceAction();
  CPeaceAction(const CCountryTag& actor, const CCountryTag& recipient);

  int32_t GetMode() const { return m_Mode; }
  void SetMode(int32_t mode) { m_Mode = mode; }
  CList<int32_t>& GetProvinceTerms() { return m_Provinces; }
  const CList<int32_t>& GetProvinceTerms() const { return m_Provinces; }
  CList<int32_t>& GetAbolishCoreTerms() { return m_AbolishedCores; }
  const CList<int32_t>& GetAbolishCoreTerms() const { return m_AbolishedCores; }
  CList<CString>& GetReleasePuppetTerms() { return m_ReleasedPuppets; }
  const CList<CString>& GetReleasePuppetTerms() const { return m_ReleasedPuppets; }
  CList<CString>& GetLiberateCountryTerms() { return m_Liberated; }
  const CList<CString>& GetLiberateCountryTerms() const { return m_Liberated; }
  // Not owned: the map's regions.
  CList<CRegion*>& GetRegionTerms() { return m_Regions; }
  const CList<CRegion*>& GetRegionTerms() const { return m_Regions; }
  // False outside the five goals.
  bool GetGoal(int32_t goal) const;
  void SetGoal(int32_t goal, bool set);
  CFixedPoint GetPrestige() const { return m_Prestige; }
  void SetPrestige(CFixedPoint prestige) { m_Prestige = prestige; }
  CFixedPoint GetInfamy() const { return m_Infamy; }
  void SetInfamy(CFixedPoint infamy) { m_Infamy = infamy; }
  // The war score the composer saw; kept and saved, read by no rule.
  int32_t GetWarscore() const { return m_Warscore; }
  void SetWarscore(int32_t warscore) { m_Warscore = warscore; }

  // Every term list emptied, the goals cleared, prestige and infamy 0, and the actor's six peace term values 0.
  void ClearTerms();
  // The country that gives the terms: the actor in an offer, the recipient in a demand.
  CCountryTag GetGivingCountry() const;
  // The war-score cost of the terms held, by kind, as the peace dialog costs them today: positive offered,
  // negative demanded.
  std::array<float, TERM_KIND_COUNT> CalcTermValues() const;
  // The goal's define of the diplomacy section, in whole points (truncated); 0 outside the five goals.
  static int32_t GetGoalCost(int32_t goal);
  // "PEACEGOAL_ANNEX" ... "PEACEGOAL_MIL_ACCESS", localised; empty outside the five goals.
  static CString GetGoalText(int32_t goal);

  // "peacemode", the lists not empty, prestige, war score, infamy, the region keys and the five goals.
  void WriteMembers(ScriptWriter& writer) const override;
  // In any order; a region key of no region is skipped, an unknown mode keeps the mode. The id lists keep no
  // more ids than the map has provinces, the tag lists no more tags than the table has countries, and the
  // goals no more than five: the rest is dropped with an error line.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  // Level 0 without a war between the two or when neither leads a side of it, or when a term names no
  // province or country, a province term is neither the giving country's nor its core, or the infamy is
  // negative; level 1 when a diplomat is under way or a country speaks that does not lead its faction or side.
  int32_t IsAllowed(CString* reason) const override;
  // A proposal sets the actor's six peace term values from its terms (on every machine, so that the recipient's
  // judgement reads them wherever it runs); an answer zeroes them once it has run.
  // An acceptance settles the war between the two: occupied cored provinces ceded, a white peace's occupations
  // handed back, or terms and goals carried out (provinces, cores, regions, released puppets, liberated countries,
  // annexation, access, puppet, disarmament); the two sides out of the war, prestige and infamy to the gaining
  // country, the peace's on-actions, the players told. A refusal tells the actor's player.
  void Execute() override;
  CString GetDescription() const override;
  // Empty for value false; else who is offered what, and whether the recipient's allies are in it.
  CString GetRequestText() const override;
  // The mode's heading, the goals set, then the liberation, release, province, region and core blocks; the
  // white peace's text alone for no terms.
  CString GetTermsText() const;
  std::unique_ptr<CDiplomaticAction> Clone() const override;
  // The recipient's script score, below 50 read as 0 and above 100 as 100.
  int32_t GetAIAcceptance() const override;
  bool RequiresAnswer() const override { return true; }
  // A proposal with value true asks the local player through its request dialog.
  void AskRecipient(CInGameIdler* idler) override;
  CString GetShortName() const override { return CString("PEACE"); }

  // The script score as the acceptance reads it.
  static int32_t BoundScore(int32_t score);

private:
  // The war the actor's status toward the recipient names, or null.
  const CWar* FindWar() const;
  void ExecuteAccept(CWar& war, const TextVariableList& variables);
  bool IsWhitePeace() const;
  // "PEACEACCEPT" or "PEACEDECLINE" with its sound.
  void SendMessage(bool accepted, const TextVariableList& variables) const;
  // Every id a province of the map, every tag a country, infamy not negative.
  bool HasValidTerms() const;

  CList<int32_t> m_Provinces;
  CList<int32_t> m_AbolishedCores;
  CList<CString> m_ReleasedPuppets;
  CList<CString> m_Liberated;
  CList<CRegion*> m_Regions;
  std::array<bool, GOAL_COUNT> m_Goals{};
  int32_t m_Mode = PEACEMODE_OFFER;
  CFixedPoint m_Prestige;
  CFixedPoint m_Infamy;
  int32_t m_Warscore = 0;
};

// The war-score cost of single terms before the mode's sign: a province's war value, the sum over a region's
// provinces, a vassal's economy rating, and for a nation to liberate the giver's owned provinces over the
// nation's cores (in integers; 0 for a nation without cores).
float GetProvinceTermCost(const CProvince& province);
double GetRegionTermCost(const CRegion& region);
float GetReleaseTermCost(CCountry& vassal);
float GetLiberateTermCost(const CCountry& giver, const CCountry& nation);
// What taking the province brings the taker: no infamy or prestige loss where it holds a core; else infamy
// 5.000 and prestige -5.000, -6.000 for its owner's capital.
CFixedPoint GetPeaceInfamyFor(const CProvince& province, const CCountryTag& taker);
CFixedPoint GetPeacePrestigeFor(const CProvince& province, const CCountryTag& taker);

// The Lua class "CPeaceAction" with its terms, and the enums PeaceMode and PeaceDemandGoals.
const SLuaClass& GetPeaceActionLuaClass();
